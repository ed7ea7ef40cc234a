#include "platform/Text.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>
#include <vector>

namespace platform {

namespace {

// One converter per direction, opened on first use; iconv descriptors keep
// state, so each is used under its own lock.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }

    // Converts as much as possible; an undecodable sequence of `skip` input
    // bytes is replaced by `replacement` and conversion goes on.
    std::string Run(std::string_view in, size_t skip, std::string_view replacement) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::string out;
        if (cd_ == reinterpret_cast<iconv_t>(-1)) return std::string(in);
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::vector<char> buf(in.size() * 4 + 16);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        while (srcLeft > 0) {
            char* dst = buf.data();
            size_t dstLeft = buf.size();
            size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            out.append(buf.data(), dst - buf.data());
            if (r != static_cast<size_t>(-1)) break;
            if (errno == E2BIG) continue;
            // EILSEQ or EINVAL (a cut character at the end): replace and skip.
            size_t n = skip < srcLeft ? skip : srcLeft;
            src += n;
            srcLeft -= n;
            out.append(replacement);
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

private:
    iconv_t cd_;
    std::mutex mutex_;
};

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

Converter& GbkToUtf8Conv() {
    static Converter c("UTF-8", "GB18030");
    return c;
}
Converter& GbkToUtf32Conv() {
    static Converter c("UTF-32LE", "GB18030");
    return c;
}
Converter& SjisToUtf8Conv() {
    static Converter c("UTF-8", "CP932");
    return c;
}
Converter& Utf8ToGbkConv() {
    static Converter c("GBK", "UTF-8");
    return c;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) {
    // 0x80 alone is the euro sign in the Windows code page; GB18030 does not
    // take it as a single byte, so split the text around it.
    std::string out;
    size_t start = 0;
    for (size_t i = 0; i < gbk.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(gbk[i]);
        if (c == 0x80) {
            out += GbkToUtf8Conv().Run(gbk.substr(start, i - start), 1, kReplacementUtf8);
            out += "\xE2\x82\xAC";
            start = i + 1;
        } else if (c > 0x80) {
            ++i;  // skip the trail byte
        }
    }
    out += GbkToUtf8Conv().Run(gbk.substr(start), 1, kReplacementUtf8);
    return out;
}

char32_t GbkCharToUnicode(uint16_t code) {
    if (code < 0x80) return code;
    if (code == 0x80) return 0x20AC;
    char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    if (code < 0x100) return 0;
    std::string u = GbkToUtf32Conv().Run(std::string_view(bytes, 2), 2, std::string_view("\0\0\0\0", 4));
    if (u.size() != 4) return 0;
    char32_t cp = static_cast<unsigned char>(u[0]) | static_cast<unsigned char>(u[1]) << 8 |
                  static_cast<unsigned char>(u[2]) << 16 | static_cast<char32_t>(static_cast<unsigned char>(u[3])) << 24;
    return cp;
}

std::string SjisToUtf8(std::string_view sjis) { return SjisToUtf8Conv().Run(sjis, 1, kReplacementUtf8); }

std::string Utf8ToGbk(std::string_view utf8) { return Utf8ToGbkConv().Run(utf8, 1, "?"); }

}  // namespace platform

#include "sound/VorbisHeaderCheck.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "sound/OggPage.h"

namespace {

// Bounds the decoder's own tables set: floor-1 posts (libvorbis holds 65),
// the value count of all codebooks together (far beyond any encoder's
// books; a few bits of an ordered book can claim millions of entries, and
// the decoder allocates tables for each).
constexpr size_t FLOOR1_MAX_POSTS = 65;
constexpr uint64_t MAX_BOOK_VALUES = 1u << 22;
constexpr int FLOOR0_MAX_AMPLITUDE_BITS = 30;

// The Vorbis packing: fields are read from the low bit of each byte on.
class CBitReader {
public:
    CBitReader(const uint8_t* bytes, size_t size) : data(bytes), bits(uint64_t{size} * 8) {}

    uint32_t Read(int count)
    {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            if (position >= bits) {
                overrun = true;
                return 0;
            }
            value |= static_cast<uint32_t>((data[position >> 3] >> (position & 7)) & 1) << i;
            ++position;
        }
        return value;
    }

    void Skip(uint64_t count)
    {
        if (count > bits - position) {
            overrun = true;
            position = bits;
            return;
        }
        position += count;
    }

    bool Ok() const { return !overrun; }

private:
    const uint8_t* data;
    uint64_t bits;
    uint64_t position = 0;
    bool overrun = false;
};

int ILog(uint32_t v)
{
    int bits = 0;
    for (; v != 0; v >>= 1) ++bits;
    return bits;
}

// The greatest r with r^dimensions <= entries (dimensions >= 1).
uint32_t Lookup1Values(uint32_t entries, uint32_t dimensions)
{
    const auto fits = [&](uint64_t r) {
        uint64_t power = 1;
        for (uint32_t d = 0; d < dimensions; ++d) {
            power *= r;
            if (power > entries) return false;
        }
        return true;
    };
    uint64_t low = 1, high = entries;  // fits(low) holds for entries >= 1
    while (low < high) {
        const uint64_t mid = (low + high + 1) / 2;
        if (fits(mid)) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    return static_cast<uint32_t>(low);
}

struct Codebook {
    uint32_t dimensions = 0;
    uint32_t entries = 0;
    uint32_t lookupType = 0;
};

bool HasVorbisTag(const std::vector<uint8_t>& packet, uint8_t type)
{
    return packet.size() >= 7 && packet[0] == type && std::memcmp(packet.data() + 1, "vorbis", 6) == 0;
}

bool ReadCodebook(CBitReader& in, Codebook* book, uint64_t* values)
{
    if (in.Read(24) != 0x564342) return false;
    book->dimensions = in.Read(16);
    book->entries = in.Read(24);
    // Every decoder step divides by or advances over the dimension.
    if (book->dimensions == 0 || book->entries == 0) return false;
    if (ILog(book->dimensions) + ILog(book->entries) > 24) return false;
    *values += uint64_t{book->entries} * book->dimensions;
    if (*values > MAX_BOOK_VALUES) return false;
    // The codeword lengths must make a whole Huffman tree: the used
    // entries' shares 2^-length add up to exactly 1 (a single used entry
    // aside).  libvorbis takes other lengths with the header but fails to
    // build the book when decoding starts; vorbisfile then tries again
    // and decodes with the books it never built, all of dimension 0.
    uint64_t used = 0;
    uint64_t shares = 0;  // in units of 2^-32
    if (in.Read(1) == 0) {
        const bool sparse = in.Read(1) != 0;
        for (uint32_t i = 0; i < book->entries && in.Ok(); ++i) {
            if (sparse && in.Read(1) == 0) continue;
            const uint32_t length = in.Read(5) + 1;
            ++used;
            shares += uint64_t{1} << (32 - length);
        }
    } else {
        uint32_t length = in.Read(5) + 1;
        for (uint32_t i = 0; i < book->entries && in.Ok(); ++length) {
            const uint32_t count = in.Read(ILog(book->entries - i));
            if (length > 32 || count > book->entries - i) return false;
            i += count;
            used += count;
            shares += uint64_t{count} << (32 - length);
        }
    }
    if (used > 1 && shares != uint64_t{1} << 32) return false;
    book->lookupType = in.Read(4);
    if (book->lookupType > 2) return false;
    if (book->lookupType != 0) {
        in.Read(32);  // minimum value
        in.Read(32);  // delta value
        const uint32_t valueBits = in.Read(4) + 1;
        in.Read(1);  // sequence flag
        const uint64_t count = book->lookupType == 1 ? Lookup1Values(book->entries, book->dimensions)
                                                     : uint64_t{book->entries} * book->dimensions;
        in.Skip(count * valueBits);
    }
    return in.Ok();
}

bool ReadFloor0(CBitReader& in, const std::vector<Codebook>& books)
{
    const uint32_t order = in.Read(8);
    const uint32_t rate = in.Read(16);
    const uint32_t barkMapSize = in.Read(16);
    const uint32_t amplitudeBits = in.Read(6);
    in.Read(8);  // amplitude offset
    const uint32_t bookCount = in.Read(4) + 1;
    if (order < 1 || rate < 1 || barkMapSize < 1) return false;
    // The amplitude's range is computed as (1 << bits) - 1 in an int.
    if (amplitudeBits > FLOOR0_MAX_AMPLITUDE_BITS) return false;
    for (uint32_t i = 0; i < bookCount; ++i) {
        const uint32_t book = in.Read(8);
        if (book >= books.size() || books[book].lookupType == 0) return false;
    }
    return in.Ok();
}

bool ReadFloor1(CBitReader& in, const std::vector<Codebook>& books)
{
    const uint32_t partitions = in.Read(5);
    uint32_t partitionClass[32] = {};
    int maxClass = -1;
    for (uint32_t i = 0; i < partitions; ++i) {
        partitionClass[i] = in.Read(4);
        maxClass = std::max(maxClass, static_cast<int>(partitionClass[i]));
    }
    uint32_t classDimensions[16] = {};
    for (int c = 0; c <= maxClass; ++c) {
        classDimensions[c] = in.Read(3) + 1;
        const uint32_t subclasses = in.Read(2);
        if (subclasses != 0 && in.Read(8) >= books.size()) return false;  // the master book
        for (uint32_t j = 0; j < (1u << subclasses); ++j) {
            const uint32_t book = in.Read(8);  // 0 for none, else the book + 1
            if (book > books.size()) return false;
        }
    }
    in.Read(2);  // multiplier - 1
    const int rangeBits = static_cast<int>(in.Read(4));
    std::vector<uint32_t> xs = {0, 1u << rangeBits};
    for (uint32_t i = 0; i < partitions; ++i) {
        for (uint32_t d = 0; d < classDimensions[partitionClass[i]]; ++d) {
            xs.push_back(in.Read(rangeBits));
            if (xs.size() > FLOOR1_MAX_POSTS) return false;
        }
    }
    if (!in.Ok()) return false;
    // The curve between two neighbouring posts divides by their distance.
    std::sort(xs.begin(), xs.end());
    return std::adjacent_find(xs.begin(), xs.end()) == xs.end();
}

bool ReadResidue(CBitReader& in, const std::vector<Codebook>& books)
{
    if (in.Read(16) > 2) return false;
    in.Read(24);  // begin
    in.Read(24);  // end
    in.Read(24);  // partition size - 1
    const uint32_t classifications = in.Read(6) + 1;
    const uint32_t classBook = in.Read(8);
    uint32_t cascade[64] = {};
    for (uint32_t c = 0; c < classifications; ++c) {
        cascade[c] = in.Read(3);
        if (in.Read(1) != 0) cascade[c] |= in.Read(5) << 3;
    }
    for (uint32_t c = 0; c < classifications; ++c) {
        for (int pass = 0; pass < 8; ++pass) {
            if ((cascade[c] & (1u << pass)) == 0) continue;
            const uint32_t book = in.Read(8);
            if (book >= books.size() || books[book].lookupType == 0) return false;
        }
    }
    if (!in.Ok() || classBook >= books.size()) return false;
    // One class word stands for `dimensions` partitions: it must name no
    // more combinations of classes than the class book has entries.
    uint64_t words = 1;
    for (uint32_t d = 0; d < books[classBook].dimensions; ++d) {
        words *= classifications;
        if (words > books[classBook].entries) return false;
    }
    return true;
}

bool ReadMapping(CBitReader& in, int channels, size_t floors, size_t residues)
{
    if (in.Read(16) != 0) return false;
    const uint32_t submaps = in.Read(1) != 0 ? in.Read(4) + 1 : 1;
    if (in.Read(1) != 0) {
        const uint32_t steps = in.Read(8) + 1;
        const int bits = ILog(static_cast<uint32_t>(channels - 1));
        for (uint32_t i = 0; i < steps; ++i) {
            const uint32_t magnitude = in.Read(bits);
            const uint32_t angle = in.Read(bits);
            const auto count = static_cast<uint32_t>(channels);
            if (magnitude == angle || magnitude >= count || angle >= count) return false;
        }
    }
    if (in.Read(2) != 0) return false;
    if (submaps > 1) {
        for (int ch = 0; ch < channels; ++ch) {
            if (in.Read(4) >= submaps) return false;
        }
    }
    for (uint32_t i = 0; i < submaps; ++i) {
        in.Read(8);  // unused time configuration
        if (in.Read(8) >= floors) return false;
        if (in.Read(8) >= residues) return false;
    }
    return in.Ok();
}

bool CheckSetup(const std::vector<uint8_t>& packet, int channels)
{
    if (!HasVorbisTag(packet, 5)) return false;
    CBitReader in(packet.data() + 7, packet.size() - 7);
    std::vector<Codebook> books(in.Read(8) + 1);
    uint64_t values = 0;
    for (Codebook& book : books) {
        if (!ReadCodebook(in, &book, &values)) return false;
    }
    const uint32_t timeCount = in.Read(6) + 1;
    for (uint32_t i = 0; i < timeCount; ++i) {
        if (in.Read(16) != 0) return false;
    }
    const uint32_t floors = in.Read(6) + 1;
    for (uint32_t i = 0; i < floors; ++i) {
        const uint32_t type = in.Read(16);
        if (type == 0) {
            if (!ReadFloor0(in, books)) return false;
        } else if (type == 1) {
            if (!ReadFloor1(in, books)) return false;
        } else {
            return false;
        }
    }
    const uint32_t residues = in.Read(6) + 1;
    for (uint32_t i = 0; i < residues; ++i) {
        if (!ReadResidue(in, books)) return false;
    }
    const uint32_t mappings = in.Read(6) + 1;
    for (uint32_t i = 0; i < mappings; ++i) {
        if (!ReadMapping(in, channels, floors, residues)) return false;
    }
    const uint32_t modes = in.Read(6) + 1;
    for (uint32_t i = 0; i < modes; ++i) {
        in.Read(1);  // block flag
        if (in.Read(16) != 0 || in.Read(16) != 0) return false;  // window and transform types
        if (in.Read(8) >= mappings) return false;
    }
    return in.Read(1) == 1 && in.Ok();
}

// The identification header, as libvorbis checks it; the channel count on
// success, else 0.
int CheckIdentification(const std::vector<uint8_t>& packet)
{
    if (packet.size() < 30) return 0;
    const uint8_t* p = packet.data();
    const uint32_t version = p[7] | p[8] << 8 | p[9] << 16 | static_cast<uint32_t>(p[10]) << 24;
    const int channels = p[11];
    const uint32_t rate = p[12] | p[13] << 8 | p[14] << 16 | static_cast<uint32_t>(p[15]) << 24;
    const uint32_t shortBlock = 1u << (p[28] & 0x0F);
    const uint32_t longBlock = 1u << (p[28] >> 4);
    if (version != 0 || channels < 1 || rate < 1) return 0;
    if (shortBlock < 64 || longBlock < shortBlock || longBlock > 8192 || (p[29] & 1) == 0) return 0;
    return channels;
}

// The header packets of one logical stream, put together page by page.
struct StreamHeaders {
    bool collecting = false;  // from its first page until its third packet
    uint32_t nextSequence = 0;
    bool inPacket = false;
    std::vector<uint8_t> packet;
    int packets = 0;
    int channels = 0;
    bool vorbis = false;
    bool checked = false;
};

bool TakePacket(StreamHeaders& s)
{
    switch (s.packets++) {
        case 0:
            if (!HasVorbisTag(s.packet, 1)) {
                s.collecting = false;  // some other kind of stream: vorbisfile passes it by
                return true;
            }
            s.vorbis = true;
            s.channels = CheckIdentification(s.packet);
            return s.channels > 0;
        case 1:
            return HasVorbisTag(s.packet, 3);
        default:
            s.collecting = false;
            s.checked = CheckSetup(s.packet, s.channels);
            return s.checked;
    }
}

bool TakePage(const OggPage& page, std::map<uint32_t, StreamHeaders>& streams)
{
    if (page.version != 0) return false;
    StreamHeaders& s = streams[page.serial];
    if (page.flags & OGG_PAGE_BOS) {
        // A stream begins (again): its headers are read afresh, and the
        // headers it broke off are damaged.
        if (s.collecting && s.vorbis) return false;
        s = StreamHeaders{};
        s.collecting = true;
        s.nextSequence = page.sequence;
    }
    if (!s.collecting) return true;
    // Inside the headers libogg would drop what a gap or a stray
    // continuation breaks; such headers are damaged.
    if (page.sequence != s.nextSequence) return false;
    s.nextSequence = page.sequence + 1;
    if (((page.flags & OGG_PAGE_CONTINUED) != 0) != s.inPacket) return false;
    const uint8_t* body = page.body;
    for (int i = 0; i < page.segments && s.collecting; ++i) {
        const uint8_t lace = page.lacing[i];
        s.packet.insert(s.packet.end(), body, body + lace);
        body += lace;
        s.inPacket = true;
        if (lace == 255) continue;
        if (!TakePacket(s)) return false;
        s.packet.clear();
        s.inPacket = false;
    }
    return true;
}

// True when a page with a right checksum begins at any place inside the
// page that starts at `at`.
bool HasPageInside(const uint8_t* data, size_t size, size_t at, size_t length)
{
    for (size_t q = at + 1; q + 4 <= at + length; ++q) {
        const void* next = std::memchr(data + q, 'O', at + length - q);
        if (next == nullptr) return false;
        q = static_cast<size_t>(static_cast<const uint8_t*>(next) - data);
        OggPage inner;
        if (q + 4 <= size && std::memcmp(data + q, "OggS", 4) == 0 && ReadOggPage(data + q, size - q, &inner))
            return true;
    }
    return false;
}

}  // namespace

bool CheckVorbisHeaders(const uint8_t* data, size_t size)
{
    std::map<uint32_t, StreamHeaders> streams;
    size_t at = 0;
    while (at < size) {
        OggPage page;
        if (!ReadOggPage(data + at, size - at, &page)) {
            const void* next = std::memchr(data + at + 1, 'O', size - at - 1);
            if (next == nullptr) break;
            at = static_cast<size_t>(static_cast<const uint8_t*>(next) - data);
            continue;
        }
        if (HasPageInside(data, size, at, page.size)) return false;
        if (!TakePage(page, streams)) return false;
        at += page.size;
    }
    bool any = false;
    for (const auto& [serial, s] : streams) {
        if (s.vorbis && !s.checked) return false;  // headers cut short
        any = any || s.checked;
    }
    return any;
}

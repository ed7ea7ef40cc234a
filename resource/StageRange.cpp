// The adaptive range coder: an order-0 model over the 256 byte values and
// an end symbol, frequencies starting at 1 and halved when their total
// reaches 65,536; a carry-less coder with 32-bit low, range and code.
#include "resource/StageCommon.h"

namespace {

constexpr uint32_t SYMBOLS = 257;
constexpr uint32_t END_SYMBOL = 256;
constexpr uint32_t TOTAL_LIMIT = 65536;

// The decoder's input: the stream after the length, bounded.
struct RangeInput {
    const uint8_t* bytes;
    uint32_t length;
    uint32_t pos;

    bool Next(uint32_t* code) {
        if (pos >= length) return false;
        *code = (*code << 8) | bytes[pos++];
        return true;
    }
};

struct RangeState {
    uint32_t low = 0;
    uint32_t range = 0xFFFFFFFFu;
    uint32_t code = 0;
};

// Shifts out settled top bytes, then narrows a range that became too small
// to the distance to the next 64 K boundary.
bool Normalise(RangeState& st, RangeInput& input) {
    while (((st.low ^ (st.low + st.range)) & 0xFF000000u) == 0) {
        if (!input.Next(&st.code)) return false;
        st.low <<= 8;
        st.range <<= 8;
    }
    while (st.range < 0x10000u) {
        st.range = 0x1000000u - ((st.low & 0xFFFFu) << 8);
        if (!input.Next(&st.code)) return false;
        st.low <<= 8;
    }
    return true;
}

// The model's frequencies with a binary indexed tree over them, so that
// finding the symbol of a value and counting a symbol take log steps.
class CFrequencyTree {
public:
    CFrequencyTree() {
        for (uint32_t& f : freq) f = 1;
        Build();
    }

    uint32_t Total() const { return total; }
    uint32_t Frequency(uint32_t s) const { return freq[s]; }

    // The symbol s with cum(s) <= v < cum(s) + freq(s), for v < Total().
    uint32_t Find(uint32_t v, uint32_t* cum) const {
        uint32_t pos = 0;
        uint32_t rest = v;
        for (uint32_t step = TREE_SIZE; step > 0; step >>= 1) {
            if (pos + step <= TREE_SIZE && tree[pos + step] <= rest) {
                pos += step;
                rest -= tree[pos];
            }
        }
        *cum = v - rest;
        return pos;
    }

    void Count(uint32_t s) {
        uint32_t before = total;
        RangeModelUpdate(freq, &total, s);
        if (total < before) {
            Build();  // halved
            return;
        }
        for (uint32_t i = s + 1; i <= TREE_SIZE; i += i & (0u - i)) ++tree[i];
    }

private:
    static constexpr uint32_t TREE_SIZE = 512;

    void Build() {
        total = 0;
        for (uint32_t i = 1; i <= TREE_SIZE; ++i) tree[i] = i <= SYMBOLS ? freq[i - 1] : 0;
        for (uint32_t i = 1; i <= TREE_SIZE; ++i) {
            uint32_t parent = i + (i & (0u - i));
            if (parent <= TREE_SIZE) tree[parent] += tree[i];
        }
        for (uint32_t f : freq) total += f;
    }

    uint32_t freq[SYMBOLS];
    uint32_t tree[TREE_SIZE + 1];
    uint32_t total = 0;
};

}  // namespace

// The frequency model, shared in shape with the writer's encoder.
void RangeModelUpdate(uint32_t* freq, uint32_t* total, uint32_t symbol) {
    ++freq[symbol];
    if (++*total < TOTAL_LIMIT) return;
    *total = 0;
    for (uint32_t s = 0; s < SYMBOLS; ++s) {
        freq[s] = (freq[s] | 2) >> 1;
        *total += freq[s];
    }
}

// Each coded symbol other than the end symbol narrows the range by at
// least 256/65,535 (the other 256 symbols keep a frequency of 1 or more),
// which costs at least 0.00564 bits: at most 178 symbols per input bit.
StageResult UnpackRange(const uint8_t* in, uint32_t length, PackBlock* out) {
    if (length < 8) return STAGE_CORRUPT;
    StageResult alloc = AllocateStageOutput(ReadBe32(in), (static_cast<uint64_t>(length) - 4) * 8 * 178, out);
    if (alloc != STAGE_OK) return alloc;
    CFrequencyTree model;
    RangeInput input{in, length, 8};
    RangeState st;
    st.code = ReadBe32(in + 4);
    uint32_t produced = 0;
    for (;;) {
        uint32_t r = st.range / model.Total();
        if (r == 0) return STAGE_CORRUPT;
        uint32_t v = (st.code - st.low) / r;
        if (v >= model.Total()) return STAGE_CORRUPT;
        uint32_t cum = 0;
        uint32_t s = model.Find(v, &cum);
        if (s == END_SYMBOL) break;
        if (produced == out->length) return STAGE_CORRUPT;
        out->bytes[produced++] = static_cast<uint8_t>(s);
        st.low += cum * r;
        st.range = model.Frequency(s) * r;
        model.Count(s);
        if (!Normalise(st, input)) return STAGE_CORRUPT;
    }
    return produced == out->length ? STAGE_OK : STAGE_CORRUPT;
}

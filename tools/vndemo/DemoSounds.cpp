/*
 * Synthesizes music, effects and voices from sines and filtered noise and stores them as Ogg
 * files. The Add functions mix into a Track of doubles by adding to what is there, so sounds may
 * overlap in any order. Encode then clamps the mix to 16-bit samples and compresses it.
 * WriteDemoSounds runs this path for the music pieces and then for the EFFECTS table, stopping at
 * the first sound that cannot be encoded or stored.
 */
#include "tools/vndemo/DemoSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "tools/fixtures/OggWriter.h"

namespace {

constexpr int RATE = 44100;
constexpr float MUSIC_QUALITY = 0.1f;
constexpr float EFFECT_QUALITY = 0.2f;

// A stereo buffer of floating samples that notes are mixed into.
struct Track {
    // Members initialize in declaration order, so left must stay declared before right, which
    // takes its size from it. Both start as silence.
    explicit Track(double seconds) : left(static_cast<size_t>(seconds * RATE)), right(left.size()) {}
    std::vector<double> left;
    std::vector<double> right;
};

// Twelve semitones double the frequency: 0 gives 440 Hz, 12 gives 880 and -9 about 261.6, middle
// C.
double NoteHz(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// A note with a soft attack and an exponential decay; `pan` 0 left, 1 right.
// `bright` adds the second and third harmonics.
void AddNote(Track& t, double start, double length, double hz, double gain, double pan, double bright = 0.3)
{
    const size_t first = static_cast<size_t>(start * RATE);
    const size_t count = static_cast<size_t>(length * RATE);
    // A note that runs past the end of the track is cut there, not wrapped round.
    for (size_t i = 0; i < count && first + i < t.left.size(); ++i) {
        const double s = static_cast<double>(i) / RATE;
        // Three factors: a 10 ms rise, a decay that falls to about 5% (e^-3) by the end, and a 20
        // ms fade that brings the rest to zero without a click.
        const double env = std::min(1.0, s / 0.01) * std::exp(-3.0 * s / length) * std::min(1.0, (length - s) / 0.02);
        const double w = 2.0 * std::numbers::pi * hz * s;
        const double v = (std::sin(w) + bright * 0.5 * std::sin(2 * w) + bright * 0.25 * std::sin(3 * w)) * env * gain;
        t.left[first + i] += v * (1.0 - pan);
        t.right[first + i] += v * pan;
    }
}

// A gliding tone shaped by two vowel-like formants: a voice without words.
void AddSyllable(Track& t, double start, double length, double fromHz, double toHz, double gain)
{
    const size_t first = static_cast<size_t>(start * RATE);
    const size_t count = static_cast<size_t>(length * RATE);
    double phase = 0;
    for (size_t i = 0; i < count && first + i < t.left.size(); ++i) {
        const double k = static_cast<double>(i) / count;
        const double hz = fromHz + (toHz - fromHz) * k;
        // Phase is summed step by step because the pitch changes; multiplying the current pitch by
        // the elapsed time would bend the glide too far.
        phase += 2.0 * std::numbers::pi * hz / RATE;
        const double env = std::sin(std::numbers::pi * k);
        double v = 0;
        for (int h = 1; h <= 12; ++h) {
            const double f = hz * h;
            // Each harmonic is weighted by its distance from peaks at 700 and 1200 Hz. At 240 Hz
            // the third harmonic (720) gets about 1.14 and the twelfth (2880) almost nothing.
            const double formant = std::exp(-std::pow((f - 700) / 300, 2)) + 0.6 * std::exp(-std::pow((f - 1200) / 400, 2));
            v += formant * std::sin(phase * h);
        }
        t.left[first + i] += v * env * gain;
        t.right[first + i] += v * env * gain;
    }
}

// A burst of filtered noise (a swish, the wind).
void AddNoise(Track& t, double start, double length, double gain, double smooth, uint32_t seed)
{
    const size_t first = static_cast<size_t>(start * RATE);
    const size_t count = static_cast<size_t>(length * RATE);
    double lowL = 0, lowR = 0;
    for (size_t i = 0; i < count && first + i < t.left.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double n1 = static_cast<double>(seed >> 8) / (1u << 24) * 2 - 1;
        seed = seed * 1664525u + 1013904223u;
        const double n2 = static_cast<double>(seed >> 8) / (1u << 24) * 2 - 1;
        // A one-pole low-pass: each sample moves the level by the share `smooth` toward new noise,
        // so 0.3 hisses while 0.02 leaves a low rumble. Each channel has its own noise and level.
        lowL += (n1 - lowL) * smooth;
        lowR += (n2 - lowR) * smooth;
        const double env = std::sin(std::numbers::pi * static_cast<double>(i) / count);
        t.left[first + i] += lowL * env * gain;
        t.right[first + i] += lowR * env * gain;
    }
}

std::vector<uint8_t> Encode(const Track& t, float quality)
{
    std::vector<int16_t> pcm(t.left.size() * 2);
    for (size_t i = 0; i < t.left.size(); ++i) {
        // Clamping first keeps loud sums from overflowing 16 bits: 1.3 becomes 1.0 and is stored
        // as 30000.
        pcm[2 * i] = static_cast<int16_t>(std::lround(std::clamp(t.left[i], -1.0, 1.0) * 30000));
        pcm[2 * i + 1] = static_cast<int16_t>(std::lround(std::clamp(t.right[i], -1.0, 1.0) * 30000));
    }
    return EncodeOgg(pcm, RATE, 2, quality);
}

// One music loop: a bass line, chords and a melody over `bars` bars of four
// beats.  Each piece gets its own key, tempo and melody from its number.
std::vector<uint8_t> MakeMusic(int piece)
{
    static constexpr int PROGRESSIONS[8][4] = {
        {0, 5, 7, 5}, {0, -3, 5, 7}, {0, 3, 5, 3}, {0, -4, 5, 7},
        {0, 7, 9, 5}, {0, -2, -4, -5}, {0, 5, -3, 7}, {0, 4, 5, 0},
    };
    static constexpr int MELODY[8][8] = {
        {12, 14, 16, 19, 16, 14, 12, 7},  {7, 9, 12, 14, 12, 9, 7, 4},   {12, 15, 17, 15, 12, 10, 12, 7},
        {16, 14, 12, 14, 16, 16, 16, 12}, {19, 17, 16, 14, 12, 14, 16, 19}, {12, 10, 8, 7, 8, 10, 12, 15},
        {7, 12, 14, 16, 14, 12, 9, 12},   {12, 16, 19, 24, 19, 16, 12, 7},
    };
    // Product and remainder come before the sum, so piece 4 gives 8 % 7 = 1 and key -8. Keys stay
    // within -9 to -3.
    const int key = -9 + piece * 2 % 7;            // around C
    const double beat = 60.0 / (72 + piece * 8);  // 72 to 128 beats a minute
    const bool minor = piece == 2 || piece == 5;
    Track t(beat * 16);
    for (int bar = 0; bar < 4; ++bar) {
        const int root = key + PROGRESSIONS[piece][bar];
        const double at = bar * 4 * beat;
        AddNote(t, at, 4 * beat, NoteHz(root - 24), 0.22, 0.5, 0.6);
        const int third = minor ? 3 : 4;
        // A broken chord on each beat: the root on the beat, the fifth a quarter beat later and
        // the third at the half, panned in that order from left to right.
        for (int b = 0; b < 4; ++b) {
            AddNote(t, at + b * beat, beat * 0.9, NoteHz(root), 0.06, 0.3);
            AddNote(t, at + b * beat + beat / 2, beat * 0.5, NoteHz(root + third), 0.05, 0.7);
            AddNote(t, at + b * beat + beat / 4, beat * 0.7, NoteHz(root + 7), 0.05, 0.5);
        }
        for (int n = 0; n < 2; ++n) {
            // Two notes a bar over four bars use the eight melody entries once each. They shift
            // with the key, not with the bar's chord.
            const int note = MELODY[piece][(bar * 2 + n) % 8] + key;
            AddNote(t, at + n * 2 * beat, 2 * beat * 0.95, NoteHz(note), 0.12, 0.5, 0.15);
        }
    }
    return Encode(t, MUSIC_QUALITY);
}

// `seconds` sizes the track that `make` mixes into. The lambdas capture nothing, so they convert
// to plain function pointers and the table can be constexpr.
struct Effect {
    const char* folder;
    const char* name;
    double seconds;
    void (*make)(Track&);
};

constexpr Effect EFFECTS[] = {
    // Interface sounds.
    {"se", "sys_t001.ogg", 0.6, [](Track& t) {
         AddNote(t, 0.0, 0.3, NoteHz(15), 0.25, 0.5);
         AddNote(t, 0.12, 0.45, NoteHz(22), 0.25, 0.5);
     }},
    {"se", "sys_a002.ogg", 0.15, [](Track& t) { AddNote(t, 0.0, 0.14, NoteHz(19), 0.3, 0.5, 0.1); }},
    {"se", "sys_f003.ogg", 0.25, [](Track& t) { AddNoise(t, 0.0, 0.22, 0.5, 0.3, 7); }},
    {"se", "sys_g004.ogg", 0.8, [](Track& t) {
         AddNote(t, 0.0, 0.8, NoteHz(24), 0.2, 0.5, 0.8);
         AddNote(t, 0.0, 0.8, NoteHz(31), 0.1, 0.5, 0.2);
     }},
    {"se", "sys_010.ogg", 0.5, [](Track& t) {
         AddNote(t, 0.0, 0.25, NoteHz(19), 0.22, 0.5);
         AddNote(t, 0.15, 0.35, NoteHz(12), 0.22, 0.5);
     }},
    // The settings screen's voice-test channel.
    {"se", "sys_e002.ogg", 0.4, [](Track& t) { AddNote(t, 0.0, 0.4, NoteHz(7), 0.2, 0.5, 0.5); }},
    // The story's sound effects.
    {"se", "se_bell.ogg", 1.5, [](Track& t) {
         // Three strikes 0.35 s apart step down in pitch (26, 23, 20) and move from left to right
         // (pan 0.3, 0.5, 0.7).
         for (int k = 0; k < 3; ++k) AddNote(t, k * 0.35, 1.0, NoteHz(26 - k * 3), 0.22, 0.3 + 0.2 * k, 0.9);
     }},
    {"se", "se_wind.ogg", 3.0, [](Track& t) { AddNoise(t, 0.0, 3.0, 0.6, 0.02, 99); }},
    // Voices: the opening voice, the title call and the story's lines.
    {"voice", "sys_logo.ogg", 1.4, [](Track& t) {
         AddSyllable(t, 0.05, 0.35, 220, 260, 0.05);
         AddSyllable(t, 0.45, 0.35, 250, 230, 0.05);
         AddSyllable(t, 0.85, 0.45, 240, 180, 0.05);
     }},
    {"voice", "sys_title.ogg", 1.6, [](Track& t) {
         AddSyllable(t, 0.05, 0.3, 260, 300, 0.05);
         AddSyllable(t, 0.40, 0.3, 300, 280, 0.05);
         AddSyllable(t, 0.75, 0.3, 280, 320, 0.05);
         AddSyllable(t, 1.10, 0.45, 320, 240, 0.05);
     }},
    {"voice", "lin0001.ogg", 1.8, [](Track& t) {
         // Syllables of 0.28 s start every 0.33 s, leaving short gaps. The first glides up from
         // 230 to 250 Hz and the last down from 245 to 210.
         for (int k = 0; k < 5; ++k) AddSyllable(t, 0.05 + k * 0.33, 0.28, 230 + 15 * (k % 3), 250 - 10 * k, 0.05);
     }},
    {"voice", "lin0002.ogg", 1.5, [](Track& t) {
         for (int k = 0; k < 4; ++k) AddSyllable(t, 0.05 + k * 0.34, 0.3, 260 - 12 * k, 280 - 20 * (k % 2), 0.05);
     }},
    {"voice", "lin0003.ogg", 2.0, [](Track& t) {
         for (int k = 0; k < 6; ++k) AddSyllable(t, 0.05 + k * 0.31, 0.26, 240 + 20 * (k % 2), 230 + 10 * k, 0.05);
     }},    // The settings screen's voice test plays the lead's first sample.
    {"voice", "hro_test01.ogg", 1.2, [](Track& t) {
         for (int k = 0; k < 3; ++k) AddSyllable(t, 0.05 + k * 0.36, 0.3, 270 - 15 * k, 290 - 25 * k, 0.05);
     }},
};

}  // namespace

bool WriteDemoSounds(CDemoFolder& folder)
{
    for (int piece = 0; piece < 8; ++piece) {
        const std::vector<uint8_t> bytes = MakeMusic(piece);
        char name[16];
        std::snprintf(name, sizeof name, "bgm%02d.ogg", piece + 1);
        // An empty result is treated as a failed encode. Pieces 0 to 7 become bgm01.ogg to
        // bgm08.ogg.
        if (bytes.empty() || !folder.Put("bgm", name, bytes)) return false;
    }
    for (const Effect& effect : EFFECTS) {
        Track t(effect.seconds);
        effect.make(t);
        const std::vector<uint8_t> bytes = Encode(t, EFFECT_QUALITY);
        if (bytes.empty() || !folder.Put(effect.folder, effect.name, bytes)) return false;
    }
    return true;
}

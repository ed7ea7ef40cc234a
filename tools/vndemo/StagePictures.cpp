// The story's stage: transition masks, backgrounds, event pictures and the
// character.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <numbers>
#include <vector>

#include "tools/fixtures/BmpWriter.h"
#include "tools/vndemo/Canvas.h"
#include "tools/vndemo/DemoPictures.h"

namespace {

constexpr int W = 800;
constexpr int H = 600;
constexpr double PI = std::numbers::pi;

// A grey rule picture: bright pixels change first.  Each rule gives the
// level 0..1 at a point.
using MaskRule = std::function<double(double x, double y)>;

double Fraction(double v) { return v - std::floor(v); }

uint32_t Hash(uint32_t x, uint32_t y)
{
    uint32_t h = x * 374761393u + y * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

std::vector<uint8_t> EncodeMask(const MaskRule& rule)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(W) * H);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const double v = std::clamp(rule((x + 0.5) / W, (y + 0.5) / H), 0.0, 1.0);
            pixels[static_cast<size_t>(y) * W + x] = static_cast<uint32_t>(std::lround(v * 255));
        }
    }
    BmpWriterOptions options;
    options.bitCount = 8;
    for (uint32_t g = 0; g < 256; ++g) options.palette.push_back(g * 0x010101u);
    return EncodeBmp(W, H, pixels, options);
}

// Aspect-corrected distance from the centre, 0 at the centre, 1 at a corner.
double Radius(double x, double y)
{
    const double dx = (x - 0.5) * 4.0 / 3.0, dy = y - 0.5;
    return std::sqrt(dx * dx + dy * dy) / std::sqrt(4.0 / 9.0 + 0.25);
}
double Angle(double x, double y) { return (std::atan2(y - 0.5, (x - 0.5) * 4.0 / 3.0) + PI) / (2 * PI); }

const std::vector<MaskRule>& MaskRules()
{
    static const std::vector<MaskRule> rules = {
        [](double x, double) { return 1 - x; },                                   // 01 wipe to the right
        [](double x, double) { return x; },                                       // 02 wipe to the left
        [](double, double y) { return 1 - y; },                                   // 03 downward
        [](double, double y) { return y; },                                       // 04 upward
        [](double x, double y) { return 1 - Radius(x, y); },                      // 05 circle opening
        [](double x, double y) { return Radius(x, y); },                          // 06 circle closing
        [](double x, double y) { return 1 - (x + y) / 2; },                       // 07 diagonal
        [](double x, double y) { return (x + 1 - y) / 2; },                       // 08 other diagonal
        [](double x, double) { return 1 - Fraction(x * 10); },                    // 09 vertical blinds
        [](double, double y) { return 1 - Fraction(y * 8); },                     // 10 horizontal blinds
        [](double x, double y) { return Angle(x, y); },                           // 11 clock hand
        [](double x, double y) { return 1 - (std::abs(x - 0.5) + std::abs(y - 0.5)); },  // 12 diamond
        [](double x, double y) {                                                   // 13 dots
            const double dx = Fraction(x * 16) - 0.5, dy = Fraction(y * 12) - 0.5;
            return 1 - std::sqrt(dx * dx + dy * dy) * 1.4;
        },
        [](double x, double y) { return 1 - Fraction(x * 0.999 + 0.08 * std::sin(y * 12 * PI)) * 0.7 - y * 0.3; },  // 14 wave
        [](double x, double y) { return (Hash(static_cast<uint32_t>(x * W), static_cast<uint32_t>(y * H)) & 255) / 255.0; },  // 15 noise
        [](double x, double y) { return Fraction(Angle(x, y) + Radius(x, y) * 1.5); },  // 16 spiral
        [](double x, double y) { return 1 - Fraction((x * 4 + y * 3) * 1.2); },   // 17 diagonal stripes
        [](double x, double y) { return 1 - std::abs(Radius(x, y) * 2 - 1); },    // 18 ring
        [](double x, double y) { return 1 - std::min(std::abs(x - 0.5), std::abs(y - 0.5)) * 2; },  // 19 cross
        [](double x, double) { return 1 - std::abs(x - 0.5) * 2; },               // 20 curtain from the middle
    };
    return rules;
}

const std::vector<MaskRule>& MoreMaskRules()
{
    static const std::vector<MaskRule> rules = {
        [](double x, double y) {                                                   // 30 checker squares
            const int cx = static_cast<int>(x * 8), cy = static_cast<int>(y * 6);
            return ((cx + cy) % 2 ? 0.5 : 1.0) - Radius(Fraction(x * 8), Fraction(y * 6)) * 0.45;
        },
        [](double x, double y) {                                                   // 31 cells in random order
            const uint32_t h = Hash(static_cast<uint32_t>(x * 20), static_cast<uint32_t>(y * 15));
            return (h & 255) / 255.0;
        },
        [](double x, double y) { return std::abs(x - 0.5) * 2 * (1 - y * 0.3); },     // 32 curtain closing
        [](double x, double y) { return 1 - Fraction(Angle(x, y) * 6); },            // 33 fan
        [](double x, double y) { return 1 - Fraction(Radius(x, y) * 5); },           // 34 ripples
        [](double x, double y) { return 0.5 + 0.5 * std::sin(x * 6 * PI) * std::sin(y * 4 * PI); },  // 35 tiles
        [](double x, double y) { return 1 - (1 - y) * 0.6 - Fraction(x * 6) * 0.4; },  // 36 rising columns
        [](double x, double y) { return std::max(1 - x, 1 - y) * 0.5 + Radius(x, y) * 0.5; },  // 37 corner
    };
    return rules;
}

// Stars scattered over a sky between columns left and right, seeded for a
// fixed layout.
void Stars(CCanvas& c, int count, int bottom, uint32_t seed, int left = 0, int right = W)
{
    for (int i = 0; i < count; ++i) {
        const uint32_t h = Hash(static_cast<uint32_t>(i), seed);
        const int x = left + static_cast<int>(h % static_cast<uint32_t>(right - left));
        const int y = static_cast<int>((h >> 10) % bottom);
        const int bright = 150 + static_cast<int>((h >> 20) % 105);
        c.SetPixel(x, y, 0xFF000000u | static_cast<uint32_t>(bright * 0x010101));
        if ((h & 15) == 0) c.Glow(x, y, 4, 0x90FFFFFFu);
    }
}

// Background 1: a street on a hillside at dusk, with lamps.
void PaintDusk(CCanvas& c)
{
    c.VerticalGradient(0, 0, W, 360, 0xFF2A2A5Cu, 0xFFE08A5Au);
    c.VerticalGradient(0, 360, W, 240, 0xFF4A3A48u, 0xFF1E1A24u);
    c.Glow(620, 330, 90, 0xC0FFD080u);                               // the setting sun
    for (int x = 0; x < W; ++x) {                                     // the hill's outline
        const int top = 330 + static_cast<int>(30 * std::sin(x / 90.0) + 20 * std::sin(x / 37.0));
        c.FillRect(x, top, 1, H - top, 0xFF2B2330u);
    }
    for (int i = 0; i < 6; ++i) {                                     // houses
        const int x = 40 + i * 130, top = 380 + (i % 3) * 18;
        c.FillRect(x, top, 90, H - top, 0xFF3A3040u);
        c.FillRect(x + 20, top + 30, 18, 20, 0xFFF0C070u);
        c.FillRect(x + 55, top + 30, 18, 20, 0xFFF0C070u);
    }
    for (int i = 0; i < 5; ++i) {                                     // street lamps
        const int x = 100 + i * 150;
        c.FillRect(x, 420, 4, 180, 0xFF15121Au);
        c.Glow(x + 2, 418, 30, 0xD0FFE0A0u);
        c.FillCircle(x + 2, 418, 5, 0xFFFFF4D0u);
    }
    c.FillRect(0, 560, W, 40, 0xFF5A4A50u);                           // the steps
    for (int y = 560; y < H; y += 10) c.FillRect(0, y, W, 1, 0xFF3A2E36u);
}

// Background 2: the hilltop under the night sky, with the little bell tower.
void PaintHilltop(CCanvas& c)
{
    c.VerticalGradient(0, 0, W, 450, 0xFF060A24u, 0xFF24306Au);
    Stars(c, 380, 440, 2);
    c.Glow(150, 110, 60, 0x80C0D8FFu);
    c.FillCircle(150, 110, 26, 0xFFF2F0E0u);                          // the moon
    c.FillCircle(160, 104, 24, 0xFF0C1234u);
    for (int x = 0; x < W; ++x) {
        const int top = 450 + static_cast<int>(25 * std::cos(x / 160.0));
        c.VerticalGradient(x, top, 1, H - top, 0xFF1C2A28u, 0xFF0C1412u);
    }
    c.FillRect(640, 300, 70, 170, 0xFF20243Au);                       // the bell tower
    c.Panel(630, 270, 90, 40, 6, 0xFF2C3050u, 0xFF404870u);
    c.FillCircle(675, 350, 14, 0xFFD8B060u);
}

// Background 3: inside the observatory, the dome open to the sky.
void PaintObservatory(CCanvas& c)
{
    for (int x = 0; x < W; ++x) c.VerticalGradient(x, 0, 1, H, 0xFF303848u, 0xFF181C24u);
    for (int k = 0; k < 8; ++k) c.FillRect(0, 60 + k * 70, W, 3, 0xFF202630u);  // the dome's ribs
    c.VerticalGradient(250, 0, 300, 380, 0xFF080C30u, 0xFF283C80u);       // the open slit
    Stars(c, 110, 370, 3, 250, 550);
    c.FrameRect(246, -4, 308, 388, 0xFF404858u, 4);
    c.Line(300, 60, 460, 160, 0xFFFFFFFFu);                           // a falling star
    c.Glow(460, 160, 10, 0xC0FFFFFFu);
    c.FillRect(340, 380, 120, 40, 0xFF505868u);                       // the telescope
    c.FillRect(380, 300, 40, 90, 0xFF687080u);
    c.FillRect(0, 480, W, 120, 0xFF262A30u);
}

// Background 4: the stone bridge over the river at night.
void PaintBridge(CCanvas& c)
{
    c.VerticalGradient(0, 0, W, 330, 0xFF081028u, 0xFF1E2C5Au);
    Stars(c, 260, 320, 5);
    c.VerticalGradient(0, 330, W, 270, 0xFF142448u, 0xFF060C18u);
    for (int i = 0; i < 140; ++i) {                                   // stars mirrored in the water
        const uint32_t h = Hash(static_cast<uint32_t>(i), 6);
        const int x = static_cast<int>(h % W), y = 340 + static_cast<int>((h >> 12) % 250);
        c.FillRect(x - 3, y, 7, 1, 0x80A0B8E0u);
    }
    for (int x = 0; x < W; ++x) {                                     // the arch
        const double t = (x - 400) / 420.0;
        const int top = 300 + static_cast<int>(90 * t * t);
        c.FillRect(x, top, 1, 28, 0xFF5A5460u);
    }
    for (int x = 60; x < W; x += 80) c.FillRect(x, 260 + static_cast<int>(90 * ((x - 400) / 420.0) * ((x - 400) / 420.0)), 6, 44, 0xFF6A6470u);
}

// The heroine: a simple figure with long hair, a face, a coat and a
// scarf, drawn on a transparent picture.
void PaintHeroine(CCanvas& c)
{
    const int cx = c.Width() / 2;
    constexpr uint32_t HAIR = 0xFF3A2418u;
    c.Panel(cx - 92, 50, 184, 250, 80, HAIR, 0xFF2A180Eu);               // the hair behind
    c.Panel(cx - 110, 210, 220, 320, 60, 0xFF34406Au, 0xFF222A48u);     // coat
    c.Panel(cx - 100, 190, 200, 46, 20, 0xFFC8384Au, 0xFF8A2030u);      // scarf
    c.FillCircle(cx, 122, 64, 0xFFF6DCC8u);                             // face
    // The fringe: the top of a circle of hair, cut in three soft locks.
    for (int y = 36; y < 104; ++y) {
        for (int x = -76; x <= 76; ++x) {
            if (x * x + (y - 112) * (y - 112) > 76 * 76) continue;
            const double lock = 96 + 10 * std::cos(x / 12.0);
            if (y < lock) c.SetPixel(cx + x, y, HAIR);
        }
    }
    c.FillCircle(cx - 24, 126, 8, 0xFF2A3050u);                         // eyes
    c.FillCircle(cx + 24, 126, 8, 0xFF2A3050u);
    c.FillCircle(cx - 21, 123, 3, 0xFFFFFFFFu);
    c.FillCircle(cx + 27, 123, 3, 0xFFFFFFFFu);
    c.Glow(cx - 40, 150, 12, 0x80F08080u);                              // cheeks
    c.Glow(cx + 40, 150, 12, 0x80F08080u);
    c.Line(cx - 10, 162, cx + 10, 162, 0xFFB05050u);                    // mouth
    c.Line(cx - 8, 163, cx + 8, 163, 0xFFB05050u);
    c.FillCircle(cx - 60, 340, 4, 0xFFD8C070u);                         // buttons
    c.FillCircle(cx - 60, 390, 4, 0xFFD8C070u);
}

// A falling star: a fading tail from (x0, y0) to a glowing head at (x1, y1).
void Meteor(CCanvas& c, int x0, int y0, int x1, int y1)
{
    constexpr int STEPS = 24;
    for (int i = 0; i < STEPS; ++i) {
        const uint32_t alpha = static_cast<uint32_t>(40 + 215 * i / STEPS);
        const int ax = x0 + (x1 - x0) * i / STEPS, ay = y0 + (y1 - y0) * i / STEPS;
        const int bx = x0 + (x1 - x0) * (i + 1) / STEPS, by = y0 + (y1 - y0) * (i + 1) / STEPS;
        c.Glow(bx, by, 2 + i / 8, (alpha << 24) | 0xFFFFFFu);
        c.Line(ax, ay, bx, by, 0xFFFFFFFFu);
    }
    c.Glow(x1, y1, 12, 0xD0FFF4D0u);
}

void Heroine(CCanvas& c, int x, int y)
{
    CCanvas figure(300, 520, 0);
    PaintHeroine(figure);
    c.Lay(figure, x, y);
}

// Event 1: on the hilltop, she turns round under the first falling stars;
// the second look has the sky full of them.
void PaintMeeting(CCanvas& c, bool shower)
{
    PaintHilltop(c);
    Meteor(c, 420, 40, 560, 130);
    if (shower) {
        Meteor(c, 250, 20, 340, 80);
        Meteor(c, 560, 60, 700, 150);
        Meteor(c, 80, 150, 170, 210);
        Meteor(c, 600, 200, 680, 250);
    }
    Heroine(c, 250, 120);
}

// Event 2: the observatory's dome open, the telescope on the shower.
void PaintDome(CCanvas& c)
{
    PaintObservatory(c);
    Meteor(c, 270, 30, 380, 100);
    Meteor(c, 420, 120, 530, 200);
    Heroine(c, 470, 160);
}

// Event 3: the bridge, stars above and below.
void PaintRiver(CCanvas& c)
{
    PaintBridge(c);
    Meteor(c, 300, 40, 470, 130);
    c.Line(300, 540, 470, 450, 0x80C0D0F0u);  // its picture in the water
    Heroine(c, 90, 110);
}

// Event 4: the end of the night, a sky of falling stars over the hill.
void PaintShower(CCanvas& c)
{
    c.VerticalGradient(0, 0, W, H, 0xFF040820u, 0xFF3A3C7Au);
    Stars(c, 600, 520, 9);
    for (int i = 0; i < 14; ++i) {
        const uint32_t h = Hash(static_cast<uint32_t>(i), 41);
        const int x = 40 + static_cast<int>(h % 700), y = static_cast<int>((h >> 12) % 300);
        Meteor(c, x, y, x + 90 + static_cast<int>((h >> 4) % 60), y + 60 + static_cast<int>((h >> 8) % 40));
    }
    for (int x = 0; x < W; ++x) {
        const int top = 500 + static_cast<int>(30 * std::sin(x / 140.0 + 0.5));
        c.VerticalGradient(x, top, 1, H - top, 0xFF141C30u, 0xFF05080Fu);
    }
    c.FillCircle(360, 486, 12, 0xFF0A0E1Au);  // two small figures on the hill
    c.FillRect(350, 496, 20, 30, 0xFF0A0E1Au);
    c.FillCircle(410, 490, 11, 0xFF0A0E1Au);
    c.FillRect(401, 499, 18, 28, 0xFF0A0E1Au);
}

struct EventPicture {
    const char* name;
    void (*paint)(CCanvas&);
};
constexpr EventPicture EVENT_PICTURES[] = {
    {"e001a.bmp", [](CCanvas& c) { PaintMeeting(c, false); }},
    {"e001b.bmp", [](CCanvas& c) { PaintMeeting(c, true); }},
    {"e002a.bmp", PaintDome},
    {"e003a.bmp", PaintRiver},
    {"e004a.bmp", PaintShower},
};

}  // namespace

bool PaintEventPicture(const std::string& name, CCanvas& canvas)
{
    for (const EventPicture& picture : EVENT_PICTURES) {
        if (name != picture.name) continue;
        canvas.Fill(0xFF000000u);
        picture.paint(canvas);
        return true;
    }
    return false;
}

bool WriteStagePictures(CDemoFolder& folder)
{
    char name[32];
    const std::vector<MaskRule>& first = MaskRules();
    for (size_t i = 0; i < first.size(); ++i) {
        std::snprintf(name, sizeof name, "mask%02zu.bmp", i + 1);
        if (!folder.Put("bmp", name, EncodeMask(first[i]))) return false;
    }
    const std::vector<MaskRule>& more = MoreMaskRules();
    for (size_t i = 0; i < more.size(); ++i) {
        std::snprintf(name, sizeof name, "mask%02zu.bmp", i + 30);
        if (!folder.Put("bmp", name, EncodeMask(more[i]))) return false;
    }
    struct Background {
        const char* name;
        void (*paint)(CCanvas&);
    };
    constexpr Background BACKGROUNDS[] = {
        {"bg01.bmp", PaintDusk}, {"bg02.bmp", PaintHilltop}, {"bg03.bmp", PaintObservatory}, {"bg04.bmp", PaintBridge},
    };
    for (const Background& bg : BACKGROUNDS) {
        CCanvas canvas(W, H, 0xFF000000u);
        bg.paint(canvas);
        if (!folder.Put("bmp", bg.name, canvas.EncodeBmp(24))) return false;
    }
    for (const EventPicture& picture : EVENT_PICTURES) {
        CCanvas canvas(W, H, 0xFF000000u);
        picture.paint(canvas);
        if (!folder.Put("bmp", picture.name, canvas.EncodeBmp(24))) return false;
    }
    return true;
}

bool WriteCharacterPictures(CDemoFolder& folder)
{
    CCanvas canvas(300, 520, 0);
    PaintHeroine(canvas);
    return folder.Put("chara", "ch01.bmp", canvas.EncodeBmp(32));
}

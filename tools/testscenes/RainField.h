// The rain of the rain scenes: streaks falling at random columns, sizes and
// speeds, each ending in a three-frame splash on its own ground line, after
// which the drop starts again above the screen.  Bigger drops are nearer:
// longer, more opaque, faster, and they land lower on the screen.
#pragma once

#include <cstdint>

class CDib;

constexpr int RAIN_DROPS = 120;
constexpr int RAIN_SIZES = 128;  // sizes 0 to 127
constexpr uint32_t SPLASH_FRAME_MS = 100;
constexpr int SPLASH_FRAMES = 3;
constexpr int SPLASH_CELL_W = 20;  // the splash frames lie side by side in their picture
constexpr int SPLASH_CELL_H = 16;

struct RainDrop {
    int x = 0;           // left column of the streak
    int size = 0;        // 0 to RAIN_SIZES - 1
    int speed = 0;       // tenths of a pixel per millisecond
    int64_t tenths = 0;  // bottom of the streak, in tenths of a pixel
    int ground = 0;      // row the drop lands on
    bool splashing = false;
    uint32_t splashStart = 0;
};

class CRainField {
public:
    // Scatters every drop over the sky above the screen.
    void Start(uint32_t now);
    // Moves the drops by the time since the last Start or Advance; drops
    // that reached their ground splash, splashes that ran their frames
    // start again at the top.
    void Advance(uint32_t now);
    // Draws the streaks (rows of `streak`, from its bottom, alpha-blended at
    // the drop's opacity) and the splashes (cells of `splash`, stretched by
    // the drop's size).  Missing pictures draw nothing.
    void Draw(CDib* dst, const CDib* streak, const CDib* splash, uint32_t now) const;

    const RainDrop& Drop(int i) const { return drops[i]; }

private:
    void Respawn(RainDrop& drop, int highestStart);

    RainDrop drops[RAIN_DROPS];
    uint32_t lastTime = 0;
};

// The length of a drop's streak in pixels and its opacity level.
int StreakLength(int size);
int DropLevel(int size);

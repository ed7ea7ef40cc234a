/*
 * Places and draws character sprites from the per-slot body and face pictures. Bodies and faces
 * both take their left edge from BodyLeft, so a face drawn with the same centre and top lands on
 * its body. The face's offset and cell size come from the table row that g_charaFaceId names for
 * the slot. The same lookup is handed to the in-text face command during static initialization.
 */
#include "scenario/CharaSprites.h"

#include "graphics/Dib.h"
#include "scenario/MessageCommands.h"
#include "scenario/Scenario.h"

namespace {

constexpr FaceRect POSE_0001 = {174, 146, 40, 43};
constexpr FaceRect POSE_0002 = {107, 154, 28, 55};
constexpr FaceRect POSE_0003_TALL = {183, 145, 56, 58};
constexpr FaceRect POSE_0003 = {183, 145, 56, 56};
constexpr FaceRect LAST_POSE[4] = {
    {332, 183, 173, 155}, {334, 183, 171, 155}, {333, 183, 173, 145}, {335, 183, 171, 145}};

// Rows this table does not carry a rectangle for stay zero: such a sprite
// shows no face cell.
constexpr auto BuildFaceRects()
{
    std::array<FaceRect, FACE_RECT_ROWS> rows{};
    for (int i = 0; i < 4; ++i) rows[i] = POSE_0001;
    for (int i = 4; i < 8; ++i) rows[i] = POSE_0002;
    for (int i = 8; i < 10; ++i) rows[i] = POSE_0003_TALL;
    for (int i = 10; i < 12; ++i) rows[i] = POSE_0003;
    // The last eight rows, 304 to 311, hold the four rectangles twice: rows 304 and 308 are equal.
    for (int i = 0; i < 8; ++i) rows[FACE_RECT_ROWS - 8 + i] = LAST_POSE[i % 4];
    return rows;
}

// The in-text face command finds its cells here.
FaceCellRect FaceCellOf(int slot)
{
    const FaceRect r = chara::FaceRectOf(slot);
    return FaceCellRect{r.x, r.y, r.w, r.h};
}

// The variable exists only for its initializer, whose comma expression stores the function
// pointer.
[[maybe_unused]] const bool g_faceCellSourceSet = (g_faceCellSource = &FaceCellOf, true);

}  // namespace

const std::array<FaceRect, FACE_RECT_ROWS> g_faceRects = BuildFaceRects();
uint16_t g_charaFaceId[CHARA_SLOTS] = {};

namespace chara {

bool IsSlot(int slot) { return slot >= 0 && slot < CHARA_SLOTS; }

FaceRect FaceRectOf(int slot)
{
    // The slot is tested first, since it indexes the id array.
    if (!IsSlot(slot) || g_charaFaceId[slot] >= FACE_RECT_ROWS) return FaceRect{};
    return g_faceRects[g_charaFaceId[slot]];
}

int BodyLeft(int slot, int centreX)
{
    const CDib* body = IsSlot(slot) ? g_charaBody[slot] : nullptr;
    // A body 301 wide has half 150, so centre 400 gives left edge 250. Without a body the centre
    // itself is returned.
    const int half = body ? body->GetWidth() / 2 : 0;
    return static_cast<int16_t>(centreX - half);
}

void DrawBody(CDib* dst, int slot, int centreX, int top)
{
    if (dst == nullptr || !IsSlot(slot) || g_charaBody[slot] == nullptr) return;
    const CDib* body = g_charaBody[slot];
    CDib::AlphaRect(dst, BodyLeft(slot, centreX), top, body, 0, 0, body->GetWidth(), body->GetHeight());
}

void DrawFace(CDib* dst, int slot, int frame, int centreX, int top)
{
    if (dst == nullptr || !IsSlot(slot) || g_charaFace[slot] == nullptr) return;
    const FaceRect r = FaceRectOf(slot);
    // With cells of 40 by 43, frame 7 is column 2 of row 1, so its source corner is (80, 43).
    const int sx = r.w * (frame % FACE_CELLS_PER_ROW);
    const int sy = r.h * (frame / FACE_CELLS_PER_ROW);
    CDib::AlphaRect(dst, BodyLeft(slot, centreX) + r.x, top + r.y, g_charaFace[slot], sx, sy, r.w, r.h);
}

}  // namespace chara

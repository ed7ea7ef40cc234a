// Character sprites: the per-slot body and face pictures, the face table,
// and the placement rules by which bodies and face cells are drawn.
//
// A body of width w drawn for centre x and top y has its top-left corner
// at (x - w/2, y), the subtraction taken as a signed 16-bit value; it is
// drawn whole by its own alpha.  A face cell of frame f with the slot's
// table row {fx, fy, fw, fh} is the rectangle (fw * (f mod 5),
// fh * (f div 5), fw, fh) of the face sheet, drawn by its alpha with its
// top-left at the body's top-left plus (fx, fy).
#pragma once

#include <array>
#include <cstdint>

class CDib;

constexpr int CHARA_SLOTS = 15;
constexpr int FACE_RECT_ROWS = 312;
constexpr int FACE_CELLS_PER_ROW = 5;

struct FaceRect {
    int16_t x, y, w, h;
};

// Per body pose and variant, the face area's offset from the body's
// top-left corner and the size of one face cell.
extern const std::array<FaceRect, FACE_RECT_ROWS> g_faceRects;
// The row of g_faceRects that belongs to each slot's sprite (0 unless set).
extern uint16_t g_charaFaceId[CHARA_SLOTS];

namespace chara {

bool IsSlot(int slot);
// The slot's face rectangle; all zero for a row outside the table.
FaceRect FaceRectOf(int slot);
// The left edge of a body of the slot drawn at centre x.
int BodyLeft(int slot, int centreX);
// Draws the slot's body onto dst at centre x and top y.
void DrawBody(CDib* dst, int slot, int centreX, int top);
// Draws face frame `frame` of the slot's face sheet over a body drawn at
// centre x and top y.
void DrawFace(CDib* dst, int slot, int frame, int centreX, int top);

}  // namespace chara

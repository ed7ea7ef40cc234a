// The character pictures of the test scenes (sprite pictures with alpha)
// and the composing of a background with characters standing on the
// bottom edge.
#pragma once

class CDib;

constexpr const char* CHARA_LEFT_FILE = "chara\\sakura01.bmp";
constexpr const char* CHARA_RIGHT_FILE = "chara\\kaede01.bmp";
constexpr const char* CHARA_THIRD_FILE = "chara\\mio01.bmp";
// Face overlays of the left and right characters, laid over their faces.
constexpr const char* FACE_LEFT_FILE = "chara\\sakura01_f02.bmp";
constexpr const char* FACE_RIGHT_FILE = "chara\\kaede01_f03.bmp";

// The text window of the scenes.
constexpr const char* WINDOW_FILE = "patch2\\window.bmp";

// Where a character stands: its left column with the picture's bottom on
// the screen's bottom edge.
constexpr int CHARA_LEFT_X = 60;
constexpr int CHARA_RIGHT_MARGIN = 60;
// Where a face overlay lies in its character: centred across, this far down.
constexpr int FACE_TOP = 40;

// The left columns of the left and right characters.
int LeftCharaX(const CDib* chara);
int RightCharaX(const CDib* chara);
// The top row of a character standing on the bottom edge.
int CharaY(const CDib* chara);

// Copies the background into dst and lays the character (and its face
// overlay, when given) over it at column x with their alpha.
void ComposeBackground(CDib* dst, const CDib* background);
void ComposeChara(CDib* dst, const CDib* chara, int x, const CDib* face = nullptr);

// Lays the text window over the screen, centred across on the bottom edge.
void DrawTextWindow(CDib* dst, const CDib* window);

// The cdib picture slots of every screen and presentation sequence, in one
// place so that their overlaps can be seen.
//
//   slot  0       the scene without the window      (CDIB_SCENE)
//   slot  1       the scene being composed          (CDIB_COMPOSITE)
//   slots 2 to 9  the story's layers                (CDIB_STORY_LAYER_FIRST..LAST)
//   slots 64..66  the screen, the background backup, the page scene
//
//   without a story shown            over the story (and back to it)
//   opening          0 to 6          back-log           10 to 13, frees to 47
//   title menu       0 to 2, to 10   settings           19 to 26, frees to 47
//   CG gallery       0 to 8, to 11   save and load      20 to 34, 51 (CSaveSlots::PIC_*)
//   scene replay     0 to 4, to 6    load screen frees  26 to 27 as well
//   music room       0 to 5, to 6    system menu        20 to 25
//   staff roll       0 to 5          its end panel      30 to 32, frees to 46
//   check list       0 to 3          exit dialog        30 to 32, frees to 46
//
//   in the story: the text card 0 to 4, the montage 0 to 5, the calendar
//   0 to 8, the eye-catches 0 to 4, the character select 0 to 2; each
//   names its slots beside its own code.
//
// Why the overlaps are safe:
// - One screen at a time.  Each frame CApp makes the screen object of the
//   current mode and deletes those of every other mode, and a new screen
//   object starts in its first state, which loads or copies every picture
//   it reads before it reads it.  So no screen relies on what another left
//   in a slot, and each frees its own slots when it leaves.
// - Only the story's pictures must outlive a screen: the scene (0), the
//   composite (1), the layers (2 to 9) and the slots from 64 on, while a
//   screen opened over the story goes back to it.  The screens opened over
//   the story therefore keep to slots 10 to 63.  The screens that run
//   without a story take slots 0 to 11 freely: the story, when it starts,
//   builds its stage anew.
// - The system menu opens the save, load, settings and back-log screens;
//   they reuse its slots 20 to 47 while it is deleted, and it builds its
//   pictures anew when it comes back.  The exit dialog (opened from the
//   story's window strip) and the system menu's end panel (inside the
//   menu) share slots 30 to 46 and never run together.
// - The presentation sequences run inside the story in place of its stage:
//   they take its slots 0 to 8 and leave them empty or holding the frame
//   last shown; the script draws its next stage after them.
#pragma once

// The story's layers, which a new script clears.
constexpr int CDIB_STORY_LAYER_FIRST = 2;
constexpr int CDIB_STORY_LAYER_LAST = 9;

namespace opening_slots {
constexpr int SLOT_START = 0;  // the screen as it was (black at start)
constexpr int SLOT_LOGO = 1;
constexpr int SLOT_WHITE = 2;
constexpr int SLOT_WARNING = 3;
constexpr int SLOT_TITLE_BG = 6;
constexpr int SLOT_LAST = 6;
}  // namespace opening_slots

namespace title_slots {
constexpr int SLOT_FADE = 0;  // the old picture of the fade-in, the black of the fade-out
constexpr int SLOT_BACKGROUND = 1;
constexpr int SLOT_SHEET = 2;  // the highlighted items
constexpr int SLOT_LAST_FREED = 10;
}  // namespace title_slots

namespace gallery_slots {
constexpr int SLOT_FADE = 0;        // the screen as it was: the old picture of the fade-in
constexpr int SLOT_PAGE = 1;        // the page background with its thumbnails and the tab mark
constexpr int SLOT_SHEET = 2;       // "patch2\cg_p.bmp": highlights and marks
constexpr int SLOT_CLEAN = 3;       // the page background alone, to restore areas from
constexpr int SLOT_THUMBS = 4;      // the page's thumbnail sheet
constexpr int SLOT_PICTURE = 5;     // the viewed picture
constexpr int SLOT_VIEWER = 6;      // the viewer's frame: the picture on black
constexpr int SLOT_VIEWER_OLD = 7;  // the old picture of a viewer cross-fade
constexpr int SLOT_GALLERY = 8;     // the gallery to come back to
constexpr int SLOT_LAST_FREED = 11;
}  // namespace gallery_slots

namespace music_room_slots {
constexpr int SLOT_FADE = 0;     // the previous screen: the old picture of the fade-in
constexpr int SLOT_ROOM = 1;     // "patch2\music_base.bmp" with the tab mark and the first track marked
constexpr int SLOT_SHEET = 2;    // "patch2\music_p.bmp"
constexpr int SLOT_CLEAN = 3;    // the background as loaded, before any mark
constexpr int SLOT_LIT = 4;      // "patch2\music_p2.bmp": a track's highlighted look
constexpr int SLOT_PLAYING = 5;  // "patch2\music_p3.bmp": a track's playing look
constexpr int SLOT_LAST_FREED = 6;
}  // namespace music_room_slots

namespace scene_replay_slots {
constexpr int SLOT_FADE = 0;    // the screen as it was; black while a scene is started
constexpr int SLOT_LIST = 1;    // the background with the unlocked thumbnails and the tab mark; then the screen
constexpr int SLOT_SHEET = 2;   // "patch2\scene_p.bmp": highlights and marks
constexpr int SLOT_CLEAN = 3;   // the background with the unlocked thumbnails, to restore areas from
constexpr int SLOT_THUMBS = 4;  // "patch2\sam_scene01.bmp", one cell per scene
constexpr int SLOT_LAST_FREED = 6;
}  // namespace scene_replay_slots

namespace staff_roll_slots {
constexpr int SLOT_START = 0;       // the story's last picture; at the end the white scene
constexpr int SLOT_BACKGROUND = 1;  // at the end the white of the last fade
constexpr int SLOT_CREDITS = 2;
constexpr int SLOT_END_PICTURE = 3;
constexpr int SLOT_OVERLAY = 4;  // drawn over the top of every scroll frame
constexpr int SLOT_ROLL = 5;     // background with the overlay, no credits
constexpr int SLOT_LAST_SKIPPED = 4;
}  // namespace staff_roll_slots

namespace settings_slots {
constexpr int SLOT_CLEAN = 19;  // the frame with the base picture, no controls
constexpr int SLOT_WORK = 20;   // the frame with the base picture and the controls
constexpr int SLOT_BASE = 21;   // "patch2\config_base.bmp"
constexpr int SLOT_OLD = 23;    // the frame before a fade
constexpr int SLOT_PARTS = 24;  // "patch2\config_p.bmp"
constexpr int SLOT_BASE_COPY = 26;
constexpr int SLOT_LAST_FREED = 47;
}  // namespace settings_slots

namespace system_menu_slots {
// The menu.
constexpr int SLOT_MENU = 20;   // the story with the menu base over it: the finished menu picture
constexpr int SLOT_BASE = 21;   // "patch2\sys_m_base.bmp"
constexpr int SLOT_STRIP = 22;  // "patch2\sys_m_moji.bmp", the left strip
constexpr int SLOT_STORY = 23;  // the story as it was: the old picture of the opening iris
constexpr int SLOT_PANEL = 24;  // "patch2\sys_m_p01.bmp"
constexpr int SLOT_CELLS = 25;  // "patch2\sys_m_p02.bmp": labels, highlight bars, glows, the line
constexpr int SLOT_LAST_MENU = 24;
// The end panel.
constexpr int SLOT_END_STORY = 30;  // the menu as it was when the end panel opened
constexpr int SLOT_END_SHEET = 31;  // "patch2\EXIT_P.bmp"
constexpr int SLOT_END_DIMMED = 32;
constexpr int SLOT_LAST_END_BACK = 34;
constexpr int SLOT_LAST_END_LEAVE = 46;
}  // namespace system_menu_slots

namespace exit_dialog_slots {
constexpr int SLOT_STORY = 30;   // the screen as it was when the dialog opened
constexpr int SLOT_SHEET = 31;   // the dialog sheet
constexpr int SLOT_DIMMED = 32;  // the story dimmed under the panels
constexpr int SLOT_LAST_OWN = 34;
constexpr int SLOT_LAST_FREED_ON_LEAVE = 46;
}  // namespace exit_dialog_slots

// The scenario engine's single object: the loaded script and its
// instruction pointer, the 128 script variables, the message window and the
// text being shown, the sub-state of the running presentation mode, the
// choice list, the window buttons, auto and skip mode, and the flags that
// the game screens read.  One instance, g_scenario, lives for the whole run.
//
// The record is plain fields in groups; each group belongs to one family of
// the engine (stage, message text, choices, sound, effects ...).  The
// engine's pictures are global CDib pointers beside the record.
//
// Every instruction handler takes the address of its instruction and
// returns the address of the next one.  The dispatcher (Interpreter.cpp)
// has checked the instruction before it calls a handler: the fixed part is
// at least as long as the opcode's layout (scenario/Opcodes.h), the fixed
// part and its inline string lie inside the script, and every jump target
// the opcode carries is an offset inside the script.  CApp.mode is
// MODE_SCRIPT when a handler starts; a handler that starts a presentation
// stores its mode.  Handlers read their operands with scenario/ScriptReader.h
// and copy names into fixed fields with script::CopyString, which never
// writes past the field.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Window.h"

class CDib;

// Layouts of the message window (CScenario.windowType).
enum WindowType : uint8_t {
    WINDOW_BOTTOM = 0,
    WINDOW_VERTICAL = 1,
    WINDOW_CINEMA = 2,
};

constexpr int SCRIPT_VAR_COUNT = 128;
constexpr int SCN_MARK_COUNT = 5;
constexpr int SCN_MOTION_COUNT = 5;
constexpr int SCN_ANIM_SLOTS = 10;
constexpr int SCN_ANIM_CHANNELS = 9;
constexpr int SCN_CHARA_SLOTS = 15;
constexpr int SCN_CHOICE_MAX = 3;
constexpr int SCN_PARTICLE_GROUPS = 3;
constexpr int SCN_PARTICLE_ENTRIES = 64;
constexpr int SCN_TEXT_BUFFER = 256;
constexpr int SCN_PLATE_NAME_SIZE = 128;  // a name and its terminator, as a save holds it
constexpr int SCN_NAME_FIELD = 128;  // fixed name fields of CApp

// The zoom's own record (its phase is separate from CScenario.phase).
struct ZoomRecord {
    uint8_t phase;
    uint8_t hold;
    int16_t targetX, targetY;
    int16_t startX, startY;
    int16_t targetW, targetH;
    int16_t startW, startH;
    int32_t duration;
    int16_t currentX, currentY, currentW, currentH;
    uint32_t startTime;
    uint32_t elapsed;
};

// One size class of the light particles: x, y, horizontal step, speed and a
// running value per particle.
struct ParticleGroup {
    int32_t x[SCN_PARTICLE_ENTRIES];
    int32_t y[SCN_PARTICLE_ENTRIES];
    int32_t step[SCN_PARTICLE_ENTRIES];
    int32_t speed[SCN_PARTICLE_ENTRIES];
    int32_t running[SCN_PARTICLE_ENTRIES];
};

// The fields of the scenario object, in record order.  They live in a
// plain struct of their own so that the object can be cleared as a whole.
struct ScenarioFields {
    // ---- 1. emotion marks and character motions ----
    uint8_t markState[SCN_MARK_COUNT];
    uint8_t markKind[SCN_MARK_COUNT];
    int16_t markX[SCN_MARK_COUNT];
    int16_t markY[SCN_MARK_COUNT];
    int16_t markW[SCN_MARK_COUNT];
    int16_t markH[SCN_MARK_COUNT];
    int32_t markStart[SCN_MARK_COUNT];
    int32_t markElapsed[SCN_MARK_COUNT];
    uint8_t markPhase[SCN_MARK_COUNT];
    int16_t markAlpha[SCN_MARK_COUNT];
    int32_t markDuration[SCN_MARK_COUNT];
    uint8_t motionPhase[SCN_MOTION_COUNT];
    uint8_t motionKind[SCN_MOTION_COUNT];
    int16_t motionParams[6][SCN_MOTION_COUNT];
    int32_t motionDuration[SCN_MOTION_COUNT];
    int32_t motionAngle[SCN_MOTION_COUNT];
    int32_t motionStart[SCN_MOTION_COUNT];
    int32_t motionElapsed[SCN_MOTION_COUNT];
    uint8_t motionActive[SCN_MOTION_COUNT];

    // ---- 2. zoom ----
    ZoomRecord zoom;

    // ---- 3. mode flags ----
    uint8_t textAtOnce;
    uint8_t skipMode;
    uint8_t autoMode;
    uint8_t day;
    uint8_t particleLevel;
    uint8_t skipEffects;
    uint8_t choiceSet;
    uint8_t replayMode;

    // ---- 4. screen shake ----
    uint8_t shakeActive;
    uint8_t shakeLoop;
    uint32_t shakeStart;
    uint32_t shakePeriod;
    int16_t shakeAmplitude;
    uint8_t shakeType;
    int32_t shakePhase;

    // ---- 5. sound flags ----
    uint8_t bgmPlaying;
    uint8_t seLoopActive;
    uint8_t windowOverScene;

    // ---- 6. save and voice bytes ----
    uint8_t saveByte;
    uint8_t reservedByte;
    uint8_t voiceChannel;

    // ---- 7. text buffers ----
    char currentTextPlain[SCN_TEXT_BUFFER];
    char currentVoice[SCN_TEXT_BUFFER];
    char currentTextCopy[SCN_TEXT_BUFFER];
    char pendingVoice[SCN_TEXT_BUFFER];
    uint8_t voiceQueued;

    // ---- 8. sound-effect wait and stage records ----
    uint8_t waitSeChannel;
    int32_t fillColor;
    int32_t tintColor;
    int32_t backupOverlayOn;

    // ---- 9. message state ----
    int32_t blockId;
    uint8_t openedFromGame;
    uint8_t windowType;
    char* speakerName;
    // The speaker of the text on the bottom window (empty for none): kept
    // until the next text replaces it, where speakerName goes with the
    // click; saves and redraws of the window take it from here.
    char plateName[SCN_PLATE_NAME_SIZE];
    uint32_t clickWaitStart;
    int32_t clickWaitFrame;
    uint8_t colorFilter;

    // ---- 10. buttons, music, overlay, particles ----
    uint8_t eyeCatchNumber;
    uint8_t buttonPressState;
    uint8_t buttonPending;
    uint8_t pressedButton;
    char* currentBgm;
    uint8_t eventCgShown;
    uint8_t overlayKind;
    int32_t overlayScroll;
    int32_t overlayStart;  // the flash keeps its half period here
    int16_t screenFadeLevel;
    platform::RECT particleArea;
    ParticleGroup particles[SCN_PARTICLE_GROUPS];

    // ---- 11. particles switch, window and pen state ----
    uint8_t particlesOn;
    uint8_t particlesHeld;
    uint8_t hoverButton;
    uint8_t prevHoverButton;
    uint8_t windowHidden;
    int32_t nameLength;
    uint8_t textIndex;
    uint8_t lineUnits;
    uint8_t lineCount;
    int16_t textX;
    int16_t textY;
    int32_t textColor;
    int16_t rubyX;
    int16_t rubyY;
    uint8_t inRuby;
    int16_t rubyEndX;
    uint8_t windowDrawn;
    uint16_t saveTime[5];  // year, month, day, hour, minute
    uint8_t phase;
    char* currentText;
    uint32_t pageEndTime;
    uint32_t lastCharTime;

    // ---- 12. choice list ----
    char* choiceText[SCN_CHOICE_MAX];
    int32_t choiceTarget[SCN_CHOICE_MAX];
    uint8_t choiceLength[SCN_CHOICE_MAX];
    uint8_t choiceCount;
    uint8_t choiceSel;
    uint8_t choicePrevSel;
    int16_t choiceTop;
    int16_t glideTarget[2];
    int16_t glideStart[2];

    // ---- 13. script state ----
    uint8_t* scriptBuffer;
    uint8_t* scriptBase;
    uint8_t* ip;
    uint8_t* resumePoint;
    int32_t scriptSize;
    int32_t vars[SCRIPT_VAR_COUNT];

    // ---- 14. presentation operands ----
    uint8_t moveDrawMode;
    int16_t moveFromX;
    int16_t moveFromY;
    int16_t moveToX;
    int16_t moveToY;
    int32_t effectParam2;
    int32_t effectParam;
    uint8_t effectKind;
    int16_t fadeLevel;
    uint16_t waveAmplitude;
    uint16_t waveAmplitudeY;
    int16_t animStart[SCN_ANIM_SLOTS][SCN_ANIM_CHANNELS];
    int16_t animCurrent[SCN_ANIM_SLOTS][SCN_ANIM_CHANNELS];
    int16_t animEnd[SCN_ANIM_SLOTS][SCN_ANIM_CHANNELS];
    int32_t animFixedAngle[SCN_ANIM_SLOTS];
    int32_t animStartAngle[SCN_ANIM_SLOTS];
    int32_t animCurrentAngle[SCN_ANIM_SLOTS];
    int32_t animRange[SCN_ANIM_SLOTS];
    int32_t animEndAngle[SCN_ANIM_SLOTS];
    int32_t animAlphaPeriod[SCN_ANIM_SLOTS];
    int32_t animMoveDuration[SCN_ANIM_SLOTS];
    int32_t animGateTime[SCN_ANIM_SLOTS];
    uint32_t animGateStart[SCN_ANIM_SLOTS];
    uint32_t animMoveStart[SCN_ANIM_SLOTS];
    uint32_t animAlphaStart[SCN_ANIM_SLOTS];
    uint8_t animGateOpen[SCN_ANIM_SLOTS];
    int32_t animPhaseFrom[SCN_ANIM_SLOTS];
    int32_t animPhaseTo[SCN_ANIM_SLOTS];
    uint8_t animAlphaActive[SCN_ANIM_SLOTS];
    uint8_t animMode[SCN_ANIM_SLOTS];
    int32_t waitDuration;
    uint32_t waitStart;
    int32_t fadeColor;
    uint8_t maskId;
    uint8_t slotIndex;
    uint32_t phaseStart;
    int32_t modeDuration;
    uint8_t modeKind;
    uint32_t sequenceStart;    // eye-catch steps
    uint32_t sequenceElapsed;

    // ---- 15. choice boxes and the window ----
    platform::RECT choiceRects[SCN_CHOICE_MAX];
    platform::HWND hwnd;

    // Set once a structural fault of the script has been reported; the
    // story then goes back to the title instead of reporting it again.
    uint8_t scriptFaulted;

};

class CScenario : public ScenarioFields {
public:
    explicit CScenario(platform::HWND window);
    ~CScenario();
    CScenario(const CScenario&) = delete;
    CScenario& operator=(const CScenario&) = delete;

    // Loads a script from the script folder and starts it at its first
    // byte; returns the new instruction pointer.  A missing or empty script
    // is reported once and leaves an empty script.
    uint8_t* LoadScript(const char* name);

    // ---- per-frame handlers of the game modes (CApp's mode table) ----
    bool FrameScript();                              // MODE_SCRIPT
    bool FrameWaitClick();                           // MODE_WAIT_CLICK
    bool FrameMessageBottom(const char* text);       // MODE_MESSAGE, bottom window
    bool FrameMessageVertical(const char* text);     // MODE_MESSAGE, vertical page
    bool FrameMessageCinema(const char* text);       // MODE_MESSAGE, cinema window
    bool FramePageWait();                            // MODE_PAGE_WAIT
    bool FrameSilentText(const char* text);          // MODE_SILENT_TEXT
    bool FrameTransition(uint8_t kind, int32_t param);    // MODE_TRANSITION
    bool FrameScreenEffect(uint8_t kind, int32_t param);  // MODE_SCREEN_EFFECT
    bool FrameChoice();                              // MODE_CHOICE
    bool FrameWindowFade();                          // MODE_WINDOW_FADE
    bool FrameWindowShow();                          // MODE_WINDOW_SHOW
    bool FramePageFade();                            // MODE_PAGE_FADE
    bool FrameMoveImage();                           // MODE_MOVE_IMAGE
    bool FrameWaitSe();                              // MODE_WAIT_SE
    bool FrameColorFade();                           // MODE_COLOR_FADE
    bool FrameTimedWait();                           // MODE_TIMED_WAIT
    bool FrameVoiceWait();                           // MODE_VOICE_WAIT
    bool FrameWaitVoice();                           // MODE_WAIT_VOICE
    bool FrameStopVoice();                           // MODE_STOP_VOICE
    bool FrameZoom();                                // MODE_ZOOM
    bool FrameSlotAnimation();                       // MODE_SLOT_ANIMATION
    bool FrameFaceCrossfade();                       // MODE_FACE_CROSSFADE
    bool FrameFlash();                               // MODE_FLASH
    bool FrameEyecatch();                            // MODE_EYECATCH
    bool FrameEyecatch2();                           // MODE_EYECATCH2
    bool FrameCgMontage();                           // MODE_CG_MONTAGE
    bool FrameAnnCard();                             // MODE_ANN_CARD
    bool FrameCalendar();                            // MODE_CALENDAR
    bool FrameCharaSelect();                         // the character select screen (no mode)

    // ---- after-frame work of CApp::FinishFrame ----
    bool PressWindowButton(uint8_t hoverButton);  // window buttons
    bool DrawMessageOverlay();                    // message-window overlay
    bool RedrawAnimSlots();                       // slot redraw of the timed wait

    // ---- message window and window buttons (Message*.cpp, WindowButtons.cpp) ----
    // The in-text command or ruby reading at `at`, position index of its
    // text; `left` bytes remain from `at` (the scan stops there or at a zero
    // byte).  Each returns the position after what it consumed.
    int RunTextCommand(const char* at, int index, size_t left = SIZE_MAX);
    int DrawRuby(const char* at, int index, size_t left = SIZE_MAX);
    // Draws the character at textIndex of text at the bottom window's pen;
    // returns its advance.
    int DrawTextGlyph(const char* text);
    bool HandlePageWaitInput();
    bool DrawClickWaitIcon(int x, int y);
    int HitWindowButton();
    int HitWindowButtonInChoice();
    bool PressWindowButtonInChoice(int button);
    bool DoWindowButton();
    bool DoWindowButtonInChoice();
    bool DrawButtonHover(int button);
    bool CancelSkipAuto();

    // Offset of the screen shake in pixels for the painting: asked with 0
    // for the whole-picture types and with the row (0 to 599) for the row
    // waves.  0 while no shake runs.
    int16_t GetShakeOffset(int row);

    // Whether offset lies inside the loaded script (a valid jump or resume
    // target); the save restorer checks its resume offset with it.
    bool IsScriptOffset(int64_t offset) const;
    // Stores the sub-state of the current mode's handler (the save
    // restorer resumes the message window with it).
    void SetPhase(uint8_t value) { phase = value; }

    // ---- instruction handlers: the interpreter's own (Interpreter.cpp) ----
    uint8_t* OpEnd(uint8_t* ins);
    uint8_t* OpNextScript(uint8_t* ins);
    uint8_t* OpSetMode(uint8_t* ins);
    uint8_t* OpSetVar(uint8_t* ins);
    uint8_t* OpAddVar(uint8_t* ins);
    uint8_t* OpIfCompare(uint8_t* ins);  // OP_IF_EQ to OP_IF_LE
    uint8_t* OpSetBlock(uint8_t* ins);
    uint8_t* OpJump(uint8_t* ins);
    uint8_t* OpUnlockScene(uint8_t* ins);
    uint8_t* OpSetRouteClear(uint8_t* ins);
    uint8_t* OpIfRouteClear(uint8_t* ins);
    uint8_t* OpSetSystemByte(uint8_t* ins);
    uint8_t* OpSetSaveByte(uint8_t* ins);
    uint8_t* OpSetDay(uint8_t* ins);
    uint8_t* OpSetParticleLevel(uint8_t* ins);
    uint8_t* OpParticles(uint8_t* ins);
    uint8_t* OpCopyRect(uint8_t* ins);
    uint8_t* OpNop(uint8_t* ins);
    uint8_t* OpShakeStop(uint8_t* ins);
    uint8_t* OpOverlayStop(uint8_t* ins);
    // Mode-setting instructions: operands into the engine fields, then the mode.
    uint8_t* OpWindowFade(uint8_t* ins);
    uint8_t* OpTransition(uint8_t* ins);
    uint8_t* OpScreenEffect(uint8_t* ins);
    uint8_t* OpMoveImage(uint8_t* ins);
    uint8_t* OpChoice(uint8_t* ins);
    uint8_t* OpWaitVoice(uint8_t* ins);
    uint8_t* OpStopVoice(uint8_t* ins);
    uint8_t* OpEyecatch(uint8_t* ins);
    uint8_t* OpColorFade(uint8_t* ins);
    uint8_t* OpWait(uint8_t* ins);
    uint8_t* OpSlotAnimation(uint8_t* ins);
    uint8_t* OpPageFade(uint8_t* ins);
    uint8_t* OpEyecatch2(uint8_t* ins);
    uint8_t* OpWaitClick(uint8_t* ins);
    uint8_t* OpWaitSe(uint8_t* ins);
    uint8_t* OpFlash(uint8_t* ins);

    // ---- message text (OpsText.cpp) ----
    uint8_t* OpText(uint8_t* ins);
    uint8_t* OpSilentText(uint8_t* ins);
    // ---- choices (OpsChoice.cpp) ----
    uint8_t* OpChoiceClear(uint8_t* ins);
    uint8_t* OpChoiceAdd(uint8_t* ins);
    // The replay-mode right-click hide of the menu (ChoiceMenu.cpp).
    bool HandleChoiceHideInput();
    // Draws the pending menu's boxes onto a picture (the settings screen
    // shows it behind itself).
    bool DrawChoiceList(CDib* target);
    // ---- stage layers and scene backup (OpsStage.cpp) ----
    uint8_t* OpBg(uint8_t* ins);
    uint8_t* OpCg(uint8_t* ins);
    uint8_t* OpRestoreScene(uint8_t* ins);
    uint8_t* OpFillLayer(uint8_t* ins);
    uint8_t* OpTint(uint8_t* ins);
    uint8_t* OpBackupLayer(uint8_t* ins);
    uint8_t* OpZoomStill(uint8_t* ins);
    // ---- character sprites (OpsChara.cpp) ----
    uint8_t* OpCharaLoad(uint8_t* ins);
    uint8_t* OpCharaSet(uint8_t* ins);
    uint8_t* OpCharaFace(uint8_t* ins);
    // The character-set and character-face instructions proper (the two
    // handlers above forward to them).
    uint8_t* SetScrCharSet(uint8_t* ins);
    uint8_t* SetScrCharFace(uint8_t* ins);
    // Reloads every named slot's body and draws the visible ones onto dst
    // at the centre and top they were placed at (the restore of a saved
    // game).  True.
    bool RedrawScrChars(CDib* dst);
    // ---- window type and vertical page (OpsWindow.cpp) ----
    uint8_t* OpWindowType(uint8_t* ins);
    uint8_t* OpPageRedraw(uint8_t* ins);
    uint8_t* OpPageClear(uint8_t* ins);
    uint8_t* OpWindowHide(uint8_t* ins);
    // ---- screen shake, overlays and particles (ScreenShake.cpp, Overlays.cpp, Particles.cpp) ----
    uint8_t* OpShake(uint8_t* ins);
    uint8_t* OpOverlay(uint8_t* ins);
    // Scatters the light particles anew over particleArea and draws them
    // into target, while particlesOn is exactly 1 (OP_CG calls it).  True.
    bool DrawParticles(CDib* target);
    // ---- zoom (Zoom.cpp) ----
    uint8_t* OpZoom(uint8_t* ins);
    // ---- sound (OpsSound.cpp) ----
    uint8_t* OpBgmPlay(uint8_t* ins);
    uint8_t* OpBgmStop(uint8_t* ins);
    uint8_t* OpBgmFadeOut(uint8_t* ins);
    uint8_t* OpBgmFadeIn(uint8_t* ins);
    uint8_t* OpBgmHalfVolume(uint8_t* ins);
    uint8_t* OpVoice(uint8_t* ins);
    uint8_t* OpSePlay(uint8_t* ins);
    uint8_t* OpSeStop(uint8_t* ins);
    uint8_t* OpSeFadeOut(uint8_t* ins);
    uint8_t* OpSeLoop(uint8_t* ins);
    uint8_t* OpVoiceLoad(uint8_t* ins);
    uint8_t* OpVoiceLoadAlways(uint8_t* ins);
    uint8_t* OpSeLoad(uint8_t* ins);
    uint8_t* OpVoicePlay(uint8_t* ins);
    uint8_t* OpSePlayLoaded(uint8_t* ins);
    // ---- animation slots (OpsAnim.cpp) ----
    uint8_t* OpNewPicture(uint8_t* ins);
    uint8_t* OpAnimImage(uint8_t* ins);
    uint8_t* OpAnimImageChara(uint8_t* ins);
    uint8_t* OpAnimMove(uint8_t* ins);
    uint8_t* OpAnimSet(uint8_t* ins);
    uint8_t* OpAnimAlpha(uint8_t* ins);
    uint8_t* OpAnimReset(uint8_t* ins);
    uint8_t* OpAnimStart(uint8_t* ins);
    uint8_t* OpAnimWave(uint8_t* ins);
    uint8_t* OpAnimParams(uint8_t* ins);
    uint8_t* OpAnimClear(uint8_t* ins);
    // One slot advanced to the current time (AnimSlotsUpdate.cpp), and
    // updated and drawn (AnimSlotsDraw.cpp); RedrawAnimSlots calls the
    // drawing for each slot.  True.
    bool UpdateAnimSlot(int slot);
    bool DrawAnimSlot(int slot);
    // ---- emotion marks and character motions (OpsMarks.cpp) ----
    uint8_t* OpMarkStart(uint8_t* ins);
    uint8_t* OpMarkStop(uint8_t* ins);
    uint8_t* OpMotionStart(uint8_t* ins);
    uint8_t* OpMotionStop(uint8_t* ins);
    // Advance and draw the five emotion marks (EmotionMarks.cpp) and the
    // five character motions (CharaMotions.cpp) onto the screen picture;
    // the message-window overlay calls them.  True.
    bool UpdateMarks();
    bool UpdateMotions();

    // Construction steps that belong to later families.
    void InitWindowButtonRects();  // the six button rectangle tables
    void SeedParticles();          // the three particle tables

    // Heap copies of texts and names (speaker, current text, music name,
    // choice texts): n bytes copied and terminated; freed with FreeCopy.
    static char* HeapCopy(const char* text, size_t n);
    static void FreeCopy(char*& text);

private:
    void CreateEnginePictures();
    void DeleteEnginePictures();
    void FreeHeapCopies();
    // Whether the instruction is whole and well formed: its fixed part is
    // as long as its opcode reads, it and its string lie inside the script,
    // and its jump targets are offsets inside the script.
    bool CheckInstruction(const uint8_t* ins) const;
    // Reports a broken, missing or empty script once with the engine's
    // error box and sends the story back to the title.
    void ReportScriptFault(const uint8_t* at);
    uint8_t* Target(int32_t offset) { return scriptBase + offset; }
};

extern CScenario* g_scenario;

// Pictures owned by the scenario engine (null while absent).
extern CDib* g_windowImage;
extern CDib* g_windowFrame;
extern CDib* g_windowText;
extern CDib* g_windowButtons;
extern CDib* g_clickWaitIcon;
extern CDib* g_choiceBoxes;
extern CDib* g_choiceSparkleImage;
extern CDib* g_markSheet;
extern CDib* g_gaijiSheet;
extern CDib* g_screenCopy;
extern CDib* g_thumbnail;
extern CDib* g_sceneSnapshot;
extern CDib* g_workPicture;
extern CDib* g_overlayImage;
extern CDib* g_particleImage;
extern CDib* g_animImages[SCN_ANIM_SLOTS];
extern CDib* g_charaBody[SCN_CHARA_SLOTS];
extern CDib* g_charaFace[SCN_CHARA_SLOTS];

// Per opcode, a copy of the fixed part of the last instruction of that
// opcode that ran (the character-face instruction reads the last
// character-set instruction's copy).
constexpr int LAST_INSTRUCTION_BYTES = 256;
extern uint8_t g_lastInstruction[128][LAST_INSTRUCTION_BYTES];

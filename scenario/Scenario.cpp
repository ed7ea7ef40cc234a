// Construction, destruction and script loading of the scenario object.
#include "scenario/Scenario.h"

#include <algorithm>
#include <cstring>

#include "app/App.h"
#include "app/ScreenKit.h"
#include "graphics/Blender.h"
#include "graphics/DegreeTables.h"
#include "graphics/Dib.h"
#include "resource/Folders.h"
#include "scenario/BottomWindow.h"
#include "resource/MemFile.h"

CScenario* g_scenario = nullptr;

CDib* g_windowImage = nullptr;
CDib* g_windowFrame = nullptr;
CDib* g_windowText = nullptr;
CDib* g_windowButtons = nullptr;
CDib* g_clickWaitIcon = nullptr;
CDib* g_choiceBoxes = nullptr;
CDib* g_choiceSparkleImage = nullptr;
CDib* g_markSheet = nullptr;
CDib* g_gaijiSheet = nullptr;
CDib* g_screenCopy = nullptr;
CDib* g_thumbnail = nullptr;
CDib* g_sceneSnapshot = nullptr;
CDib* g_workPicture = nullptr;
CDib* g_overlayImage = nullptr;
CDib* g_particleImage = nullptr;
CDib* g_animImages[SCN_ANIM_SLOTS] = {};
CDib* g_charaBody[SCN_CHARA_SLOTS] = {};
CDib* g_charaFace[SCN_CHARA_SLOTS] = {};

uint8_t g_lastInstruction[128][LAST_INSTRUCTION_BYTES] = {};

namespace {

// A picture loaded from a file; a file that does not load leaves the
// picture empty, which draws as nothing.
CDib* LoadPicture(platform::HWND window, const char* name)
{
    CDib* dib = new CDib();
    dib->LoadFile(window, name);
    return dib;
}

void DeletePicture(CDib*& dib)
{
    delete dib;
    dib = nullptr;
}

}  // namespace

char* CScenario::HeapCopy(const char* text, size_t n)
{
    char* copy = new char[n + 1];
    if (n) std::memcpy(copy, text, n);
    copy[n] = 0;
    return copy;
}

void CScenario::FreeCopy(char*& text)
{
    delete[] text;
    text = nullptr;
}

CScenario::CScenario(platform::HWND window) : ScenarioFields{}
{
    hwnd = window;
    textColor = 0xFFFFFF;
    day = 6;
    particleLevel = 1;
    CreateEnginePictures();
    InitWindowButtonRects();
    InitDegreeTables();
    SeedParticles();
    particleArea = {0, 0, SCREEN_W, SCREEN_H};
    particlesOn = 0;
    particlesHeld = 0;
    g_blender = new CBlender();
}

CScenario::~CScenario()
{
    FreeHeapCopies();
    DeleteEnginePictures();
    delete g_blender;
    g_blender = nullptr;
}

// The message window's pictures in their loading order, the window text
// picture as a 32-bit copy of the window, and the black working picture.
void CScenario::CreateEnginePictures()
{
    const bottom::WindowPictures& window = bottom::START_PICTURES;
    g_windowImage = LoadPicture(hwnd, window.image);
    g_windowFrame = LoadPicture(hwnd, window.frame);
    g_choiceSparkleImage = LoadPicture(hwnd, "patch2\\c_wait.bmp");
    g_clickWaitIcon = LoadPicture(hwnd, window.clickWait);
    g_windowText = new CDib();
    g_windowText->Create(hwnd, g_windowImage->GetWidth(), g_windowImage->GetHeight(), 32);
    CDib::CopyRect(g_windowText, 0, 0, g_windowImage, 0, 0, g_windowImage->GetWidth(), g_windowImage->GetHeight());
    g_markSheet = LoadPicture(hwnd, "patch2\\T_ICON.bmp");
    g_gaijiSheet = LoadPicture(hwnd, "patch2\\gaiji.bmp");
    g_windowButtons = LoadPicture(hwnd, window.buttons);
    g_choiceBoxes = LoadPicture(hwnd, "patch2\\select_p.bmp");

    std::fill(std::begin(g_animImages), std::end(g_animImages), nullptr);
    g_workPicture = new CDib();
    g_workPicture->Create(hwnd, SCREEN_W, SCREEN_H, 32);
    g_workPicture->FillRect(0, 0, SCREEN_W, SCREEN_H, 0);
    std::fill(std::begin(g_charaBody), std::end(g_charaBody), nullptr);
    std::fill(std::begin(g_charaFace), std::end(g_charaFace), nullptr);
}

void CScenario::DeleteEnginePictures()
{
    CDib** singles[] = {
        &g_windowImage, &g_windowFrame, &g_windowText, &g_windowButtons, &g_clickWaitIcon,
        &g_choiceBoxes, &g_choiceSparkleImage, &g_markSheet, &g_gaijiSheet, &g_screenCopy,
        &g_thumbnail, &g_sceneSnapshot, &g_workPicture, &g_overlayImage, &g_particleImage,
        &cdib[CDIB_BACKUP], &cdib[CDIB_PAGE_SCENE],
    };
    for (CDib** dib : singles) DeletePicture(*dib);
    for (CDib*& dib : g_animImages) DeletePicture(dib);
    for (CDib*& dib : g_charaBody) DeletePicture(dib);
    for (CDib*& dib : g_charaFace) DeletePicture(dib);
}

void CScenario::FreeHeapCopies()
{
    delete[] scriptBuffer;
    scriptBuffer = scriptBase = ip = resumePoint = nullptr;
    scriptSize = 0;
    FreeCopy(currentText);
    FreeCopy(speakerName);
    FreeCopy(currentBgm);
    for (char*& text : choiceText) FreeCopy(text);
}

// The script file holds every instruction byte inverted.  The buffer gets
// one zero byte beyond the script; a missing file gives an empty script,
// which the interpreter reports when it runs.
uint8_t* CScenario::LoadScript(const char* name)
{
    // The name may lie in the old script or in CApp.scriptName itself, so
    // it is copied before either is touched.  Names have at most 127 bytes.
    char copied[SCN_NAME_FIELD] = {};
    if (name) std::memcpy(copied, name, strnlen(name, sizeof copied - 1));
    particleArea = {0, 0, SCREEN_W, SCREEN_H};
    delete[] scriptBuffer;
    scriptBuffer = nullptr;
    if (g_app) std::memcpy(g_app->scriptName, copied, sizeof g_app->scriptName);

    CFolders folders;
    SetResourceDir(folders.GetPath(FOLDER_PATCH1));
    CMemFile file;
    const bool opened = file.Open(copied) == MEMFILE_OK;
    const uint32_t size = opened ? file.GetSize() : 0;
    scriptSize = static_cast<int32_t>(std::min<uint32_t>(size, INT32_MAX - 1));
    scriptBuffer = new uint8_t[static_cast<size_t>(scriptSize) + 1]();
    if (scriptSize > 0) std::memcpy(scriptBuffer, file.GetData(), static_cast<size_t>(scriptSize));
    file.Close();
    for (int32_t i = 0; i < scriptSize; ++i) scriptBuffer[i] = static_cast<uint8_t>(~scriptBuffer[i]);

    scriptBase = ip = resumePoint = scriptBuffer;
    scriptFaulted = 0;
    return ip;
}

bool CScenario::IsScriptOffset(int64_t offset) const
{
    return scriptBase && offset >= 0 && offset < scriptSize;
}

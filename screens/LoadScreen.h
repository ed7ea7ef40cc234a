// The load screen: the same 120 slots as the save screen; a used slot
// opens the confirmation panel, and confirming restores its save image,
// fades from the screen to the restored scene and resumes the story in
// the mode it was saved in.
#pragma once

#include <cstdint>

#include "platform/Window.h"
#include "screens/SaveSlots.h"

class CLoadScreen {
public:
    static constexpr uint32_t LOAD_FADE_MS = 800;

    CLoadScreen();
    ~CLoadScreen();
    CLoadScreen(const CLoadScreen&) = delete;
    CLoadScreen& operator=(const CLoadScreen&) = delete;

    bool Frame(platform::HWND window);

    CSaveSlots slots;

private:
    void Build();
    void FadeIn();
    void Input();
    void FadeOut();
    void Leave();
    void Load(platform::HWND window);
    void BackGlow();
    void FadeToScene();
    void Resume();
    void CursorGlide(platform::HWND window);

    void InputSlots();
    void InputPanel();
    void ChooseSlot(int slot);
    void Confirm();
    void Decline();
    void Cancel();
};

extern CLoadScreen* g_loadScreen;

// The sound device: one output device for the whole process, opened when
// the main window is created.  Every streaming sound buffer is created on
// it.  Without a device the game runs silent.
#pragma once

#include <memory>

#include "platform/Audio.h"
#include "platform/Window.h"

class CDSound {
public:
    CDSound() = default;
    virtual ~CDSound();
    CDSound(const CDSound&) = delete;
    CDSound& operator=(const CDSound&) = delete;

    // Opens the default output device at the priority level and gives the
    // primary buffer the mixing format.  True once the device is open, also
    // when the primary buffer could not be set up.
    bool Init(platform::HWND window);
    // Creates the primary buffer unless it exists; false without a device.
    bool CreatePrimaryBuffer();
    // Releases the primary buffer, then the device.
    void Release();

    platform::AudioDevice* GetDevice() const { return device.get(); }

private:
    std::unique_ptr<platform::AudioDevice> device;
    std::unique_ptr<platform::AudioBuffer> primaryBuffer;
};

// Primary format: 44,100 Hz, 16-bit stereo PCM.
constexpr platform::WaveFormat PRIMARY_FORMAT{platform::WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16};

extern CDSound g_dsound;
// The window that owns the sound system's message boxes.
extern platform::HWND g_soundWindow;

// Starts the device for the window.  False for a null window, and when the
// device cannot be opened: then the box "DirectSound初期化失敗" has been
// shown and every later sound load fails silently.  After a success a
// further call only updates g_soundWindow.
bool InitDirectSound(platform::HWND window);

/*
 * Opens the sound device through a chain of steps and keeps it together with its primary buffer,
 * which is made on that device and therefore released before it.
 */
#include "sound/DSound.h"

#include "platform/MessageBox.h"

CDSound g_dsound;
platform::HWND g_soundWindow = nullptr;

CDSound::~CDSound() { Release(); }

void CDSound::Release() {
    primaryBuffer.reset();
    device.reset();
}

bool CDSound::Init(platform::HWND /*window*/) {
    std::unique_ptr<platform::AudioDevice> created = platform::CreateAudioDevice();
    if (!created) return false;
    if (!created->Initialize()) return false;
    if (!created->SetCooperativeLevel(platform::DSSCL_PRIORITY)) return false;
    // The members change only once all three steps above have succeeded, so a failed Init leaves
    // an earlier device in place. The old buffer must go first, because CreatePrimaryBuffer would
    // otherwise keep it and never make one on the new device.
    primaryBuffer.reset();
    device = std::move(created);
    if (CreatePrimaryBuffer()) primaryBuffer->SetFormat(PRIMARY_FORMAT);
    return true;
}

bool CDSound::CreatePrimaryBuffer() {
    if (!device) return false;
    if (primaryBuffer) return true;
    platform::AudioBufferDesc desc;
    desc.flags = platform::DSBCAPS_PRIMARYBUFFER;
    primaryBuffer = device->CreateSoundBuffer(desc);
    return primaryBuffer != nullptr;
}

bool InitDirectSound(platform::HWND window) {
    if (!window) return false;
    g_soundWindow = window;
    if (g_dsound.GetDevice()) return true;
    if (g_dsound.Init(window)) return true;
    platform::ShowMessageBox("DirectSound初期化失敗", "error", platform::MB_OK);
    return false;
}

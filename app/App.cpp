#include "app/App.h"

CApp* g_app = nullptr;

CApp::CApp(platform::HWND window, platform::HINSTANCE instance) : hwnd(window), hInstance(instance) {}
CApp::~CApp() = default;
void CApp::RunFrame() {}
void CApp::CreateScreen() {}
void CApp::DeleteOtherScreens() {}
void CApp::DeleteAllScreens() {}
void CApp::FinishFrame() {}

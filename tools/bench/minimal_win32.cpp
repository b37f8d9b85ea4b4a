// velk-bench-minimal: the least a Win32 program holds under Wine, for the
// memory measurements of tools/bench/scale.sh (velkapp's own memory is its
// process's less this one's). One top-level window and its message loop,
// built and linked as velkapp is; it ends by itself after the milliseconds
// given (3000 by default). A measurement, not a test.
//   velk-bench-minimal [MILLISECONDS]
#include <windows.h>

#include <cstdlib>

namespace {

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(window, message, w, l);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  const int ms = commandLine && *commandLine ? std::atoi(commandLine) : 3000;
  WNDCLASSA wc{};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.lpszClassName = "VelkBenchMinimal";
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  RegisterClassA(&wc);
  HWND window = CreateWindowExA(0, wc.lpszClassName, "velk-bench-minimal", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                CW_USEDEFAULT, 400, 300, nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  ShowWindow(window, SW_SHOWNOACTIVATE);
  SetTimer(window, 1, static_cast<UINT>(ms > 0 ? ms : 3000), nullptr);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_TIMER) DestroyWindow(window);
    DispatchMessageA(&msg);
  }
  return 0;
}

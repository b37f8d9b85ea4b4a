#include "progress_window.h"

#include <commctrl.h>

#include <cmath>

namespace velk::loader {

namespace {

constexpr char kClass[] = "Setup";
constexpr int kWidth = 400, kHeight = 90;

HBITMAP g_bitmap = nullptr;  // the picture the window procedure paints

int Half(int size, int offset) { return static_cast<int>(std::lround(size / 2.0 - offset)); }

}  // namespace

ProgressWindow::ProgressWindow(HINSTANCE instance) {
  bitmap_.Reset(static_cast<HBITMAP>(LoadImageA(instance, "BITMAP1", IMAGE_BITMAP, 0, 0, 0)));
  g_bitmap = bitmap_.Get();

  WNDCLASSA wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = &ProgressWindow::Procedure;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(instance, "MAINICON");
  wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_MENU + 1));
  wc.lpszClassName = kClass;
  RegisterClassA(&wc);

  // Centred on the area a maximised window fills; the maximised size itself
  // also counts the frame that hangs past the screen's edges.
  RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  const int left = work.left + Half(work.right - work.left, kWidth / 2);
  const int top = work.top + Half(work.bottom - work.top, kHeight / 2);
  window_ = CreateWindowExA(0, kClass, "Inicializando...", WS_POPUP | WS_BORDER, left, top, kWidth, kHeight,
                            nullptr, nullptr, instance, nullptr);
  if (!window_) return;  // the unpacking goes on without a window
  RECT client{};
  GetClientRect(window_, &client);
  bar_ = CreateWindowExA(0, PROGRESS_CLASSA, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 52,
                         Half(client.bottom, 10), client.right - 62, 20, window_, nullptr, instance, nullptr);
  if (bar_) {
    SendMessageA(bar_, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    SendMessageA(bar_, PBM_SETSTEP, 10, 0);
  }
}

ProgressWindow::~ProgressWindow() {
  if (window_) DestroyWindow(window_);
  HandlePending();
  g_bitmap = nullptr;
}

void ProgressWindow::Show() {
  if (!window_) return;
  ShowWindow(window_, SW_SHOW);
  UpdateWindow(window_);
  HandlePending();
}

void ProgressWindow::SetPosition(int percent) {
  if (!bar_) return;
  SendMessageA(bar_, PBM_SETPOS, static_cast<WPARAM>(percent), 0);
  UpdateWindow(bar_);
  HandlePending();
}

void ProgressWindow::HandlePending() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // The quit that destroying the window posts ends nothing here: the
    // loader is on its way out already.
    if (msg.message == WM_QUIT) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

LRESULT CALLBACK ProgressWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Nothing here can throw: only Win32 calls.
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      if (g_bitmap) {
        RECT client{};
        GetClientRect(window, &client);
        const win::OwnedDC memory = win::MemoryDC(dc);
        const win::SelectedObject onBitmap(memory.Get(), g_bitmap);
        BitBlt(dc, 10, Half(client.bottom, 16), 32, 32, memory.Get(), 0, 0, SRCCOPY);
      }
      EndPaint(window, &ps);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace velk::loader

// velk-bench-minimal: the least a Win32 program holds under Wine, for the
// memory measurements of tools/bench/scale.sh (velkapp's own memory is its
// process's less this one's). One top-level window and its message loop,
// built and linked as velkapp is; it ends by itself after the milliseconds
// given (3000 by default). With --parts it also loads and uses the system
// parts velkapp's window uses (the common controls with a list view and a
// tab control, the rich edit, a font drawn with), whose memory Wine sets up
// on first use. With VELK_BENCH_PAINTED=FILE in its environment it makes
// FILE once its window's first paint has ended, the mark the start-up
// measurement (tools/bench/startup_floor.sh) waits for. A measurement, not a
// test.
//   velk-bench-minimal [--parts] [MILLISECONDS]
#include <windows.h>
#include <commctrl.h>
#include <richedit.h>

#include <cstdlib>
#include <cstring>

namespace {

HFONT font = nullptr;
bool painted = false;

// The mark of the first paint, made after it (so it costs the paint nothing).
void MarkFirstPaint() {
  char path[MAX_PATH];
  const DWORD length = GetEnvironmentVariableA("VELK_BENCH_PAINTED", path, sizeof path);
  if (length == 0 || length >= sizeof path) return;
  HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      if (font) {
        HGDIOBJ old = SelectObject(dc, font);
        TextOutA(dc, 4, 4, "velk-bench-minimal", 18);
        SelectObject(dc, old);
      }
      EndPaint(window, &ps);
      if (!painted) {
        painted = true;
        MarkFirstPaint();
      }
      return 0;
    }
    case WM_DESTROY: PostQuitMessage(0); return 0;
  }
  return DefWindowProcA(window, message, w, l);
}

void UseParts(HWND window, HINSTANCE instance) {
  INITCOMMONCONTROLSEX init{sizeof init, ICC_WIN95_CLASSES | ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&init);
  font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
  HWND tabs = CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE, 0, 0, 380, 40, window, nullptr, instance,
                              nullptr);
  TCITEMA tab{};
  tab.mask = TCIF_TEXT;
  tab.pszText = const_cast<char*>("Aba");
  SendMessageA(tabs, TCM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&tab));
  HWND list = CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA,
                              0, 40, 380, 100, window, nullptr, instance, nullptr);
  LVCOLUMNA column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH;
  column.cx = 100;
  column.pszText = const_cast<char*>("Coluna");
  SendMessageA(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
  SendMessageA(list, LVM_SETITEMCOUNT, 10, 0);
  SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  if (LoadLibraryA("riched20.dll")) {
    HWND edit = CreateWindowExA(0, RICHEDIT_CLASSA, "texto", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0, 140, 380, 100,
                                window, nullptr, instance, nullptr);
    SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  const char* args = commandLine ? commandLine : "";
  const bool parts = std::strncmp(args, "--parts", 7) == 0;
  if (parts) args += 7;
  const int ms = std::atoi(args);
  WNDCLASSA wc{};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.lpszClassName = "VelkBenchMinimal";
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  RegisterClassA(&wc);
  HWND window = CreateWindowExA(0, wc.lpszClassName, "velk-bench-minimal", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                CW_USEDEFAULT, 400, 300, nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  if (parts) UseParts(window, instance);
  ShowWindow(window, SW_SHOWNOACTIVATE);
  UpdateWindow(window);
  SetTimer(window, 1, static_cast<UINT>(ms > 0 ? ms : 3000), nullptr);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_TIMER) DestroyWindow(window);
    DispatchMessageA(&msg);
  }
  return 0;
}

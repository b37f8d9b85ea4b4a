// winpress: does what a user does to the windows on the screen, for tests of
// the programs as they ship (which carry no test probe): finds windows and
// buttons by the texts the user reads.
//
//   winpress click CAPTION [MS]  waits (MS, default 30000) for a visible,
//                                enabled button reading CAPTION ('&' aside)
//                                and clicks it; prints its window's title
//   winpress wait TITLE [MS]     waits for a visible window titled TITLE
//   winpress gone TITLE [MS]     waits until no visible window is titled TITLE
//   winpress close TITLE         asks the window titled TITLE to close
//   winpress list                every visible window: its title, then its
//                                visible children's texts, indented
// Texts are the system's 8-bit ones. On a timeout the list is printed to the
// standard error and the status is 1.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string TextOf(HWND window) {
  char text[1024] = {};
  GetWindowTextA(window, text, sizeof(text));
  return text;
}

std::string WithoutAmpersands(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

BOOL CALLBACK AddVisible(HWND window, LPARAM found) {
  if (IsWindowVisible(window)) reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
  return TRUE;
}

std::vector<HWND> VisibleTopWindows() {
  std::vector<HWND> found;
  EnumWindows(&AddVisible, reinterpret_cast<LPARAM>(&found));
  return found;
}

std::vector<HWND> VisibleChildren(HWND parent) {
  std::vector<HWND> found;
  EnumChildWindows(parent, &AddVisible, reinterpret_cast<LPARAM>(&found));
  return found;
}

void List(FILE* out) {
  for (HWND top : VisibleTopWindows()) {
    std::fprintf(out, "%s\n", TextOf(top).c_str());
    for (HWND child : VisibleChildren(top)) {
      const std::string text = TextOf(child);
      if (!text.empty()) std::fprintf(out, "  %s\n", text.c_str());
    }
  }
}

bool IsButton(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof(name));
  return lstrcmpiA(name, "Button") == 0;
}

HWND FindButton(const std::string& caption, HWND* top) {
  for (HWND t : VisibleTopWindows())
    for (HWND child : VisibleChildren(t))
      if (IsButton(child) && IsWindowEnabled(child) && WithoutAmpersands(TextOf(child)) == caption) {
        *top = t;
        return child;
      }
  return nullptr;
}

HWND FindTop(const std::string& title) {
  for (HWND t : VisibleTopWindows())
    if (TextOf(t) == title) return t;
  return nullptr;
}

// Polls `done` until it holds or `ms` have passed.
template <class F>
bool WaitFor(int ms, F done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

int TimedOut(const char* what, const std::string& text) {
  std::fprintf(stderr, "winpress: %s \"%s\" not seen in time; the screen shows:\n", what, text.c_str());
  List(stderr);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: winpress click|wait|gone|close|list [TEXT [MS]]\n");
    return 2;
  }
  const std::string command = argv[1];
  const std::string text = argc > 2 ? argv[2] : "";
  const int ms = argc > 3 ? std::atoi(argv[3]) : 30000;
  if (command == "list") {
    List(stdout);
    return 0;
  }
  if (argc < 3) {
    std::fprintf(stderr, "winpress %s: which text?\n", command.c_str());
    return 2;
  }
  if (command == "click") {
    HWND top = nullptr, button = nullptr;
    if (!WaitFor(ms, [&] { return (button = FindButton(text, &top)) != nullptr; })) return TimedOut("button", text);
    std::printf("%s\n", TextOf(top).c_str());
    PostMessageA(button, BM_CLICK, 0, 0);
    return 0;
  }
  if (command == "wait") return WaitFor(ms, [&] { return FindTop(text) != nullptr; }) ? 0 : TimedOut("window", text);
  if (command == "gone") {
    if (WaitFor(ms, [&] { return FindTop(text) == nullptr; })) return 0;
    std::fprintf(stderr, "winpress: the window \"%s\" is still there\n", text.c_str());
    return 1;
  }
  if (command == "close") {
    HWND top = FindTop(text);
    if (!top) return TimedOut("window", text);
    PostMessageA(top, WM_CLOSE, 0, 0);
    return 0;
  }
  std::fprintf(stderr, "winpress: unknown command %s\n", command.c_str());
  return 2;
}

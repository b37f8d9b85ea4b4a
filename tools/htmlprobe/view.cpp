// htmlprobe view: one THtmlDisplay in a top-level window, driven by a script
// of actions given on the command line and run in order (Windows only).
//
//   htmlprobe view [--size WxH] [--set NAME=VALUE]... [--events] ACTION...
//   Loads:    --lines PATH (LoadHtmlFromStrings of the file's lines)
//             --text PATH (LoadStringsAs as text), --load PATH (LoadHtmlFile),
//             --picture PATH (LoadPictureFile), --clear (ClearDocument)
//             --load-on-processing PATH: from then on the OnProcessing
//             handler tries LoadHtmlFile(PATH) when processing starts and
//             prints "NESTED name changed|unchanged"
//   Mouse:    --click X Y, --dblclick X Y, --down X Y, --move X Y, --up X Y,
//             --drag X1 Y1 X2 Y2 [--hold MS]  (panel coordinates)
//   Keys:     --key VK  (a number 1-254, one character (a digit too: "5"
//             is the 5 key), or a name in any case: PRIOR NEXT END HOME UP
//             DOWN LEFT RIGHT INSERT; ctrl+ before it holds Ctrl: ctrl+C,
//             ctrl+INSERT). Any other key is refused with the arguments
//             (status 2).
//   Bars:     --vbar line|page|top|bottom|track:POS  (a scroll notification;
//             track reads the bar's tracking position set to POS)
//   Other:    --set NAME=VALUE (also between actions), --get NAME,
//             --resize WxH, --wait MS, --position-to NAME, --shot OUT.bmp
//             (WM_PRINT into a memory bitmap), --screen OUT.bmp (the
//             viewer's place copied from the display), --clip-set TEXT, --clip OUT
//             (the clipboard's CF_TEXT to a file, or "none"), --state,
//             --at X Y (the character index and link there)
//   Forms:    --form-click N (BM_CLICK to control N of the document's list of
//             all controls), --form-text N TEXT (its text set), --form-key N
//             KEY (the focus to it, then the character: ENTER or one
//             character), --form-pick N I (item I chosen; added to the
//             selection of a multi-select list), --forms (one line per
//             control: CONTROL n kind left top width height visible)
//   Pictures: --image-dir DIR (from then on images come from the image-request
//             handler: the file DIR\name, the wait stream for names starting
//             "wait", nothing for a missing file), --images (one line per image
//             of the document's own sections: IMAGE pos src kind width height
//             drawx drawy, kind picture|gif|error|placeholder|off), --cache (the
//             shared image cache: CACHE key users=U age=A kind=K WxH [gif])
// Events (--events), one line each: HOTSPOT url, COVERED url, POS v h (when
// the view moved, with the milliseconds since the start), HISTORY n files...,
// META httpeq name content, METAREFRESH delay url, PROCESSING 0|1, MSGBOX text,
// SUBMIT method action target enctype : items..., OBJCLICK onclick,
// IMAGEREQ name (the image-request handler asked), TIMER image=i frame=n
// pass=p t=ms (an animated image showed another frame).
// Exit status: 0 done, 2 bad arguments.
#include "view.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "velk/htmlview/html_display.h"
#include "velk/htmlview/image_cache.h"
#include "velk/htmlview/text_section.h"
#include "velk/htmlview/source.h"
#include "velk/htmlview/win_platform.h"
#include "velk/htmlview/token_text.h"
#include "velk/text_case.h"
#include "velk/ui/application.h"
#include "velk/ui/form.h"
#include "velk/ui/message_box.h"

namespace hv = velk::htmlview;
namespace ui = velk::ui;

namespace htmlprobe {

namespace {

// Other programs open the clipboard for a moment when it changes (a
// clipboard viewer asking for its formats); a busy clipboard is waited for
// rather than taken for an empty one. An owner window, so that the data set
// after EmptyClipboard is kept.
bool OpenClipboardPatiently(HWND owner) {
  for (int tries = 0; tries < 200; ++tries) {
    if (OpenClipboard(owner)) return true;
    Sleep(10);
  }
  return false;
}

struct Action {
  std::string name;
  std::vector<std::string> args;
};

std::string Quoted(const std::string& text) { return "\"" + hv::EscapeText(text) + "\""; }

std::string BaseName(const std::string& path) {
  const std::size_t at = path.find_last_of("\\/");
  return at == std::string::npos ? path : path.substr(at + 1);
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot open file \"" + path + "\"");
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return hv::SplitLines(bytes.str());
}

bool ParseSize(const std::string& text, int& w, int& h) { return std::sscanf(text.c_str(), "%dx%d", &w, &h) == 2; }

struct KeyPress {
  int code = 0;
  bool ctrl = false;
};

constexpr std::pair<const char*, int> kKeyNames[] = {
    {"PRIOR", VK_PRIOR}, {"NEXT", VK_NEXT}, {"END", VK_END},     {"HOME", VK_HOME},     {"UP", VK_UP},
    {"DOWN", VK_DOWN},   {"LEFT", VK_LEFT}, {"RIGHT", VK_RIGHT}, {"INSERT", VK_INSERT},
};

// A key as the command line names it: a name of the table (any case), one
// character (a letter is its upper-case key), or a virtual-key number 1-254,
// after "ctrl+" for the key with Ctrl held. Anything else is refused: an
// unknown name must not quietly become some other key.
std::optional<KeyPress> ParseKey(const std::string& text) {
  KeyPress key;
  std::string name = velk::UpperAscii(text);
  if (name.rfind("CTRL+", 0) == 0) {
    key.ctrl = true;
    name = name.substr(5);
  }
  for (const auto& [n, code] : kKeyNames)
    if (name == n) {
      key.code = code;
      return key;
    }
  if (name.size() == 1) {
    key.code = static_cast<unsigned char>(name[0]);
    return key;
  }
  if (name.empty() || name.size() > 3 || name.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  key.code = std::atoi(name.c_str());
  if (key.code < 1 || key.code > 254) return std::nullopt;
  return key;
}

std::string KeyNames() {
  std::string names;
  for (const auto& [n, code] : kKeyNames) names += std::string(names.empty() ? "" : " ") + n;
  return names;
}

// Writes a 24-bit bottom-up BMP of the bitmap's pixels.
bool WriteBmp(const std::string& path, const std::vector<std::uint32_t>& pixels, int w, int h) {
  const int row = (w * 3 + 3) & ~3;
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + static_cast<DWORD>(row * h);
  info.biSize = sizeof info;
  info.biWidth = w;
  info.biHeight = h;
  info.biPlanes = 1;
  info.biBitCount = 24;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&info), sizeof info);
  std::vector<char> line(static_cast<std::size_t>(row), 0);
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = pixels[static_cast<std::size_t>(y * w + x)];
      line[static_cast<std::size_t>(x * 3)] = static_cast<char>(p & 0xFF);
      line[static_cast<std::size_t>(x * 3 + 1)] = static_cast<char>((p >> 8) & 0xFF);
      line[static_cast<std::size_t>(x * 3 + 2)] = static_cast<char>((p >> 16) & 0xFF);
    }
    out.write(line.data(), row);
  }
  return static_cast<bool>(out);
}

class Runner {
 public:
  Runner(hv::THtmlDisplay& viewer, std::vector<Action> actions, bool events)
      : viewer_(viewer), actions_(std::move(actions)), events_(events) {}

  void Event(const std::string& line) {
    if (events_) std::cout << line << "\n" << std::flush;
  }

  // Called every few milliseconds, also from inside the viewer's own loops.
  void Tick() {
    ReportPosition();
    ReportFrames();
    if (done_ || running_ || GetTickCount() < notBefore_) return;
    running_ = true;
    if (next_ < actions_.size()) {
      Run(actions_[next_++]);
    } else {
      done_ = true;
      PostQuitMessage(0);
    }
    running_ = false;
  }

  void ReportPosition() {
    const int v = viewer_.VScrollBarPosition(), h = viewer_.HScrollBarPosition();
    if (v == lastV_ && h == lastH_) return;
    lastV_ = v;
    lastH_ = h;
    Event("POS " + std::to_string(v) + " " + std::to_string(h) + " t=" + std::to_string(GetTickCount() - start_));
  }

  bool Set(const std::string& assignment);

  void ReportFrames() {
    if (!events_) return;
    const auto& images = viewer_.Document().AnimatedImages;
    frames_.resize(images.size(), {0, 0});
    for (std::size_t i = 0; i < images.size(); ++i) {
      const auto* gif = dynamic_cast<const hv::GifPicture*>(images[i]);
      if (!gif) continue;
      const std::pair<int, int> now{gif->Gif().CurrentFrame(), gif->Gif().Iteration()};
      if (now == frames_[i]) continue;
      frames_[i] = now;
      Event("TIMER image=" + std::to_string(i) + " frame=" + std::to_string(now.first) + " pass=" +
            std::to_string(now.second) + " t=" + std::to_string(GetTickCount() - start_));
    }
  }

 private:
  void Post(UINT message, WPARAM wParam, int x, int y) {
    const HWND panel = viewer_.PaintPanel().Handle();
    scriptedPanel_ = panel;
    scriptedPoint_ = MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
    PostMessageA(panel, message, wParam, scriptedPoint_);
  }
  // A mouse move the system makes up itself (after a scroll, say) carries
  // the real cursor's place, which the script never moves (other programs of
  // the test run share it): the viewer sees the script's last point instead.
  static inline HWND scriptedPanel_ = nullptr;
  static inline LPARAM scriptedPoint_ = 0;
  static LRESULT CALLBACK KeepScriptedPoint(int code, WPARAM wParam, LPARAM lParam) {
    auto* message = reinterpret_cast<MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && message->message == WM_MOUSEMOVE &&
        scriptedPanel_ && message->hwnd == scriptedPanel_)
      message->lParam = scriptedPoint_;
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  const HHOOK keepPoint_ = SetWindowsHookExA(WH_GETMESSAGE, &KeepScriptedPoint, nullptr, GetCurrentThreadId());
  int Int(const Action& a, std::size_t i) const { return std::atoi(a.args.at(i).c_str()); }
  void Load(const std::function<void()>& load) {
    try {
      load();
    } catch (const std::exception& e) {
      Event("MSGBOX " + Quoted(e.what()));
    }
  }
  void Run(const Action& a);
  // The system control of form control `n`; none for hidden and image inputs.
  HWND FormWindowOf(const Action& a, hv::TFormControlObj** control = nullptr) {
    const auto& all = viewer_.Document().FormControls;
    const std::size_t n = static_cast<std::size_t>(Int(a, 0));
    if (n >= all.size()) return nullptr;
    if (control) *control = all[n];
    auto* window = dynamic_cast<hv::WinFormWindow*>(all[n]->GetControl());
    return window ? window->InputHandle() : nullptr;
  }

  hv::THtmlDisplay& viewer_;
  std::vector<Action> actions_;
  bool events_;
  std::size_t next_ = 0;
  bool done_ = false, running_ = false;
  DWORD notBefore_ = 0;
  DWORD start_ = GetTickCount();
  int lastV_ = 0, lastH_ = 0;
  std::vector<std::pair<int, int>> frames_;  // each animated image's frame and pass last reported
  std::string imageDir_;
  hv::ImageStream imageStream_;
};

bool Runner::Set(const std::string& assignment) {
  const std::size_t eq = assignment.find('=');
  if (eq == std::string::npos) return false;
  const std::string name = assignment.substr(0, eq), value = assignment.substr(eq + 1);
  const int n = std::atoi(value.c_str());
  const auto colour = [&] { return static_cast<hv::TColor>(std::strtoul(value.c_str(), nullptr, 16)); };
  if (name == "MarginWidth") viewer_.SetMarginWidth(n);
  else if (name == "MarginHeight") viewer_.SetMarginHeight(n);
  else if (name == "DefFontSize") viewer_.SetDefFontSize(n);
  else if (name == "ImageCacheCount") viewer_.SetImageCacheCount(n);
  else if (name == "HistoryMaxCount") viewer_.SetHistoryMaxCount(n);
  else if (name == "NoSelect") viewer_.SetNoSelect(n != 0);
  else if (name == "ViewImages") viewer_.SetViewImages(n != 0);
  else if (name == "CharSet") viewer_.SetCharSet(n);
  else if (name == "DefFontName") viewer_.SetDefFontName(value);
  else if (name == "DefPreFontName") viewer_.SetDefPreFontName(value);
  else if (name == "ServerRoot") viewer_.SetServerRoot(value);
  else if (name == "DefBackground") viewer_.SetDefBackground(colour());
  else if (name == "DefFontColor") viewer_.SetDefFontColor(colour());
  else if (name == "DefHotSpotColor") viewer_.SetDefHotSpotColor(colour());
  else if (name == "BorderStyle") {
    if (value == "htFocused") viewer_.SetBorderStyle(hv::THTMLBorderStyle::htFocused);
    else if (value == "htNone") viewer_.SetBorderStyle(hv::THTMLBorderStyle::htNone);
    else if (value == "htSingle") viewer_.SetBorderStyle(hv::THTMLBorderStyle::htSingle);
    else return false;
  } else if (name == "ScrollBars") {
    if (value == "none") viewer_.SetScrollBars(hv::TScrollStyle::ssNone);
    else if (value == "horizontal") viewer_.SetScrollBars(hv::TScrollStyle::ssHorizontal);
    else if (value == "vertical") viewer_.SetScrollBars(hv::TScrollStyle::ssVertical);
    else if (value == "both") viewer_.SetScrollBars(hv::TScrollStyle::ssBoth);
    else return false;
  } else {
    return false;
  }
  return true;
}

void Runner::Run(const Action& a) {
  const auto& n = a.name;
  if (n == "lines") {
    Load([&] { viewer_.LoadHtmlFromStrings(ReadLines(a.args[0])); });
  } else if (n == "text") {
    Load([&] { viewer_.LoadStringsAs(ReadLines(a.args[0]), hv::LoadMode::Text); });
  } else if (n == "load") {
    Load([&] { viewer_.LoadHtmlFile(a.args[0]); });
  } else if (n == "picture") {
    Load([&] { viewer_.LoadPictureFile(a.args[0]); });
  } else if (n == "clear") {
    viewer_.ClearDocument();
  } else if (n == "load-on-processing") {
    const std::string path = a.args[0];
    viewer_.OnProcessing = [this, path](ui::Component*, bool on) {
      Event(std::string("PROCESSING ") + (on ? "1" : "0"));
      if (!on) return;
      const std::string before = viewer_.CurrentFile();
      Load([&] { viewer_.LoadHtmlFile(path); });
      Event("NESTED " + Quoted(BaseName(viewer_.CurrentFile())) + (before == viewer_.CurrentFile() ? " unchanged" : " changed"));
    };
  } else if (n == "click") {
    Post(WM_LBUTTONDOWN, MK_LBUTTON, Int(a, 0), Int(a, 1));
    Post(WM_LBUTTONUP, 0, Int(a, 0), Int(a, 1));
  } else if (n == "dblclick") {
    Post(WM_LBUTTONDOWN, MK_LBUTTON, Int(a, 0), Int(a, 1));
    Post(WM_LBUTTONUP, 0, Int(a, 0), Int(a, 1));
    Post(WM_LBUTTONDBLCLK, MK_LBUTTON, Int(a, 0), Int(a, 1));
    Post(WM_LBUTTONUP, 0, Int(a, 0), Int(a, 1));
  } else if (n == "down") {
    Post(WM_LBUTTONDOWN, MK_LBUTTON, Int(a, 0), Int(a, 1));
  } else if (n == "move") {
    Post(WM_MOUSEMOVE, MK_LBUTTON, Int(a, 0), Int(a, 1));
  } else if (n == "up") {
    Post(WM_LBUTTONUP, 0, Int(a, 0), Int(a, 1));
  } else if (n == "wait") {
    notBefore_ = GetTickCount() + static_cast<DWORD>(Int(a, 0));
  } else if (n == "key") {
    const std::optional<KeyPress> parsed = ParseKey(a.args[0]);
    if (!parsed) return;  // refused with the arguments already
    const KeyPress key = *parsed;
    BYTE state[256];
    GetKeyboardState(state);
    state[VK_CONTROL] = key.ctrl ? 0x80 : 0;
    SetKeyboardState(state);
    // Sent, so that the key state above is the one the handler reads.
    SendMessageA(viewer_.Handle(), WM_KEYDOWN, static_cast<WPARAM>(key.code), 1);
    SendMessageA(viewer_.Handle(), WM_KEYUP, static_cast<WPARAM>(key.code), 0xC0000001);
    state[VK_CONTROL] = 0;
    SetKeyboardState(state);
  } else if (n == "vbar") {
    const std::string& what = a.args[0];
    HWND bar = viewer_.VScrollBar().Handle();
    int code = SB_LINEDOWN;
    if (what == "page") code = SB_PAGEDOWN;
    else if (what == "top") code = SB_TOP;
    else if (what == "bottom") code = SB_BOTTOM;
    else if (what.rfind("track:", 0) == 0) {
      // The bar's own tracking position, as a thumb drag leaves it.
      SCROLLINFO info{};
      info.cbSize = sizeof info;
      info.fMask = SIF_POS;
      info.nPos = std::atoi(what.c_str() + 6);
      SetScrollInfo(bar, SB_CTL, &info, FALSE);
      code = SB_THUMBPOSITION;
    }
    SendMessageA(viewer_.Handle(), WM_VSCROLL, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(bar));
  } else if (n == "set") {
    if (!Set(a.args[0])) Event("BADSET " + a.args[0]);
  } else if (n == "get") {
    std::string value;
    std::cout << "PROP " << a.args[0] << "=" << (viewer_.ReadProperty(a.args[0], value) ? value : "?") << "\n";
  } else if (n == "resize") {
    int w = 0, h = 0;
    ParseSize(a.args[0], w, h);
    viewer_.SetBounds(0, 0, w, h);
  } else if (n == "position-to") {
    std::cout << "POSITIONTO " << (viewer_.PositionTo(a.args[0]) ? "1" : "0") << "\n";
  } else if (n == "shot" || n == "screen") {
    const int w = viewer_.Width(), h = viewer_.Height();
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    if (n == "shot") {
      SendMessageA(viewer_.Handle(), WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_CHILDREN);
    } else {
      // What the display shows there, every window painted first.
      RedrawWindow(viewer_.Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
      POINT corner{0, 0};
      ClientToScreen(viewer_.Handle(), &corner);
      BitBlt(dc, 0, 0, w, h, screen, corner.x, corner.y, SRCCOPY);
    }
    ReleaseDC(nullptr, screen);
    GdiFlush();
    const auto* p = static_cast<const std::uint32_t*>(bits);
    std::vector<std::uint32_t> pixels(p, p + w * h);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    if (!WriteBmp(a.args[0], pixels, w, h)) std::cerr << "htmlprobe: cannot write " << a.args[0] << "\n";
  } else if (n == "clip-set") {
    if (OpenClipboardPatiently(viewer_.Handle())) {
      EmptyClipboard();
      HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, a.args[0].size() + 1);
      std::memcpy(GlobalLock(memory), a.args[0].c_str(), a.args[0].size() + 1);
      GlobalUnlock(memory);
      SetClipboardData(CF_TEXT, memory);
      CloseClipboard();
    }
  } else if (n == "clip") {
    std::string text = "none";
    if (OpenClipboardPatiently(viewer_.Handle())) {
      if (HANDLE data = GetClipboardData(CF_TEXT)) {
        text = static_cast<const char*>(GlobalLock(data));
        GlobalUnlock(data);
      }
      CloseClipboard();
    }
    std::ofstream(a.args[0], std::ios::binary) << text;
  } else if (n == "at") {
    std::string url;
    const int index = viewer_.CharIndexAt(Int(a, 0), Int(a, 1), url);
    std::cout << "AT " << a.args[0] << " " << a.args[1] << " char " << index << " link " << Quoted(url) << "\n";
  } else if (n == "form-click") {
    if (HWND window = FormWindowOf(a)) SendMessageA(window, BM_CLICK, 0, 0);
  } else if (n == "form-text") {
    if (HWND window = FormWindowOf(a)) SetWindowTextA(window, a.args[1].c_str());
  } else if (n == "form-key") {
    if (HWND window = FormWindowOf(a)) {
      SetFocus(window);
      const char key = a.args[1] == "ENTER" ? '\r' : a.args[1][0];
      SendMessageA(window, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(key)), 1);
    }
  } else if (n == "form-pick") {
    hv::TFormControlObj* control = nullptr;
    if (HWND window = FormWindowOf(a, &control)) {
      const WPARAM item = static_cast<WPARAM>(Int(a, 1));
      if (control->Kind == hv::kComboBoxControl)
        SendMessageA(window, CB_SETCURSEL, item, 0);
      else if (GetWindowLongA(window, GWL_STYLE) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL))
        SendMessageA(window, LB_SETSEL, TRUE, static_cast<LPARAM>(item));
      else
        SendMessageA(window, LB_SETCURSEL, item, 0);
    }
  } else if (n == "forms") {
    const auto& all = viewer_.Document().FormControls;
    for (std::size_t i = 0; i < all.size(); ++i) {
      std::cout << "CONTROL " << i << " " << all[i]->Kind;
      if (hv::PlacedControl* w = all[i]->GetControl())
        std::cout << " " << w->Left() << " " << w->Top() << " " << w->Width() << " " << w->Height() << " "
                  << (w->Visible() ? 1 : 0);
      std::cout << "\n";
    }
  } else if (n == "image-dir") {
    imageDir_ = a.args[0];
    viewer_.OnImageRequest = [this](ui::Component*, const std::string& name, const hv::ImageStream*& stream) {
      Event("IMAGEREQ " + Quoted(name));
      if (name.rfind("wait", 0) == 0) {
        stream = &hv::WaitStream();
        return;
      }
      std::ifstream in(imageDir_ + "\\" + name, std::ios::binary);
      if (!in) return;
      imageStream_.Data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      stream = &imageStream_;
    };
  } else if (n == "images") {
    for (const auto& section : viewer_.Document().Sections) {
      const auto* text = dynamic_cast<const hv::TSection*>(section.get());
      if (!text) continue;
      for (const auto& image : text->Images.Items) {
        const char* kind = !viewer_.ViewImages()                      ? "off"
                           : image->Image == &hv::ErrorImage()        ? "error"
                           : image->Image == &hv::PlaceholderImage()  ? "placeholder"
                           : dynamic_cast<hv::GifPicture*>(image->Image) ? "gif"
                                                                       : "picture";
        const bool drawn = image->DrawX != hv::TImageObj::kNotDrawn;
        std::cout << "IMAGE " << image->Pos << " " << Quoted(BaseName(image->Source)) << " " << kind << " "
                  << image->ImageWidth << " " << image->ImageHeight << " "
                  << (drawn ? std::to_string(image->DrawX) + " " + std::to_string(image->DrawY) : "- -") << "\n";
      }
    }
  } else if (n == "cache") {
    std::istringstream lines(hv::ImageCache().Dump());
    for (std::string line; std::getline(lines, line);) std::cout << "CACHE " << line << "\n";
  } else if (n == "state") {
    std::cout << "STATE file " << Quoted(BaseName(viewer_.CurrentFile())) << " title " << Quoted(viewer_.DocumentTitle())
              << " pos " << viewer_.VScrollBarPosition() << " h " << viewer_.HScrollBarPosition() << " max " << viewer_.MaxVertical() << " height "
              << viewer_.DocumentHeight() << " panel " << viewer_.PaintPanel().ClientHeight() << " vbar "
              << (viewer_.VScrollBar().Visible() ? 1 : 0) << " hbar " << (viewer_.HScrollBar().Visible() ? 1 : 0)
              << " sel " << viewer_.SelStart() << " " << viewer_.SelEnd() << " position " << viewer_.Position() << "\n";
  }
  std::cout << std::flush;
}

Runner* runner = nullptr;

void CALLBACK OnTick(HWND, UINT, UINT_PTR, DWORD) {
  if (runner) runner->Tick();
}

int Usage(const std::string& problem) {
  std::cerr << "htmlprobe view: " << problem << "\n";
  return 2;
}

}  // namespace

int View(const std::vector<std::string>& args) {
  int width = 400, height = 300;
  bool events = false;
  std::vector<Action> actions;
  // Options with their argument counts.
  static const std::pair<const char*, int> kinds[] = {
      {"lines", 1},   {"text", 1},     {"load", 1},     {"picture", 1}, {"clear", 0},    {"load-on-processing", 1},
      {"click", 2},   {"dblclick", 2}, {"down", 2},     {"move", 2},    {"up", 2},       {"wait", 1},
      {"key", 1},     {"vbar", 1},     {"set", 1},      {"get", 1},     {"resize", 1},   {"position-to", 1},
      {"shot", 1}, {"screen", 1},    {"clip-set", 1}, {"clip", 1},     {"state", 0}, {"at", 2},
      {"form-click", 1}, {"form-text", 2}, {"form-key", 2}, {"form-pick", 2}, {"forms", 0},
      {"image-dir", 1}, {"images", 0}, {"cache", 0},
  };
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--size" && i + 1 < args.size()) {
      if (!ParseSize(args[++i], width, height)) return Usage("--size takes WxH");
      continue;
    }
    if (a == "--events") {
      events = true;
      continue;
    }
    if (a == "--drag" && i + 4 < args.size()) {
      const std::string x1 = args[i + 1], y1 = args[i + 2], x2 = args[i + 3], y2 = args[i + 4];
      i += 4;
      std::string hold = "0";
      if (i + 2 < args.size() && args[i + 1] == "--hold") {
        hold = args[i + 2];
        i += 2;
      }
      actions.push_back({"down", {x1, y1}});
      actions.push_back({"move", {x2, y2}});
      actions.push_back({"wait", {hold}});
      actions.push_back({"up", {x2, y2}});
      continue;
    }
    bool known = false;
    for (const auto& [name, count] : kinds) {
      if (a != std::string("--") + name) continue;
      known = true;
      if (i + static_cast<std::size_t>(count) >= args.size())
        return Usage(a + " needs " + std::to_string(count) + " argument(s)");
      Action action{name, {}};
      for (int k = 0; k < count; ++k) action.args.push_back(args[++i]);
      if (action.name == "key" && !ParseKey(action.args[0]))
        return Usage("unknown key \"" + action.args[0] + "\" for --key: give a number 1-254, one character, or one of " +
                     KeyNames() + " (any case), after ctrl+ for Ctrl");
      actions.push_back(action);
    }
    if (!known) return Usage("unknown argument " + a);
  }

  ui::Application.SetTitle("htmlprobe");
  auto* form = new ui::Form(&ui::Application);
  form->SetBounds(0, 0, width + 40, height + 60);
  auto* viewer = new hv::THtmlDisplay(form, form);
  viewer->SetBounds(0, 0, width, height);
  Runner run(*viewer, actions, events);
  runner = &run;
  ui::SetMessageBoxHook([&](const ui::MessageBoxRequest& request) {
    run.Event("MSGBOX " + Quoted(request.text));
    return ui::MessageResult::Ok;
  });
  viewer->OnHotSpotClick = [&](ui::Component*, const std::string& src, bool&) { run.Event("HOTSPOT " + Quoted(src)); };
  viewer->OnHotSpotCovered = [&](ui::Component*, const std::string& src) { run.Event("COVERED " + Quoted(src)); };
  viewer->OnHistoryChange = [&](ui::Component*) {
    std::string line = "HISTORY " + std::to_string(viewer->GetHistory().Entries().size());
    for (const auto& entry : viewer->GetHistory().Entries()) line += " " + BaseName(entry.FileName);
    run.Event(line);
  };
  viewer->OnMeta = [&](ui::Component*, const std::string& h, const std::string& n, const std::string& c) {
    run.Event("META " + Quoted(h) + " " + Quoted(n) + " " + Quoted(c));
  };
  viewer->OnMetaRefresh = [&](ui::Component*, int delay, const std::string& url) {
    run.Event("METAREFRESH " + std::to_string(delay) + " " + Quoted(url));
  };
  viewer->OnProcessing = [&](ui::Component*, bool on) { run.Event(std::string("PROCESSING ") + (on ? "1" : "0")); };
  viewer->OnFormSubmit = [&](ui::Component*, const std::string& action, const std::string& target,
                             const std::string& encType, const std::string& method,
                             const std::vector<std::string>& items) {
    std::string line = "SUBMIT " + Quoted(method) + " " + Quoted(action) + " " + Quoted(target) + " " +
                       Quoted(encType) + " :";
    for (const std::string& item : items) line += " " + Quoted(item);
    run.Event(line);
  };
  viewer->OnObjectClick = [&](ui::Component*, hv::TFormControlObj*, const std::string& onClick) {
    run.Event("OBJCLICK " + Quoted(onClick));
  };
  form->Show();
  // Paint once, so that the lines know where they are drawn.
  UpdateWindow(form->Handle());
  SetTimer(nullptr, 0, 5, &OnTick);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) ui::Application.HandleQueuedMessage(message);
  runner = nullptr;
  delete form;
  return 0;
}

}  // namespace htmlprobe

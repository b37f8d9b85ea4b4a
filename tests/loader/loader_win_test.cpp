// The loader program under Wine: kits written with the codec, the stand-in
// installer `recorder` as entry 0, and the loader's windows and message
// boxes read from outside its process.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <thread>

#include "kit.h"
#include "velk/loader/loader_core.h"
#include "velk/scope_guard.h"
#include "velk/test/temp_folder.h"

namespace {

using velk::test::BuildKit;
using velk::test::Kit;
using velk::test::KitFile;
using velk::test::SelfExtracting;
using velk::test::TempFolder;
namespace arc = velk::archive;

// "/a/b" as Wine's drive Z: sees it.
std::string WinPath(std::string path) {
  // Turns every slash into a backslash, so "/a/b" becomes "\a\b". Only a path that then starts
  // with a backslash gets the "Z:" prefix, giving "Z:\a\b"; a relative path comes back with
  // backslashes and no drive.
  std::replace(path.begin(), path.end(), '/', '\\');
  return path.rfind('\\', 0) == 0 ? "Z:" + path : path;
}

// Reads the whole file as binary bytes. A file that can't be opened gives an empty string rather
// than an error.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The temporary stream truncates any existing file and closes when the statement ends; write
// errors are not reported.
void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Read on first use and then held in a function-local static, so every kit in the process is built
// from the same loader bytes.
const std::string& LoaderBytes() {
  static const std::string bytes = ReadAll(WinPath(VELK_LOADER_EXE));
  return bytes;
}
const std::string& RecorderBytes() {
  static const std::string bytes = ReadAll(WinPath(VELK_RECORDER_EXE));
  return bytes;
}

// Gives deterministic bytes for a seed using xorshift. Positions with i % 5 below 3 get one of
// 'a', 'b' or 'c', and the rest get the raw low byte of the state. For size 5, indices 0 to 2 are
// letters and 3 to 4 are arbitrary bytes.
std::string Noise(std::size_t size, std::uint32_t seed) {
  std::string out(size, '\0');
  // The added 7 makes seed 0 start from 7. A zero state would stay zero under the shifts below.
  std::uint32_t x = seed * 2654435761u + 7;
  for (std::size_t i = 0; i < size; ++i) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    out[i] = static_cast<char>(i % 5 < 3 ? 'a' + x % 3 : x);
  }
  return out;
}

// What the recorder wrote: its command line, parameters, folder and files.
struct Record {
  bool ended = false;
  std::vector<std::string> args, files;
  std::string folder, command;
};

// Splits the text at '\n'. The key is the text before the first space and the value is everything
// after it, so a line with no space has an empty value. Repeated "arg" and "file" lines keep their
// order, later "folder" and "command" lines overwrite earlier ones, and unknown keys are ignored.
Record ParseRecord(const std::string& text) {
  Record r;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    // A final '\n' moves `at` to text.size(), so no empty trailing line is parsed.
    at = end + 1;
    const std::size_t space = line.find(' ');
    const std::string key = line.substr(0, space), value = space == std::string::npos ? "" : line.substr(space + 1);
    if (key == "arg") r.args.push_back(value);
    if (key == "file") r.files.push_back(value);
    if (key == "folder") r.folder = value;
    if (key == "command") r.command = value;
    if (key == "end") r.ended = true;
  }
  return r;
}

// GetEnvironmentVariableA returns the length without the NUL when the value fits, or the size it
// needs when it does not. Both an unset variable (0) and a value too long for the buffer therefore
// give an empty string.
std::string Variable(const char* name) {
  char value[32768] = {};
  const DWORD n = GetEnvironmentVariableA(name, value, sizeof value);
  return n < sizeof value ? std::string(value, n) : std::string();
}

struct WindowInfo {
  HWND window = nullptr;
  std::string cls, title;
};

// Carries the process id into the EnumWindows callback through LPARAM and collects the matches
// back out the same way.
struct WindowSearch {
  DWORD pid;
  std::vector<WindowInfo> found;
};

// Returns TRUE every time so the enumeration never stops early. Windows owned by other processes
// are skipped, class names are cut to 63 characters and titles to 255.
BOOL CALLBACK CollectWindow(HWND w, LPARAM data) {
  auto* s = reinterpret_cast<WindowSearch*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(w, &owner);
  if (owner != s->pid) return TRUE;
  char cls[64] = {}, title[256] = {};
  GetClassNameA(w, cls, sizeof cls);
  GetWindowTextA(w, title, sizeof title);
  s->found.push_back({w, cls, title});
  return TRUE;
}

// EnumWindows visits only top-level windows, so the message boxes and the progress window are
// found here but their child controls are not.
std::vector<WindowInfo> TopWindowsOf(DWORD pid) {
  WindowSearch search{pid, {}};
  EnumWindows(&CollectWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Keeps the longest "Static" child text seen so far, matching the class without regard to case; on
// a tie the first one stays. The buffer is sized to the reported length plus the NUL and then cut
// to the count actually copied.
BOOL CALLBACK LongestStatic(HWND w, LPARAM data) {
  char cls[32] = {};
  GetClassNameA(w, cls, sizeof cls);
  if (lstrcmpiA(cls, "Static") != 0) return TRUE;
  std::string t(GetWindowTextLengthA(w) + 1, '\0');
  t.resize(GetWindowTextA(w, t.data(), static_cast<int>(t.size())));
  auto* out = reinterpret_cast<std::string*>(data);
  if (t.size() > out->size()) *out = t;
  return TRUE;
}

// The message text of a box: its longest static text.
std::string BoxText(HWND box) {
  std::string text;
  // EnumChildWindows walks all descendants. A box with no static child leaves `text` empty.
  EnumChildWindows(box, &LongestStatic, reinterpret_cast<LPARAM>(&text));
  return text;
}

struct StaticSearch {
  std::string text;
  HWND found = nullptr;
};

// Only a static whose text equals the search text exactly is taken. If several match, the last one
// visited wins, because `found` is overwritten each time.
BOOL CALLBACK StaticWithText(HWND w, LPARAM data) {
  auto* s = reinterpret_cast<StaticSearch*>(data);
  char cls[32] = {};
  GetClassNameA(w, cls, sizeof cls);
  std::string t(GetWindowTextLengthA(w) + 1, '\0');
  t.resize(GetWindowTextA(w, t.data(), static_cast<int>(t.size())));
  if (lstrcmpiA(cls, "Static") == 0 && t == s->text) s->found = w;
  return TRUE;
}

// The lines of a box's text that are wider than its text field, measured in
// the font message boxes take: the box breaks these inside.
std::vector<std::string> BrokenLines(HWND box, const std::string& text) {
  StaticSearch search{text, nullptr};
  EnumChildWindows(box, &StaticWithText, reinterpret_cast<LPARAM>(&search));
  // When no static holds exactly this text, a single marker entry is returned instead of measured
  // lines.
  if (!search.found) return {"<no text field>"};
  RECT field{};
  // The client rectangle's left edge is 0, so `field.right` is the text field's width.
  GetClientRect(search.found, &field);
  NONCLIENTMETRICSA metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  // The font is measured from the message-font metrics rather than from the static control's own
  // font. It is deselected and deleted after measuring.
  HFONT font = CreateFontIndirectA(&metrics.lfMessageFont);
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  std::vector<std::string> broken;
  std::size_t at = 0;
  // Using `<=` measures a final empty line when the text ends in '\n'. For "a\nb", the lines are
  // "a" (at 0 to 1) and "b" (at 2 to 3), then `at` becomes 4 and the loop ends.
  while (at <= text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    SIZE size{};
    GetTextExtentPoint32A(dc, line.c_str(), static_cast<int>(line.size()), &size);
    // A line strictly wider than the field counts as one the box wraps.
    if (size.cx > field.right) broken.push_back(line);
    at = end + 1;
  }
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  DeleteObject(font);
  return broken;
}

// True when `path` stands whole on one line of the box's text and the box
// has room for that line.
testing::AssertionResult PathOnOneLine(const std::string& text, const std::vector<std::string>& broken,
                                       const std::string& path) {
  // The path must begin a line, either at the start of the text or right after a '\n'. The line
  // checked runs from the path to the next '\n'. For "…é\nC:\kit" with path "C:\kit", that line is
  // "C:\kit", and it passes unless it is among `broken`.
  const std::size_t at = text.find(path);
  if (at == std::string::npos) return testing::AssertionFailure() << "no " << path << " in: " << text;
  if (at != 0 && text[at - 1] != '\n') return testing::AssertionFailure() << "not at a line's start: " << text;
  const std::size_t end = text.find('\n', at);
  const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
  if (std::find(broken.begin(), broken.end(), line) != broken.end())
    return testing::AssertionFailure() << "the box breaks: " << line;
  return testing::AssertionSuccess();
}

// One run of a loader: started with its environment, watched until it ends
// (its boxes read and answered), then the recorder's file if one came.
class LoaderRun {
 public:
  // The recorder's record file goes inside this run's own temporary folder; Start hands its path
  // on through VELK_RECORDER_OUT.
  LoaderRun() { out_ = (temp_ / "record.txt").string(); }
  // Only the job is closed here; Finish closes the process and thread handles.
  ~LoaderRun() {
    if (job_) CloseHandle(job_);
  }

  // TEMP for the loader: the folder `temp_name` of this run, made unless
  // `make_temp` is false.
  std::string Start(const std::string& loader, const std::vector<std::string>& args,
                    const std::string& temp_name = "temp", int recorder_wait_ms = 0, bool make_temp = true) {
    // `temp_name` may contain backslashes, as in "temp\falta", and create_directories then makes
    // every level. With `make_temp` false the folder stays absent, which lets a test point TEMP at
    // a missing folder.
    temp_dir_ = temp_.text() + "\\" + temp_name;
    if (make_temp) std::filesystem::create_directories(temp_ / temp_name);
    // The loader inherits these; this process gets its own back afterwards.
    const std::string own_temp = Variable("TEMP"), own_tmp = Variable("TMP");
    // Runs on every return path, including the failure returns below, so this process always gets
    // back its own TEMP and TMP.
    const auto restore = velk::OnScopeExit([&] {
      SetEnvironmentVariableA("TEMP", own_temp.c_str());
      SetEnvironmentVariableA("TMP", own_tmp.c_str());
    });
    // CreateProcessA is given no environment block, so the loader inherits this process's current
    // variables. That is why they are set here, just before the process is created.
    SetEnvironmentVariableA("TEMP", temp_dir_.c_str());
    SetEnvironmentVariableA("TMP", temp_dir_.c_str());
    SetEnvironmentVariableA("VELK_RECORDER_OUT", out_.c_str());
    SetEnvironmentVariableA("VELK_RECORDER_WAIT_MS", std::to_string(recorder_wait_ms).c_str());
    std::string command = "\"" + loader + "\"";
    // Each parameter goes through the loader's own quoting, so blanks and trailing backslashes
    // reach it as single parameters.
    for (const std::string& a : args) command += " " + velk::loader::QuoteParameter(a);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    // CreateProcessA may write into the command-line buffer, so it gets a writable, NUL-terminated
    // copy.
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    // In a job of its own, which counts every process the loader starts.
    if (job_) CloseHandle(job_);
    job_ = CreateJobObjectA(nullptr, nullptr);
    if (!job_) return "CreateJobObject failed: " + std::to_string(GetLastError());
    // The loader starts suspended so it is in the job before it can run. A child it started before
    // assignment would not be counted by the job.
    if (!CreateProcessA(loader.c_str(), line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                        &si, &process_))
      return "CreateProcess failed: " + std::to_string(GetLastError());
    if (!AssignProcessToJobObject(job_, process_.hProcess)) {
      // If the process can't be put in the job, the suspended loader is killed before returning
      // the error.
      TerminateProcess(process_.hProcess, 99);
      return "AssignProcessToJobObject failed: " + std::to_string(GetLastError());
    }
    ResumeThread(process_.hThread);
    // An empty string means success, which is why every test asserts equality with "".
    return "";
  }

  // Waits for the end, answering every message box; `watch` runs between
  // polls while the loader lives.
  // `on_box` sees each box before it is answered.
  DWORD Finish(const std::function<void()>& watch = nullptr,
               const std::function<void(const std::string&)>& on_box = nullptr) {
    // A loader still alive after 60 seconds is killed with exit code 99, and the loop then ends.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
      if (std::chrono::steady_clock::now() > deadline) {
        TerminateProcess(process_.hProcess, 99);
        break;
      }
      for (const WindowInfo& w : TopWindowsOf(process_.dwProcessId)) {
        if (w.cls == "Setup") saw_setup_window_ = true;
        // "#32770" is the system dialog class that message boxes use; hidden dialogs are skipped.
        if (w.cls != "#32770" || !IsWindowVisible(w.window)) continue;
        const std::string text = BoxText(w.window);
        // A dialog with no static text is not answered, so the next poll looks at it again.
        if (text.empty()) continue;
        if (on_box) on_box(text);
        boxes_.push_back(text);
        broken_lines_.push_back(BrokenLines(w.window, text));
        box_titles_.push_back(w.title);
        // Posting IDOK answers the box as if OK were pressed. The post does not wait, hence the
        // wait for the box to go away that follows.
        PostMessageA(w.window, WM_COMMAND, IDOK, 0);
        // Gone before the next look, so that no box is read twice.
        const auto gone = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (IsWindow(w.window) && IsWindowVisible(w.window) && std::chrono::steady_clock::now() < gone)
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      // When a `watch` is given, it replaces the 10 ms sleep. A watch that returns at once makes
      // the polls run back to back.
      if (watch) {
        watch();
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    DWORD code = 0;
    // The code is 99 when the deadline killed the loader.
    GetExitCodeProcess(process_.hProcess, &code);
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
    // The cleared handles make Pid() return 0 from here on, so a test needing the pid reads it
    // before calling Finish.
    process_ = {};
    return code;
  }

  // A missing record file parses as an empty text, giving a default Record with `ended` false.
  Record Recorded() const { return ParseRecord(ReadAll(out_)); }
  // The programs the loader started (the recorder), counted by its job.
  // Asked once the loader has ended (Finish): all it started is counted then.
  int ProgramsStarted() const {
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION job{};
    if (!QueryInformationJobObject(job_, JobObjectBasicAccountingInformation, &job, sizeof job, nullptr)) {
      ADD_FAILURE() << "the loader's job can't be read: " << GetLastError();
      return -1;
    }
    // TotalProcesses counts the loader itself too. With the loader plus the recorder it is 2,
    // giving 1.
    return static_cast<int>(job.TotalProcesses) - 1;
  }
  // True if the job counted any child, or if a record file exists even though the count was 0.
  bool RecorderStarted() const { return ProgramsStarted() != 0 || std::filesystem::exists(out_); }
  // Waits until the recorder has written its last line.
  Record WaitRecorder() const {
    // Up to 600 reads 50 ms apart, about 30 seconds. After that the last read is returned with
    // `ended` possibly still false.
    for (int i = 0; i < 600; ++i) {
      const Record r = Recorded();
      if (r.ended) return r;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return Recorded();
  }
  // The names in the loader's TEMP.
  std::vector<std::string> TempNames() const {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    // A TEMP folder that doesn't exist gives INVALID_HANDLE_VALUE and so the same empty list as an
    // empty folder.
    HANDLE h = FindFirstFileA((temp_dir_ + "\\*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
      if (std::string(found.cFileName) != "." && std::string(found.cFileName) != "..") names.push_back(found.cFileName);
    } while (FindNextFileA(h, &found));
    FindClose(h);
    return names;
  }

  const TempFolder& Folder() const { return temp_; }
  const std::string& TempDir() const { return temp_dir_; }
  const std::vector<std::string>& Boxes() const { return boxes_; }
  const std::vector<std::string>& BoxTitles() const { return box_titles_; }
  // Of each box, the lines it is too narrow for.
  const std::vector<std::vector<std::string>>& BrokenLinesOfBoxes() const { return broken_lines_; }
  bool SawSetupWindow() const { return saw_setup_window_; }
  DWORD Pid() const { return process_.dwProcessId; }

 private:
  // Root of everything this run writes: the kit folders, the loader's TEMP and the record file.
  TempFolder temp_;
  std::string out_, temp_dir_;
  PROCESS_INFORMATION process_{};
  HANDLE job_ = nullptr;
  // The box vectors and `broken_lines_` are filled together in Finish, one entry per answered box,
  // so the same index refers to the same box in each.
  std::vector<std::string> boxes_, box_titles_;
  std::vector<std::vector<std::string>> broken_lines_;
  bool saw_setup_window_ = false;
};

// A kit folder: setup.exe with the archive appended, or beside it as setup.1.
std::string MakeKit(const TempFolder& where, const std::string& folder_name, const std::string& archive,
                    bool appended) {
  // In appended form, setup.exe is the loader with the archive joined on by SelfExtracting.
  // Otherwise setup.exe is the plain loader and setup.1 holds the archive. An empty archive then
  // writes no setup.1 at all.
  const std::string folder = where.text() + "\\" + folder_name;
  std::filesystem::create_directories(where / folder_name);
  if (appended) {
    WriteAll(folder + "\\setup.exe", SelfExtracting(LoaderBytes(), archive));
  } else {
    WriteAll(folder + "\\setup.exe", LoaderBytes());
    if (!archive.empty()) WriteAll(folder + "\\setup.1", archive);
  }
  return folder;
}

std::vector<KitFile> WithRecorder(std::vector<KitFile> rest = {}) {
  // The recorder goes first because the loader starts entry 0. Its stored name carries folders,
  // yet the tests expect only "recorder.exe" in the unpacked folder.
  rest.insert(rest.begin(), KitFile{"C:\\Projetos\\kit\\recorder.exe", RecorderBytes()});
  return rest;
}

// Converts the last write time to local time and then to calendar fields. If the attributes can't
// be read, the zeroed data is converted instead.
SYSTEMTIME LocalWriteTime(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);
  FILETIME local;
  FileTimeToLocalFileTime(&data.ftLastWriteTime, &local);
  SYSTEMTIME st{};
  FileTimeToSystemTime(&local, &st);
  return st;
}

TEST(LoaderProgram, QuietKitUnpacksEveryEntryAndStartsTheInstallerWithoutWaiting) {
  LoaderRun run;
  const arc::CivilTime stamped{2024, 3, 5, 14, 7, 33};
  const std::vector<KitFile> files = WithRecorder({
      {"C:\\Projetos\\kit\\IDAPINST.DLL", Noise(150000, 1), arc::DayCountFromCivil(stamped)},
      {"leia-me.txt", "Velk Eletrônica Pro\r\n", arc::DayCountFromCivil({1975, 6, 1, 8, 0, 0})},
      {"D:/vazio.dat", "", arc::DayCountFromCivil({2099, 12, 31, 23, 59, 59})},
  });
  const std::string kit = MakeKit(run.Folder(), "kit", BuildKit(files).bytes, true);
  // With a 4000 ms recorder wait, the loader can end while the recorder is still running. This is
  // how the test sees that the loader does not wait.
  ASSERT_EQ(run.Start(kit + "\\setup.exe", {"*QUIET", "foo"}, "temp", 4000), "");
  ASSERT_EQ(run.Finish(), 0u);
  EXPECT_TRUE(run.Boxes().empty()) << run.Boxes().front();
  EXPECT_FALSE(run.SawSetupWindow());

  // The loader has ended; the installer is still running.
  Record r = run.Recorded();
  EXPECT_FALSE(r.ended);
  r = run.WaitRecorder();
  ASSERT_TRUE(r.ended);
  // The loader adds "-c", "-e" with its own file name and "-s" with its folder in front of the
  // parameters it was given.
  EXPECT_EQ(r.args, (std::vector<std::string>{"-c", "-esetup.exe", "-s" + kit, "*QUIET", "foo"}));
  const std::string folder = r.folder;
  ASSERT_EQ(folder.rfind(run.TempDir() + "\\", 0), 0u) << folder;
  // The unpacked folder is directly inside TEMP and is named "zov" followed by one to four
  // uppercase hex digits.
  EXPECT_TRUE(std::regex_match(folder.substr(run.TempDir().size() + 1), std::regex("^zov[0-9A-F]{1,4}$"))) << folder;
  EXPECT_EQ(r.files, (std::vector<std::string>{"IDAPINST.DLL", "leia-me.txt", "recorder.exe", "vazio.dat"}));
  EXPECT_EQ(ReadAll(folder + "\\recorder.exe"), files[0].data);
  EXPECT_EQ(ReadAll(folder + "\\IDAPINST.DLL"), files[1].data);
  EXPECT_EQ(ReadAll(folder + "\\leia-me.txt"), files[2].data);
  EXPECT_EQ(ReadAll(folder + "\\vazio.dat"), "");

  // Dates on the file system's two-second grid; one out of its range is
  // left as the file was written.
  const SYSTEMTIME dll = LocalWriteTime(folder + "\\IDAPINST.DLL");
  // The stamped 14:07:33 lands at 14:07:32, an odd second taken down to the two-second grid.
  EXPECT_EQ(std::vector<int>({dll.wYear, dll.wMonth, dll.wDay, dll.wHour, dll.wMinute, dll.wSecond}),
            std::vector<int>({2024, 3, 5, 14, 7, 32}));
  const SYSTEMTIME late = LocalWriteTime(folder + "\\vazio.dat");
  EXPECT_EQ(std::vector<int>({late.wYear, late.wMonth, late.wDay, late.wHour, late.wMinute, late.wSecond}),
            std::vector<int>({2099, 12, 31, 23, 59, 58}));
  // The early stamp is outside the file system's range, so the file keeps the time it was written,
  // which the test takes as no earlier than 2025.
  EXPECT_GE(LocalWriteTime(folder + "\\leia-me.txt").wYear, 2025);
}

TEST(LoaderProgram, WithoutTailSetup1BesideTheLoaderIsTheArchive) {
  LoaderRun run;
  const std::string kit = MakeKit(run.Folder(), "kit", BuildKit(WithRecorder()).bytes, false);
  ASSERT_EQ(run.Start(kit + "\\setup.exe", {"*QUIET"}), "");
  ASSERT_EQ(run.Finish(), 0u);
  const Record r = run.WaitRecorder();
  // Without an appended archive the loader passes no "-e" parameter, only "-c" and "-s".
  EXPECT_EQ(r.args, (std::vector<std::string>{"-c", "-s" + kit, "*QUIET"}));
  EXPECT_EQ(r.command.rfind("\"" + r.folder + "\\recorder.exe\" ", 0), 0u) << r.command;
}

TEST(LoaderProgram, WithoutTailOrSetup1ItNamesItsFolderAndMakesNoFolder) {
  LoaderRun run;
  const std::string kit = MakeKit(run.Folder(), "kit sem arquivo", "", false);
  ASSERT_EQ(run.Start(kit + "\\setup.exe", {"*QUIET"}), "");
  // A nonzero exit code together with one box and no folder in TEMP shows that the loader stopped
  // before unpacking anything.
  EXPECT_NE(run.Finish(), 0u);
  ASSERT_EQ(run.Boxes().size(), 1u);
  EXPECT_EQ(run.Boxes()[0],
            "Carregador: Setup.1 deve estar no mesmo diretório que o programa carregador. O diretório é\n" + kit);
  // The kit folder contains a blank, and the box must still show it whole on its own line.
  EXPECT_TRUE(PathOnOneLine(run.Boxes()[0], run.BrokenLinesOfBoxes()[0], kit));
  EXPECT_EQ(run.BoxTitles()[0], "setup");
  EXPECT_TRUE(run.TempNames().empty());
  EXPECT_FALSE(run.RecorderStarted());
}

// A download cut short, or a tail that points outside the file, is a
// damaged setup file to be downloaded again, whatever lies beside it; the
// box keeps its path on one line.
TEST(LoaderProgram, ACutOrMisplacedTailAsksForANewDownload) {
  const std::string archive = BuildKit(WithRecorder()).bytes;
  const std::string whole = SelfExtracting(LoaderBytes(), archive);
  // The last 56 bytes of the self-extracting file are its tail. `misplaced` swaps them for a tail
  // encoded with the given first and last values.
  const auto tail_at = static_cast<std::int32_t>(whole.size() - 56);
  auto misplaced = [&](std::int32_t first, std::int32_t last) {
    const auto tail = arc::EncodeTail({first, last, 0, 0});
    return whole.substr(0, tail_at) + std::string(reinterpret_cast<const char*>(tail.data()), 56);
  };
  const struct {
    const char* what;
    std::string file;
  } cases[] = {
      {"cut in the archive", whole.substr(0, LoaderBytes().size() + archive.size() / 2)},
      {"cut in the tail", whole.substr(0, whole.size() - 10)},
      {"tail past the end", misplaced(static_cast<std::int32_t>(LoaderBytes().size()), tail_at + 5000)},
  };
  for (const auto& c : cases) {
    LoaderRun run;
    // Long enough a folder that the message's lines need the room.
    const std::string kit = MakeKit(run.Folder(), "Downloads da oficina\\instaladores de programas", "", false);
    WriteAll(kit + "\\setup.exe", c.file);
    WriteAll(kit + "\\setup.1", archive);  // never taken for a damaged file
    ASSERT_EQ(run.Start(kit + "\\setup.exe", {}), "");
    EXPECT_NE(run.Finish(), 0u) << c.what;
    ASSERT_EQ(run.Boxes().size(), 1u) << c.what;
    EXPECT_EQ(run.Boxes()[0], velk::loader::text::DownloadDamaged(kit + "\\setup.exe")) << c.what;
    EXPECT_TRUE(PathOnOneLine(run.Boxes()[0], run.BrokenLinesOfBoxes()[0], kit + "\\setup.exe")) << c.what;
    EXPECT_TRUE(run.TempNames().empty()) << c.what;
    EXPECT_FALSE(run.RecorderStarted()) << c.what;
  }
}

// Each case gives a number of entries, an optional stored entry count, and the expected box text.
TEST(LoaderProgram, EntryCountLimits) {
  struct Case {
    int entries;
    std::optional<std::int32_t> stored;
    std::string message;  // empty: the installer starts
  };
  const Case cases[] = {
      {50, {}, ""},
      {51, {},
       "Carregador: Desculpe... Você pode ter apenas 49 arquivos na propriedade PresetupFiles em TInstall. Se "
       "precisar de mais você pode modificar a constante MaxFiles no projeto QuorvelLoadProgram no diretório "
       "Quorvel."},
      {1, 0,
       "Carregador: Não há arquivos em SETUP.1. Deve haver pelo menos o executável de seu projeto de "
       "instalação."},
  };
  for (const Case& c : cases) {
    std::vector<KitFile> rest;
    // The loop adds entries − 1 files after the recorder, so the kit holds exactly `entries`
    // entries.
    for (int i = 1; i < c.entries; ++i) rest.push_back({"pre" + std::to_string(i) + ".dll", Noise(50, i)});
    LoaderRun run;
    const std::string kit = MakeKit(run.Folder(), "kit", BuildKit(WithRecorder(rest), c.stored).bytes, true);
    ASSERT_EQ(run.Start(kit + "\\setup.exe", {"*QUIET"}), "");
    const DWORD code = run.Finish();
    if (c.message.empty()) {
      EXPECT_EQ(code, 0u);
      EXPECT_EQ(run.WaitRecorder().files.size(), 50u);
      // Exactly one process, the recorder, was started, and no second program.
      EXPECT_EQ(run.ProgramsStarted(), 1);
    } else {
      EXPECT_NE(code, 0u) << c.entries;
      EXPECT_EQ(run.Boxes(), std::vector<std::string>{c.message});
      EXPECT_FALSE(run.RecorderStarted());
      EXPECT_TRUE(run.TempNames().empty());  // the empty folder is gone again
    }
  }
}

TEST(LoaderProgram, ADamagedEntryStopsBeforeTheInstallerStarts) {
  // Index 1 is dados.bin because WithRecorder puts the recorder at index 0. The damages are: its
  // stream cut, one data byte 100 bytes in flipped, and its stored size raised by one and written
  // back with Store.
  const std::vector<std::pair<const char*, std::function<void(Kit&)>>> damages = {
      {"truncated stream", [](Kit& k) { k.Truncate(1, 5); }},
      {"flipped data byte", [](Kit& k) { k.bytes[static_cast<std::size_t>(k.headers[1].data_start) + 100] ^= 4; }},
      {"FileSize one too large", [](Kit& k) { k.headers[1].file_size += 1; k.Store(1); }},
  };
  for (const auto& [what, damage] : damages) {
    LoaderRun run;
    Kit kit = BuildKit(WithRecorder({{"dados.bin", Noise(40000, 9)}, {"c.txt", "c"}}));
    damage(kit);
    const std::string folder = MakeKit(run.Folder(), "kit", kit.bytes, true);
    ASSERT_EQ(run.Start(folder + "\\setup.exe", {"*QUIET"}), "");
    EXPECT_NE(run.Finish(), 0u) << what;
    EXPECT_EQ(run.Boxes(), std::vector<std::string>{velk::loader::text::EntryDamaged("dados.bin")}) << what;
    // Neither the partial files nor their folder stay in TEMP.
    EXPECT_TRUE(run.TempNames().empty()) << what;
    EXPECT_FALSE(run.RecorderStarted()) << what;
  }
}

TEST(LoaderProgram, ANameMetTwiceIsNotReplaced) {
  LoaderRun run;
  // "RECORDER.EXE" is the same last name as entry 0's "recorder.exe" apart from case, so both map
  // to one file in the unpacked folder.
  const std::string kit =
      MakeKit(run.Folder(), "kit", BuildKit(WithRecorder({{"D:\\outro\\RECORDER.EXE", "not a program"}})).bytes, true);
  ASSERT_EQ(run.Start(kit + "\\setup.exe", {"*QUIET"}), "");
  EXPECT_NE(run.Finish(), 0u);
  ASSERT_EQ(run.Boxes().size(), 1u);
  // The box starts with the create-file message, then a new line with the unpacked folder under
  // TEMP.
  const std::string prefix = "Carregador: Não foi possível criar o seguinte arquivo,\n" + run.TempDir() + "\\zov";
  EXPECT_EQ(run.Boxes()[0].rfind(prefix, 0), 0u) << run.Boxes()[0];
  EXPECT_TRUE(PathOnOneLine(run.Boxes()[0], run.BrokenLinesOfBoxes()[0], run.TempDir()));
  // The last 13 characters are "\RECORDER.EXE", so the box names the second entry's spelling.
  EXPECT_EQ(run.Boxes()[0].substr(run.Boxes()[0].size() - 13), "\\RECORDER.EXE") << run.Boxes()[0];
  EXPECT_TRUE(run.TempNames().empty());
  EXPECT_FALSE(run.RecorderStarted());
}

TEST(LoaderProgram, WithoutAUsableTemporaryFolderNothingIsUnpacked) {
  LoaderRun run;
  const std::string kit = MakeKit(run.Folder(), "kit", BuildKit(WithRecorder()).bytes, true);
  // Only the parent folder exists. TEMP points at "temp\falta" under it, which is never made.
  std::filesystem::create_directories(run.Folder() / "temp");
  ASSERT_EQ(run.Start(kit + "\\setup.exe", {"*QUIET"}, "temp\\falta", 0, false), "");
  EXPECT_NE(run.Finish(), 0u);
  EXPECT_EQ(run.Boxes(), std::vector<std::string>{
                             "Carregador: Não foi possível localizar o diretório temporário neste computador."});
  EXPECT_FALSE(run.RecorderStarted());
  // The parent staying empty shows that the loader did not create the missing folder.
  EXPECT_TRUE(std::filesystem::is_empty(run.Folder() / "temp"));
}

TEST(LoaderProgram, ToDiskAndBlanksInEveryPathReachTheInstallerExactly) {
  LoaderRun run;
  const std::string kit = MakeKit(run.Folder(), "kit com espaço", BuildKit(WithRecorder()).bytes, true);
  // The kit folder, the TEMP folder and the parameters all contain blanks, and the last parameter
  // ends in a backslash.
  ASSERT_EQ(run.Start(kit + "\\setup.exe", {"*TODISK", "um dois", "C:\\a b\\"}, "temp com espaço"), "");
  ASSERT_EQ(run.Finish(), 0u);
  EXPECT_TRUE(run.Boxes().empty());
  const Record r = run.WaitRecorder();
  // *TODISK adds "-f" right after "-c". Every given parameter reaches the recorder unchanged.
  EXPECT_EQ(r.args, (std::vector<std::string>{"-c", "-f", "-esetup.exe", "-s" + kit, "*TODISK", "um dois",
                                              "C:\\a b\\"}));
  EXPECT_EQ(r.folder.rfind(run.TempDir() + "\\zov", 0), 0u) << r.folder;
}

TEST(LoaderProgram, ProgressWindowIsCentredAndItsBarRisesToTheEnd) {
  // Entry 0 is no program: the start fails after the last block, and its
  // box holds the loader, window and bar as they ended, until answered.
  LoaderRun run;
  // Entry 0 is named setup.exe but holds text, so starting it fails. The 30 MiB second entry keeps
  // the progress window up long enough to be sampled over several polls.
  const std::string kit = MakeKit(
      run.Folder(), "kit",
      BuildKit({{"setup.exe", "not a program"}, {"grande.bin", Noise(30 * 1024 * 1024, 3), 46000.5, 1}}).bytes,
      true);
  ASSERT_EQ(run.Start(kit + "\\setup.exe", {}), "");
  HWND window = nullptr, bar = nullptr;
  RECT frame{}, bar_rect{};
  std::string title;
  std::vector<int> positions;
  // Reads the bar position with a 500 ms timeout that gives up if the loader hangs, and stores it
  // only when it differs from the last value stored.
  const auto sample = [&] {
    DWORD_PTR p = 0;
    if (bar && SendMessageTimeoutA(bar, PBM_GETPOS, 0, 0, SMTO_ABORTIFHUNG, 500, &p) &&
        (positions.empty() || positions.back() != static_cast<int>(p)))
      positions.push_back(static_cast<int>(p));
  };
  // Taken before Finish, which clears the process information and with it the pid.
  const DWORD pid = run.Pid();
  const DWORD code = run.Finish(
      [&] {
        if (!window) {
          for (const WindowInfo& w : TopWindowsOf(pid))
            if (w.cls == "Setup" && IsWindowVisible(w.window)) window = w.window, title = w.title;
          if (!window) return;
          GetWindowRect(window, &frame);
          bar = FindWindowExA(window, nullptr, "msctls_progress32", nullptr);
          if (bar) {
            GetWindowRect(bar, &bar_rect);
            // Converts the bar's screen rectangle into coordinates relative to the progress
            // window, which is the frame the 52, 34 check below uses.
            MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&bar_rect), 2);
          }
        }
        sample();
      },
      [&](const std::string&) { sample(); });
  EXPECT_NE(code, 0u);
  ASSERT_EQ(run.Boxes().size(), 1u);
  const std::string& box = run.Boxes()[0];
  EXPECT_EQ(box.rfind("Carregador: Não foi possível rodar o arquivo executável de instalação\n\"" + run.TempDir() +
                          "\\zov", 0), 0u) << box;
  // The failed start quotes the installer path and the "-s" folder, and reports the WinExec code
  // 11 text.
  EXPECT_NE(box.find("\\setup.exe\" -c \"-esetup.exe\" \"-s" + kit + "\"\nWinExec retornou 11 - O arquivo .EXE é "
                     "inválido."), std::string::npos) << box;
  ASSERT_TRUE(window);
  EXPECT_EQ(title, "Inicializando...");
  EXPECT_EQ(frame.right - frame.left, 400);
  EXPECT_EQ(frame.bottom - frame.top, 90);
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  // The window's centre must lie within 8 pixels of the work area's centre on each axis.
  EXPECT_NEAR((frame.left + frame.right) / 2, (work.left + work.right) / 2, 8);
  EXPECT_NEAR((frame.top + frame.bottom) / 2, (work.top + work.bottom) / 2, 8);
  ASSERT_TRUE(bar);
  EXPECT_EQ(std::vector<long>({bar_rect.left, bar_rect.top, bar_rect.right - bar_rect.left, bar_rect.bottom - bar_rect.top}),
            std::vector<long>({52, 34, 336, 20}));
  ASSERT_GE(positions.size(), 3u);
  // Positions taken as the bar rises must never go down, must end at 100, and must include at
  // least one value strictly between 0 and 100.
  EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
  EXPECT_EQ(positions.back(), 100);
  EXPECT_TRUE(std::any_of(positions.begin(), positions.end(), [](int p) { return p > 0 && p < 100; }));
}

}  // namespace

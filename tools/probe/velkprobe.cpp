// velkprobe [--desktop=NAME] <pid|program name> <command> [arguments...]
// Sends one probe command to a running program started with VELK_PROBE set
// and prints the answer's rows (fields separated by TAB). Actions wait until
// they have run or a message box holds them.
// Windows are found only on the caller's desktop: for a program started under
// "wine explorer /desktop=NAME,...", pass the same NAME.
// Exit code: 0 answered OK, 1 the program answered an error, 2 no program or no answer.
#include <windows.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "velk/probe/client.h"
#include "velk/text_case.h"

namespace {

std::string ProcessName(DWORD processId) {
  std::string name;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return name;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    if (entry.th32ProcessID == processId) {
      name = entry.szExeFile;
      break;
    }
  }
  CloseHandle(snapshot);
  size_t slash = name.find_last_of("\\/");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

struct Search {
  std::string wanted;  // lower case, with ".exe"
  DWORD found = 0;
};

BOOL CALLBACK FindProbe(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  char name[64] = {};
  GetClassNameA(window, name, sizeof(name));
  if (std::string(name) != velk::probe::kServerClass) return TRUE;
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  if (velk::LowerAscii(ProcessName(processId)) == search->wanted) {
    search->found = processId;
    return FALSE;
  }
  return TRUE;
}

DWORD ResolveTarget(const std::string& target) {
  char* end = nullptr;
  unsigned long number = std::strtoul(target.c_str(), &end, 10);
  if (!target.empty() && end && *end == '\0') return static_cast<DWORD>(number);
  Search search{velk::LowerAscii(target)};
  if (search.wanted.size() < 4 || search.wanted.substr(search.wanted.size() - 4) != ".exe") search.wanted += ".exe";
  EnumWindows(&FindProbe, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string desktopOption = "--desktop=";
  if (argc > 1 && std::string(argv[1]).rfind(desktopOption, 0) == 0) {
    std::string name = std::string(argv[1]).substr(desktopOption.size());
    HDESK desktop = OpenDesktopA(name.c_str(), 0, FALSE, GENERIC_ALL);
    if (!desktop || !SetThreadDesktop(desktop)) {
      std::fprintf(stderr, "velkprobe: cannot use the desktop %s\n", name.c_str());
      return 2;
    }
    --argc;
    ++argv;
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: velkprobe [--desktop=NAME] <pid|program name> <command> [arguments...]\n");
    return 2;
  }
  DWORD processId = ResolveTarget(argv[1]);
  velk::probe::Client client;
  if (!processId || !client.Attach(processId)) {
    std::fprintf(stderr, "velkprobe: no program %s with the probe\n", argv[1]);
    return 2;
  }
  velk::probe::Row command(argv + 2, argv + argc);
  velk::probe::Reply reply = client.Command(command);
  if (!reply) {
    std::fprintf(stderr, "velkprobe: %s\n", reply.error.c_str());
    return reply.answered ? 1 : 2;
  }
  for (const velk::probe::Row& row : reply.rows) {
    std::string line;
    for (size_t i = 0; i < row.size(); ++i) line += (i ? "\t" : "") + row[i];
    std::printf("%s\n", line.c_str());
  }
  return 0;
}

/*
 * Gives the install tree its services from the running kit and a machine that answers every
 * request with "no" when none is set. It appends lines to the install-order and compress-order
 * trace files, and splits file paths on '\\', '/' and ':'. Services(), and so Machine() and the
 * traces, throw through Kit() when the kit is not started.
 */
#include "velk/installer/tree_services.h"

#include <stdexcept>

#include "velk/installer/kit_registries.h"

namespace velk::installer {

TreeServices& Services() { return Kit().services; }

namespace {

// A machine without Windows: nothing can be renamed at restart, registered
// or asked.
class NoMachine : public InstallMachine {
 public:
  int WindowsVersionKind() override { return 4; }
  std::string ShortPath(const std::string&) override { return {}; }
  bool WriteWininit(const std::string&, const std::string&, const std::string&) override { return false; }
  bool MoveAtRestart(const std::string&, const std::string&) override { return false; }
  std::string NewTemporaryFile() override { return {}; }
  bool SetRunOnce(const std::string&, const std::string&) override { return false; }
  bool IsSelfRegistering(const std::string&) override { return false; }
  Registration RegisterLibrary(const std::string&) override { return {Registration::kNotLoaded, 0, 0}; }
  Registration StartHidden(const std::string&) override { return {Registration::kNotStarted, 0, 0}; }
  std::string CurrentDirectory() override { return {}; }
  bool ChangeDirectory(const std::string&) override { return false; }
  std::uint32_t LastError() override { return 0; }
  bool AskOkCancel(const std::string&) override { return false; }
};

}  // namespace

InstallMachine& Machine() {
  // A single no-op machine is shared by all callers whenever the services carry none.
  static NoMachine none;
  InstallMachine* machine = Services().machine;
  return machine ? *machine : none;
}

namespace {

// Appends one line to an existing trace file; a trace that can't be written
// is left as it is (it only records the order for tests and support).
void AppendToTrace(const char* fileName, const std::string& line) {
  TreeServices& services = Services();
  // With no Windows folder or no file system there is nowhere to trace, so nothing happens.
  if (services.windowsDir.empty() || !services.files) return;
  FileSystem& files = *services.files;
  std::string path = services.windowsDir;
  if (path.back() != '\\' && path.back() != '/') path += files.Separator();
  path += fileName;
  // A trace is kept only when its file already exists; this function never creates it.
  if (!files.Exists(path)) return;
  auto file = files.OpenReadWrite(path);
  if (!file) return;
  const std::int64_t size = file->Size();
  if (size < 0) return;
  std::string text;
  if (size > 0) {
    // A last line without its line break gets one first.
    char last = 0;
    // Reads the last byte to decide whether a line break must come before the new line. A failed
    // seek or read drops the line.
    if (!file->Seek(size - 1) || file->Read(&last, 1) != 1) return;
    if (last != '\n') text = "\r\n";
  }
  text += line + "\r\n";
  // Appends at the old end, so the existing text is kept as it is.
  if (!file->Seek(size)) return;
  file->Write(text.data(), text.size());
}

}  // namespace

void LogInstallOrder(const std::string& line) { AppendToTrace("QvrlInstallOrder.txt", line); }
void LogCompressOrder(const std::string& line) { AppendToTrace("QvrlCompressOrder.txt", line); }

void NetInstallLocation::Download(const std::string& remoteName, const std::string&,
                                  const std::function<void(const DownloadProgress&)>&) {
  // The base location has no way to download, so every call throws with the remote name.
  throw std::logic_error("this net location cannot download " + remoteName);
}

std::string FolderOfPath(const std::string& path) {
  const std::size_t cut = path.find_last_of("\\/");
  // Cuts at the last slash of either kind: "C:\a\b.txt" gives "C:\a", and a bare "b.txt" gives "".
  // A drive colon is not a cut here, unlike in the name functions below.
  return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

std::string FileNameOfPath(const std::string& path) {
  const std::size_t cut = path.find_last_of("\\/:");
  // Cuts after the last slash or colon: "C:b.txt" gives "b.txt", and a path with neither comes
  // back whole.
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string ChangeFileExtension(const std::string& path, const std::string& ext) {
  const std::size_t name = path.find_last_of("\\/:");
  const std::size_t dot = path.find_last_of('.');
  // A dot before the last separator belongs to a folder, not the name. So "C:\d.x\file" with
  // ".txt" gives "C:\d.x\file.txt", while "a.b.c" gives "a.b.txt".
  if (dot == std::string::npos || (name != std::string::npos && dot < name)) return path + ext;
  return path.substr(0, dot) + ext;
}

std::string FileExtensionOf(const std::string& path) {
  const std::size_t name = path.find_last_of("\\/:");
  const std::size_t dot = path.find_last_of('.');
  // Returns the extension with its dot, "x.tar.gz" giving ".gz", and "" when the name has no dot.
  if (dot == std::string::npos || (name != std::string::npos && dot < name)) return {};
  return path.substr(dot);
}

}  // namespace velk::installer

#pragma once
// What the install tree reaches outside itself: the files (through the
// archive component's file system), the machine's registry
// (HKEY_LOCAL_MACHINE), the Windows folder that holds the order traces and
// the installation's default net location. The Windows side fills these in;
// tests put fakes in place. They live with the kit's registries.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "velk/installer/archive_files.h"

namespace velk::installer {

// HKEY_LOCAL_MACHINE, as far as the tree reads and writes it.
class MachineRegistry {
 public:
  virtual ~MachineRegistry() = default;
  // The text value, or nothing when the key or the value is missing.
  virtual std::optional<std::string> ReadString(const std::string& key, const std::string& name) = 0;
  // Creates the key when missing; false when the value could not be written.
  virtual bool WriteString(const std::string& key, const std::string& name, const std::string& value) = 0;
  // A DWORD value; nothing when missing or of another type.
  virtual std::optional<std::uint32_t> ReadDword(const std::string& key, const std::string& name) = 0;
  virtual bool WriteDword(const std::string& key, const std::string& name, std::uint32_t value) = 0;
  // Opens the key, creating it when missing.
  virtual bool CreateKey(const std::string& key) = 0;
};

// What an install file asks of Windows beyond files and the registry: the
// rename of a file in use at the next start, self-registration and the
// disk prompt. Every call reports failure instead of raising.
class InstallMachine {
 public:
  virtual ~InstallMachine() = default;
  // 1 for the Windows 95 family (renames at restart go through WININIT.INI).
  virtual int WindowsVersionKind() = 0;
  // The 8.3 form of an existing path; "" when there is none.
  virtual std::string ShortPath(const std::string& path) = 0;
  // "WININIT.INI" in the Windows folder.
  virtual bool WriteWininit(const std::string& section, const std::string& key, const std::string& value) = 0;
  // Replaces `to` by `from` at the next start of Windows.
  virtual bool MoveAtRestart(const std::string& from, const std::string& to) = 0;
  // A new temporary file's name ("" on failure).
  virtual std::string NewTemporaryFile() = 0;
  // The command as RunOnce value `name` (or the first free numbered name).
  virtual bool SetRunOnce(const std::string& name, const std::string& command) = 0;
  // Whether the file's version resource says it registers itself.
  virtual bool IsSelfRegistering(const std::string& path) = 0;

  struct Registration {
    enum Outcome { kDone, kNotLoaded, kNoEntry, kEntryFailed, kNotStarted } outcome = kDone;
    long result = 0;          // DllRegisterServer's or the program start's
    std::uint32_t lastError = 0;
  };
  // Loads the library and calls its DllRegisterServer.
  virtual Registration RegisterLibrary(const std::string& path) = 0;
  // Starts the command line hidden, without waiting.
  virtual Registration StartHidden(const std::string& commandLine) = 0;
  virtual std::string CurrentDirectory() = 0;
  virtual bool ChangeDirectory(const std::string& folder) = 0;
  // The last system error code (for messages).
  virtual std::uint32_t LastError() = 0;
  // An information box with OK and Cancel: true for OK.
  virtual bool AskOkCancel(const std::string& text) = 0;
};

// One chunk of a download, as the location reports it.
struct DownloadProgress {
  std::string fileName;  // the remote name
  std::int32_t bytes = 0, totalBytes = 0, fileSize = 0;
};

// A remote place that holds archives (a server and a folder on it).
class NetInstallLocation {
 public:
  virtual ~NetInstallLocation() = default;
  virtual std::string Host() const = 0;
  virtual std::string Directory() const = 0;  // "" for the server's root
  virtual bool Http() const = 0;              // else FTP
  // Whether the login data are filled in enough to connect.
  virtual bool LoginComplete() const { return true; }
  // Fetches the remote file into the local one, reporting each chunk;
  // returns normally after a cancel (Kit().run.stopped is then set).
  virtual void Download(const std::string& remoteName, const std::string& localFile,
                        const std::function<void(const DownloadProgress&)>& progress);
};

struct TreeServices {
  FileSystem* files = &NativeFileSystem();
  MachineRegistry* registry = nullptr;  // none: nothing is recorded or found
  std::string windowsDir;               // "" : no order traces
  NetInstallLocation* defaultNetLocation = nullptr;
  InstallMachine* machine = nullptr;  // none: every request to it fails
  // A file's version text (the FileVersion of its version resource).
  std::function<std::string(const std::string&)> fileVersion = NativeFileVersion();
  // The folder the user named for the next disk (the main archive's).
  std::function<void(const std::string& folder)> newDiskFolder;
  // A new temporary file's name (the file is made and kept); may be empty.
  std::function<std::string()> tempFileName;
  // Shows (true) and takes back (false) the busy cursor; may be empty.
  std::function<void(bool busy)> busyCursor;
  // The kit's own folder, without a final "\" ("" when it can't be
  // found; it may raise too); may be empty.
  std::function<std::string()> kitDirectory;
};

// The services of the running kit.
TreeServices& Services();
// Services().machine, or one that fails every request.
InstallMachine& Machine();

// The order traces: when "QvrlInstallOrder.txt" / "QvrlCompressOrder.txt"
// exists in the Windows folder, the line is added at its end. A missing
// trace file is never created.
void LogInstallOrder(const std::string& line);
void LogCompressOrder(const std::string& line);

// Path pieces in the installer's own form ("\" between folders).
std::string FolderOfPath(const std::string& path);
std::string FileNameOfPath(const std::string& path);
std::string ChangeFileExtension(const std::string& path, const std::string& ext);
// The name's extension with its "." ("" when it has none).
std::string FileExtensionOf(const std::string& path);

}  // namespace velk::installer

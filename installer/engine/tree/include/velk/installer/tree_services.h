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
  // returns normally after a cancel (NetCancelRequested is then set).
  virtual void Download(const std::string& remoteName, const std::string& localFile,
                        const std::function<void(const DownloadProgress&)>& progress);
};

struct TreeServices {
  FileSystem* files = &NativeFileSystem();
  MachineRegistry* registry = nullptr;  // none: nothing is recorded or found
  std::string windowsDir;               // "" : no order traces
  NetInstallLocation* defaultNetLocation = nullptr;
  // A new temporary file's name (the file is made and kept); may be empty.
  std::function<std::string()> tempFileName;
  // Shows (true) and takes back (false) the busy cursor; may be empty.
  std::function<void(bool busy)> busyCursor;
};

// The services of the running kit.
TreeServices& Services();

// The order traces: when "QvrlInstallOrder.txt" / "QvrlCompressOrder.txt"
// exists in the Windows folder, the line is added at its end. A missing
// trace file is never created.
void LogInstallOrder(const std::string& line);
void LogCompressOrder(const std::string& line);

// Path pieces in the installer's own form ("\" between folders).
std::string FolderOfPath(const std::string& path);
std::string FileNameOfPath(const std::string& path);
std::string ChangeFileExtension(const std::string& path, const std::string& ext);

}  // namespace velk::installer

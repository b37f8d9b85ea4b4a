#include "velk/installer/tree_services_win.h"

#include <windows.h>

#include <chrono>

#include "velk/installer/kit_directory_win.h"
#include "velk/installer/kit_registries.h"
#include "velk/installer/path_specifiers.h"
#include "velk/installer/qvrl_registry.h"
#include "velk/installer/routines_api.h"

namespace velk::installer {

std::optional<std::string> WindowsMachineRegistry::ReadString(const std::string& key, const std::string& name) {
  // Same reading as the kit's own values: read access, text values only.
  RegistryKitReader reader;
  return reader.ReadString(KitRegistryReader::Root::LocalMachine, key, name);
}

bool WindowsMachineRegistry::WriteString(const std::string& key, const std::string& name,
                                         const std::string& value) {
  TqvrlRegistry registry;
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  if (!registry.OpenKey(key, true)) return false;
  try {
    registry.WriteString(name, value);
    return true;
  } catch (const ERegistryError&) {
    return false;
  }
}

namespace {

// HKEY_LOCAL_MACHINE's key in the installer's "\..." form.
class LocalMachineKey {
 public:
  explicit LocalMachineKey(const std::string& key) {
    const std::string sub = !key.empty() && key[0] == '\\' ? key.substr(1) : key;
    status_ = RegCreateKeyExA(HKEY_LOCAL_MACHINE, sub.c_str(), 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                              nullptr, &handle_, nullptr);
    if (status_ != ERROR_SUCCESS) SetLastError(static_cast<DWORD>(status_));
  }
  ~LocalMachineKey() {
    if (status_ == ERROR_SUCCESS) RegCloseKey(handle_);
  }
  LocalMachineKey(const LocalMachineKey&) = delete;
  LocalMachineKey& operator=(const LocalMachineKey&) = delete;
  bool Open() const { return status_ == ERROR_SUCCESS; }
  HKEY Handle() const { return handle_; }

 private:
  HKEY handle_ = nullptr;
  LONG status_;
};

// The archive lets messages through after every 4 KB block. Looking at the
// queue costs a round trip to the window server (under Wine a fifth of the
// time of a large install), so it is looked at once 10 ms have passed since
// the last look: a Cancel click still answers at once.
void PumpMessagesNowAndThen() {
  using Clock = std::chrono::steady_clock;
  static Clock::time_point last;
  const Clock::time_point now = Clock::now();
  if (now - last < std::chrono::milliseconds(10)) return;
  last = now;
  ui::Application.ProcessMessages();
}

}  // namespace

std::optional<std::uint32_t> WindowsMachineRegistry::ReadDword(const std::string& key, const std::string& name) {
  LocalMachineKey k(key);
  if (!k.Open()) return std::nullopt;
  DWORD type = 0, value = 0, size = sizeof value;
  if (RegQueryValueExA(k.Handle(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
          ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof value)
    return std::nullopt;
  return value;
}

bool WindowsMachineRegistry::WriteDword(const std::string& key, const std::string& name, std::uint32_t value) {
  LocalMachineKey k(key);
  const DWORD data = value;
  return k.Open() && RegSetValueExA(k.Handle(), name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                                    sizeof data) == ERROR_SUCCESS;
}

bool WindowsMachineRegistry::CreateKey(const std::string& key) { return LocalMachineKey(key).Open(); }

void HourglassCursor::Set(bool busy) {
  if (busy) {
    if (depth_++ == 0) saved_ = ui::Screen.GetCursor();
    ui::Screen.SetCursor(ui::crHourGlass);
  } else if (depth_ > 0 && --depth_ == 0) {
    ui::Screen.SetCursor(saved_);
  }
}

HourglassCursor::~HourglassCursor() {
  if (depth_ > 0) ui::Screen.SetCursor(saved_);
}

WindowsTreeServices::WindowsTreeServices() : previous_(Services()) {
  TreeServices& services = Services();
  services.registry = &registry_;
  services.windowsDir = GetWindowsDir();
  services.busyCursor = [this](bool busy) { cursor_.Set(busy); };
  services.kitDirectory = [] { return FindQuorvelDirectory(false); };
  // Downloads and the remote file list land in the temporary folder.
  services.tempFileName = [] { return CreateTempFileName(true); };
  services.machine = &machine_;
  previousArchive_ = std::move(Kit().archive);
  Kit().archive = std::make_unique<TQvrlCompress>(
      CompressServices{&NativeFileSystem(), PumpMessagesNowAndThen, {}, NativeFileVersion()});
  services.newDiskFolder = [](const std::string& folder) {
    auto* main = dynamic_cast<TpsMainArchiveFile*>(FindSpecifier(ClassOf<TpsMainArchiveFile>()));
    if (main) main->ArchiveFolder = folder;
  };
}

WindowsTreeServices::~WindowsTreeServices() {
  // A kit that already ended took its services with it.
  if (!KitStarted()) return;
  Services() = previous_;
  Kit().archive = std::move(previousArchive_);
}

}  // namespace velk::installer

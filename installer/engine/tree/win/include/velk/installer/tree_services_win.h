#pragma once
// The install tree's services on this machine: HKEY_LOCAL_MACHINE through
// TqvrlRegistry, the Windows folder, the hourglass while a container works,
// what an install file asks of Windows, and a main archive that lets window
// messages through while it works.
//
// WindowsTreeServices puts them into the running kit's services when it is
// made and gives the previous ones back when it ends; it must live inside
// the KitModule whose services it fills.
#include <memory>
#include <optional>
#include <string>

#include "velk/installer/install_machine_win.h"
#include "velk/installer/kit_registries.h"
#include "velk/installer/tree_services.h"
#include "velk/ui/application.h"

namespace velk::installer {

class WindowsMachineRegistry : public MachineRegistry {
 public:
  std::optional<std::string> ReadString(const std::string& key, const std::string& name) override;
  bool WriteString(const std::string& key, const std::string& name, const std::string& value) override;
  std::optional<std::uint32_t> ReadDword(const std::string& key, const std::string& name) override;
  bool WriteDword(const std::string& key, const std::string& name, std::uint32_t value) override;
  bool CreateKey(const std::string& key) override;
};

// Shows the hourglass over the program; calls may nest, and the last one
// out brings back the cursor that was showing before the first.
class HourglassCursor {
 public:
  HourglassCursor() = default;
  ~HourglassCursor();  // still busy: the earlier cursor comes back
  HourglassCursor(const HourglassCursor&) = delete;
  HourglassCursor& operator=(const HourglassCursor&) = delete;
  void Set(bool busy);

 private:
  int depth_ = 0;
  ui::Cursor saved_ = ui::crDefault;
};

class WindowsTreeServices {
 public:
  WindowsTreeServices();
  ~WindowsTreeServices();
  WindowsTreeServices(const WindowsTreeServices&) = delete;
  WindowsTreeServices& operator=(const WindowsTreeServices&) = delete;

 private:
  WindowsMachineRegistry registry_;
  WindowsInstallMachine machine_;
  HourglassCursor cursor_;
  TreeServices previous_;
  std::unique_ptr<TQvrlCompress> previousArchive_;
};

}  // namespace velk::installer

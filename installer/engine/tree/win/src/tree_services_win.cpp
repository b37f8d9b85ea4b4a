#include "velk/installer/tree_services_win.h"

#include <windows.h>

#include "velk/installer/kit_directory_win.h"
#include "velk/installer/kit_registries.h"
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
}

WindowsTreeServices::~WindowsTreeServices() {
  // A kit that already ended took its services with it.
  if (KitStarted()) Services() = previous_;
}

}  // namespace velk::installer

/*
 * Reads the engine's location, version and language code, and the InterBase root, through a
 * BDEMachine, and turns each missing registry value or file into its own installer exception.
 * GetBDEVersion builds on GetBDEDLLDir, so it raises the same errors before it reads any version.
 */
#include "velk/installer/bde_machine.h"

#include "velk/installer/exceptions.h"
#include "velk/installer/routines_strings.h"
#include "velk/text_case.h"

namespace velk::installer {

std::string GetBDEDLLDir(BDEMachine& machine) {
  const std::string value = machine.ReadString(kBDEKey, "DLLPATH").value_or("");
  if (value.empty()) throw IEBDENoDLLEntry(messages::kNoDllPathEntry);
  // Only the first ';' field counts, without a trailing backslash: "C:\BDE\;D:\X" gives "C:\BDE".
  const std::string folder = RemoveTrailingBackslash(GetDelimitedField(value, 1, ';'));
  if (!machine.FileExists(folder + "\\idapi32.dll")) throw IEBDEDLLMissing(messages::kDllMissing, {"idapi32.dll", folder});
  return folder;
}

BDEVersion GetBDEVersion(BDEMachine& machine) {
  const std::string version = machine.FileVersion(GetBDEDLLDir(machine) + "\\idapi32.dll");
  if (version.size() < 3) throw IEBDEVersionInvalid(messages::kInvalidVersion);
  const std::string head = version.substr(0, 3);
  if (head == "3.0") return BDEVersion::v30;
  if (head == "3.5") return BDEVersion::v35;
  if (head == "4.0") return BDEVersion::v40;
  if (head == "4.5") return BDEVersion::v45;
  return BDEVersion::v50;
}

std::string GetInstalledResourceCode(BDEMachine& machine) {
  const std::string code = machine.ReadString(kBDEKeyUpper, "RESOURCE").value_or("");
  if (code.empty()) throw IEBDENoResourceDLLEntry(messages::kNoResourceKey);
  return code;
}

std::string GetInterBaseRootDir(BDEMachine& machine) {
  // The two keys are tried in this order, and the first non-empty RootDirectory wins.
  for (const char* key : {"\\SOFTWARE\\INTERBASE CORP\\INTERBASE\\CURRENTVERSION",
                          "\\SOFTWARE\\BORLAND\\INTERBASE\\CURRENTVERSION"}) {
    const std::string root = machine.ReadString(key, "RootDirectory").value_or("");
    if (!root.empty()) return RemoveTrailingBackslash(root);
  }
  throw IEBDENoIntrbaseEntry(messages::kNoInterbaseEntry);
}

bool FileCanOpen(BDEMachine& machine, const std::string& name) {
  // A blank or whitespace-only name is false without asking the machine.
  return !Trim(name).empty() && machine.CanOpen(name);
}

}  // namespace velk::installer

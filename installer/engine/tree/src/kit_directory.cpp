/*
 * Finds the kit's folder. It reads a ';'-separated search path for the current user and the kit
 * root for the local machine, then returns the first listed folder holding the marker file. On
 * failure it throws or returns an empty string, depending on raiseOnFailure.
 */
#include "velk/installer/kit_directory.h"

#include "velk/installer/exceptions.h"
#include "velk/installer/routines_strings.h"

namespace velk::installer {

namespace {

std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
  // The search resumes after the inserted text, so a replacement that contains `what` is not
  // replaced again.
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

}  // namespace

std::string FindQuorvelDirectory(KitRegistryReader& registry,
                                 const std::function<bool(const std::string& path)>& fileExists,
                                 bool raiseOnFailure) {
  using Root = KitRegistryReader::Root;
  const std::string searchPath =
      registry.ReadString(Root::CurrentUser, kKitRegistryKey, kKitSearchPathValue).value_or("");
  if (searchPath.empty()) {
    if (raiseOnFailure) throw IENoQuorvelPath(messages::kKitSearchPathEmpty, {kKitSearchPathValue, kKitRegistryKey});
    return "";
  }
  // A missing root value reads as empty, so the macro then simply disappears from each entry.
  const std::string root = registry.ReadString(Root::LocalMachine, kKitRegistryKey, kKitRootValue).value_or("");
  for (const std::string& entry : SplitDelimitedText(searchPath, ';')) {
    // Empty entries are skipped. "D:\Other\" becomes "D:\Other", and the marker is then looked up
    // as "D:\Other\" plus the marker file's name.
    const std::string folder = RemoveTrailingBackslash(ReplaceAll(entry, kKitRootMacro, root));
    if (folder.empty()) continue;
    if (fileExists(folder + "\\" + kKitMarkerFile)) return folder;
  }
  if (raiseOnFailure)
    throw IENoQuorvelPath(messages::kKitFolderNotFound, {kKitMarkerFile, kKitSearchPathValue, kKitRegistryKey});
  return "";
}

}  // namespace velk::installer

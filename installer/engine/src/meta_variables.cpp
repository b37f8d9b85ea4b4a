/*
 * Expands %-codes in a text into folder paths. ExpandMetaVariables scans the text once. When a "%"
 * is followed by a letter, it asks FolderOf for that folder, looked up by the lowercased letter
 * from the component or the folder source, and appends it without a trailing backslash.
 */
#include "velk/installer/meta_variables.h"

#include "velk/installer/exceptions.h"
#include "velk/installer/routines_strings.h"
#include "velk/installer/translator.h"
#include "velk/text_case.h"

namespace velk::installer {

namespace {

// known reports whether the letter is one of the listed codes. 'a' and 'c' need a component, 'c'
// also needs its container, and 'i' needs an installation folder; each raises when that is absent.
std::string FolderOf(char letter, const MetaComponent* component, const MetaFolders& folders, bool& known) {
  known = true;
  switch (letter) {
    case 'a':
      if (!component) throw EAICannotExpandContainerDirMV(TranslateText(messages::kMetaComponentNil));
      return component->GetDestDir();
    case 'b': return folders.ProgramsMenuDir();
    case 'c':
      if (!component) throw EAICannotExpandContainerDirMV(TranslateText(messages::kMetaContainerComponentNil));
      if (!component->Container()) throw EAICannotExpandContainerDirMV(TranslateText(messages::kMetaContainerNil));
      return component->Container()->GetDestDir();
    case 'd': return folders.DesktopDir();
    case 'f': return folders.CommonFilesDir();
    case 'i': {
      std::optional<std::string> dir = folders.InstallDestDir();
      if (!dir) throw EAICannotExpandInstallDirMV(TranslateText(messages::kMetaNoInstall));
      return *dir;
    }
    case 'm': return folders.StartMenuDir();
    case 'p': return folders.ProgramFilesDir();
    case 's': return folders.SystemDir();
    case 'w': return folders.WindowsDir();
  }
  known = false;
  return {};
}

}  // namespace

std::string ExpandMetaVariables(std::string_view text, const MetaComponent* component, const MetaFolders& folders) {
  std::string result;
  bool percent = false;  // a "%" was just read
  for (char c : text) {
    if (!percent) {
      if (c == '%')
        percent = true;
      else
        result += c;
      continue;
    }
    percent = false;
    // After a "%": "%%" gives one "%", a non-letter drops both characters, an unknown letter is
    // dropped too, and a "%" at the end of the text vanishes. With WindowsDir "C:\Windows\",
    // "%W\x" gives "C:\Windows\x".
    if (c == '%') {
      result += '%';
      continue;
    }
    const char letter = velk::LowerAscii(c);
    if (c < 'A' || (c > 'Z' && c < 'a') || c > 'z') continue;
    bool known = false;
    std::string folder = FolderOf(letter, component, folders, known);
    if (known) result += RemoveTrailingBackslash(folder);
  }
  return result;
}

}  // namespace velk::installer

#pragma once
// The common dialogs: open and save a file, pick a font, print. Each is the
// system's own dialog, shown modally over the active form by Execute, which
// says whether the user confirmed it.
#include <windows.h>

#include <string>

#include "velk/ui/font.h"

namespace velk::ui {

struct FileDialogOptions {
  std::string initialDir;
  std::string filter;      // "Texto|*.txt|Todos|*.*" (pairs joined by '|')
  std::string defaultExt;  // without the dot
  std::string fileName;    // shown in the name box; the chosen file after Execute
  bool mustExist = false;
  bool hideReadOnly = true;
  bool overwritePrompt = false;
};

// True when the user chose a file; its full path is then options.fileName.
bool ExecuteOpenDialog(FileDialogOptions& options);
bool ExecuteSaveDialog(FileDialogOptions& options);

// The font dialog starting from `font`; on OK `font` holds the choice.
bool ExecuteFontDialog(Font& font);

// The print dialog with the number of copies preset; on OK the printer's
// device context (the caller deletes it) and the copies chosen.
struct PrintChoice {
  HDC dc = nullptr;
  int copies = 1;
};
bool ExecutePrintDialog(PrintChoice& choice);

}  // namespace velk::ui

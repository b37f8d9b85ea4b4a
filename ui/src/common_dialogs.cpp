/*
 * Runs the system file, font and print dialogs. Each is owned by the window Application picks for
 * message boxes and is looked up by name in comdlg32.dll through SystemFunction. The option
 * structs go in as the dialog's starting values and are changed only when the user confirms. On
 * cancel each function returns false and leaves them as they were.
 */
#include "velk/ui/common_dialogs.h"

#include <commdlg.h>

#include <vector>

#include "velk/ui/application.h"
#include "velk/win_handles.h"
#include "velk/ui/system_function.h"

namespace velk::ui {

namespace {

// "A|*.a|B|*.b" as the dialogs want it: NUL-separated, doubly ended.
std::string FilterText(const std::string& filter) {
  // For example, "Text|*.txt" becomes "Text", NUL, "*.txt", followed by the two NULs that end the
  // list.
  std::string out = filter;
  for (char& c : out)
    if (c == '|') c = '\0';
  out.append(2, '\0');
  return out;
}

bool FileDialog(FileDialogOptions& options, bool save) {
  // The buffer, four times MAX_PATH, receives the chosen path. lstrcpyn cuts a longer starting
  // name to fit and always NUL-terminates it.
  std::vector<char> name(MAX_PATH * 4, '\0');
  lstrcpynA(name.data(), options.fileName.c_str(), static_cast<int>(name.size()));
  const std::string filter = FilterText(options.filter);
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = Application.MessageBoxOwner();
  // An empty filter passes no filter list at all.
  ofn.lpstrFilter = options.filter.empty() ? nullptr : filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = name.data();
  ofn.nMaxFile = static_cast<DWORD>(name.size());
  ofn.lpstrInitialDir = options.initialDir.empty() ? nullptr : options.initialDir.c_str();
  ofn.lpstrDefExt = options.defaultExt.empty() ? nullptr : options.defaultExt.c_str();
  // OFN_NOCHANGEDIR keeps the process's current directory unchanged after the user browses.
  ofn.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | (options.mustExist ? OFN_FILEMUSTEXIST : 0) |
              (options.hideReadOnly ? OFN_HIDEREADONLY : 0) | (options.overwritePrompt ? OFN_OVERWRITEPROMPT : 0);
  const BOOL chosen = save ? SystemFunction<decltype(&GetSaveFileNameA)>("comdlg32.dll", "GetSaveFileNameA")(&ofn)
                            : SystemFunction<decltype(&GetOpenFileNameA)>("comdlg32.dll", "GetOpenFileNameA")(&ofn);
  if (!chosen) return false;
  options.fileName = name.data();
  return true;
}

}  // namespace

bool ExecuteOpenDialog(FileDialogOptions& options) { return FileDialog(options, false); }
bool ExecuteSaveDialog(FileDialogOptions& options) { return FileDialog(options, true); }

bool ExecuteFontDialog(Font& font) {
  LOGFONTA lf{};
  // Points become a logical height, where a negative value means character height; for example, 10
  // pt at 96 dpi gives -MulDiv(10, 96, 72) = -13.
  lf.lfHeight = -MulDiv(font.Size, GetDeviceCaps(win::WindowDC(nullptr).Get(), LOGPIXELSY), 72);
  lf.lfWeight = font.Bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = font.Italic;
  lf.lfUnderline = font.Underline;
  lf.lfCharSet = static_cast<BYTE>(font.Charset);
  lstrcpynA(lf.lfFaceName, font.Name.c_str(), LF_FACESIZE);
  CHOOSEFONTA cf{};
  cf.lStructSize = sizeof cf;
  cf.hwndOwner = Application.MessageBoxOwner();
  cf.lpLogFont = &lf;
  cf.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT;
  // A default colour starts the dialog at black.
  cf.rgbColors = font.FontColor == clDefault ? RGB(0, 0, 0) : font.FontColor;
  if (!SystemFunction<decltype(&ChooseFontA)>("comdlg32.dll", "ChooseFontA")(&cf)) return false;
  font.Name = lf.lfFaceName;
  // iPointSize is in tenths of a point, so 105 becomes 10.
  font.Size = cf.iPointSize / 10;
  font.Bold = lf.lfWeight >= FW_BOLD;
  font.Italic = lf.lfItalic != 0;
  font.Underline = lf.lfUnderline != 0;
  font.Charset = lf.lfCharSet;
  font.FontColor = cf.rgbColors;
  return true;
}

bool ExecutePrintDialog(PrintChoice& choice) {
  PRINTDLGA pd{};
  pd.lStructSize = sizeof pd;
  pd.hwndOwner = Application.MessageBoxOwner();
  // The copies asked for start the dialog. PD_RETURNDC hands back a printer DC in choice.dc, which
  // the caller must delete.
  pd.Flags = PD_RETURNDC | PD_NOSELECTION | PD_NOPAGENUMS | PD_USEDEVMODECOPIESANDCOLLATE;
  pd.nCopies = static_cast<WORD>(choice.copies);
  if (!SystemFunction<decltype(&PrintDlgA)>("comdlg32.dll", "PrintDlgA")(&pd)) return false;
  choice.dc = pd.hDC;
  choice.copies = pd.nCopies;
  if (pd.hDevMode) {
    if (auto* mode = static_cast<DEVMODEA*>(GlobalLock(pd.hDevMode))) {
      // With the driver handling copies, the count in the DEVMODE takes precedence over nCopies.
      if (mode->dmFields & DM_COPIES) choice.copies = mode->dmCopies;
      GlobalUnlock(pd.hDevMode);
    }
    // The dialog's global blocks are freed here, since only the DC and the copy count are kept.
    GlobalFree(pd.hDevMode);
  }
  if (pd.hDevNames) GlobalFree(pd.hDevNames);
  return true;
}

}  // namespace velk::ui

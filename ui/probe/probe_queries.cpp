/*
 * Answers the probe's read queries and message-box presses by walking the program's components, a
 * form's Win32 menu, tab controls and top-level windows, and turning each answer into rows of text
 * fields. FindByName is the entry most other functions go through. It searches forms, then the
 * components they own, and makes pending tab-page content when a name is not found, so controls on
 * pages not yet shown can still be reached. Failures are thrown as ProbeError. ReadMenuEntry is
 * shared by ReadMenuTree, which lists every menu entry, and FindMenuCommand, which follows a
 * '|'-separated caption path to a command ID.
 */
#include "probe_queries.h"

#include <commctrl.h>

#include <cstdio>

#include "velk/ui/application.h"
#include "velk/ui/message_box.h"
#include "velk/ui/page_control.h"

namespace velk::ui::probe {

using velk::probe::Row;
using velk::probe::Rows;

namespace {

// Each level is checked in full before any component is descended into, so a direct match wins
// over a same-named component deeper down. Returns nullptr when nothing matches.
Component* SearchOwned(Component* owner, std::string_view name) {
  for (int i = 0; i < owner->ComponentCount(); ++i) {
    Component* c = owner->Components(i);
    if (SameName(c->Name(), name)) return c;
  }
  for (int i = 0; i < owner->ComponentCount(); ++i)
    if (Component* found = SearchOwned(owner->Components(i), name)) return found;
  return nullptr;
}

// Gives the empty string for a null handle, because the buffer starts zeroed.
std::string WindowClassName(HWND window) {
  char name[256] = {};
  if (window) GetClassNameA(window, name, sizeof(name));
  return name;
}

// A null handle gives the empty string without calling Windows.
std::string WindowText(HWND window) {
  if (!window) return {};
  int length = GetWindowTextLengthA(window);
  std::string text(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
  int got = GetWindowTextA(window, text.data(), length + 1);
  text.resize(static_cast<size_t>(got > 0 ? got : 0));
  return text;
}

// Formats the handle as eight uppercase hex digits: 0x1A2B3C becomes "001A2B3C".
std::string HandleText(HWND window) {
  char text[32];
  std::snprintf(text, sizeof(text), "%08lX", static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(window)));
  return text;
}

// One row holding one field, the shape of most property answers.
Rows Single(std::string value) { return {Row{std::move(value)}}; }

std::string StripAmpersands(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != '&') out += c;
  return out;
}

// Tries an exact match first; otherwise '&' marks are dropped on both sides, so "&File" matches
// "File" and "F&ile".
bool CaptionMatches(const std::string& shown, std::string_view wanted) {
  return shown == wanted || StripAmpersands(shown) == StripAmpersands(wanted);
}

struct MenuEntry {
  std::string caption;
  std::string shortCut;
  bool separator = false;
  bool enabled = true;
  UINT id = 0;
  HMENU submenu = nullptr;
};

// Two calls. The first, with no buffer, gets flags, ID, submenu and, in cch, the caption length;
// the second reads the text into a buffer one larger. Text after the first tab is the shortcut:
// "&Save\tCtrl+S" gives caption "&Save" and shortCut "Ctrl+S".
MenuEntry ReadMenuEntry(HMENU menu, int index) {
  MENUITEMINFOA info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
  GetMenuItemInfoA(menu, static_cast<UINT>(index), TRUE, &info);
  MenuEntry entry;
  entry.separator = (info.fType & MFT_SEPARATOR) != 0;
  entry.enabled = (info.fState & MFS_GRAYED) == 0;
  entry.id = info.wID;
  entry.submenu = info.hSubMenu;
  // Separators skip the text read, so their caption and shortcut stay empty.
  if (!entry.separator) {
    std::string text(info.cch + 1, '\0');
    info.dwTypeData = text.data();
    info.cch = static_cast<UINT>(text.size());
    info.fMask = MIIM_STRING;
    GetMenuItemInfoA(menu, static_cast<UINT>(index), TRUE, &info);
    text.resize(info.cch);
    size_t tab = text.find('\t');
    entry.caption = text.substr(0, tab);
    if (tab != std::string::npos) entry.shortCut = text.substr(tab + 1);
  }
  return entry;
}

// Depth-first: a submenu's rows follow its item directly, one depth higher, so the tree can be
// rebuilt from the depth column in order.
void MenuRows(HMENU menu, int depth, Rows& rows) {
  int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    MenuEntry entry = ReadMenuEntry(menu, i);
    // A separator's state means nothing (Windows reports it greyed).
    rows.push_back(Row{std::to_string(depth), entry.separator ? "-" : entry.caption, entry.shortCut,
                       entry.separator ? std::string() : FlagText(entry.enabled)});
    if (entry.submenu) MenuRows(entry.submenu, depth + 1, rows);
  }
}

// Depth-first over the control tree. A control without a handle gets an empty window class field.
void ChildRows(Control* parent, Rows& rows) {
  for (int i = 0; i < parent->ControlCount(); ++i) {
    Control* c = parent->Controls(i);
    rows.push_back(Row{c->Name(), c->ClassName(), WindowClassName(c->Handle()), parent->Name(), c->Text(),
                       FlagText(c->Visible()), FlagText(c->Enabled())});
    ChildRows(c, rows);
  }
}

}  // namespace

// In "Form.Name" the part before the first dot is looked up as a name itself, and the rest is
// searched only among that component's owned components. Without a dot, forms matched by their own
// name win over owned components.
Component* FindByName(std::string_view name) {
  if (name.empty()) return nullptr;
  size_t dot = name.find('.');
  if (dot != std::string_view::npos) {
    Component* form = FindByName(name.substr(0, dot));
    if (!form) return nullptr;
    if (Component* found = SearchOwned(form, name.substr(dot + 1))) return found;
    // After pending content has been made, the search runs once more and its result is final.
    if (!TabSheet::AnyContentPending()) return nullptr;
    TabSheet::MakeAllPendingContent();
    return SearchOwned(form, name.substr(dot + 1));
  }
  for (Form* form : Form::Forms())
    if (SameName(form->Name(), name)) return form;
  for (Form* form : Form::Forms())
    if (Component* found = SearchOwned(form, name)) return found;
  // It may stand on a page not shown yet: its content is made, as the
  // page's first show would make it, and the search runs again.
  if (!TabSheet::AnyContentPending()) return nullptr;
  TabSheet::MakeAllPendingContent();
  // The whole lookup repeats, form names included, now that the new content exists.
  return FindByName(name);
}

Component* RequireByName(std::string_view name) {
  Component* found = FindByName(name);
  if (!found) throw ProbeError("no component named " + std::string(name));
  return found;
}

// Throws ProbeError when there is no main form, when the name is unknown, or when the component
// found is not a Form.
Form* RequireForm(std::string_view name) {
  if (name.empty()) {
    if (!Application.MainForm()) throw ProbeError("there is no main form");
    return Application.MainForm();
  }
  auto* form = dynamic_cast<Form*>(RequireByName(name));
  if (!form) throw ProbeError(std::string(name) + " is not a form");
  return form;
}

// Lookup order: the component's own rows, then its own single value, then generic properties, with
// the Control ones tried only for controls. An unknown property throws, naming the class and the
// component.
Rows ReadProperty(Component* component, std::string_view property) {
  // The component's class first: it may answer for a generic name too.
  if (Rows rows; component->ReadPropertyRows(property, rows)) return rows;
  if (std::string own; component->ReadProperty(property, own)) return Single(own);
  if (property == "class") return Single(component->ClassName());
  if (property == "name") return Single(component->Name());
  if (property == "owner") return Single(component->Owner() ? component->Owner()->Name() : "");
  if (auto* control = dynamic_cast<Control*>(component)) {
    if (property == "text" || property == "caption") return Single(control->Text());
    if (property == "visible") return Single(FlagText(control->Visible()));
    if (property == "showing") return Single(FlagText(control->Showing()));
    if (property == "enabled") return Single(FlagText(control->Enabled()));
    if (property == "focused") return Single(FlagText(control->Focused()));
    if (property == "windowclass") return Single(WindowClassName(control->Handle()));
    if (property == "hwnd") return Single(HandleText(control->Handle()));
    if (property == "parent") return Single(control->Parent() ? control->Parent()->Name() : "");
    if (property == "controlcount") return Single(std::to_string(control->ControlCount()));
    if (property == "bounds")
      return {Row{std::to_string(control->Left()), std::to_string(control->Top()),
                  std::to_string(control->Width()), std::to_string(control->Height())}};
    if (property == "font")
      return {Row{control->GetFont().Name, std::to_string(control->GetFont().Size)}};
    if (property == "fontcolor") {
      char text[16];
      // The colour is written as six hex digits, but clDefault is answered as "default".
      std::snprintf(text, sizeof(text), "%06lX", static_cast<unsigned long>(control->GetFont().FontColor));
      return Single(control->GetFont().FontColor == clDefault ? "default" : text);
    }
    if (property == "charset") return Single(std::to_string(control->GetFont().Charset));
    if (property == "underline") return Single(FlagText(control->GetFont().Underline));
    if (property == "cursor") return Single(std::to_string(control->GetCursor()));
  }
  throw ProbeError(std::string(component->ClassName()) + " " + component->Name() + " has no property " +
                   std::string(property));
}

Rows ReadCell(Component* component, int row, int column) {
  auto* cells = dynamic_cast<CellView*>(component);
  if (!cells) throw ProbeError(component->Name() + " is not a grid");
  // Indexes are checked against the grid's counts before CellText runs, so an out-of-range cell
  // gives a ProbeError.
  if (row < 0 || row >= cells->RowCount() || column < 0 || column >= cells->ColumnCount())
    throw ProbeError("no cell " + std::to_string(row) + " " + std::to_string(column) + " in " +
                     component->Name());
  return Single(cells->CellText(row, column));
}

Rows ListChildren(Form* form) {
  // The whole tree, pages not shown yet included.
  TabSheet::MakeAllPendingContent();
  Rows rows;
  ChildRows(form, rows);
  return rows;
}

Rows ReadMenuTree(HMENU menu) {
  Rows rows;
  // A null menu gives no rows rather than an error.
  if (menu) MenuRows(menu, 0, rows);
  return rows;
}

// Each '|' part is matched against the current menu's non-separator entries, in order. The first
// match must be enabled; a middle part must open a submenu and the last part must not. "File|Save"
// finds "File", steps into its submenu and returns the ID of "Save".
int FindMenuCommand(HMENU menu, std::string_view path) {
  if (!menu) throw ProbeError("the form has no menu");
  std::string_view rest = path;
  while (true) {
    size_t bar = rest.find('|');
    std::string_view part = rest.substr(0, bar);
    bool last = bar == std::string_view::npos;
    int count = GetMenuItemCount(menu);
    bool found = false;
    for (int i = 0; i < count && !found; ++i) {
      MenuEntry entry = ReadMenuEntry(menu, i);
      if (entry.separator || !CaptionMatches(entry.caption, part)) continue;
      found = true;
      if (!entry.enabled) throw ProbeError("menu item " + std::string(part) + " is disabled");
      if (last) {
        if (entry.submenu) throw ProbeError("menu item " + std::string(part) + " opens a submenu");
        return static_cast<int>(entry.id);
      }
      if (!entry.submenu) throw ProbeError("menu item " + std::string(part) + " has no submenu");
      menu = entry.submenu;
    }
    if (!found) throw ProbeError("no menu item " + std::string(part) + " in " + std::string(path));
    // Reached only for a part that is not the last, so bar is a real position.
    rest = rest.substr(bar + 1);
  }
}

// Each row is the page name, the caption and a selected flag. The name is taken from the page list
// by index and is empty when there are more tabs than pages.
Rows ListTabs(Component* component) {
  auto* pages = dynamic_cast<PageControl*>(component);
  if (!pages) throw ProbeError(component->Name() + " is not a page control");
  // The captions as the tab control itself holds them.
  Rows rows;
  HWND tabs = pages->Handle();
  int count = static_cast<int>(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0));
  int selected = static_cast<int>(SendMessageA(tabs, TCM_GETCURSEL, 0, 0));
  for (int i = 0; i < count; ++i) {
    char text[512] = {};
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof(text);
    SendMessageA(tabs, TCM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    std::string name = i < pages->PageCount() ? pages->Pages(i)->Name() : "";
    // The control may point pszText at its own storage, so the returned pointer is read rather
    // than the buffer.
    rows.push_back(Row{name, item.pszText ? item.pszText : "", FlagText(i == selected)});
  }
  return rows;
}

// Only the last box in the list is reported. Caption and text come from the request unless the box
// has a live window.
Rows ReadOpenBox() {
  const auto& boxes = OpenMessageBoxes();
  if (boxes.empty()) return Single("none");
  const OpenMessageBox& box = boxes.back();
  // What the real box shows, where its window is known.
  std::string caption = box.request.caption;
  std::string text = box.request.text;
  if (box.window && IsWindow(box.window)) {
    caption = WindowText(box.window);
    if (HWND label = GetDlgItem(box.window, 0xFFFF)) text = WindowText(label);
  }
  return {Row{"open", caption, MessageKindName(box.request.kind), text, MessageButtonsName(box.request.buttons)}};
}

void PressBoxButton(std::string_view button) {
  const auto& boxes = OpenMessageBoxes();
  if (boxes.empty()) throw ProbeError("no message box is open");
  HWND window = boxes.back().window;
  if (!window || !IsWindow(window)) throw ProbeError("the message box has no window yet");
  // Any name other than ok, cancel, yes and no throws. The click is posted, so the box closes from
  // the message loop after this returns.
  int id = button == "ok" ? IDOK : button == "cancel" ? IDCANCEL : button == "yes" ? IDYES : button == "no" ? IDNO : 0;
  if (id == 0) throw ProbeError("unknown button " + std::string(button));
  HWND control = GetDlgItem(window, id);
  if (!control) throw ProbeError("the message box has no button " + std::string(button));
  PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

namespace {

struct WindowSearch {
  HWND except;
  Rows rows;
};

// Keeps only windows of this process, minus the excepted one. Returning TRUE continues the
// enumeration.
BOOL CALLBACK CollectWindow(HWND window, LPARAM data) {
  return Guarded<BOOL>(FALSE, [&] {
    auto* search = reinterpret_cast<WindowSearch*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId() && window != search->except) {
      search->rows.push_back(Row{HandleText(window), WindowClassName(window), WindowText(window),
                                 FlagText(IsWindowVisible(window))});
    }
    return TRUE;
  });
}

}  // namespace

// EnumWindows visits top-level windows only, so child windows are not listed. The probe passes its
// own window as except.
Rows ListTopWindows(HWND except) {
  WindowSearch search{except, {}};
  EnumWindows(&CollectWindow, reinterpret_cast<LPARAM>(&search));
  return search.rows;
}

}  // namespace velk::ui::probe

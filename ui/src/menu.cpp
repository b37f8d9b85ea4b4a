/*
 * Keeps a tree of menu items under a main menu and turns it into a native menu bar and accelerator
 * table. Each item takes a command id when made and knows its parent; a change to caption,
 * shortcut, enabled flag or children climbs to the root item and asks the menu to rebuild. The
 * menu builds its handles lazily on first use, rebuilds them on change only once built, and maps
 * command ids from the form's WM_COMMAND to the matching item's click.
 */
#include "velk/ui/menu.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "velk/ui/form.h"

namespace velk::ui {

namespace {

// Command ids of menu items; below the range of child-control ids' use is
// irrelevant because menu commands carry no window handle.
int NextCommand() {
  static int command = 0x100;
  // Ids run from 0x101 to 0xEFFF and then wrap, so after that many items an id repeats;
  // FindCommand takes the first match.
  if (++command > 0xEFFF) command = 0x101;
  return command;
}

std::string ItemText(const MenuItem& item) {
  std::string text = item.Caption();
  std::string shortCut = ShortCutToText(item.GetShortCut());
  // The shortcut text follows a tab; e.g. caption Open gives "Open\t" followed by the shortcut's
  // text.
  if (!shortCut.empty()) text += "\t" + shortCut;
  return text;
}

}  // namespace

// ---- MenuItem -----------------------------------------------------------------

MenuItem::MenuItem(Component* owner) : Component(owner), command_(NextCommand()) {}

MenuItem::~MenuItem() {
  // Children are only detached: clearing their parent_ stops them calling Remove on this dying
  // item.
  for (MenuItem* item : items_) item->parent_ = nullptr;
  items_.clear();
  // Leaving the parent runs Changed there, so the built menu is rebuilt.
  if (parent_) parent_->Remove(this);
}

void MenuItem::SetCaption(std::string caption) {
  // An unchanged value skips Changed and so a rebuild.
  if (caption == caption_) return;
  caption_ = std::move(caption);
  Changed();
}

void MenuItem::SetShortCut(ShortCut shortCut) {
  if (shortCut == shortCut_) return;
  shortCut_ = shortCut;
  Changed();
}

void MenuItem::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Changed();
}

void MenuItem::Add(MenuItem* item) { Insert(Count(), item); }

void MenuItem::Insert(int index, MenuItem* item) {
  if (!item || item == this) throw std::invalid_argument("Invalid menu item");
  // Inserting a placed item moves it; for the same parent the clamp below uses the count after
  // removal.
  if (item->parent_) item->parent_->Remove(item);
  // Out-of-range indexes clamp: -5 inserts first, 99 appends.
  index = std::clamp(index, 0, Count());
  items_.insert(items_.begin() + index, item);
  item->parent_ = this;
  Changed();
}

void MenuItem::Remove(MenuItem* item) {
  auto found = std::find(items_.begin(), items_.end(), item);
  if (found == items_.end()) return;
  items_.erase(found);
  item->parent_ = nullptr;
  Changed();
}

void MenuItem::Click() { Fire(OnClick, this); }

bool MenuItem::ReadProperty(std::string_view property, std::string& value) const {
  if (property == "caption" || property == "text") value = caption_;
  else if (property == "shortcut") value = ShortCutToText(shortCut_);
  else if (property == "enabled") value = FlagText(enabled_);
  else return Component::ReadProperty(property, value);
  return true;
}

void MenuItem::Changed() {
  // Only the root item has menu_ set, by MainMenu's constructor, so changes are reported from the
  // top of the tree.
  const MenuItem* root = this;
  while (root->parent_) root = root->parent_;
  if (root->menu_) root->menu_->Changed();
}

MenuItem* MenuItem::FindCommand(int command) {
  // Depth first: the item itself, then each child's subtree in order.
  if (command_ == command) return this;
  for (MenuItem* item : items_)
    if (MenuItem* found = item->FindCommand(command)) return found;
  return nullptr;
}

// ---- MainMenu -----------------------------------------------------------------

MainMenu::MainMenu(Component* owner) : Component(owner), root_(new MenuItem(this)) {
  root_->menu_ = this;
}

MainMenu::~MainMenu() {
  // Leaving the form first means the window no longer shows the handle about to be destroyed.
  if (form_) form_->SetMenu(nullptr);
  root_->menu_ = nullptr;
  DestroyHandles();
}

MenuItem* MainMenu::Add(MenuItem* parent, std::string name, std::string caption, ShortCut shortCut,
                        NotifyEvent onClick) {
  // Items belong to the menu's owner, as everything placed on a form does.
  auto* item = new MenuItem(Owner() ? Owner() : this);
  item->SetName(std::move(name));
  item->SetCaption(std::move(caption));
  item->SetShortCut(shortCut);
  // A null parent puts the item on the bar itself.
  item->OnClick = std::move(onClick);
  (parent ? parent : root_)->Add(item);
  return item;
}

void MainMenu::DestroyHandles() {
  if (handle_) DestroyMenu(handle_);
  if (accelerators_) DestroyAcceleratorTable(accelerators_);
  handle_ = nullptr;
  accelerators_ = nullptr;
}

void MainMenu::Changed() {
  if (!handle_ && !accelerators_) return;  // built on the next use
  if (Destroying() || (Owner() && Owner()->Destroying())) {
    DestroyHandles();  // being torn down: nothing shows the menu any more
    return;
  }
  // The fields are cleared so Build starts empty; the old handles are destroyed only after the
  // form has the new bar.
  HMENU old = handle_;
  HACCEL oldAccelerators = accelerators_;
  handle_ = nullptr;
  accelerators_ = nullptr;
  Build();
  if (form_) form_->MenuRebuilt();  // the form lets go of the old bar first
  if (old) DestroyMenu(old);
  if (oldAccelerators) DestroyAcceleratorTable(oldAccelerators);
}

void MainMenu::Build() {
  std::vector<ACCEL> table;
  // Builds one level; the popups of submenus are made depth first.
  auto fill = [&](auto&& self, HMENU menu, const MenuItem& parent) -> void {
    for (int i = 0; i < parent.Count(); ++i) {
      const MenuItem& item = *parent.Items(i);
      // A separator gets no command and no accelerator.
      if (item.IsLine()) {
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        continue;
      }
      UINT flags = item.Enabled() ? MF_ENABLED : MF_GRAYED;
      std::string text = ItemText(item);
      // An item with children becomes a popup and its command id is not placed in the bar, though
      // its shortcut still enters the table.
      if (item.Count() > 0) {
        HMENU popup = CreatePopupMenu();
        self(self, popup, item);
        AppendMenuA(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(popup), text.c_str());
      } else {
        AppendMenuA(menu, flags | MF_STRING, static_cast<UINT_PTR>(item.Command()), text.c_str());
      }
      if (ShortCut sc = item.GetShortCut()) {
        ACCEL accel{};
        accel.fVirt = FVIRTKEY;
        if (sc & scShift) accel.fVirt |= FSHIFT;
        if (sc & scCtrl) accel.fVirt |= FCONTROL;
        if (sc & scAlt) accel.fVirt |= FALT;
        // The low byte of the shortcut is the virtual key; the scShift, scCtrl and scAlt bits add
        // the modifiers.
        accel.key = static_cast<WORD>(sc & 0xFF);
        accel.cmd = static_cast<WORD>(item.Command());
        table.push_back(accel);
      }
    }
  };
  handle_ = CreateMenu();
  fill(fill, handle_, *root_);
  // With no shortcuts no table is made, and Accelerators returns null.
  if (!table.empty()) accelerators_ = CreateAcceleratorTableA(table.data(), static_cast<int>(table.size()));
}

HMENU MainMenu::Handle() {
  // Both getters build only when the bar is missing, so a built menu with no table is not rebuilt
  // by Accelerators.
  if (!handle_) Build();
  return handle_;
}

HACCEL MainMenu::Accelerators() {
  if (!handle_) Build();
  return accelerators_;
}

// The root item's own id is never matched: only items on the bar and below.
MenuItem* MainMenu::FindCommand(int command) const {
  for (int i = 0; i < root_->Count(); ++i)
    if (MenuItem* found = root_->Items(i)->FindCommand(command)) return found;
  return nullptr;
}

bool MainMenu::DispatchCommand(int command) {
  MenuItem* item = FindCommand(command);
  if (!item) return false;
  // A disabled item takes its command without a click, and still reports it handled.
  if (item->Enabled()) item->Click();
  return true;
}

}  // namespace velk::ui

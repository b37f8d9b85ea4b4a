#pragma once
// Main menu and its items. Items hold a caption (with '&' for the access key,
// "-" for a separator line), an optional shortcut and an OnClick. The menu
// builds the real menu bar and an accelerator table for the shortcuts; an
// item's text shows its shortcut after a TAB, as Windows menus do.
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "velk/ui/component.h"
#include "velk/ui/events.h"

namespace velk::ui {

class Form;
class MainMenu;

// A shortcut: the virtual key in the low byte, modifier flags above it.
using ShortCut = unsigned short;
inline constexpr ShortCut scShift = 0x2000;
inline constexpr ShortCut scCtrl = 0x4000;
inline constexpr ShortCut scAlt = 0x8000;

ShortCut MakeShortCut(unsigned char virtualKey, ShortCut modifiers = 0);
// "F2", "Alt+F4", "Ctrl+Shift+S"; "" for 0.
std::string ShortCutToText(ShortCut shortCut);
// The reverse of ShortCutToText; 0 for a text it does not know.
ShortCut TextToShortCut(std::string_view text);

class MenuItem : public Component {
 public:
  explicit MenuItem(Component* owner);
  ~MenuItem() override;

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  ShortCut GetShortCut() const { return shortCut_; }
  void SetShortCut(ShortCut shortCut);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsLine() const { return caption_ == "-"; }

  void Add(MenuItem* item);
  void Insert(int index, MenuItem* item);
  void Remove(MenuItem* item);
  int Count() const { return static_cast<int>(items_.size()); }
  MenuItem* Items(int index) const { return items_.at(static_cast<size_t>(index)); }
  MenuItem* ParentItem() const { return parent_; }

  // The id of this item in WM_COMMAND.
  int Command() const { return command_; }
  virtual void Click();

  NotifyEvent OnClick;
  bool ReadProperty(std::string_view property, std::string& value) const override;
  const char* ClassName() const override { return "MenuItem"; }

 private:
  friend class MainMenu;
  void Changed();
  MenuItem* FindCommand(int command);

  std::string caption_;
  ShortCut shortCut_ = 0;
  bool enabled_ = true;
  int command_;
  MenuItem* parent_ = nullptr;
  MainMenu* menu_ = nullptr;  // set on the root item only
  std::vector<MenuItem*> items_;
};

class MainMenu : public Component {
 public:
  explicit MainMenu(Component* owner);
  ~MainMenu() override;

  // The root item: its children are the menus of the bar.
  MenuItem* Items() const { return root_; }
  // Adds an item under `parent` (nullptr: the bar) and returns it.
  MenuItem* Add(MenuItem* parent, std::string name, std::string caption, ShortCut shortCut = 0,
                NotifyEvent onClick = nullptr);

  HMENU Handle();
  HACCEL Accelerators();
  MenuItem* FindCommand(int command) const;
  // Fires the OnClick of the item with this command; false if there is none.
  bool DispatchCommand(int command);

  const char* ClassName() const override { return "MainMenu"; }

 private:
  friend class Form;
  friend class MenuItem;
  void Changed();
  void Build();
  void DestroyHandles();

  MenuItem* root_;
  Form* form_ = nullptr;
  HMENU handle_ = nullptr;
  HACCEL accelerators_ = nullptr;
};

}  // namespace velk::ui

#pragma once
// Component: the root of every framework object that has an owner and a name.
// An owner frees the components it owns when it is freed; a component that
// asked for it (FreeNotification) hears when a partner is freed, so that it
// can drop its pointer to it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velk::ui {

enum class Operation { Insert, Remove };

// A property as the test probe reads it when it is a list or a table: rows of
// text cells (a combo box's items, a grid's columns).
using PropertyRows = std::vector<std::vector<std::string>>;

// A text property that a component publishes, read and written by name (for
// tools that walk the texts of a form, such as the installer's translator).
struct PublishedText {
  std::string_view name;
  std::function<std::string()> get;
  std::function<void(std::string_view)> set;
};

// A list of texts that a component publishes: Lines are one text of several
// lines (a memo's), Items stand each on its own (a list's items, a list
// view's column captions). Setting keeps the component's selection.
struct PublishedTextList {
  enum class Kind { Lines, Items };
  std::string_view name;
  Kind kind;
  std::function<std::vector<std::string>()> get;
  std::function<void(const std::vector<std::string>&)> set;
};

class Component {
 public:
  explicit Component(Component* owner);
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Component* Owner() const { return owner_; }

  const std::string& Name() const { return name_; }
  // Names are unique among the components of one owner (letter case ignored);
  // a clash throws std::invalid_argument. Empty names may repeat.
  void SetName(std::string name);

  int ComponentCount() const { return static_cast<int>(components_.size()); }
  Component* Components(int index) const { return components_.at(static_cast<size_t>(index)); }
  // Among the components owned directly, letter case ignored; nullptr if none.
  Component* FindComponent(std::string_view name) const;

  void InsertComponent(Component* component);
  void RemoveComponent(Component* component);

  // Pairs this component with `partner`: whichever is freed first tells the
  // other through Notification(freed, Operation::Remove).
  void FreeNotification(Component* partner);
  void RemoveFreeNotification(Component* partner);

  bool Destroying() const { return destroying_; }
  virtual const char* ClassName() const { return "Component"; }

  // A property of the component's own class, as text, for the test probe.
  // The probe itself knows only what every component and control has (name,
  // class, text, visible, enabled, bounds...); each class answers for its own
  // properties and hands the others to its base class. False when no class
  // has a property of that name.
  virtual bool ReadProperty(std::string_view property, std::string& value) const { return false; }
  // The same for a property that is a list or a table.
  virtual bool ReadPropertyRows(std::string_view property, PropertyRows& rows) const { return false; }

  // The text properties and text lists of the component's class (its Name
  // here; each class adds its own).
  virtual void PublishedTexts(std::vector<PublishedText>& texts);
  virtual void PublishedTextLists(std::vector<PublishedTextList>& lists) {}

 protected:
  // Called on the owner when a component is inserted or removed, and on free
  // notification partners when one of them is freed.
  virtual void Notification(Component* component, Operation operation) {}

 private:
  Component* owner_ = nullptr;
  std::string name_;
  std::vector<Component*> components_;
  std::vector<Component*> freeNotifies_;
  bool destroying_ = false;
};

// A yes-or-no property as the probe reads it: "1" or "0".
inline std::string FlagText(bool value) { return std::string(1, value ? '1' : '0'); }

// Letter case is ignored for component names (ASCII letters).
bool SameName(std::string_view a, std::string_view b);

}  // namespace velk::ui

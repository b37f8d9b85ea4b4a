/*
 * Components form an ownership tree. A component joins its owner's list when constructed, owners
 * delete what they own, and a destroyed component leaves its owner's list. Separately,
 * FreeNotification links two components both ways, so when either is destroyed the other gets
 * Notification with Remove. Names are unique among siblings and are compared without ASCII case.
 */
#include "velk/ui/component.h"

#include <algorithm>
#include <stdexcept>

#include "velk/text_case.h"

namespace velk::ui {

namespace {

void Erase(std::vector<Component*>& list, Component* item) {
  // Erase-remove drops every occurrence of the item, not just the first.
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

bool SameName(std::string_view a, std::string_view b) { return velk::EqualNoCaseAscii(a, b); }

Component::Component(Component* owner) {
  if (owner) owner->InsertComponent(this);
}

Component::~Component() {
  destroying_ = true;
  // Partners first, so none of them keeps a pointer to a half-destroyed object.
  while (!freeNotifies_.empty()) {
    Component* partner = freeNotifies_.back();
    freeNotifies_.pop_back();
    // The partner's link back is dropped before it is notified, so it cannot reach this component
    // through its list.
    Erase(partner->freeNotifies_, this);
    partner->Notification(this, Operation::Remove);
  }
  // Each owned component removes itself from our list as it goes.
  while (!components_.empty()) delete components_.back();
  if (owner_) owner_->RemoveComponent(this);
}

void Component::SetName(std::string name) {
  if (name == name_) return;
  // An unnamed component never clashes; with a sibling named "Edit1", naming another one "EDIT1"
  // throws.
  if (owner_ && !name.empty()) {
    for (Component* sibling : owner_->components_) {
      if (sibling != this && SameName(sibling->name_, name))
        throw std::invalid_argument("A component named " + name + " already exists");
    }
  }
  name_ = std::move(name);
}

Component* Component::FindComponent(std::string_view name) const {
  if (name.empty()) return nullptr;
  for (Component* c : components_)
    if (SameName(c->name_, name)) return c;
  return nullptr;
}

void Component::InsertComponent(Component* component) {
  // Inserting a component already owned here does nothing, so it never appears twice, and one
  // owned elsewhere is moved over.
  if (!component || component->owner_ == this) return;
  if (component->owner_) component->owner_->RemoveComponent(component);
  components_.push_back(component);
  component->owner_ = this;
  Notification(component, Operation::Insert);
}

void Component::RemoveComponent(Component* component) {
  if (!component || component->owner_ != this) return;
  Erase(components_, component);
  component->owner_ = nullptr;
  Notification(component, Operation::Remove);
}

void Component::FreeNotification(Component* partner) {
  if (!partner || partner == this) return;
  // A second call with the same partner adds no second link.
  if (std::find(freeNotifies_.begin(), freeNotifies_.end(), partner) != freeNotifies_.end()) return;
  freeNotifies_.push_back(partner);
  partner->freeNotifies_.push_back(this);
}

void Component::RemoveFreeNotification(Component* partner) {
  if (!partner) return;
  Erase(freeNotifies_, partner);
  Erase(partner->freeNotifies_, this);
}

}  // namespace velk::ui

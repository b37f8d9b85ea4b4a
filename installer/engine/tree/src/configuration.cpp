/*
 * Keeps the configuration's owned install objects and a separate, non-owned list of form
 * components, and hands out names that neither list already uses, compared case-insensitively in
 * ASCII. An object always leaves the list before it is destroyed, so a free caused by its
 * destructor finds it already gone. EndLoading clears the loading flag and then calls Loaded on
 * each object still marked as loading.
 */
#include "velk/installer/configuration.h"

#include <algorithm>

#include "velk/text_case.h"

namespace velk::installer {

// Destruction frees every owned object through Clear.
TConfiguration::~TConfiguration() { Clear(); }

void TConfiguration::Free(TInstallContainer* object) {
  auto it = std::find_if(objects_.begin(), objects_.end(), [object](const auto& o) { return o.get() == object; });
  // An object this configuration does not own is ignored.
  if (it == objects_.end()) return;
  // Out of the list before it dies, so a free that it causes finds it gone.
  std::unique_ptr<TInstallContainer> dying = std::move(*it);
  objects_.erase(it);
  dying.reset();
}

void TConfiguration::Clear() {
  // Takes objects from the back, one at a time; emptiness is tested again on each pass because a
  // dying object's destructor may free others through Free.
  while (!objects_.empty()) {
    std::unique_ptr<TInstallContainer> dying = std::move(objects_.back());
    objects_.pop_back();
    dying.reset();
  }
}

void TConfiguration::RemoveComponent(FormComponent* component) {
  // Removes every occurrence of the component; components are not owned, so nothing is destroyed.
  components_.erase(std::remove(components_.begin(), components_.end(), component), components_.end());
}

bool TConfiguration::NameTaken(const std::string& name) const {
  for (const auto& object : objects_)
    if (EqualNoCaseAscii(object->Name(), name)) return true;
  for (const FormComponent* component : components_)
    if (EqualNoCaseAscii(component->ComponentName(), name)) return true;
  return false;
}

std::string TConfiguration::UniqueName(const std::string& base) const {
  if (!NameTaken(base)) return base;
  // Tries the base, then base1, base2 and so on: with "psFileContainer" and "psFileContainer1"
  // both taken, the result is "psFileContainer2".
  for (int n = 1;; ++n) {
    std::string name = base + std::to_string(n);
    if (!NameTaken(name)) return name;
  }
}

void TConfiguration::EndLoading() {
  loading_ = false;
  // By index: Loaded may free or make objects.
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    TInstallContainer* object = objects_[i].get();
    // Only objects still marked as loading get Loaded.
    if (object->Loading()) object->Loaded();
  }
}

}  // namespace velk::installer

#pragma once
// TConfiguration: what a form is to its components. It owns the install
// objects made on it and frees them in reverse order of creation; while it
// loads (between BeginLoading and EndLoading) their property setters only
// store, and EndLoading calls every object's Loaded in creation order, so
// property rules apply to the finished configuration.
//
//   TConfiguration config;
//   config.BeginLoading();
//   auto* group = config.Make<TInstallGroup>(); ... set properties ...
//   config.EndLoading();
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "velk/installer/install_container.h"

namespace velk::installer {

// A component of the form that is not an install object (a path
// specifier): the form knows it by name only.
class FormComponent {
 public:
  virtual ~FormComponent() = default;
  virtual const std::string& ComponentName() const = 0;
};

class TConfiguration {
 public:
  TConfiguration() = default;
  ~TConfiguration();
  TConfiguration(const TConfiguration&) = delete;
  TConfiguration& operator=(const TConfiguration&) = delete;

  template <class T, class... Args>
  T* Make(Args&&... args) {
    auto object = std::make_unique<T>(this, std::forward<Args>(args)...);
    T* raw = object.get();
    objects_.push_back(std::move(object));
    raw->AfterConstruction();
    return raw;
  }
  // Frees an object made here (nothing for any other).
  void Free(TInstallContainer* object);
  // Frees every object, last made first.
  void Clear();

  bool Loading() const { return loading_; }
  void BeginLoading() { loading_ = true; }
  // Loaded on every object, in creation order.
  void EndLoading();

  // Other components, for their names (not owned).
  void AddComponent(FormComponent* component) { components_.push_back(component); }
  void RemoveComponent(FormComponent* component);
  // Whether a component of the form has the name (letter case aside).
  bool NameTaken(const std::string& name) const;
  // `base` when free, else base1, base2 ... the first free one.
  std::string UniqueName(const std::string& base) const;

  // The form's standard path specifiers (none: no defaults are set).
  StandardSpecifiers* Specifiers() const { return specifiers_; }
  void SetSpecifiers(StandardSpecifiers* specifiers) { specifiers_ = specifiers; }
  // Design mode: an install object made here joins the driver at once.
  bool Designing = false;

 private:
  std::vector<std::unique_ptr<TInstallContainer>> objects_;
  std::vector<FormComponent*> components_;
  StandardSpecifiers* specifiers_ = nullptr;
  bool loading_ = false;
};

}  // namespace velk::installer

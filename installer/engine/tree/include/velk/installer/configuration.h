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
#include <utility>
#include <vector>

#include "velk/installer/install_container.h"

namespace velk::installer {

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

  // The form's standard path specifiers (none: no defaults are set).
  StandardSpecifiers* Specifiers() const { return specifiers_; }
  void SetSpecifiers(StandardSpecifiers* specifiers) { specifiers_ = specifiers; }
  // Design mode: an install object made here joins the driver at once.
  bool Designing = false;

 private:
  std::vector<std::unique_ptr<TInstallContainer>> objects_;
  StandardSpecifiers* specifiers_ = nullptr;
  bool loading_ = false;
};

}  // namespace velk::installer

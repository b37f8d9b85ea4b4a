#pragma once
// The base of the decoration controls: a window of the framework of which
// one instance may be the main one of its class (Tag -1, main_instance.h).
// The registry holds base pointers, so the base's destructor can tell it of
// the end without touching the derived part, already gone by then.
#include <windows.h>

#include "velk/installer/main_instance.h"
#include "velk/ui/control.h"

namespace velk::installer {

template <class T>
class MainDecoration : public ui::Control {
 public:
  ~MainDecoration() override { Registry().Destroyed(this); }

  // Tag -1 makes this the main one of its class.
  void SetTag(int tag) {
    ui::Control::SetTag(tag);
    Registry().TagChanged(this, tag);
  }
  static T* Main() { return static_cast<T*>(Registry().Get()); }

 protected:
  using ui::Control::Control;
  void Repaint() {
    if (Handle()) InvalidateRect(Handle(), nullptr, FALSE);
  }

 private:
  static MainInstance<MainDecoration>& Registry() {
    static MainInstance<MainDecoration> registry;
    return registry;
  }
};

}  // namespace velk::installer

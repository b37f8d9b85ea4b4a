#pragma once
// The "main" control of a decoration class: the one whose Tag is -1. Giving
// a control Tag -1 makes it the main one, and the previous main one gets Tag
// 0; the main one given another tag, or destroyed, leaves no main one. A
// control that is not the main one never clears it, whatever tag it gets
// (the previous main one's own Tag 0 included).
//
// T answers SetTag(int), which reports back through TagChanged.
namespace velk::installer {

template <class T>
class MainInstance {
 public:
  T* Get() const { return main_; }

  // After `control`'s tag became `tag`.
  void TagChanged(T* control, int tag) {
    if (tag == -1) {
      T* previous = main_;
      main_ = control;
      if (previous && previous != control) previous->SetTag(0);
    } else if (main_ == control) {
      main_ = nullptr;
    }
  }

  void Destroyed(T* control) {
    if (main_ == control) main_ = nullptr;
  }

 private:
  T* main_ = nullptr;
};

}  // namespace velk::installer

#pragma once
// Owners of the system's handles, so that each one is given back exactly
// once however a block is left (a return, or an exception on its way to the
// boundary that catches it):
//   KernelHandle    a file, process, thread or event handle (CloseHandle)
//   GdiObject<T>    a bitmap, font, pen, brush or palette (DeleteObject)
//   WindowDC        a window's device context (GetDC / ReleaseDC)
//   OwnedDC         a context of our own: a memory context (MemoryDC) or a
//                   printer's (DeleteDC)
//   SelectedObject  an object selected into a context; the one it replaced
//                   goes back at the end
// Each is moved, never copied; an empty owner gives back nothing. Header
// only: the loader, which carries no form framework, uses them too.
#include <windows.h>

#include <utility>

namespace velk::win {

// Keeps one handle and gives it back with Free; Traits says what an empty
// handle is and how it is freed.
template <class Traits>
class Owned {
 public:
  using Handle = typename Traits::Handle;

  Owned() noexcept = default;
  explicit Owned(Handle handle) noexcept : handle_(handle) {}
  ~Owned() { Free(); }
  Owned(Owned&& other) noexcept : handle_(other.Release()) {}
  Owned& operator=(Owned&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;

  Handle Get() const noexcept { return handle_; }
  explicit operator bool() const noexcept { return !Traits::Empty(handle_); }
  // Hands the handle over to the caller, who frees it.
  Handle Release() noexcept { return std::exchange(handle_, Traits::None()); }
  // Frees the handle held and keeps `handle` instead.
  void Reset(Handle handle = Traits::None()) noexcept {
    Free();
    handle_ = handle;
  }

 private:
  void Free() noexcept {
    if (!Traits::Empty(handle_)) Traits::Free(handle_);
    handle_ = Traits::None();
  }
  Handle handle_ = Traits::None();
};

struct KernelHandleTraits {
  using Handle = HANDLE;
  static Handle None() noexcept { return nullptr; }
  // CreateFile fails with INVALID_HANDLE_VALUE, most others with null.
  static bool Empty(Handle h) noexcept { return h == nullptr || h == INVALID_HANDLE_VALUE; }
  static void Free(Handle h) noexcept { CloseHandle(h); }
};
using KernelHandle = Owned<KernelHandleTraits>;

template <class T>
struct GdiObjectTraits {
  using Handle = T;
  static Handle None() noexcept { return nullptr; }
  static bool Empty(Handle h) noexcept { return h == nullptr; }
  static void Free(Handle h) noexcept { DeleteObject(h); }
};
template <class T>
using GdiObject = Owned<GdiObjectTraits<T>>;

struct OwnedDCTraits {
  using Handle = HDC;
  static Handle None() noexcept { return nullptr; }
  static bool Empty(Handle h) noexcept { return h == nullptr; }
  static void Free(Handle h) noexcept { DeleteDC(h); }
};
using OwnedDC = Owned<OwnedDCTraits>;

// A memory context compatible with `dc` (null: with the screen); empty when
// the system has none to give.
inline OwnedDC MemoryDC(HDC dc) noexcept { return OwnedDC(CreateCompatibleDC(dc)); }

// The context of `window`'s client area (null window: the screen's).
class WindowDC {
 public:
  explicit WindowDC(HWND window) noexcept : window_(window), dc_(GetDC(window)) {}
  ~WindowDC() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  WindowDC(WindowDC&& other) noexcept
      : window_(other.window_), dc_(std::exchange(other.dc_, nullptr)) {}
  WindowDC& operator=(WindowDC&&) = delete;
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;

  HDC Get() const noexcept { return dc_; }
  explicit operator bool() const noexcept { return dc_ != nullptr; }

 private:
  HWND window_;
  HDC dc_;
};

// Selects `object` into `dc` and puts back the object it replaced. With no
// context, or an object the context refused, nothing is put back.
class SelectedObject {
 public:
  SelectedObject(HDC dc, HGDIOBJ object) noexcept : dc_(dc), previous_(dc && object ? SelectObject(dc, object) : nullptr) {}
  ~SelectedObject() {
    if (previous_ && previous_ != HGDI_ERROR) SelectObject(dc_, previous_);
  }
  SelectedObject(SelectedObject&& other) noexcept
      : dc_(other.dc_), previous_(std::exchange(other.previous_, nullptr)) {}
  SelectedObject& operator=(SelectedObject&&) = delete;
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;

  // The object that was selected before.
  HGDIOBJ Previous() const noexcept { return previous_; }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

}  // namespace velk::win

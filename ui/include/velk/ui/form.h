#pragma once
// Form: a top-level window with a main menu. A form is created hidden; its
// OnCreate fires once the derived class has built its components (see
// ApplicationClass::CreateForm and NewForm).
#include <utility>
#include <vector>

#include "velk/ui/control.h"

namespace velk::ui {

class MainMenu;

enum class WindowState { Normal, Maximized, Minimized };

class Form : public Control {
 public:
  explicit Form(Component* owner);
  ~Form() override;

  WindowState GetWindowState() const;
  void SetWindowState(WindowState state);

  MainMenu* Menu() const { return menu_; }
  void SetMenu(MainMenu* menu);

  // Shows the window (as its WindowState says) and fires OnShow when it was hidden.
  void Show();
  void SetVisible(bool visible) override;
  // Fires OnClose; then by its action: the main form ends the application,
  // another form is hidden or freed (freed once the current message is done).
  void Close();
  // Frees the form after the message being handled now.
  void Release();

  // Fires OnCreate; an error in it is shown through the application.
  void DoCreate();
  // Fires OnDestroy once. ~Form calls it; a derived form whose OnDestroy
  // uses its own members calls it first thing in its destructor.
  void DoDestroy();

  NotifyEvent OnCreate;
  NotifyEvent OnShow;
  CloseEvent OnClose;
  NotifyEvent OnDestroy;
  NotifyEvent OnResize;
  NotifyEvent OnPaint;  // the device context is PaintDC() while it runs
  NotifyEvent OnActivate;

  HDC PaintDC() const { return paintDC_; }

  // Every live form, in creation order.
  static const std::vector<Form*>& Forms();
  bool ReadProperty(std::string_view property, std::string& value) const override;
  const char* ClassName() const override { return "Form"; }

 protected:
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Notification(Component* component, Operation operation) override;

 private:
  friend class MainMenu;
  void MenuRebuilt();

  MainMenu* menu_ = nullptr;
  WindowState state_ = WindowState::Normal;
  // Sized as maximized while hidden: the bounds a restore gives back.
  bool presized_ = false;
  RECT normalBounds_{};
  HDC paintDC_ = nullptr;
  bool destroyFired_ = false;
};

// Creates a form of type T owned by `owner` (the rest of the arguments go
// to its constructor after the owner) and fires its OnCreate.
template <class T, class... Args>
T* NewForm(Component* owner, Args&&... args) {
  T* form = new T(owner, std::forward<Args>(args)...);
  form->DoCreate();
  return form;
}

}  // namespace velk::ui

#pragma once
// The application object (global `Application`) and the screen (`Screen`).
// Application holds the title that every message box carries, runs the
// message loop and is the error handler of last resort: every window
// procedure and callback of the framework hands its exceptions to
// HandleException, so no exception ever unwinds through a Windows frame.
#include <windows.h>

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "velk/ui/component.h"
#include "velk/ui/form.h"

namespace velk::ui {

// The test probe's program side lives in test builds only (velk::ui_probe,
// an object library the tests' programs link); what ships never carries it.
// Linked in, it hands the application its maker before the program starts;
// the maker gives nothing unless the environment asks for the probe.
class ProbeHost {
 public:
  virtual ~ProbeHost() = default;
};
using ProbeMaker = std::unique_ptr<ProbeHost> (*)();
void SetProbeMaker(ProbeMaker maker);

// The silent exception: it ends the event that raised it, and the
// application's handler shows nothing for it (the event has already told
// the user what went wrong).
class Abort : public std::exception {
 public:
  const char* what() const noexcept override { return "Abort"; }
};

class ApplicationClass : public Component {
 public:
  ApplicationClass();
  ~ApplicationClass() override;

  // Common controls; the test probe, in a test build that asks for it.
  void Initialize();

  const std::string& Title() const { return title_; }
  void SetTitle(std::string title) { title_ = std::move(title); }

  // Creates a form owned by the application, stores it in `reference` and
  // fires its OnCreate. The first form created is the main form.
  template <class T>
  void CreateForm(T*& reference) {
    T* form = new T(this);
    reference = form;
    if (!mainForm_) mainForm_ = form;
    form->DoCreate();
  }
  Form* MainForm() const { return mainForm_; }

  // Shows the main form and runs the message loop until the main form closes
  // or Terminate is called; then frees the forms and returns.
  void Run();
  // Lets the messages waiting now through, once.
  void ProcessMessages();
  // Asks the message loop to end once control returns to it.
  void Terminate();
  bool Terminated() const { return terminated_; }
  bool Running() const { return running_; }

  // Shows the error in a message box (error icon, titled with Title()), or
  // hands it to OnException when that is set; Abort is passed over in
  // silence. Never throws.
  void HandleException(const std::exception& error) noexcept;
  // Same, for an exception that is not a std::exception.
  void HandleUnknownException() noexcept;
  std::function<void(const std::exception&)> OnException;

  // The form that owns message boxes: the active form when it is shown,
  // else the main form when it is shown, else none.
  HWND MessageBoxOwner() const;
  Form* ActiveForm() const { return activeForm_; }

  // Translates and dispatches one message taken from the queue (shortcuts of
  // the form's menu and keyboard navigation between controls first).
  void HandleQueuedMessage(MSG& message);

  const char* ClassName() const override { return "Application"; }

 private:
  friend class Form;
  void SetActiveForm(Form* form) { activeForm_ = form; }
  void FormDestroyed(Form* form);

  std::string title_;
  Form* mainForm_ = nullptr;
  Form* activeForm_ = nullptr;
  bool terminated_ = false;
  bool running_ = false;
  std::unique_ptr<ProbeHost> probe_;
};

extern ApplicationClass Application;

enum Cursor : int { crDefault = 0, crArrow = -2, crIBeam = -4, crHourGlass = -11 };

class ScreenClass {
 public:
  Cursor GetCursor() const { return cursor_; }
  // Takes effect at once and holds over every window of the program until set back.
  void SetCursor(Cursor cursor);
  // The cursor to show while it is not crDefault.
  HCURSOR CursorHandle() const { return CursorHandle(cursor_); }
  // The handle of a cursor number: the standard ones, or one installed by
  // the program under a positive number.
  HCURSOR CursorHandle(Cursor cursor) const;
  // Installs `handle` as cursor number `cursor` (> 0), replacing the last one.
  void SetCursorHandle(Cursor cursor, HCURSOR handle);

 private:
  Cursor cursor_ = crDefault;
  std::map<int, HCURSOR> installed_;
};

extern ScreenClass Screen;

// Runs `body`; an exception is handed to Application.HandleException and
// `fallback` returned. For every callback that Windows calls.
template <class R, class F>
R Guarded(R fallback, F&& body) noexcept {
  try {
    return body();
  } catch (const std::exception& error) {
    Application.HandleException(error);
  } catch (...) {
    Application.HandleUnknownException();
  }
  return fallback;
}

// Makes sure the common controls are registered (once).
void InitCommonControlsOnce();

}  // namespace velk::ui

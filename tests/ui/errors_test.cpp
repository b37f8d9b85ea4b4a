// Errors raised inside window procedures, reflected notifications and timers
// reach the application's handler; none unwinds through a Windows frame (with
// DWARF unwinding that would end the test program).
#include <stdexcept>

#include "ui_fixture.h"

using namespace velk::ui;

namespace {

using Errors = FormTest;

TEST_F(Errors, RaisedInAWindowProcedureReachTheHandlerAndTheCallerGoesOn) {
  form->OnResize = [](Component*) { throw std::runtime_error("falha no redimensionamento"); };
  bool after = false;
  form->SetBounds(10, 10, 500, 400);  // WM_SIZE, inside the form's window procedure
  after = true;
  EXPECT_TRUE(after);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "falha no redimensionamento");
}

TEST_F(Errors, RaisedInAReflectedNotificationReachTheHandler) {
  auto* panel = new Panel(form, form);
  auto* button = new Button(form, panel);
  button->OnClick = [](Component*) { throw 42; };  // not even a std::exception
  SendMessageA(panel->Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button->Handle()), BN_CLICKED),
               reinterpret_cast<LPARAM>(button->Handle()));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Erro desconhecido.");
}

TEST_F(Errors, RaisedInATimerReachTheHandler) {
  auto* timer = new Timer(form);
  timer->SetInterval(10);
  int ticks = 0;
  timer->OnTimer = [&](Component* sender) {
    static_cast<Timer*>(sender)->SetEnabled(false);
    ++ticks;
    throw std::runtime_error("falha no temporizador");
  };
  ASSERT_TRUE(PumpUntil([&] { return !errors.empty(); }));
  EXPECT_EQ(errors[0], "falha no temporizador");
  EXPECT_EQ(ticks, 1);
}

TEST(ErrorHandler, ShowsTheMessageInAnErrorBoxTitledWithTheApplicationTitle) {
  std::vector<MessageBoxRequest> shown;
  MessageBoxHook previous = SetMessageBoxHook([&](const MessageBoxRequest& r) {
    shown.push_back(r);
    return MessageResult::Ok;
  });
  std::string title = Application.Title();
  Application.SetTitle("Velk - Eletrônica");
  Application.OnException = nullptr;

  Application.HandleException(std::runtime_error("Tabela não encontrada."));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "Velk - Eletrônica");
  EXPECT_EQ(shown[0].text, "Tabela não encontrada.");
  EXPECT_EQ(shown[0].kind, MessageKind::Error);
  EXPECT_EQ(shown[0].buttons, MessageButtons::Ok);

  // Questions default to Yes and No, and the answer comes back.
  SetMessageBoxHook([&](const MessageBoxRequest& r) {
    shown.push_back(r);
    return MessageResult::No;
  });
  EXPECT_EQ(ShowMessageBox("Restaurar?", MessageKind::Question), MessageResult::No);
  EXPECT_EQ(shown.back().buttons, MessageButtons::YesNo);
  EXPECT_EQ(ShowMessageBox("Restaurar?", MessageKind::Question, MessageButtons::OkCancel), MessageResult::No);
  EXPECT_EQ(shown.back().buttons, MessageButtons::OkCancel);

  // A hook that fails does not take the program down.
  SetMessageBoxHook([](const MessageBoxRequest&) -> MessageResult { throw std::runtime_error("hook"); });
  Application.HandleException(std::runtime_error("x"));

  SetMessageBoxHook(previous);
  Application.SetTitle(title);
}

}  // namespace

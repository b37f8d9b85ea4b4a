// Errors raised inside window procedures, reflected notifications and timers
// reach the application's handler; none unwinds through a Windows frame (with
// DWARF unwinding that would end the test program).
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui_fixture.h"

using namespace velk::ui;

namespace {

using Errors = FormTest;

TEST_F(Errors, RaisedInAWindowProcedureReachTheHandlerAndTheCallerGoesOn) {
  form->OnResize = [](Component*) { throw std::runtime_error("falha no redimensionamento"); };
  // WM_SIZE, inside the form's window procedure: the call returns normally
  // and the move it asked for is done.
  EXPECT_NO_THROW(form->SetBounds(10, 10, 500, 400));
  EXPECT_EQ(form->Width(), 500);
  EXPECT_EQ(form->Height(), 400);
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

// Message boxes go to `shown` and answer `answer`; the title, the hook and
// the error handler are given back however the test ends.
class ErrorHandler : public ::testing::Test {
 protected:
  void SetUp() override {
    previousHook = SetMessageBoxHook(Recording());
    previousTitle = Application.Title();
    previousOnException = Application.OnException;
    Application.SetTitle("Velk - Eletrônica");
    Application.OnException = nullptr;
  }
  void TearDown() override {
    SetMessageBoxHook(previousHook);
    Application.SetTitle(previousTitle);
    Application.OnException = previousOnException;
  }
  MessageBoxHook Recording() {
    return [this](const MessageBoxRequest& request) {
      shown.push_back(request);
      return answer;
    };
  }

  std::vector<MessageBoxRequest> shown;
  MessageResult answer = MessageResult::Ok;
  MessageBoxHook previousHook;
  std::string previousTitle;
  std::function<void(const std::exception&)> previousOnException;
};

TEST_F(ErrorHandler, ShowsTheMessageInAnErrorBoxTitledWithTheApplicationTitle) {
  Application.HandleException(std::runtime_error("Tabela não encontrada."));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "Velk - Eletrônica");
  EXPECT_EQ(shown[0].text, "Tabela não encontrada.");
  EXPECT_EQ(shown[0].kind, MessageKind::Error);
  EXPECT_EQ(shown[0].buttons, MessageButtons::Ok);
}

TEST_F(ErrorHandler, QuestionsDefaultToYesAndNoAndTheAnswerComesBack) {
  answer = MessageResult::No;
  EXPECT_EQ(ShowMessageBox("Restaurar?", MessageKind::Question), MessageResult::No);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown.back().buttons, MessageButtons::YesNo);
  EXPECT_EQ(ShowMessageBox("Restaurar?", MessageKind::Question, MessageButtons::OkCancel), MessageResult::No);
  EXPECT_EQ(shown.back().buttons, MessageButtons::OkCancel);
}

TEST_F(ErrorHandler, AFailingHookIsSurvivedAndTheNextErrorIsShown) {
  // HandleException is noexcept: the hook's error escaping it would end the program.
  int calls = 0;
  SetMessageBoxHook([&](const MessageBoxRequest&) -> MessageResult {
    ++calls;
    throw std::runtime_error("hook");
  });
  Application.HandleException(std::runtime_error("primeiro"));
  EXPECT_EQ(calls, 1);
  SetMessageBoxHook(Recording());
  Application.HandleException(std::runtime_error("segundo"));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "segundo");
}

}  // namespace

// The wizard under Wine: velk-wizard (a stub driver, managers and dialogs
// from its command line) driven through the probe. The tests' prefix has a
// 1024 x 768 screen.
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "velk/probe/client.h"

namespace {

using velk::probe::Client;
using velk::probe::Reply;
using velk::probe::Row;

// Gives a fresh base name in the temp folder on each call. The process id keeps separate test
// processes apart, and the static counter keeps calls within one process apart. For example, the
// third call in process 4242 ends in "velk-wizard-4242-3". Callers either add a suffix (".txt" for
// the output file) or create it as a folder.
std::string TempBase() {
  static int count = 0;
  char base[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, base);
  return std::string(base) + "velk-wizard-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++count);
}

// True only for an existing directory. A missing path (INVALID_FILE_ATTRIBUTES) or a plain file
// gives false, which is how the browser tests show that a refused or cancelled name left nothing
// behind.
bool IsFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Bottom-aligned windows have their expected top reduced by this height, so those checks follow
// the prefix's caption size instead of a fixed number.
int CaptionHeight() { return GetSystemMetrics(SM_CYCAPTION); }

// Each test drives one run of the harness. Start launches it with its own output file, probe
// commands read and press its controls, and Output waits for the end and reads what it printed.
// Each broadcast step prints one line, OK or the error it raised, and the run ends with a line of
// flags.
class Wizard : public ::testing::Test {
 protected:
  void SetUp() override {
    // The places below are those of a 1024 x 768 screen.
    ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    // Every expected place below is worked out for this screen size, so a different screen fails
    // here once instead of in every geometry check.
    ASSERT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
  }
  void TearDown() override {
    // A run left alive by a failed assertion is killed, so the next test's harness starts alone.
    if (client.Running()) client.Kill();
    DeleteFileA(out_.c_str());
  }

  // Starts the harness; waits until its probe answers.
  void Start(std::vector<std::string> arguments, bool waitReady = true) {
    // A second Start within one test, as in the browser loop, removes the previous run's output
    // before taking a new name.
    if (!out_.empty()) DeleteFileA(out_.c_str());
    out_ = TempBase() + ".txt";
    // The output path goes ahead of the test's own steps.
    arguments.insert(arguments.begin(), "--out=" + out_);
    ASSERT_TRUE(client.Start(velk::probe::WindowsPath(VELK_WIZARD_EXE), "", arguments));
    // Run passes false here: a harness whose steps need no one may end before its probe could ever
    // answer, so waiting for the probe would fail.
    if (waitReady) {
      ASSERT_TRUE(client.WaitReady());
    }
  }
  // Runs the harness through steps that need no one; what it printed.
  std::vector<std::string> Run(std::vector<std::string> arguments) {
    Start(std::move(arguments), false);
    // Returns only after the process ends, because Output waits for exit first.
    return Output();
  }
  // What the harness printed, once it has ended.
  std::vector<std::string> Output() {
    // If WaitExit yields no value, the expectation fails but whatever the file holds is still
    // read, so the comparison that follows shows the partial output.
    EXPECT_TRUE(client.WaitExit().has_value());
    // Read without text-mode translation, so each line compares exactly as the harness wrote it,
    // up to its '\n'.
    std::ifstream in(out_, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::string Get(const std::string& name, const std::string& property) {
    Reply reply = client.Send({"get", name, property});
    // A failed reply is recorded as a non-fatal failure and its Value is still returned, so the
    // test goes on to its next check.
    EXPECT_TRUE(reply) << name << " " << property << ": " << reply.error;
    return reply.Value();
  }
  Row GetRow(const std::string& name, const std::string& property) {
    Reply reply = client.Send({"get", name, property});
    EXPECT_TRUE(reply) << reply.error;
    // Bounds come back as one row of left, top, width and height. An empty Row stands for a reply
    // with no rows, and callers catch it by its size.
    return reply.rows.empty() ? Row{} : reply.rows[0];
  }
  void Do(const Row& command) {
    // Unlike Send, this goes through client.Command and stops the test on failure, for steps the
    // rest of the test depends on.
    Reply reply = client.Command(command);
    ASSERT_TRUE(reply) << command[0] << ": " << reply.error;
  }
  // Waits until the harness holds at its n-th "pause" step.
  bool WaitPaused(int n) {
    const std::string name = "HarnessPause" + std::to_string(n);
    // The harness is held at its n-th pause (counted from 1 in the order of the pause arguments)
    // while a control with this name answers, so the wait polls until one does.
    return client.WaitUntil([&] { return static_cast<bool>(client.Send({"get", name, "name"})); });
  }
  void Resume(int n) {
    ASSERT_TRUE(WaitPaused(n));
    // Closing that control releases the pause. Waiting for it first keeps a resume from running
    // ahead of the pause it names.
    Do({"close", "HarnessPause" + std::to_string(n)});
  }
  bool WaitFor(const std::string& name, const std::string& property, const std::string& value) {
    // Polls until the property's text equals value, for states the wizard reaches through its
    // message loop rather than at once.
    return client.WaitUntil([&] { return client.Send({"get", name, property}).Value() == value; });
  }

  Client client;
  std::string out_;
};

// ---- order and navigation ----

TEST_F(Wizard, PagesShowByOrderAndNextOnTheLastClosesWithOk) {
  // Created in the order 30, 10, 20.
  Start({"manager=before", "dialog=readme,manager=0", "dialog=welcome,manager=0", "dialog=license,manager=0",
         "broadcast=-980"});
  ASSERT_TRUE(WaitFor("BaseFormContainer", "text", "Bem vindo!"));
  // The first page shown is the lowest Order (10, the welcome page), not the first one created.
  EXPECT_EQ(Get("WelcomeForm", "Order"), "10");
  Do({"click", "WelcomeForm.ProceedBtn"});
  // Pages follow ascending Order: 10, then the licence at 20, then the readme at 30.
  EXPECT_EQ(Get("BaseFormContainer", "text"), "Contrato de Licen\xE7" "a de Software");
  EXPECT_EQ(Get("WelcomeForm", "visible"), "0");
  Do({"click", "LicenseForm.ProceedBtn"});
  EXPECT_EQ(Get("BaseFormContainer", "text"), "Informa\xE7\xF5" "es Importantes");
  // Back and forth again.
  Do({"click", "ReadmeForm.BackBtn"});
  // TabIndex counts pages from 0 in Order, so 1 is the licence page again after Back from the
  // readme.
  EXPECT_EQ(Get("BaseFormContainer", "TabIndex"), "1");
  Do({"click", "LicenseForm.ProceedBtn"});
  Do({"click", "ReadmeForm.ProceedBtn"});
  // Next on the last page closes the wizard. The single broadcast prints OK, followed by the flags
  // line.
  EXPECT_EQ(Output(), (std::vector<std::string>{"OK", "reboot=0 archiveabort=0 stopped=0"}));
}

TEST_F(Wizard, OnlyEnabledDialogsOfTheManagerAddPagesAndAManagerWithoutPagesShowsNothing) {
  // The licence is disabled, the readme belongs to another manager; the
  // bad-installation manager has no page at all.
  Start({"manager=before", "manager=good", "manager=bad", "dialog=welcome,manager=0",
         "dialog=license,manager=0,disabled", "dialog=readme,manager=1", "broadcast=-978", "broadcast=-980"});
  ASSERT_TRUE(WaitFor("BaseFormContainer", "text", "Bem vindo!"));
  Do({"click", "WelcomeForm.ProceedBtn"});
  // The disabled licence leaves welcome as the only page of its manager, so one Next ends the run
  // and both broadcasts print OK.
  EXPECT_EQ(Output(), (std::vector<std::string>{"OK", "OK", "reboot=0 archiveabort=0 stopped=0"}));
}

TEST_F(Wizard, NextClosesWhenTheLaterPagesAreSkipped) {
  // Without a main link group the Start-menu page (order 60) is skipped.
  Start({"--folder-pages", "manager=before", "dialog=welcome,manager=0", "broadcast=-980"});
  ASSERT_TRUE(WaitFor("BaseFormContainer", "text", "Bem vindo!"));
  // The destination page exists with Order 45 even though no dialog argument made it; the only
  // other argument is --folder-pages.
  EXPECT_EQ(Get("SelectDestinationForm", "Order"), "45");
  Do({"click", "WelcomeForm.ProceedBtn"});
  EXPECT_EQ(Get("BaseFormContainer", "text"), "Escolha o diret\xF3rio de instala\xE7\xE3o");
  // Back on the destination page, Next again, then past the skipped page.
  Do({"click", "SelectDestinationForm.BackBtn"});
  // Index 0 is the welcome page, and the destination page follows it as 1.
  EXPECT_EQ(Get("BaseFormContainer", "TabIndex"), "0");
  Do({"click", "WelcomeForm.ProceedBtn"});
  Do({"click", "SelectDestinationForm.ProceedBtn"});
  // Next on the destination page ends the run, because the Order-60 page is skipped. Only the
  // first line is checked.
  EXPECT_EQ(Output().front(), "OK");
}

TEST_F(Wizard, TheStartMenuPageShowsWithAMainLinkGroup) {
  Start({"--folder-pages", "manager=before", "linkgroup", "broadcast=-980"});
  // Here index 0 is the destination page, since no welcome dialog was made.
  ASSERT_TRUE(WaitFor("BaseFormContainer", "TabIndex", "0"));
  Do({"click", "SelectDestinationForm.ProceedBtn"});
  // Index 1 is the Start-menu page, present because of the linkgroup argument.
  EXPECT_EQ(Get("BaseFormContainer", "TabIndex"), "1");
  EXPECT_EQ(Get("SelectFolderForm.ExistingFolders", "text"), "Pastas Existentes");
  Do({"settext", "SelectFolderForm.FolderEdit", "Velk"});
  Do({"click", "SelectFolderForm.ProceedBtn"});
  const std::vector<std::string> lines = Output();
  // Three lines are expected: the broadcast's OK, the link group chosen, and the flags.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "OK");
  // The typed folder goes under the Programs menu.
  EXPECT_EQ(lines[1], "linkgroup \\Velk");
}

TEST_F(Wizard, APageWithoutAManagerShowsAloneOnItsOwnCode) {
  // The welcome dialog found the manager when it was made and leaves it.
  Start({"manager=before", "dialog=welcome,manager=none", "broadcast=-980", "broadcast=-982"});
  // Without the container, the welcome form is itself the window. It has no Back button, is kept
  // topmost, and BaseFormContainer does not answer at all.
  ASSERT_TRUE(WaitFor("WelcomeForm", "visible", "1"));
  EXPECT_EQ(Get("WelcomeForm", "text"), "Bem vindo!");
  EXPECT_EQ(Get("WelcomeForm.BackBtn", "visible"), "0");
  EXPECT_EQ(Get("WelcomeForm", "topmost"), "1");
  EXPECT_FALSE(client.Send({"get", "BaseFormContainer", "name"}));
  Do({"click", "WelcomeForm.ProceedBtn"});
  EXPECT_EQ(Output(), (std::vector<std::string>{"OK", "OK", "reboot=0 archiveabort=0 stopped=0"}));
}

TEST_F(Wizard, ASilentAbortEndsAStandAlonePageQuietly) {
  // With silent set, nothing needs pressing, so Run just waits for the end without using the
  // probe.
  EXPECT_EQ(Run({"dialog=welcome,manager=none,silent", "broadcast=-982"}),
            (std::vector<std::string>{"OK", "reboot=0 archiveabort=0 stopped=0"}));
}

TEST_F(Wizard, TheChangeDiskManagerChecksItsParameter) {
  // Without a change-disk form nothing is checked; with one, each fault.
  EXPECT_EQ(Run({"manager=disk", "broadcast=-993"}).front(), "OK");
  // With the form, each broadcast's parameter fault gives its own line, in order: no parameter,
  // then a message, a list, and a pair where something else is needed.
  EXPECT_EQ(Run({"--change-disk", "manager=disk", "broadcast=-993", "broadcast=-993,po=message",
                 "broadcast=-993,po=list", "broadcast=-993,po=pair"}),
            (std::vector<std::string>{
                          "The ParameterObject is Nil in the TDialogManager. Cannot show the change disk form",
                          "TChangeDiskDlg--PO is not a TList object",
                          "TChangeDiskDlg--Not engouh parameters for status event",
                          "TChangeDiskDlg says bad first parameter", "reboot=0 archiveabort=0 stopped=0"}));
}

// ---- geometry ----

TEST_F(Wizard, TheWizardSitsAtTheCentreAndBottomRightWithItsOffsets) {
  // position=5 with x=10,y=20 places the good manager's page at the bottom right, offset 10 pixels
  // from the right and 20 from the bottom.
  Start({"manager=before", "manager=good,position=5,x=10,y=20", "dialog=welcome,manager=0", "dialog=good,manager=1",
         "broadcast=-980", "broadcast=-979"});
  ASSERT_TRUE(WaitFor("BaseFormContainer", "text", "Bem vindo!"));
  // Centred: 273 = (1024 - 478) / 2, and 186 is half of 768 - 395 = 373 with the fraction dropped.
  EXPECT_EQ(GetRow("BaseFormContainer", "bounds"), (Row{"273", "186", "478", "395"}));
  Do({"click", "WelcomeForm.ProceedBtn"});
  ASSERT_TRUE(WaitFor("BaseFormContainer", "text", "Instala\xE7\xE3o terminada"));
  // Bottom right: the left edge is 1024 - 478 - 10 = 536. The top also subtracts the caption; with
  // a 19-pixel caption it is 768 - 19 - 395 - 20 = 334.
  const int left = 1024 - 478 - 10, top = 768 - CaptionHeight() - 395 - 20;
  EXPECT_EQ(GetRow("BaseFormContainer", "bounds"),
            (Row{std::to_string(left), std::to_string(top), "478", "395"}));
  Do({"click", "GoodInstallForm.FinishBtn"});
  // Two broadcasts and the flags give three lines.
  EXPECT_EQ(Output().size(), 3u);
}

// ---- close and cancel ----

TEST_F(Wizard, OnlyAConfirmedCancelClosesTheWizard) {
  // --confirm=no makes the confirmation answer no. Of the three close attempts below, only one
  // asks, as the single ConfirmCancel line in the expected output shows.
  Start({"--confirm=no", "manager=before", "dialog=welcome,manager=0", "dialog=license,manager=0", "broadcast=-980"});
  ASSERT_TRUE(WaitFor("BaseFormContainer", "text", "Bem vindo!"));
  // Closed as by the system: refused. (Whether a close slipped through is
  // read from the run's end below: a wizard that closed would have ended
  // the run with the user's abort before Next was pressed.)
  Do({"wmclose", "BaseFormContainer"});
  // The close is posted, so Settle lets it be handled before visibility is read.
  ASSERT_TRUE(client.Settle());
  EXPECT_EQ(Get("BaseFormContainer", "visible"), "1");
  // Cancel refused by the driver: the page stays.
  Do({"click", "WelcomeForm.CancelBtn"});
  EXPECT_EQ(Get("BaseFormContainer", "visible"), "1");
  EXPECT_EQ(Get("BaseFormContainer", "TabIndex"), "0");
  // Return on the current page presses its own Next, once.
  Do({"postkey", "WelcomeForm.ProceedBtn", "return"});
  ASSERT_TRUE(client.Settle());
  EXPECT_EQ(Get("BaseFormContainer", "TabIndex"), "1");
  EXPECT_EQ(Get("BaseFormContainer", "visible"), "1");
  Do({"wmclose", "BaseFormContainer"});
  ASSERT_TRUE(client.Settle());
  EXPECT_EQ(Get("BaseFormContainer", "visible"), "1");
  // Next on the last page is what ends the wizard, with OK.
  Do({"click", "LicenseForm.ProceedBtn"});
  EXPECT_EQ(Output(), (std::vector<std::string>{"ConfirmCancel no", "OK", "reboot=0 archiveabort=0 stopped=0"}));
}

TEST_F(Wizard, AConfirmedCancelEndsWithTheUsersAbort) {
  Start({"manager=before", "dialog=welcome,manager=0", "dialog=license,manager=0", "broadcast=-980"});
  ASSERT_TRUE(WaitFor("BaseFormContainer", "text", "Bem vindo!"));
  // Escape posted to the page acts as Cancel. With no --confirm argument the answer is yes, and
  // the broadcast's line becomes abort instead of OK.
  Do({"postkey", "WelcomeForm.ProceedBtn", "escape"});
  EXPECT_EQ(Output(), (std::vector<std::string>{"ConfirmCancel yes", "abort", "reboot=0 archiveabort=0 stopped=0"}));
}

// ---- the Portuguese pages ----

TEST_F(Wizard, TheOpeningPagesInPortuguese) {
  // The licence text comes from lines=, whose items are split at '|'. The control then shows them
  // joined by CR LF.
  Start({"manager=before", "dialog=welcome,manager=0", "dialog=license,manager=0,lines=Cl\xE1usula 1|Cl\xE1usula 2",
         "broadcast=-980"});
  ASSERT_TRUE(WaitFor("BaseFormContainer", "text", "Bem vindo!"));
  EXPECT_EQ(Get("WelcomeForm.BackBtn", "visible"), "0");
  EXPECT_EQ(Get("WelcomeForm.ProceedBtn", "text"), "Pr\xF3ximo>");
  EXPECT_EQ(Get("WelcomeForm.CancelBtn", "text"), "Cancelar");
  EXPECT_EQ(Get("WelcomeForm.Label1", "text"), "Este programa instalar\xE1 o software em seu computador.");
  // An rfind at position 0 tests for a prefix only, since the label goes on past this sentence.
  EXPECT_EQ(Get("WelcomeForm.Label2", "text").rfind("Recomendamos fechar todos os programas do Windows", 0), 0u);
  EXPECT_EQ(Get("WelcomeForm.Label3", "text"), "Selecione a tecla Pr\xF3ximo para continuar com a instala\xE7\xE3o.");
  for (const char* control : {"WelcomeForm.Label1", "WelcomeForm.ProceedBtn", "BaseFormContainer"})
    EXPECT_EQ(Get(control, "charset"), "0") << control;
  Do({"click", "WelcomeForm.ProceedBtn"});
  EXPECT_EQ(Get("LicenseForm.BackBtn", "visible"), "1");
  EXPECT_EQ(Get("LicenseForm.Agreement", "readonly"), "1");
  EXPECT_EQ(Get("LicenseForm.Agreement", "text"), "Cl\xE1usula 1\r\nCl\xE1usula 2");
  Do({"click", "LicenseForm.ProceedBtn"});
  // Called only to wait for the run's end before TearDown.
  Output();
}

TEST_F(Wizard, TheGoodPageAloneShowsOnlyFinishFocused) {
  Start({"manager=good", "dialog=good,manager=0", "broadcast=-979"});
  ASSERT_TRUE(WaitFor("BaseFormContainer", "text", "Instala\xE7\xE3o terminada"));
  EXPECT_EQ(Get("GoodInstallForm.BackBtn", "visible"), "0");
  EXPECT_EQ(Get("GoodInstallForm.ProceedBtn", "visible"), "0");
  EXPECT_EQ(Get("GoodInstallForm.FinishBtn", "visible"), "1");
  EXPECT_EQ(Get("GoodInstallForm.FinishBtn", "text"), "Terminar");
  // Focus arrives after the page is shown, so this polls instead of reading once.
  EXPECT_TRUE(WaitFor("GoodInstallForm.FinishBtn", "focused", "1"));
  Do({"click", "GoodInstallForm.FinishBtn"});
  EXPECT_EQ(Output().front(), "OK");
}

TEST_F(Wizard, TheRebootPageStartsOnYesWhenNeededAndNoClearsIt) {
  Start({"--reboot", "manager=reboot", "dialog=reboot,manager=0", "broadcast=-987"});
  ASSERT_TRUE(WaitFor("BaseFormContainer", "text", "Reiniciar o Windows"));
  // --reboot marks a reboot as needed, so the group starts on its first item.
  EXPECT_EQ(Get("RebootForm.RG", "itemindex"), "0");
  // The items are picked by their Portuguese texts.
  ASSERT_TRUE(client.Send({"select", "RebootForm.RG", "Sim, desejo reiniciar o Windows."}));
  Do({"select", "RebootForm.RG", "N\xE3o desejo reiniciar o Windows."});
  EXPECT_EQ(Get("RebootForm.RG", "itemindex"), "1");
  Do({"click", "RebootForm.FinishBtn"});
  // Choosing No clears the flag, which the flags line shows as reboot=0.
  EXPECT_EQ(Output(), (std::vector<std::string>{"OK", "reboot=0 archiveabort=0 stopped=0"}));
}

// ---- copy and status ----

TEST_F(Wizard, FileStatusesFeedTheCopyFormAndItsCancelRaisesBothFlags) {
  // Dialogs name their manager by its index from 0, in the order of the manager arguments, so the
  // copy form belongs to the third one. The first broadcast carries no parameter and prints the
  // nil-PO error.
  Start({"manager=before", "manager=good", "manager=copy", "dialog=copy,manager=2", "broadcast=-998",
         "broadcast=-998,po=file,name=velkapp.exe,file=40,overall=15", "pause",
         "broadcast=-998,po=file,name=tabela.db,file=70,overall=60", "pause", "broadcast=-979", "pause"});
  ASSERT_TRUE(WaitPaused(1));
  EXPECT_EQ(Get("CopyFileForm.lblCopyingFile", "text"), "velkapp.exe");
  // file= feeds the first bar and overall= the second.
  EXPECT_EQ(Get("CopyFileForm.ProgressBar1", "position"), "40");
  EXPECT_EQ(Get("CopyFileForm.ProgressBar2", "position"), "15");
  EXPECT_EQ(Get("CopyFileForm.Label2", "text"), "Andamento total");
  // Centred across the screen at (1024 - 474) / 2 = 275, with its bottom 30 pixels above the
  // screen's once the caption is taken off.
  const int top = 768 - CaptionHeight() - 146 - 30;
  EXPECT_EQ(GetRow("CopyFileForm", "bounds"), (Row{"275", std::to_string(top), "474", "146"}));
  Resume(1);
  ASSERT_TRUE(WaitPaused(2));
  EXPECT_EQ(Get("CopyFileForm.lblCopyingFile", "text"), "tabela.db");
  EXPECT_EQ(Get("CopyFileForm.ProgressBar1", "position"), "70");
  EXPECT_EQ(Get("CopyFileForm.ProgressBar2", "position"), "60");
  // Cancel on the copy form while paused is confirmed (yes) and ends with archiveabort=1 and
  // stopped=1 in the flags.
  Do({"click", "CopyFileForm.CancelBtn"});
  Resume(2);
  // The after-install code closes the copy form even without the copy's end.
  ASSERT_TRUE(WaitPaused(3));
  // The form is gone entirely: the probe no longer finds a control with that name.
  EXPECT_FALSE(client.Send({"get", "CopyFileForm", "visible"}));
  Resume(3);
  EXPECT_EQ(Output(), (std::vector<std::string>{"DialogManager3 got a nil PO parameter", "OK", "OK",
                                                "ConfirmCancel yes", "OK", "reboot=0 archiveabort=1 stopped=1"}));
}

TEST_F(Wizard, TheStatusWindowShowsTheTopOfItsStack) {
  Start({"dialog=status", "broadcast=-973", "broadcast=-974,po=message,text=Copying installation files", "pause",
         "broadcast=-974,po=message,text=B", "pause", "broadcast=-973", "pause", "broadcast=-973", "pause",
         "broadcast=-973", "broadcast=-974", "broadcast=-974,po=file", "broadcast=-988,po=file"});
  // Translated, sized to its text and centred on the screen; the label
  // centred in the window.
  auto checkPlace = [&]() -> int {
    // Left is the rounded half of the spare width, so a 428-wide window sits at (1024 - 428) / 2 =
    // 298. The label is centred in 58 pixels; nearbyint rounds half to even, so a 13-pixel label
    // sits at 22 for 22.5.
    const Row form = GetRow("InstallStatusForm", "bounds"), label = GetRow("InstallStatusForm.lblMessage", "bounds");
    EXPECT_EQ(form.size(), 4u);
    EXPECT_EQ(label.size(), 4u);
    // -1 makes the width comparisons below fail when bounds are missing.
    if (form.size() != 4 || label.size() != 4) return -1;
    const int width = std::stoi(form[2]);
    EXPECT_EQ(std::stoi(form[0]), static_cast<int>(std::nearbyint((1024 - width) / 2.0)));
    EXPECT_EQ(std::stoi(label[1]), static_cast<int>(std::nearbyint((58 - std::stoi(label[3])) / 2.0)));
    return width;
  };
  ASSERT_TRUE(WaitPaused(1));
  EXPECT_EQ(Get("InstallStatusForm.lblMessage", "text"), "Copiar os arquivos de instala\xE7\xE3o");
  EXPECT_EQ(Get("InstallStatusForm", "visible"), "1");
  const int longWidth = checkPlace();
  Resume(1);
  ASSERT_TRUE(WaitPaused(2));
  EXPECT_EQ(Get("InstallStatusForm.lblMessage", "text"), "B");
  // The shorter text gives a narrower window.
  EXPECT_LT(checkPlace(), longWidth);
  Resume(2);
  ASSERT_TRUE(WaitPaused(3));
  EXPECT_EQ(Get("InstallStatusForm.lblMessage", "text"), "Copiar os arquivos de instala\xE7\xE3o");
  EXPECT_EQ(Get("InstallStatusForm", "visible"), "1");
  // Back on the first message, the window takes its first width again.
  EXPECT_EQ(checkPlace(), longWidth);
  Resume(3);
  ASSERT_TRUE(WaitPaused(4));
  // The next step after the first message leaves nothing to show, so the window hides.
  EXPECT_EQ(Get("InstallStatusForm", "visible"), "0");
  Resume(4);
  // A pop before any push and one on an empty stack do nothing.
  EXPECT_EQ(Output(), (std::vector<std::string>{"OK", "OK", "OK", "OK", "OK", "OK", "status1 got a nil PO parameter",
                                                "The PO object passed to status1 is not a TMessageParameter object",
                                                "OK", "reboot=0 archiveabort=0 stopped=0"}));
}

TEST_F(Wizard, TheCopyFormClosesBeforeTheFailurePageWhateverOrderTheManagersAreMadeIn) {
  // The copy's manager made before the failure page's: the code reaches the
  // failure page's first.
  Start({"manager=copy", "manager=bad", "dialog=copy,manager=0", "dialog=bad,manager=1",
         "broadcast=-998,po=file,name=velkapp.exe,file=40,overall=15", "pause", "broadcast=-978"});
  ASSERT_TRUE(WaitPaused(1));
  EXPECT_EQ(Get("CopyFileForm", "visible"), "1");
  Resume(1);
  ASSERT_TRUE(WaitFor("BaseFormContainer", "text", "Instala\xE7\xE3o Incompleta"));
  // The failure page appears only once the copy form is gone.
  EXPECT_FALSE(client.Send({"get", "CopyFileForm", "visible"}));
  Do({"click", "BadInstallForm.FinishBtn"});
  EXPECT_EQ(Output(), (std::vector<std::string>{"OK", "OK", "reboot=0 archiveabort=0 stopped=0"}));
}

TEST_F(Wizard, TheStatusWindowStaysOnTheScreenAndItsTextInsideIt) {
  // Wider than the window's first 428 pixels; a path far wider than the
  // screen; a long text without a path.
  const std::string wide = "Registrando C:\\Program Files\\Marbeck\\VelkE 300 Pro\\Dados\\Transistores.db e Diodos";
  std::string deep = "Registrando C:\\Program Files\\Marbeck\\VelkE 300 Pro";
  for (int i = 1; i <= 26; ++i) deep += "\\Pasta de dados " + std::to_string(i);
  deep += "\\Transistores.db";
  // Long enough that the path cannot fit on the screen and has to be shortened.
  ASSERT_GE(deep.size(), 500u);
  std::string words = "Aguarde";
  for (int i = 0; i < 70; ++i) words += " enquanto";
  Start({"dialog=status", "broadcast=-974,po=message,text=" + wide, "pause", "broadcast=-974,po=message,text=" + deep,
         "pause", "broadcast=-974,po=message,text=" + words, "pause"});
  const auto bounds = [&](const std::string& name) {
    const Row row = GetRow(name, "bounds");
    std::vector<int> b;
    for (const std::string& v : row) b.push_back(std::stoi(v));
    // A missing row counts as a failure, and zeros are returned so the caller's indexing stays in
    // range.
    if (b.size() != 4) ADD_FAILURE() << name << " has no bounds";
    return b.size() == 4 ? b : std::vector<int>{0, 0, 0, 0};
  };
  // On the screen, the message panel across the window, the label inside
  // the panel's 5-pixel border.
  auto checkInside = [&](const char* what) {
    const std::vector<int> form = bounds("InstallStatusForm"), panel = bounds("InstallStatusForm.pnlMessage"),
                           label = bounds("InstallStatusForm.lblMessage");
    EXPECT_GE(form[0], 0) << what;
    EXPECT_GE(form[1], 0) << what;
    EXPECT_LE(form[0] + form[2], 1024) << what;
    EXPECT_LE(form[1] + form[3], 768) << what;
    // The panel reaches to within 2 pixels of the window's right edge.
    EXPECT_GE(panel[0] + panel[2], form[2] - 2) << what;  // but for the back panel's bevel
    EXPECT_GE(label[0], 5) << what;
    EXPECT_LE(label[0] + label[2], panel[2] - 5) << what;
    EXPECT_GE(label[1], 0) << what;
    EXPECT_LE(label[1] + label[3], panel[3]) << what;
    return form;
  };
  ASSERT_TRUE(WaitPaused(1));
  EXPECT_EQ(Get("InstallStatusForm.lblMessage", "text"), wide);
  // The window grows past its 428-pixel starting width to fit the text.
  EXPECT_GT(checkInside("wide")[2], 428);
  Resume(1);
  ASSERT_TRUE(WaitPaused(2));
  // The path loses folders in its middle and keeps its ends.
  const std::string shown = Get("InstallStatusForm.lblMessage", "text");
  EXPECT_EQ(shown.rfind("Registrando C:\\Program Files\\", 0), 0u) << shown;
  EXPECT_NE(shown.find("\\...\\"), std::string::npos) << shown;
  // 16 is the length of "\Transistores.db": one backslash, twelve letters, and ".db".
  EXPECT_EQ(shown.substr(shown.size() - 16), "\\Transistores.db") << shown;
  checkInside("deep");
  Resume(2);
  ASSERT_TRUE(WaitPaused(3));
  // Wrapped whole, the window taller.
  EXPECT_EQ(Get("InstallStatusForm.lblMessage", "text"), words);
  // Wrapping makes the window taller than its usual 58 pixels.
  EXPECT_GT(checkInside("words")[3], 58);
  EXPECT_GT(bounds("InstallStatusForm.lblMessage")[3], 30);
  Resume(3);
  // Three broadcasts and the flags give four lines.
  EXPECT_EQ(Output().size(), 4u);
}

TEST_F(Wizard, DownloadStatusesNeedTheirOwnParameter) {
  // The bare broadcast prints the nil-parameter error, the file parameter prints the type error,
  // and only the download parameter is taken.
  Start({"manager=copy", "dialog=copy,manager=0", "broadcast=-988", "broadcast=-988,po=file",
         "broadcast=-988,po=download,name=setup.1,file=35", "pause"});
  ASSERT_TRUE(WaitPaused(1));
  EXPECT_EQ(Get("CopyFileForm.lblCopyingFile", "text"), "setup.1");
  EXPECT_EQ(Get("CopyFileForm.ProgressBar1", "position"), "35");
  // A download shows the transfer picture on the copy form.
  EXPECT_EQ(Get("CopyFileForm.TransferBitmap", "visible"), "1");
  Resume(1);
  EXPECT_EQ(Output(), (std::vector<std::string>{"DialogManager1 got a nil PO parameter",
                                                "The PO object passed to DialogManager1 is not a TDownloadStatusParameter object",
                                                "OK", "reboot=0 archiveabort=0 stopped=0"}));
}

// ---- the folder browser ----

class Browser : public Wizard {
 protected:
  // Each test gets a fresh base folder holding an empty "a".
  void SetUp() override {
    Wizard::SetUp();
    base = TempBase();
    ASSERT_TRUE(CreateDirectoryA(base.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((base + "\\a").c_str(), nullptr));
  }
  void TearDown() override {
    Wizard::TearDown();
    // Folders are removed deepest first, because RemoveDirectoryA removes only empty folders;
    // names a test did not create simply fail.
    for (const char* sub : {"\\x\\y\\z", "\\x\\y", "\\x", "\\a\\novo", "\\a"}) RemoveDirectoryA((base + sub).c_str());
    RemoveDirectoryA(base.c_str());
  }
  // The open browser's rows by item number.
  std::vector<Row> Dialog() { return client.Send({"dialog"}).rows; }
  // Returns the row whose first field is the item number in decimal, or an empty Row when the
  // browser lists none.
  Row Item(int id) {
    for (const Row& row : Dialog())
      if (!row.empty() && row[0] == std::to_string(id)) return row;
    return {};
  }
  bool WaitBrowser() {
    // Ready once the probe reports an open dialog and the path edit's row carries its text.
    return client.WaitUntil([&] { return client.Send({"dialog"}).Value() == "open" && Item(kPathEdit).size() > 2; });
  }
  // "" while no browser is open (between two browses).
  std::string PathEditText() {
    const Row edit = Item(kPathEdit);
    // The text is the row's third field.
    return edit.size() > 2 ? edit[2] : "";
  }

  // Item numbers of the browser's path edit and create button, as the probe lists them.
  static constexpr int kPathEdit = 0x7F02, kCreateButton = 0x7F01;
  std::string base;
};

TEST_F(Browser, StartsOnTheNearestFolderAndTakesATypedPathCreatingIt) {
  // Neither b nor c exists, so the browser opens on the nearest existing folder, base\a.
  Start({"browse=" + base + "\\a\\b\\c"});
  ASSERT_TRUE(WaitBrowser());
  ASSERT_TRUE(client.WaitUntil([&] { return PathEditText() == base + "\\a"; })) << PathEditText();
  // The edit below the shortened tree; the tree keeps its selection shown.
  Row tree;
  for (const Row& row : Dialog())
    if (row.size() > 9 && row[1] == "SysTreeView32") tree = row;
  ASSERT_FALSE(tree.empty());
  // The path edit's row places it 15 pixels past the tree, in the fields compared here.
  EXPECT_EQ(std::stoi(Item(kPathEdit)[6]), std::stoi(tree[8]) + 15);
  // 0x20 is TVS_SHOWSELALWAYS in the tree's style field.
  EXPECT_NE(std::stoul(tree[9], nullptr, 16) & 0x20, 0u);
  EXPECT_EQ(Item(kCreateButton)[3], "1");

  Do({"dialogtype", std::to_string(kPathEdit), base + "\\x\\y\\z"});
  Do({"dialogclick", "OK"});
  // OK on a typed path that does not exist creates every missing level and returns true with the
  // path.
  EXPECT_EQ(Output().front(), "true " + base + "\\x\\y\\z");
  EXPECT_TRUE(IsFolder(base + "\\x\\y\\z"));
}

TEST_F(Browser, ARelativePathIsNotTaken) {
  Start({"browse=" + base + "\\a"});
  ASSERT_TRUE(WaitBrowser());
  Do({"dialogtype", std::to_string(kPathEdit), "rel"});
  Do({"dialogclick", "OK"});
  const std::vector<std::string> lines = Output();
  // Refused: the run ends with false, and nothing named rel is made in the current folder.
  EXPECT_EQ(lines.front().rfind("false", 0), 0u) << lines.front();
  EXPECT_FALSE(IsFolder("rel"));
}

TEST_F(Browser, ANewFolderReopensTheBrowserOnIt) {
  Start({"browse=" + base + "\\a"});
  ASSERT_TRUE(WaitBrowser());
  ASSERT_TRUE(client.WaitUntil([&] { return PathEditText() == base + "\\a"; })) << PathEditText();
  // The first row's third field identifies the open browser; it is compared below to show a new
  // browser was opened.
  const std::string firstBrowser = client.Send({"dialog"}).rows.at(0).at(2);
  const Row create = Item(kCreateButton);
  ASSERT_GT(create.size(), 2u) << client.Send({"dialog"}).rows.size();
  Do({"dialogclick", create[2]});
  // Our own input box.
  ASSERT_TRUE(client.WaitUntil([&] { return Item(101).size() > 2; }));
  Do({"dialogset", "101", "novo"});
  // Item 1 is IDOK of the input box.
  Do({"dialogpress", "1"});
  ASSERT_TRUE(client.WaitUntil([&] { return Item(kPathEdit).size() > 2 && PathEditText() == base + "\\a\\novo"; }));
  EXPECT_TRUE(IsFolder(base + "\\a\\novo"));
  EXPECT_NE(client.Send({"dialog"}).rows.at(0).at(2), firstBrowser);
  Do({"dialogclick", "Cancelar"});
  // Cancel returns false with the folder the browser was last on, which is the new one.
  EXPECT_EQ(Output().front(), "false " + base + "\\a\\novo");
}

// A name that would leave the folder, or a device name that no folder can
// bear, is refused and the browse goes on.
TEST_F(Browser, NamesThatLeaveTheFolderOrNameADeviceAreRefused) {
  // Each name gets its own run; Start removes the previous run's output.
  for (const std::string name : {"..\\fora", "con"}) {
    Start({"browse=" + base + "\\a"});
    ASSERT_TRUE(WaitBrowser());
    ASSERT_TRUE(client.WaitUntil([&] { return PathEditText() == base + "\\a"; }));
    Do({"dialogclick", Item(kCreateButton).at(2)});
    ASSERT_TRUE(client.WaitUntil([&] { return Item(101).size() > 2; }));
    Do({"dialogset", "101", name});
    Do({"dialogpress", "1"});
    ASSERT_TRUE(client.WaitUntil([&] { return Item(kPathEdit).size() > 2; })) << name;
    // Settle lets any folder creation finish before the check below.
    ASSERT_TRUE(client.Settle());
    // "..\fora" from base\a would land at base\fora.
    EXPECT_FALSE(IsFolder(base + "\\fora"));
    Do({"dialogclick", "Cancelar"});
    EXPECT_EQ(Output().front(), "false " + base + "\\a") << name;
  }
}

TEST_F(Browser, AFolderThatCannotBeMadeEndsTheBrowseWithItsError) {
  // A file where a folder of the typed path would go.
  const std::string file = base + "\\a\\arquivo";
  // A plain file named like a folder in the typed path makes creating "sub" under it impossible.
  std::ofstream(file) << "x";
  Start({"browse=" + base + "\\a"});
  ASSERT_TRUE(WaitBrowser());
  Do({"dialogtype", std::to_string(kPathEdit), file + "\\sub"});
  Do({"dialogclick", Item(kCreateButton).at(2)});
  const std::vector<std::string> lines = Output();
  // The browse ends with the error naming the first path that could not be made a folder.
  EXPECT_EQ(lines.front(), "error Unable to create directory " + file);
  DeleteFileA(file.c_str());
}

TEST_F(Browser, BrowsingFromAMissingDestinationLeavesNoFolderBehind) {
  const std::string missing = base + "\\n1\\n2";
  // --dest starts the destination page on two folder levels that do not exist.
  Start({"--folder-pages", "--dest=" + missing, "manager=before", "broadcast=-980"});
  ASSERT_TRUE(WaitFor("BaseFormContainer", "TabIndex", "0"));
  EXPECT_EQ(Get("SelectDestinationForm.edDestDir", "text"), missing);
  ASSERT_TRUE(client.Send({"click", "SelectDestinationForm.BrowseBtn"}));
  ASSERT_TRUE(WaitBrowser());
  ASSERT_TRUE(client.WaitUntil([&] { return PathEditText() == missing; }));
  Do({"dialogclick", "Cancelar"});
  // Waiting for "none" makes sure the browser has closed before checking the disk.
  ASSERT_TRUE(client.WaitUntil([&] { return client.Send({"dialog"}).Value() == "none"; }));
  ASSERT_TRUE(client.Settle());
  EXPECT_FALSE(IsFolder(base + "\\n1\\n2"));
  // Browsing from a missing path neither creates it nor leaves its parent behind.
  EXPECT_FALSE(IsFolder(base + "\\n1"));
  Do({"click", "SelectDestinationForm.CancelBtn"});
  // The line after the confirmation is the broadcast's, abort.
  EXPECT_EQ(Output().at(1), "abort");
}

}  // namespace

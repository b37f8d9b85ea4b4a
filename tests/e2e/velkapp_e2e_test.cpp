// velkapp started in a fresh folder and driven through the probe, as a user
// would see it: the main window, its menu and tabs, and the error path.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "e2e_support.h"
#include "velk/probe/client.h"

using velk::probe::Client;
using velk::probe::Reply;
using velk::probe::Row;
using velk::probe::Rows;

namespace {

constexpr char kTitle[] = "Velk - Eletrônica";

// Each test gets a new program folder with velkapp started in it and its start-up finished;
// TearDown kills the program rather than closing it, so a box left open or unsaved work cannot
// hold up the next test.
class Velkapp : public ::testing::Test {
 protected:
  // Order matters: WaitReady makes sure the probe window exists before any Get is sent. Waiting
  // for Aviso comes last because the notices appear only at the end of the start-up, so tests
  // never read the counts or tabs while start-up is still running.
  void SetUp() override {
    folder_ = e2e::NewProgramFolder();
    ASSERT_TRUE(app.Start(velk::probe::WindowsPath(VELKAPP_EXE), folder_)) << GetLastError();
    ASSERT_TRUE(app.WaitReady()) << "no probe window";
    // The start-up is over once the notices show.
    ASSERT_TRUE(app.WaitUntil([&] { return Get("Aviso", "visible") == "1"; }));
  }
  void TearDown() override {
    app.Kill();
    e2e::DeleteTree(folder_);
  }

  std::string Get(const std::string& name, const std::string& property) {
    return app.Send({"get", name, property}).Value();
  }
  // Each row holds one tab: its sheet's name, its caption and a 1 or 0 for the active page. A
  // failed reply is recorded as a test failure, but its rows are still returned so the comparison
  // also reports.
  Rows Tabs(const std::string& pageControl) {
    Reply reply = app.Send({"tabs", pageControl});
    EXPECT_TRUE(reply) << pageControl << ": " << reply.error;
    return reply.rows;
  }
  // Keeps column 1 (the caption) of each row; row.at throws if the probe sends a shorter row.
  std::vector<std::string> TabCaptions(const std::string& pageControl) {
    std::vector<std::string> captions;
    for (const Row& row : Tabs(pageControl)) captions.push_back(row.at(1));
    return captions;
  }
  // The box reply's first value is "open" while a message box shows.
  bool BoxOpen() { return app.Send({"box"}).Value() == "open"; }

  Client app;
  std::string folder_;
};

TEST_F(Velkapp, MainWindowHasItsCaptionStateFontAndNotices) {
  std::string caption = Get("Formulario", "caption");
  EXPECT_EQ(caption, kTitle);
  // "Velk - Eletr" takes 12 bytes, so index 12 is the ô. A length of 17 means the ô is one byte,
  // not the two it takes in UTF-8.
  ASSERT_EQ(caption.size(), 17u);
  EXPECT_EQ(static_cast<unsigned char>(caption[12]), 0xF4);  // the ô, in Windows-1252
  EXPECT_EQ(Get("Formulario", "windowstate"), "maximized");
  EXPECT_EQ(app.Send({"get", "Formulario", "font"}).rows, (Rows{{"MS Sans Serif", "8"}}));
  for (const char* name : {"Aviso", "Aviso2", "QtdeTR", "QtdeDR", "QtdeDZ", "QtdeCI"})
    EXPECT_EQ(Get(name, "showing"), "1") << name;
  EXPECT_EQ(Get("Aviso", "text").rfind("Importante: Este programa procura", 0), 0u);
  EXPECT_EQ(Get("Aviso2", "text").rfind("Nota: Marbeck/Velk Eletrônica", 0), 0u);
  // The program's version resource; no velk.ini in this program folder.
  EXPECT_EQ(Get("VersaoS", "text"), "2.4");
  EXPECT_EQ(Get("VersaoBD", "text"), "n/a");
  // The main window and nothing else is on show.
  int shown = 0;
  // Each row gives a window's caption at index 2 and its visibility flag at index 3.
  for (const Row& row : app.Send({"windows"}).rows)
    if (row.at(3) == "1") {
      ++shown;
      EXPECT_EQ(row.at(2), kTitle);
    }
  EXPECT_EQ(shown, 1);
}

TEST_F(Velkapp, MenuHasEveryItemWithItsShortcutAndSeparators) {
  // Columns are depth (0 for the top menu), caption, shortcut and enabled; separators are "-" with
  // empty shortcut and enabled fields.
  const Rows expected = {
      {"0", "&Opções", "", "1"},
      {"1", "&Legenda", "F2", "1"},
      {"1", "-", "", ""},
      {"1", "&Fazer Backup dos Bancos de Dados", "F4", "1"},
      {"1", "&Recuperar Backup dos Bancos de Dados", "F5", "1"},
      {"1", "-", "", ""},
      {"1", "&Verificar atualizações", "F3", "1"},
      {"1", "-", "", ""},
      {"1", "&Encerrar", "Alt+F4", "1"},
      {"0", "&Ajuda", "", "1"},
      {"1", "&Conteúdo", "F1", "1"},
      {"1", "-", "", ""},
      {"1", "&Sobre...", "", "1"},
  };
  Reply menu = app.Send({"menutree"});
  ASSERT_TRUE(menu) << menu.error;
  EXPECT_EQ(menu.rows, expected);
}

TEST_F(Velkapp, TabsComeInOrderWithSobreActive) {
  const Rows expected = {
      {"TabSheet1_1", "Sobre...", "1"},         {"TabSheet1_2", "Transistores", "0"},
      {"TabSheet1_3", "Diodos", "0"},           {"TabSheet6", "CI's", "0"},
      {"TabSheet1_4", "Outros componentes", "0"}, {"TabSheet1_5", "BDR", "0"},
      {"TabSheet1_6", "Textos técnicos", "0"},  {"TabSheet1_7", "Estoque", "0"},
      {"TabSheet1_8", "Ordens de Serviço", "0"}, {"Datasheets", "Referência cruzada", "0"},
  };
  EXPECT_EQ(Tabs("PageControl1"), expected);
  EXPECT_EQ(Get("PageControl1", "activepage"), "TabSheet1_1");
  EXPECT_EQ(Get("PageControl1", "hottrack"), "1");
  EXPECT_EQ(Get("TabSheet1_1", "showing"), "1");
  EXPECT_EQ(Get("TabSheet1_2", "showing"), "0");

  // The page control fills the window's client area.
  Reply bounds = app.Send({"get", "PageControl1", "bounds"});
  // Only the top-left corner is checked here, as 0,0 of the client area.
  ASSERT_TRUE(bounds);
  EXPECT_EQ(bounds.rows[0][0], "0");
  EXPECT_EQ(bounds.rows[0][1], "0");

  // Each inner page control must have exactly these tab captions in this order, and it must sit on
  // the named parent sheet.
  const struct {
    const char* pageControl;
    const char* parent;
    std::vector<std::string> captions;
  } inner[] = {
      {"PageControl2", "TabSheet1_2", {"Bipolares"}},
      {"PageControl3", "TabSheetBipolares", {"Folha 1", "Folha 2", "Folha 3", "Folha 4", "Folha 5", "Folha 6"}},
      {"PageControl4", "TabSheet1_3", {"Diodos retificadores", "Diodos zener"}},
      {"PageControl5", "TabSheetDiodosR", {"Folha 1", "Folha 2"}},
      {"PageControl6", "TabSheetDiodosZ", {"Folha 1", "Folha 2"}},
      {"PageControl7", "TabSheet1_4", {"Resistores", "Capacitores de poliéter"}},
      {"PageControl8", "TabSheet1_7", {"Visualizar", "Editar"}},
      {"PageControl9", "TabSheet1_8", {"Pesquisa", "Nova OS"}},
      {"PageControl10", "Datasheets", {"Busca de Equivalentes/Similares", "Editar banco de dados"}},
  };
  for (const auto& c : inner) {
    EXPECT_EQ(TabCaptions(c.pageControl), c.captions) << c.pageControl;
    EXPECT_EQ(Get(c.pageControl, "parent"), c.parent) << c.pageControl;
  }
}

TEST_F(Velkapp, TabsChangeAndSobreBringsTheFirstTabBack) {
  ASSERT_TRUE(app.Command({"select", "PageControl1", "BDR"}));
  EXPECT_EQ(Get("PageControl1", "activepage"), "TabSheet1_5");
  EXPECT_EQ(Get("TabSheet1_5", "showing"), "1");
  ASSERT_TRUE(app.Command({"select", "PageControl3", "Folha 4"}));
  EXPECT_EQ(Get("PageControl3", "activepage"), "TabSheetTB4");
  // A page can be its own control's active page and still not show while the outer PageControl1 is
  // on another tab (BDR here).
  EXPECT_EQ(Get("TabSheetTB4", "showing"), "0");  // its outer tab is not the active one

  ASSERT_TRUE(app.Command({"menuclick", "&Ajuda|&Sobre..."}));
  EXPECT_EQ(Get("PageControl1", "activepage"), "TabSheet1_1");
  EXPECT_EQ(Get("TabSheet1_1", "showing"), "1");
}

TEST_F(Velkapp, AnErrorInAHandlerShowsOneErrorBoxAndTheProgramGoesOn) {
  const std::string text = "Falha de teste: ação não concluída.";
  ASSERT_TRUE(app.Command({"throw", text}));
  ASSERT_TRUE(app.WaitUntil([&] { return BoxOpen(); }));
  Reply box = app.Send({"box"});
  ASSERT_TRUE(box);
  EXPECT_EQ(box.rows, (Rows{{"open", kTitle, "error", text, "ok"}}));
  // The probe answers while the box is modal.
  EXPECT_EQ(Get("Formulario", "caption"), kTitle);

  ASSERT_TRUE(app.Send({"boxpress", "ok"}));
  ASSERT_TRUE(app.WaitUntil([&] { return !BoxOpen(); }));
  // Settle lets any queued messages run. If the one error had raised a second box, it would be
  // open by the time BoxOpen is checked.
  ASSERT_TRUE(app.Settle());  // a second box would be open by now
  EXPECT_FALSE(BoxOpen());
  EXPECT_EQ(app.Send({"boxcount"}).Value(), "1");

  Reply ping = app.Send({"ping"});
  ASSERT_TRUE(ping) << ping.error;
  EXPECT_EQ(ping.rows[0].at(1), "1");  // the message loop still runs

  // Settling waits for what was queued before it: the box of an action
  // posted just before is open once the marker has run.
  ASSERT_TRUE(app.Send({"throw", text}));
  ASSERT_TRUE(app.Settle());
  EXPECT_TRUE(BoxOpen());
  ASSERT_TRUE(app.Send({"boxpress", "ok"}));
  ASSERT_TRUE(app.WaitUntil([&] { return !BoxOpen(); }));
  EXPECT_EQ(app.Close(), std::optional<DWORD>(0));
}

TEST_F(Velkapp, EncerrarEndsTheProgram) {
  ASSERT_TRUE(app.Command({"menuclick", "&Opções|&Encerrar"}));
  EXPECT_EQ(app.WaitExit(), std::optional<DWORD>(0));
}

TEST_F(Velkapp, VelkprobeToolAnswersForScripts) {
  // Runs the command-line probe against this program's process id and reads its output through a
  // pipe.
  std::string command = "\"" + velk::probe::WindowsPath(VELKPROBE_EXE) + "\" " + std::to_string(app.ProcessId()) +
                        " get PageControl1 activepage";
  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  HANDLE read = nullptr, write = nullptr;
  ASSERT_TRUE(CreatePipe(&read, &write, &inherit, 0));
  // Only the write end is passed to the child; the read end stays with this process.
  SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = write;
  startup.hStdError = write;
  PROCESS_INFORMATION info{};
  ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info));
  // The parent's copy of the write end must be closed. Otherwise ReadFile never sees the pipe end
  // when the child exits, and the loop blocks.
  CloseHandle(write);
  std::string output;
  char buffer[256];
  DWORD got = 0;
  while (ReadFile(read, buffer, sizeof(buffer), &got, nullptr) && got > 0) output.append(buffer, got);
  CloseHandle(read);
  // The output is already read by this point, so the child should be done; 10 s bounds a hang.
  ASSERT_EQ(WaitForSingleObject(info.hProcess, 10000), WAIT_OBJECT_0);
  // Starts at 99 so that a failed GetExitCodeProcess still fails the check for 0.
  DWORD code = 99;
  GetExitCodeProcess(info.hProcess, &code);
  CloseHandle(info.hProcess);
  CloseHandle(info.hThread);
  EXPECT_EQ(code, 0u);
  // Compares only the first line, cut at the first CR or LF, so the line ending does not matter.
  EXPECT_EQ(output.substr(0, output.find_first_of("\r\n")), "TabSheet1_1");
}

}  // namespace

// The IC page's link click: only addresses with a known scheme reach the
// shell, opened by the desktop and shown normally; any other is told in a
// box instead; the viewer is told the click was handled either way, and a
// shell failure stays silent.
#include <gtest/gtest.h>

#include <vector>

#include "integrados/aba_integrados.h"
#include "velk/ui/application.h"
#include "velk/ui/form.h"
#include "velk/ui/message_box.h"
#include "velk/ui/shell.h"

using namespace velk::ui;

namespace {

TEST(VisualizadorHTMLHotSpotClick, OnlyAddressesWithASchemeReachTheShell) {
  Form form(&Application);
  AbaIntegrados aba(form, form);
  std::vector<ShellRequest> abertos;
  std::vector<MessageBoxRequest> caixas;
  const MessageBoxHook antes = SetMessageBoxHook([&](const MessageBoxRequest& caixa) {
    caixas.push_back(caixa);
    return MessageResult::Ok;
  });
  bool sucesso = true;
  SetShellHook([&](const ShellRequest& pedido) {
    abertos.push_back(pedido);
    return sucesso;
  });
  const struct {
    const char* endereco;
    bool abre;
  } casos[] = {
      {"https://www.ti.example/product/SN741X/datasheet?lang=pt&fmt=pdf", true},
      {"http://www.ns.example/pf/LM741.html", true},
      {"mailto:velk@velk.com.br", true},
      {"calc", false},
      {"notepad.exe", false},
      {"C:\\windows\\notepad.exe", false},
      {"", false},
  };
  for (bool falha : {false, true}) {
    sucesso = !falha;
    for (const auto& c : casos) {
      abertos.clear();
      caixas.clear();
      bool handled = false;
      aba.VisualizadorHTMLHotSpotClick(nullptr, c.endereco, handled);
      EXPECT_TRUE(handled) << c.endereco;
      ASSERT_EQ(abertos.size(), c.abre ? 1u : 0u) << c.endereco;
      // A link not from a page searched here: its maker is not known.
      ASSERT_EQ(caixas.size(), c.abre ? 0u : 1u) << c.endereco;
      if (!c.abre) {
        EXPECT_EQ(caixas[0].kind, MessageKind::Information);
        EXPECT_EQ(caixas[0].text.rfind("Não há endereço de folha de dados configurado para o fabricante desta peça.",
                                       0),
                  0u)
            << caixas[0].text;
        EXPECT_NE(caixas[0].text.find("velk.ini\": na seção [Links]"), std::string::npos) << caixas[0].text;
        continue;
      }
      EXPECT_EQ(abertos[0].verb, "open");
      EXPECT_EQ(abertos[0].file, c.endereco);
      EXPECT_EQ(abertos[0].parameters, "");
      EXPECT_EQ(abertos[0].show, SW_SHOWNORMAL);
      EXPECT_EQ(abertos[0].owner, GetDesktopWindow());
    }
  }
  SetShellHook(nullptr);
  SetMessageBoxHook(antes);
}

}  // namespace

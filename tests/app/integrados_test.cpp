// The IC page's link click: only addresses with a known scheme reach the
// shell, opened by the desktop and shown normally; the viewer is told the
// click was handled either way, and a shell failure stays silent.
#include <gtest/gtest.h>

#include <vector>

#include "integrados/aba_integrados.h"

using namespace velk::ui;

namespace {

TEST(VisualizadorHTMLHotSpotClick, OnlyAddressesWithASchemeReachTheShell) {
  std::vector<ShellRequest> abertos;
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
      bool handled = false;
      AbaIntegrados::VisualizadorHTMLHotSpotClick(nullptr, c.endereco, handled);
      EXPECT_TRUE(handled) << c.endereco;
      ASSERT_EQ(abertos.size(), c.abre ? 1u : 0u) << c.endereco;
      if (!c.abre) continue;
      EXPECT_EQ(abertos[0].verb, "open");
      EXPECT_EQ(abertos[0].file, c.endereco);
      EXPECT_EQ(abertos[0].parameters, "");
      EXPECT_EQ(abertos[0].show, SW_SHOWNORMAL);
      EXPECT_EQ(abertos[0].owner, GetDesktopWindow());
    }
  }
  SetShellHook(nullptr);
}

}  // namespace

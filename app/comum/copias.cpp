/*
 * Handles the copies edits: LigaEditDeCopias binds the key filter and the exit check as handlers,
 * and CopiasPedidas reads the count.
 */
#include "comum/copias.h"

#include "dados/programa.h"

namespace comum {

void FiltraTeclaDeCopias(char& Key) {
  if (Key == '\b' || (Key >= '1' && Key <= '9')) return;
  MessageBeep(MB_OK);
  Key = 0;
}

void ConfereCopias(velk::ui::Edit& copias) {
  if (SistemaInicializando) return;
  const std::string texto = copias.Text();
  if (texto.find_first_not_of(" \t") == std::string::npos) copias.SetText("1");
}

void LigaEditDeCopias(velk::ui::Edit& copias) {
  copias.OnKeyPress = [](velk::ui::Component*, char& Key) { FiltraTeclaDeCopias(Key); };
  copias.OnExit = [&copias](velk::ui::Component*) { ConfereCopias(copias); };
}

int CopiasPedidas(const velk::ui::Edit& copias) {
  // The filter lets only digits in, but a pasted text may hold anything.
  int n = 0;
  for (char c : copias.Text()) {
    // Reading stops at the first non-digit or once the count passes 999. "12a" gives 12, and "" or
    // "0" gives 1.
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
    if (n > 999) break;
  }
  return n < 1 ? 1 : n;
}

}  // namespace comum

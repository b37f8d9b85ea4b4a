#pragma once
// The copies edits of the tabs that print ("Cópias"): only the digits 1 to
// 9 and Backspace may be typed, and an edit left empty goes back to "1".
#include "velk/ui/std_controls.h"

namespace comum {

// The key filter: any other key beeps and is dropped (Key := 0).
void FiltraTeclaDeCopias(char& Key);

// The exit check: an empty (or blank) text becomes "1", except while the
// program is starting up.
void ConfereCopias(velk::ui::Edit& copias);

// Binds both to `copias`.
void LigaEditDeCopias(velk::ui::Edit& copias);

// The number of copies the edit asks for (at least 1).
int CopiasPedidas(const velk::ui::Edit& copias);

}  // namespace comum

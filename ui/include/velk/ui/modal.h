#pragma once
// Showing a form modally: the program's other windows take no input until
// the form is hidden, closed or freed.
#include "velk/ui/form.h"

namespace velk::ui {

// Shows `form` and runs a message loop until it is hidden or gone (its
// window destroyed); the other top-level windows of the thread are disabled
// meanwhile and enabled again afterwards. The form may be freed during the
// loop: it is not touched after it. A quit message ends the loop and is
// posted again for the outer loop.
void ShowModal(Form& form);

}  // namespace velk::ui

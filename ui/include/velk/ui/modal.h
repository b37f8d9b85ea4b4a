#pragma once
// Modal forms: the other windows of the program wait until the form is done.
#include "velk/ui/form.h"

namespace velk::ui {

// A fixed-size dialog frame (caption and close box, no resizing), placed in
// the middle of the screen.
void MakeDialogFrame(Form& form);

// Shows `form` and runs messages until it is hidden (closed), freed, or the
// program is ending; the program's other windows are disabled meanwhile and
// enabled again however the loop ends.
void ShowModal(Form& form);

}  // namespace velk::ui

#pragma once
// TForm1: the installer's main form. It shows the backdrop with the
// product's name across the top; the installation's components live on it.
#include "velk/installer/backdrop.h"
#include "velk/installer/rotate3d_label.h"
#include "velk/ui/form.h"

namespace velk::installer {

// The application's title and the main form's caption.
inline constexpr char kSetupTitle[] = "Instalação de software - Marbeck";
inline constexpr char kProductName[] = "Velk Eletrônica Pro";

class TForm1 : public ui::Form {
 public:
  explicit TForm1(ui::Component* owner);
  const char* ClassName() const override { return "TForm1"; }

  TBackdrop* BackDrop;
  TRotate3DLabel* ProductLabel;
};

}  // namespace velk::installer

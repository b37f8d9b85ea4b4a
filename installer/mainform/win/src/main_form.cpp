/*
 * Builds the main form in code. The backdrop fills the form, and the product label is made as the
 * backdrop's child, aligned along its top edge.
 */
#include "velk/installer/main_form.h"

namespace velk::installer {

TForm1::TForm1(ui::Component* owner) : ui::Form(owner) {
  SetName("Form1");
  SetText(kSetupTitle);
  SetBounds(200, 108, 544, 375);
  ui::Font font = GetFont();
  font.Name = "MS Sans Serif";
  font.Size = 8;  // height -11 at 96 pixels an inch
  SetFont(font);

  {
    ui::PlaceNextControl place(0, 0, 536, 348);
    BackDrop = new TBackdrop(this, this);
  }
  BackDrop->SetName("BackDrop");
  // Tag -1 makes this backdrop the main one of its class, so TBackdrop::Main() returns it.
  BackDrop->SetTag(-1);

  {
    ui::PlaceNextControl place(0, 0, 534, 65);
    ProductLabel = new TRotate3DLabel(this, BackDrop);
  }
  ProductLabel->SetName("ProductLabel");
  ProductLabel->SetTag(-1);
  ProductLabel->SetAlign(ui::Align::Top);
  ui::Font labelFont = ProductLabel->GetFont();
  labelFont.Name = "Arial";
  labelFont.Size = 24;  // height -32
  labelFont.Bold = true;
  // ParentFont is turned off before the label's own font is set, so the label keeps that font
  // rather than following the backdrop's.
  ProductLabel->SetParentFont(false);
  ProductLabel->SetFont(labelFont);
  ProductLabel->SetAlignment(TAlignment::taCenter);
  ProductLabel->SetText(kProductName);
  ProductLabel->LabelStyle().SetAShadeLTSet(false);
}

}  // namespace velk::installer

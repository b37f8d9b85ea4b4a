#pragma once
// PictureBox: a control that shows a picture (a decoded image held in
// memory), at its own size in the top-left corner, centred, or scaled down
// or up to fit the box with its proportions kept. Clear() leaves it empty.
// The box keeps the one decoded copy it is given; painting converts a band
// of rows at a time to the device's layout.
#include "velk/imaging/image.h"
#include "velk/ui/control.h"

namespace velk::ui {

class PictureBox : public Control {
 public:
  PictureBox(Component* owner, Control* parent);

  void SetPicture(imaging::Image image);
  void Clear();
  bool HasPicture() const { return !image_.Empty(); }
  const imaging::Image& Picture() const { return image_; }

  bool Center() const { return center_; }
  void SetCenter(bool value);
  bool Stretch() const { return stretch_; }  // proportional
  void SetStretch(bool value);

  // "picture": the picture's fingerprint (see velk::imaging::Fingerprint).
  bool ReadProperty(std::string_view property, std::string& value) const override;
  const char* ClassName() const override { return "PictureBox"; }
  bool IsPicture() const override { return true; }

 protected:
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Paint(HDC dc);
  RECT Placement() const;

  imaging::Image image_;
  bool center_ = false;
  bool stretch_ = false;
};

}  // namespace velk::ui

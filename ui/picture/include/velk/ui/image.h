#pragma once
// PictureBox: a control that shows a picture (a decoded image held in
// memory), at its own size in the top-left corner, centred, or scaled down
// or up to fit the box with its proportions kept. Clear() leaves it empty.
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

 protected:
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Paint(HDC dc);
  RECT Placement() const;

  imaging::Image image_;
  std::vector<std::uint8_t> bits_;  // the picture as a top-down 32-bit DIB
  bool center_ = false;
  bool stretch_ = false;
};

}  // namespace velk::ui

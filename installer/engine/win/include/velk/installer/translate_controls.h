#pragma once
// The translator's controls: a label and a bitmap button whose GLID (when
// above 0) names the translator string that replaces their caption.
#include "velk/ui/bit_btn.h"
#include "velk/ui/std_controls.h"

namespace velk::installer {

class TTranslateLabel : public ui::Label {
 public:
  using ui::Label::Label;
  int GLID() const { return glid_; }
  void SetGLID(int value) { glid_ = value; }
  const char* ClassName() const override { return "TTranslateLabel"; }
  bool ReadProperty(std::string_view property, std::string& value) const override;

 private:
  int glid_ = 0;
};

class TTranslateBitBtn : public ui::BitBtn {
 public:
  using ui::BitBtn::BitBtn;
  int GLID() const { return glid_; }
  void SetGLID(int value) { glid_ = value; }
  const char* ClassName() const override { return "TTranslateBitBtn"; }
  bool ReadProperty(std::string_view property, std::string& value) const override;

 private:
  int glid_ = 0;
};

}  // namespace velk::installer

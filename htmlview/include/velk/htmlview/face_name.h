#pragma once
// A font's face name, kept once per process: every run and section of a
// page copies its font, so a copy here is a pointer copy and two names are
// equal when they point at the same text. The texts are never freed; a
// process meets a handful of faces.
#include <compare>
#include <iosfwd>
#include <string>
#include <string_view>

namespace velk::htmlview {

class FaceName {
 public:
  FaceName() = default;  // the empty name
  // The kept text equal to `text` (added the first time it is seen).
  FaceName(std::string_view text);  // NOLINT(google-explicit-constructor): a name is written as text
  FaceName(const std::string& text) : FaceName(std::string_view(text)) {}  // NOLINT(google-explicit-constructor)
  FaceName(const char* text) : FaceName(std::string_view(text)) {}         // NOLINT(google-explicit-constructor)

  const std::string& Text() const { return text_ ? *text_ : Empty(); }
  bool empty() const { return text_ == nullptr; }

  friend bool operator==(FaceName a, FaceName b) { return a.text_ == b.text_; }
  // By text, so that an order of fonts does not depend on where names were kept.
  friend std::strong_ordering operator<=>(FaceName a, FaceName b) {
    if (a.text_ == b.text_) return std::strong_ordering::equal;
    return a.Text().compare(b.Text()) <=> 0;
  }

 private:
  static const std::string& Empty();
  const std::string* text_ = nullptr;  // null for the empty name
};

std::ostream& operator<<(std::ostream& out, FaceName name);

}  // namespace velk::htmlview

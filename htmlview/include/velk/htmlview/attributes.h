#pragma once
// One parsed attribute of a tag, the list of them, and a link target.
#include <optional>
#include <string>
#include <vector>

#include "velk/htmlview/symbols.h"

namespace velk::htmlview {

struct TAttribute {
  Symbol Code = OtherAttributeSy;  // the attribute's symbol
  int Value = 0;                   // the number in the value (0 when none)
  std::string Text;                // the value as text
};

class TAttributeList {
 public:
  // The first attribute with `code`, or none.
  const TAttribute* FindAttribute(Symbol code) const {
    for (const TAttribute& a : items_)
      if (a.Code == code) return &a;
    return nullptr;
  }
  void Add(TAttribute attribute) { items_.push_back(std::move(attribute)); }
  void Clear() { items_.clear(); }
  std::size_t Count() const { return items_.size(); }
  const TAttribute& operator[](std::size_t i) const { return items_[i]; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<TAttribute> items_;
};

// A link: the address and the frame it targets, both empty at first.
class TUrlTarget {
 public:
  // An absent part is left as it is.
  void Assign(std::optional<std::string> url, std::optional<std::string> target = std::nullopt) {
    if (url) Url = std::move(*url);
    if (target) Target = std::move(*target);
  }
  void Clear() {
    Url.clear();
    Target.clear();
  }
  std::string Url;
  std::string Target;
};

}  // namespace velk::htmlview

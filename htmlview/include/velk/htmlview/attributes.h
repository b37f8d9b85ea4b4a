#pragma once
// One parsed attribute of a tag, the list of them, and a link target.
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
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
  TAttributeList() = default;
  TAttributeList(const TAttributeList& other) : items_(other.begin(), other.end()), count_(other.count_) {}
  TAttributeList& operator=(const TAttributeList& other) {
    if (this != &other) {
      items_.assign(other.begin(), other.end());
      count_ = other.count_;
    }
    return *this;
  }
  TAttributeList(TAttributeList&& other) noexcept : items_(std::move(other.items_)), count_(other.count_) {
    other.items_.clear();
    other.count_ = 0;
  }
  TAttributeList& operator=(TAttributeList&& other) noexcept {
    if (this != &other) {
      items_ = std::move(other.items_);
      count_ = other.count_;
      other.items_.clear();
      other.count_ = 0;
    }
    return *this;
  }

  // The first attribute with `code`, or none.
  const TAttribute* FindAttribute(Symbol code) const {
    for (std::size_t i = 0; i < count_; ++i)
      if (items_[i].Code == code) return &items_[i];
    return nullptr;
  }
  // Copies into a slot left by Clear when there is one: the tokenizer fills
  // one list tag after tag, and the values' storage is used again.
  void Add(const TAttribute& attribute) {
    if (count_ < items_.size()) {
      TAttribute& slot = items_[count_];
      slot.Code = attribute.Code;
      slot.Value = attribute.Value;
      slot.Text.assign(attribute.Text);
    } else {
      items_.push_back(attribute);
    }
    ++count_;
  }
  // The same, the value's text swapped in: `attribute` keeps the slot's
  // old storage for the next value.
  void Take(TAttribute& attribute) {
    if (count_ < items_.size()) {
      TAttribute& slot = items_[count_];
      slot.Code = attribute.Code;
      slot.Value = attribute.Value;
      slot.Text.swap(attribute.Text);
      ++count_;
    } else {
      Add(attribute);
    }
  }
  void Clear() { count_ = 0; }
  std::size_t Count() const { return count_; }
  const TAttribute& operator[](std::size_t i) const { return items_[i]; }
  std::vector<TAttribute>::const_iterator begin() const { return items_.begin(); }
  std::vector<TAttribute>::const_iterator end() const { return items_.begin() + static_cast<std::ptrdiff_t>(count_); }

 private:
  std::vector<TAttribute> items_;  // the first count_ are the list
  std::size_t count_ = 0;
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

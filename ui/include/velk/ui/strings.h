#pragma once
// A list of text lines kept by a control (a combo box's items, a memo's lines).
#include <string>
#include <string_view>
#include <vector>

#include "velk/lines.h"

namespace velk::ui {

class Strings {
 public:
  virtual ~Strings() = default;

  virtual int Count() const = 0;
  // An index out of range throws std::out_of_range.
  virtual std::string Get(int index) const = 0;
  virtual void Insert(int index, std::string_view line) = 0;
  virtual void Delete(int index) = 0;
  virtual void Clear() = 0;
  virtual void Add(std::string_view line) { Insert(Count(), line); }

  std::string operator[](int index) const { return Get(index); }
  // Index of the first line equal to `line` (letter case ignored), or -1.
  int IndexOf(std::string_view line) const;
  // Every line followed by CR LF.
  std::string Text() const;
  // Replaces the lines by those of `text` (split at CR LF, LF or CR).
  void SetText(std::string_view text);
  virtual void Assign(const std::vector<std::string>& lines);
  // Every line; a list kept as one text (a memo's) splits it once here,
  // and Text and Rows read through this, so reading all lines stays linear.
  virtual std::vector<std::string> ToVector() const;
  // One row a line, as the test probe reads a list.
  std::vector<std::vector<std::string>> Rows() const;

 protected:
  void CheckIndex(int index, int limit) const;
};

// Splits text into lines at CR LF, LF or CR; a final line break ends the last
// line rather than starting an empty one.
using velk::SplitLines;

}  // namespace velk::ui

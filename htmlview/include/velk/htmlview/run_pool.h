#pragma once
// What the runs of a document's text sections share: each font description
// and each link is kept once per document, and a run holds pointers to
// them. A result page of tens of thousands of cells has a handful of fonts
// and one link per row, while every cell's text section has a run or two:
// a copy of the font (and of the link's two strings) in every run cost more
// than the cell's text itself.
//
// What is kept is never changed: a run that takes another font or link
// points elsewhere. The pool lives as long as its document and is emptied
// only after the document's sections are gone.
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <unordered_set>

#include "velk/htmlview/attributes.h"
#include "velk/htmlview/fonts.h"

namespace velk::htmlview {

class RunPool {
 public:
  // The kept font equal to `font`.
  const KeptFont* Font(const TMyFont& font);
  // The kept link equal to `link`; null for a link with neither address
  // nor target (a run outside any link).
  const TUrlTarget* Link(const TUrlTarget& link);
  // Forgets everything; nothing may point into the pool any more.
  void Clear();

  std::size_t Fonts() const { return fonts_.size(); }
  std::size_t Links() const { return links_.size(); }

 private:
  struct FontHash {
    std::size_t operator()(const TMyFont& f) const;
  };
  struct FontEqual {
    bool operator()(const TMyFont& a, const TMyFont& b) const;
  };
  struct LinkHash {
    std::size_t operator()(const TUrlTarget& l) const;
  };
  struct LinkEqual {
    bool operator()(const TUrlTarget& a, const TUrlTarget& b) const { return a.Url == b.Url && a.Target == b.Target; }
  };
  // Node-based: what is kept stays where it is while others are added.
  std::unordered_set<KeptFont, FontHash, FontEqual> fonts_;
  std::unordered_set<TUrlTarget, LinkHash, LinkEqual> links_;
  // The last answers: runs of a page ask for the same two or three fonts
  // (a cell's, its FONT's, a link's) and the same link again and again, and
  // a comparison costs less than a hash and a look-up.
  std::array<const KeptFont*, 4> recentFonts_{};
  std::size_t nextRecentFont_ = 0;
  const TUrlTarget* lastLink_ = nullptr;
};

}  // namespace velk::htmlview

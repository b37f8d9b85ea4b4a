#pragma once
// Cutting a laid-out document into printed pages. A cut goes between lines,
// never through one: the bands a cut must not cross are each line of a text
// section, each table row (joined with the rows its cells span, so a tall
// cell is never cut) and any other section whole.
#include <vector>

namespace velk::htmlview {

class TCell;

// Document Y from Top (included) to Bottom (excluded).
struct Band {
  int Top = 0;
  int Bottom = 0;
  bool operator==(const Band&) const = default;
};

// The bands of a cell's last layout, in document Y, sorted and with the
// overlapping ones joined (floats, content hanging below its line).
std::vector<Band> UncuttableBands(const TCell& cell);

// The pages of the document from `top` to `bottom`, each at most
// `pageHeight` high: a page ends where the first band crossing its end
// begins. A band that starts a page and is taller than the page still goes
// on it whole (the page is taller than `pageHeight`; what passes the paper
// is cut off), so every page holds at least one line and the cutting always
// ends. A document of no height still gives one (empty) page.
std::vector<Band> CutPages(const std::vector<Band>& bands, int top, int bottom, int pageHeight);

}  // namespace velk::htmlview

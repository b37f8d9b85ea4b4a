#pragma once
// Printing what a viewer shows: where the pages go. THtmlDisplay::Print lays
// its document out at the printable width of a page, cuts it into pages
// between lines (page_cuts.h) and paints each page on the context the
// target gives for it.
#include <windows.h>

namespace velk::htmlview {

class PageTarget {
 public:
  virtual ~PageTarget() = default;
  // The context of the next page (a printer's, a metafile's), valid until EndPage.
  virtual HDC BeginPage() = 0;
  virtual void EndPage() = 0;
  // The printable area of a page in the device units of its context.
  virtual RECT PrintableArea() const = 0;
};

}  // namespace velk::htmlview

#pragma once
// List items: text sections that draw a marker before their first line
// (a bullet, a number or letter, or nothing for definition items).
#include <string>

#include "velk/htmlview/text_section.h"

namespace velk::htmlview {

class TUListItem : public TSection {
 public:
  TUListItem(TSectionList& document, int level, const TUrlTarget& link, const TMyFont& font);
  bool Plain = false;  // no bullet

 protected:
  // A 5-pixel circle 8 pixels left of the marker X, half a line above the
  // line's bottom: filled in the level's colour on light backgrounds,
  // outlined in the pen's colour elsewhere.
  void DrawMarker(Canvas& canvas, int markerX, int baseline, int lineBottom, int lineHeight) override;
};

class TDListItem : public TUListItem {
 public:
  TDListItem(TSectionList& document, int level, const TUrlTarget& link, const TMyFont& font);

 protected:
  void DrawMarker(Canvas& canvas, int markerX, int baseline, int lineBottom, int lineHeight) override {}
};

class TOListItem : public TUListItem {
 public:
  TOListItem(TSectionList& document, int level, const TUrlTarget& link, const TMyFont& font, char numberType,
             int number);
  char NumberType;  // 'A', 'a', 'I', 'i', anything else decimal
  void RefreshFonts() override {
    TUListItem::RefreshFonts();
    markerFont_.Reset();
  }

 protected:
  // The item's marker text in the base font, right-aligned 5 pixels left
  // of the marker X on the baseline.
  void DrawMarker(Canvas& canvas, int markerX, int baseline, int lineBottom, int lineHeight) override;

 private:
  FontRef markerFont_;  // held while the section lives: the canvas may keep it selected
};

// An ordered item's marker: a letter ('A' + number - 1, at most 'Z'), a
// roman numeral (at most XX), or the decimal number, then ".". Numbers
// below 1 are always decimal.
std::string ListMarkerText(char numberType, int number);

}  // namespace velk::htmlview

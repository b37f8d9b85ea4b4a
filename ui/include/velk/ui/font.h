#pragma once
// Font description of a control. Handles are made on demand and kept for the
// whole run in a cache shared by every control with the same description.
#include <windows.h>

#include <string>

namespace velk::ui {

using Color = COLORREF;
inline constexpr Color clDefault = 0xFF000000;  // CLR_DEFAULT of the common controls

struct Font {
  std::string Name = "MS Sans Serif";
  int Size = 8;  // points
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  Color FontColor = clDefault;  // text colour; clDefault keeps the system's
  int Charset = DEFAULT_CHARSET;  // the GDI character set

  bool operator==(const Font&) const = default;

  // The GDI font for this description (owned by the cache; never delete it).
  HFONT Handle() const;
};

}  // namespace velk::ui

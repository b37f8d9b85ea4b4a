#pragma once
// The LZW decoder of one GIF frame (internal to the GIF reader).
#include <cstdint>
#include <string_view>

namespace velk::imaging {

struct GifFrame;

// `data` starts at the minimum code size byte and ends where the frame's
// sub-blocks end (the parse has found their extent). Fills frame.indices
// (and frame.mask when transparent), both already sized and zeroed; data
// that runs out or turns invalid ends the frame early. False only when the
// minimum code size is missing or 12 and above, which would overflow the
// tables.
bool DecodeLzw(std::string_view data, GifFrame& frame);

inline bool ValidMinCodeSize(int m) { return m >= 0 && m < 12; }

}  // namespace velk::imaging

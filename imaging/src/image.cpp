/*
 * Gives an image a short text identity, its size and a 32-bit FNV-1a hash of its RGB bytes, or
 * "none" when empty.
 */
#include "velk/imaging/image.h"

#include <cstdio>

namespace velk::imaging {

std::string Fingerprint(const Image& image) {
  if (image.Empty()) return "none";
  std::uint32_t hash = 2166136261u;
  for (std::uint8_t byte : image.rgb) {
    hash ^= byte;
    hash *= 16777619u;
  }
  char text[64];
  std::snprintf(text, sizeof text, "%dx%d:%08x", image.width, image.height, static_cast<unsigned>(hash));
  return text;
}

}  // namespace velk::imaging

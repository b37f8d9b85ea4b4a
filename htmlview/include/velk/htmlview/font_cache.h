#pragma once
// The fonts of every document in the process, shared: one device font per
// (face, height, weight, italic, underline, strike-out, character set),
// counted by its users and deleted when the last one lets go, with its
// metrics measured once when it is made. A page of thousands of runs thus
// uses a handful of fonts (a process may hold at most 10 000 GDI objects).
// The device side is a FontMaker: GDI in the program, the fake measurer's
// rules in native tests.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "velk/htmlview/canvas.h"

namespace velk::htmlview {

using FontHandle = std::uintptr_t;

struct FontKey {
  std::string Face;
  int Height = 0;  // device units, as the maker computes it from the point size
  int Weight = 400;
  bool Italic = false, Underline = false, StrikeOut = false;
  int CharSet = 1;
  auto Tie() const { return std::tie(Face, Height, Weight, Italic, Underline, StrikeOut, CharSet); }
  bool operator<(const FontKey& other) const { return Tie() < other.Tie(); }
};

class FontMaker {
 public:
  virtual ~FontMaker() = default;
  // The device height of a point size.
  virtual int HeightFor(int points) = 0;
  virtual FontHandle Create(const FontDesc& font) = 0;
  virtual FontMetrics Measure(FontHandle handle, const FontDesc& font) = 0;
  virtual void Destroy(FontHandle handle) = 0;
};

class FontCache;

// One cached font; reached through a FontRef.
class CachedFont {
 public:
  const FontDesc& Desc() const { return desc_; }
  FontHandle Handle() const { return handle_; }
  const FontMetrics& Metrics() const { return metrics_; }

 private:
  friend class FontCache;
  friend class FontRef;
  FontCache* cache_ = nullptr;
  FontKey key_;
  FontDesc desc_;
  FontHandle handle_ = 0;
  FontMetrics metrics_;
  int users_ = 0;
};

// A counted use of a cached font (empty when default-made).
class FontRef {
 public:
  FontRef() = default;
  FontRef(const FontRef& other);
  FontRef& operator=(const FontRef& other);
  FontRef(FontRef&& other) noexcept;
  FontRef& operator=(FontRef&& other) noexcept;
  ~FontRef();
  explicit operator bool() const { return font_ != nullptr; }
  const CachedFont& operator*() const { return *font_; }
  const CachedFont* operator->() const { return font_; }
  void Reset();

 private:
  friend class FontCache;
  explicit FontRef(CachedFont* font);
  CachedFont* font_ = nullptr;
};

class FontCache {
 public:
  explicit FontCache(std::unique_ptr<FontMaker> maker);
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // The font for a description: the cached one, or a new one made and measured now.
  FontRef Acquire(const FontDesc& font);

  int Live() const { return static_cast<int>(fonts_.size()); }  // fonts held now
  int Created() const { return created_; }                      // fonts made so far

 private:
  friend class FontRef;
  void Release(CachedFont* font);

  std::unique_ptr<FontMaker> maker_;
  std::map<FontKey, std::unique_ptr<CachedFont>> fonts_;
  int created_ = 0;
  // The last descriptions asked for and their fonts: a page asks for the
  // same two or three fonts run after run, and a description compared is
  // cheaper than a key made and looked up.
  struct Recent {
    FontDesc desc;
    CachedFont* font = nullptr;
  };
  std::array<Recent, 4> recent_;
  std::size_t nextRecent_ = 0;
};

}  // namespace velk::htmlview

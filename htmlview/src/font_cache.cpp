/*
 * Shares one platform font per distinct FontKey among reference-counted FontRef handles. Acquire
 * first checks a small ring of recent descriptions, then builds a key from the description, and it
 * creates, measures and stores a CachedFont only when no entry has that key. Each FontRef adds one
 * to the font's users_ count. When the last one is dropped, Release destroys the platform handle,
 * clears any recent slot that points at the font and erases the entry. Reset reaches back through
 * cache_, so the cache must outlive every FontRef.
 */
#include "velk/htmlview/font_cache.h"

#include <utility>

namespace velk::htmlview {

FontRef::FontRef(CachedFont* font) : font_(font) { ++font_->users_; }

FontRef::FontRef(const FontRef& other) : font_(other.font_) {
  if (font_) ++font_->users_;
}

FontRef& FontRef::operator=(const FontRef& other) {
  if (this != &other) {
    FontRef copy(other);
    // The old font moves into copy and is released when copy is destroyed, after the new font has
    // already been counted, so self-sharing fonts never drop to zero users.
    std::swap(font_, copy.font_);
  }
  return *this;
}

FontRef::FontRef(FontRef&& other) noexcept : font_(std::exchange(other.font_, nullptr)) {}

FontRef& FontRef::operator=(FontRef&& other) noexcept {
  if (this != &other) {
    Reset();
    font_ = std::exchange(other.font_, nullptr);
  }
  return *this;
}

FontRef::~FontRef() { Reset(); }

void FontRef::Reset() {
  // font_ is cleared before Release, so a second Reset finds null and cannot release the same font
  // twice.
  if (CachedFont* font = std::exchange(font_, nullptr)) font->cache_->Release(font);
}

FontCache::FontCache(std::unique_ptr<FontMaker> maker) : maker_(std::move(maker)) {}

FontCache::~FontCache() {
  for (auto& [key, font] : fonts_) maker_->Destroy(font->handle_);
}

FontRef FontCache::Acquire(const FontDesc& desc) {
  // A hit in the ring skips building the key and the map lookup. Slots cleared by Release hold
  // null and never match.
  for (const Recent& r : recent_)
    if (r.font && r.desc == desc) return FontRef(r.font);
  FontKey key;
  key.Face = FaceNameForFont(desc.Name.Text());
  key.Height = maker_->HeightFor(desc.Size);
  key.Weight = desc.Bold ? 700 : 400;
  key.Italic = desc.Italic;
  key.Underline = desc.Underline;
  key.StrikeOut = desc.StrikeOut;
  key.CharSet = desc.CharSet;
  auto it = fonts_.find(key);
  if (it == fonts_.end()) {
    auto font = std::make_unique<CachedFont>();
    font->cache_ = this;
    font->key_ = key;
    font->desc_ = desc;
    // The stored description carries the face actually chosen, while the recent slots keep the
    // caller's own description for matching.
    font->desc_.Name = key.Face;
    font->handle_ = maker_->Create(font->desc_);
    font->metrics_ = maker_->Measure(font->handle_, font->desc_);
    ++created_;
    it = fonts_.emplace(key, std::move(font)).first;
  }
  Recent& r = recent_[nextRecent_];
  // Slots are reused in turn, wrapping back to 0 after the last one, so the oldest remembered
  // description is overwritten first.
  nextRecent_ = (nextRecent_ + 1) % recent_.size();
  r.desc = desc;
  r.font = it->second.get();
  return FontRef(r.font);
}

void FontCache::Release(CachedFont* font) {
  if (--font->users_ > 0) return;
  maker_->Destroy(font->handle_);
  for (Recent& r : recent_)
    if (r.font == font) r.font = nullptr;
  const FontKey key = font->key_;  // erasing frees the font that holds it
  fonts_.erase(key);
}

}  // namespace velk::htmlview

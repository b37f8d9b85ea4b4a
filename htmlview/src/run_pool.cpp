/*
 * Interns the fonts and links that text runs share, so equal values map to one stored object and
 * its address. Lookups first check a small ring of recently returned fonts and the last returned
 * link, and only then the hashed sets. The pointers it hands out stay valid until Clear, because
 * set nodes do not move on rehash.
 */
#include "velk/htmlview/run_pool.h"

namespace velk::htmlview {

namespace {

// Folds `value` into `seed` using a fixed constant and shifts of the seed.
void Mix(std::size_t& seed, std::size_t value) { seed ^= value + 0x9E3779B9u + (seed << 6) + (seed >> 2); }

}  // namespace

std::size_t RunPool::FontHash::operator()(const TMyFont& f) const {
  // The name enters the hash through the address of the string Name.Text() returns, not through
  // its characters.
  std::size_t seed = std::hash<const std::string*>()(&f.Name.Text());
  Mix(seed, static_cast<std::size_t>(f.Size));
  Mix(seed, static_cast<std::size_t>(f.Color));
  Mix(seed, static_cast<std::size_t>(f.RelativeSize));
  Mix(seed, static_cast<std::size_t>(f.CharSet));
  // The boolean style and flag members are packed into one bit each.
  Mix(seed, (f.Style.Bold ? 1u : 0u) | (f.Style.Italic ? 2u : 0u) | (f.Style.Underline ? 4u : 0u) |
                (f.Style.StrikeOut ? 8u : 0u) | (f.Fixed ? 16u : 0u) | (f.FaceSet ? 32u : 0u) |
                (f.ColorSet ? 64u : 0u));
  return seed;
}

bool RunPool::FontEqual::operator()(const TMyFont& a, const TMyFont& b) const { return a == b; }

std::size_t RunPool::LinkHash::operator()(const TUrlTarget& l) const {
  std::size_t seed = std::hash<std::string>()(l.Url);
  Mix(seed, std::hash<std::string>()(l.Target));
  return seed;
}

const KeptFont* RunPool::Font(const TMyFont& font) {
  // Ring entries can be null after Clear or before the ring fills, so each one is checked.
  for (const KeptFont* recent : recentFonts_)
    if (recent && FontEqual()(*recent, font)) return recent;
  // emplace returns the stored equal font if there is one, so a duplicate is not stored twice.
  const KeptFont* kept = &*fonts_.emplace(font).first;
  recentFonts_[nextRecentFont_] = kept;
  // The ring slot advances round-robin, overwriting the oldest entry.
  nextRecentFont_ = (nextRecentFont_ + 1) % recentFonts_.size();
  return kept;
}

const TUrlTarget* RunPool::Link(const TUrlTarget& link) {
  // A link with neither URL nor target is represented by nullptr.
  if (link.Url.empty() && link.Target.empty()) return nullptr;
  if (lastLink_ && LinkEqual()(*lastLink_, link)) return lastLink_;
  lastLink_ = &*links_.insert(link).first;
  return lastLink_;
}

void RunPool::Clear() {
  // The caches are reset first, because they point into the sets that are about to go.
  recentFonts_.fill(nullptr);
  lastLink_ = nullptr;
  // Swapped out, not cleared: a cleared set keeps its buckets.
  decltype(fonts_)().swap(fonts_);
  decltype(links_)().swap(links_);
}

}  // namespace velk::htmlview

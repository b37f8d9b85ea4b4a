#include "velk/htmlview/face_name.h"

#include <mutex>
#include <ostream>
#include <set>

namespace velk::htmlview {

namespace {

struct Kept {
  std::mutex mutex;
  std::set<std::string, std::less<>> names;  // nodes do not move: their texts are the names
  const std::string* last = nullptr;  // a page names the same face tag after tag
};

Kept& TheKept() {
  static Kept* kept = new Kept;  // never destroyed: names may outlive static destruction
  return *kept;
}

}  // namespace

FaceName::FaceName(std::string_view text) {
  if (text.empty()) return;
  Kept& kept = TheKept();
  const std::lock_guard<std::mutex> lock(kept.mutex);
  if (!kept.last || *kept.last != text) {
    auto it = kept.names.find(text);
    if (it == kept.names.end()) it = kept.names.emplace(text).first;
    kept.last = &*it;
  }
  text_ = kept.last;
}

std::ostream& operator<<(std::ostream& out, FaceName name) { return out << name.Text(); }

const std::string& FaceName::Empty() {
  static const std::string empty;
  return empty;
}

}  // namespace velk::htmlview

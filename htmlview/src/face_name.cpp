#include "velk/htmlview/face_name.h"

#include <mutex>
#include <ostream>
#include <set>

namespace velk::htmlview {

namespace {

struct Kept {
  std::mutex mutex;
  std::set<std::string, std::less<>> names;  // nodes do not move: their texts are the names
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
  auto it = kept.names.find(text);
  if (it == kept.names.end()) it = kept.names.emplace(text).first;
  text_ = &*it;
}

std::ostream& operator<<(std::ostream& out, FaceName name) { return out << name.Text(); }

const std::string& FaceName::Empty() {
  static const std::string empty;
  return empty;
}

}  // namespace velk::htmlview

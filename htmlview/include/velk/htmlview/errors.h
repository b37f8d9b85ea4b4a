#pragma once
// The viewer's two errors: a section that cannot be processed (the document
// drops it and tells the user), and input that ends inside a comment.
#include <stdexcept>
#include <string>

namespace velk::htmlview {

class EProcessError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class EParseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr const char* kOpenCommentMessage = "Open Comment at End of HTML File";

}  // namespace velk::htmlview

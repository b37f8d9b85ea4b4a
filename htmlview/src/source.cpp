/*
 * Supplies document text through NextChunk, where an empty view means the input has ended.
 * MemorySource gives all its data in one chunk. LinesSource returns each line followed by "\r".
 * FileSource reads fixed-size blocks and stops at the first byte of value 26. SplitLines breaks
 * text at CR, LF or CRLF.
 */
#include "velk/htmlview/source.h"

#include <cstring>
#include <stdexcept>

namespace velk::htmlview {

std::string_view MemorySource::NextChunk() {
  if (given_) return {};
  given_ = true;
  return data_;
}

std::string_view LinesSource::NextChunk() {
  if (lineEndDue_) {
    lineEndDue_ = false;
    // A line's end is sent as a chunk of its own, on the call after the line.
    return "\r";
  }
  if (next_ >= lines_.size()) return {};
  lineEndDue_ = true;
  const std::string& line = lines_[next_++];
  if (line.empty()) {
    // An empty line yields only its "\r", since an empty chunk would read as the end.
    lineEndDue_ = false;
    return "\r";
  }
  return line;
}

FileSource::FileSource(const std::string& path) : file_(std::fopen(path.c_str(), "rb")), owned_(true) {
  if (!file_) throw std::runtime_error("Cannot open file \"" + path + "\"");
}

FileSource::~FileSource() {
  // The handle is closed only if this source opened it.
  if (owned_ && file_) std::fclose(file_);
}

std::string_view FileSource::NextChunk() {
  if (ended_) return {};
  std::size_t n = std::fread(buffer_, 1, kBufferSize, file_);
  // A byte of value 26 ends the input: the data before it is returned and nothing after.
  if (const void* eof = std::memchr(buffer_, 26, n)) {
    n = static_cast<std::size_t>(static_cast<const char*>(eof) - buffer_);
    ended_ = true;
  }
  // A read that returns no bytes, at end of file or on a read error, ends the source.
  if (n == 0) ended_ = true;
  return {buffer_, n};
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    // CRLF counts as one break. "a\r\nb\n" gives {"a", "b"}, and "a\n\nb" gives {"a", "", "b"}.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // A final line without a terminator is kept, and trailing breaks add no empty line.
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

}  // namespace velk::htmlview

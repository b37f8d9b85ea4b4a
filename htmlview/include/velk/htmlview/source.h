#pragma once
// Where the tokenizer takes its characters from. A source hands out chunks
// of bytes; an empty chunk is the end of input. The end is told apart from
// the data: a byte 26 in memory or in lines is a control character like any
// other. Only a text file keeps 26 (Ctrl-Z) as its end, as text files do.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace velk::htmlview {

class InputSource {
 public:
  virtual ~InputSource() = default;
  // The next bytes; they stay valid until the next call. Empty at the end.
  virtual std::string_view NextChunk() = 0;
};

// A byte buffer and its length (not copied).
class MemorySource : public InputSource {
 public:
  explicit MemorySource(std::string_view data) : data_(data) {}
  std::string_view NextChunk() override;

 private:
  std::string_view data_;
  bool given_ = false;
};

// A list of text lines (not copied), each followed by one CR.
class LinesSource : public InputSource {
 public:
  explicit LinesSource(const std::vector<std::string>& lines) : lines_(lines) {}
  std::string_view NextChunk() override;

 private:
  const std::vector<std::string>& lines_;
  std::size_t next_ = 0;
  bool lineEndDue_ = false;
};

// A text file read through a 2000-byte buffer; it ends at its end or at the
// first byte 26.
class FileSource : public InputSource {
 public:
  // Opens the file for reading; std::runtime_error naming it when it can't.
  explicit FileSource(const std::string& path);
  // Reads an open file (not closed here).
  explicit FileSource(std::FILE* file) : file_(file) {}
  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;
  std::string_view NextChunk() override;

  static constexpr std::size_t kBufferSize = 2000;

 private:
  std::FILE* file_ = nullptr;
  bool owned_ = false;
  bool ended_ = false;
  char buffer_[kBufferSize];
};

// Splits a text into lines as a list of lines is loaded from text: CR LF, a
// lone CR and a lone LF each end a line; a last line without an end counts.
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace velk::htmlview

// Fuzz target for the HTML tokenizer. The first byte chooses the source
// (memory, lines, a text file, or memory with a server-side include handler
// that answers with a piece of the input), the pre flag and the reader
// (normal, textarea, script, or a mix that changes reader on every token);
// the rest is the page. Whatever the input, the tokenizer reaches the end
// of input having made at most one token per byte read (an include's answer
// counts), keeps its token text within 150 characters and its heading level
// within 0-6, and raises nothing but the open-comment error. The attribute
// texts also go through the colour reader and the URL decoder.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "velk/htmlview/colour.h"
#include "velk/htmlview/errors.h"
#include "velk/htmlview/helpers.h"
#include "velk/htmlview/source.h"
#include "velk/htmlview/tokenizer.h"

namespace {

namespace hv = velk::htmlview;

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// A text file holding `data`: in memory where the C library can, else a
// temporary file.
std::FILE* FileOf(std::string_view data) {
#ifdef _WIN32
  std::FILE* file = std::tmpfile();
  if (!file) return nullptr;
  if (!data.empty()) std::fwrite(data.data(), 1, data.size(), file);
  std::rewind(file);
  return file;
#else
  if (data.empty()) return std::tmpfile();  // fmemopen takes no empty buffer
  return fmemopen(const_cast<char*>(data.data()), data.size(), "rb");
#endif
}

void CheckTokens(hv::Tokenizer& tokenizer, int reader, std::string_view page, const std::size_t& bytesGiven) {
  std::size_t tokens = 0;
  std::size_t turn = 0;
  tokenizer.Start();
  do {
    int which = reader == 3 ? static_cast<int>(page.empty() ? 0 : page[turn++ % page.size()] % 3) : reader;
    tokenizer.InScript = which == 2;
    if (which == 1)
      tokenizer.NextTextAreaToken();
    else if (which == 2)
      tokenizer.NextScriptToken();
    else
      tokenizer.NextToken();
    ++tokens;
    Check(tokens <= bytesGiven + 1);
    Check(tokenizer.TokenText().size() <= hv::Tokenizer::kMaxTokenText);
    const int level = tokenizer.HeadingLevel();
    Check(level >= 0 && level <= 6);
    Check(level == 0 || tokenizer.Sy() == hv::HeadingSy || tokenizer.Sy() == hv::HeadingEndSy);
    Check(tokenizer.Sy() < hv::HrefSy || tokenizer.Sy() > hv::OtherAttributeSy);
    for (const hv::TAttribute& a : tokenizer.Attributes()) {
      Check((a.Code >= hv::HrefSy && a.Code <= hv::OtherAttributeSy) || a.Code == hv::SelectedSy ||
            a.Code == hv::WrapSy);
      if (auto colour = hv::ColorFromText(a.Text)) Check(*colour <= 0xFFFFFF);
      Check(hv::UrlToDosPath(a.Text).size() <= a.Text.size());
    }
  } while (tokenizer.Sy() != hv::EofSy);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t mode = data[0];
  const std::string_view page(reinterpret_cast<const char*>(data + 1), size - 1);
  const int sourceKind = mode & 3;
  const bool pre = (mode & 4) != 0;
  const int reader = (mode >> 3) & 3;

  std::size_t bytesGiven = page.size();
  hv::Tokenizer::IncludeHandler onInclude;
  if (sourceKind == 3) {
    // Answers with the tail of the page, which may itself hold an include
    // (not expanded) or an open comment.
    onInclude = [&](const std::string& command, const std::vector<std::string>& params) {
      Check(command.size() <= hv::Tokenizer::kMaxTokenText);
      std::string answer(page.substr(page.size() / 2, 64));
      bytesGiven += answer.size();
      return answer;
    };
  }

  std::vector<std::string> lines;
  std::unique_ptr<hv::InputSource> source;
  std::FILE* file = nullptr;
  if (sourceKind == 1) {
    lines = hv::SplitLines(page);
    bytesGiven += lines.size();  // one CR after each line
    source = std::make_unique<hv::LinesSource>(lines);
  } else if (sourceKind == 2) {
    file = FileOf(page);
    if (!file) return 0;
    source = std::make_unique<hv::FileSource>(file);
  } else {
    source = std::make_unique<hv::MemorySource>(page);
  }
  {
    hv::Tokenizer tokenizer(*source, onInclude);
    tokenizer.InPre = pre;
    try {
      CheckTokens(tokenizer, reader, page, bytesGiven);
    } catch (const hv::EParseError& e) {
      Check(std::strcmp(e.what(), hv::kOpenCommentMessage) == 0);
    }
  }
  source.reset();
  if (file) std::fclose(file);
  return 0;
}

// htmlprobe: looks into the HTML viewer's machinery from the command line.
// One source, built natively and for Windows.
//
//   htmlprobe tokens INPUT... [--reader normal|textarea|script] [--pre]
//                             [--include TEXT] [--events]
//     INPUT: --file PATH (a text file), --lines PATH (the file as a list of
//     lines), --mem PATH (the file's bytes in memory); repeated inputs are
//     tokenized one after the other, each under a line "== PATH".
//     Prints one line per token (symbol, heading level, escaped text, the
//     attribute list after start tags), up to and including "eof".
//     --include TEXT: server-side includes are answered with TEXT.
//     --events: the viewer's events are printed as lines in order with the
//     tokens (`event OnInclude "include" "FILE=\x22f\x22"`); nothing waits
//     for a handler or a user.
//
//   htmlprobe dump ...: the document built from a page, laid out (dump.cpp).
//
// Exit status: 0 done, 1 the input ended inside a comment (the last line is
// `error "<message>"`), 2 bad arguments or an input that cannot be read.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "dump.h"
#ifdef _WIN32
#include "view.h"
#endif
#include "velk/htmlview/errors.h"
#include "velk/htmlview/source.h"
#include "velk/htmlview/token_text.h"
#include "velk/htmlview/tokenizer.h"

namespace hv = velk::htmlview;

namespace {

struct Input {
  std::string kind;  // "file", "lines", "mem"
  std::string path;
};

struct Options {
  std::vector<Input> inputs;
  std::string reader = "normal";
  bool pre = false;
  bool events = false;
  bool hasInclude = false;
  std::string include;
};

int Usage(const std::string& problem) {
  std::cerr << "htmlprobe: " << problem << "\n"
            << "usage: htmlprobe tokens (--file|--lines|--mem PATH)... [--reader normal|textarea|script] [--pre]\n"
            << "                        [--include TEXT] [--events]\n";
  return 2;
}

// The events of the viewer's machinery, printed when asked, so that a test
// sees them in order with the tokens.
class EventPrinter {
 public:
  explicit EventPrinter(bool enabled) : enabled_(enabled) {}
  void Event(const std::string& name, const std::vector<std::string>& arguments) {
    if (!enabled_) return;
    std::string line = "event " + name;
    for (const std::string& a : arguments) line += " \"" + hv::EscapeText(a) + "\"";
    std::cout << line << "\n";
  }

 private:
  bool enabled_;
};

int Tokens(const Options& options) {
  EventPrinter events(options.events);
  hv::Tokenizer::IncludeHandler onInclude;
  if (options.hasInclude) {
    onInclude = [&](const std::string& command, const std::vector<std::string>& params) {
      std::vector<std::string> arguments{command};
      arguments.insert(arguments.end(), params.begin(), params.end());
      events.Event("OnInclude", arguments);
      return options.include;
    };
  }
  for (const Input& input : options.inputs) {
    if (options.inputs.size() > 1) std::cout << "== " << input.path << "\n";
    std::string bytes;
    std::vector<std::string> lines;
    std::unique_ptr<hv::InputSource> source;
    try {
      if (input.kind == "file") {
        source = std::make_unique<hv::FileSource>(input.path);
      } else if (input.kind == "lines") {
        lines = hv::SplitLines(htmlprobe::ReadWhole(input.path));
        source = std::make_unique<hv::LinesSource>(lines);
      } else {
        bytes = htmlprobe::ReadWhole(input.path);
        source = std::make_unique<hv::MemorySource>(bytes);
      }
    } catch (const std::exception& e) {
      std::cerr << "htmlprobe: " << e.what() << "\n";
      return 2;
    }
    hv::Tokenizer tokenizer(*source, onInclude);
    tokenizer.InPre = options.pre;
    tokenizer.InScript = options.reader == "script";
    try {
      tokenizer.Start();
      do {
        if (options.reader == "textarea")
          tokenizer.NextTextAreaToken();
        else if (options.reader == "script")
          tokenizer.NextScriptToken();
        else
          tokenizer.NextToken();
        std::cout << hv::TokenLine(tokenizer) << "\n";
      } while (tokenizer.Sy() != hv::EofSy);
    } catch (const hv::EParseError& e) {
      std::cout << "error \"" << hv::EscapeText(e.what()) << "\"\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  // The same bytes as natively: no CR added before each LF.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  std::vector<std::string> args(argv + 1, argv + argc);
#ifdef _WIN32
  if (!args.empty() && args[0] == "view") {
    const int status = htmlprobe::View(args);
    std::cout.flush();
    return status;
  }
#endif
  if (!args.empty() && args[0] == "dump") {
    const int status = htmlprobe::Dump(args);
    std::cout.flush();
    return status;
  }
  if (args.empty() || args[0] != "tokens") return Usage("no command");
  Options options;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
    if (a == "--file" || a == "--lines" || a == "--mem") {
      const std::string* path = value();
      if (!path) return Usage(a + " needs a path");
      options.inputs.push_back({a.substr(2), *path});
    } else if (a == "--reader") {
      const std::string* reader = value();
      if (!reader || (*reader != "normal" && *reader != "textarea" && *reader != "script"))
        return Usage("--reader takes normal, textarea or script");
      options.reader = *reader;
    } else if (a == "--include") {
      const std::string* text = value();
      if (!text) return Usage("--include needs a text");
      options.hasInclude = true;
      options.include = *text;
    } else if (a == "--pre") {
      options.pre = true;
    } else if (a == "--events") {
      options.events = true;
    } else {
      return Usage("unknown argument " + a);
    }
  }
  if (options.inputs.empty()) return Usage("no input");
  const int status = Tokens(options);
  std::cout.flush();
  return status;
}

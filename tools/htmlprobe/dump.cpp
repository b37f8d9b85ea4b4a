// htmlprobe dump (--file|--lines|--mem) PATH [--text] [--width W]
//                [--select A B --copy OUT] [--at X Y]
//   Builds the document (as HTML, or as plain text with --text) with the
//   fake measurer and platform, lays it out at width W (default 600),
//   paints it once, and prints one line per section (class, level,
//   justification, top, height, draw height, start, length), indented by
//   nesting: the runs and lines of text sections, the spacing, padding,
//   column widths and cell boxes of tables, and each cell's sections below
//   it. Process errors are printed as "message ...".
//   --select A B --copy OUT: selects characters [A, B) and writes the copy
//   to OUT. --at X Y: prints the link, the character and the image there.
// Exit status: 0 done, 1 the HTML ended inside a comment (from lines or
// memory: the last line is `error "<message>"`), 2 bad arguments or input.
#include "dump.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>

#include "velk/htmlview/builder.h"
#include "velk/htmlview/document_dump.h"
#include "velk/htmlview/errors.h"
#include "velk/htmlview/fake_canvas.h"
#include "velk/htmlview/fakes.h"
#include "velk/htmlview/html_table.h"
#include "velk/htmlview/section_list.h"
#include "velk/htmlview/text_section.h"
#include "velk/htmlview/token_text.h"

namespace hv = velk::htmlview;

namespace htmlprobe {

namespace {

std::string Quoted(const std::string& text) { return "\"" + hv::EscapeText(text) + "\""; }

int Usage(const std::string& problem) {
  std::cerr << "htmlprobe: " << problem << "\n"
            << "usage: htmlprobe dump (--file|--lines|--mem) PATH [--text] [--width W]\n"
            << "                      [--select A B --copy OUT] [--at X Y]\n";
  return 2;
}

}  // namespace

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot open file \"" + path + "\"");
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

int Dump(const std::vector<std::string>& args) {
  std::string kind, path, copyPath;
  bool text = false, select = false, at = false;
  int width = 600, selA = 0, selB = 0, atX = 0, atY = 0;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto number = [&](int& into) {
      if (i + 1 >= args.size()) return false;
      into = std::atoi(args[++i].c_str());
      return true;
    };
    if (a == "--file" || a == "--lines" || a == "--mem") {
      if (i + 1 >= args.size()) return Usage(a + " needs a path");
      kind = a.substr(2);
      path = args[++i];
    } else if (a == "--text") {
      text = true;
    } else if (a == "--width") {
      if (!number(width) || width <= 0) return Usage("--width needs a width above 0");
    } else if (a == "--select") {
      if (!number(selA) || !number(selB)) return Usage("--select needs two indexes");
      select = true;
    } else if (a == "--copy") {
      if (i + 1 >= args.size()) return Usage("--copy needs a path");
      copyPath = args[++i];
    } else if (a == "--at") {
      if (!number(atX) || !number(atY)) return Usage("--at needs X and Y");
      at = true;
    } else {
      return Usage("unknown argument " + a);
    }
  }
  if (kind.empty()) return Usage("no input");
  if (select != !copyPath.empty()) return Usage("--select and --copy go together");

  hv::FakePlatform platform;
  hv::TSectionList document(nullptr, platform);
  document.SetDefaults("Times New Roman", "Courier New", 12, hv::clBlack, 0xFF0000, hv::clWhite);
  hv::AnchorList anchors;
  int status = 0;
  std::string error;
  try {
    if (kind == "file") {
      if (text)
        hv::ParseTextFile(path, document, anchors);
      else
        hv::ParseHtmlFile(path, document, anchors);
    } else {
      const std::string bytes = ReadWhole(path);
      if (kind == "lines") {
        const std::vector<std::string> lines = hv::SplitLines(bytes);
        if (text)
          hv::ParseTextStrings(lines, document, anchors);
        else
          hv::ParseHtmlStrings(lines, document, anchors);
      } else if (text) {
        hv::ParseTextStrings(hv::SplitLines(bytes), document, anchors);
      } else {
        hv::ParseHtmlBuffer(bytes, document, anchors);
      }
    }
  } catch (const hv::EParseError& e) {
    status = 1;
    error = e.what();
  } catch (const std::exception& e) {
    std::cerr << "htmlprobe: " << e.what() << "\n";
    return 2;
  }

  hv::FakeCanvas canvas;
  int index = 0, maxWidth = 0;
  const int height = document.LayoutCell(canvas, 0, index, maxWidth, width);
  document.DrawCell(canvas, {0, 0, width, height}, 0, 0, width);
  std::cout << "document width " << width << " height " << height << " length " << index << " background "
            << hv::ColourText(document.GetBackground()) << "\n";
  for (const std::string& message : platform.messages) std::cout << "message " << Quoted(message) << "\n";
  DumpCell(std::cout, document, "");
  for (const auto& [name, section] : anchors) std::cout << "anchor " << Quoted(name) << "\n";

  if (select) {
    document.SelStart = selA;
    document.SelEnd = selB;
    document.Clipboard.Clear();
    document.CopyToClipboard();
    std::ofstream out(copyPath, std::ios::binary);
    out << document.Clipboard.Text();
    if (!out) {
      std::cerr << "htmlprobe: cannot write " << copyPath << "\n";
      return 2;
    }
  }
  if (at) {
    hv::TFormControlObj* control = nullptr;
    hv::TUrlTarget url;
    const bool link = document.GetUrlAt(canvas, atX, atY, control, url);
    std::cout << "at link " << (link ? Quoted(url.Url) : "none") << "\n";
    hv::CharHit hit;
    const int character = document.FindCharAt(canvas, atX, atY, hit);
    std::cout << "at character " << character << (hit.InText ? " in-text" : "") << "\n";
    hv::TImageObj* image = nullptr;
    int ix = 0, iy = 0;
    std::cout << "at image " << (document.GetImageAt(atX, atY, image, ix, iy) ? "found" : "none") << "\n";
  }
  if (status == 1) std::cout << "error " << Quoted(error) << "\n";
  return status;
}

}  // namespace htmlprobe

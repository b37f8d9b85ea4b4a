#pragma once
// A document on the fake measurer (7 pixels per character at size 12, 16
// high, descent 3) for the text-section tests, with helpers that build
// sections through their builder operations.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "velk/htmlview/block_sections.h"
#include "velk/htmlview/fake_canvas.h"
#include "velk/htmlview/fakes.h"
#include "velk/htmlview/lists.h"
#include "velk/htmlview/section_list.h"

namespace velk::htmlview::testing {

// An attribute as the tokenizer gives it: the number its value starts with, and the text.
inline TAttribute Attr(Symbol code, std::string text) { return {code, std::atoi(text.c_str()), text}; }
inline TAttributeList Attrs(std::initializer_list<TAttribute> list) {
  TAttributeList attributes;
  for (const TAttribute& a : list) attributes.Add(a);
  return attributes;
}

class TextFixture : public ::testing::Test {
 protected:
  void SetUp() override { document.SetDefaults("Times New Roman", "Courier New", 12, clBlack, 0xFF0000, clWhite); }

  TMyFont Font(int relativeSize = 12) {
    TMyFont f;
    f.Name = document.FontName;
    f.SetRelativeSize(relativeSize, document.FontSize);
    f.Color = PaletteColour(document.FontColor);
    return f;
  }
  template <class T, class... Args>
  T* Add(Args&&... args) {
    auto section = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = section.get();
    document.AppendSection(std::move(section));
    return raw;
  }
  TSection* Text(const std::string& text, HorzAlign alignment = HorzAlign::Left) {
    auto section = std::make_unique<TSection>(document, 0, TUrlTarget{}, Font(), alignment);
    section->AppendText(text);
    TSection* raw = section.get();
    document.AppendSection(std::move(section));
    return raw;
  }
  int Layout(int width = 700) {
    int index = 0, maxWidth = 0;
    return document.LayoutCell(canvas, 0, index, maxWidth, width);
  }
  void Paint() { document.DrawCell(canvas, {0, 0, 2000, 2000}, 0, 0, 2000); }
  static std::vector<std::string> LineTexts(const TSection& s) {
    std::vector<std::string> lines;
    for (const LineRec& line : s.Lines())
      lines.emplace_back(s.Text().substr(static_cast<std::size_t>(line.Start), static_cast<std::size_t>(line.Ln)));
    return lines;
  }
  // The lines of the fake's log that start with `prefix`.
  std::vector<std::string> Logged(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& line : canvas.Log())
      if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
  }

  FakePlatform platform;
  TSectionList document{nullptr, platform};
  FakeCanvas canvas;
};

}  // namespace velk::htmlview::testing

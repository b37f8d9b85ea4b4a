// Fuzz target for the text section's layout on the fake measurer. The input
// is a script: a byte below 8 is an operation (a font change, a link, an
// image left, right or inline, a control, the sub/superscript state), any
// other byte is text, appended in pieces as the builder would. The section
// is laid out at a width taken from the first byte, painted with a
// selection, and every point of every line is hit-tested. Whatever the
// input, the lines cover the text exactly once, in order; every index
// found lies inside the section; and nothing reads outside the text.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "velk/htmlview/fake_canvas.h"
#include "velk/htmlview/fakes.h"
#include "velk/htmlview/section_list.h"
#include "velk/htmlview/text_section.h"

namespace {

namespace hv = velk::htmlview;

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

hv::TAttributeList ImageAttributes(const char* align) {
  hv::TAttributeList attributes;
  attributes.Add({hv::AlignSy, 0, align});
  attributes.Add({hv::WidthSy, 30, "30"});
  attributes.Add({hv::HeightSy, 40, "40"});
  return attributes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  hv::FakePlatform platform;
  hv::TSectionList document(nullptr, platform);
  document.SetDefaults("Arial", "Courier New", 12, hv::clBlack, 0xFF0000, hv::clWhite);
  hv::TMyFont font;
  font.Name = "Arial";
  font.SetRelativeSize(12, 12);
  const int width = 1 + data[0] * 3;
  constexpr hv::HorzAlign kAligns[] = {hv::HorzAlign::Left, hv::HorzAlign::Center, hv::HorzAlign::Right};
  auto section = std::make_unique<hv::TSection>(document, data[0] % 3, hv::TUrlTarget{}, font, kAligns[data[0] % 3]);
  std::string text;
  const auto flush = [&] {
    if (!text.empty()) section->AppendText(text);
    text.clear();
  };
  for (std::size_t i = 1; i < size; ++i) {
    const std::uint8_t b = data[i];
    if (b >= 8) {
      text += static_cast<char>(b);
      if (text.size() >= 100) flush();
      continue;
    }
    flush();
    switch (b) {
      case 0: {
        hv::TMyFont next = font;
        next.SetRelativeSize(8 + static_cast<int>(i % 20), 12);
        next.Style.Italic = i % 2 == 0;
        section->SetCurrentFont(next);
        break;
      }
      case 1: {
        hv::TUrlTarget link;
        link.Assign("link" + std::to_string(i));
        section->SetCurrentFontAndLink(hv::HrefSy, font, link);
        break;
      }
      case 2: section->AddImage(ImageAttributes("left"), &document); break;
      case 3: section->AddImage(ImageAttributes("right"), &document); break;
      case 4: section->AddImage(ImageAttributes("middle"), &document); break;
      case 5: section->AddFormControl(hv::InputSy, &document, hv::TAttributeList{}); break;
      case 6: document.SubSupState = static_cast<int>(i % 3); break;
      default: section->AppendText(" "); break;
    }
  }
  flush();
  hv::TSection* s = section.get();
  document.AppendSection(std::move(section));
  hv::FakeCanvas canvas;
  int index = 0, maxWidth = 0;
  document.LayoutCell(canvas, 0, index, maxWidth, width);
  Check(index == s->Length);
  int next = 0;
  for (const hv::LineRec& line : s->Lines()) {
    Check(line.Start == next && line.Ln >= 0);
    next += line.Ln;
  }
  Check(next == s->Length);
  document.SelStart = s->Length / 3;
  document.SelEnd = 2 * s->Length / 3;
  document.DrawCell(canvas, {0, 0, 4000, 4000}, 0, 0, 4000);
  document.CopyToClipboard();
  int top = 0;
  for (const hv::LineRec& line : s->Lines()) {
    for (int x = -5; x < width + 40; x += 7) {
      hv::CharHit hit;
      const int found = document.FindCharAt(canvas, x, top + line.Height() / 2, hit);
      Check(found == -1 || (found >= 0 && found <= s->Length));
      hv::TFormControlObj* control = nullptr;
      hv::TUrlTarget url;
      document.GetUrlAt(canvas, x, top + line.Height() / 2, control, url);
    }
    top += line.Height();
  }
  for (int i = 0; i < s->Length; ++i) {
    int x = 0, y = 0;
    document.CharPosToXY(canvas, i, x, y);
  }
  document.SearchText(0, std::string(reinterpret_cast<const char*>(data) + size / 2, size - size / 2), false);
  int low = 0, high = 0;
  s->WidthRange(canvas, low, high);
  Check(low <= high || s->Length == 0);
  return 0;
}

// Shortcut texts as menus show them: modifiers "Ctrl+", "Shift+", "Alt+"
// before the key's name.
#include <cstdio>
#include <string>

#include "velk/ui/component.h"
#include "velk/ui/menu.h"

namespace velk::ui {

namespace {

struct KeyName {
  unsigned char key;
  const char* name;
};

// A key outside the function keys, the digits, the capital letters and this table has no text, and
// ShortCutToText returns an empty string for it.
constexpr KeyName kNamedKeys[] = {
    {VK_BACK, "BkSp"},  {VK_TAB, "Tab"},    {VK_RETURN, "Enter"}, {VK_ESCAPE, "Esc"},
    {VK_SPACE, "Space"}, {VK_PRIOR, "PgUp"}, {VK_NEXT, "PgDn"},    {VK_END, "End"},
    {VK_HOME, "Home"},  {VK_LEFT, "Left"},  {VK_UP, "Up"},        {VK_RIGHT, "Right"},
    {VK_DOWN, "Down"},  {VK_INSERT, "Ins"}, {VK_DELETE, "Del"},
};

// Modifiers are written in this order, so a shortcut always reads Ctrl, then Shift, then Alt.
constexpr struct {
  ShortCut flag;
  const char* text;
} kModifiers[] = {{scCtrl, "Ctrl+"}, {scShift, "Shift+"}, {scAlt, "Alt+"}};

std::string KeyText(unsigned char key) {
  // The number is the offset from VK_F1 plus one: VK_F1 gives "F1", and the key four codes above
  // it gives "F5".
  if (key >= VK_F1 && key <= VK_F24) return "F" + std::to_string(key - VK_F1 + 1);
  // Digit and letter virtual-key codes equal their uppercase ASCII characters.
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::string(1, static_cast<char>(key));
  for (const KeyName& named : kNamedKeys)
    if (named.key == key) return named.name;
  return {};
}

}  // namespace

ShortCut MakeShortCut(unsigned char virtualKey, ShortCut modifiers) {
  // The low byte holds the virtual key, and any modifier bits other than Shift, Ctrl and Alt are
  // dropped.
  return static_cast<ShortCut>(virtualKey | (modifiers & (scShift | scCtrl | scAlt)));
}

std::string ShortCutToText(ShortCut shortCut) {
  std::string key = KeyText(static_cast<unsigned char>(shortCut & 0xFF));
  if (key.empty()) return {};
  std::string text;
  for (const auto& modifier : kModifiers)
    if (shortCut & modifier.flag) text += modifier.text;
  return text + key;
}

ShortCut TextToShortCut(std::string_view text) {
  ShortCut modifiers = 0;
  bool found = true;
  while (found) {
    found = false;
    for (const auto& modifier : kModifiers) {
      std::string_view prefix = modifier.text;
      // The strict size check keeps a bare "Ctrl+" from being stripped to nothing. The outer loop
      // repeats, so modifiers may come in any order: with "Shift+Ctrl+F5", the first pass strips
      // "Shift+", the second strips "Ctrl+", and "F5" is left.
      if (text.size() > prefix.size() && SameName(text.substr(0, prefix.size()), prefix)) {
        modifiers |= modifier.flag;
        text.remove_prefix(prefix.size());
        found = true;
      }
    }
  }
  // Every key code is tried in turn, so the lowest code whose name matches wins, and text that
  // names no key gives 0.
  for (int key = 1; key < 256; ++key) {
    std::string name = KeyText(static_cast<unsigned char>(key));
    if (!name.empty() && SameName(name, text)) return MakeShortCut(static_cast<unsigned char>(key), modifiers);
  }
  return 0;
}

}  // namespace velk::ui

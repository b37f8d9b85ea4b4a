/*
 * Shows a status bar split into panels of fixed widths, each with its own text and alignment.
 * Panel texts are kept in a vector beside the panels, so they can be read back and sent again
 * whenever the parts are rebuilt. SetPanels resets every text to empty. Panel texts can also be
 * read as the properties "panel0", "panel1" and so on.
 */
#include "velk/ui/status_bar.h"

#include <windows.h>
#include <commctrl.h>

#include <stdexcept>

namespace velk::ui {

StatusBar::StatusBar(Component* owner, Control* parent) : Control(owner) {
  // Placed by the framework's alignment, not by the bar itself.
  CreateHandle(parent, {.windowClass = STATUSCLASSNAMEA,
                        .style = WS_VISIBLE | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER,
                        .width = 400, .height = 19});
  SetAlign(Align::Bottom);
}

void StatusBar::SetPanels(std::vector<StatusPanel> panels) {
  panels_ = std::move(panels);
  texts_.assign(panels_.size(), "");
  ApplyParts();
}

void StatusBar::ApplyParts() {
  std::vector<int> rights;
  int right = 0;
  for (size_t i = 0; i < panels_.size(); ++i) {
    right += panels_[i].width;
    // Each part's right edge is the running sum of the widths, and the last part gets -1 so it
    // reaches the bar's right edge: widths 100, 50 and 80 give 100, 150 and -1.
    rights.push_back(i + 1 == panels_.size() ? -1 : right);
  }
  SendMessageA(Handle(), SB_SETPARTS, rights.size(), reinterpret_cast<LPARAM>(rights.data()));
  // The texts are sent again after the parts change, each with its panel's alignment prefix.
  for (size_t i = 0; i < panels_.size(); ++i) SetPanelText(static_cast<int>(i), texts_[i]);
}

std::string StatusBar::PanelText(int index) const { return texts_.at(static_cast<size_t>(index)); }

void StatusBar::SetPanelText(int index, std::string text) {
  const auto at = static_cast<size_t>(index);
  // The index is checked here because texts_ is indexed directly below; PanelText checks through
  // at().
  if (at >= panels_.size()) throw std::out_of_range("no status panel " + std::to_string(index));
  texts_[at] = std::move(text);
  // A tab before the text centres it, two right-align it.
  const char* prefix = panels_[at].alignment == PanelAlignment::Center  ? "\t"
                       : panels_[at].alignment == PanelAlignment::Right ? "\t\t"
                                                                        : "";
  const std::string shown = prefix + texts_[at];
  SendMessageA(Handle(), SB_SETTEXTA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(shown.c_str()));
}

void StatusBar::SetBounds(int left, int top, int width, int height) {
  Control::SetBounds(left, top, width, height);
  // The whole bar is invalidated, so it repaints at its new size.
  InvalidateRect(Handle(), nullptr, TRUE);
}

bool StatusBar::ReadProperty(std::string_view property, std::string& value) const {
  // "panel2" reads panel 2's text. A suffix that is not a number makes std::stoi throw, and an
  // index out of range returns false.
  if (property.rfind("panel", 0) == 0 && property.size() > 5) {
    const int index = std::stoi(std::string(property.substr(5)));
    if (index < 0 || index >= PanelCount()) return false;
    value = PanelText(index);
    return true;
  }
  return Control::ReadProperty(property, value);
}

}  // namespace velk::ui

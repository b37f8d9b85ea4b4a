/*
 * Gives a component the first name SetName accepts, trying base, then base1, base2 and onward, for
 * as long as SetName throws std::invalid_argument.
 */
#include "velk/installer/routines_components.h"

#include <stdexcept>

namespace velk::installer {

void SetUniqueComponentName(ui::Component& component, const std::string& base) {
  std::string name = base;
  for (int i = 1;; ++i) {
    try {
      component.SetName(name);
      return;
    } catch (const std::invalid_argument&) {
      name = base + std::to_string(i);
    }
  }
}

}  // namespace velk::installer

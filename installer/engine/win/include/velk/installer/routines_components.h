#pragma once
#include <string>

#include "velk/ui/component.h"

namespace velk::installer {

// Names the component `base`, else base1, base2, ... until no other
// component of its owner has the name.
void SetUniqueComponentName(ui::Component& component, const std::string& base);

}  // namespace velk::installer

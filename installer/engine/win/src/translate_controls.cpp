/*
 * Both controls answer the extra "GLID" property with their id as decimal text and leave every
 * other property to their base class.
 */
#include "velk/installer/translate_controls.h"

#include <string>

#include "velk/ui/component.h"

namespace velk::installer {

bool TTranslateLabel::ReadProperty(std::string_view property, std::string& value) const {
  if (!ui::SameName(property, "GLID")) return ui::Label::ReadProperty(property, value);
  value = std::to_string(glid_);
  return true;
}

bool TTranslateBitBtn::ReadProperty(std::string_view property, std::string& value) const {
  if (!ui::SameName(property, "GLID")) return ui::BitBtn::ReadProperty(property, value);
  value = std::to_string(glid_);
  return true;
}

}  // namespace velk::installer

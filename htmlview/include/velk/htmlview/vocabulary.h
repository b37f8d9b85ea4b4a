#pragma once
// The viewer's fixed vocabulary: tag, attribute, entity and colour names,
// the font-size steps and the roman numerals of ordered lists. Tag, attribute
// and colour names are compared in upper case, entity names with case.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "velk/htmlview/symbols.h"

namespace velk::htmlview {

struct TagEntry {
  std::string_view name;
  Symbol start;
  std::optional<Symbol> end;  // only the first 48 tags have an end form
};
struct AttributeEntry {
  std::string_view name;
  Symbol symbol;
};
struct EntityEntry {
  std::string_view name;
  unsigned char character;  // ISO 8859-1
};
struct ColourNameEntry {
  std::string_view name;
  std::uint32_t rgb;  // as written in HTML: 0xRRGGBB
};

// In table order.
const std::array<TagEntry, kTagCount>& TagTable();
const std::array<AttributeEntry, kAttributeTableSize>& AttributeTable();  // "VALUE" stands twice
const std::array<EntityEntry, 100>& EntityTable();
const std::array<ColourNameEntry, 16>& ColourNameTable();

// Nominal sizes by FONT size step 1-7 (index 0 is step 1): in normal text
// and inside PRE. 12 stands for the viewer's default font size.
inline constexpr std::array<int, 7> kFontSizes = {8, 10, 12, 14, 18, 24, 36};
inline constexpr std::array<int, 7> kPreFontSizes = {7, 8, 10, 12, 15, 20, 30};

// Ordered-list markers 1 to 20 (index 0 is 1).
extern const std::array<std::string_view, 20> kLowRoman;
extern const std::array<std::string_view, 20> kHighRoman;

// Lookups. `name` is upper case for tags and attributes, as written for entities.
const TagEntry* FindTag(std::string_view name);
Symbol FindAttributeSymbol(std::string_view name);  // OtherAttributeSy when not listed
std::optional<unsigned char> FindEntity(std::string_view name);

// Tags whose start replaces the attribute list; any other tag leaves it alone.
bool IsAttributeCollecting(Symbol symbol);

// The names a probe prints: a token's symbol ("<TABLE>", "</TABLE>", "text",
// ...) and an attribute's code ("BORDER", "other-attribute").
std::string_view SymbolName(Symbol symbol);
std::string_view AttributeName(Symbol code);

}  // namespace velk::htmlview

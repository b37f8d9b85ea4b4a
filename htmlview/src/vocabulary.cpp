/*
 * Holds the viewer's fixed vocabulary as compile-time arrays: tag names with their start and
 * optional end symbols, attribute names, character entities, named colours and Roman numerals, all
 * handed out by reference. Each lookup is built for how often it runs. Tag and attribute names go
 * through an open-addressed hash built on first use. Entities go through a binary search over
 * stably sorted indexes. Symbols map back to names through 256-slot tables. Names match exactly
 * and case-sensitively, so "html" finds nothing where "HTML" is listed.
 */
#include "velk/htmlview/vocabulary.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "velk/htmlview/colour.h"

namespace velk::htmlview {

namespace {

// Paired tags come first with their end symbol; tags with no end symbol (LI, BR and the rest) have
// std::nullopt, so SymbolName gives them no end name.
constexpr std::array<TagEntry, kTagCount> kTags = {{
    {"HTML", HtmlSy, HtmlEndSy},
    {"TITLE", TitleSy, TitleEndSy},
    {"BODY", BodySy, BodyEndSy},
    {"HEAD", HeadSy, HeadEndSy},
    {"B", BSy, BEndSy},
    {"I", ISy, IEndSy},
    {"H", HeadingSy, HeadingEndSy},
    {"EM", EmSy, EmEndSy},
    {"STRONG", StrongSy, StrongEndSy},
    {"U", USy, UEndSy},
    {"CITE", CiteSy, CiteEndSy},
    {"VAR", VarSy, VarEndSy},
    {"TT", TTSy, TTEndSy},
    {"CODE", CodeSy, CodeEndSy},
    {"KBD", KbdSy, KbdEndSy},
    {"SAMP", SampSy, SampEndSy},
    {"OL", OLSy, OLEndSy},
    {"UL", ULSy, ULEndSy},
    {"DIR", DirSy, DirEndSy},
    {"MENU", MenuSy, MenuEndSy},
    {"DL", DLSy, DLEndSy},
    {"A", ASy, AEndSy},
    {"ADDRESS", AddressSy, AddressEndSy},
    {"BLOCKQUOTE", BlockQuoteSy, BlockQuoteEndSy},
    {"PRE", PreSy, PreEndSy},
    {"CENTER", CenterSy, CenterEndSy},
    {"TABLE", TableSy, TableEndSy},
    {"TD", TDSy, TDEndSy},
    {"TH", THSy, THEndSy},
    {"CAPTION", CaptionSy, CaptionEndSy},
    {"FORM", FormSy, FormEndSy},
    {"TEXTAREA", TextAreaSy, TextAreaEndTagSy},
    {"SELECT", SelectSy, SelectEndSy},
    {"OPTION", OptionSy, OptionEndSy},
    {"FONT", FontSy, FontEndSy},
    {"SUB", SubSy, SubEndSy},
    {"SUP", SupSy, SupEndSy},
    {"BIG", BigSy, BigEndSy},
    {"SMALL", SmallSy, SmallEndSy},
    {"P", PSy, PEndSy},
    {"MAP", MapSy, MapEndSy},
    {"FRAMESET", FrameSetSy, FrameSetEndSy},
    {"NOFRAMES", NoFramesSy, NoFramesEndSy},
    {"SCRIPT", ScriptSy, ScriptEndTagSy},
    {"DIV", DivSy, DivEndSy},
    {"S", SSy, SEndSy},
    {"STRIKE", StrikeSy, StrikeEndSy},
    {"TR", TRSy, TREndSy},
    {"LI", LISy, std::nullopt},
    {"BR", BRSy, std::nullopt},
    {"HR", HRSy, std::nullopt},
    {"DD", DDSy, std::nullopt},
    {"DT", DTSy, std::nullopt},
    {"IMG", ImageSy, std::nullopt},
    {"BASE", BaseSy, std::nullopt},
    {"BUTTON", ButtonSy, std::nullopt},
    {"INPUT", InputSy, std::nullopt},
    {"SELECTED", SelectedSy, std::nullopt},
    {"BASEFONT", BaseFontSy, std::nullopt},
    {"AREA", AreaSy, std::nullopt},
    {"FRAME", FrameSy, std::nullopt},
    {"BGSOUND", BgSoundSy, std::nullopt},
    {"WRAP", WrapSy, std::nullopt},
    {"META", MetaSy, std::nullopt},
}};

// "VALUE" is listed twice with the same symbol; the hash keeps only the first entry. WRAP and
// SELECTED also appear in the tag table with the same symbols.
constexpr std::array<AttributeEntry, kAttributeTableSize> kAttributes = {{
    {"HREF", HrefSy},
    {"NAME", NameSy},
    {"SRC", SrcSy},
    {"ALT", AltSy},
    {"ALIGN", AlignSy},
    {"TEXT", TextAttrSy},
    {"BGCOLOR", BgColorSy},
    {"LINK", LinkSy},
    {"BACKGROUND", BackgroundSy},
    {"COLSPAN", ColSpanSy},
    {"ROWSPAN", RowSpanSy},
    {"BORDER", BorderSy},
    {"CELLPADDING", CellPaddingSy},
    {"CELLSPACING", CellSpacingSy},
    {"VALIGN", VAlignSy},
    {"WIDTH", WidthSy},
    {"START", StartSy},
    {"VALUE", ValueSy},
    {"TYPE", TypeSy},
    {"CHECKBOX", CheckBoxSy},
    {"RADIO", RadioSy},
    {"METHOD", MethodSy},
    {"ACTION", ActionSy},
    {"CHECKED", CheckedSy},
    {"SIZE", SizeSy},
    {"MAXLENGTH", MaxLengthSy},
    {"COLS", ColsSy},
    {"ROWS", RowsSy},
    {"MULTIPLE", MultipleSy},
    {"VALUE", ValueSy},
    {"SELECTED", SelectedSy},
    {"FACE", FaceSy},
    {"COLOR", ColorSy},
    {"TRANSP", TranspSy},
    {"CLEAR", ClearSy},
    {"ISMAP", IsMapSy},
    {"BORDERCOLOR", BorderColorSy},
    {"USEMAP", UseMapSy},
    {"SHAPE", ShapeSy},
    {"COORDS", CoordsSy},
    {"NOHREF", NoHrefSy},
    {"HEIGHT", HeightSy},
    {"PLAIN", PlainSy},
    {"TARGET", TargetSy},
    {"NORESIZE", NoResizeSy},
    {"SCROLLING", ScrollingSy},
    {"HSPACE", HSpaceSy},
    {"LANGUAGE", LanguageSy},
    {"FRAMEBORDER", FrameBorderSy},
    {"MARGINWIDTH", MarginWidthSy},
    {"MARGINHEIGHT", MarginHeightSy},
    {"LOOP", LoopSy},
    {"ONCLICK", OnClickSy},
    {"WRAP", WrapSy},
    {"NOSHADE", NoShadeSy},
    {"HTTP-EQUIV", HttpEqvSy},
    {"CONTENT", ContentSy},
    {"ENCTYPE", EncTypeSy},
}};

// amp, lt, gt and quot, then the characters 160 to 255 in order.
constexpr std::array<std::string_view, 96> kLatin1Names = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",
    "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",
    "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12",
    "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil",
    "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde",
    "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",
    "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",
    "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",
    "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
    "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};

// Entries 0 to 3 are the markup characters, and entry 4+i is kLatin1Names[i] with code 160+i:
// "nbsp" (i=0) is 160 and "yuml" (i=95) is 255, so the 4 + 96 entries fill all 100 slots.
constexpr std::array<EntityEntry, 100> MakeEntities() {
  std::array<EntityEntry, 100> table{};
  table[0] = {"amp", '&'};
  table[1] = {"lt", '<'};
  table[2] = {"gt", '>'};
  table[3] = {"quot", '"'};
  for (std::size_t i = 0; i < kLatin1Names.size(); ++i)
    table[4 + i] = {kLatin1Names[i], static_cast<unsigned char>(160 + i)};
  return table;
}
constexpr std::array<EntityEntry, 100> kEntities = MakeEntities();

// RED is 0xFF0000 and BLUE 0x0000FF, so the highest byte holds red.
constexpr std::array<ColourNameEntry, 16> kColourNames = {{
    {"BLACK", 0x000000},
    {"MAROON", 0x800000},
    {"GREEN", 0x008000},
    {"OLIVE", 0x808000},
    {"NAVY", 0x000080},
    {"PURPLE", 0x800080},
    {"TEAL", 0x008080},
    {"GRAY", 0x808080},
    {"SILVER", 0xC0C0C0},
    {"RED", 0xFF0000},
    {"LIME", 0x00FF00},
    {"YELLOW", 0xFFFF00},
    {"BLUE", 0x0000FF},
    {"FUCHSIA", 0xFF00FF},
    {"AQUA", 0x00FFFF},
    {"WHITE", 0xFFFFFF},
}};

// The table's indexes ordered by name, for a binary search.
template <class Table>
std::vector<std::size_t> SortedIndexes(const Table& table) {
  // Starts as 0..n-1 so that only the indexes are permuted and the constexpr table stays as
  // written.
  std::vector<std::size_t> order(table.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // stable: of two equal names ("VALUE") the first in table order is found.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return table[a].name < table[b].name; });
  return order;
}

// The table's entries by name, in an open-addressed table of a power of
// two slots that is never more than half full: every tag and attribute
// name of a page is looked up here, and a short name's hash costs a few
// instructions. Of two equal names ("VALUE") the first in table order.
template <class Table>
class ByName {
 public:
  using Entry = typename Table::value_type;
  // Entries are held by pointer, so the table must outlive the object; every caller here passes a
  // static array.
  explicit ByName(const Table& table) {
    while (slots_.size() < 2 * table.size()) slots_.resize(slots_.size() * 2);
    for (const Entry& entry : table) {
      std::size_t i = Slot(entry.name);
      while (slots_[i] && slots_[i]->name != entry.name) i = (i + 1) & (slots_.size() - 1);
      // A name already present keeps its first entry, so a later duplicate is dropped.
      if (!slots_[i]) slots_[i] = &entry;
    }
  }
  const Entry* Find(std::string_view name) const {
    // At most half the slots are filled, so a missing name always reaches an empty slot and the
    // loop ends.
    for (std::size_t i = Slot(name);; i = (i + 1) & (slots_.size() - 1)) {
      if (!slots_[i]) return nullptr;
      if (slots_[i]->name == name) return slots_[i];
    }
  }

 private:
  std::size_t Slot(std::string_view name) const {
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    // Only the low bits pick the slot (7 of them for 128 slots), so the high bits are folded down
    // first to spread similar short names.
    return (h ^ (h >> 15)) & (slots_.size() - 1);
  }
  std::vector<const Entry*> slots_ = std::vector<const Entry*>(16);
};

template <class Table>
const typename Table::value_type* Search(const Table& table, const std::vector<std::size_t>& order,
                                         std::string_view name) {
  // Finds the first sorted index whose name is not less than the key; with the stable order, that
  // is the earliest of equal names.
  auto it = std::lower_bound(order.begin(), order.end(), name,
                             [&](std::size_t i, std::string_view key) { return table[i].name < key; });
  // A missing name lands on a larger name or past the end, and both cases give null.
  if (it == order.end() || table[*it].name != name) return nullptr;
  return &table[*it];
}

}  // namespace

// The arrays are namespace-scope constants, so the references stay valid for the whole program.
const std::array<TagEntry, kTagCount>& TagTable() { return kTags; }
const std::array<AttributeEntry, kAttributeTableSize>& AttributeTable() { return kAttributes; }
const std::array<EntityEntry, 100>& EntityTable() { return kEntities; }
const std::array<ColourNameEntry, 16>& ColourNameTable() { return kColourNames; }

// Index i holds numeral i+1, so only 1 to 20 can be written; the upper-case table below follows
// the same order.
const std::array<std::string_view, 20> kLowRoman = {"i",  "ii",  "iii",  "iv",  "v",  "vi",  "vii",
                                                    "viii", "ix", "x",   "xi",   "xii", "xiii", "xiv",
                                                    "xv", "xvi", "xvii", "xviii", "xix", "xx"};
const std::array<std::string_view, 20> kHighRoman = {"I",  "II",  "III",  "IV",  "V",  "VI",  "VII",
                                                     "VIII", "IX", "X",   "XI",   "XII", "XIII", "XIV",
                                                     "XV", "XVI", "XVII", "XVIII", "XIX", "XX"};

// The static is built on the first call, and C++ makes that construction happen once even across
// threads.
const TagEntry* FindTag(std::string_view name) {
  // Every tag of a page comes through here: hashed, not searched.
  static const ByName byName(kTags);
  return byName.Find(name);
}

// Any name not in the table, empty included, becomes OtherAttributeSy rather than an error.
Symbol FindAttributeSymbol(std::string_view name) {
  static const ByName byName(kAttributes);
  const AttributeEntry* entry = byName.Find(name);
  return entry ? entry->symbol : OtherAttributeSy;
}

// Binary search over the 100 entries. Names are case-sensitive, so "Agrave" and "agrave" give
// different characters.
std::optional<unsigned char> FindEntity(std::string_view name) {
  static const std::vector<std::size_t> order = SortedIndexes(kEntities);
  const EntityEntry* entry = Search(kEntities, order, name);
  if (!entry) return std::nullopt;
  return entry->character;
}

// The symbol indexes a 256-entry table directly, so its value must be below 256.
bool IsAttributeCollecting(Symbol symbol) {
  // Asked for every tag: a table made at compile time, no guard to pass.
  static constexpr std::array<bool, 256> collecting = [] {
    std::array<bool, 256> set{};
    for (Symbol s : {BodySy, PSy, BRSy, HeadingSy, HRSy, BaseSy, OLSy, ULSy, ImageSy, ASy, TableSy, TDSy, TRSy,
                     THSy, CaptionSy, InputSy, FormSy, TextAreaSy, SelectSy, OptionSy, FontSy, BaseFontSy, MapSy,
                     AreaSy, FrameSetSy, FrameSy, ScriptSy, DivSy, BgSoundSy, WrapSy, MetaSy})
      set[s] = true;
    return set;
  }();
  return collecting[symbol];
}

// The returned view points into a static string that lives for the program. A symbol that no tag
// and no line below names gives an empty view.
std::string_view SymbolName(Symbol symbol) {
  // Built once from the tables, so a name is never written twice.
  static const std::array<std::string, 256> names = [] {
    std::array<std::string, 256> n;
    for (const TagEntry& t : kTags) {
      // Uses append rather than assignment, so two tags with the same start symbol would have
      // their names joined in one string.
      n[t.start].append("<").append(t.name).append(">");
      if (t.end) n[*t.end].append("</").append(t.name).append(">");
    }
    n[TextSy] = "text";
    n[OtherCharSy] = "char";
    n[UnlistedTagSy] = "unlisted-tag";
    n[EofSy] = "eof";
    n[EolSy] = "eol";
    n[TextAreaEndSy] = "textarea-end";
    n[ScriptEndSy] = "script-end";
    return n;
  }();
  return names[symbol];
}

// Linear scan over 58 entries, returning the first name with the symbol; OtherAttributeSy and
// unlisted symbols give "other-attribute".
std::string_view AttributeName(Symbol code) {
  for (const AttributeEntry& a : kAttributes)
    if (a.symbol == code) return a.name;
  return "other-attribute";
}

}  // namespace velk::htmlview

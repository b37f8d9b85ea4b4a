#pragma once
// The tokenizer's symbols: one value per tag start, per tag end (the first 48
// tags only), per attribute name, and the other kinds of token. An attribute
// and a tag of one name share their symbol (SELECTED, WRAP). A symbol fits
// in one byte, as it is stored in every parsed attribute.
#include <cstdint>

namespace velk::htmlview {

enum Symbol : std::uint8_t {
  // Tags with an end form, in table order.
  HtmlSy, TitleSy, BodySy, HeadSy, BSy, ISy, HeadingSy, EmSy, StrongSy, USy, CiteSy, VarSy, TTSy, CodeSy,
  KbdSy, SampSy, OLSy, ULSy, DirSy, MenuSy, DLSy, ASy, AddressSy, BlockQuoteSy, PreSy, CenterSy, TableSy,
  TDSy, THSy, CaptionSy, FormSy, TextAreaSy, SelectSy, OptionSy, FontSy, SubSy, SupSy, BigSy, SmallSy, PSy,
  MapSy, FrameSetSy, NoFramesSy, ScriptSy, DivSy, SSy, StrikeSy, TRSy,
  // Tags without an end form.
  LISy, BRSy, HRSy, DDSy, DTSy, ImageSy, BaseSy, ButtonSy, InputSy, SelectedSy, BaseFontSy, AreaSy, FrameSy,
  BgSoundSy, WrapSy, MetaSy,
  // End forms of the first 48 tags, in the same order.
  HtmlEndSy, TitleEndSy, BodyEndSy, HeadEndSy, BEndSy, IEndSy, HeadingEndSy, EmEndSy, StrongEndSy, UEndSy,
  CiteEndSy, VarEndSy, TTEndSy, CodeEndSy, KbdEndSy, SampEndSy, OLEndSy, ULEndSy, DirEndSy, MenuEndSy,
  DLEndSy, AEndSy, AddressEndSy, BlockQuoteEndSy, PreEndSy, CenterEndSy, TableEndSy, TDEndSy, THEndSy,
  CaptionEndSy, FormEndSy, TextAreaEndTagSy, SelectEndSy, OptionEndSy, FontEndSy, SubEndSy, SupEndSy,
  BigEndSy, SmallEndSy, PEndSy, MapEndSy, FrameSetEndSy, NoFramesEndSy, ScriptEndTagSy, DivEndSy, SEndSy,
  StrikeEndSy, TREndSy,
  // Attribute names that are not also tag names.
  HrefSy, NameSy, SrcSy, AltSy, AlignSy, TextAttrSy, BgColorSy, LinkSy, BackgroundSy, ColSpanSy, RowSpanSy,
  BorderSy, CellPaddingSy, CellSpacingSy, VAlignSy, WidthSy, StartSy, ValueSy, TypeSy, CheckBoxSy, RadioSy,
  MethodSy, ActionSy, CheckedSy, SizeSy, MaxLengthSy, ColsSy, RowsSy, MultipleSy, FaceSy, ColorSy, TranspSy,
  ClearSy, IsMapSy, BorderColorSy, UseMapSy, ShapeSy, CoordsSy, NoHrefSy, HeightSy, PlainSy, TargetSy,
  NoResizeSy, ScrollingSy, HSpaceSy, LanguageSy, FrameBorderSy, MarginWidthSy, MarginHeightSy, LoopSy,
  OnClickSy, NoShadeSy, HttpEqvSy, ContentSy, EncTypeSy,
  // An attribute name that is not in the table: no consumer asks for it.
  OtherAttributeSy,
  // Other tokens.
  TextSy,          // a text run or a decoded entity
  OtherCharSy,     // one character that starts nothing (">", controls)
  UnlistedTagSy,   // a tag name not in the table, or the end form of a start-only tag
  EofSy,           // end of input
  EolSy,           // line end (textarea and script reading only)
  TextAreaEndSy,   // "</textarea" in textarea reading
  ScriptEndSy,     // "</script>" in script reading
};

constexpr bool IsStartTag(Symbol s) { return s <= MetaSy; }

inline constexpr int kTagCount = 64;
inline constexpr int kTagsWithEnd = 48;
inline constexpr int kAttributeTableSize = 58;

}  // namespace velk::htmlview

#pragma once
// Alignments of the document's parts and the ways a document is loaded, each
// its own type: the same small number meant different things in each (3 is
// the right side for a paragraph or table but the left side for an image).
// The enumerators keep the codes the document dump prints.
#include <cstdint>
#include <optional>
#include <string_view>

namespace velk::htmlview {

// Justification of text sections, tables, cells and rules (a byte: every
// text section holds one).
enum class HorzAlign : std::uint8_t { Left = 1, Center = 2, Right = 3 };

// Where a cell's content sits in the cell's height (a byte: every table
// cell holds one).
enum class VertAlign : std::uint8_t { Top = 0, Middle = 1, Bottom = 2 };

// An image's place: on its line (top, middle, bottom of the line) or
// floating at one side of its cell.
enum class ImageAlign { Top = 0, Middle = 1, Bottom = 2, Left = 3, Right = 4 };

// How the control reads a document: HTML, plain text, or a picture shown
// through a one-image page.
enum class LoadMode { Html = 0, Text = 1, Image = 2 };

// Attribute readers, letter case ignored; nothing when the text names no
// value of the kind, so the caller keeps what it had.
// ALIGN of a block, cell, row or table: "left", "center", "right".
std::optional<HorzAlign> HorzAlignOf(std::string_view text);
// VALIGN: "top" or "baseline", "middle", "bottom".
std::optional<VertAlign> VertAlignOf(std::string_view text);
// ALIGN of an image: "top", "middle" or "absmiddle", "left", "right".
// Bottom is the default and is not read.
std::optional<ImageAlign> ImageAlignOf(std::string_view text);

}  // namespace velk::htmlview

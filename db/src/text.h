#pragma once
// Value helpers shared by the data layer: key order, numbers as text, paths.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "velk/db/field.h"
#include "velk/db/types.h"

namespace velk::db::detail {

// Key order of Windows-1252 text: letter case ignored, ties broken by bytes.
int CompareKeyText(std::string_view a, std::string_view b);
// The same order for UTF-8 text (as SQLite holds it); with tieBreak false
// only the case-insensitive comparison (query conditions, Locate).
int CompareUtf8(std::string_view a, std::string_view b, bool tieBreak);
// Key order of two values of one field.
int CompareCells(const Cell& a, const Cell& b, FieldType type);

// Numbers with a point as the decimal separator; blanks around are allowed.
std::optional<double> ParseNumber(std::string_view text);
std::optional<std::int32_t> ParseInt32(std::string_view text);
// Shortest text that reads back as the same value.
std::string FormatNumber(double value);
std::string CellToString(const Cell& cell, FieldType type);

// Paths: the layer's text is Windows-1252, file systems and SQLite take UTF-8.
std::filesystem::path ToPath(std::string_view cp1252);
std::string PathToUtf8(const std::filesystem::path& path);
std::string PathToText(const std::filesystem::path& path);  // Windows-1252

}  // namespace velk::db::detail

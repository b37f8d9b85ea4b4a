#pragma once
// The test probe's wire format. A client sends a command as WM_COPYDATA to the
// program's hidden window of class "VelkProbeServer" (title "VelkProbe:<pid>"),
// with its own window in wParam; the program answers with WM_COPYDATA to that
// window before the send returns. Text is Windows-1252.
//
// A command is one row: its name and arguments. An answer is rows: the first
// is "OK" or "ERR" with a message, the others carry the data. Rows are
// separated by LF and fields by TAB; backslash, TAB, LF and CR inside a field
// are written \\, \t, \n and \r.
#include <string>
#include <string_view>
#include <vector>

namespace velk::probe {

inline constexpr char kServerClass[] = "VelkProbeServer";
inline constexpr unsigned long kCommandTag = 0x56504331;  // WM_COPYDATA dwData of a command
inline constexpr unsigned long kAnswerTag = 0x56504131;   // ... of an answer

using Row = std::vector<std::string>;
using Rows = std::vector<Row>;

std::string ServerTitle(unsigned long processId);

std::string EscapeField(std::string_view field);
// Unknown escapes keep the escaped character; a lone final backslash stays.
std::string UnescapeField(std::string_view field);

std::string EncodeRow(const Row& row);
Row DecodeRow(std::string_view text);
std::string EncodeRows(const Rows& rows);
Rows DecodeRows(std::string_view text);

}  // namespace velk::probe

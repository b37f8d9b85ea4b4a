#pragma once
// The laid-out document as text, one line per section (class, level,
// justification, top, height, draw height, start, length), indented by
// nesting: the runs and lines (with their place in the document) of text
// sections, the spacing, padding,
// column widths and cell boxes of tables, and each cell's sections below
// it. What `htmlprobe dump` prints and the workbench probe reads.
#include <ostream>
#include <string>

namespace velk::htmlview {

class TCell;

void DumpCell(std::ostream& out, const TCell& cell, const std::string& indent = "");

}  // namespace velk::htmlview

#pragma once
// One token as one line of text, for the probe and the tests:
//   SYMBOL LEVEL "TEXT" [CODE=VALUE,"TEXT" ...]
// e.g. `<TABLE> 0 "" BORDER=1,"" WIDTH=50,"50%"` or `text 0 "a\xA0b"`.
// Start tags show the attribute list as it stands after them (a tag that
// does not collect attributes shows the previous list). Bytes outside
// printable ASCII, '"' and '\' are written \xNN.
#include <string>
#include <string_view>

#include "velk/htmlview/tokenizer.h"

namespace velk::htmlview {

std::string EscapeText(std::string_view text);
std::string TokenLine(const Tokenizer& tokenizer);

}  // namespace velk::htmlview

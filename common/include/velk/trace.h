#pragma once
// A plain-text trace for end-to-end tests and measurements: when the
// environment variable VELK_TRACE names a file, every Trace() call appends one
// line "<milliseconds since process start> <category> <text>" to it. Without
// the variable nothing is written and a call costs one branch.
#include <string_view>

namespace velk {

bool TraceEnabled();
void Trace(std::string_view category, std::string_view text);
// Microseconds on the trace's own clock (since process start), for lines that
// time a step finer than the lines' milliseconds or compare it with another
// line's stamp.
long long TraceMicros();

}  // namespace velk

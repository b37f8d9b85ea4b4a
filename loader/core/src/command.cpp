// The installer's command line.
#include "velk/loader/loader_core.h"

namespace velk::loader {

namespace {

// Inside double quotes the C runtime takes 2n backslashes before a quote as
// n backslashes and the quote as the end, 2n+1 as n and a literal quote;
// other backslashes are plain.
std::string Quoted(const std::string& s) {
  std::string out = "\"";
  std::size_t backslashes = 0;
  for (const char c : s) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') {
      out.append(backslashes * 2 + 1, '\\');
    } else {
      out.append(backslashes, '\\');
    }
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, '\\');
  out += '"';
  return out;
}

}  // namespace

std::string QuoteAlways(const std::string& parameter) { return Quoted(parameter); }

std::string QuoteParameter(const std::string& parameter) {
  if (!parameter.empty() && parameter.find_first_of(" \t\"") == std::string::npos) return parameter;
  return Quoted(parameter);
}

std::string BuildCommand(const CommandInput& in) {
  // The program name ends at the next quote, backslashes and all: it is
  // quoted as it is (a Windows path holds no quote).
  std::string command = "\"" + in.installer + "\" -c";
  const auto add = [&command](const std::string& part) {
    command += ' ';
    command += part;
  };
  const Mode mode = ModeFromParameters(in.parameters);
  if (mode.to_disk) add("-f");
  if (mode.to_disk || in.self_extracting) add(QuoteAlways("-e" + in.loader_name));
  add(QuoteAlways("-s" + in.loader_folder));
  for (const std::string& p : in.parameters) add(QuoteParameter(p));
  return command;
}

}  // namespace velk::loader

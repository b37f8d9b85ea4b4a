// velk-tablegen: writes the workbench's tables.
//   velk-tablegen --data DIR --pictures DIR --out DIR
//   velk-tablegen --synthetic [--transistors N] [--ics N] [--stock N] [--seed N] --out DIR
//   velk-tablegen --layouts     prints every table's layout as JSON (data/check.py reads it)
#include <charconv>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "generator.h"
#include "velk/cp1252.h"

namespace {

int Usage() {
  std::fputs(
      "usage: velk-tablegen --data DIR --pictures DIR --out DIR\n"
      "       velk-tablegen --synthetic [--transistors N] [--ics N] [--stock N] [--seed N] --out DIR\n"
      "       velk-tablegen --layouts\n",
      stderr);
  return 2;
}

// Arguments arrive in the system's encoding: the ANSI code page on Windows,
// UTF-8 elsewhere; the data layer takes Windows-1252.
std::string Arg(const char* s) {
#ifdef _WIN32
  return s;
#else
  return velk::Utf8ToCp1252(s);
#endif
}

// Accepts only a whole decimal number from 0 to 10000000: "12x" fails because the parse stops
// before the end, "-1" fails the range, and an empty string fails to parse.
bool ParseCount(std::string_view s, long long& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && out >= 0 && out <= 10000000;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--layouts") {
    const std::string json = velk::tablegen::LayoutsJson();
    // The exit code is 0 only if every byte was written and the flush worked, so a closed pipe
    // gives 1.
    return std::fwrite(json.data(), 1, json.size(), stdout) == json.size() && std::fflush(stdout) == 0 ? 0 : 1;
  }
  std::string data, pictures, out;
  bool synthetic = false, dataGiven = false, picturesGiven = false;
  // These defaults are the counts velk-bench-equiv also uses for its synthetic set: 50000
  // transistors and 20000 ICs.
  long long transistors = 50000, ics = 20000, stock = 0, seed = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    // An option that needs a value but comes last falls through to the error branch as incomplete.
    const bool hasValue = i + 1 < argc;
    if (a == "--synthetic") {
      synthetic = true;
    } else if (a == "--data" && hasValue) {
      data = Arg(argv[++i]);
      dataGiven = true;
    } else if (a == "--pictures" && hasValue) {
      pictures = Arg(argv[++i]);
      picturesGiven = true;
    } else if (a == "--out" && hasValue) {
      out = Arg(argv[++i]);
    } else if ((a == "--transistors" || a == "--ics" || a == "--stock" || a == "--seed") && hasValue) {
      long long v = 0;
      // argv[++i] moves past the value. A repeated option keeps its last value, since each one
      // overwrites the count.
      if (!ParseCount(argv[++i], v)) {
        std::fprintf(stderr, "velk-tablegen: %s needs a count from 0 to 10000000\n", argv[i - 1]);
        return 2;
      }
      (a == "--transistors" ? transistors : a == "--ics" ? ics : a == "--stock" ? stock : seed) = v;
    } else {
      std::fprintf(stderr, "velk-tablegen: unknown or incomplete argument \"%s\"\n", argv[i]);
      return Usage();
    }
  }
  // --out is always needed; shipped tables need both --data and --pictures, while --synthetic
  // ignores them.
  if (out.empty() || (!synthetic && !(dataGiven && picturesGiven))) return Usage();
  try {
    if (synthetic) {
      // ParseCount's upper limit keeps every count within int, so these casts cannot change a
      // value.
      velk::tablegen::WriteSyntheticTables(out, static_cast<int>(transistors), static_cast<int>(ics),
                                           static_cast<std::uint64_t>(seed), static_cast<int>(stock));
    } else {
      velk::tablegen::WriteShippedTables(data, pictures, out);
    }
  } catch (const std::exception& e) {
#ifdef _WIN32
    // On Windows the message is printed as it is; elsewhere its Windows-1252 text is turned into
    // UTF-8 for the terminal.
    std::fprintf(stderr, "velk-tablegen: %s\n", e.what());
#else
    std::fprintf(stderr, "velk-tablegen: %s\n", velk::Cp1252ToUtf8(e.what()).c_str());
#endif
    return 1;
  }
  return 0;
}

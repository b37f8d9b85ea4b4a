#pragma once
// The installer's command line, read from the whole text Windows hands the
// program (never from the C runtime's argv, which treats backslashes before
// a quote as escapes and would turn "-sA:\" into something else).
//
// Words: blanks separate them; a double quote opens or closes a group in
// which blanks belong to the word, wherever it stands, and vanishes itself;
// a backslash is an ordinary character. The first word is the program.
//
// Each parameter after it is "-" or "*", a letter, then the letter's text:
//   b build (1)   f floppies (2)   d debug (4)   e self-extractor (8)
//   r after reboot (16)   s loader folder (32)   c clean up (64)
// The letter counts in either case. An unknown letter after "-", a word of
// one character or one that starts with anything else is refused; after
// "*" it is ignored (the loader passes "*QUIET" and "*TODISK" through).
#include <array>
#include <string>
#include <vector>

namespace velk::installer {

enum class Switch { Build = 0, Floppies, Debug, SelfExtract, AfterReboot, LoaderFolder, Cleanup };

struct CommandSwitches {
  unsigned bits = 0;
  std::array<std::string, 7> text;

  bool Has(Switch s) const { return (bits & Bit(s)) != 0; }
  const std::string& Text(Switch s) const { return text[static_cast<std::size_t>(s)]; }
  static unsigned Bit(Switch s) { return 1u << static_cast<unsigned>(s); }
};

// Every word of the text, the program's included.
std::vector<std::string> SplitCommandWords(const std::string& commandLine);

// The switches of the parameters (the words after the program); a
// refused parameter raises IEInstall naming it.
CommandSwitches ParseSwitches(const std::vector<std::string>& parameters);

// Both steps over the whole text.
CommandSwitches ParseCommandLine(const std::string& commandLine);

}  // namespace velk::installer

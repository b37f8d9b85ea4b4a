/*
 * Turns a command line into switches: it splits the line into words, drops the first word (the
 * program), then reads each remaining word as a switch letter with its text. A word is "-" or "*",
 * a letter from kLetters (any case), then the text; each letter has one bit in `bits` and one slot
 * in `text`.
 */
#include "velk/installer/command_line.h"

#include "velk/installer/exceptions.h"
#include "velk/installer/messages.h"
#include "velk/text_case.h"

namespace velk::installer {

std::vector<std::string> SplitCommandWords(const std::string& commandLine) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false, quoted = false;
  for (char c : commandLine) {
    // A quote is never kept; it only toggles whether blanks split. So `-s"C:\My Dir"` stays one
    // word, `-sC:\My Dir`.
    if (c == '"') {
      quoted = !quoted;
      inWord = true;  // "" alone is still a (blank) word
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

CommandSwitches ParseSwitches(const std::vector<std::string>& parameters) {
  static constexpr char kLetters[] = "bfdersc";
  CommandSwitches result;
  for (const std::string& p : parameters) {
    // A "*" word may name an unknown letter and is then skipped: "*z" is ignored, while "-z"
    // raises.
    const bool refusable = p.size() < 2 || p[0] != '*';
    if (p.size() < 2 || (p[0] != '-' && p[0] != '*'))
      throw IEInstall(messages::kInvalidParameter, {p});
    const char letter = LowerAscii(p[1]);
    int index = -1;
    for (int i = 0; kLetters[i]; ++i)
      if (kLetters[i] == letter) index = i;
    if (index < 0) {
      if (refusable) throw IEInstall(messages::kInvalidParameter, {p});
      continue;
    }
    // The bit is the letter's place in kLetters: 'e' is at 3, giving bit 8. A repeated letter
    // keeps the last word's text.
    result.bits |= 1u << index;
    result.text[static_cast<std::size_t>(index)] = p.substr(2);
  }
  return result;
}

CommandSwitches ParseCommandLine(const std::string& commandLine) {
  std::vector<std::string> words = SplitCommandWords(commandLine);
  if (!words.empty()) words.erase(words.begin());
  return ParseSwitches(words);
}

}  // namespace velk::installer

#include "velk/htmlview/tokenizer.h"

#include <algorithm>
#include <array>

#include "velk/htmlview/errors.h"
#include "velk/htmlview/helpers.h"
#include "velk/htmlview/vocabulary.h"
#include "velk/scope_guard.h"
#include "velk/text_case.h"

namespace velk::htmlview {

namespace {

constexpr bool IsUpperLetter(int c) { return c >= 'A' && c <= 'Z'; }
constexpr bool IsLetter(int c) { return IsUpperLetter(c) || (c >= 'a' && c <= 'z'); }
constexpr bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// Byte classes for the loops that take a run of bytes straight from the
// chunk: one look-up per byte instead of a chain of compares.
enum : unsigned char {
  kNameLetter = 1,  // a letter of a tag or attribute name
  kNameDash = 2,    // '-', part of an attribute name
  kValueStop = 4,   // ends a quoted value's plain run: a quote, '&', CR, LF, TAB, '<'
};
constexpr std::array<unsigned char, 256> kByteClass = [] {
  std::array<unsigned char, 256> table{};
  for (int c = 0; c < 256; ++c) {
    if (IsLetter(c)) table[c] |= kNameLetter;
    if (c == '-') table[c] |= kNameDash;
    if (c == '"' || c == '\'' || c == '&' || c == '\r' || c == '\n' || c == '\t' || c == '<') table[c] |= kValueStop;
  }
  return table;
}();
unsigned char ClassOf(int c) { return c < 0 ? 0 : kByteClass[static_cast<unsigned char>(c)]; }
// Tokens of real content end the paragraph space that the builder added.
bool EndsParagraphSpace(Symbol s) {
  switch (s) {
    case BRSy: case HeadingSy: case HRSy: case ImageSy: case TextSy: case TableSy: case InputSy:
    case TextAreaSy: case SelectSy:
      return true;
    default:
      return false;
  }
}

}  // namespace

Tokenizer::Tokenizer(InputSource& source, IncludeHandler onInclude)
    : source_(source), onInclude_(std::move(onInclude)) {}

int Tokenizer::RawRead() {
  if (pushed_ != kNone) {
    int c = pushed_;
    pushed_ = kNone;
    return c;
  }
  for (;;) {
    if (p_ < end_) return static_cast<unsigned char>(*p_++);
    if (inInclude_) {
      // The include is used up: back to the outer source where it stopped.
      inInclude_ = false;
      p_ = outerP_;
      end_ = outerEnd_;
      includeText_.clear();
      continue;
    }
    if (sourceEnded_) return kEndOfInput;
    std::string_view chunk = source_.NextChunk();
    if (chunk.empty()) {
      sourceEnded_ = true;
      return kEndOfInput;
    }
    p_ = chunk.data();
    end_ = chunk.data() + chunk.size();
  }
}

void Tokenizer::GetCh() {
  int c = RawRead();
  if (c == '\r' || c == '\n') {
    int partner = RawRead();
    if (!((c == '\r' && partner == '\n') || (c == '\n' && partner == '\r'))) pushed_ = partner;
    c = '\r';
  } else if (c == '\t') {
    c = ' ';
  }
  ch_ = c;
}

void Tokenizer::GetChInComment() {
  GetCh();
  if (ch_ == kEndOfInput) throw EParseError(kOpenCommentMessage);
}

int Tokenizer::UpCh() const {
  return ch_ == kEndOfInput ? ch_ : static_cast<unsigned char>(UpperAscii(static_cast<char>(ch_)));
}

void Tokenizer::NextChSlow() {
  for (;;) {
    GetCh();
    if (InScript || ch_ != '<') return;
    int next = RawRead();
    if (next != '!') {
      pushed_ = next;
      return;
    }
    GetChInComment();
    if (ch_ == '-') {
      GetChInComment();
      if (ch_ == '-') {
        GetChInComment();
        if (ch_ == '#' && onInclude_ && !inInclude_ && !inIncludeCommand_)
          ServerSideInclude();
        else
          SkipCommentBody();
        continue;
      }
    }
    // A declaration: everything up to the next '>'.
    while (ch_ != '>') GetChInComment();
  }
}

// From the first character after "<!--" to the '>' of the closing "--".
// Two or more hyphens followed by blanks and '>' end it; a lone "--" inside
// does not.
void Tokenizer::SkipCommentBody() {
  for (;;) {
    while (ch_ != '-') GetChInComment();
    GetChInComment();
    if (ch_ != '-') continue;
    while (ch_ == '-') GetChInComment();
    while (ch_ == ' ' || ch_ == '\r') GetChInComment();
    if (ch_ == '>') return;
  }
}

void Tokenizer::ServerSideInclude() {
  // The command, as written, right after the '#'.
  std::string command;
  GetChInComment();
  while (IsLetter(ch_)) {
    if (command.size() < kMaxTokenText) command += static_cast<char>(ch_);
    GetChInComment();
  }
  std::vector<std::string> params;
  {
    // An include opener inside the command's own attributes is a plain comment.
    inIncludeCommand_ = true;
    const auto reset = OnScopeExit([this] { inIncludeCommand_ = false; });
    TAttribute attribute;
    std::string name;
    while (ReadAttribute(attribute, name)) params.push_back(name + "=\"" + attribute.Text + "\"");
    SkipCommentBody();
  }
  std::string text = onInclude_(command, params);
  if (text.empty()) return;
  includeText_ = std::move(text);
  outerP_ = p_;
  outerEnd_ = end_;
  p_ = includeText_.data();
  end_ = includeText_.data() + includeText_.size();
  inInclude_ = true;
}

void Tokenizer::SkipWhiteSpace() {
  while (ch_ == ' ' || ch_ == '\r') NextCh();
}

void Tokenizer::NextToken() {
  text_.clear();
  level_ = 0;
  if (ch_ == kEndOfInput) {
    sy_ = EofSy;
  } else if (ch_ == '<') {
    ReadTag();
  } else if (ch_ == '&') {
    sy_ = TextSy;
    text_ = ReadEntity();
  } else if (ch_ == '\r' || (ch_ >= ' ' && ch_ != '>')) {
    sy_ = TextSy;
    ReadTextRun();
  } else {
    sy_ = OtherCharSy;
    text_ = static_cast<char>(ch_);
    NextCh();
  }
  if (EndsParagraphSpace(sy_)) ParagraphSpace = false;
}

void Tokenizer::ReadTag() {
  NextCh();
  bool endTag = false;
  if (ch_ == '/') {
    endTag = true;
    NextCh();
  } else if (!IsUpperLetter(UpCh())) {
    sy_ = TextSy;
    text_ = "<";
    return;
  }
  char name[kMaxTokenText];
  const TagEntry* tag = FindTag(std::string_view(name, ReadName(name, false)));
  if (!tag)
    sy_ = UnlistedTagSy;
  else if (endTag)
    sy_ = tag->end ? *tag->end : UnlistedTagSy;
  else
    sy_ = tag->start;
  SkipWhiteSpace();
  if ((sy_ == HeadingSy || sy_ == HeadingEndSy) && ch_ >= '1' && ch_ <= '6') {
    level_ = ch_ - '0';
    NextCh();
  }
  const bool collecting = IsAttributeCollecting(sy_);
  if (collecting) attributes_.Clear();
  while (ReadAttribute(attribute_, attributeName_))
    if (collecting) attributes_.Take(attribute_);
  while (ch_ != '>' && ch_ != kEndOfInput) NextCh();
  if (ch_ == '>') NextCh();
}

std::size_t Tokenizer::ReadName(char (&name)[kMaxTokenText], bool dash) {
  const unsigned char part = dash ? kNameLetter | kNameDash : kNameLetter;
  std::size_t n = 0;
  while (ClassOf(ch_) & part) {
    if (n < kMaxTokenText) name[n++] = UpperAscii(static_cast<char>(ch_));
    // The rest of the name, when it is in the chunk, without a call per letter.
    if (pushed_ == kNone) {
      const char* run = p_;
      for (; run < end_ && (kByteClass[static_cast<unsigned char>(*run)] & part); ++run)
        if (n < kMaxTokenText) name[n++] = UpperAscii(*run);
      p_ = run;
    }
    NextCh();
  }
  return n;
}

bool Tokenizer::ReadAttribute(TAttribute& attribute, std::string& name) {
  SkipWhiteSpace();
  if (!IsUpperLetter(UpCh())) return false;
  char letters[kMaxTokenText];
  name.assign(letters, ReadName(letters, true));
  attribute.Code = FindAttributeSymbol(name);
  attribute.Value = attribute.Code == BorderSy ? 1 : 0;
  attribute.Text.clear();
  SkipWhiteSpace();
  if (ch_ != '=') return true;
  NextCh();
  SkipWhiteSpace();
  std::string& text = attribute.Text;
  if (ch_ == '"' || ch_ == '\'') {
    const int quote = ch_;
    NextCh();
    while (ch_ != quote && ch_ != kEndOfInput) {
      if (ch_ == '&') {
        text += ReadEntity();
      } else {
        if (ch_ != '\r') text += static_cast<char>(ch_);
        // The plain characters after it (no quote, entity, line break, tab
        // or '<'), which NextCh would give one by one unchanged, are taken
        // from the chunk at once.
        // The other quote also ends the run here; the loop takes it as text.
        if (pushed_ == kNone) {
          const char* run = p_;
          while (run < end_ && !(kByteClass[static_cast<unsigned char>(*run)] & kValueStop)) ++run;
          text.append(p_, run);
          p_ = run;
        }
        NextCh();
      }
    }
    if (ch_ == quote) NextCh();
    TrimBlanksInPlace(text);
    std::string_view number = text;
    if (!number.empty() && number.back() == '%') number.remove_suffix(1);
    attribute.Value = IntOrZero(number);
  } else if (ch_ == '+' || ch_ == '-' || IsDigit(ch_)) {
    do {
      text += static_cast<char>(ch_);
      NextCh();
    } while (ch_ != ' ' && ch_ != '\r' && ch_ != kEndOfInput && ch_ != '%' && ch_ != '>');
    SkipWhiteSpace();
    attribute.Value = IntOrZero(text);
    if (ch_ == '%') {
      text += '%';
      NextCh();
    }
  } else {
    while (ch_ != ' ' && ch_ != '\r' && ch_ != '>' && ch_ != kEndOfInput) {
      text += static_cast<char>(ch_);
      NextCh();
    }
  }
  return true;
}

std::string Tokenizer::ReadEntity() {
  NextCh();
  std::string digits;
  if (ch_ == '#') {
    NextCh();
    while (digits.size() < 6 && IsDigit(ch_)) {
      digits += static_cast<char>(ch_);
      NextCh();
    }
    // Six digits end the attempt: the next character is not looked at.
    if (digits.size() == 6) return "&#" + digits;
    bool semicolon = false;
    if (ch_ == ';') {
      semicolon = true;
      NextCh();
    }
    if (!digits.empty()) {
      const int value = IntOrZero(digits);
      if (value == 9) return " ";
      if (value <= 255 && (value == 10 || value >= 32)) return std::string(1, static_cast<char>(value));
    }
    return "&#" + digits + (semicolon ? ";" : "");
  }
  std::string name;
  while (name.size() < 7 && (IsLetter(ch_) || IsDigit(ch_))) {
    name += static_cast<char>(ch_);
    NextCh();
  }
  // No entity name has seven characters: the attempt ends here.
  if (name.size() == 7) return "&" + name;
  bool semicolon = false;
  if (ch_ == ';') {
    semicolon = true;
    NextCh();
  }
  if (auto c = FindEntity(name)) return std::string(1, static_cast<char>(*c));
  return "&" + name + (semicolon ? ";" : "");
}

// Appends characters until the run holds 100 or a character comes that
// starts something else (end of input, '&', '<', '>', a control other than
// CR). Outside PRE blanks and CRs fold into one space.
void Tokenizer::ReadTextRun() {
  while (text_.size() < kMaxTextRun) {
    const int c = ch_;
    if (c == kEndOfInput || c == '&' || c == '<' || c == '>' || (c < ' ' && c != '\r')) break;
    if (!InPre && (c == ' ' || c == '\r')) {
      text_ += ' ';
      do NextCh();
      while (ch_ == ' ' || ch_ == '\r');
      continue;
    }
    text_ += static_cast<char>(c);
    // The plain characters after it (no blank, control, '&', '<' or '>')
    // are taken from the chunk at once, up to the run's limit.
    const std::size_t more = std::min(
        PlainRun([](unsigned char b) { return b > ' ' && b != '&' && b != '<' && b != '>'; }),
        kMaxTextRun - text_.size());
    text_.append(p_, more);
    p_ += more;
    NextCh();
  }
}

// The start of a textarea or script token: the end of input and a line end
// are tokens of their own there. True when the token is one of them.
bool Tokenizer::StartBodyToken() {
  text_.clear();
  level_ = 0;
  if (ch_ == kEndOfInput) {
    sy_ = EofSy;
    return true;
  }
  if (ch_ == '\r') {
    sy_ = EolSy;
    NextCh();
    return true;
  }
  return false;
}

void Tokenizer::NextTextAreaToken() {
  if (StartBodyToken()) return;
  if (ch_ == '<') {
    // The tag's text, as written, bounded by the token's size.
    do {
      text_ += static_cast<char>(ch_);
      NextCh();
    } while (ch_ != ' ' && ch_ != '\r' && ch_ != '>' && ch_ != kEndOfInput && text_.size() < kMaxTokenText);
    sy_ = EqualNoCaseAscii(text_, "</textarea") ? TextAreaEndSy : UnlistedTagSy;
  } else if (ch_ == '&') {
    sy_ = TextSy;
    text_ = ReadEntity();
  } else {
    // Controls and '>' are text here; CR ends the run as a token of its own.
    sy_ = TextSy;
    while (text_.size() < kMaxTextRun && ch_ != '\r' && ch_ != kEndOfInput && ch_ != '&' && ch_ != '<') {
      text_ += static_cast<char>(ch_);
      NextCh();
    }
  }
}

void Tokenizer::NextScriptToken() {
  if (StartBodyToken()) return;
  if (ch_ == '<') {
    text_ = "<";
    NextCh();
    while (text_.size() < 8 && (ch_ == '/' || IsLetter(ch_))) {
      text_ += static_cast<char>(ch_);
      NextCh();
    }
    if (ch_ == '>') {
      text_ += '>';
      NextCh();
    }
    sy_ = EqualNoCaseAscii(text_, "</script>") ? ScriptEndSy : UnlistedTagSy;
  } else {
    sy_ = TextSy;
    while (text_.size() < kMaxTextRun && ch_ != '\r' && ch_ != kEndOfInput && ch_ != '<') {
      text_ += static_cast<char>(ch_);
      NextCh();
    }
  }
}

}  // namespace velk::htmlview

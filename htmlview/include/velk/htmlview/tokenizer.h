#pragma once
// The HTML tokenizer: characters from one source in, tokens out (tags with
// their attributes, entities, text runs). One Tokenizer holds every parser
// variable of one parse; the document builder shares its flags (pre,
// paragraph space, script).
//
// Characters. GetCh reads one character: CR LF, LF CR, a lone CR and a lone
// LF each become one CR (a second character that is not the partner is
// pushed back); TAB becomes a space. NextCh also removes comments and
// declarations:
//
//   Text --'<'--> Lt --other--> Text          (the '<' stands; the other is pushed back)
//                 Lt --'!'--> Bang --'-'--> BangDash --'-'--> Comment
//                             Bang --other--> Declaration
//                                             BangDash --other--> Declaration
//   Comment --'#' first, include handler set, not inside an include-->
//           IncludeCommand --letters, attributes--> Comment (handler called at its end)
//   Comment --'-'--> Dash --'-'--> Dashes --more '-', then ' '/CR--> '>'? --yes--> Text
//                     Dash --other--> Comment                        --no---> Comment
//   Declaration --'>'--> Text
//   End of input in Comment, Declaration or IncludeCommand raises EParseError
//   "Open Comment at End of HTML File". While the script flag is set, Text
//   never goes to Lt. After a comment or declaration the next character is
//   read again, so the construct vanishes from the stream.
//
// Tokens (NextToken) by the current character:
//   end of input -> EofSy;  '<' -> a tag, or the text "<" when no letter or
//   "/" follows;  '&' -> an entity (always a text token);  a text character
//   -> a text run of at most 100 characters;  anything else (">", controls
//   other than CR) -> OtherCharSy with that character.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "velk/htmlview/attributes.h"
#include "velk/htmlview/source.h"
#include "velk/htmlview/symbols.h"

namespace velk::htmlview {

class Tokenizer {
 public:
  // The server-side include handler: gets the command ("include") and one
  // line NAME="value" per attribute; returns the text to read in its place
  // (empty: nothing).
  using IncludeHandler =
      std::function<std::string(const std::string& command, const std::vector<std::string>& params)>;

  static constexpr int kEndOfInput = -1;
  static constexpr std::size_t kMaxTokenText = 150;
  static constexpr std::size_t kMaxTextRun = 100;

  explicit Tokenizer(InputSource& source, IncludeHandler onInclude = {});
  Tokenizer(const Tokenizer&) = delete;
  Tokenizer& operator=(const Tokenizer&) = delete;

  // Reads the first character; call once before the first token.
  void Start() { NextCh(); }

  // Character level.
  int Ch() const { return ch_; }  // a byte 0-255, or kEndOfInput
  int UpCh() const;  // Ch() with ASCII letters in upper case
  void GetCh();
  // Most characters are none of CR, LF, TAB or a '<' that may open a
  // comment: they are taken straight from the chunk. A '<' whose next byte
  // is in the chunk and is not '!' opens none.
  void NextCh() {
    if (pushed_ == kNone && p_ < end_) {
      const unsigned char c = static_cast<unsigned char>(*p_);
      if (c != '\r' && c != '\n' && c != '\t' && (c != '<' || InScript || (end_ - p_ > 1 && p_[1] != '!'))) {
        ++p_;
        ch_ = c;
        return;
      }
    }
    NextChSlow();
  }
  void SkipWhiteSpace();  // spaces and CRs

  // Token level.
  void NextToken();
  void NextTextAreaToken();  // inside a TEXTAREA body
  void NextScriptToken();    // inside a SCRIPT body (set InScript first)

  Symbol Sy() const { return sy_; }
  const std::string& TokenText() const { return text_; }
  int HeadingLevel() const { return level_; }
  // The attributes of the last tag whose start symbol collects them.
  const TAttributeList& Attributes() const { return attributes_; }

  // Flags shared with the document builder.
  bool InPre = false;           // text runs take every character
  bool InScript = false;        // comments are not removed
  bool ParagraphSpace = false;  // cleared by tokens of real content

 private:
  void NextChSlow();
  bool StartBodyToken();
  int RawRead();
  void GetChInComment();
  void SkipCommentBody();
  void ServerSideInclude();
  void ReadTag();
  bool ReadAttribute(TAttribute& attribute, std::string& name);
  std::string ReadEntity();
  void ReadTextRun();
  void AppendText(char c) {
    if (text_.size() < kMaxTokenText) text_ += c;
  }
  // How many of the bytes after the current character NextCh would hand
  // out one by one unchanged while `plain` holds for them. `plain` must
  // refuse CR, LF, TAB and '<'. The caller takes them and moves p_ past.
  template <class Plain>
  std::size_t PlainRun(Plain plain) const {
    if (pushed_ != kNone) return 0;
    const char* run = p_;
    while (run < end_ && plain(static_cast<unsigned char>(*run))) ++run;
    return static_cast<std::size_t>(run - p_);
  }
  // Reads a name (letters, and '-' when `dash`) in upper case into `name`,
  // at most kMaxTokenText characters kept; returns their count.
  std::size_t ReadName(char (&name)[kMaxTokenText], bool dash);

  InputSource& source_;
  IncludeHandler onInclude_;
  const char* p_ = nullptr;  // the unread part of the current chunk
  const char* end_ = nullptr;
  bool sourceEnded_ = false;
  // While an include is read, the outer source's unread part waits here.
  bool inInclude_ = false;
  bool inIncludeCommand_ = false;
  std::string includeText_;
  const char* outerP_ = nullptr;
  const char* outerEnd_ = nullptr;

  static constexpr int kNone = -2;
  int pushed_ = kNone;
  int ch_ = kEndOfInput;

  Symbol sy_ = EofSy;
  std::string text_;
  int level_ = 0;
  TAttributeList attributes_;
  // The attribute being read, kept from tag to tag for its storage.
  TAttribute attribute_;
  std::string attributeName_;
};

}  // namespace velk::htmlview

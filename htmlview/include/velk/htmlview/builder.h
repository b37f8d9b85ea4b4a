#pragma once
// The document builder: reads HTML (or plain text) and fills a cleared
// document with sections, tables, lists, forms and image maps, the list of
// anchor names, and the title and base of the page.
//
// One parse runs at a time: a handler that starts another parse while one
// runs gets std::logic_error, and the running parse is left undisturbed.
// Bad HTML never fails. Input that ends inside a comment raises EParseError
// from the line and buffer operations; the file operations keep what was
// built before it. A file that cannot be opened raises the error naming it.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "velk/htmlview/tokenizer.h"

namespace velk::htmlview {

class TSectionBase;
class TSectionList;

// Anchor names in upper case -> the section holding the anchor (the first
// of a name wins).
using AnchorList = std::map<std::string, TSectionBase*>;

struct BuilderHandlers {
  Tokenizer::IncludeHandler OnInclude;
  // BGSOUND: SRC and LOOP (1 when absent).
  std::function<void(const std::string& source, int loop)> OnSoundRequest;
  // META: HTTP-EQUIV, NAME and CONTENT, empty when absent.
  std::function<void(const std::string& httpEquiv, const std::string& name, const std::string& content)> OnMeta;
};

// What the control reads after a parse.
struct ParsedPage {
  std::string Title;
  std::string Base;
  std::string BaseTarget;
};

ParsedPage ParseHtmlStrings(const std::vector<std::string>& lines, TSectionList& document, AnchorList& anchors,
                            const BuilderHandlers& handlers = {});
ParsedPage ParseHtmlFile(const std::string& path, TSectionList& document, AnchorList& anchors,
                         const BuilderHandlers& handlers = {});
ParsedPage ParseHtmlBuffer(std::string_view buffer, TSectionList& document, AnchorList& anchors,
                           const BuilderHandlers& handlers = {});
void ParseTextStrings(const std::vector<std::string>& lines, TSectionList& document, AnchorList& anchors);
void ParseTextFile(const std::string& path, TSectionList& document, AnchorList& anchors);

}  // namespace velk::htmlview

/*
 * Drives Program Manager over one DDE conversation. Each public operation connects on demand, then
 * requests data or runs an execute command. After a group is created or an item changed, the group
 * is selected again so the cached lines match the shell. The current group and its lines are the
 * shared state: AddItem and ReplaceItem do nothing until a group is current, and ItemField and
 * FindItem read only the cached lines. Failures raise the EAIPM exceptions, whose messages are
 * translated before the arguments go in.
 */
#include "velk/installer/program_manager.h"

#include <algorithm>

#include "velk/installer/format.h"
#include "velk/installer/translator.h"
#include "velk/lines.h"

namespace velk::installer {

namespace {

// The text is translated first and then formatted, so the arguments are never translated.
std::string Formatted(const char* text, std::initializer_list<FormatArg> args) {
  return Format(TranslateText(text), args);
}

// Fields split at commas outside double quotes (a command line may hold
// commas inside its quotes).
std::vector<std::string> SplitFields(const std::string& line) {
  // Starts with one empty field, so an empty line yields one empty field. Quote characters stay in
  // the fields: the line "A","x,y",0 gives the fields "A" and "x,y", both with their quotes, and
  // 0.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (char c : line) {
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted)
      fields.emplace_back();
    else
      fields.back() += c;
  }
  return fields;
}

}  // namespace

EAIPMError::EAIPMError()
    : EAI(TranslateText("The TProgramManager object was unable to communicate with Program Manager")) {}
EAIPMCannotOpen::EAIPMCannotOpen()
    : EAIPMError(TranslateText("The TProgramManager object was unable to establish a link with Program Manager")) {}
EAIPMCannotOpenGroup::EAIPMCannotOpenGroup(const std::string& group)
    : EAIPMError(Formatted("The TProgramManager object was unable to open the following program group: %s", {group})),
      Group(group) {}
EAIPMCannotCreateGroup::EAIPMCannotCreateGroup(const std::string& group)
    : EAIPMError(Formatted("The TProgramManager object was unable to create the following program group: %s", {group})),
      Group(group) {}
// The item's name goes in after formatting, so a "%" in it stays text.
EAIPMCannotAddItem::EAIPMCannotAddItem(const std::string& group, const std::string& command,
                                       const std::string& itemName)
    : EAIPMError(TranslateText("The TProgramManager object was unable to add the following program item: ") + itemName +
                 Formatted(" to the following group: %s. The arguments passed to  Program Manager were: %s",
                           {group, command})),
      Group(group),
      Command(command),
      ItemName(itemName) {}
EAIPMCannotReplaceItem::EAIPMCannotReplaceItem(const std::string& group, const std::string& itemName)
    : EAIPMError(Formatted("The TProgramManager object was unable to replace the following program item: %s"
                           " to the following group: %s",
                           {itemName, group})),
      Group(group),
      ItemName(itemName) {}

TProgramManager::TProgramManager(std::unique_ptr<DdeConversation> conversation)
    : conversation_(std::move(conversation)) {}

TProgramManager::~TProgramManager() {
  lines_.clear();
  // The conversation is closed only if it was opened.
  if (connected_) conversation_->Close();
}

void TProgramManager::Connect() {
  if (connected_) return;
  // A failed open raises and leaves connected_ false, so the next operation tries again.
  if (!conversation_->Open("PROGMAN", "PROGMAN")) throw EAIPMCannotOpen();
  connected_ = true;
}

void TProgramManager::SelectGroup(const std::string& wanted) {
  // group_ is cleared below, which would also empty a reference to it.
  const std::string name = wanted;  // may be the current group itself
  Connect();
  // Cleared first, so a failed lookup leaves no group current; AddItem and ReplaceItem then do
  // nothing.
  group_.clear();
  lines_.clear();
  if (std::optional<std::string> data = conversation_->Request(name)) {
    lines_ = SplitLines(*data);
    group_ = name;
    return;
  }
  // Some shells serve Program Manager's commands and its list of groups but
  // not a group's content. A group they list is still the current one, with
  // no items known; otherwise a new item would be dropped without a word.
  if (Listed(name)) group_ = name;
}

bool TProgramManager::Listed(const std::string& group) {
  // A failed request counts as an empty list. Names must match exactly, case included.
  const std::vector<std::string> groups = SplitLines(conversation_->Request("Groups").value_or(""));
  return std::find(groups.begin(), groups.end(), group) != groups.end();
}

void TProgramManager::GetGroups(std::vector<std::string>& list) {
  Connect();
  list = SplitLines(conversation_->Request("Groups").value_or(""));
}

void TProgramManager::CreateGroup(const std::string& name) {
  Connect();
  // An empty name creates nothing and leaves the current group as it was.
  if (name.empty()) return;
  if (!conversation_->Execute("[CreateGroup(\"" + name + "\")]")) throw EAIPMCannotCreateGroup(name);
  // The new group becomes current.
  SelectGroup(name);
}

void TProgramManager::ShowGroup() {
  // The group name goes into this command without quotes.
  if (!conversation_->Execute("[ShowGroup(" + group_ + ",8)]")) throw EAIPMCannotOpenGroup(group_);
}

void TProgramManager::AddItem(const std::string& command, const std::string& name, const std::string& hotKey,
                              const std::string& defaultFolder, int iconIndex, const std::string& iconPath) {
  Connect();
  if (group_.empty()) return;
  ShowGroup();
  // With command C, name N, folder F, no icon path and index 0, this reads [AddItem(C,N,,0,,,F,)].
  // The two empty fields are the x and y position.
  const std::string execute = "[AddItem(" + command + "," + name + "," + iconPath + "," + std::to_string(iconIndex) +
                              ",,," + defaultFolder + "," + hotKey + ")]";
  if (!conversation_->Execute(execute)) throw EAIPMCannotAddItem(group_, command, name);
  // Selecting the group again reloads its lines, so FindItem sees the new item.
  SelectGroup(group_);
}

void TProgramManager::ReplaceItem(const std::string& name) {
  Connect();
  if (group_.empty()) return;
  ShowGroup();
  if (!conversation_->Execute("[ReplaceItem(\"" + name + "\")]")) throw EAIPMCannotReplaceItem(group_, name);
  SelectGroup(group_);
}

// The first line describes the group itself, so 3 lines mean 2 items, and fewer than 2 lines mean
// none.
int TProgramManager::ItemCount() const { return lines_.size() >= 2 ? static_cast<int>(lines_.size()) - 1 : 0; }

std::string TProgramManager::ItemField(int item, int field) const {
  if (item < 1 || item > ItemCount() || field < 1) return {};
  const std::vector<std::string> fields = SplitFields(lines_[static_cast<std::size_t>(item)]);
  if (static_cast<std::size_t>(field) > fields.size()) return {};
  std::string text = fields[static_cast<std::size_t>(field) - 1];
  // At most one quote is removed from each end. A field number past the last field gives empty
  // text.
  if (!text.empty() && text.front() == '"') text.erase(0, 1);
  if (!text.empty() && text.back() == '"') text.pop_back();
  return text;
}

int TProgramManager::FindItem(const std::string& name) const {
  // Only the first field, the name, is compared, and case matters.
  for (int i = 1; i <= ItemCount(); ++i)
    if (ItemField(i, 1) == name) return i;
  return -1;
}

}  // namespace velk::installer

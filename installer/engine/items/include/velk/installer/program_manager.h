#pragma once
// TProgramManager: a client of Program Manager's DDE service ("PROGMAN"):
// groups are listed and created, items added and replaced by execute
// commands, and a group's content is read back as lines ("name","command
// line",folder,icon path,x,y,icon index,hot key). Every operation first
// connects when not connected; the conversation stays open until the
// client ends.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "velk/installer/exceptions.h"

namespace velk::installer {

// One DDE client conversation (DDEML on Windows, a fake in tests).
class DdeConversation {
 public:
  virtual ~DdeConversation() = default;
  virtual bool Open(const std::string& service, const std::string& topic) = 0;
  virtual void Close() = 0;
  // The data of the item as text; nothing when the request fails.
  virtual std::optional<std::string> Request(const std::string& item) = 0;
  virtual bool Execute(const std::string& command) = 0;
};

class EAIPMError : public EAI {
 public:
  EAIPMError();

 protected:
  explicit EAIPMError(const std::string& message) : EAI(message) {}
};
class EAIPMCannotOpen : public EAIPMError {
 public:
  EAIPMCannotOpen();
};
class EAIPMCannotOpenGroup : public EAIPMError {
 public:
  explicit EAIPMCannotOpenGroup(const std::string& group);
  std::string Group;
};
class EAIPMCannotCreateGroup : public EAIPMError {
 public:
  explicit EAIPMCannotCreateGroup(const std::string& group);
  std::string Group;
};
class EAIPMCannotAddItem : public EAIPMError {
 public:
  EAIPMCannotAddItem(const std::string& group, const std::string& command, const std::string& itemName);
  std::string Group, Command, ItemName;
};
class EAIPMCannotReplaceItem : public EAIPMError {
 public:
  EAIPMCannotReplaceItem(const std::string& group, const std::string& itemName);
  std::string Group, ItemName;
};

class TProgramManager {
 public:
  explicit TProgramManager(std::unique_ptr<DdeConversation> conversation);
  ~TProgramManager();
  TProgramManager(const TProgramManager&) = delete;
  TProgramManager& operator=(const TProgramManager&) = delete;

  void Connect();
  bool Connected() const { return connected_; }
  // The group's lines become current; a group the shell lists without
  // describing it is current with no lines.
  void SelectGroup(const std::string& name);
  // One group per line.
  void GetGroups(std::vector<std::string>& list);
  void CreateGroup(const std::string& name);
  void AddItem(const std::string& command, const std::string& name, const std::string& hotKey,
               const std::string& defaultFolder, int iconIndex, const std::string& iconPath);
  void ReplaceItem(const std::string& name);

  const std::string& CurrentGroup() const { return group_; }
  const std::vector<std::string>& Lines() const { return lines_; }
  int ItemCount() const;
  // Field k (1 name ... 8 hot key) of item i (from 1), without one
  // surrounding pair of double quotes.
  std::string ItemField(int item, int field) const;
  // The first item of exactly that name; -1 when none.
  int FindItem(const std::string& name) const;

 private:
  void ShowGroup();
  // Whether the shell lists the group among its groups.
  bool Listed(const std::string& group);
  std::unique_ptr<DdeConversation> conversation_;
  bool connected_ = false;
  std::string group_;
  std::vector<std::string> lines_;
};

}  // namespace velk::installer

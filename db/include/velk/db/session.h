#pragma once
// The database session: a name, a private folder and the passwords that open
// protected tables. When a protected table is opened and none of the
// session's passwords fits, the password request is raised once; the handler
// may add a password and ask for one retry. A second failure is an error.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velk::db {

class Session {
 public:
  // retry: set to true to have the open tried once more after the handler
  // added a password.
  using PasswordHandler = std::function<void(Session& session, bool& retry)>;

  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Name() const { return name_; }

  // The folder for the session's own files (the layer keeps none there today).
  void SetPrivateFolder(std::string folder) { privateFolder_ = std::move(folder); }
  const std::string& PrivateFolder() const { return privateFolder_; }

  void AddPassword(std::string_view password);
  void RemovePassword(std::string_view password);
  void RemoveAllPasswords() { passwords_.clear(); }
  bool HasPassword(std::string_view password) const;

  void SetOnPassword(PasswordHandler handler) { onPassword_ = std::move(handler); }

  // Used by tables and queries when they open a protected table: returns when
  // one of the passwords is accepted (raising the request at most once),
  // throws Error with `action` and `subject` (see Fail) otherwise.
  void Unlock(std::string_view action, std::string_view subject,
              const std::function<bool(std::string_view password)>& accepts);

 private:
  std::string name_;
  std::string privateFolder_;
  std::vector<std::string> passwords_;
  PasswordHandler onPassword_;
};

}  // namespace velk::db

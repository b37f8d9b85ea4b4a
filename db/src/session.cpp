#include "velk/db/session.h"

#include <algorithm>

#include "velk/db/error.h"

namespace velk::db {

void Session::AddPassword(std::string_view password) {
  if (!HasPassword(password)) passwords_.emplace_back(password);
}

void Session::RemovePassword(std::string_view password) {
  std::erase(passwords_, std::string(password));
}

bool Session::HasPassword(std::string_view password) const {
  return std::find(passwords_.begin(), passwords_.end(), password) != passwords_.end();
}

void Session::Unlock(std::string_view action, std::string_view subject,
                     const std::function<bool(std::string_view)>& accepts) {
  auto anyAccepted = [&] {
    return std::any_of(passwords_.begin(), passwords_.end(),
                       [&](const std::string& p) { return accepts(p); });
  };
  if (anyAccepted()) return;
  if (!onPassword_) Fail(action, subject, "ela é protegida por senha, e nenhuma senha foi informada");
  // The request is raised once: a handler that adds a wrong password and asks
  // for a retry gets an error, not another request.
  bool retry = false;
  onPassword_(*this, retry);
  if (!retry) Fail(action, subject, "ela é protegida por senha, e a senha não foi informada");
  if (!anyAccepted()) Fail(action, subject, "a senha está errada. Verifique a senha e tente de novo");
}

}  // namespace velk::db

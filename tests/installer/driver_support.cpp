/*
 * An in-memory registry for the driver tests, keyed by lower-cased full key path, so lookups of
 * keys and value names ignore case while each key keeps the spelling it was created with. Each key
 * holds an ordered list of named values, each a string, a double or a 32-bit integer, and the
 * typed readers return nothing when the type differs. Writing a value creates its key and every
 * parent key, as OpenKey does with create set. Setting failWrites makes writes and key creation
 * fail while reads go on working, and DeleteKey removes a key together with its whole subtree.
 */
#include "driver_support.h"

#include "velk/text_case.h"

namespace velk::installer::testing {

namespace {
std::string Lower(const std::string& key) { return LowerAscii(key); }
}  // namespace

// An existing key is found even when create is false or writes fail. The search for parents starts
// at index 1, so "\A\B\C" adds "\A" and "\A\B" before the key itself, and no empty parent.
bool MemoryRegistry::OpenKey(const std::string& key, bool create) {
  if (keys_.count(Lower(key))) return true;
  if (!create || failWrites) return false;
  // Parents come into being with their children, as in the registry.
  for (std::size_t cut = key.find('\\', 1); cut != std::string::npos; cut = key.find('\\', cut + 1))
    keys_.try_emplace(Lower(key.substr(0, cut)), Key{key.substr(0, cut), {}});
  keys_.try_emplace(Lower(key), Key{key, {}});
  return true;
}

// Only direct children count: paths with the prefix and no further backslash after it. Names come
// back as they were first spelled.
std::vector<std::string> MemoryRegistry::SubKeys(const std::string& key) {
  std::vector<std::string> names;
  const std::string prefix = Lower(key) + "\\";
  for (const auto& [path, data] : keys_)
    if (path.rfind(prefix, 0) == 0 && path.find('\\', prefix.size()) == std::string::npos)
      names.push_back(data.name.substr(prefix.size()));
  return names;
}

// Value names match without regard to case; the first match in insertion order wins.
MemoryRegistry::Value* MemoryRegistry::Find(const std::string& key, const std::string& name) {
  auto it = keys_.find(Lower(key));
  if (it == keys_.end()) return nullptr;
  for (auto& [n, v] : it->second.values)
    if (EqualNoCaseAscii(n, name)) return &v;
  return nullptr;
}

// Gives nothing both when the value is missing and when it holds another type.
std::optional<std::string> MemoryRegistry::ReadString(const std::string& key, const std::string& name) {
  Value* v = Find(key, name);
  return v && std::holds_alternative<std::string>(*v) ? std::optional(std::get<std::string>(*v)) : std::nullopt;
}
std::optional<double> MemoryRegistry::ReadFloat(const std::string& key, const std::string& name) {
  Value* v = Find(key, name);
  return v && std::holds_alternative<double>(*v) ? std::optional(std::get<double>(*v)) : std::nullopt;
}
std::optional<std::int32_t> MemoryRegistry::ReadInteger(const std::string& key, const std::string& name) {
  Value* v = Find(key, name);
  return v && std::holds_alternative<std::int32_t>(*v) ? std::optional(std::get<std::int32_t>(*v)) : std::nullopt;
}

// An existing value is replaced in place, keeping its position and the spelling of its name.
bool MemoryRegistry::Write(const std::string& key, const std::string& name, Value value) {
  if (failWrites || !OpenKey(key, true)) return false;
  if (Value* v = Find(key, name))
    *v = std::move(value);
  else
    keys_[Lower(key)].values.emplace_back(name, std::move(value));
  return true;
}
bool MemoryRegistry::WriteString(const std::string& key, const std::string& name, const std::string& value) {
  return Write(key, name, value);
}
bool MemoryRegistry::WriteFloat(const std::string& key, const std::string& name, double value) {
  return Write(key, name, value);
}
bool MemoryRegistry::WriteInteger(const std::string& key, const std::string& name, std::int32_t value) {
  return Write(key, name, value);
}
bool MemoryRegistry::ValueExists(const std::string& key, const std::string& name) { return Find(key, name); }

std::vector<std::pair<std::string, std::string>> MemoryRegistry::StringValues(const std::string& key) {
  std::vector<std::pair<std::string, std::string>> values;
  auto it = keys_.find(Lower(key));
  if (it != keys_.end())
    for (const auto& [n, v] : it->second.values)
      if (std::holds_alternative<std::string>(v)) values.emplace_back(n, std::get<std::string>(v));
  return values;
}

// The prefix includes the backslash, so deleting "\A\B" removes "\A\B\C" but not "\A\BC". Returns
// whether anything was removed.
bool MemoryRegistry::DeleteKey(const std::string& key) {
  const std::string lower = Lower(key);
  bool any = false;
  for (auto it = keys_.begin(); it != keys_.end();) {
    if (it->first == lower || it->first.rfind(lower + "\\", 0) == 0) {
      it = keys_.erase(it);
      any = true;
    } else {
      ++it;
    }
  }
  return any;
}

bool MemoryRegistry::Exists(const std::string& key) const { return keys_.count(Lower(key)) != 0; }

// Paths come back lower-cased, as they are stored.
std::vector<std::string> MemoryRegistry::Keys() const {
  std::vector<std::string> all;
  for (const auto& [path, data] : keys_) all.push_back(path);
  return all;
}

}  // namespace velk::installer::testing

#pragma once
// A machine for the database engine installer, in memory: registry values
// and keys, win.ini, files (names without regard to letter case), version
// texts; and an engine installer library that logs its calls.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "velk/installer/bde_machine.h"
#include "velk/text_case.h"

namespace velk::installer::testing {

class FakeBDEMachine : public BDEMachine {
 public:
  // Entries that tests put into the maps directly have to be upper-case already, or K'd as the
  // tests do for versions, or no lookup will find them.
  static std::string K(const std::string& s) { return UpperAscii(s); }
  std::optional<std::string> ReadString(const std::string& key, const std::string& name) override {
    auto k = keys.find(K(key));
    if (k == keys.end()) return std::nullopt;
    // Names are compared case-blind in a linear scan, and the first match wins.
    for (const auto& [n, v] : k->second)
      if (K(n) == K(name)) return v;
    return std::nullopt;
  }
  std::optional<Values> ReadValues(const std::string& key) override {
    auto k = keys.find(K(key));
    if (k == keys.end()) return std::nullopt;
    return k->second;
  }
  // Only direct children are returned: keys under the prefix with no further backslash. For key \A
  // holding \A\B and \A\B\C, the result is just B, spelled as original holds it.
  std::optional<std::vector<std::string>> SubKeys(const std::string& key) override {
    if (!keys.count(K(key))) return std::nullopt;
    std::vector<std::string> names;
    const std::string prefix = K(key) + "\\";
    for (const auto& [k, v] : keys)
      if (k.rfind(prefix, 0) == 0 && k.find('\\', prefix.size()) == std::string::npos) names.push_back(original[k]);
    return names;
  }
  // The first case-blind match is overwritten in place and keeps its first spelling; otherwise the
  // pair is appended. Key creates the key and its parents when they are absent.
  void WriteString(const std::string& key, const std::string& name, const std::string& value) override {
    Values& values = Key(key);
    for (auto& [n, v] : values)
      if (K(n) == K(name)) {
        v = value;
        return;
      }
    values.emplace_back(name, value);
  }
  void DeleteKey(const std::string& key) override {
    // The path is logged as given even when no such key exists. The erase removes only that exact
    // key, and child keys stay.
    deletedKeys.push_back(key);
    keys.erase(K(key));
  }
  // The file argument is ignored, so entries are keyed only by "SECTION|NAME", and a missing entry
  // reads as an empty string.
  std::string ReadIni(const std::string& file, const std::string& section, const std::string& name) override {
    auto it = ini.find(K(section + "|" + name));
    return it == ini.end() ? std::string() : it->second;
  }
  bool FileExists(const std::string& path) override { return files.count(K(path)) > 0; }
  bool DirectoryExists(const std::string& path) override { return dirs.count(K(path)) > 0; }
  // A file can be opened exactly when it is present in files.
  bool CanOpen(const std::string& path) override { return FileExists(path); }
  bool MoveReplacing(const std::string& from, const std::string& to) override {
    // Every attempt is logged, the failing ones too. failMoves makes a move fail without touching
    // files.
    moves.push_back(from + " > " + to);
    if (failMoves || !files.count(K(from))) return false;
    files.erase(K(from));
    files.insert(K(to));
    return true;
  }
  bool RemoveFile(const std::string& path) override {
    // The path is logged before the removal, and the result tells whether the file was there.
    deleted.push_back(path);
    return files.erase(K(path)) > 0;
  }
  std::string FileVersion(const std::string& path) override {
    auto it = versions.find(K(path));
    // A path with no recorded version reads as an empty version text.
    return it == versions.end() ? std::string() : it->second;
  }
  std::string CurrentDir() override { return "C:\\Setup"; }
  std::string WindowsDir() override { return "C:\\Windows"; }
  std::string SystemDir() override { return "C:\\Windows\\System"; }
  std::string KitDir() override { return kitDir; }

  // The search starts at 1, so a leading backslash makes no empty parent. For \SOFTWARE\BORLAND\X
  // the parents are \SOFTWARE and \SOFTWARE\BORLAND, and operator[] leaves any values they already
  // hold.
  Values& Key(const std::string& key) {
    // Parents exist as keys too, so SubKeys finds the children.
    for (std::size_t at = key.find('\\', 1); at != std::string::npos; at = key.find('\\', at + 1)) {
      keys[K(key.substr(0, at))];
      original[K(key.substr(0, at))] = LastPart(key.substr(0, at));
    }
    original[K(key)] = LastPart(key);
    return keys[K(key)];
  }
  void AddFiles(const std::string& folder, std::initializer_list<const char*> names) {
    // The folder is given without a trailing backslash, because one is added here.
    for (const char* n : names) files.insert(K(folder + "\\" + n));
  }
  // With no backslash, npos + 1 wraps to 0, so the whole key is returned.
  static std::string LastPart(const std::string& key) { return key.substr(key.find_last_of('\\') + 1); }

  std::map<std::string, Values> keys;  // by upper-case key
  // Holds the last path part as first written, keyed like keys, for SubKeys to return.
  std::map<std::string, std::string> original;
  std::map<std::string, std::string> ini;  // "SECTION|NAME"
  // Both sets hold full upper-cased paths.
  std::set<std::string> files, dirs;
  std::map<std::string, std::string> versions;
  std::string kitDir = "C:\\Kit";
  bool failMoves = false;
  // The logs keep paths as the code under test passed them, not upper-cased.
  std::vector<std::string> moves, deleted, deletedKeys;
};

class FakeEngineLibrary : public EngineInstallerLibrary {
 public:
  // Load is logged even when loadable makes it fail, so tests can see the attempt.
  bool Load() override {
    log.push_back("Load");
    return loadable;
  }
  void Free() override { log.push_back("Free"); }
  int MergeCfg(const std::string& n, const std::string& o, const std::string& r, int one, int f16,
               const std::string& l) override {
    // The fields are joined with commas in argument order, which the tests compare verbatim.
    log.push_back("MergeCfg(" + n + "," + o + "," + r + "," + std::to_string(one) + "," + std::to_string(f16) + "," + l + ")");
    return mergeResult;
  }
  int IntlConfig(const std::string& n, int f16, const std::string& l) override {
    log.push_back("IntlConfig(" + n + "," + std::to_string(f16) + "," + l + ")");
    // IntlConfig is never made to fail here; it always returns 0.
    return 0;
  }
  int FixMerge(const std::string& r, int differs, int f16, const std::string& l) override {
    log.push_back("FixMerge(" + r + "," + std::to_string(differs) + "," + std::to_string(f16) + "," + l + ")");
    return fixResult;
  }
  void IncrementIDAPIUseCount() override { log.push_back("IncrementIDAPIUseCount"); }
  bool loadable = true;
  int mergeResult = 0, fixResult = 0;
  std::vector<std::string> log;
};

}  // namespace velk::installer::testing

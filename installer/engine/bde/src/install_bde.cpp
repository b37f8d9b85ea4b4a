/*
 * Installs the database engine as a file container. At creation it reads the installed language
 * resource code and engine version from the machine services, and uses them to pick a file set.
 * When the run starts it looks for an older configuration file and reuses the folders of an engine
 * already installed. Install copies the files, writes the engine's registry settings, and drives
 * the engine installer library to localize the shipped configuration and merge it with the old
 * one. If that merge or fix fails, the shipped file is kept as IDAPINEW.CFG. The process-wide
 * BDE() object supplies the machine, library, callbacks and destination types to every instance,
 * while MergeDLLPath and ParseSQLLinkEntries hold the pure text rules.
 */
#include "velk/installer/install_bde.h"

#include <stdexcept>

#include "velk/installer/bde_file_sets.h"
#include "velk/installer/configuration.h"
#include "velk/installer/exceptions.h"
#include "velk/installer/install_file.h"
#include "velk/installer/install_groups.h"
#include "velk/installer/routines_strings.h"
#include "velk/installer/tree_services.h"
#include "velk/scope_guard.h"
#include "velk/text_case.h"

namespace velk::installer {

namespace {

// Set by each constructor and cleared only by the destructor of that same instance, so it names
// the most recently built installer while that one lives.
TInstallBDE* g_current = nullptr;

// The engine installer library takes texts of at most 255 characters.
const std::string& LibraryText(const std::string& text) {
  // Returns the same reference so calls can wrap their arguments in place; a longer text raises
  // IEInstallBDE carrying the text.
  if (text.size() > 255) throw IEInstallBDE(messages::kTextTooLongForIdapinst, {text});
  return text;
}

}  // namespace

BDEServices& BDE() {
  // Function-local static, built on first use and shared by every instance in the process.
  static BDEServices services;
  return services;
}

TInstallBDE* CurrentInstallBDE() { return g_current; }

// ---- creation --------------------------------------------------------------------------

TInstallBDE::TInstallBDE(TConfiguration* owner) : TFileContainer(owner) {
  Description = "Borland Database Engine";
  // These defaults stand when there are no machine services or when the matching read raises.
  BDEVersion version = BDEVersion::v40;
  LanguageDLL = "0009";
  // Each read is guarded on its own, so a failed resource lookup still lets the version be read,
  // and either failure keeps its default.
  if (BDE().machine) {
    try {
      LanguageDLL = GetInstalledResourceCode(*BDE().machine);
    } catch (const IException&) {
    }
    try {
      version = GetBDEVersion(*BDE().machine);
    } catch (const IException&) {
    }
  }
  // Chosen once from the version; SetFlag later adds drivers to this set or removes them.
  fileSet_ = MakeBDEFileSet(version, this);
  g_current = this;
}

void TInstallBDE::AfterConstruction() {
  TFileContainer::AfterConstruction();
  // The engine folder is a creation default: loading drops it when the
  // configuration names no destination type.
  TInstallContainer::SetDestDirType(BDE().engineDir);
  // The base setter is called directly, then both flags are set by hand so the engine folder is
  // marked as a pending default rather than an assigned one.
  destDirTypeAssigned_ = false;
  defaultDestDirTypePending_ = true;
  // Without a driver no grab call is made, so PrepareRun is never triggered by a run.
  if (InstallDriver* driver = CurrentDriver()) {
    grab_ = Owner()->Make<TGrabCall>();
    grab_->SetContainer(&driver->Root());
    // Only the run-start code is acted on; every other call code is ignored.
    grab_->OnCall = [this](TInstallContainer*, int code, TKitObject*) {
      if (code == call::kRunStarted) PrepareRun();
    };
    // At design time the engine installer DLL from the kit folder joins the presetup list, e.g.
    // kit "C:\Kit\" gives "C:\Kit\IDAPINST.DLL"; no machine or an empty kit folder raises.
    if (IsDesigning(*this) && BDE().presetupFiles) {
      const std::string kit = BDE().machine ? RemoveTrailingBackslash(BDE().machine->KitDir()) : std::string();
      if (kit.empty()) throw IEInstallBDE(messages::kNoKitForIdapinst);
      BDE().presetupFiles->push_back(kit + "\\IDAPINST.DLL");
    }
  }
}

TInstallBDE::~TInstallBDE() {
  if (std::vector<std::string>* presetup = BDE().presetupFiles) {
    // Removes every entry whose upper-cased text contains IDAPINST.DLL, whichever instance added
    // it.
    std::erase_if(*presetup, [](const std::string& entry) {
      return UpperAscii(entry).find("IDAPINST.DLL") != std::string::npos;
    });
  }
  // The global is cleared only while it still points here, so destroying an older instance leaves
  // a newer one current.
  if (g_current == this) g_current = nullptr;
  // grab_ is already null when ForgetContainer was called for it, so it is freed at most once
  // here.
  if (grab_) Owner()->Free(grab_);
  ClearFiles();
  fileSet_.reset();
}

void TInstallBDE::ForgetContainer(TInstallContainer* container) {
  // The pointer is dropped before the base forgets the container, so the destructor does not free
  // it again.
  if (container == grab_) grab_ = nullptr;
  TFileContainer::ForgetContainer(container);
}

void TInstallBDE::SetContainer(TInstallContainer* container) {
  // Only file containers and install groups may hold the engine; any other parent is replaced by
  // the driver's root, or by null when there is no driver. A null container stays null.
  if (container && !dynamic_cast<TFileContainer*>(container) && !dynamic_cast<TCustomInstallGroup*>(container)) {
    InstallDriver* driver = CurrentDriver();
    container = driver ? &driver->Root() : nullptr;
  }
  TFileContainer::SetContainer(container);
  // Outside loading, each change of parent resets the destination type to the engine folder.
  if (!Loading()) SetDestDirType(BDE().engineDir);
}

BDEMachine& TInstallBDE::Machine() const {
  // Every method that reaches the registry or files goes through here, so all of them raise
  // std::logic_error when no machine services are set.
  if (!BDE().machine) throw std::logic_error("TInstallBDE: no machine services");
  return *BDE().machine;
}

DestDirSpecifier* TInstallBDE::Specifier(BDEDest dest) const {
  // System maps to the system specifier; every other value maps to the container's destination
  // specifier.
  return dest == BDEDest::System ? BDE().system : BDE().containerDestDir;
}

void TInstallBDE::DesignerModified() const {
  if (BDE().designerModified) BDE().designerModified();
}

// ---- flags ------------------------------------------------------------------------------

bool TInstallBDE::Flag(BDEDriver driver) const { return fileSet_->Has(driver); }

void TInstallBDE::SetFlag(BDEDriver driver, bool on) {
  // Ignored while loading, so loaded settings never trigger a registry read. Changing an SQL link
  // driver rereads the link entries, which raises when the drivers key is missing.
  if (Loading()) return;
  if (on)
    fileSet_->Add(driver);
  else
    fileSet_->Remove(driver);
  if (IsSQLLink(driver)) ReadSQLLinkEntries();
}

void TInstallBDE::ReadSQLLinkEntries() {
  // Registry subkey names under the drivers key, each paired with the flag that selects it.
  static constexpr std::pair<const char*, BDEDriver> kLinks[] = {
      {"MSSQL", BDEDriver::slMSSQLServer}, {"INTRBASE", BDEDriver::slIntrBase}, {"ORACLE", BDEDriver::slOracle},
      {"INFORMIX", BDEDriver::slInformix}, {"DB2", BDEDriver::slDB2},           {"SYBASE", BDEDriver::slSybaseCT}};
  BDEMachine& machine = Machine();
  const auto drivers = machine.SubKeys(kBDEDriversKey);
  if (!drivers) throw IEInstallBDE(messages::kNoSqlLinkKey, {kBDEDriversKey});
  // Cleared only after the drivers key has opened, so a missing key keeps the previous entries.
  SQLLinkEntries.clear();
  for (const std::string& name : *drivers) {
    bool wanted = false;
    for (const auto& [linkName, flag] : kLinks)
      if (EqualNoCaseAscii(name, linkName)) wanted = Flag(flag);
    // Names absent from the table are skipped; a listed name is copied only while its driver flag
    // is on.
    if (!wanted) continue;
    const std::string key = std::string(kBDEDriversKey) + "\\" + name;
    const auto dbOpen = machine.ReadValues(key + "\\DB OPEN");
    const auto init = machine.ReadValues(key + "\\INIT");
    // The driver key and both of its subkeys must open, otherwise IEInstallBDE names the key and
    // the driver.
    if (!machine.SubKeys(key) || !dbOpen || !init) throw IEInstallBDE(messages::kCannotOpenSqlLinkKey, {key, name});
    // Written in the form ParseSQLLinkEntries reads back, e.g. "[DB OPEN-ORACLE]", then
    // "NAME=value" lines and a "  " separator. The separator has no "=", so the parser skips it.
    SQLLinkEntries.push_back("[DB OPEN-" + name + "]");
    for (const auto& [value, text] : *dbOpen) SQLLinkEntries.push_back(Format("%s=%s", {value, text}));
    SQLLinkEntries.push_back("  ");
    SQLLinkEntries.push_back("[INIT-" + name + "]");
    for (const auto& [value, text] : *init) SQLLinkEntries.push_back(Format("%s=%s", {value, text}));
    SQLLinkEntries.push_back("  ");
  }
}

// ---- the -986 preparation -------------------------------------------------------------

TCustomInstallFile& TInstallBDE::FindConfigTarget() const {
  // Matches the trimmed DestName with letter case aside; exactly one file must match. None raises
  // kNoIdapiCnf, and a second match raises kMoreThanOneIdapiCnf.
  TCustomInstallFile* found = nullptr;
  for (int i = 0; i < FileCount(); ++i) {
    TCustomInstallFile* file = Files(i);
    if (!EqualNoCaseAscii(Trim(file->DestName), "IDAPI32.CNF")) continue;
    if (found) throw IEInstallBDE(messages::kMoreThanOneIdapiCnf);
    found = file;
  }
  if (!found) throw IEInstallBDE(messages::kNoIdapiCnf);
  return *found;
}

std::string TInstallBDE::CNFFolder() const { return RemoveTrailingBackslash(FindConfigTarget().GetDestDir()); }

void TInstallBDE::PrepareRun() {
  // Reset before the lookups, so a throw in FindConfigFile leaves the no-old-file marker and no
  // stale result path.
  oldConfigFile_ = "***";
  resultConfigFile_.clear();
  FindConfigFile();
  UseExistingPaths();
}

// Case A: the 32-bit engine's own configuration (it stays where it is).
// Case B: a 16-bit configuration (from win.ini or found by name), merged
// into idapi32.cfg beside the shipped file. None: "***", idapi32.cfg there.
void TInstallBDE::FindConfigFile() {
  BDEMachine& machine = Machine();
  const std::string cnfFolder = CNFFolder();
  oldConfigFile_ = "***";
  // Case A: the registry's CONFIGFILE01 wins whenever it can be opened, and its own folder and
  // name become the merge target.
  const std::string configured = machine.ReadString(kBDEKey, "CONFIGFILE01").value_or("");
  if (!configured.empty() && FileCanOpen(machine, configured)) {
    oldConfigFile_ = configured;
    configFolder_ = RemoveTrailingBackslash(FolderOfPath(configured));
    configFileName_ = FileNameOfPath(configured);
    return;
  }
  // Otherwise the target is idapi32.cfg beside the shipped file, even when no old file turns up.
  configFolder_ = cnfFolder;
  configFileName_ = "idapi32.cfg";
  // IDAPI is tried before ODAPI. For each, win.ini's entry comes first, then the file by name in
  // the current, Windows and system folders. The first hit wins, e.g. no entry but
  // C:\WINDOWS\idapi.cfg present gives that path.
  for (const auto& [section, file] : {std::pair{"IDAPI", "idapi.cfg"}, std::pair{"ODAPI", "odapi.cfg"}}) {
    const std::string fromIni = machine.ReadIni("", section, "CONFIGFILE01");
    if (FileCanOpen(machine, fromIni)) {
      oldConfigFile_ = fromIni;
      return;
    }
    for (const std::string& dir : {machine.CurrentDir(), machine.WindowsDir(), machine.SystemDir()}) {
      const std::string path = AddTrailingBackslash(dir) + file;
      // Empty folder names are skipped, so a bare file name is never tried.
      if (!dir.empty() && machine.FileExists(path)) {
        oldConfigFile_ = path;
        return;
      }
    }
  }
}

void TInstallBDE::UseExistingPaths() {
  const std::string dllPath = Machine().ReadString(kBDEKey, "DLLPATH").value_or("");
  // With no DLLPATH nothing changes. Otherwise the container takes field 1 of DLLPATH and the
  // configuration file takes configFolder_; both destination types are cleared so these explicit
  // folders apply.
  if (dllPath.empty()) return;
  SetDestDirType(nullptr);
  SetDestDir(GetDelimitedField(dllPath, 1, ';'));
  TCustomInstallFile& cnf = FindConfigTarget();
  cnf.SetDestDirType(nullptr);
  cnf.SetDestDir(configFolder_);
}

// ---- install ---------------------------------------------------------------------------

void TInstallBDE::LoadLibrary() const {
  // Raises when there are no library services or when Load fails; each successful call is paired
  // with a Free by its caller.
  if (!BDE().library || !BDE().library->Load()) throw IEInstallBDE(messages::kCannotLoadIdapinst);
}

void TInstallBDE::Install() {
  BDEMachine& machine = Machine();
  std::string installed;
  try {
    // Only the no-resource-entry error is swallowed; any other error propagates.
    installed = GetInstalledResourceCode(machine);
  } catch (const IEBDENoResourceDLLEntry&) {
    // No engine on the machine: nothing to compare.
  }
  // Compared trimmed and with letter case aside. Without a handler a different language is
  // overwritten; a handler that clears the flag stops the install before any file is copied.
  if (!installed.empty() && !EqualNoCaseAscii(Trim(installed), Trim(LanguageDLL))) {
    bool overwrite = true;
    if (OnLanguageDifferent) OnLanguageDifferent(*this, installed, LanguageDLL, overwrite);
    if (!overwrite) throw IEBDELanguageDifferent(messages::kLanguageDifferent);
  }
  LoadLibrary();
  // Keeps the library loaded through the copy and configuration, and frees it on every exit,
  // exceptions included.
  auto freeLibrary = OnScopeExit([] { BDE().library->Free(); });
  TFileContainer::Install();
  TCustomInstallFile& cnf = FindConfigTarget();
  ConfigureBDE(CNFFolder() + "\\" + cnf.TargetName(), LanguageDLL);
  // Reached only when configuration returned without raising.
  BDE().library->IncrementIDAPIUseCount();
}

void TInstallBDE::MoveToNewConfig(const std::string& newConfigFile) {
  const std::string target = CNFFolder() + "\\IDAPINEW.CFG";
  if (!Machine().MoveReplacing(newConfigFile, target))
    throw IEInstallBDE(messages::kCannotMoveConfig, {newConfigFile, target});
  resultConfigFile_ = target;
}

void TInstallBDE::ConfigureBDE(const std::string& newConfigFile, const std::string& language) {
  BDEMachine& machine = Machine();
  EngineInstallerLibrary& library = *BDE().library;
  const std::string& n = newConfigFile;
  // SaveFor16Bit is passed to the library as 0 or 1.
  const int for16Bit = SaveFor16Bit ? 1 : 0;
  // 1-3: the engine's folder, configuration, locale and language libraries.
  const std::string engine = UpperCp1252(RemoveTrailingBackslash(GetDestDir()));
  machine.WriteString(kBDEKey, "DLLPATH", MergeDLLPath(machine.ReadString(kBDEKey, "DLLPATH").value_or(""), engine));
  // Points at the shipped file during the merge; the end of this method overwrites it with the
  // result.
  machine.WriteString(kBDEKey, "CONFIGFILE01", n);
  machine.WriteString(kBLW32Key, "BLAPIPATH", engine);
  int locale = 0;
  // Each file whose target name contains .BLL gets the next entry in file order: LOCALE_LIB1,
  // LOCALE_LIB2, and so on.
  for (int i = 0; i < FileCount(); ++i) {
    TCustomInstallFile* file = Files(i);
    if (UpperAscii(file->TargetName()).find(".BLL") == std::string::npos) continue;
    machine.WriteString(kBLW32Key, "LOCALE_LIB" + std::to_string(++locale), file->FullDestPath());
  }
  machine.WriteString(kBDEKey, "RESOURCE", LanguageDLL);
  // 4-6: adapt the shipped configuration, then merge it with the old one.
  library.IntlConfig(LibraryText(n), for16Bit, LibraryText(language));
  // The CNF folder plus configFileName_: the old file's name in case A, otherwise idapi32.cfg.
  resultConfigFile_ = CNFFolder() + "\\" + configFileName_;
  // Nested inside the load that Install holds; the inner block frees it again even when MergeCfg
  // raises.
  LoadLibrary();
  int merged;
  {
    auto freeLibrary = OnScopeExit([&library] { library.Free(); });
    merged = library.MergeCfg(LibraryText(n), LibraryText(oldConfigFile_), LibraryText(resultConfigFile_), 1,
                              for16Bit, LibraryText(language));
  }
  // Any nonzero result counts as a failed merge; the handler is told, then the shipped file
  // becomes IDAPINEW.CFG and the result.
  if (merged != 0) {
    // The shipped configuration stays, as IDAPINEW.CFG, and is used.
    if (OnMergeFailed) OnMergeFailed(*this);
    MoveToNewConfig(n);
  } else {
    // After a good merge, a system NET DIR is copied to the Paradox key only when that key already
    // has a value. The system entry is then deleted either way.
    const std::string systemNetDir = machine.ReadString(kBDESystemInitKey, "NET DIR").value_or("");
    if (!systemNetDir.empty()) {
      if (!machine.ReadString(kBDEParadoxInitKey, "NET DIR").value_or("").empty())
        machine.WriteString(kBDEParadoxInitKey, "NET DIR", systemNetDir);
      machine.DeleteKey(std::string(kBDESystemInitKey) + "\\NET DIR");
    }
    if (SaveFor16Bit) {
      std::string odapi = machine.ReadIni("WIN.INI", "ODAPI", "CONFIGFILE01");
      // A missing entry becomes a marker, so it can never equal the result path and differs is 1.
      if (odapi.empty()) odapi = "*ERROR*";
      const int differs = UpperCp1252(odapi) != UpperCp1252(resultConfigFile_) ? 1 : 0;
      const int fixed = library.FixMerge(LibraryText(resultConfigFile_), differs, for16Bit, LibraryText(language));
      if (fixed != 0) {
        if (OnFixFailed) OnFixFailed(*this);
        MoveToNewConfig(n);
      } else if (!EqualNoCaseAscii(n, resultConfigFile_)) {
        machine.RemoveFile(n);
      }
    } else if (!EqualNoCaseAscii(n, resultConfigFile_)) {
      machine.RemoveFile(n);
    }
  }
  // Replaces the temporary CONFIGFILE01 from step 1; SAVECONFIG records the 16- or 32-bit choice.
  machine.WriteString(kBDEKey, "CONFIGFILE01", resultConfigFile_);
  machine.WriteString(kBDEKey, "SAVECONFIG", SaveFor16Bit ? "WIN31" : "WIN32");
  WriteSQLLinkEntries();
  for (int i = 0; i < FileCount(); ++i) {
    TCustomInstallFile* file = Files(i);
    // Only files named IDSQL32.DLL are registered, and only when a self-register callback is set.
    if (!EqualNoCaseAscii(Trim(file->FileName), "IDSQL32.DLL") || !BDE().selfRegister) continue;
    try {
      BDE().selfRegister(*file);
    } catch (const std::exception&) {
      // The SQL engine works unregistered; its registration is a courtesy.
    }
  }
}

void TInstallBDE::WriteSQLLinkEntries() {
  // Each parsed setting is written as its key, value name and value.
  for (const SQLLinkSetting& setting : ParseSQLLinkEntries(SQLLinkEntries))
    Machine().WriteString(setting.key, setting.name, setting.value);
}

void TInstallBDE::WriteUninstallInfo(const std::string& uninstallKey) {
  TFileContainer::WriteUninstallInfo(uninstallKey);
  const std::string key = RemoveTrailingBackslash(uninstallKey) + "\\BDE";
  // Adds one to the Entries count under the uninstall key's BDE subkey on each call, e.g. 2
  // becomes 3.
  const int entries = CounterValue(Machine().ReadString(key, "Entries"));
  Machine().WriteString(key, "Entries", std::to_string(entries + 1));
}

// ---- the text rules ------------------------------------------------------------------------

std::string MergeDLLPath(const std::string& oldValue, const std::string& engineFolder) {
  std::string merged = engineFolder;
  for (const std::string& part : SplitDelimitedText(oldValue, ';')) {
    const std::string upper = UpperCp1252(Trim(part));
    if (upper.empty() || RemoveTrailingBackslash(upper) == engineFolder) continue;
    merged += ";" + upper;
  }
  return merged;
}

std::vector<SQLLinkSetting> ParseSQLLinkEntries(const std::vector<std::string>& lines) {
  static constexpr std::pair<const char*, const char*> kSections[] = {{"[DB OPEN-", "DB OPEN"}, {"[INIT-", "INIT"}};
  std::vector<SQLLinkSetting> settings;
  // Lines before the first section line are ignored. The marker may stand anywhere in the line,
  // e.g. "[INIT-ORACLE]" sets the key to the drivers key plus "\ORACLE\INIT".
  std::string key;  // empty until a section line
  for (const std::string& line : lines) {
    bool sectionLine = false;
    for (const auto& [marker, section] : kSections) {
      const std::size_t at = line.find(marker);
      if (at == std::string::npos) continue;
      // Blanks after the "]" are not part of the driver's name.
      std::string driver = Trim(line.substr(at + std::char_traits<char>::length(marker)));
      // Only one trailing "]" is removed.
      if (!driver.empty() && driver.back() == ']') driver.pop_back();
      key = std::string(kBDEDriversKey) + "\\" + driver + "\\" + section;
      sectionLine = true;
      break;
    }
    if (sectionLine || key.empty()) continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    // The value is everything after the first "=", further "=" included.
    settings.push_back({key, line.substr(0, eq), line.substr(eq + 1)});
  }
  return settings;
}

}  // namespace velk::installer

/*
 * Keeps a TInstallBDE container's engine files in step with its driver flags while the
 * installation is designed. Add and Remove dispatch on the driver: a database driver brings the
 * core (engine libraries, configuration template, locale, language and admin files), a SQL link
 * brings the shared help, and then each brings the files DriverFiles lists; bdFull stands for
 * whatever FullDrivers returns. Every file joins through AddFile, which makes a TCustomInstallFile
 * in the container's owner and skips a name already held, and leaves through RemoveFile. Has reads
 * presence back from the container's file names alone, so no flag state is kept here. The version
 * subclasses change only the file lists, the template name and the locale handling.
 */
#include "velk/installer/bde_file_sets.h"

#include <algorithm>
#include <stdexcept>

#include "velk/installer/configuration.h"
#include "velk/installer/exceptions.h"
#include "velk/installer/install_file.h"
#include "velk/installer/routines_strings.h"
#include "velk/installer/tree_services.h"
#include "velk/text_case.h"

namespace velk::installer {

namespace {

// The drivers that need the core; RemoveCore and NeededByOther look only at these.
constexpr BDEDriver kDatabaseDrivers[] = {BDEDriver::bdAccess,  BDEDriver::bdAscii,     BDEDriver::bdDBase,
                                          BDEDriver::bdODBC,    BDEDriver::bdParadox,   BDEDriver::bdSQLEngine,
                                          BDEDriver::bdQBEEngine};
// The drivers that share the SQL link help; RemoveSQLLinkHelp keeps the help while any of them is
// present.
constexpr BDEDriver kSQLLinks[] = {BDEDriver::slDB2,         BDEDriver::slInformix, BDEDriver::slIntrBase,
                                   BDEDriver::slMSSQLServer, BDEDriver::slOracle,   BDEDriver::slSybaseCT,
                                   BDEDriver::slSybaseDB};
// InterBase ships its message file under one of these two names; the first one found in the
// InterBase root is added.
constexpr const char* kInterBaseMessages[] = {"INTERBASE.MSG", "INTERBAS.MSG"};
constexpr const char* kSQLLinkHelp[] = {"SQLLNK32.HLP", "SQLLNK32.CNT"};

// Case-blind suffix test after trimming, so " europe.btl " matches ".BTL". The name must be longer
// than the extension, so a bare ".BTL" does not match.
bool HasExtension(const std::string& fileName, const char* ext) {
  const std::string name = UpperAscii(Trim(fileName));
  const std::string e = ext;
  return name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
}

}  // namespace

// Relies on the enum order: the seven links sit between slDB2 and slSybaseDB, and bdFull comes
// after them, so it is not a link.
bool IsSQLLink(BDEDriver driver) { return driver >= BDEDriver::slDB2 && driver <= BDEDriver::slSybaseDB; }

// The reference member must be bound in the initializer list, so the null check throws from inside
// the conditional expression.
TBDEFileSet::TBDEFileSet(TInstallBDE* bde)
    : bde_(bde ? *bde : throw std::invalid_argument("Cannot create BDE file set without passing valid InstallBDE")) {}

// ---- the files of each driver ---------------------------------------------------------

std::vector<std::string> TBDEFileSet::DriverFiles(BDEDriver driver) const {
  // The returned names are also what Has checks and what RemoveDrivers removes. A name listed for
  // several drivers, such as IDPDX32.DLL for Paradox, SQL Engine and QBE Engine, survives removal
  // while another present database driver lists it.
  switch (driver) {
    case BDEDriver::bdAccess: return {"IDDA3532.DLL", "IDDAO32.DLL"};
    case BDEDriver::bdAscii: return {"IDASCI32.DLL"};
    case BDEDriver::bdDBase: return {"IDDBAS32.DLL"};
    case BDEDriver::bdODBC: return {"IDODBC32.DLL"};
    case BDEDriver::bdParadox: return {"IDPDX32.DLL"};
    case BDEDriver::bdSQLEngine: return {"IDSQL32.DLL", "IDPDX32.DLL"};
    case BDEDriver::bdQBEEngine: return {"IDQBE32.DLL", "IDPDX32.DLL"};
    case BDEDriver::slDB2: return {"SQLDB232.DLL"};
    case BDEDriver::slInformix: return {"SQLINF32.DLL"};
    case BDEDriver::slIntrBase: return {"SQLINT32.DLL", "GDS32.DLL", "SQL_LIC.DAT"};
    case BDEDriver::slMSSQLServer: return {"SQLMSS32.DLL"};
    case BDEDriver::slOracle: return {"SQLORA32.DLL"};
    case BDEDriver::slSybaseCT: return {"SQLSSC32.DLL"};
    case BDEDriver::slSybaseDB: return {"SQLSYB32.DLL"};
    // bdFull has no files of its own; Add and Remove route it to AddAllDrivers and RemoveFull
    // before this is reached.
    case BDEDriver::bdFull: return {};
  }
  return {};
}

std::vector<std::string> TBDE40FileSet::DriverFiles(BDEDriver driver) const {
  // From 4.0 on, ODBC also needs IDDAO32.DLL, which it then shares with Access.
  if (driver == BDEDriver::bdODBC) return {"IDODBC32.DLL", "IDDAO32.DLL"};
  return TBDEFileSet::DriverFiles(driver);
}

std::vector<BDEDriver> TBDEFileSet::FullDrivers() const {
  return {BDEDriver::bdAscii,   BDEDriver::bdDBase,     BDEDriver::bdODBC,
          BDEDriver::bdParadox, BDEDriver::bdSQLEngine, BDEDriver::bdQBEEngine};
}

std::vector<BDEDriver> TBDE45FileSet::FullDrivers() const {
  std::vector<BDEDriver> drivers = TBDEFileSet::FullDrivers();
  // From 4.5 on, bdFull also covers Access, placed first. SQL links are never part of bdFull.
  drivers.insert(drivers.begin(), BDEDriver::bdAccess);
  return drivers;
}

std::vector<std::string> TBDE30FileSet::AdminFiles() const { return {"BDECFG32.EXE", "BDECFG32.HLP", "BDECFG32.CNT"}; }
std::vector<std::string> TBDE40FileSet::AdminFiles() const { return {"BDEADMIN.EXE", "BDEADMIN.HLP", "BDEADMIN.CNT"}; }

// ---- the flags ----------------------------------------------------------------------

void TBDEFileSet::Add(BDEDriver driver) {
  // bdFull adds the core explicitly, so the core is in place even if every driver in AddAllDrivers
  // fails.
  if (driver == BDEDriver::bdFull) {
    AddCore();
    AddAllDrivers();
    return;
  }
  if (IsSQLLink(driver))
    AddSQLLinkHelp();
  else
    AddCore();
  AddDriverFiles(driver);
}

// Each file is taken from the engine folder named by DLLPATH. InterBase is the exception, because
// its files live in three other folders.
void TBDEFileSet::AddDriverFiles(BDEDriver driver) {
  if (driver == BDEDriver::slIntrBase) {
    AddInterBaseFiles();
    return;
  }
  const std::string dir = GetBDEDLLDir(bde_.Machine());
  for (const std::string& name : DriverFiles(driver)) AddFile(dir + "\\" + name, BDEDest::ContainerDestDir);
}

// Files added before a failure stay in the container. If neither message file exists in the
// InterBase root, the DLL and licence file are already added when the exception is raised.
void TBDEFileSet::AddInterBaseFiles() {
  BDEMachine& machine = bde_.Machine();
  AddFile(GetBDEDLLDir(machine) + "\\SQLINT32.DLL", BDEDest::ContainerDestDir);
  AddFile(RemoveTrailingBackslash(machine.SystemDir()) + "\\GDS32.DLL", BDEDest::ContainerDestDir);
  AddFile(RemoveTrailingBackslash(machine.KitDir()) + "\\SQL_LIC.DAT", BDEDest::ContainerDestDir);
  const std::string root = GetInterBaseRootDir(machine);
  for (const char* message : kInterBaseMessages) {
    if (machine.FileExists(root + "\\" + message)) {
      AddFile(root + "\\" + message, BDEDest::ContainerDestDir);
      return;
    }
  }
  throw IEBDENoIntrbaseMsgFile(messages::kNoInterbaseMsgFile);
}

// A SQL link counts as present only with both help files, and a database driver only with the
// core. For InterBase, one of the two message files is needed as well.
bool TBDEFileSet::Has(BDEDriver driver) const {
  if (driver == BDEDriver::bdFull) return HasFull();
  if (IsSQLLink(driver)) {
    for (const char* help : kSQLLinkHelp)
      if (!HasFile(help)) return false;
  } else if (!HasCore()) {
    return false;
  }
  for (const std::string& name : DriverFiles(driver))
    if (!HasFile(name)) return false;
  if (driver == BDEDriver::slIntrBase)
    return HasFile(kInterBaseMessages[0]) || HasFile(kInterBaseMessages[1]);
  return true;
}

// Only database drivers are consulted, and a driver that is itself leaving is skipped. A file
// therefore stays only if a driver that will remain present lists it.
bool TBDEFileSet::NeededByOther(const std::string& name, const std::vector<BDEDriver>& leaving) const {
  for (BDEDriver other : kDatabaseDrivers) {
    if (std::find(leaving.begin(), leaving.end(), other) != leaving.end()) continue;
    const std::vector<std::string> files = DriverFiles(other);
    const bool needs = std::any_of(files.begin(), files.end(), [&](const std::string& f) { return EqualNoCaseAscii(f, name); });
    if (needs && Has(other)) return true;
  }
  return false;
}

// The driver's files go first, so that the later core and help checks see the driver as already
// gone.
void TBDEFileSet::Remove(BDEDriver driver) {
  if (driver == BDEDriver::bdFull) {
    RemoveFull();
    return;
  }
  RemoveDrivers({driver});
  if (IsSQLLink(driver))
    RemoveSQLLinkHelp();
  else
    RemoveCore();
}

// The drivers' files, but for those that a driver staying present needs.
void TBDEFileSet::RemoveDrivers(const std::vector<BDEDriver>& leaving) {
  // Collects the files of all leaving drivers before removing any. The InterBase message files are
  // added by name, and RemoveFile ignores whichever of the two is not held.
  std::vector<std::string> files;
  for (BDEDriver driver : leaving) {
    const std::vector<std::string> own = DriverFiles(driver);
    files.insert(files.end(), own.begin(), own.end());
    if (driver == BDEDriver::slIntrBase)
      files.insert(files.end(), std::begin(kInterBaseMessages), std::end(kInterBaseMessages));
  }
  for (const std::string& name : files)
    if (!NeededByOther(name, leaving)) RemoveFile(name);
}

// Adds each driver separately, so a failing one does not stop the rest.
void TBDEFileSet::AddAllDrivers() {
  for (BDEDriver driver : FullDrivers()) {
    try {
      Add(driver);
    } catch (const IException&) {
      // A driver missing on the designer's machine leaves the others in.
    }
  }
}

bool TBDEFileSet::HasFull() const {
  if (!HasCore()) return false;
  for (BDEDriver driver : FullDrivers())
    if (!Has(driver)) return false;
  return true;
}

// Clearing bdFull takes out the drivers it stands for (and with the last
// of them the core); the flag reads false afterwards.
void TBDEFileSet::RemoveFull() {
  // The core goes only if no database driver outside FullDrivers is still present. In 3.0 to 4.0
  // that includes Access.
  RemoveDrivers(FullDrivers());
  RemoveCore();
}

// ---- the core ------------------------------------------------------------------------

void TBDEFileSet::AddCore() {
  // The four engine libraries come from the DLLPATH folder. The steps that follow add the
  // template, the locale files, the language library and the admin files.
  const std::string dir = GetBDEDLLDir(bde_.Machine());
  for (const char* name : {"IDAPI32.DLL", "BLW32.DLL", "IDDR32.DLL", "IDBAT32.DLL"})
    AddFile(dir + "\\" + name, BDEDest::ContainerDestDir);
  AddConfigTemplate();
  AddLocaleLibraries();
  AddLanguageLibrary();
  AddAdminFiles();
}

// Checks only the six named files; locale and admin files do not affect the result.
bool TBDEFileSet::HasCore() const {
  for (const std::string& name : {ConfigTemplateName(), std::string("IDAPI32.DLL"), std::string("BLW32.DLL"),
                                  LanguageLibrary(), std::string("IDBAT32.DLL"), std::string("IDDR32.DLL")})
    if (!HasFile(name)) return false;
  return true;
}

// The core serves every database driver: it goes only when none is left.
void TBDEFileSet::RemoveCore() {
  // Any remaining database driver keeps the whole core, including locale and admin files.
  for (BDEDriver driver : kDatabaseDrivers)
    if (Has(driver)) return;
  for (const std::string& name : {std::string("IDAPI32.DLL"), LanguageLibrary(), std::string("BLW32.DLL"),
                                  ConfigTemplateName(), std::string("IDDR32.DLL"), std::string("IDBAT32.DLL")})
    RemoveFile(name);
  RemoveLocaleLibraries();
  RemoveAdminFiles();
}

// Admin files come from the engine folder; a missing one raises through AddFile.
void TBDEFileSet::AddAdminFiles() {
  const std::string dir = GetBDEDLLDir(bde_.Machine());
  for (const std::string& name : AdminFiles()) AddFile(dir + "\\" + name, BDEDest::ContainerDestDir);
}

void TBDEFileSet::RemoveAdminFiles() {
  for (const std::string& name : AdminFiles()) RemoveFile(name);
}

// The control panel applet is installed into the system folder. It is taken from the engine folder
// when present there, otherwise from the current system folder.
void TBDE40FileSet::AddAdminFiles() {
  TBDEFileSet::AddAdminFiles();
  BDEMachine& machine = bde_.Machine();
  const std::string inEngine = GetBDEDLLDir(machine) + "\\BDEADMIN.CPL";
  if (machine.FileExists(inEngine)) {
    AddFile(inEngine, BDEDest::System);
    return;
  }
  try {
    AddFile(RemoveTrailingBackslash(machine.SystemDir()) + "\\BDEADMIN.CPL", BDEDest::System);
  } catch (const IException&) {
    // The control panel applet is optional.
  }
}

void TBDE40FileSet::RemoveAdminFiles() {
  TBDEFileSet::RemoveAdminFiles();
  RemoveFile("BDEADMIN.CPL");
}

// The template is taken from the kit folder and installed as idapi32.cnf with owAlways, so it
// replaces an existing file every run. It is found by its source name, which differs per version.
void TBDEFileSet::AddConfigTemplate() {
  const std::string name = ConfigTemplateName();
  if (HasFile(name)) return;
  const std::string kit = RemoveTrailingBackslash(bde_.Machine().KitDir());
  if (kit.empty() || !bde_.Machine().FileExists(kit + "\\" + name))
    throw IEBDEFileDoesNotExist(messages::kFileNotInKitFolder, {name});
  TConfiguration* owner = bde_.Owner();
  auto* file = owner->Make<TCustomInstallFile>();
  try {
    file->SetNet(true);
    file->IncludeFromDir = kit;
    file->FileName = name;
    file->DestName = "idapi32.cnf";
    file->SetContainer(&bde_);
    file->OverwriteMode = owAlways;
    // A duplicate-file error raised by any setter frees the half-built file and leaves the
    // container unchanged, without notifying the designer.
    file->SetName(owner->UniqueName("BDEConfigFile"));
  } catch (const IEfcDuplicateFile&) {
    owner->Free(file);
    return;
  }
  bde_.DesignerModified();
}

void TBDEFileSet::AddLanguageLibrary() {
  AddFile(GetBDEDLLDir(bde_.Machine()) + "\\" + LanguageLibrary(), BDEDest::ContainerDestDir);
}

// Only string concatenation: with LanguageDLL "0009" the name is "IDR20009.DLL".
std::string TBDEFileSet::LanguageLibrary() const { return "IDR2" + bde_.LanguageDLL + ".DLL"; }

// ---- locale libraries ------------------------------------------------------------------

void TBDEFileSet::AddLocaleLibraries() {
  // Every BLW32 value whose name contains LOCALE_LIB, in any case, holds a full path that is added
  // as is. The value "LOCALE_LIB1" qualifies; "BLAPIPATH" does not. An empty or missing key raises
  // before anything is added.
  const auto values = bde_.Machine().ReadValues(kBLW32Key);
  if (!values || values->empty()) throw IEInstallBDE(messages::kNoBlw32Key);
  for (const auto& [name, text] : *values) {
    if (UpperAscii(name).find("LOCALE_LIB") == std::string::npos) continue;
    try {
      AddFile(text, BDEDest::ContainerDestDir);
    } catch (const IException&) {
      // One missing library leaves the others in.
    }
  }
}

void TBDEFileSet::RemoveLocaleLibraries() {
  // Counts down, so any shift in indices from a removal only affects files already visited.
  for (int i = bde_.FileCount() - 1; i >= 0; --i) {
    TCustomInstallFile* file = bde_.Files(i);
    if (HasExtension(file->FileName, ".BLL")) RemoveFile(file->FileName);
  }
}

namespace {
constexpr const char* kLocaleFiles50[] = {"ceeurope.btl", "europe.btl", "fareast.btl", "japan.btl",
                                          "other.btl",    "usa.btl",    "charset.cvb", "bantam.dll"};
}

// 5.0 no longer lists the locale libraries one by one. Eight fixed names are taken from the
// BLAPIPATH folder, and the BLW32 values serve only as the check that the key exists.
void TBDE50FileSet::AddLocaleLibraries() {
  BDEMachine& machine = bde_.Machine();
  const auto values = machine.ReadValues(kBLW32Key);
  const std::string folder = RemoveTrailingBackslash(machine.ReadString(kBLW32Key, "BLAPIPATH").value_or(""));
  if (!values || values->empty() || folder.empty() || !machine.DirectoryExists(folder))
    throw IEInstallBDE(messages::kNoBlw32Key);
  for (const char* name : kLocaleFiles50) {
    try {
      AddFile(folder + "\\" + name, BDEDest::ContainerDestDir);
    } catch (const IException&) {
    }
  }
}

// Every locale file that AddLocaleLibraries brings, bantam.dll included.
void TBDE50FileSet::RemoveLocaleLibraries() {
  for (int i = bde_.FileCount() - 1; i >= 0; --i) {
    const std::string name = bde_.Files(i)->FileName;
    if (HasExtension(name, ".BTL") || EqualNoCaseAscii(Trim(name), "CHARSET.CVB") ||
        EqualNoCaseAscii(Trim(name), "BANTAM.DLL"))
      RemoveFile(name);
  }
}

// ---- SQL link help -----------------------------------------------------------------------

void TBDEFileSet::AddSQLLinkHelp() {
  // Both help files come from the engine folder; a missing one raises after any earlier one was
  // added.
  const std::string dir = GetBDEDLLDir(bde_.Machine());
  for (const char* help : kSQLLinkHelp) AddFile(dir + "\\" + help, BDEDest::ContainerDestDir);
}

// The help serves every SQL link: it stays while one is left.
void TBDEFileSet::RemoveSQLLinkHelp() {
  for (BDEDriver link : kSQLLinks)
    if (Has(link)) return;
  for (const char* help : kSQLLinkHelp) RemoveFile(help);
}

// ---- single files --------------------------------------------------------------------------

bool TBDEFileSet::HasFile(const std::string& name) const {
  // Compares by file name only, trimmed and case-blind, whatever folder the file comes from.
  const std::string wanted = Trim(name);
  for (int i = 0; i < bde_.FileCount(); ++i)
    if (EqualNoCaseAscii(Trim(bde_.Files(i)->FileName), wanted)) return true;
  return false;
}

void TBDEFileSet::AddFile(const std::string& path, BDEDest dest) {
  const std::string name = FileNameOfPath(path);
  const std::string folder = RemoveTrailingBackslash(FolderOfPath(path));
  // Deduplication is by name, so a second path with the same file name is silently ignored. It is
  // checked before the existence test, so a held name never raises.
  if (HasFile(name)) return;
  if (!bde_.Machine().FileExists(path)) throw IEBDEFileDoesNotExist(messages::kFileToAddNotFound, {path});
  TConfiguration* owner = bde_.Owner();
  auto* file = owner->Make<TCustomInstallFile>();
  try {
    file->SetNet(true);
    file->IncludeFromDir = folder;
    file->FileName = name;
    file->SetContainer(&bde_);
    file->UpdateDLLCounter = true;
    // UpdateDLLCounter and owVersionDate apply to every engine file. The destination comes from
    // the container's specifier for dest, with no subfolder.
    file->SetDestDirType(bde_.Specifier(dest));
    file->SetDestDir("");
    file->OverwriteMode = owVersionDate;
    file->FileType = iftJustADLL;
    file->SetName(owner->UniqueName("BDEFile"));
  } catch (const IEfcDuplicateFile&) {
    owner->Free(file);
    return;
  }
  bde_.DesignerModified();
}

// Removes only the first file with a matching name; a name not held does nothing.
void TBDEFileSet::RemoveFile(const std::string& name) {
  const std::string wanted = Trim(name);
  for (int i = 0; i < bde_.FileCount(); ++i) {
    TCustomInstallFile* file = bde_.Files(i);
    if (!EqualNoCaseAscii(Trim(file->FileName), wanted)) continue;
    bde_.Owner()->Free(file);
    bde_.DesignerModified();
    return;
  }
}

std::unique_ptr<TBDEFileSet> MakeBDEFileSet(BDEVersion version, TInstallBDE* bde) {
  switch (version) {
    case BDEVersion::v30: return std::make_unique<TBDE30FileSet>(bde);
    case BDEVersion::v35: return std::make_unique<TBDE35FileSet>(bde);
    case BDEVersion::v40: return std::make_unique<TBDE40FileSet>(bde);
    case BDEVersion::v45: return std::make_unique<TBDE45FileSet>(bde);
    case BDEVersion::v50: return std::make_unique<TBDE50FileSet>(bde);
  }
  // Reached only for a value outside the enum, which falls back to the 4.0 file set.
  return std::make_unique<TBDE40FileSet>(bde);
}

}  // namespace velk::installer

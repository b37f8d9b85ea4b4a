#pragma once
// The engine's file sets: which files each driver of the database engine
// needs, for each engine version, and how they join and leave a TInstallBDE
// container while the installation is designed.
//
// A driver is present when its files are (and, for a database driver, the
// core; for a SQL link, its help files). A file that several drivers need
// (IDPDX32.DLL, IDDAO32.DLL, the SQL link help) stays while another present
// driver still needs it; the core goes when no database driver is left.
#include <memory>
#include <string>
#include <vector>

#include "velk/installer/bde_machine.h"
#include "velk/installer/install_bde.h"

namespace velk::installer {

class TBDEFileSet {
 public:
  // Raises without an engine installer.
  explicit TBDEFileSet(TInstallBDE* bde);
  virtual ~TBDEFileSet() = default;
  TBDEFileSet(const TBDEFileSet&) = delete;
  TBDEFileSet& operator=(const TBDEFileSet&) = delete;

  virtual BDEVersion Version() const = 0;
  virtual std::string ConfigTemplateName() const = 0;

  void Add(BDEDriver driver);
  bool Has(BDEDriver driver) const;
  void Remove(BDEDriver driver);

  virtual void AddLocaleLibraries();
  virtual void AddConfigTemplate();
  virtual void AddCore();
  virtual void AddSQLLinkHelp();
  // Nothing when a file of that name is held already.
  virtual void AddFile(const std::string& path, BDEDest dest);
  virtual void AddAllDrivers();
  virtual void AddLanguageLibrary();
  virtual bool HasCore() const;
  virtual bool HasFull() const;
  virtual void RemoveLocaleLibraries();
  virtual void RemoveCore();
  virtual void RemoveSQLLinkHelp();
  virtual void RemoveFile(const std::string& name);
  virtual void RemoveFull();

  // Whether the container holds a file of that name (letter case aside).
  bool HasFile(const std::string& name) const;
  std::string LanguageLibrary() const;

 protected:
  // The driver's own files (their names).
  virtual std::vector<std::string> DriverFiles(BDEDriver driver) const;
  // The drivers bdFull stands for.
  virtual std::vector<BDEDriver> FullDrivers() const;
  // The configuration tool's files in the engine folder.
  virtual std::vector<std::string> AdminFiles() const = 0;
  virtual void AddAdminFiles();
  virtual void RemoveAdminFiles();
  TInstallBDE& bde_;

 private:
  void AddDriverFiles(BDEDriver driver);
  void AddInterBaseFiles();
  void RemoveDrivers(const std::vector<BDEDriver>& leaving);
  // Whether a present driver other than the leaving ones needs the file.
  bool NeededByOther(const std::string& name, const std::vector<BDEDriver>& leaving) const;
};

class TBDE30FileSet : public TBDEFileSet {
 public:
  using TBDEFileSet::TBDEFileSet;
  BDEVersion Version() const override { return BDEVersion::v30; }
  std::string ConfigTemplateName() const override { return "idapi32_30.cnf"; }

 protected:
  std::vector<std::string> AdminFiles() const override;
};
class TBDE35FileSet : public TBDE30FileSet {
 public:
  using TBDE30FileSet::TBDE30FileSet;
  BDEVersion Version() const override { return BDEVersion::v35; }
  std::string ConfigTemplateName() const override { return "idapi32_35.cnf"; }
};
class TBDE40FileSet : public TBDEFileSet {
 public:
  using TBDEFileSet::TBDEFileSet;
  BDEVersion Version() const override { return BDEVersion::v40; }
  std::string ConfigTemplateName() const override { return "idapi32_40.cnf"; }

 protected:
  std::vector<std::string> DriverFiles(BDEDriver driver) const override;
  std::vector<std::string> AdminFiles() const override;
  void AddAdminFiles() override;
  void RemoveAdminFiles() override;
};
class TBDE45FileSet : public TBDE40FileSet {
 public:
  using TBDE40FileSet::TBDE40FileSet;
  BDEVersion Version() const override { return BDEVersion::v45; }
  std::string ConfigTemplateName() const override { return "idapi32_45.cnf"; }

 protected:
  std::vector<BDEDriver> FullDrivers() const override;
};
class TBDE50FileSet : public TBDE45FileSet {
 public:
  using TBDE45FileSet::TBDE45FileSet;
  BDEVersion Version() const override { return BDEVersion::v50; }
  std::string ConfigTemplateName() const override { return "idapi32_50.cnf"; }
  void AddLocaleLibraries() override;
  void RemoveLocaleLibraries() override;
};

std::unique_ptr<TBDEFileSet> MakeBDEFileSet(BDEVersion version, TInstallBDE* bde);

}  // namespace velk::installer

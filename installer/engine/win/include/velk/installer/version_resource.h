#pragma once
// TVersionResource reads the version resource of one file: the fixed file
// information and the strings of one language and code page. Setting the
// file, the language or the code page reads again at once, so VersionInfo
// always reflects the current file. A file without a version resource, or
// a missing file, reads as empty.
#include <cstdint>
#include <optional>
#include <string>

#include "velk/installer/version_compare.h"
#include "velk/ui/component.h"

namespace velk::installer {

struct TVersionInfo {
  std::string Comment;
  std::string CompanyName;
  std::string FileDescription;
  std::string FileVersion;
  std::string InternalName;
  std::string LegalCopyright;
  std::string LegalTradeMarks;
  std::string OriginalFileName;
  std::string PrivateBuild;
  std::string ProductName;
  std::string ProductVersion;
  std::string SpecialBuild;
  std::string FileOS;
  std::string FileType;
  std::string FileSubType;
  std::uint16_t PrimaryLanguage = 0;  // the low 10 bits of the first translation entry
};

class TVersionResource : public ui::Component {
 public:
  // Reads the running program's own file.
  explicit TVersionResource(ui::Component* owner = nullptr);
  const char* ClassName() const override { return "TVersionResource"; }

  const std::string& FileName() const { return fileName_; }
  void SetFileName(const std::string& fileName);
  version::TLanguage Language() const { return language_; }
  void SetLanguage(version::TLanguage language);
  version::TCharacterSet CharacterSet() const { return characterSet_; }
  void SetCharacterSet(version::TCharacterSet characterSet);
  const TVersionInfo& VersionInfo() const { return info_; }
  // True when FileName is not the program's own file (compared exactly).
  bool IsOtherFile() const { return otherFile_; }

  void ReadVersionInfo();

  // The overwrite comparisons (results of OverwriteResult) through the
  // module-wide instance, which is left on the last file it read.
  static int IsFileNewerByName(const std::string& source, const std::string& destination, TOverwriteType mode);
  static int IsNewerThanFile(const std::string& sourceVersion, double sourceDate, const std::string& destination,
                             TOverwriteType mode);

 private:
  void ReadVersionInfoFromFile();

  std::string fileName_;
  version::TLanguage language_ = version::lnUSEnglish;
  version::TCharacterSet characterSet_ = version::csMultilingual;
  TVersionInfo info_;
  bool otherFile_ = false;
};

// The module-wide instance (made on first use).
TVersionResource& ModuleVersionResource();

// File facts of this machine: versions through the module-wide instance,
// dates as FileDateOf gives them.
class WindowsFileFacts : public FileFacts {
 public:
  std::string FileVersion(const std::string& file) override;
  std::optional<double> FileDate(const std::string& file) override;
  bool FileExists(const std::string& file) override;
};

}  // namespace velk::installer

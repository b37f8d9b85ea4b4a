#pragma once
// The installer's exceptions. Two roots of plain exceptions (EAI and
// ECustomQuorvelAbnormal) and the translated family IException, whose
// constructors translate the English text through the global translator
// before anything else: the English text, placeholders included, is the
// key a translation must match.
//
//   EAI: EAIUserAbort, EAICannotExpandContainerDirMV, EAICannotExpandInstallDirMV
//   ECustomQuorvelAbnormal
//     EQuorvelAbnormal: EQvrlCompress (EqcDiskFull, EqcAborted, EqcCannotCreate), EAPIRoutines
//     IException: the IE* kinds below
//   EIRCannotWriteValue (registry writes; not translated)
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include "velk/installer/format.h"
#include "velk/installer/messages.h"

namespace velk::installer {

class EAI : public std::runtime_error {
 public:
  explicit EAI(const std::string& message) : std::runtime_error(message) {}
};

class EAIUserAbort : public EAI {
 public:
  EAIUserAbort() : EAI(messages::kUserAbort) {}
  using EAI::EAI;
};
class EAICannotExpandContainerDirMV : public EAI {
 public:
  using EAI::EAI;
};
class EAICannotExpandInstallDirMV : public EAI {
 public:
  using EAI::EAI;
};

class ECustomQuorvelAbnormal : public std::runtime_error {
 public:
  explicit ECustomQuorvelAbnormal(const std::string& message) : std::runtime_error(message) {}
};

class EQuorvelAbnormal : public ECustomQuorvelAbnormal {
 public:
  using ECustomQuorvelAbnormal::ECustomQuorvelAbnormal;
};
class EQvrlCompress : public EQuorvelAbnormal {
 public:
  using EQuorvelAbnormal::EQuorvelAbnormal;
  // A file that could not be made or moved into place, with the system's
  // code for why (read at the failing call: the throw may clear it).
  EQvrlCompress(const std::string& message, std::uint32_t systemError)
      : EQuorvelAbnormal(message), systemError_(systemError) {}
  std::uint32_t SystemError() const { return systemError_; }

 private:
  std::uint32_t systemError_ = 0;
};
class EqcDiskFull : public EQvrlCompress {
 public:
  using EQvrlCompress::EQvrlCompress;
};
class EqcAborted : public EQvrlCompress {
 public:
  using EQvrlCompress::EQvrlCompress;
};
// A file the archive could not make or open for writing, with the system's
// reason.
class EqcCannotCreate : public EQvrlCompress {
 public:
  using EQvrlCompress::EQvrlCompress;
};
class EAPIRoutines : public EQuorvelAbnormal {
 public:
  using EQuorvelAbnormal::EQuorvelAbnormal;
};

class IException : public ECustomQuorvelAbnormal {
 public:
  // Create: the message is the translated text.
  explicit IException(std::string_view text);
  // CreateFmt: the translated format, formatted with the arguments. A
  // translation whose placeholders differ from the English format's is not
  // used: the English format is. A format that does not fit its arguments
  // leaves the format text itself as the message (raising never fails).
  IException(std::string_view format, std::initializer_list<FormatArg> args);
};

// Kinds that add nothing but their name.
#define VELK_IEXCEPTION(Name, Parent) \
  class Name : public Parent {        \
   public:                            \
    using Parent::Parent;             \
  }

VELK_IEXCEPTION(IEInstall, IException);
VELK_IEXCEPTION(IEInstallNetLocNil, IEInstall);
VELK_IEXCEPTION(IEPathSpecifier, IException);
VELK_IEXCEPTION(IEPathSpecifierList, IException);
VELK_IEXCEPTION(IEInstallContainer, IException);
VELK_IEXCEPTION(IEFileRelated, IException);
VELK_IEXCEPTION(IEFileRel_NoNetLocation, IEFileRelated);
VELK_IEXCEPTION(IEFileContainer, IException);
VELK_IEXCEPTION(IEfcDuplicateFile, IEFileContainer);
VELK_IEXCEPTION(IENoQuorvelPath, IException);
VELK_IEXCEPTION(IECustomInstallFile, IException);
VELK_IEXCEPTION(IECustomInstallFileList, IException);
VELK_IEXCEPTION(IEContainerList, IException);
VELK_IEXCEPTION(IEInstallGroup, IException);
VELK_IEXCEPTION(IEInstallBDE, IException);
VELK_IEXCEPTION(IEBDEFileDoesNotExist, IEInstallBDE);
VELK_IEXCEPTION(IEBDEDLLMissing, IEInstallBDE);
VELK_IEXCEPTION(IEBDEVersionInvalid, IEInstallBDE);
VELK_IEXCEPTION(IEBDENoDLLEntry, IEInstallBDE);
VELK_IEXCEPTION(IEBDENoIntrbaseEntry, IEInstallBDE);
VELK_IEXCEPTION(IEBDENoResourceDLLEntry, IEInstallBDE);
VELK_IEXCEPTION(IEBDELanguageDifferent, IEInstallBDE);
VELK_IEXCEPTION(IEBDENoIntrbaseMsgFile, IEInstallBDE);
VELK_IEXCEPTION(IEUninstallEXE, IException);
VELK_IEXCEPTION(IEInstallShellLink, IException);
VELK_IEXCEPTION(IEShellLinkGroup, IException);
VELK_IEXCEPTION(IEInstallShellLinkList, IException);
VELK_IEXCEPTION(IERegistryEntry, IException);
VELK_IEXCEPTION(IERegistryEntries, IException);
VELK_IEXCEPTION(IEInstallRegistry, IException);
VELK_IEXCEPTION(IEInstallRegistryList, IException);

#undef VELK_IEXCEPTION

class EIRCannotWriteValue : public std::runtime_error {
 public:
  explicit EIRCannotWriteValue(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace velk::installer

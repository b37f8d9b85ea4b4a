// The installations that only the test build of setupwiz (setupwiz-test)
// knows; VELK_SETUP_VARIANT chooses one, for the build and the install
// alike:
//   web     every archive comes from http://127.0.0.1/velkweb (dtWeb): the
//           build writes them under <build folder>\127.0.0.1\velkweb
//   engine  the database engine as the workbench's table lists it, its
//           files from C:\velk\programa\bde, the engine installer library
//           (a pre-setup file) beside the running setupwiz
// Anything else, or nothing, is the shipped installation.
// VELK_SETUP_STOP="cancel:N" or "kill:N" (N a count, or "last") stops an
// install after its Nth installed file as the copy form's Cancel does, or
// as a killed process ends, so the fault runs stop at a known point.
#include <windows.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "setup_configuration.h"
#include "velk/installer/install_bde.h"
#include "velk/installer/install_file.h"
#include "velk/installer/kit_registries.h"
#include "velk/installer/net_location.h"
#include "velk/installer/windows_bde.h"
#include "velk/installer/wininet_api.h"

namespace velk::installer {

namespace {

constexpr char kWebHost[] = "127.0.0.1";
constexpr char kWebFolder[] = "velkweb";

// The server the web variant installs from; it lives as long as the process.
struct WebSource {
  std::unique_ptr<InternetApi> api = MakeWinInetApi();
  TCustomNetInstallLocation location{*api, NativeFileSystem(), "NetInstallLocation1"};
  NetLocationAdapter adapter{location};
};

void AddWebSource(SetupConfiguration& setup) {
  static WebSource source;
  source.location.LoginInformation().Hostname = kWebHost;
  source.location.LoginInformation().Directory = kWebFolder;
  source.location.LoginInformation().Protocol = ipHTTP;
  setup.Install().SetNetLocation(&source.adapter);
  setup.Install().SetDistributeType(dtWeb);
}

// The engine's machine and its installer library, from the folder of the
// running program (where the loader unpacks the pre-setup files).
struct EngineServices {
  WindowsBDEMachine machine;
  std::unique_ptr<EngineInstallerLibrary> library = MakeEngineInstallerLibrary();
};

void AddEngine(SetupConfiguration& setup) {
  static EngineServices services;
  DestDirSpecifier* engineDir = &SpecifierDestDir::Of(*FindSpecifier(ClassOf<TpsBDEDLL>()));
  DestDirSpecifier* containerDest = setup.ContainerDestDir();
  BDE() = BDEServices{&services.machine, services.library.get(), engineDir, containerDest,
                      &SpecifierDestDir::Of(*FindSpecifier(ClassOf<TpsSystem>())), {}, {}, nullptr};
  TConfiguration& config = setup.Configuration();
  auto* bde = config.Make<TInstallBDE>();
  bde->SetName("InstallBDE");
  bde->SetContainer(&setup.Install());
  bde->Order = -1;
  bde->SetDestDirType(engineDir);
  bde->SetArchiveFileType(&StandardContainerArchiveSpecifier());
  bde->Description = "Borland Database Engine";
  bde->LanguageDLL = "0009";
  bde->SaveFor16Bit = false;
  bde->SetInstallTypes({itFull, itDefault, itCompact});
  // The Paradox driver, the SQL and QBE engines: the core, their libraries
  // and the locale libraries; the flags follow from the files held.
  auto file = [&](const std::string& name, const std::string& component) {
    auto* f = config.Make<TCustomInstallFile>();
    f->SetName(component);
    f->FileName = name;
    f->IncludeFromDir = std::string(kSourceFolder) + "\\bde";
    f->SetContainer(bde);
    f->SetDestDirType(containerDest);
    f->SetArchiveFileType(&StandardContainerArchiveSpecifier());
    f->SetInstallTypes({itFull, itDefault, itCompact});
    return f;
  };
  const char* const libraries[] = {"IDAPI32.DLL", "BLW32.DLL",   "IDDR32.DLL",   "IDBAT32.DLL", "IDR20009.DLL",
                                   "IDPDX32.DLL", "IDSQL32.DLL", "IDQBE32.DLL",  "USA.BLL",     "EUROPE.BLL",
                                   "OTHER.BLL",   "CHARSET.BLL", "CEEUROPE.BLL", "FAREAST.BLL", "JAPAN.BLL"};
  for (const char* name : libraries) {
    std::string component = "BDEFile";
    for (const char* c = name; *c; ++c)
      if (*c != '.') component += *c;
    TCustomInstallFile* f = file(name, component);
    f->FileType = iftJustADLL;
    f->OverwriteMode = owVersionDate;
    f->UpdateDLLCounter = true;
  }
  TCustomInstallFile* cnf = file("idapi32_40.cnf", "BDEConfigFile");
  cnf->DestName = "idapi32.cnf";
  cnf->OverwriteMode = owAlways;
}

void AddStop(const std::string& stop) {
  const std::size_t colon = stop.find(':');
  if (colon == std::string::npos) return;
  const std::string how = stop.substr(0, colon), at = stop.substr(colon + 1);
  static int installed = 0;
  static int wanted = 0;
  TCustomInstallFileList& files = Kit().installFiles;
  wanted = at == "last" ? files.Count() : std::atoi(at.c_str());
  const bool kill = how == "kill";
  for (int i = 0; i < files.Count(); ++i)
    files.Item(i)->OnAfterInstall = [kill](TCustomInstallFile&) {
      if (++installed != wanted) return;
      if (kill) TerminateProcess(GetCurrentProcess(), 9);
      CancelRun();
    };
}

}  // namespace

SetupConfiguration::Extension SetupTestVariant() {
  const char* chosen = std::getenv("VELK_SETUP_VARIANT");
  const std::string variant = chosen ? chosen : "";
  SetupConfiguration::Extension extend;
  if (variant == "web") extend = AddWebSource;
  if (variant == "engine") extend = AddEngine;
  const char* stop = std::getenv("VELK_SETUP_STOP");
  if (!stop) return extend;
  return [extend, stop = std::string(stop)](SetupConfiguration& setup) {
    if (extend) extend(setup);
    AddStop(stop);
  };
}

}  // namespace velk::installer

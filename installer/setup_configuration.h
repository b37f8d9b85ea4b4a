#pragma once
// setupwiz's installation: the driver and what it installs, as the form
// holds them. The program folder goes under "Marbeck" in the program-files
// folder:
//
//   Install1 (TInstall, "\Marbeck" under psProgramFiles)
//     Group "VelkE 300 Pro" ("\VelkE 300 Pro")
//       Directory "VelkE 300 Pro_1": velkapp.exe, velk.ini
//       Group1 "Dados" ("\Dados")
//         Directory1 "Dados_1": every table file; the tables the user
//                               maintains are never overwritten
//     DialogManager .. DialogManager5: one per phase of the wizard
//     WelcomeDlg, LicenseDlg, ReadmeDlg (before the install), CopyFileDlg
//     (while copying), GoodInstallationDlg, BadInstallationDlg, RebootDlg
//   InstallStatusDlg: the status line, outside every manager
//
// Without the wizard (the driver's unattended tests) the pages are left
// out and the reboot question is answered by the host.
//
// The files are found in the archives by their source path, so it is one
// fixed folder of the build machine: C:\velk\programa, laid out as
// tools/package-app.sh lays out the program folder (the program, velk.ini
// and the tables in "dados").
#include <functional>
#include <memory>
#include <string>

#include "velk/installer/configuration.h"
#include "velk/installer/driver_host_win.h"
#include "velk/installer/install_driver.h"
#include "velk/installer/specifier_dest_dir.h"
#include "velk/installer/windows_items.h"
#include "velk/ui/form.h"

namespace velk::installer {

// Every file the main archive carries is packed from this folder and found
// again in the archive under the same name: the build and the install read
// it from here alone, whatever kit folder either machine has.
inline constexpr char kSourceFolder[] = "C:\\velk\\programa";
// The licence and readme pages' texts, resources of the program (the same
// files ship as "Licença.txt" and the readme).
inline constexpr char kLicenseResource[] = "licenca.txt";
inline constexpr char kReadmeResource[] = "leiame.txt";
inline constexpr char kLicenseFile[] = "Licença.txt";
inline constexpr char kReadmeFile[] = "Leiame.txt";
// The uninstaller, packed from the source folder like every installed file.
inline constexpr char kUninstallProgram[] = "uninstall.exe";
inline constexpr char kProductKey[] = "\\SOFTWARE\\Marbeck\\Velk Eletrônica Pro\\3.00";
// The help pages (the overview first: the help link opens it) and their
// pictures, in the program folder's Help and Help\Imagens.
inline constexpr const char* kHelpPages[] = {
    "visao_geral.html", "bdr.html",    "capaci_poli.html", "diodo_ret.html", "diodo_zen.html", "estoque.html",
    "modelo.html",      "opcoes_menu.html", "os.html",     "registro.html",  "requer_sis.html", "resistores.html",
    "sobre.html",       "suporte.html", "textos_tec.html", "trans_bip.html", "xef.html"};
inline constexpr const char* kHelpPictures[] = {
    "tab1.jpg",   "tab1_2.jpg", "tab2.jpg",   "tab2_2.jpg", "tab3.jpg",   "tab3_2.jpg",  "tab4.jpg",
    "tab4_2.jpg", "tab4_3.jpg", "tab5.jpg",   "tab5_2.jpg", "tab5_3.jpg", "tab6.jpg",    "tab6_2.jpg",
    "tab6_3.jpg", "tab7.jpg",   "tab7_2.jpg", "tab7_3.jpg", "tab8.jpg",   "tab8_2.jpg",  "tab8_3.jpg",
    "tab9.jpg",   "tab9_2.jpg", "tab9_3.jpg", "tab10.jpg",  "tab10_1.jpg", "tab10_2.jpg", "velk_banner.gif"};

class SetupConfiguration {
 public:
  // What a test build adds while the tree is still loading (the shipped
  // program passes nothing).
  using Extension = std::function<void(SetupConfiguration&)>;
  // Makes the form's specifiers, the translator and the tree on `form`.
  SetupConfiguration(ui::Form& form, DriverHost& host, bool withWizard = true, const Extension& extend = {});
  ~SetupConfiguration();
  SetupConfiguration(const SetupConfiguration&) = delete;
  SetupConfiguration& operator=(const SetupConfiguration&) = delete;

  TInstall& Install() { return *install_; }
  TConfiguration& Configuration() { return config_; }
  DestDirSpecifier* ContainerDestDir() { return specifiers_.ContainerDestDir(); }

 private:
  FormStandardSpecifiers specifiers_;
  class WizardLink;
  std::unique_ptr<WindowsShell> shell_;
  WindowsRegistry itemRegistry_;
  TConfiguration config_;
  TInstall* install_ = nullptr;
  std::unique_ptr<WizardLink> wizardLink_;
};

}  // namespace velk::installer

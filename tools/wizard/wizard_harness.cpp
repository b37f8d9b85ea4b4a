// velk-wizard: the wizard's pages, managers and copy windows driven from the
// command line, for tests (through the probe) and by hand.
//
//   velk-wizard [--out=FILE] [--confirm=yes|no] [--reboot] [--folder-pages]
//               [--dest=DIR] STEP...
//   --folder-pages keeps the destination and Start-menu pages registered;
//   --change-disk registers a change-disk form of the change-disk manager.
//   STEP: manager=TYPE[,position=N][,x=N][,y=N]   TYPE before|good|bad|copy|disk|reboot
//         dialog=KIND[,order=N][,manager=I|none][,disabled][,silent][,lines=A|B|C]
//                (silent: its OnBeforeExecute ends the operation silently)
//                KIND welcome|license|readme|good|bad|reboot|copy|status
//         broadcast=CODE[,po=none|file|download|message|list|pair][,name=TEXT]
//                (list: an empty list; pair: a list of two messages)
//                [,file=N][,overall=N][,text=TEXT]
//         linkgroup    (a stand-in main link group under the driver)
//         pause        (messages run until the probe closes "HarnessPauseN",
//                       N counting the pauses from 1)
//         browse=DIR   (the folder browser from DIR)
// Each broadcast prints "OK", "abort" (the user's abort) or the error's
// text; browse prints "true|false DIRECTORY"; the end prints the driver's
// reboot flag and the two abort flags. Lines go to stdout and to FILE.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "velk/installer/copy_status.h"
#include "velk/installer/configuration.h"
#include "velk/installer/exceptions.h"
#include "velk/installer/file_container.h"
#include "velk/installer/folder_browser.h"
#include "velk/installer/kit_registries.h"
#include "velk/installer/path_specifiers.h"
#include "velk/installer/translator_component.h"
#include "velk/installer/wizard_pages.h"
#include "velk/ui/application.h"

namespace {

using namespace velk::installer;
using velk::ui::Application;

// When empty, Print writes to stdout only.
std::string gOut;

// Reopens FILE in append mode for each line and flushes stdout, so the lines can be read while the
// harness waits in a pause.
void Print(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  if (!gOut.empty()) {
    std::ofstream out(gOut, std::ios::app | std::ios::binary);
    out << line << "\n";
  }
}

// The driver as the wizard sees it: the tree's root, Reboot and ConfirmCancel.
class StubDriver : public TFileContainer, public InstallDriver, public WizardDriver {
 public:
  // Registers itself as both current drivers; the destructor clears each one only if it still
  // points here.
  explicit StubDriver(TConfiguration* owner) : TFileContainer(owner) {
    SetName("Install1");
    SetCurrentDriver(this);
    SetCurrentWizardDriver(this);
  }
  ~StubDriver() override {
    if (CurrentDriver() == this) SetCurrentDriver(nullptr);
    if (CurrentWizardDriver() == this) SetCurrentWizardDriver(nullptr);
  }
  TInstallContainer& Root() override { return *this; }
  std::string ProductName() const override { return "Velk Eletr\xF4nica Pro"; }
  bool Running() const override { return false; }
  int DistributeType() const override { return 0; }
  bool Reboot() const override { return reboot; }
  void SetReboot(bool value) override { reboot = value; }
  void AddUnfinished(const std::string&, int) override {}
  // Prints the question's answer before giving it, so the output records each cancel request.
  bool ConfirmCancel() override {
    Print(std::string("ConfirmCancel ") + (confirm ? "yes" : "no"));
    return confirm;
  }
  HBITMAP DialogThemeBitmap() override { return nullptr; }

  bool reboot = false;
  bool confirm = true;
};

// Stands in for the shell links' main link group, which the Start-menu page
// looks for.
class MainLinkGroup : public TInstallObject {
 public:
  using TInstallObject::TInstallObject;
  const char* ClassName() const override { return "TMainLinkGroup"; }
  bool IsMainLinkGroup() const override { return true; }
  int RegisteredType() const override { return 7000; }
};

// A change-disk form for the checks of the change-disk manager (this
// installation registers none of its own).
class ChangeDiskForm : public TBaseInstallForm {
 public:
  explicit ChangeDiskForm(velk::ui::Component* owner) : TBaseInstallForm(owner) {
    SetName("ChangeDiskForm");
    DM = FindDialogManager(dmChangeDisk);
  }
};

// A single function-local class record, so repeated --change-disk options add the same address.
const FormClass& ChangeDiskFormClass() {
  static const FormClass cls{"ChangeDiskForm",
                             [](velk::ui::Component* owner) -> velk::ui::Form* { return velk::ui::NewForm<ChangeDiskForm>(owner); }};
  return cls;
}

using Options = std::map<std::string, std::string>;

// "KIND,key=value,flag" after the step's "name=".
Options ParseOptions(const std::string& text, std::string& head) {
  // Splits on commas. The first part is the head; each later part is key=value, and a part with no
  // '=' becomes key "1". "welcome,order=2,disabled" gives head "welcome", order "2" and disabled
  // "1". Empty text still yields one empty head, a trailing comma adds key "" and a repeated key
  // keeps its last value.
  Options options;
  std::size_t start = 0;
  bool first = true;
  while (start <= text.size()) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    const std::string part = text.substr(start, comma - start);
    if (first) head = part;
    else {
      const std::size_t eq = part.find('=');
      options[part.substr(0, eq)] = eq == std::string::npos ? "1" : part.substr(eq + 1);
    }
    first = false;
    start = comma + 1;
  }
  return options;
}

// atoi, so a value that is not a number reads as 0.
int Int(const Options& options, const char* key, int fallback) {
  auto it = options.find(key);
  return it == options.end() ? fallback : std::atoi(it->second.c_str());
}

// Keeps empty parts: "A||B" gives three lines, and an empty text gives one empty line.
std::vector<std::string> SplitBar(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t bar = text.find('|', start);
    if (bar == std::string::npos) bar = text.size();
    parts.push_back(text.substr(start, bar - start));
    start = bar + 1;
  }
  return parts;
}

TManagerType ManagerTypeOf(const std::string& name) {
  static const std::map<std::string, TManagerType> types{{"before", dmBeforeInstall}, {"good", dmAfterGoodInstall},
                                                         {"bad", dmAfterBadInstall},  {"copy", dmDuringCopyFiles},
                                                         {"disk", dmChangeDisk},      {"reboot", dmReboot}};
  auto it = types.find(name);
  // The exception reaches main, which prints it as a usage error.
  if (it == types.end()) throw std::invalid_argument("no manager type " + name);
  return it->second;
}

// A dialog that can be switched off, as a placed component's Enabled may be.
template <class Base>
class Switchable : public Base {
 public:
  using Base::Base;
  bool Enabled() const override { return enabled; }
  bool enabled = true;
};

class Harness {
 public:
  // The translator is created before the driver. The destructor clears the configuration before
  // deleting the translator.
  Harness() {
    translator_ = CreateMainTranslator(&Application);
    driver_ = config_.Make<StubDriver>();
  }
  ~Harness() {
    config_.Clear();
    delete translator_;
  }

  StubDriver& Driver() { return *driver_; }

  void Step(const std::string& step) {
    // The name is the text before the first '='. Browse takes all the text after it, commas
    // included. Without '=', npos + 1 wraps to 0, so "browse" alone browses from a folder named
    // "browse".
    const std::size_t eq = step.find('=');
    const std::string name = step.substr(0, eq);
    std::string head;
    const Options options = ParseOptions(eq == std::string::npos ? "" : step.substr(eq + 1), head);
    if (name == "manager") AddManager(head, options);
    else if (name == "dialog") AddDialog(head, options);
    else if (name == "broadcast") Broadcast(std::atoi(head.c_str()), options);
    else if (name == "pause") Pause();
    else if (name == "linkgroup") AddLinkGroup();
    else if (name == "browse") Browse(step.substr(eq + 1));
    else throw std::invalid_argument("unknown step " + step);
  }

 private:
  void AddManager(const std::string& type, const Options& options) {
    auto* manager = config_.Make<TDialogManager>();
    manager->SetName("DialogManager" + std::to_string(managers_.size() + 1));
    manager->ManagerType = ManagerTypeOf(type);
    // Position defaults to qdpCenter.
    manager->Position = static_cast<TQuorvelDialogPosition>(Int(options, "position", qdpCenter));
    manager->RelativeLeftOffset = Int(options, "x", 0);
    manager->RelativeTopOffset = Int(options, "y", 0);
    manager->SetContainer(driver_);
    managers_.push_back(manager);
  }

  void AddDialog(const std::string& kind, const Options& options) {
    TCustomBaseInstallDlg* dialog = nullptr;
    bool* enabled = nullptr;
    // Takes the typed pointer so the Switchable's flag can be reached before the dialog is held
    // through its base class.
    auto make = [&](auto* typed) {
      dialog = typed;
      enabled = &typed->enabled;
    };
    if (kind == "welcome") make(config_.Make<Switchable<TWelcomeDlg>>());
    else if (kind == "license") make(config_.Make<Switchable<TLicenseDlg>>());
    else if (kind == "readme") make(config_.Make<Switchable<TReadmeDlg>>());
    else if (kind == "good") make(config_.Make<Switchable<TGoodInstallationDlg>>());
    else if (kind == "bad") make(config_.Make<Switchable<TBadInstallationDlg>>());
    else if (kind == "reboot") make(config_.Make<Switchable<TRebootDlg>>());
    else if (kind == "copy") make(config_.Make<Switchable<TCopyFileDlg>>());
    else if (kind == "status") make(config_.Make<Switchable<TInstallStatusDlg>>());
    else throw std::invalid_argument("no dialog kind " + kind);
    // One counter spans all kinds, so "welcome,…" then "license" gives welcome1 and license2.
    dialog->SetName(kind + std::to_string(++dialogCount_));
    dialog->SetContainer(driver_);
    // Order is set only when given, so otherwise the dialog keeps its own default.
    if (options.count("order")) dialog->Order = Int(options, "order", 0);
    if (options.count("disabled")) *enabled = false;
    if (options.count("silent")) dialog->OnBeforeExecute = [](TCustomBaseInstallDlg&) { throw velk::ui::Abort(); };
    if (auto it = options.find("manager"); it != options.end()) {
      // An index past the managers makes at() throw; main reports that as a usage error.
      dialog->SetDialogManager(it->second == "none" ? nullptr
                                                    : managers_.at(static_cast<std::size_t>(std::atoi(it->second.c_str()))));
    }
    if (auto it = options.find("lines"); it != options.end()) {
      // Lines given to a kind other than license or readme are ignored.
      if (auto* license = dynamic_cast<TLicenseDlg*>(dialog)) license->LicenseAgreement = SplitBar(it->second);
      if (auto* readme = dynamic_cast<TReadmeDlg*>(dialog)) readme->ReadmeText = SplitBar(it->second);
    }
  }

  void AddLinkGroup() {
    // The standard path specifiers, as the installer's main form holds them.
    CreateStandardPathSpecifiers(&Application, &Application, true);
    linkGroup_ = config_.Make<MainLinkGroup>();
    linkGroup_->SetContainer(driver_);
  }

 public:
  void PrintLinkGroup() {
    if (linkGroup_) Print("linkgroup " + linkGroup_->DestDir());
  }

 private:
  // Every parameter object lives in this frame, so `po` stays valid for the whole synchronous
  // broadcast. An unknown or missing po sends nullptr.
  void Broadcast(int code, const Options& options) {
    const std::string kind = options.count("po") ? options.at("po") : "none";
    const std::string name = options.count("name") ? options.at("name") : "";
    TFileStatusParameter file;
    file.FileName = name;
    file.FilePercent = static_cast<std::uint32_t>(Int(options, "file", 0));
    file.OverallPercent = static_cast<std::uint32_t>(Int(options, "overall", 0));
    TDownloadStatusParameter download;
    download.FileName = name;
    download.Percent = static_cast<std::uint32_t>(Int(options, "file", 0));
    TMessageParameter message(options.count("text") ? options.at("text") : "");
    TList list;
    TMessageParameter first("um"), second("dois");
    TList pair{&first, &second};
    TKitObject* po = kind == "file"       ? static_cast<TKitObject*>(&file)
                     : kind == "download" ? static_cast<TKitObject*>(&download)
                     : kind == "message"  ? static_cast<TKitObject*>(&message)
                     : kind == "list"     ? static_cast<TKitObject*>(&list)
                     : kind == "pair"     ? static_cast<TKitObject*>(&pair)
                                          : nullptr;
    // The user's abort is caught ahead of std::exception, so it prints "abort" rather than an
    // error text. Other errors print their text, and the run goes on.
    try {
      driver_->Broadcast(driver_, code, po);
      Print("OK");
    } catch (const EAIUserAbort&) {
      Print("abort");
    } catch (const std::exception& error) {
      Print(error.what());
    }
  }

  // Runs a private message loop until the named form closes. GetMessageA gives 0 on WM_QUIT and -1
  // on failure, and either ends the wait.
  void Pause() {
    auto* pause = velk::ui::NewForm<velk::ui::Form>(&Application);
    pause->SetName("HarnessPause" + std::to_string(++pauses_));
    bool closed = false;
    pause->OnClose = [&closed](velk::ui::Component*, velk::ui::CloseAction&) { closed = true; };
    while (!closed && !Application.Terminated()) {
      MSG message{};
      if (GetMessageA(&message, nullptr, 0, 0) <= 0) break;
      Application.HandleQueuedMessage(message);
    }
    // Deleted here, before `closed` goes out of scope, so OnClose cannot write to it afterwards.
    delete pause;
  }

  void Browse(const std::string& directory) {
    TOpenFolderDialog browser;
    browser.Directory = directory;
    try {
      // Prints the result together with Directory as it stands after Execute.
      const bool result = browser.Execute();
      Print(std::string(result ? "true " : "false ") + browser.Directory);
    } catch (const std::exception& error) {
      Print(std::string("error ") + error.what());
    }
  }

  TConfiguration config_;
  TTranslator* translator_ = nullptr;
  StubDriver* driver_ = nullptr;
  std::vector<TDialogManager*> managers_;
  int dialogCount_ = 0;
  int pauses_ = 0;
  MainLinkGroup* linkGroup_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  // Initialize comes first, before the modules and forms below exist.
  Application.Initialize();
  Application.SetTitle("Velk Eletr\xF4nica Pro");
  // An error that reaches a window's frame is printed, never shown in a box.
  Application.OnException = [](const std::exception& error) { Print(std::string("error ") + error.what()); };
  KitModule kit;
  WizardModule wizardModule;
  std::vector<std::string> steps;
  bool keepDestination = false, reboot = false, confirm = true;
  std::string dest;
  // Anything not matched as an option is a step. So an unknown "--x" fails as "unknown step" and
  // exits with 2.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--out=", 0) == 0) gOut = arg.substr(6);
    else if (arg == "--confirm=no") confirm = false;
    else if (arg == "--confirm=yes") confirm = true;
    else if (arg == "--reboot") reboot = true;
    else if (arg == "--folder-pages") keepDestination = true;
    else if (arg.rfind("--dest=", 0) == 0) dest = arg.substr(7);
    else if (arg == "--change-disk") Wizard().changeDisk.push_back(&ChangeDiskFormClass());
    else steps.push_back(arg);
  }
  // Reached only after every option is read, so keepDestination and any --change-disk forms are
  // already set.
  RegisterWizardForms(keepDestination);
  int status = 0;
  {
    Harness harness;
    harness.Driver().reboot = reboot;
    harness.Driver().confirm = confirm;
    if (!dest.empty()) harness.Driver().SetDestDir(dest);
    for (const std::string& step : steps) {
      try {
        harness.Step(step);
      } catch (const std::exception& error) {
        Print(std::string("usage: ") + error.what());
        status = 2;
        // The first failing step stops the run; the link group and flag lines are still printed.
        break;
      }
    }
    harness.PrintLinkGroup();
    // Reports the driver's reboot flag, the archive's Abort flag and the run's stopped flag, as
    // the steps left them.
    Print(std::string("reboot=") + (harness.Driver().reboot ? "1" : "0") +
          " archiveabort=" + (Kit().archive->Abort ? "1" : "0") + " stopped=" + (Kit().run.stopped ? "1" : "0"));
  }
  return status;
}

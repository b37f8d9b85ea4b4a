/*
 * Implements the Windows side of the installer items' services. DdemlConversation is a DDEML
 * client that TProgramManager drives. WindowsShell creates folders, shell links through COM and
 * INI entries, and expands meta variables over a chain of TreeMetaComponent objects.
 * WindowsRegistry passes root keys to the engine's registry routines. WindowsShell creates its
 * program manager on first use and releases it before undoing COM initialization; SaveShellLink
 * needs COM initialized on the calling thread, and it raises ShellLinkError with the system's
 * message text when a COM step fails.
 */
#include "velk/installer/windows_items.h"

#include <windows.h>
#include <ddeml.h>
#include <objbase.h>
#include <shlobj.h>

#include <vector>

#include "velk/installer/meta_variables.h"
#include "velk/installer/qvrl_registry.h"
#include "velk/installer/routines_api.h"
#include "velk/installer/routines_expand_paths.h"
#include "velk/installer/routines_registry.h"
#include "velk/installer/routines_strings.h"

namespace velk::installer {

namespace {

// ---- Program Manager over DDEML ---------------------------------------------------------

HDDEDATA CALLBACK DdeCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) { return nullptr; }

class DdemlConversation : public DdeConversation {
 public:
  // The conversation is disconnected before its DDEML instance is uninitialized; instance_ stays 0
  // if Open never managed to initialize.
  ~DdemlConversation() override {
    Close();
    if (instance_) DdeUninitialize(instance_);
  }
  bool Open(const std::string& service, const std::string& topic) override {
    // DDEML is initialized once per object and reused by later Opens; service and topic are kept
    // so Request can reconnect on its own.
    if (!instance_ && DdeInitializeA(&instance_, DdeCallback, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR) return false;
    service_ = service;
    topic_ = topic;
    return Connect();
  }
  void Close() override {
    if (conversation_) DdeDisconnect(conversation_);
    conversation_ = nullptr;
  }
  // The item's string handle is freed as soon as the transaction returns; the request waits at
  // most 5000 ms.
  std::optional<std::string> Request(const std::string& item) override {
    HSZ name = DdeCreateStringHandleA(instance_, item.c_str(), CP_WINANSI);
    HDDEDATA data = DdeClientTransaction(nullptr, 0, conversation_, name, CF_TEXT, XTYP_REQUEST, 5000, nullptr);
    DdeFreeStringHandle(instance_, name);
    if (!data) {
      // A server that refuses a request may still send a stray answer, which
      // the next transaction would take for its own (Wine's shell does, for
      // a group's content): a fresh conversation leaves it behind.
      Close();
      Connect();
      return std::nullopt;
    }
    // The first DdeGetData with no buffer only returns the size, and the second copies the data.
    // Text is cut at the first NUL, so a 6-byte answer "Hello\0" becomes "Hello".
    const DWORD size = DdeGetData(data, nullptr, 0, 0);
    std::string text(size, '\0');
    DdeGetData(data, reinterpret_cast<LPBYTE>(text.data()), size, 0);
    DdeFreeDataHandle(data);
    if (const std::size_t end = text.find('\0'); end != std::string::npos) text.resize(end);
    return text;
  }
  // The command is sent with its terminating NUL counted, so "[A]" goes out as 4 bytes. A null
  // result means the server did not accept it.
  bool Execute(const std::string& command) override {
    std::vector<char> bytes(command.begin(), command.end());
    bytes.push_back('\0');
    HDDEDATA result = DdeClientTransaction(reinterpret_cast<LPBYTE>(bytes.data()), static_cast<DWORD>(bytes.size()),
                                           conversation_, nullptr, 0, XTYP_EXECUTE, 5000, nullptr);
    return result != nullptr;
  }

 private:
  // The string handles are freed whether or not a server answers; a missing server leaves
  // conversation_ null and returns false.
  bool Connect() {
    HSZ s = DdeCreateStringHandleA(instance_, service_.c_str(), CP_WINANSI);
    HSZ t = DdeCreateStringHandleA(instance_, topic_.c_str(), CP_WINANSI);
    conversation_ = DdeConnect(instance_, s, t, nullptr);
    DdeFreeStringHandle(instance_, s);
    DdeFreeStringHandle(instance_, t);
    return conversation_ != nullptr;
  }
  DWORD instance_ = 0;
  HCONV conversation_ = nullptr;
  std::string service_, topic_;
};

// ---- meta variables for a tree object ------------------------------------------------------

class TreeMetaComponent : public MetaComponent {
 public:
  // Builds one component per ancestor up the container tree, each owning its parent's component.
  // The chain ends at an object that is not an install object or has no container.
  explicit TreeMetaComponent(TInstallContainer& object) : object_(object) {
    if (TInstallObject* o = object.AsInstallObject(); o && o->Container())
      parent_ = std::make_unique<TreeMetaComponent>(*o->Container());
  }
  std::string GetDestDir() const override { return object_.GetDestDir(); }
  const MetaComponent* Container() const override { return parent_.get(); }

 private:
  TInstallContainer& object_;
  std::unique_ptr<TreeMetaComponent> parent_;
};

// Uses the system's text for the HRESULT, trimmed, or "COM error" when none is found. The buffer
// that FormatMessage allocates is released with LocalFree.
std::string ComMessage(HRESULT code) {
  char* text = nullptr;
  FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 static_cast<DWORD>(code), 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
  std::string message = text ? Trim(text) : "COM error";
  if (text) LocalFree(text);
  return message;
}

void Check(HRESULT code) {
  if (FAILED(code)) throw ShellLinkError(code, ComMessage(code));
}

}  // namespace

std::unique_ptr<DdeConversation> MakeDdemlConversation() { return std::make_unique<DdemlConversation>(); }

// ---- the shell -----------------------------------------------------------------------------

WindowsShell::WindowsShell(DestDirSpecifier* programMenu, DestDirSpecifier* containerDestDir)
    : programMenu_(programMenu), containerDestDir_(containerDestDir) {}

// The program manager and its conversation are released first, then CoUninitialize balances a
// CoInitialize that succeeded.
WindowsShell::~WindowsShell() {
  programManager_.reset();
  if (comInitialized_) CoUninitialize();
}

// An existing path succeeds only if it is a directory. Otherwise the parent is forced first: for
// C:\A\B the cut is at 4, so C:\A is created before it, while for C:\A the cut is at 2 and
// recursion stops at the drive. A parent's failure is ignored, and the final CreateDirectoryA
// decides the result.
bool WindowsShell::ForceDirectories(const std::string& path) {
  const std::string folder = RemoveTrailingBackslash(path);
  if (folder.empty()) return false;
  const DWORD attributes = GetFileAttributesA(folder.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  const std::size_t cut = folder.find_last_of('\\');
  if (cut != std::string::npos && cut > 2) ForceDirectories(folder.substr(0, cut));
  return CreateDirectoryA(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

// S_OK maps to 0, S_FALSE (COM already initialized on this thread) maps to 1, and any other
// HRESULT is returned as is. Both successes mark the destructor to call CoUninitialize.
long WindowsShell::InitializeCOM() {
  const HRESULT result = CoInitialize(nullptr);
  if (SUCCEEDED(result)) comInitialized_ = true;
  return result == S_OK ? 0 : result == S_FALSE ? 1 : static_cast<long>(result);
}

void WindowsShell::SaveShellLink(const std::string& linkPath, const std::string& target, const std::string& arguments,
                                 const std::string& workingFolder, std::uint16_t hotKey) {
  IShellLinkA* link = nullptr;
  Check(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                         reinterpret_cast<void**>(&link)));
  IPersistFile* file = nullptr;
  // Each setter runs only while the previous steps succeeded. Both interfaces are still released,
  // and Check then raises the first failure. A CoCreateInstance failure throws at once, before
  // anything needs releasing.
  HRESULT result = link->SetPath(target.c_str());
  if (SUCCEEDED(result)) result = link->SetHotkey(hotKey);
  if (SUCCEEDED(result)) result = link->SetArguments(arguments.c_str());
  if (SUCCEEDED(result)) result = link->SetWorkingDirectory(workingFolder.c_str());
  if (SUCCEEDED(result)) result = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
  if (SUCCEEDED(result)) {
    // The link path is converted with the ANSI code page into a MAX_PATH buffer. A failed
    // conversion, such as a path that is too long, becomes the HRESULT of the last Win32 error.
    wchar_t wide[MAX_PATH] = {};
    if (!MultiByteToWideChar(CP_ACP, 0, linkPath.c_str(), -1, wide, MAX_PATH))
      result = HRESULT_FROM_WIN32(GetLastError());
    else
      result = file->Save(wide, TRUE);
    file->Release();
  }
  link->Release();
  Check(result);
}

bool WindowsShell::WriteIniString(const std::string& file, const std::string& section, const std::string& key,
                                  const std::string& value) {
  return WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), file.c_str()) != FALSE;
}

int WindowsShell::WindowsVersionKind() { return GetWindowsVersionKind(); }

TProgramManager& WindowsShell::ProgramManager() {
  // Created on first use, so no DDE conversation is opened unless Program Manager is actually
  // needed.
  if (!programManager_) programManager_ = std::make_unique<TProgramManager>(MakeDdemlConversation());
  return *programManager_;
}

std::string WindowsShell::ExpandMetaVariables(const std::string& text, TInstallContainer& object) {
  // The component chain lives only for this call and refers to the tree objects without owning
  // them.
  TreeMetaComponent component(object);
  ShellMetaFolders folders;
  return velk::installer::ExpandMetaVariables(text, &component, folders);
}

// ---- the registry --------------------------------------------------------------------------

bool WindowsRegistry::CreateKey(TRootKeys root, const std::string& key) {
  TqvrlRegistry registry;
  RootKeyToHKEY(registry, root);
  return registry.OpenKey(key, true);
}

std::optional<std::string> WindowsRegistry::ReadString(TRootKeys root, const std::string& key,
                                                       const std::string& name) {
  TqvrlRegistry registry;
  RootKeyToHKEY(registry, root);
  // A missing key or value gives nullopt, which keeps it apart from a value that is an empty
  // string.
  if (!registry.OpenKeyReadOnly(key) || !registry.ValueExists(name)) return std::nullopt;
  return registry.ReadString(name);
}

void WindowsRegistry::WriteString(TRootKeys root, const std::string& key, const std::string& name,
                                  const std::string& value) {
  WriteRegString(root, key, name, value);
}

// Writes go through the engine's own routines, which take the root themselves, unlike CreateKey
// and ReadString, which use a local registry object.
void WindowsRegistry::WriteInteger(TRootKeys root, const std::string& key, const std::string& name, int value) {
  WriteRegInteger(root, key, name, value);
}

}  // namespace velk::installer

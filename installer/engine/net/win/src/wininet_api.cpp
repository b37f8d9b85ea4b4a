/*
 * Implements InternetApi by calling WinINet functions through pointers resolved from the loaded
 * module. Load counts users and resolves the entry points only when it actually loads the module;
 * Unload frees the module when the count drops to zero, and the destructor frees it whatever the
 * count. The other methods cast the opaque handles to HINTERNET, turn BOOL results into bool and
 * copy out-parameters into the caller's types. They call the stored pointers directly, so they
 * need a prior successful Load.
 */
#include "velk/installer/wininet_api.h"

#include <windows.h>
#include <wininet.h>

#include <vector>

#include "velk/installer/format.h"

namespace velk::installer {

namespace {

using GetLastResponseInfoFn = BOOL(WINAPI*)(LPDWORD, LPSTR, LPDWORD);
using OpenFn = HINTERNET(WINAPI*)(LPCSTR, DWORD, LPCSTR, LPCSTR, DWORD);
using ConnectFn = HINTERNET(WINAPI*)(HINTERNET, LPCSTR, INTERNET_PORT, LPCSTR, LPCSTR, DWORD, DWORD, DWORD_PTR);
using FtpSetDirFn = BOOL(WINAPI*)(HINTERNET, LPCSTR);
using CloseFn = BOOL(WINAPI*)(HINTERNET);
using QueryAvailableFn = BOOL(WINAPI*)(HINTERNET, LPDWORD, DWORD, DWORD_PTR);
using ReadFn = BOOL(WINAPI*)(HINTERNET, LPVOID, DWORD, LPDWORD);
using FtpOpenFn = HINTERNET(WINAPI*)(HINTERNET, LPCSTR, DWORD, DWORD, DWORD_PTR);
using HttpOpenFn = HINTERNET(WINAPI*)(HINTERNET, LPCSTR, LPCSTR, LPCSTR, LPCSTR, LPCSTR*, DWORD, DWORD_PTR);
using HttpSendFn = BOOL(WINAPI*)(HINTERNET, LPCSTR, DWORD, LPVOID, DWORD);
using HttpQueryFn = BOOL(WINAPI*)(HINTERNET, DWORD, LPVOID, LPDWORD, LPDWORD);

class WinInetApi : public InternetApi {
 public:
  ~WinInetApi() override {
    if (module_) FreeLibrary(module_);
  }

  // Each location that uses the object loads it once and frees it once.
  void Load() override {
    // Counted before the early return, so each Load needs a matching Unload; two locations give a
    // count of 2, and only the second Unload frees the module.
    ++users_;
    if (module_) return;
    module_ = LoadLibraryA("WININET.DLL");
    // A failed load resets the count, so a later Load starts again from zero.
    if (!module_) users_ = 0;
    if (!module_)
      throw ENIL_FailLoadWININET(
          "Failed to load the Wininet.dll. If this is a hybrid installation, you might want to include the "
          "WININET.DLL file in the PresetupFiles property of the TInstall component");
    Find(lastResponse_, "InternetGetLastResponseInfoA");
    Find(open_, "InternetOpenA");
    Find(connect_, "InternetConnectA");
    Find(ftpSetDir_, "FtpSetCurrentDirectoryA");
    Find(close_, "InternetCloseHandle");
    Find(queryAvailable_, "InternetQueryDataAvailable");
    Find(read_, "InternetReadFile");
    Find(ftpOpen_, "FtpOpenFileA");
    Find(httpOpen_, "HttpOpenRequestA");
    Find(httpSend_, "HttpSendRequestA");
    Find(httpQuery_, "HttpQueryInfoA");
  }
  void Unload() override {
    // An Unload at a count of zero does nothing.
    if (users_ > 0 && --users_ == 0 && module_) {
      FreeLibrary(module_);
      module_ = nullptr;
    }
  }
  bool GetLastResponseInfo(std::string& text) override {
    // A fixed 3000-byte buffer; the returned size is clamped to it, so assign never reads past the
    // end.
    std::vector<char> buffer(3000);
    DWORD error = 0, size = static_cast<DWORD>(buffer.size());
    if (!lastResponse_(&error, buffer.data(), &size)) return false;
    text.assign(buffer.data(), std::min<DWORD>(size, static_cast<DWORD>(buffer.size())));
    return true;
  }
  Handle Open(const std::string& agent) override {
    // INTERNET_OPEN_TYPE_PRECONFIG uses the system's configured proxy settings.
    return open_(agent.c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  }
  Handle Connect(Handle session, const std::string& host, const char* user, const char* password,
                 int service) override {
    // INTERNET_INVALID_PORT_NUMBER selects the default port of the chosen service.
    return connect_(static_cast<HINTERNET>(session), host.c_str(), INTERNET_INVALID_PORT_NUMBER, user, password,
                    static_cast<DWORD>(service), 0, 0);
  }
  bool FtpSetDirectory(Handle connection, const std::string& folder) override {
    return ftpSetDir_(static_cast<HINTERNET>(connection), folder.c_str()) != FALSE;
  }
  bool CloseHandle(Handle handle) override { return close_(static_cast<HINTERNET>(handle)) != FALSE; }
  bool QueryDataAvailable(Handle file, std::uint32_t& bytes) override {
    DWORD available = 0;
    const bool ok = queryAvailable_(static_cast<HINTERNET>(file), &available, 0, 0) != FALSE;
    bytes = available;
    return ok;
  }
  bool ReadFile(Handle file, void* buffer, std::uint32_t size, std::uint32_t& read) override {
    DWORD got = 0;
    const bool ok = read_(static_cast<HINTERNET>(file), buffer, size, &got) != FALSE;
    read = got;
    return ok;
  }
  Handle FtpOpen(Handle connection, const std::string& name) override {
    // Files are opened for reading in binary mode, so the bytes arrive unchanged.
    return ftpOpen_(static_cast<HINTERNET>(connection), name.c_str(), GENERIC_READ, FTP_TRANSFER_TYPE_BINARY, 0);
  }
  Handle HttpOpen(Handle connection, const std::string& verb, const std::string& object,
                         std::uint32_t flags) override {
    return httpOpen_(static_cast<HINTERNET>(connection), verb.c_str(), object.c_str(), nullptr, nullptr, nullptr, flags, 0);
  }
  bool HttpSend(Handle request, const std::string& headers) override {
    // The header length is passed explicitly rather than left to a terminator search.
    return httpSend_(static_cast<HINTERNET>(request), headers.c_str(), static_cast<DWORD>(headers.size()), nullptr, 0) !=
           FALSE;
  }
  bool HttpQuery(Handle request, std::uint32_t info, std::string& text, std::uint32_t size) override {
    // One zero byte beyond size; the returned length is clamped to size, so size 33 keeps at most
    // 33 characters.
    std::vector<char> buffer(size + 1, '\0');
    DWORD length = size;
    if (!httpQuery_(static_cast<HINTERNET>(request), info, buffer.data(), &length, nullptr)) return false;
    text.assign(buffer.data(), std::min<DWORD>(length, size));
    return true;
  }
  std::uint32_t LastError() override { return GetLastError(); }
  // Drains every queued message of the calling thread without blocking and dispatches each to its
  // window procedure.
  void ProcessMessages() override {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }

 private:
  template <class F>
  void Find(F& entry, const char* name) {
    // Goes through void* to convert the looked-up address to the exact function type.
    entry = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
    if (entry) return;
    std::string shown = name;
    // The ANSI suffix is dropped from the message: "InternetOpenA" shows as "InternetOpen", while
    // "InternetCloseHandle" stays as it is.
    if (!shown.empty() && shown.back() == 'A') shown.pop_back();
    throw ENIL_FailLoadDLLProc(Format("Failed to load the procedure %s from WININET.DLL", {shown}));
  }
  HMODULE module_ = nullptr;
  // The number of Loads not yet balanced by an Unload.
  int users_ = 0;
  GetLastResponseInfoFn lastResponse_ = nullptr;
  OpenFn open_ = nullptr;
  ConnectFn connect_ = nullptr;
  FtpSetDirFn ftpSetDir_ = nullptr;
  CloseFn close_ = nullptr;
  QueryAvailableFn queryAvailable_ = nullptr;
  ReadFn read_ = nullptr;
  FtpOpenFn ftpOpen_ = nullptr;
  HttpOpenFn httpOpen_ = nullptr;
  HttpSendFn httpSend_ = nullptr;
  HttpQueryFn httpQuery_ = nullptr;
};

}  // namespace

std::unique_ptr<InternetApi> MakeWinInetApi() { return std::make_unique<WinInetApi>(); }

}  // namespace velk::installer

#pragma once
// TCustomNetInstallLocation: downloads one file from an FTP or HTTP server
// to a local file, in chunks of 8192 bytes, reporting each chunk to two
// data-received handlers and letting the user interface run between
// chunks, so the copy form's cancel button stays live.
//
// A download:
//   Connect (session, then connection; FTP: the server folder)
//   open the remote file (FTP) or send the request (HTTP)
//   size: FTP the bytes available, HTTP the Content-Length (0: unknown)
//   create the local file, then read / report / write until a read gives 0
//   close the remote file
// A cancel stops after a report: the partial file stays and Download
// returns normally (the caller reads Kit().run.stopped). Any error
// deletes the partial file; the first error is the one raised.
//
// The WinInet calls go through InternetApi, which the Windows side loads
// by name from WININET.DLL; tests put a fake in place.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "velk/installer/archive_files.h"
#include "velk/installer/tree_services.h"

namespace velk::installer {

enum TInternetProtocol { ipFTP, ipHTTP };

class TCustomNetInstallLocation;

struct TCustomLoginInformation {
  bool Anonymous = true;
  std::string Directory;
  std::string Hostname;
  std::string Password;
  TInternetProtocol Protocol = ipHTTP;
  std::string Username;
  TCustomNetInstallLocation* Owner = nullptr;
  void Assign(const TCustomLoginInformation& source);
};
using TLoginInformation = TCustomLoginInformation;

// ---- exceptions (plain, not translated) ----
class ENIL : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
#define VELK_ENIL(Name, Parent) \
  class Name : public Parent {  \
   public:                      \
    using Parent::Parent;       \
  }
VELK_ENIL(ENIL_OpenSession, ENIL);
VELK_ENIL(ENIL_OpenService, ENIL);
VELK_ENIL(ENIL_FailDataQuery, ENIL);
VELK_ENIL(ENIL_ReadFile, ENIL);
VELK_ENIL(ENIL_FileNotFound, ENIL);
VELK_ENIL(ENIL_FTP, ENIL);
VELK_ENIL(ENIL_FTPSetDir, ENIL_FTP);
VELK_ENIL(ENIL_FTPOpenFile, ENIL_FTP);
VELK_ENIL(ENIL_FTPCloseFile, ENIL_FTP);
VELK_ENIL(ENIL_HTTP, ENIL);
VELK_ENIL(ENIL_HTTPOpenFile, ENIL_HTTP);
VELK_ENIL(ENIL_HTTPSendRequest, ENIL_HTTP);
VELK_ENIL(IENetList, ENIL);
using PlainError = std::runtime_error;
VELK_ENIL(ENIL_WriteDestFile, PlainError);
VELK_ENIL(ENIL_FailLoadWININET, PlainError);
VELK_ENIL(ENIL_FailLoadDLLProc, PlainError);
#undef VELK_ENIL

// WinInet's calls as the location uses them (handles are opaque).
class InternetApi {
 public:
  using Handle = void*;
  virtual ~InternetApi() = default;
  // Raises ENIL_FailLoadWININET or ENIL_FailLoadDLLProc.
  virtual void Load() = 0;
  virtual void Unload() = 0;
  virtual bool GetLastResponseInfo(std::string& text) = 0;
  virtual Handle Open(const std::string& agent) = 0;
  // service 1 FTP, 3 HTTP; the protocol's default port.
  virtual Handle Connect(Handle session, const std::string& host, const char* user, const char* password,
                         int service) = 0;
  virtual bool FtpSetDirectory(Handle connection, const std::string& folder) = 0;
  virtual bool CloseHandle(Handle handle) = 0;
  virtual bool QueryDataAvailable(Handle file, std::uint32_t& bytes) = 0;
  virtual bool ReadFile(Handle file, void* buffer, std::uint32_t size, std::uint32_t& read) = 0;
  virtual Handle FtpOpen(Handle connection, const std::string& name) = 0;
  virtual Handle HttpOpen(Handle connection, const std::string& verb, const std::string& object,
                                 std::uint32_t flags) = 0;
  virtual bool HttpSend(Handle request, const std::string& headers) = 0;
  // HttpQueryInfo into a buffer of `size` characters.
  virtual bool HttpQuery(Handle request, std::uint32_t info, std::string& text, std::uint32_t size) = 0;
  virtual std::uint32_t LastError() = 0;
  // Lets the user interface process its pending messages.
  virtual void ProcessMessages() = 0;
};

inline constexpr std::uint32_t kHttpQueryContentLength = 5;
inline constexpr std::uint32_t kHttpQueryStatusCode = 19;
inline constexpr std::uint32_t kErrorHttpHeaderNotFound = 12150;
inline constexpr std::uint32_t kNetChunkSize = 8192;

// The WinInet header's name of the error; "Unregistered error code" else.
std::string InternetErrorName(std::uint32_t code);
// "/" for a blank folder, else the folder with "/" for every "\".
std::string NetPath(const std::string& folder);
bool IsLoginComplete(const TCustomLoginInformation& login);

class TCustomNetInstallLocation {
 public:
  using NotifyEvent = std::function<void(TCustomNetInstallLocation& sender)>;
  using AfterDownloadEvent = std::function<void(TCustomNetInstallLocation& sender, bool cancelled)>;
  using TDataReceivedEvent =
      std::function<void(TCustomNetInstallLocation& sender, const std::string& fileName, std::int32_t bytes,
                         std::int32_t totalBytes, std::int32_t fileSize, const void* buffer)>;

  // Joins the global list.
  TCustomNetInstallLocation(InternetApi& api, FileSystem& files, std::string name = "NetInstallLocation1");
  ~TCustomNetInstallLocation();
  TCustomNetInstallLocation(const TCustomNetInstallLocation&) = delete;
  TCustomNetInstallLocation& operator=(const TCustomNetInstallLocation&) = delete;

  TCustomLoginInformation& LoginInformation() { return login_; }
  const TCustomLoginInformation& LoginInformation() const { return login_; }
  void SetLoginInformation(const TCustomLoginInformation& source) { login_.Assign(source); }
  const std::string& Name() const { return name_; }
  std::string AgentName = "setupwiz";

  NotifyEvent OnBeforeConnect, OnAfterConnect, OnBeforeDownload;
  AfterDownloadEvent OnAfterDownload;
  TDataReceivedEvent OnDataReceived;         // the user's
  TDataReceivedEvent OnInternalDataReceived;  // bound by the object that downloads

  void Download(const std::string& remoteName, const std::string& localFile);
  void Connect();
  void Disconnect();
  std::string LastResponseText();
  const std::string& LocalFileName() const { return localFile_; }
  const std::string& RemoteFileName() const { return remoteFile_; }
  bool Connected() const { return connection_ != nullptr; }

 private:
  template <class E>
  [[noreturn]] void Raise(const std::string& message);
  void TransferFTP();
  void TransferHTTP();
  void Transfer(InternetApi::Handle file, bool http);

  InternetApi& api_;
  FileSystem& files_;
  std::string name_;
  TCustomLoginInformation login_;
  bool loaded_ = false;
  InternetApi::Handle session_ = nullptr;
  InternetApi::Handle connection_ = nullptr;
  InternetApi::Handle file_ = nullptr;
  std::string localFile_, remoteFile_;
};

// The install tree's net location over a location component: the tree
// reads its server and folder and has it download, with the progress bound
// for the length of one download.
class NetLocationAdapter : public NetInstallLocation {
 public:
  explicit NetLocationAdapter(TCustomNetInstallLocation& location) : location_(location) {}
  std::string Host() const override { return location_.LoginInformation().Hostname; }
  std::string Directory() const override { return NetPath(location_.LoginInformation().Directory); }
  bool Http() const override { return location_.LoginInformation().Protocol == ipHTTP; }
  bool LoginComplete() const override { return IsLoginComplete(location_.LoginInformation()); }
  void Download(const std::string& remoteName, const std::string& localFile,
                const std::function<void(const DownloadProgress&)>& progress) override;

 private:
  TCustomNetInstallLocation& location_;
};

const std::vector<TCustomNetInstallLocation*>& NetInstallLocationList();
// The location that connected last (nullptr when it is gone).
TCustomNetInstallLocation* CurrentNetLocation();

}  // namespace velk::installer

/*
 * Downloads one remote file over FTP or HTTP into a local file through an InternetApi, raising
 * ENIL errors that carry the system error name, the server and its last response. Each
 * TCustomNetInstallLocation registers itself in a process-wide list and, in Connect, loads the API
 * and opens a session and a connection lazily, reusing them until Disconnect or destruction.
 * Download calls Connect, then TransferFTP or TransferHTTP. Those open a remote handle and pass it
 * to Transfer, which copies it chunk by chunk, fires progress events and polls for a cancel.
 * NetLocationAdapter turns those progress events into a plain callback for the span of one
 * download.
 */
#include "velk/installer/net_location.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "velk/installer/format.h"
#include "velk/installer/kit_registries.h"
#include "velk/installer/routines_strings.h"
#include "velk/text_case.h"

namespace velk::installer {

namespace {

// A function-local static is built on first use, so locations constructed during static
// initialization still find the list.
std::vector<TCustomNetInstallLocation*>& List() {
  static std::vector<TCustomNetInstallLocation*> list;
  return list;
}
// The location that last called Connect; Raise reports its host, and the destructor clears it when
// that location goes away.
TCustomNetInstallLocation* g_current = nullptr;

// Whether the run under way was cancelled (never, outside a run's kit).
bool CancelRequested() { return KitStarted() && Kit().run.stopped; }

// Code-to-name pairs used only for messages; InternetErrorName scans them linearly, so their order
// does not matter.
constexpr std::pair<std::uint32_t, const char*> kErrorNames[] = {
    {6, "ERROR_INVALID_HANDLE"},
    {12001, "ERROR_INTERNET_OUT_OF_HANDLES"},       {12002, "ERROR_INTERNET_TIMEOUT"},
    {12003, "ERROR_INTERNET_EXTENDED_ERROR"},       {12004, "ERROR_INTERNET_INTERNAL_ERROR"},
    {12005, "ERROR_INTERNET_INVALID_URL"},          {12006, "ERROR_INTERNET_UNRECOGNIZED_SCHEME"},
    {12007, "ERROR_INTERNET_NAME_NOT_RESOLVED"},    {12008, "ERROR_INTERNET_PROTOCOL_NOT_FOUND"},
    {12009, "ERROR_INTERNET_INVALID_OPTION"},       {12010, "ERROR_INTERNET_BAD_OPTION_LENGTH"},
    {12011, "ERROR_INTERNET_OPTION_NOT_SETTABLE"},  {12012, "ERROR_INTERNET_SHUTDOWN"},
    {12013, "ERROR_INTERNET_INCORRECT_USER_NAME"},  {12014, "ERROR_INTERNET_INCORRECT_PASSWORD"},
    {12015, "ERROR_INTERNET_LOGIN_FAILURE"},        {12016, "ERROR_INTERNET_INVALID_OPERATION"},
    {12017, "ERROR_INTERNET_OPERATION_CANCELLED"},  {12018, "ERROR_INTERNET_INCORRECT_HANDLE_TYPE"},
    {12019, "ERROR_INTERNET_INCORRECT_HANDLE_STATE"}, {12020, "ERROR_INTERNET_NOT_PROXY_REQUEST"},
    {12021, "ERROR_INTERNET_REGISTRY_VALUE_NOT_FOUND"}, {12022, "ERROR_INTERNET_BAD_REGISTRY_PARAMETER"},
    {12023, "ERROR_INTERNET_NO_DIRECT_ACCESS"},     {12024, "ERROR_INTERNET_NO_CONTEXT"},
    {12025, "ERROR_INTERNET_NO_CALLBACK"},          {12026, "ERROR_INTERNET_REQUEST_PENDING"},
    {12027, "ERROR_INTERNET_INCORRECT_FORMAT"},     {12028, "ERROR_INTERNET_ITEM_NOT_FOUND"},
    {12029, "ERROR_INTERNET_CANNOT_CONNECT"},       {12030, "ERROR_INTERNET_CONNECTION_ABORTED"},
    {12031, "ERROR_INTERNET_CONNECTION_RESET"},     {12032, "ERROR_INTERNET_FORCE_RETRY"},
    {12036, "ERROR_INTERNET_HANDLE_EXISTS"},        {12041, "ERROR_INTERNET_MIXED_SECURITY"},
    {12110, "ERROR_FTP_TRANSFER_IN_PROGRESS"},      {12111, "ERROR_FTP_DROPPED"},
    {12130, "ERROR_GOPHER_PROTOCOL_ERROR"},         {12131, "ERROR_GOPHER_NOT_FILE"},
    {12132, "ERROR_GOPHER_DATA_ERROR"},             {12133, "ERROR_GOPHER_END_OF_DATA"},
    {12134, "ERROR_GOPHER_INVALID_LOCATOR"},        {12135, "ERROR_GOPHER_INCORRECT_LOCATOR_TYPE"},
    {12136, "ERROR_GOPHER_NOT_GOPHER_PLUS"},        {12137, "ERROR_GOPHER_ATTRIBUTE_NOT_FOUND"},
    {12138, "ERROR_GOPHER_UNKNOWN_LOCATOR"},        {12150, "ERROR_HTTP_HEADER_NOT_FOUND"},
    {12151, "ERROR_HTTP_DOWNLEVEL_SERVER"},         {12152, "ERROR_HTTP_INVALID_SERVER_RESPONSE"},
    {12153, "ERROR_HTTP_INVALID_HEADER"},           {12154, "ERROR_HTTP_INVALID_QUERY_REQUEST"},
    {12155, "ERROR_HTTP_HEADER_ALREADY_EXISTS"},
};

// A whole decimal number; nothing for anything else.
std::optional<std::uint64_t> Decimal(const std::string& text) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  auto [at, ec] = std::from_chars(text.data(), end, value);
  // from_chars must consume the whole text: "200" gives 200, while "200 OK", "-1", "" or a value
  // past the uint64 range give nothing.
  if (ec != std::errc() || at != end || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

// For example 12002 gives "ERROR_INTERNET_TIMEOUT"; a code not in the table gives the fixed text
// instead of failing.
std::string InternetErrorName(std::uint32_t code) {
  for (const auto& [value, name] : kErrorNames)
    if (value == code) return name;
  return "Unregistered error code";
}

// A blank folder becomes the root "/"; otherwise backslashes become slashes, as "pub\files" gives
// "pub/files", and no leading slash is added.
std::string NetPath(const std::string& folder) {
  if (Trim(folder).empty()) return "/";
  std::string path = folder;
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// An anonymous login needs only a non-blank host; otherwise any one non-blank field among host,
// password and user is enough.
bool IsLoginComplete(const TCustomLoginInformation& login) {
  if (login.Anonymous) return !Trim(login.Hostname).empty();
  return !Trim(login.Hostname).empty() || !Trim(login.Password).empty() || !Trim(login.Username).empty();
}

// Copies the six login fields but not Owner, so the target stays bound to its own location.
void TCustomLoginInformation::Assign(const TCustomLoginInformation& source) {
  Anonymous = source.Anonymous;
  Directory = source.Directory;
  Hostname = source.Hostname;
  Password = source.Password;
  Protocol = source.Protocol;
  Username = source.Username;
}

const std::vector<TCustomNetInstallLocation*>& NetInstallLocationList() { return List(); }
TCustomNetInstallLocation* CurrentNetLocation() { return g_current; }

TCustomNetInstallLocation::TCustomNetInstallLocation(InternetApi& api, FileSystem& files, std::string name)
    : api_(api), files_(files), name_(std::move(name)) {
  // The login points back at the location that holds it.
  login_.Owner = this;
  // The registration lasts until the destructor removes it.
  List().push_back(this);
}

// Handles are closed before the API is unloaded, because closing them calls into it.
TCustomNetInstallLocation::~TCustomNetInstallLocation() {
  if (g_current == this) g_current = nullptr;
  Disconnect();
  if (loaded_) api_.Unload();
  std::erase(List(), this);
}

// Every ENIL message carries the last system error's name, the server and
// its last response.
template <class E>
void TCustomNetInstallLocation::Raise(const std::string& message) {
  // The error code is read first, before the response lookup and formatting make further calls.
  const std::string error = InternetErrorName(api_.LastError());
  // The host is the current location's; Connect sets it to this location before any of its raises.
  const std::string host = g_current ? g_current->login_.Hostname : std::string();
  throw E(Format("%s. Error message %s. Server %s. Response from server %s",
                 {message, error, host, LastResponseText()}));
}

std::string TCustomNetInstallLocation::LastResponseText() {
  std::string text;
  // Without a loaded API nothing is asked, so errors raised before Load still format.
  if (!loaded_ || !api_.GetLastResponseInfo(text)) return "No server response";
  return text;
}

void TCustomNetInstallLocation::Connect() {
  // Set first so that a failure below reports this location's host.
  g_current = this;
  // The API is loaded once per location; Unload in the destructor balances it.
  if (!loaded_) {
    api_.Load();
    loaded_ = true;
  }
  // The session and connection are opened only when absent and are kept for later downloads.
  if (!session_) {
    session_ = api_.Open(AgentName);
    if (!session_) Raise<ENIL_OpenSession>("Cannot open internet connection");
  }
  if (!connection_) {
    if (OnBeforeConnect) OnBeforeConnect(*this);
    const bool ftp = login_.Protocol == ipFTP;
    // Anonymous FTP passes null credentials, other anonymous protocols pass empty strings, and a
    // named login passes the stored user and password.
    const char* user = login_.Anonymous ? (ftp ? nullptr : "") : login_.Username.c_str();
    const char* password = login_.Anonymous ? (ftp ? nullptr : "") : login_.Password.c_str();
    connection_ = api_.Connect(session_, login_.Hostname, user, password, ftp ? 1 : 3);
    if (!connection_) Raise<ENIL_OpenService>(Format("Cannot connect to host %s", {login_.Hostname}));
    if (OnAfterConnect) OnAfterConnect(*this);
  }
  // The FTP directory is set on every Connect, even on a reused connection, so a changed Directory
  // applies to the next download.
  if (login_.Protocol == ipFTP) {
    const std::string folder = NetPath(login_.Directory);
    if (!api_.FtpSetDirectory(connection_, folder))
      Raise<ENIL_FTPSetDir>(Format("Cannot set directory on server to %s", {folder}));
  }
}

void TCustomNetInstallLocation::Disconnect() {
  // A handle is forgotten only when closing it succeeds; a failed close leaves it set for a later
  // Disconnect to retry.
  if (connection_ && api_.CloseHandle(connection_)) connection_ = nullptr;
  if (session_ && api_.CloseHandle(session_)) session_ = nullptr;
}

// Connect may raise before any event fires; OnAfterDownload runs only when the transfer returns,
// with true when the run was cancelled.
void TCustomNetInstallLocation::Download(const std::string& remoteName, const std::string& localFile) {
  Connect();
  // Kept in members because Transfer, the events and the error messages all read them.
  remoteFile_ = remoteName;
  localFile_ = localFile;
  if (OnBeforeDownload) OnBeforeDownload(*this);
  if (login_.Protocol == ipFTP)
    TransferFTP();
  else
    TransferHTTP();
  if (OnAfterDownload) OnAfterDownload(*this, CancelRequested());
}

void TCustomNetInstallLocation::TransferFTP() {
  file_ = api_.FtpOpen(connection_, remoteFile_);
  if (!file_) Raise<ENIL_FTPOpenFile>(Format("Cannot open file %s on server", {remoteFile_}));
  bool failed = true;
  try {
    Transfer(file_, false);
    failed = false;
  } catch (...) {
    // The transfer's own error is the one reported; the close still runs.
    api_.CloseHandle(file_);
    file_ = nullptr;
    throw;
  }
  // Only a transfer that returned reaches this close, and a failed close is raised as an error.
  const bool closed = api_.CloseHandle(file_);
  file_ = nullptr;
  if (!failed && !closed) Raise<ENIL_FTPCloseFile>(Format("Cannot close the file %s on the server", {remoteFile_}));
}

void TCustomNetInstallLocation::TransferHTTP() {
  std::string folder = login_.Directory;
  // An empty Directory becomes "\" and then "/" through NetPath, so the object is "/name".
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  std::string object = NetPath(folder) + remoteFile_;
  // The request line needs an absolute path ("pub" gives "/pub/name").
  if (object.front() != '/') object.insert(0, 1, '/');
  file_ = api_.HttpOpen(connection_, "GET", object, 0xA4000000u);
  if (!file_) Raise<ENIL_HTTPOpenFile>(Format("Cannot open file %s on server", {remoteFile_}));
  try {
    // The header block ends with a blank line; a failed send raises inside the try, so the request
    // handle is still closed.
    if (!api_.HttpSend(file_, "Accept: */*\r\n\r\n"))
      Raise<ENIL_HTTPSendRequest>(Format("Cannot send request for file %s to the server", {remoteFile_}));
    Transfer(file_, true);
  } catch (...) {
    api_.CloseHandle(file_);
    file_ = nullptr;
    throw;
  }
  const bool closed = api_.CloseHandle(file_);
  file_ = nullptr;
  // Reached only when Transfer returned, which includes a cancelled transfer.
  if (!closed) Raise<ENIL_FTPCloseFile>(Format("Cannot close the file %s on the server", {remoteFile_}));
}

void TCustomNetInstallLocation::Transfer(InternetApi::Handle file, bool http) {
  // Built once because three separate checks below raise it.
  const std::string notFound = Format("Could not find the file %s on the server", {remoteFile_});
  // 1. The size: what is available now (FTP), or the Content-Length.
  std::uint32_t fileSize = 0;
  bool sizeKnown = false;
  // The status is checked only when the query succeeds; a failed status query lets the download go
  // on.
  if (http) {
    // An error page is not the file: any status outside 2xx is "not found".
    std::string status;
    if (api_.HttpQuery(file, kHttpQueryStatusCode, status, 33)) {
      const auto code = Decimal(status);
      if (!code || *code < 200 || *code > 299) Raise<ENIL_FileNotFound>(notFound);
    }
    std::string length;
    if (api_.HttpQuery(file, kHttpQueryContentLength, length, 33)) {
      // A length that is not a whole number or exceeds 0x7FFFFFFF is ignored and the size stays 0
      // and unknown; "1048576" sets fileSize to 1048576.
      if (const auto value = Decimal(length); value && *value <= 0x7FFFFFFFu) {
        fileSize = static_cast<std::uint32_t>(*value);
        sizeKnown = true;
      }
    } else if (api_.LastError() != kErrorHttpHeaderNotFound) {
      Raise<ENIL_FailDataQuery>(Format("Could not query file %s on server", {remoteFile_}));
    }
  } else if (!api_.QueryDataAvailable(file, fileSize)) {
    Raise<ENIL_FailDataQuery>(Format("Could not query file %s on server", {remoteFile_}));
  }

  // 2-6. The local file: kept after a cancel, deleted after any error.
  std::unique_ptr<ArchiveFile> local = files_.Create(localFile_);
  // Thrown without Raise, so the message carries no network error, host or response.
  if (!local) throw ENIL_WriteDestFile(Format("%s could not write to the local dest file %s", {name_, localFile_}));
  // Set on cancel and on success; only while it is false does an error delete the partly written
  // file.
  bool keep = false;
  try {
    std::vector<char> buffer(kNetChunkSize);
    std::uint32_t read = 0;
    const std::string readError = Format("Could not read from file %s on the server", {remoteFile_});
    // The first chunk is read before the loop so its head can be checked.
    if (!api_.ReadFile(file, buffer.data(), kNetChunkSize, read)) Raise<ENIL_ReadFile>(readError);
    if (http) {
      std::string head(buffer.data(), std::min<std::uint32_t>(read, 30));
      // The first 30 bytes at most, uppercased, are searched for "404", so any download whose data
      // starts with that text there is rejected.
      if (UpperAscii(head).find("404") != std::string::npos) Raise<ENIL_FileNotFound>(notFound);
    }
    std::int64_t total = 0;
    while (read > 0) {
      total += read;
      // Progress totals saturate at 0x7FFFFFFF so the int32 event argument stays non-negative.
      const auto total32 = static_cast<std::int32_t>(std::min<std::int64_t>(total, 0x7FFFFFFF));
      if (OnDataReceived)
        OnDataReceived(*this, remoteFile_, static_cast<std::int32_t>(read), total32, static_cast<std::int32_t>(fileSize),
                       buffer.data());
      if (OnInternalDataReceived)
        OnInternalDataReceived(*this, remoteFile_, static_cast<std::int32_t>(read), total32,
                               static_cast<std::int32_t>(fileSize), buffer.data());
      // Pumps window messages so a cancel from the UI can take effect before the check below.
      api_.ProcessMessages();
      // On cancel the chunk just read is not written; the file so far is kept, closed when local
      // goes out of scope, and no error is raised.
      if (CancelRequested()) {
        keep = true;
        return;
      }
      // A short write is thrown through the catch below, so the partial file is deleted.
      if (local->Write(buffer.data(), read) != read)
        throw ENIL_WriteDestFile(Format("%s could not write to the local dest file %s", {name_, localFile_}));
      // A read of zero bytes ends the loop; a failed read raises.
      if (!api_.ReadFile(file, buffer.data(), kNetChunkSize, read)) Raise<ENIL_ReadFile>(readError);
    }
    // An empty body counts as a missing file.
    if (total < 1) Raise<ENIL_FileNotFound>(notFound);
    // A transfer cut short of the announced length is not the file.
    if (sizeKnown && total != fileSize)
      Raise<ENIL_ReadFile>(Format("The transfer of the file %s ended after %d of %d bytes",
                                  {remoteFile_, static_cast<int>(total), static_cast<int>(fileSize)}));
    keep = true;
  } catch (...) {
    // The local file is closed before Remove, so the delete is not attempted on an open file.
    local.reset();
    if (!keep) files_.Remove(localFile_);
    throw;
  }
}

void NetLocationAdapter::Download(const std::string& remoteName, const std::string& localFile,
                                  const std::function<void(const DownloadProgress&)>& progress) {
  // The lambda holds progress by reference, so it must not outlive this call.
  location_.OnInternalDataReceived = [&progress](TCustomNetInstallLocation&, const std::string& name,
                                                 std::int32_t bytes, std::int32_t total, std::int32_t size,
                                                 const void*) { progress({name, bytes, total, size}); };
  // Unbind clears the handler on every exit, including when Download throws.
  struct Unbind {
    TCustomNetInstallLocation& location;
    ~Unbind() { location.OnInternalDataReceived = nullptr; }
  } unbind{location_};
  location_.Download(remoteName, localFile);
}

}  // namespace velk::installer

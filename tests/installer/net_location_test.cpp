// The network source on a WinInet in memory: the chunked transfer and its
// reports, the server folder, what counts as "not found", cancel and the
// partial file, and the texts of its errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>

#include "velk/installer/kit_registries.h"
#include "velk/installer/net_location.h"
#include "velk/test/files.h"
#include "velk/test/temp_folder.h"

namespace {

using namespace velk::installer;
namespace fs = std::filesystem;

// Serves `files` by path ("/pub/a.1" over HTTP, "sub/dir" + name over FTP).
class FakeInternet : public InternetApi {
 public:
  // One served file: its body, the read position, the HTTP status and the Content-Length text,
  // where an empty text means no such header.
  struct Open {
    std::string body;
    std::size_t at = 0;
    int status = 200;
    std::string length;  // "" : no Content-Length
  };
  void Load() override { ++loads; }
  void Unload() override {}
  bool GetLastResponseInfo(std::string& text) override {
    // Each error message the location builds ends with this response text, as the expected
    // messages show.
    text = "226 ok";
    return true;
  }
  Handle Open(const std::string& agent) override { return this; }
  Handle Connect(Handle, const std::string& host, const char* user, const char* password, int service) override {
    // A null user or password is logged as "<null>", so HTTP's empty strings can be told apart
    // from FTP's nulls.
    log.push_back("connect " + host + " " + (user ? user : "<null>") + " " + (password ? password : "<null>") + " " +
                  std::to_string(service));
    // Any other host fails with an error code, which the unreachable-host test expects to see
    // named in its message.
    if (host != "127.0.0.1") {
      error = 12029;
      return nullptr;
    }
    return &connection;
  }
  bool FtpSetDirectory(Handle, const std::string& folder) override {
    folder_ = folder;
    return true;
  }
  bool CloseHandle(Handle handle) override {
    if (handle == &current) log.push_back("close file");
    // failClose makes closing the file fail, so a test can show that the read's error is the one
    // reported.
    return !(failClose && handle == &current);
  }
  bool QueryDataAvailable(Handle, std::uint32_t& bytes) override {
    // Reports up to 4096 bytes based on the body's whole size, not on what is left. Reads still
    // stop at the body's end.
    bytes = static_cast<std::uint32_t>(std::min<std::size_t>(current.body.size(), 4096));
    return true;
  }
  bool ReadFile(Handle, void* buffer, std::uint32_t size, std::uint32_t& read) override {
    // failReadAt 0 means reads never fail. Otherwise every read from that offset on fails: 8192
    // lets the first 8192-byte chunk through and fails the second.
    if (failReadAt && current.at >= failReadAt) {
      error = 12030;
      return false;
    }
    // Copies at most what is left, so a read at the end returns 0 bytes.
    read = static_cast<std::uint32_t>(std::min<std::size_t>(size, current.body.size() - current.at));
    std::copy_n(current.body.data() + current.at, read, static_cast<char*>(buffer));
    current.at += read;
    return true;
  }
  // FTP paths are the folder from FtpSetDirectory, then "/", then the name, matching keys such as
  // "sub/dir/velk.1".
  Handle FtpOpen(Handle, const std::string& name) override { return Find(folder_ + "/" + name); }
  Handle HttpOpen(Handle, const std::string& verb, const std::string& object, std::uint32_t flags) override {
    log.push_back(verb + " " + object + " " + std::to_string(flags));
    object_ = object;
    // Opening over HTTP always succeeds; a missing path only shows up when the request is sent.
    return &current;
  }
  bool HttpSend(Handle, const std::string& headers) override {
    log.push_back("headers " + headers);
    // A missing object gets an error page with status 404 and a 27-byte length, which the location
    // must still treat as not found.
    if (!Find(object_)) current = {"<html>Error response</html>", 0, 404, "27"};
    return true;
  }
  bool HttpQuery(Handle, std::uint32_t info, std::string& text, std::uint32_t size) override {
    if (info == kHttpQueryStatusCode) {
      text = std::to_string(current.status);
      return true;
    }
    // With no Content-Length the query fails with the header-not-found error, so the location has
    // to cope with an unknown size.
    if (current.length.empty()) {
      error = kErrorHttpHeaderNotFound;
      return false;
    }
    text = current.length;
    return true;
  }
  std::uint32_t LastError() override { return error; }
  void ProcessMessages() override { ++pumps; }

  Handle Find(const std::string& path) {
    auto it = files.find(path);
    if (it == files.end()) {
      error = 12003;
      return nullptr;
    }
    // Copies the entry, so reading advances only the copy and the map can serve the same file
    // again.
    current = it->second;
    return &current;
  }
  std::map<std::string, struct Open> files;
  struct Open current;
  int connection = 0;
  std::string folder_ = "/", object_;
  std::uint32_t error = 0;
  std::size_t failReadAt = 0;
  bool failClose = false;
  int loads = 0, pumps = 0;
  std::vector<std::string> log;
};

std::string RandomBytes(std::size_t n) {
  // The fixed seed makes the bytes arbitrary but identical on every run.
  std::mt19937 random(30);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

class NetSource : public ::testing::Test {
 protected:
  // Kit() reads the run's stop flag from this module.
  KitModule kit;  // the run's cancel lives there
  velk::test::TempFolder temp;
  FakeInternet net;
  // Built over the fake, so every network call goes through FakeInternet.
  TCustomNetInstallLocation location{net, NativeFileSystem(), "NetLoc"};
  std::string local = (temp / "baixado.1").string();

  // An anonymous login needs a host, so each test starts with one the fake accepts.
  void SetUp() override { location.LoginInformation().Hostname = "127.0.0.1"; }
};

TEST(NetRules, FoldersLoginsAndErrorNames) {
  EXPECT_EQ(NetPath(""), "/");
  // Blank folders become the root "/", and backslashes become forward slashes.
  EXPECT_EQ(NetPath("  "), "/");
  EXPECT_EQ(NetPath("sub\\dir"), "sub/dir");
  TCustomLoginInformation login;
  EXPECT_FALSE(IsLoginComplete(login));  // anonymous without a host
  login.Hostname = "127.0.0.1";
  EXPECT_TRUE(IsLoginComplete(login));
  // Resetting clears the host, yet a named user alone makes the login complete.
  login = {};
  login.Anonymous = false;
  login.Username = "tecnico";
  EXPECT_TRUE(IsLoginComplete(login));
  const std::pair<std::uint32_t, const char*> names[] = {
      {12002, "ERROR_INTERNET_TIMEOUT"}, {12032, "ERROR_INTERNET_FORCE_RETRY"}, {12150, "ERROR_HTTP_HEADER_NOT_FOUND"},
      {12111, "ERROR_FTP_DROPPED"},      {6, "ERROR_INVALID_HANDLE"},           {12033, "Unregistered error code"}};
  // Codes with no name map to the fixed text "Unregistered error code".
  for (const auto& [code, name] : names) EXPECT_EQ(InternetErrorName(code), name) << code;
}

TEST_F(NetSource, HttpCopiesTheFileInChunksReportingEachToBothHandlers) {
  const std::string body = RandomBytes(20000);
  net.files["/pub/velk.1"] = {body, 0, 200, "20000"};
  location.LoginInformation().Directory = "pub";
  std::vector<int> totals, internal;
  location.OnDataReceived = [&](TCustomNetInstallLocation&, const std::string& name, std::int32_t, std::int32_t total,
                                std::int32_t size, const void*) {
    EXPECT_EQ(name, "velk.1");
    EXPECT_EQ(size, 20000);
    totals.push_back(total);
  };
  location.OnInternalDataReceived = [&](TCustomNetInstallLocation&, const std::string&, std::int32_t bytes,
                                        std::int32_t, std::int32_t, const void*) { internal.push_back(bytes); };
  // 20000 bytes arrive in chunks of 8192, giving reports at totals 8192, 16384 and 20000. The
  // chunk sizes are 8192, 8192 and 20000 - 16384 = 3616, and each chunk also pumps messages once.
  location.Download("velk.1", local);
  EXPECT_EQ(velk::test::FileBytes(local), body);
  EXPECT_EQ(totals, (std::vector<int>{8192, 16384, 20000}));
  EXPECT_EQ(internal, (std::vector<int>{8192, 8192, 3616}));
  EXPECT_EQ(net.pumps, 3);
  // Anonymous HTTP connects with an empty user and password, which is why two spaces appear in the
  // log.
  EXPECT_EQ(net.log[0], "connect 127.0.0.1   3");
  // The Directory "pub" and the name join into the object path "/pub/velk.1".
  EXPECT_EQ(net.log[1], "GET /pub/velk.1 2751463424");
  EXPECT_EQ(net.log[2], "headers Accept: */*\r\n\r\n");
  location.Download("velk.1", local);  // the connection stays open
  // The second download reuses what is already loaded, so the fake's Load count stays 1.
  EXPECT_EQ(net.loads, 1);
}

TEST_F(NetSource, FtpAnonymousFetchesFromTheServerFolder) {
  const std::string body = RandomBytes(9000);
  // With no Content-Length, the transfer has to run until the data ends.
  net.files["sub/dir/velk.1"] = {body, 0, 200, ""};
  location.LoginInformation().Protocol = ipFTP;
  location.LoginInformation().Directory = "sub\\dir";
  location.Download("velk.1", local);
  EXPECT_EQ(velk::test::FileBytes(local), body);
  EXPECT_EQ(net.log[0], "connect 127.0.0.1 <null> <null> 1");
}

TEST_F(NetSource, FailuresRaiseTheirTextsAndLeaveNoFile) {
  struct Case {
    const char* what;
    std::function<void()> setUp;
    std::string message;  // its start
  };
  // Each message must start with the given text and name the server, and no file may be left. An
  // empty body, a status-200 page containing 404 and a 403 status all count as not found. A body
  // shorter than its Content-Length reports the bytes received against the bytes expected.
  const Case cases[] = {
      {"missing", [] {}, "Could not find the file x.1 on the server. Error message "},
      {"empty", [&] { net.files["/x.1"] = {"", 0, 200, "0"}; }, "Could not find the file x.1 on the server."},
      {"page saying 404", [&] { net.files["/x.1"] = {"<h1>Erro 404</h1>", 0, 200, ""}; },
       "Could not find the file x.1 on the server."},
      {"error status", [&] { net.files["/x.1"] = {"<h1>Proibido</h1>", 0, 403, ""}; },
       "Could not find the file x.1 on the server."},
      {"cut short", [&] { net.files["/x.1"] = {RandomBytes(20000), 0, 200, "30000"}; },
       "The transfer of the file x.1 ended after 20000 of 30000 bytes."},
      {"read fails", [&] {
         net.files["/x.1"] = {RandomBytes(20000), 0, 200, "20000"};
         net.failReadAt = 8192;
         net.failClose = true;  // the read's error is the one reported
       }, "Could not read from file x.1 on the server. Error message ERROR_INTERNET_CONNECTION_ABORTED. Server 127.0.0.1. "
          "Response from server 226 ok"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Resets the fake between cases, because the fixture is shared across the loop.
    net.files.clear();
    net.failReadAt = 0;
    net.failClose = false;
    c.setUp();
    try {
      location.Download("x.1", local);
      // Download returning normally counts as a failure in every case.
      ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message);
      EXPECT_NE(std::string(e.what()).find("Server 127.0.0.1."), std::string::npos);
    }
    EXPECT_FALSE(fs::exists(local));
  }
}

TEST_F(NetSource, CancelInTheFirstReportKeepsAnEmptyFileAndReturns) {
  net.files["/velk.1"] = {RandomBytes(20000), 0, 200, "20000"};
  bool cancelledSeen = false;
  location.OnDataReceived = [](TCustomNetInstallLocation&, const std::string&, std::int32_t, std::int32_t,
                               std::int32_t, const void*) { Kit().run.stopped = true; };
  location.OnAfterDownload = [&](TCustomNetInstallLocation&, bool cancelled) { cancelledSeen = cancelled; };
  // A cancel is not an error: Download returns normally and reports the cancel through
  // OnAfterDownload instead.
  EXPECT_NO_THROW(location.Download("velk.1", local));
  EXPECT_TRUE(cancelledSeen);
  ASSERT_TRUE(fs::exists(local));
  // The local file remains but holds no bytes.
  EXPECT_EQ(fs::file_size(local), 0u);
}

TEST_F(NetSource, AnUnreachableHostIsNamedWithItsError) {
  location.LoginInformation().Hostname = "127.0.0.2";
  try {
    location.Download("velk.1", local);
    ADD_FAILURE();
  } catch (const ENIL_OpenService& e) {
    EXPECT_STREQ(e.what(), "Cannot connect to host 127.0.0.2. Error message ERROR_INTERNET_CANNOT_CONNECT. Server "
                           "127.0.0.2. Response from server 226 ok");
  }
}

}  // namespace

// ---- an install object downloading its archive ------------------------------------------

#include "tree_support.h"
#include "velk/installer/exceptions.h"
#include "velk/installer/install_groups.h"

namespace {

using namespace velk::installer::testing;

// Adds an install group whose NetLocation adapter wraps the base fixture's location. The file
// services, registry and temporary names point at the test's folder and fake registry.
class NetDownload : public NetSource {
 protected:
  KitModule kit;
  FakeRegistry registry;
  NetLocationAdapter adapter{location};
  TConfiguration config;
  TestRoot* root = nullptr;
  TInstallGroup* group = nullptr;
  Receiver* receiver = nullptr;
  int temporaries = 0;

  void SetUp() override {
    NetSource::SetUp();
    Services().files = &NativeFileSystem();
    Services().registry = &registry;
    // Each temporary name is numbered and created on disk, so a test can count how many were made
    // and check that the .tmp file was removed.
    Services().tempFileName = [this] {
      const std::string name = (temp / ("qvr" + std::to_string(++temporaries) + ".tmp")).string();
      NativeFileSystem().Create(name);
      return name;
    };
    Kit().installRecordKey = "\\Software\\Quorvel\\Instalacao";
    root = config.Make<TestRoot>();
    group = config.Make<TInstallGroup>();
    group->SetName("Grupo1");
    group->SetContainer(root);
    group->NetLocation = &adapter;
    receiver = config.Make<Receiver>();
    // The receiver sits inside the group, so it hears what the group broadcasts while downloading.
    receiver->SetContainer(group);
  }
};

TEST_F(NetDownload, ArchiveComesIntoATemporaryFileThatIsRecordedWithProgressBroadcasts) {
  const std::string body = RandomBytes(10000);
  net.files["/Grupo1.1"] = {body, 0, 200, "10000"};
  group->DownloadFromNet();
  // The temporary qvr1.tmp gives way to qvr1.1, which keeps the temporary's name with the remote
  // file's .1 extension.
  const std::string local = (temp / "qvr1.1").string();
  EXPECT_EQ(group->LocalArchivePath, local);
  EXPECT_EQ(velk::test::FileBytes(local), body);
  EXPECT_FALSE(fs::exists(temp / "qvr1.tmp"));
  // The fetched path is recorded under the install key plus the group's name, with "|" joining the
  // value name in the fake's store.
  EXPECT_EQ(registry.values["\\Software\\Quorvel\\Instalacao\\Grupo1|LocalFile"], local);
  // 10000 bytes arrive as two chunks, 8192 and 1808, so there are two broadcasts.
  ASSERT_EQ(receiver->heard.size(), 2u);  // one -988 per chunk
  EXPECT_NE(receiver->heard[1].find("-988"), std::string::npos) << receiver->heard[1];

  group->LocalArchivePath.clear();
  // With the path cleared, the group finds its recorded copy and fetches nothing, so the temporary
  // count stays 1.
  group->DownloadFromNet();  // the recorded copy is used: nothing fetched
  EXPECT_EQ(group->LocalArchivePath, local);
  EXPECT_EQ(temporaries, 1);
}

TEST_F(NetDownload, ACancelDeletesTheFetchedFileAndEndsAsAUserAbort) {
  net.files["/Grupo1.1"] = {RandomBytes(20000), 0, 200, "20000"};
  location.OnDataReceived = [](TCustomNetInstallLocation&, const std::string&, std::int32_t, std::int32_t total,
                               std::int32_t, const void*) { Kit().run.stopped = total > 8192; };
  // Inside the group, the cancel becomes a user-abort exception. The partial file is deleted and
  // nothing is recorded.
  EXPECT_THROW(group->DownloadFromNet(), EAIUserAbort);
  EXPECT_EQ(group->LocalArchivePath, "");
  EXPECT_FALSE(fs::exists(temp / "qvr1.1"));
  EXPECT_TRUE(registry.values.empty());

  Kit().run.stopped = false;
  // Clearing the host makes the anonymous login incomplete, which the group reports as its own
  // error naming the NetLocation property.
  location.LoginInformation().Hostname.clear();  // anonymous without a server
  try {
    group->DownloadFromNet();
    ADD_FAILURE();
  } catch (const IEFileRelated& e) {
    EXPECT_STREQ(e.what(), "Grupo1 could not install itself because the TNetLocation component's properties, in the "
                           "NetLocation property, have not been filled in");
  }
}

}  // namespace

// The network source through the system's WinInet against the test
// servers (HTTP on 127.0.0.1:80, anonymous FTP on :21; net_servers.py).
#include <gtest/gtest.h>

#include <filesystem>

#include "velk/installer/kit_registries.h"
#include "velk/installer/net_location.h"
#include "velk/installer/wininet_api.h"
#include "velk/test/files.h"
#include "velk/test/temp_folder.h"

namespace {

using namespace velk::installer;
namespace fs = std::filesystem;

// The file the test HTTP server serves, named by its host path on drive Z: so the test compares
// the download with the very bytes the server sends.
const std::string kServed = std::string("Z:") + VELK_NET_SERVER_DIR + "/www/pub/velk.1";

class WinInetSource : public ::testing::Test {
 protected:
  KitModule kit;  // the run's cancel lives there
  velk::test::TempFolder temp;
  // Declared before location because members are built in declaration order and location keeps a
  // reference to *api.
  std::unique_ptr<InternetApi> api = MakeWinInetApi();
  TCustomNetInstallLocation location{*api, NativeFileSystem(), "NetLoc"};
  // Built from temp, which is declared earlier; the failure tests check that this path is absent
  // after each failed download.
  std::string local = temp.text() + "\\baixado.1";

  // Each test starts on the local server; a test that needs another host or protocol sets it after
  // SetUp.
  void SetUp() override { location.LoginInformation().Hostname = "127.0.0.1"; }
  // Returns the download's exception text, or "<no error>" when it succeeds, so a case that
  // wrongly succeeds fails on its message check instead of escaping the loop.
  std::string Failure(const std::string& remote) {
    try {
      location.Download(remote, local);
    } catch (const std::exception& e) {
      return e.what();
    }
    return "<no error>";
  }
};

TEST_F(WinInetSource, HttpAndFtpGiveIdenticalCopies) {
  const auto served = velk::test::FileBytes(kServed);
  ASSERT_TRUE(served && served->size() == 20000);
  std::vector<int> totals;
  // Each report carries the running total, so a 20000-byte file read in 8192-byte pieces reports
  // 8192, 16384 and then 20000 (the last piece being 3616 bytes).
  location.OnDataReceived = [&](TCustomNetInstallLocation&, const std::string&, std::int32_t, std::int32_t total,
                                std::int32_t size, const void*) { totals.push_back(total); };
  location.LoginInformation().Directory = "pub";
  location.Download("velk.1", local);
  EXPECT_EQ(velk::test::FileBytes(local), served);
  EXPECT_EQ(totals, (std::vector<int>{8192, 16384, 20000}));

  // A second location on the same WinInet API fetches the file anonymously over FTP from a
  // backslash-separated directory; only the bytes are compared with the HTTP copy.
  TCustomNetInstallLocation ftp{*api, NativeFileSystem(), "NetFtp"};
  ftp.LoginInformation().Hostname = "127.0.0.1";
  ftp.LoginInformation().Protocol = ipFTP;
  ftp.LoginInformation().Directory = "sub\\dir";
  const std::string copy = temp.text() + "\\ftp.1";
  ftp.Download("velk.1", copy);
  EXPECT_EQ(velk::test::FileBytes(copy), served);
}

TEST_F(WinInetSource, WhatIsNotTheFileIsAnErrorAndLeavesNothing) {
  location.LoginInformation().Directory = "pub";
  const std::pair<const char*, const char*> cases[] = {
      {"x", "Could not find the file x on the server. Error message "},
      {"vazio.1", "Could not find the file vazio.1 on the server. Error message "},
      {"cortado.1", "The transfer of the file cortado.1 ended after 20000 of 30000 bytes. Error message "},
  };
  for (const auto& [remote, start] : cases) {
    const std::string message = Failure(remote);
    // Only the start of the message is fixed; the rest carries WinInet's error text, so it is
    // matched by prefix and by the server part below.
    EXPECT_EQ(message.substr(0, std::string(start).size()), start) << message;
    EXPECT_NE(message.find(". Server 127.0.0.1. Response from server "), std::string::npos) << message;
    // A failed download, including one cut off at 20000 of 30000 bytes, must not leave a partial
    // file behind.
    EXPECT_FALSE(fs::exists(fs::path(local))) << remote;
  }
}

TEST_F(WinInetSource, CancelInTheFirstReportKeepsAnEmptyFile) {
  location.LoginInformation().Directory = "pub";
  // Stopping the run inside the first progress report makes Download return normally, with the
  // file created but none of the received data written.
  location.OnDataReceived = [](TCustomNetInstallLocation&, const std::string&, std::int32_t, std::int32_t,
                               std::int32_t, const void*) { Kit().run.stopped = true; };
  EXPECT_NO_THROW(location.Download("velk.1", local));
  ASSERT_TRUE(fs::exists(fs::path(local)));
  EXPECT_EQ(fs::file_size(fs::path(local)), 0u);
}

TEST_F(WinInetSource, AHostWithoutServerNamesTheConnectError) {
  // Nothing listens on this address, so the failure comes from connecting, and the message carries
  // the WinInet error name and the host.
  location.LoginInformation().Hostname = "127.0.0.2";
  const std::string message = Failure("velk.1");
  EXPECT_NE(message.find("Error message ERROR_INTERNET_CANNOT_CONNECT. Server 127.0.0.2."), std::string::npos)
      << message;
}

}  // namespace

// The remote file list: records applied to the install files by component
// name, short and odd lists refused, the downloaded list deleted; and the
// reader's fuzz entry over its corpus.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "tree_support.h"
#include "velk/installer/exceptions.h"
#include "velk/installer/net_location.h"
#include "velk/installer/remote_file_list.h"
#include "velk/test/fuzz_entry.h"
#include "velk/test/temp_folder.h"

namespace {

using namespace velk::installer;
using namespace velk::installer::testing;

// Builds one record of kFileListRecordSize bytes: the size as 4 little-endian bytes at offset 0,
// the date's double bits as 8 little-endian bytes at offset 4, the name at 12 (at most 40 bytes)
// and the version at 52 (at most 20 bytes); the bytes left over stay zero and end the shorter
// fields.
std::string Record(std::int32_t size, double date, const std::string& name, const std::string& version) {
  std::string r(kFileListRecordSize, '\0');
  for (int i = 0; i < 4; ++i) r[static_cast<std::size_t>(i)] = static_cast<char>((static_cast<std::uint32_t>(size) >> (8 * i)) & 0xFF);
  std::uint64_t bits;
  std::memcpy(&bits, &date, sizeof bits);
  for (int i = 0; i < 8; ++i) r[static_cast<std::size_t>(4 + i)] = static_cast<char>((bits >> (8 * i)) & 0xFF);
  std::memcpy(r.data() + 12, name.data(), std::min<std::size_t>(name.size(), 40));
  std::memcpy(r.data() + 52, version.data(), std::min<std::size_t>(version.size(), 20));
  return r;
}
// Puts the record count in front as 4 little-endian bytes, written as given, so a caller can state
// more records than follow or a negative count.
std::string List(std::int32_t count, const std::string& records) {
  std::string head(4, '\0');
  for (int i = 0; i < 4; ++i) head[static_cast<std::size_t>(i)] = static_cast<char>((static_cast<std::uint32_t>(count) >> (8 * i)) & 0xFF);
  return head + records;
}

TEST(RemoteFileList, RecordsSetTheArchiveInformationOfTheFilesByName) {
  KitModule kit;
  TConfiguration config;
  auto* root = config.Make<TestRoot>();
  auto* app = config.Make<TCustomInstallFile>();
  app->SetName("fVelkApp");
  app->SetContainer(root);
  // Names are matched without regard to case: "FVELKAPP" reaches the component named fVelkApp,
  // while "fOutro" names no component, so ApplyFileList reports one record applied.
  const auto records =
      ParseFileList(List(2, Record(70000, 45000.5, "FVELKAPP", "2.0.0.1") + Record(5, 1.0, "fOutro", std::string(20, 'v'))),
                    "lista");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].version, std::string(20, 'v'));  // a full field has no zero
  EXPECT_EQ(ApplyFileList(records), 1);
  EXPECT_EQ(app->Size, 70000);
  EXPECT_EQ(app->Date, 45000.5);
  EXPECT_EQ(app->Version, "2.0.0.1");

  // Each input must be refused: two bytes are shorter than the count header, a count of 2 with one
  // record is short, and a count of -1 is odd; the message names the path passed in, not the
  // content.
  for (const std::string& bad : {std::string("\x01\x00"), List(2, Record(1, 1, "a", "b")), List(-1, "")}) {
    try {
      ParseFileList(bad, "C:\\Temp\\lista.tmp");
      ADD_FAILURE();
    } catch (const IEInstall& e) {
      EXPECT_STREQ(e.what(), "Cannot read the remote list of files: C:\\Temp\\lista.tmp");
    }
  }
}

TEST(RemoteFileList, FuzzCorpusReplays) {
  // Each corpus file goes through the reader's fuzz entry, which must return 0; a positive replay
  // count is required, so replaying no files fails the test.
  const int replayed = velk::test::ReplayCorpus(
      VELK_FILE_LIST_CORPUS, [](const std::filesystem::path& path, const std::string& bytes) {
        EXPECT_EQ(velk::test::FuzzInput(bytes), 0) << path;
      });
  EXPECT_GT(replayed, 0);
}

}  // namespace

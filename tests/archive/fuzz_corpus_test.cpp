// The archive fuzz target's entry over the committed seed corpus and over
// archives built here and damaged byte by byte: it must come back every
// time. With VELK_WRITE_ARCHIVE_SEEDS=folder the built seeds are written
// there for a fuzzing run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "archive_support.h"
#include "velk/installer/qvrl_compress.h"
#include "velk/test/fuzz_entry.h"

namespace {

using namespace velk::installer;
namespace archive = velk::archive;
using velk::test::Bytes;
using velk::test::Content;
using velk::test::Path;
using velk::test::TempFolder;
using velk::test::Write;

// The entry must come back; what it answers does not matter here.
void Feed(const std::string& bytes) { velk::test::FuzzInput(bytes); }

// Seeds: a one-file archive, the same inside a self-extracting file, and a
// disk set's first disk.
std::vector<std::string> BuildSeeds() {
  TempFolder dir;
  const std::string a = Path(dir, "a.txt"), b = Path(dir, "b.bin"), arc = Path(dir, "files.1");
  Write(a, "Velk");
  Write(b, Content(3000, 1));
  TQvrlCompress c;
  c.SetCompressedFile(arc);
  c.SetFilesToProcess({a, b});
  c.CompressFiles(false, 0);
  const std::string one = Bytes(arc);
  const std::string loader = std::string(200, 'L');
  std::string sfx = loader + one + one;
  const auto tail = archive::EncodeTail(
      {200, static_cast<std::int32_t>(200 + one.size() - 1), static_cast<std::int32_t>(200 + one.size()),
       static_cast<std::int32_t>(200 + 2 * one.size() - 1)});
  sfx.append(reinterpret_cast<const char*>(tail.data()), tail.size());
  TempFolder disks;
  c.SetCompressedFile(arc);
  c.CopyToDisks(disks.text(), "files.1");
  return {one, sfx, Bytes(Path(disks, "files.1"))};
}

TEST(ArchiveFuzz, EntryComesBackOnSeedsAndEveryDamagedVariant) {
  const std::vector<std::string> seeds = BuildSeeds();
  if (const char* out = std::getenv("VELK_WRITE_ARCHIVE_SEEDS")) {
    for (std::size_t i = 0; i < seeds.size(); ++i)
      std::ofstream(std::filesystem::path(out) / ("seed" + std::to_string(i)), std::ios::binary) << seeds[i];
  }
  for (const std::string& seed : seeds) {
    Feed(seed);
    for (std::size_t cut = 0; cut < seed.size(); cut += 7) Feed(seed.substr(0, cut));
    for (std::size_t at = 0; at < seed.size() && at < 800; ++at) {
      std::string bad = seed;
      bad[at] = static_cast<char>(bad[at] ^ 0x80);
      Feed(bad);
      bad[at] = '\xFF';
      Feed(bad);
    }
  }
}

#ifdef VELK_ARCHIVE_CORPUS
// The corpus lives in the source tree, which only the host build reads.
TEST(ArchiveFuzz, CommittedCorpusReplays) {
  const int files =
      velk::test::ReplayCorpus(VELK_ARCHIVE_CORPUS, [](const std::filesystem::path&, const std::string& bytes) {
        Feed(bytes);
      });
  EXPECT_GT(files, 0) << "no corpus in " VELK_ARCHIVE_CORPUS;
}
#endif

}  // namespace

// TQvrlCompress natively (and under Wine): packing, extracting, appending,
// disk sets through a capped sink, aborts and damaged archives.
#include "velk/installer/qvrl_compress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <numeric>
#include <algorithm>

#include "archive_support.h"

namespace {

using namespace velk::installer;
using velk::test::Bytes;
using velk::test::Content;
using velk::test::ExpectArcreadAccepts;
using velk::test::Files;
using velk::test::Path;
using velk::test::TempFolder;
using velk::test::Write;
namespace archive = velk::archive;

// Packs the named files (in `folder`) into `archive_path` in one call.
void Pack(const std::string& archive_path, const std::vector<std::string>& sources, bool append = false,
          std::int32_t id = 0, TQvrlCompress::StatsEvent on_before = {}) {
  // Each call builds its own compressor. An empty on_before leaves OnBeforeAdding empty, and the
  // append test passes a counter here to see how many entries one call adds.
  TQvrlCompress c;
  c.SetCompressedFile(archive_path);
  c.SetFilesToProcess(sources);
  c.OnBeforeAdding = std::move(on_before);
  c.CompressFiles(append, id);
}

// Returns the message of an EQvrlCompress. An exception of any other type passes through and fails
// the test. When nothing is thrown, it records a failure and returns an empty string, so a
// comparison against the message fails as well.
std::string ExpectThrows(const std::function<void()>& f) {
  try {
    f();
  } catch (const EQvrlCompress& e) {
    return e.what();
  }
  ADD_FAILURE() << "no EQvrlCompress";
  return {};
}

// Fills `src` with `size` bytes that deflate barely shrinks and packs it
// alone into `archive_path`, so that the archive spreads over several capped
// disks; the bytes written.
std::string PackNoise(const std::string& src, const std::string& archive_path, std::size_t size, std::uint32_t seed) {
  std::string noise = velk::test::Noise(size, seed);
  Write(src, noise);
  // The noisy file is the archive's only entry, so every disk after the first holds part of one
  // stream.
  Pack(archive_path, {src});
  return noise;
}

// Day-count dates are compared in whole seconds. For example, 0.5 days is 43,200 s, so two dates
// less than half a second apart match.
bool SameSecond(double a, double b) { return std::llround(a * 86400) == std::llround(b * 86400); }

TEST(QvrlCompress, OneByteFileGivesTheSmallestArchive) {
  TempFolder dir;
  const std::string src = Path(dir, "one.bin"), arc = Path(dir, "files.1");
  Write(src, "A");
  Pack(arc, {src});
  const std::string bytes = Bytes(arc);
  // A 4-byte entry count, one flag byte and one 172-byte header come before the data, so a
  // one-entry archive is longer than 177 bytes.
  ASSERT_GT(bytes.size(), 177u);
  const auto* b = reinterpret_cast<const std::uint8_t*>(bytes.data());
  EXPECT_EQ(archive::GetInt32(b), 1);
  // Flag byte 0 marks a single archive. A disk set's first disk carries 1 there.
  EXPECT_EQ(b[4], 0);
  const archive::HeaderRecord h = archive::DecodeHeader(b + 5);
  EXPECT_EQ(h.list_index, 1);
  // The single header ends at 5 + 172 = 177, so the stream starts right after it.
  EXPECT_EQ(h.data_start, 177);
  EXPECT_EQ(h.next_header, h.data_end + 1);
  // For the only entry, the next header would lie just past its data. That offset is also the
  // archive's size after adding it and the file's length.
  EXPECT_EQ(h.archive_size_after, h.next_header);
  EXPECT_EQ(h.next_header, static_cast<std::int32_t>(bytes.size()));
  EXPECT_EQ(h.first_disk, 0);
  EXPECT_EQ(h.last_disk, 0);
  EXPECT_EQ(h.file_size, 1);
  EXPECT_EQ(h.source_path, src);
  // 0x78 0xDA is the zlib header written at the best-compression level.
  EXPECT_EQ(b[177], 0x78);
  EXPECT_EQ(b[178], 0xDA);
  ExpectArcreadAccepts(arc);
}

TEST(QvrlCompress, MixedSetExtractsByteIdenticalWithItsDatesAlsoAtAnOffset) {
  TempFolder dir;
  // The sizes cover an empty file, one byte, each side of 65,536 bytes and 5 MB, plus a name made
  // of non-ASCII bytes.
  const std::vector<std::pair<std::string, std::size_t>> set = {
      {"empty.dat", 0}, {"one.dat", 1}, {"below.dat", 65535}, {"exact.dat", 65536},
      {"above.dat", 65537}, {"big.dat", 5 * 1000 * 1000}, {"ma\xE7\xE3.txt", 3000}};
  std::vector<std::string> sources;
  for (std::size_t i = 0; i < set.size(); ++i) {
    sources.push_back(Path(dir, set[i].first));
    Write(sources.back(), Content(set[i].second, static_cast<std::uint32_t>(i)));
  }
  // An odd second: the archive keeps the date on the two-second grid.
  const double odd = archive::DayCountFromCivil({2024, 5, 17, 10, 20, 31});
  // Only one.dat gets the odd second. The others keep the time they were written.
  ASSERT_TRUE(Files().SetFileDate(sources[1], odd));
  const std::string arc = Path(dir, "files.1");
  Pack(arc, sources);
  ExpectArcreadAccepts(arc);  // also inflates every stream with python's zlib: no bytes left over
#ifdef VELK_ARCREAD
  {
    TempFolder py;
    // The reference reader extracts into a folder of its own, and each of its copies must match
    // its source.
    const std::string command = "python3 " VELK_ARCREAD " extract '" + arc + "' '" + py.text() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (std::size_t i = 0; i < set.size(); ++i)
      EXPECT_EQ(Bytes(Path(py, set[i].first)), Bytes(sources[i])) << "python's copy of " << set[i].first;
  }
#endif

  const std::string bytes = Bytes(arc);
  TQvrlCompress reader;
  reader.SetCompressedFile(arc);
  ASSERT_EQ(reader.FileCount(), static_cast<int>(set.size()));
  for (int i = 0; i < reader.FileCount(); ++i) {
    // GetFileHeaders takes a zero-based index, while list_index counts from 1.
    const archive::HeaderRecord& h = reader.Headers().GetFileHeaders(i).Record;
    EXPECT_EQ(h.list_index, i + 1);
    EXPECT_EQ(static_cast<unsigned char>(bytes[h.data_start]), 0x78) << h.source_path;
    EXPECT_EQ(static_cast<unsigned char>(bytes[h.data_start + 1]), 0xDA) << h.source_path;
    EXPECT_TRUE(SameSecond(h.file_date, *Files().FileDate(sources[i]))) << h.source_path;
    // Every stored date falls on an even second.
    EXPECT_EQ(std::llround(h.file_date * 86400) % 2, 0) << h.source_path;
  }
  // One.dat was dated at second 31, and the archive holds second 30, one second earlier.
  EXPECT_TRUE(SameSecond(reader.Headers().GetFileHeaders(1).Record.file_date, odd - 1 / 86400.0));

  // The same archive 3000 bytes into a larger file.
  const std::string host_file = Path(dir, "setup.exe");
  // The archive sits 3,000 bytes into the host file, with 56 unrelated bytes after it. Offset 3000
  // tells the reader where the archive starts.
  Write(host_file, std::string(3000, 'M') + bytes + std::string(56, 'T'));
  for (const auto& [file, offset] : {std::pair{arc, 0}, std::pair{host_file, 3000}}) {
    TempFolder out;
    TQvrlCompress x;
    x.SetCompressedFile(file);
    x.Offset = offset;
    x.ExtractDirectory = out.text();
    x.SetFilesToProcess(sources);
    x.ExtractFiles();
    for (std::size_t i = 0; i < set.size(); ++i) {
      const std::string target = Path(out, set[i].first);
      EXPECT_EQ(Bytes(target), Bytes(sources[i])) << target;
      const auto date = Files().FileDate(target);
      ASSERT_TRUE(date) << target;
      // An extracted file takes the date held in its header, which is the source's date moved onto
      // the two-second grid.
      EXPECT_TRUE(SameSecond(*date, x.Headers().GetFileHeaders(static_cast<int>(i)).Record.file_date)) << target;
    }
  }
}

TEST(QvrlCompress, AppendStoresOnlyNewEntriesAndIndexesIdsBelow2000) {
  TempFolder dir;
  const std::string a = Path(dir, "a.txt"), b = Path(dir, "b.txt"), c = Path(dir, "c.txt"), arc = Path(dir, "files.1");
  Write(a, Content(20000, 1));
  Write(b, Content(30000, 2));
  Write(c, Content(1000, 3));
  // Both first entries get id 5.
  Pack(arc, {a, b}, false, 5);
  const std::string before = Bytes(arc);
  int packed = 0;
  // The callback fires once per entry added. A count of 1 shows the append added only c and stored
  // none of the earlier entries again.
  Pack(arc, {c}, true, 2000, [&](TQvrlCompress&, TlzhFileStats&) { ++packed; });
  const std::string after = Bytes(arc);
  EXPECT_EQ(packed, 1);
  ASSERT_GT(after.size(), before.size());
  // The count at offset 0 is rewritten from 2 to 3.
  EXPECT_EQ(archive::GetInt32(reinterpret_cast<const std::uint8_t*>(after.data())), 3);
  // Past the count, the old bytes are unchanged. The append only rewrites the count and adds bytes
  // after the old end.
  EXPECT_EQ(after.substr(4, before.size() - 4), before.substr(4)) << "old headers and data changed";
  ExpectArcreadAccepts(arc);

  TQvrlCompress r;
  r.SetCompressedFile(arc);
  ASSERT_EQ(r.FileCount(), 3);
  // Zero-based index 2 is c, which keeps the id 2000 it was packed with.
  EXPECT_EQ(r.Headers().GetFileHeaders(2).Record.entry_id, 2000);
  EXPECT_EQ(r.IndexOfID(5), 1);     // both earlier entries carry 5; the later wins
  EXPECT_EQ(r.IndexOfID(2000), 0);  // stored, not indexed
  EXPECT_EQ(r.IndexOfID(7), 0);     // absent
  EXPECT_EQ(r.IndexOfID(-1), 0);
}

TEST(QvrlCompress, SourcePathOver100CharactersFailsAndLeavesTheArchive) {
  TempFolder dir;
  const std::string ok = Path(dir, "ok.txt"), arc = Path(dir, "files.1");
  Write(ok, "ok");
  Pack(arc, {ok});
  const std::string before = Bytes(arc);
  // Segments are added until the folder name reaches 100 characters, so the file's full path is
  // over 100.
  std::string folder = dir.text();
  while (folder.size() < 100) folder += std::string(1, Files().Separator()) + "deeper";
  ASSERT_TRUE(Files().ForceDirectories(folder));
  const std::string long_path = folder + Files().Separator() + "x.txt";
  Write(long_path, "long");
  // Appending the long-named file must throw before anything is written, and the archive keeps its
  // earlier bytes.
  const std::string msg = ExpectThrows([&] { Pack(arc, {long_path}, true); });
  EXPECT_NE(msg.find("longer than 100 characters"), std::string::npos) << msg;
  EXPECT_EQ(Bytes(arc), before);
}

TEST(QvrlCompress, OverwriteAnswersDecideReplaceOrSkip) {
  TempFolder dir, out;
  const std::string src = Path(dir, "app.exe"), arc = Path(dir, "files.1");
  Write(src, "new contents");
  TQvrlCompress::Services services;
  // Whatever the file holds, the stub makes the packed entry record version 4.0.0.1.
  services.file_version = [](const std::string&) { return std::string("4.0.0.1"); };
  {
    TQvrlCompress c(services);
    c.SetCompressedFile(arc);
    c.SetFilesToProcess({src});
    c.CompressFiles(false, 0);
  }
  struct Case {
    int answer;
    bool replaced;
  } cases[] = {{1, false}, {2, true}, {3, false}};
  // Replacement depends only on the answer, so even owAlways and owNever go through the callback
  // here.
  for (TOverwriteType mode : {owAlways, owNever, owVersion, owDate, owVersionDate}) {
    for (const Case& k : cases) {
      const std::string target = Path(out, "app.exe");
      Write(target, "old");
      std::string asked_version;
      TOverwriteType asked_mode = owAlways;
      // Set anew on each pass, so the lambda sees this pass's answer and target. It records the
      // version and mode it is asked about.
      services.decide.newer_than_file = [&](const std::string& v, double, const std::string& t, TOverwriteType m) {
        asked_version = v;
        asked_mode = m;
        EXPECT_EQ(t, target);
        return k.answer;
      };
      TQvrlCompress x(services);
      x.SetCompressedFile(arc);
      x.ExtractDirectory = out.text();
      x.Overwrite = mode;
      int replaces = 0;
      bool finished = false;
      x.OnReplace = [&](TQvrlCompress&, TlzhFileStats&) { ++replaces; };
      x.OnStatus = [&](TQvrlCompress&, TlzhFileStats& s) { finished = s.Finished; };
      x.SetFilesToProcess({src});
      x.ExtractFiles();
      // The callback gets the version stored in the entry and the mode set on the extractor,
      // unchanged.
      EXPECT_EQ(asked_version, "4.0.0.1");
      EXPECT_EQ(asked_mode, mode);
      EXPECT_EQ(Bytes(target), k.replaced ? "new contents" : "old") << mode << "/" << k.answer;
      EXPECT_EQ(replaces, k.replaced ? 1 : 0);
      EXPECT_TRUE(finished) << "a skip reports Finished too";
    }
  }
  // An answer of 0 is taken as a failed comparison. Extraction throws, Abort is set and the old
  // target stays.
  services.decide.newer_than_file = [](const std::string&, double, const std::string&, TOverwriteType) { return 0; };
  TQvrlCompress x(services);
  x.SetCompressedFile(arc);
  x.ExtractDirectory = out.text();
  x.SetFilesToProcess({src});
  EXPECT_EQ(ExpectThrows([&] { x.ExtractFiles(); }), "Error comparing file versions in TQvrlCompress");
  EXPECT_TRUE(x.Abort);
  EXPECT_EQ(Bytes(Path(out, "app.exe")), "old");
}

// Forwards to the real files, refusing to open `read_only` for writing.
class ReadOnlyOne : public CappedFileSystem {
 public:
  ReadOnlyOne(FileSystem& inner, std::int64_t cap, std::string read_only)
      : CappedFileSystem(inner, cap), read_only_(std::move(read_only)) {}
  // Only the named path is refused. Every other path goes to the capped file system, so the disk
  // copy must read the source archive without opening it read-write.
  std::unique_ptr<ArchiveFile> OpenReadWrite(const std::string& path) override {
    return path == read_only_ ? nullptr : CappedFileSystem::OpenReadWrite(path);
  }

 private:
  std::string read_only_;
};

TEST(QvrlCompress, DiskSetThroughACappedSinkExtractsAndRefusesAppend) {
  TempFolder dir, disks, out;
  std::vector<std::string> sources;
  for (int i = 0; i < 5; ++i) {
    sources.push_back(Path(dir, "part" + std::to_string(i) + ".bin"));
    std::string noise = Content(90000, 40 + i);
    // Mixing each byte with its position keeps deflate from shrinking the parts much, so five
    // 90,000-byte files spread over several 100 KB disks.
    for (std::size_t k = 0; k < noise.size(); ++k) noise[k] = static_cast<char>(noise[k] * 31 + k * k % 251);
    Write(sources.back(), noise);
  }
  const std::string arc = Path(dir, "files.1");
  Pack(arc, sources);

  ReadOnlyOne capped(Files(), 100 * 1000, arc);  // 100 KB a disk; the source is read-only
  TQvrlCompress::Services services;
  services.files = &capped;
  TQvrlCompress c(services);
  c.SetCompressedFile(arc);
  std::vector<int> asked;
  // The first disk goes to the folder given to CopyToDisks. The handler is asked from disk 2
  // onward and points every later disk at the same folder.
  c.OnNewDisk = [&](TQvrlCompress&, int disk, std::string& path) {
    asked.push_back(disk);
    path = disks.text();
  };
  std::map<std::string, int> last_percent;
  // Each entry's FilePercent stays at or below 100, and the last value seen per entry is checked
  // to be 100.
  c.OnStatus = [&](TQvrlCompress&, TlzhFileStats& s) {
    EXPECT_LE(s.FilePercent, 100) << s.EntryName;
    last_percent[s.EntryName] = s.FilePercent;
  };
  c.CopyToDisks(disks.text(), "files.1");
  ASSERT_GE(asked.size(), 3u);
  EXPECT_EQ(asked.front(), 2);
  for (const auto& [name, percent] : last_percent) EXPECT_EQ(percent, 100) << name;

  const std::string first = Path(disks, "files.1");
  const std::string disk1 = Bytes(first);
  const auto* b = reinterpret_cast<const std::uint8_t*>(disk1.data());
  EXPECT_EQ(archive::GetInt32(b), 5);
  // Flag byte 1 marks the first disk of a disk set.
  EXPECT_EQ(b[4], 1);
  EXPECT_LE(disk1.size(), 100u * 1000);
  for (int i = 0; i < 5; ++i) {
    // All five headers sit together on the first disk, 172 bytes apart. For example, header 4
    // starts at 5 + 688 = 693, and its next header is 865.
    const archive::HeaderRecord h = archive::DecodeHeader(b + 5 + 172 * i);
    EXPECT_EQ(h.next_header, 5 + 172 * i + 172);
    // Disk numbers count from 1 in a disk set, where a single archive uses 0.
    EXPECT_GE(h.first_disk, 1);
    EXPECT_GE(h.last_disk, h.first_disk);
  }
  // The first entry's data starts right after the five headers, at 865.
  EXPECT_EQ(archive::DecodeHeader(b + 5).data_start, 5 + 172 * 5);
  EXPECT_TRUE(Files().Exists(Path(disks, "files.2")));
  ExpectArcreadAccepts(first, "--disks");

  // No OnNewDisk handler is set, so the later disks are found in the first disk's folder.
  TQvrlCompress x;
  x.SetCompressedFile(first);
  x.ExtractDirectory = out.text();
  x.SetFilesToProcess(sources);
  x.ExtractFiles();
  for (std::size_t i = 0; i < sources.size(); ++i)
    EXPECT_EQ(Bytes(Path(out, "part" + std::to_string(i) + ".bin")), Bytes(sources[i])) << i;

  TQvrlCompress again;
  again.SetCompressedFile(first);
  again.SetFilesToProcess({sources[0]});
  // Appending to a disk set must throw, and the first disk keeps its bytes.
  const std::string msg = ExpectThrows([&] { again.CompressFiles(true, 0); });
  EXPECT_NE(msg.find("disk set"), std::string::npos) << msg;
  EXPECT_EQ(Bytes(first), disk1);
}

TEST(QvrlCompress, DiskSetWithoutANewDiskHandlerStops) {
  TempFolder dir, disks;
  const std::string src = Path(dir, "big.bin"), arc = Path(dir, "files.1");
  // 300,000 noisy bytes cannot fit in 50,000 bytes a disk, so a second disk is needed.
  PackNoise(src, arc, 300000, 9);
  CappedFileSystem capped(Files(), 50000);
  TQvrlCompress::Services services;
  services.files = &capped;
  TQvrlCompress c(services);
  c.SetCompressedFile(arc);
  EXPECT_EQ(ExpectThrows([&] { c.CopyToDisks(disks.text(), "files.1"); }),
            "There was no event handler for the OnNewDisk event, therefore no new disk could be inserted");
  EXPECT_TRUE(c.Abort);
}

TEST(QvrlCompress, DisksAreSoughtThroughOnNewDiskAtMostFourTimes) {
  TempFolder dir, first, second, out;
  const std::string src = Path(dir, "big.bin"), arc = Path(dir, "files.1");
  const std::string noise = PackNoise(src, arc, 250000, 11);
  {
    CappedFileSystem capped(Files(), 100000);
    TQvrlCompress::Services services;
    services.files = &capped;
    TQvrlCompress c(services);
    c.SetCompressedFile(arc);
    // Every disk after the first goes to `second`, which leaves files.1 alone in `first`.
    c.OnNewDisk = [&](TQvrlCompress&, int, std::string& path) { path = second.text(); };
    c.CopyToDisks(first.text(), "files.1");
  }
  ASSERT_TRUE(Files().Exists(Path(second, "files.2")));
  ASSERT_FALSE(Files().Exists(Path(first, "files.2")));

  // The user is asked for disk 2, gives a wrong folder twice, then the right one.
  std::vector<std::pair<int, std::string>> asked;
  TQvrlCompress x;
  x.SetCompressedFile(Path(first, "files.1"));
  x.ExtractDirectory = out.text();
  // The handler gets the disk number and the folder just tried. It answers the wrong folder twice,
  // then the right one.
  x.OnNewDisk = [&](TQvrlCompress&, int disk, std::string& path) {
    asked.emplace_back(disk, path);
    path = asked.size() < 3 ? dir.text() : second.text();
  };
  x.SetFilesToProcess({src});
  x.ExtractFiles();
  EXPECT_EQ(Bytes(Path(out, "big.bin")), noise);
  ASSERT_EQ(asked.size(), 3u);
  // The first request is for disk 2 and offers the first disk's folder.
  EXPECT_EQ(asked[0], std::make_pair(2, first.text()));
  // The third request offers the wrong folder given in answer to the second.
  EXPECT_EQ(asked[2].second, dir.text());

  TempFolder out2;
  TQvrlCompress y;
  y.SetCompressedFile(Path(first, "files.1"));
  y.ExtractDirectory = out2.text();
  int calls = 0;
  // The handler always answers a wrong folder. After four requests extraction throws, and the
  // partly written target is removed.
  y.OnNewDisk = [&](TQvrlCompress&, int, std::string& path) {
    ++calls;
    path = dir.text();
  };
  y.SetFilesToProcess({src});
  EXPECT_EQ(ExpectThrows([&] { y.ExtractFiles(); }), "Cannot open the compressed file " + Path(dir, "files.2"));
  EXPECT_EQ(calls, 4);
  EXPECT_FALSE(Files().Exists(Path(out2, "big.bin"))) << "the partial target is gone";
  // With no handler, the missing disk gives a different message.
  TQvrlCompress z;
  z.SetCompressedFile(Path(first, "files.1"));
  z.ExtractDirectory = out2.text();
  z.SetFilesToProcess({src});
  EXPECT_EQ(ExpectThrows([&] { z.ExtractFiles(); }), "Could not open the correct disk file 2");
}

// An entry is inflated sixteen blocks at a time, but written and reported in
// blocks of 4,096 bytes, short only at the end of each disk's part.
TEST(QvrlCompress, ALargeEntryAcrossDisksComesInBlocksThatEndWithEachDisk) {
  TempFolder dir, disks, out;
  const std::string src = Path(dir, "big.bin"), arc = Path(dir, "files.1");
  const std::string noise = PackNoise(src, arc, 700000, 13);
  {
    CappedFileSystem capped(Files(), 100000);
    TQvrlCompress::Services services;
    services.files = &capped;
    TQvrlCompress c(services);
    c.SetCompressedFile(arc);
    c.OnNewDisk = [&](TQvrlCompress&, int, std::string& path) { path = disks.text(); };
    c.CopyToDisks(disks.text(), "files.1");
  }
  int parts = 0;
  while (Files().Exists(Path(disks, "files." + std::to_string(parts + 1)))) ++parts;
  // 700,000 noisy bytes at 100,000 bytes a disk need at least four parts.
  ASSERT_GE(parts, 4);

  TQvrlCompress x;
  x.SetCompressedFile(Path(disks, "files.1"));
  x.ExtractDirectory = out.text();
  std::vector<std::int32_t> blocks;  // bytes per block
  std::int32_t done = 0;
  x.OnStatus = [&](TQvrlCompress&, TlzhFileStats& s) {
    // FileDone is cumulative, so each block is the growth since the last event. Events that repeat
    // a value add no block.
    if (s.FileDone > done) blocks.push_back(s.FileDone - done);
    done = s.FileDone;
  };
  x.SetFilesToProcess({src});
  x.ExtractFiles();
  EXPECT_EQ(Bytes(Path(out, "big.bin")), noise);
  // The part ends show as the short blocks, one before each next disk at most.
  const auto short_blocks =
      std::count_if(blocks.begin(), blocks.end() - 1, [](std::int32_t b) { return b != 4096; });
  // Without a split, 700,000 bytes would be 170 blocks of 4,096 and one of 3,680. Each disk
  // boundary can add at most one short block before the last.
  EXPECT_LE(short_blocks, parts - 1);
  EXPECT_GE(short_blocks, 1);
  // The blocks must add up to the whole file.
  EXPECT_EQ(std::accumulate(blocks.begin(), blocks.end(), std::int64_t{0}), static_cast<std::int64_t>(noise.size()));
}

TEST(QvrlCompress, EventsComeInOrderAndFileCountAnswersFromMemoryAfterPacking) {
  TempFolder dir;
  const std::string a = Path(dir, "a.bin"), b = Path(dir, "b.bin"), arc = Path(dir, "files.1");
  Write(a, Content(200000, 1));
  Write(b, "b");
  std::vector<std::string> events;
  int pumped = 0;
  TQvrlCompress::Services services;
  // The count rises each time the compressor lets messages through.
  services.process_messages = [&] { ++pumped; };
  TQvrlCompress c(services);
  c.SetCompressedFile(arc);
  c.OnBeforeAdding = [&](TQvrlCompress&, TlzhFileStats& s) { events.push_back("before " + s.EntryName); };
  c.OnAfterAdding = [&](TQvrlCompress&, TlzhFileStats& s) { events.push_back("after " + s.EntryName); };
  c.OnStatus = [&](TQvrlCompress&, TlzhFileStats& s) {
    if (s.Finished) events.push_back("finished " + std::to_string(s.FilePercent) + " " + std::to_string(s.TotalPercent));
  };
  // Before any operation, the mode is none.
  EXPECT_EQ(c.Mode(), TQvrlCompress::kModeNone);
  c.SetFilesToProcess({a, b});
  c.CompressFiles(false, 0);
  const std::vector<std::string> expected = {"before " + a, "finished 100 100", "after " + a,
                                             "before " + b, "finished 100 100", "after " + b};
  EXPECT_EQ(events, expected);
  EXPECT_GE(pumped, 2) << "messages are let through at least once a file";
  {
    TempFolder out;
    pumped = 0;
    TQvrlCompress x(services);
    x.SetCompressedFile(arc);
    x.ExtractDirectory = out.text();
    x.SetFilesToProcess({a});
    x.ExtractFiles();
    // 200,000 / 4,096 gives 48 whole blocks, and messages must be pumped at least once for each.
    EXPECT_GE(pumped, 200000 / 4096) << "and after every 4,096-byte block extracted";
  }
  // After packing, the mode stays compressing, the headers count as not loaded and the list of
  // files is emptied.
  EXPECT_EQ(c.Mode(), TQvrlCompress::kModeCompressing);
  EXPECT_FALSE(c.HeadersLoaded());
  EXPECT_TRUE(c.FilesToProcess().empty());
  ASSERT_TRUE(Files().Remove(arc));
  // The archive was just deleted, so the two entries can only come from the list kept in memory
  // while packing.
  EXPECT_EQ(c.FileCount(), 2) << "after packing the list in memory answers";
}

TEST(QvrlCompress, AShortWriteWhileExtractingGoesToDiskFull) {
  TempFolder dir, out;
  const std::string src = Path(dir, "big.bin"), arc = Path(dir, "files.1");
  Write(src, Content(50000, 4));
  Pack(arc, {src});
  // The 20,000-byte cap cuts the 50,000-byte target short.
  CappedFileSystem capped(Files(), 20000);
  TQvrlCompress::Services services;
  services.files = &capped;
  TQvrlCompress x(services);
  x.SetCompressedFile(arc);
  x.ExtractDirectory = out.text();
  x.SetFilesToProcess({src});
  // Without an OnFullDisk handler, the short write throws and the partial target is removed.
  EXPECT_EQ(ExpectThrows([&] { x.ExtractFiles(); }), "The disk is full");
  EXPECT_FALSE(Files().Exists(Path(out, "big.bin")));
  // A handler that frees space lets the rest be written.
  int full = 0;
  // The handler raises the cap to 1,048,576 bytes. It runs once, and the retry writes the whole
  // file.
  x.OnFullDisk = [&](TQvrlCompress&) {
    ++full;
    capped.SetCap(1 << 20);
  };
  x.SetFilesToProcess({src});
  x.ExtractFiles();
  EXPECT_EQ(full, 1);
  EXPECT_EQ(Bytes(Path(out, "big.bin")), Bytes(src));
}

TEST(QvrlCompress, AbortFromOnStatusLeavesNoTarget) {
  TempFolder dir, out;
  const std::string src = Path(dir, "big.bin"), arc = Path(dir, "files.1");
  Write(src, Content(1000000, 7));
  Pack(arc, {src});
  TQvrlCompress x;
  x.SetCompressedFile(arc);
  x.ExtractDirectory = out.text();
  int aborted = 0;
  x.OnAborted = [&](TQvrlCompress&) { ++aborted; };
  x.OnStatus = [&](TQvrlCompress& self, TlzhFileStats& s) {
    // Abort is raised once more than 100,000 bytes are out. OnAborted must run once, the target
    // must be gone and the list of files emptied.
    if (s.FileDone > 100000) self.Abort = true;
  };
  x.SetFilesToProcess({src});
  x.ExtractFiles();
  EXPECT_EQ(aborted, 1);
  EXPECT_FALSE(Files().Exists(Path(out, "big.bin")));
  EXPECT_TRUE(x.FilesToProcess().empty());
}

TEST(QvrlCompress, AbortWhilePackingKeepsTheEarlierEntriesReadable) {
  TempFolder dir;
  const std::string a = Path(dir, "a.bin"), big = Path(dir, "big.bin"), arc = Path(dir, "files.1");
  Write(a, Content(5000, 1));
  Write(big, Content(2000000, 2));
  Pack(arc, {a});
  TQvrlCompress c;
  c.SetCompressedFile(arc);
  int aborted = 0;
  c.OnAborted = [&](TQvrlCompress&) { ++aborted; };
  c.OnStatus = [&](TQvrlCompress& self, TlzhFileStats& s) {
    // The first progress event of the big entry raises Abort, before it can finish.
    if (s.FileDone > 0 && !s.Finished) self.Abort = true;
  };
  const std::string before = Bytes(arc);
  c.SetFilesToProcess({big});
  c.CompressFiles(true, 0);
  EXPECT_EQ(aborted, 1);
  // The aborted entry is cut off, leaving the archive byte for byte as it was, with its count
  // still 1.
  EXPECT_EQ(Bytes(arc), before) << "the unfinished entry is cut off";
  TQvrlCompress r;
  r.SetCompressedFile(arc);
  EXPECT_EQ(r.FileCount(), 1);
  ExpectArcreadAccepts(arc);
}

TEST(QvrlCompress, DamagedArchivesGiveTheirErrorAndNoPartialFile) {
  TempFolder dir;
  const std::string src = Path(dir, "data.bin"), arc = Path(dir, "files.1");
  Write(src, Content(200000, 3));
  Pack(arc, {src});
  const std::string good = Bytes(arc);
  // The only header starts at offset 5.
  const auto header = archive::DecodeHeader(reinterpret_cast<const std::uint8_t*>(good.data()) + 5);
  auto with_int = [&](std::size_t at, std::int32_t v) {
    std::string s = good;
    archive::PutInt32(reinterpret_cast<std::uint8_t*>(s.data()) + at, v);
    return s;
  };
  std::string flipped = good;
  // This flips a byte 20 bytes into the deflate stream.
  flipped[static_cast<std::size_t>(header.data_start) + 20] ^= 0x5A;
  const std::pair<const char*, std::string> cases[] = {
      {"flipped byte at DataStart+20", flipped},
      {"truncated", good.substr(0, good.size() - 1000)},
      {"count 10^6", with_int(0, 1000000)},
      {"NextHeader backwards", with_int(5 + 124, 3)},
      {"target name '..'", [&] {
         std::string s = good;
         // Writes a length of 2 and two dots at header offset 20, so the entry's target name
         // becomes '..'.
         s[5 + 20] = 2;
         s[5 + 21] = s[5 + 22] = '.';
         return s;
       }()},
  };
  for (const auto& [what, bytes] : cases) {
    TempFolder out;
    const std::string bad = Path(dir, "bad.1");
    Write(bad, bytes);
    TQvrlCompress x;
    x.SetCompressedFile(bad);
    x.ExtractDirectory = out.text();
    // The '..' case asks for the entry by its damaged name. The other cases ask for the source.
    x.SetFilesToProcess({std::string(what) == std::string("target name '..'") ? std::string("..") : src});
    const std::string msg = ExpectThrows([&] { x.ExtractFiles(); });
    // Every damaged case must give the corrupt-archive message, leave no data.bin and be rejected
    // by the reference reader.
    EXPECT_NE(msg.find("could possible be corrupt"), std::string::npos) << what << ": " << msg;
    EXPECT_FALSE(Files().Exists(Path(out, "data.bin"))) << what;
    EXPECT_FALSE(velk::test::Arcread(bad, "", false)) << "arcread.py accepts " << what;
  }
}

TEST(QvrlCompress, MessagesForMissingEntriesAndIndexes) {
  TempFolder dir;
  const std::string src = Path(dir, "a.txt"), arc = Path(dir, "files.1");
  Write(src, "a");
  Pack(arc, {src});
  TQvrlCompress x;
  x.SetCompressedFile(arc);
  x.ExtractDirectory = dir.text();
  // The name with a semicolon is kept whole, while the blank entry is dropped.
  x.SetFilesToProcess({"nothere.txt;comment", "   "});
  EXPECT_EQ(x.FilesToProcess().size(), 1u);
  EXPECT_EQ(ExpectThrows([&] { x.ExtractFiles(); }),
            "The file <nothere.txt;comment> was not found in the archive <" + arc + ">");
  TlzhFileStats s;
  // With one entry, index 1 is out of range and index 0 answers that entry's stats.
  EXPECT_EQ(ExpectThrows([&] { x.GetFileStats(1, s); }), "Tried to access the 1th file. This file is not defined");
  x.GetFileStats(0, s);
  EXPECT_EQ(s.EntryName, src);
  EXPECT_EQ(s.UnpackedSize, 1);
  TQvrlCompress missing;
  missing.SetCompressedFile(Path(dir, "none.1"));
  // FileCount on a missing archive throws the open error.
  EXPECT_EQ(ExpectThrows([&] { missing.FileCount(); }), "Cannot open the compressed file " + Path(dir, "none.1"));
}

TEST(QvrlCompress, LoadedHeadersSurviveMovingBetweenPartsOfOneDiskSet) {
  TempFolder dir;
  const std::string src = Path(dir, "a.txt"), arc = Path(dir, "files.1");
  Write(src, "a");
  Pack(arc, {src});
  TQvrlCompress x;
  x.SetCompressedFile(arc);
  x.FileCount();
  ASSERT_TRUE(x.HeadersLoaded());
  // A name differing only in letter case and part number counts as the same disk set, so the
  // loaded headers stay.
  x.SetCompressedFile(Path(dir, "FILES.2"));
  EXPECT_TRUE(x.HeadersLoaded());
  // A different base name drops them.
  x.SetCompressedFile(Path(dir, "other.1"));
  EXPECT_FALSE(x.HeadersLoaded());
}

TEST(QvrlCompress, CopyOneFileCopiesWithDateAndAnAbortLeavesNothing) {
  TempFolder dir;
  const std::string src = Path(dir, "src.bin"), dst = Path(dir, "dst.bin");
  Write(src, Content(100000, 5));
  TQvrlCompress c;
  bool finished = false;
  c.OnStatus = [&](TQvrlCompress&, TlzhFileStats& s) { finished = s.Finished; };
  c.CopyOneFile(src, dst);
  EXPECT_EQ(Bytes(dst), Bytes(src));
  EXPECT_TRUE(finished);
  // The copy keeps the source's date to the second.
  EXPECT_TRUE(SameSecond(*Files().FileDate(dst), *Files().FileDate(src)));

  // An existing target under owNever stays, and the copy still finishes.
  Write(dst, "kept");
  c.Overwrite = owNever;
  finished = false;
  c.CopyOneFile(src, dst);
  EXPECT_EQ(Bytes(dst), "kept");
  EXPECT_TRUE(finished);
  // Restores owAlways so the aborted copy below is not skipped.
  c.Overwrite = owAlways;

  const std::string dst2 = Path(dir, "dst2.bin");
  c.OnStatus = [&](TQvrlCompress& self, TlzhFileStats& s) {
    // Abort is raised at 16,384 bytes copied. Abort stays set afterward, and no partial dst2 is
    // left.
    if (s.FileDone >= 16384) self.Abort = true;
  };
  c.CopyOneFile(src, dst2);
  EXPECT_TRUE(c.Abort);
  EXPECT_FALSE(Files().Exists(dst2));
}

TEST(QvrlCompress, PercentRoundsHalfToEvenAndZeroOnAZeroDivisor) {
  const struct {
    double part, whole;
    int expected;
  } cases[] = {{1, 2, 50}, {1, 8, 12}, {3, 8, 38}, {5, 1000, 0}, {15, 1000, 2}, {25, 1000, 2}, {7, 0, 0}, {0, 0, 0}, {1000, 1, 255}};
  for (const auto& c : cases) EXPECT_EQ(Percent(c.part, c.whole), c.expected) << c.part << "/" << c.whole;
}

TEST(QvrlCompress, StatsUseEachEntrysOwnPackedSize) {
  TempFolder dir;
  const std::string a = Path(dir, "a.bin"), b = Path(dir, "b.bin"), arc = Path(dir, "files.1");
  Write(a, Content(50000, 1));
  Write(b, std::string(50000, 'b'));
  Pack(arc, {a, b});
  TQvrlCompress x;
  x.SetCompressedFile(arc);
  TlzhFileStats s;
  x.GetFileStats(1, s);
  const archive::HeaderRecord& h = x.Headers().GetFileHeaders(1).Record;
  // Data offsets are inclusive at both ends, hence the plus one.
  EXPECT_EQ(s.PackedSize, h.data_end - h.data_start + 1);
  EXPECT_LT(s.PackRatio, 5);  // 50,000 equal bytes pack to a few hundred
  // The total is the archive's length less the 5 leading bytes and two 172-byte headers, which is
  // both streams together.
  EXPECT_EQ(s.TotalPackedSize, static_cast<std::int32_t>(Bytes(arc).size()) - 5 - 2 * 172);
}

}  // namespace

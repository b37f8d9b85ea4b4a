// The archive's byte codec: header and tail fields at their offsets, and the
// readers' refusals of damaged input (each a table of cases).
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "velk/formats/setup_archive.h"

namespace {

using namespace velk::archive;

// Gives every field a distinct value, with the path and version at their longest accepted lengths
// (100 and 20). This lets each value be found at its offset, and one more character passes the
// limit.
HeaderRecord Sample() {
  HeaderRecord h;
  h.list_index = 3;
  h.file_date = 45000.5;
  h.last_disk = 2;
  h.data_end = 0x01020304;
  h.source_path = std::string(100, 'p');
  h.next_header = 777;
  h.file_size = 123456;
  h.data_start = 177;
  h.archive_size_after = 999;
  h.first_disk = 1;
  h.entry_id = 2000;
  h.file_version = std::string(20, '9');
  return h;
}

// The header is a fixed block: the list index at 0, the date as an 8-byte double at 4, the last
// disk byte at 12 and data end at 16. The path is a length byte at 20 followed by its characters.
// 32-bit fields sit at 124 to 136 and 144, the first disk byte at 140, and the version's length
// byte at 148.
TEST(ArchiveCodec, HeaderFieldsSitAtTheirOffsetsWithZeroPads) {
  const HeaderRecord h = Sample();
  const HeaderBytes b = EncodeHeader(h);
  EXPECT_EQ(GetInt32(&b[0]), 3);
  double date;
  std::memcpy(&date, &b[4], 8);  // unaligned, little-endian on both targets
  EXPECT_EQ(date, 45000.5);
  EXPECT_EQ(b[12], 2);
  EXPECT_EQ(GetInt32(&b[16]), 0x01020304);
  EXPECT_EQ(b[20], 100);
  EXPECT_EQ(b[21], 'p');
  EXPECT_EQ(GetInt32(&b[124]), 777);
  EXPECT_EQ(GetInt32(&b[128]), 123456);
  EXPECT_EQ(GetInt32(&b[132]), 177);
  EXPECT_EQ(GetInt32(&b[136]), 999);
  EXPECT_EQ(b[140], 1);
  EXPECT_EQ(GetInt32(&b[144]), 2000);
  EXPECT_EQ(b[148], 20);
  // The bytes after one-byte fields and after the path, and 169 to 171 after the version, are
  // written as zero.
  for (int pad : {13, 14, 15, 121, 122, 123, 141, 142, 143, 169, 170, 171}) EXPECT_EQ(b[pad], 0) << pad;

  // Decoding gives back the strings, the double date and the 32-bit fields unchanged.
  const HeaderRecord back = DecodeHeader(b.data());
  EXPECT_EQ(back.source_path, h.source_path);
  EXPECT_EQ(back.file_version, h.file_version);
  EXPECT_EQ(back.file_date, h.file_date);
  EXPECT_EQ(back.entry_id, 2000);
  EXPECT_EQ(back.data_end, h.data_end);
}

// Encoding throws std::length_error when a string is too long. Decoding throws ArchiveError when a
// stored length byte says 101 or 21.
TEST(ArchiveCodec, StringsOverTheirLimitsAreRefusedBothWays) {
  HeaderRecord h = Sample();
  h.source_path += "x";
  EXPECT_THROW(EncodeHeader(h), std::length_error);
  h = Sample();
  h.file_version += "x";
  EXPECT_THROW(EncodeHeader(h), std::length_error);

  HeaderBytes b = EncodeHeader(Sample());
  b[20] = 101;
  EXPECT_THROW(DecodeHeader(b.data()), ArchiveError);
  b = EncodeHeader(Sample());
  b[148] = 21;
  EXPECT_THROW(DecodeHeader(b.data()), ArchiveError);
}

// FileNamePart keeps what follows the last backslash, slash or colon. A path ending in a separator
// leaves an empty name, which is unusable like "." and ".."; "..a" is usable.
TEST(ArchiveCodec, FileNamePartAndUsableNames) {
  EXPECT_EQ(FileNamePart("C:\\dir\\velkapp.exe"), "velkapp.exe");
  EXPECT_EQ(FileNamePart("dir/sub/a.txt"), "a.txt");
  EXPECT_EQ(FileNamePart("A:name"), "name");
  EXPECT_EQ(FileNamePart("plain"), "plain");
  for (const char* bad : {"", ".", ".."}) EXPECT_FALSE(IsUsableFileName(bad)) << bad;
  EXPECT_TRUE(IsUsableFileName("..a"));
  EXPECT_FALSE(IsUsableFileName(FileNamePart("C:\\dir\\")));
}

// Device names match in any case, with any extension after the first dot and with blanks before
// it. The bytes 0xB9 and 0xB3 after COM or LPT count as device numbers, while 0xB4 does not. COM0,
// COM10, a bare LPT, longer bases and a leading dot are ordinary names.
TEST(ArchiveCodec, DeviceNamesInAnyCaseAndWithAnyExtension) {
  const std::pair<const char*, bool> names[] = {
      {"NUL", true},        {"nul", true},         {"Con.txt", true},     {"aux.tar.gz", true},
      {"PRN", true},        {"com1", true},        {"COM9.log", true},    {"lpt1", true},
      {"LPT9.txt", true},   {"nul ", true},        {"NUL .txt", true},    {"NUL.", true},
      {"com\xB9", true},    {"LPT\xB3.txt", true},
      {"COM0", false},      {"com10", false},      {"LPT", false},        {"console", false},
      {"nul_x.txt", false}, {"xnul", false},       {"CONx.txt", false},   {"com1x", false},
      {".nul", false},      {"auxiliar1.db", false}, {"com\xB4", false},
  };
  for (const auto& [name, device] : names) {
    EXPECT_EQ(IsDeviceName(name), device) << name;
    // Every name here is usable exactly when it is not a device name.
    EXPECT_EQ(IsUsableFileName(name), !device) << name;
  }
}

TEST(ArchiveCodec, TailCountsOnlyWithItsMarkerAndOrderedOffsets) {
  const std::int64_t file = 10000;
  // The four offsets are the loader's first and last byte and the main archive's first and last.
  // The main archive may end at file − 57, while file − 56 counts as running into the tail.
  const SelfExtractTail good{4000, 5999, 6000, file - 57};
  SelfExtractTail read;
  auto bytes = EncodeTail(good);
  ASSERT_TRUE(ReadTail(bytes.data(), kTailSize, file, read));
  EXPECT_EQ(read.loader_first, 4000);
  EXPECT_EQ(read.main_last, file - 57);
  // The tail opens with a length byte of 14 and the 14-character marker, and bytes 32 to 55 are
  // zero.
  EXPECT_EQ(bytes[0], 14);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&bytes[1]), 14), "SELFEXTRACTING");
  for (int i = 32; i < 56; ++i) EXPECT_EQ(bytes[i], 0);

  // No main archive: offsets 24 and 28 stay zero.
  auto loader_only = EncodeTail({4000, 5999, 0, 0});
  // Both main offsets at zero mean there is no main archive, and HasMain reports false.
  ASSERT_TRUE(ReadTail(loader_only.data(), kTailSize, file, read));
  EXPECT_FALSE(read.HasMain());

  // Each case breaks one ordering rule: a start below zero, a loader or main range reversed, main
  // starting before the loader ends, main reaching the tail, or the loader past the file.
  struct Case {
    const char* what;
    SelfExtractTail tail;
    std::int64_t file_size;
  } cases[] = {
      {"loader reversed", {5999, 4000, 6000, 9000}, file},
      {"negative start", {-1, 10, 6000, 9000}, file},
      {"main before loader ends", {4000, 5999, 5999, 9000}, file},
      {"main reversed", {4000, 5999, 9000, 6000}, file},
      {"main runs into the tail", {4000, 5999, 6000, int(file - 56)}, file},
      {"loader past the file", {4000, 20000, 0, 0}, file},
  };
  for (const Case& c : cases) {
    auto b = EncodeTail(c.tail);
    EXPECT_FALSE(ReadTail(b.data(), kTailSize, c.file_size, read)) << c.what;
  }
  std::uint8_t zeros[kTailSize] = {};
  // Without the marker the tail is refused.
  EXPECT_FALSE(ReadTail(zeros, kTailSize, file, read)) << "all zero";
  // A 40-byte file cannot hold a tail, whatever its bytes.
  EXPECT_FALSE(ReadTail(bytes.data(), 40, 40, read)) << "file shorter than a tail";
}

// A small well-formed one-file archive of the given contents.
std::vector<std::uint8_t> Build(const std::vector<std::string>& contents) {
  // Each archive opens with the count area, whose first four bytes hold the entry count, followed
  // for each entry by its encoded header and its zlib stream packed at level 9.
  std::vector<std::uint8_t> out(kCountSize);
  PutInt32(out.data(), static_cast<std::int32_t>(contents.size()));
  for (std::size_t i = 0; i < contents.size(); ++i) {
    uLongf size = compressBound(contents[i].size());
    std::vector<std::uint8_t> packed(size);
    compress2(packed.data(), &size, reinterpret_cast<const Bytef*>(contents[i].data()), contents[i].size(), 9);
    packed.resize(size);
    HeaderRecord h;
    h.list_index = 1;
    h.source_path = "C:\\src\\file" + std::to_string(i) + ".bin";
    h.file_size = static_cast<std::int32_t>(contents[i].size());
    const std::int32_t at = static_cast<std::int32_t>(out.size());
    // data_end is inclusive. So an entry of n packed bytes whose header sits at a spans a +
    // kHeaderSize to a + kHeaderSize + n − 1, and the next header starts at data_end + 1.
    h.data_start = at + kHeaderSize;
    h.data_end = h.data_start + static_cast<std::int32_t>(packed.size()) - 1;
    h.next_header = h.data_end + 1;
    // archive_size_after is set to where the next header would start.
    h.archive_size_after = h.next_header;
    const HeaderBytes b = EncodeHeader(h);
    out.insert(out.end(), b.begin(), b.end());
    out.insert(out.end(), packed.begin(), packed.end());
  }
  return out;
}

std::string InflateAll(const std::vector<std::uint8_t>& archive, const HeaderRecord& h) {
  MemorySource source(archive.data(), archive.size());
  std::string out;
  // Each chunk the inflater hands over is appended in order, so out ends as the whole entry.
  InflateEntry(source, 0, h, [&](const std::uint8_t* p, std::size_t n) { out.append(reinterpret_cast<const char*>(p), n); });
  return out;
}

TEST(ArchiveReader, ReadsEveryHeaderAndInflatesEachEntry) {
  const std::vector<std::string> contents = {"", "x", std::string(70000, 'a'), "hello"};
  const auto archive = Build(contents);
  MemorySource source(archive.data(), archive.size());
  const HeaderBlock block = ReadHeaderBlock(source, 0);
  ASSERT_EQ(block.headers.size(), contents.size());
  // Every entry inflates back to its contents, including the empty one and the 70000-byte run.
  for (std::size_t i = 0; i < contents.size(); ++i) EXPECT_EQ(InflateAll(archive, block.headers[i]), contents[i]);
}

// Damaging one field of an otherwise good archive.
TEST(ArchiveReader, RefusesDamagedHeaderBlocks) {
  const auto good = Build({"first entry", "second entry"});
  // The count takes four bytes and a flag byte follows at 4, so the first header starts at 5. Its
  // next_header field, at 5 + 124, gives where the second header starts.
  const std::int32_t second = GetInt32(&good[5 + 124]);  // the first header's NextHeader
  struct Case {
    const char* what;
    std::size_t at;
    std::int32_t value;
    bool byte;
  } cases[] = {
      {"count 0", 0, 0, false},
      {"count -1", 0, -1, false},
      {"count 10^6", 0, 1000000, false},
      {"count one more than room", 0, 3, false},
      {"flag 2", 4, 2, true},
      {"path length 101", 5 + 20, 101, true},
      {"version length 21", 5 + 148, 21, true},
      {"next header backwards", 5 + 124, 5, false},
      {"next header past the end", 5 + 124, 100000, false},
      {"data start after data end + 1", 5 + 132, 5000, false},
      {"data start negative", 5 + 132, -7, false},
      {"data end past the archive", 5 + 16, 100000, false},
      {"negative size", 5 + 128, -1, false},
      {"disk numbers in a one-file archive", 5 + 140, 1, true},
      {"second header backwards", static_cast<std::size_t>(second) + 124, 5, false},
  };
  // Each case damages one byte or one 32-bit field of a fresh copy, and reading the block must
  // throw ArchiveError.
  for (const Case& c : cases) {
    auto bad = good;
    if (c.byte)
      bad[c.at] = static_cast<std::uint8_t>(c.value);
    else
      PutInt32(&bad[c.at], c.value);
    MemorySource source(bad.data(), bad.size());
    EXPECT_THROW(ReadHeaderBlock(source, 0), ArchiveError) << c.what;
  }
  // Truncations at every header boundary and inside the data.
  for (std::size_t cut : {std::size_t{0}, std::size_t{4}, std::size_t{5 + 171}, good.size() - 1}) {
    std::vector<std::uint8_t> bad(good.begin(), good.begin() + static_cast<long>(cut));
    MemorySource source(bad.data(), bad.size());
    EXPECT_THROW(ReadHeaderBlock(source, 0), ArchiveError) << "cut at " << cut;
  }
}

TEST(ArchiveReader, ReadsAtAnOffsetAndNeverOutsideTheArchive) {
  const auto archive = Build({"payload"});
  // The archive sits after 1000 filler bytes, while its stored offsets count from its own start.
  // The reader must therefore add the base it is given.
  std::vector<std::uint8_t> file(1000 + archive.size(), 0xEE);
  std::copy(archive.begin(), archive.end(), file.begin() + 1000);
  MemorySource source(file.data(), file.size());
  const HeaderBlock block = ReadHeaderBlock(source, 1000);
  ASSERT_EQ(block.headers.size(), 1u);
  EXPECT_EQ(block.headers[0].source_path, "C:\\src\\file0.bin");
  // The third argument gives the archive's length, and one byte short of its real size is refused.
  // A start at 5000 lies past the file's end.
  EXPECT_THROW(ReadHeaderBlock(source, 1000, static_cast<std::int64_t>(archive.size()) - 1), ArchiveError);
  EXPECT_THROW(ReadHeaderBlock(source, 5000), ArchiveError);
}

// InflateEntry must produce exactly file_size bytes. The stream must end exactly at data_end, and
// corrupted data is refused.
TEST(BoundedInflate, StopsAtTheSizeAndAtTheDataEnd) {
  const auto good = Build({std::string(100000, 'z')});
  MemorySource source(good.data(), good.size());
  const HeaderRecord h = ReadHeaderBlock(source, 0).headers[0];
  auto run = [&](HeaderRecord x, const std::vector<std::uint8_t>& bytes) {
    MemorySource s(bytes.data(), bytes.size());
    std::size_t total = 0;
    InflateEntry(s, 0, x, [&](const std::uint8_t*, std::size_t n) { total += n; });
    return total;
  };
  EXPECT_EQ(run(h, good), 100000u);
  HeaderRecord small = h;
  small.file_size = 99999;  // output passes the stored size
  EXPECT_THROW(run(small, good), ArchiveError);
  HeaderRecord large = h;
  large.file_size = 100001;
  EXPECT_THROW(run(large, good), ArchiveError);
  HeaderRecord short_data = h;
  short_data.data_end -= 3;  // the stream has not ended at DataEnd
  EXPECT_THROW(run(short_data, good), ArchiveError);
  auto longer = good;
  longer.push_back(0);
  HeaderRecord long_data = h;
  long_data.data_end += 1;  // bytes left over after the stream's end
  EXPECT_THROW(run(long_data, longer), ArchiveError);
  auto flipped = good;
  // Flipping a byte inside the compressed data must throw rather than yield altered output.
  flipped[static_cast<std::size_t>(h.data_start) + 20] ^= 0xFF;
  EXPECT_THROW(run(h, flipped), ArchiveError);
}

TEST(ArchiveDates, DayCountsRoundTripOnTheSecond) {
  const CivilTime t{2024, 2, 29, 13, 45, 58};
  const double days = DayCountFromCivil(t);
  // A day count is a whole day number plus the time as a fraction of a day. Here that is 45351
  // plus 49558 / 86400 for 13:45:58.
  EXPECT_NEAR(days, 45351 + (13 * 3600 + 45 * 60 + 58) / 86400.0, 1e-9);
  CivilTime back;
  ASSERT_TRUE(CivilFromDayCount(days, back));
  EXPECT_EQ(back.year, 2024);
  EXPECT_EQ(back.month, 2);
  EXPECT_EQ(back.day, 29);
  EXPECT_EQ(back.hour, 13);
  EXPECT_EQ(back.minute, 45);
  EXPECT_EQ(back.second, 58);
  // Day 0 is the civil time given here.
  EXPECT_EQ(DayCountFromCivil({1899, 12, 30, 0, 0, 0}), 0.0);
  // A huge count, a very negative one and NaN have no civil time and are refused.
  for (double bad : {1e300, -1e9, std::nan("")}) EXPECT_FALSE(CivilFromDayCount(bad, back)) << bad;
}

}  // namespace

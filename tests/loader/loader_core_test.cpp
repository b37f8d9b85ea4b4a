// The loader's core: its headers with the loader's limits, the inflate of an
// entry with its checks and progress, the file date, and the installer's
// command line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "kit.h"
#include "velk/loader/loader_core.h"

namespace {

using namespace velk::loader;
using velk::test::BuildKit;
using velk::test::Kit;
using velk::test::KitFile;

// Makes the same pseudo-random text for the same size and seed, using xorshift steps on a state
// mixed from the seed. Positions with i % 7 below 4 get one of the letters a to d, and the other
// three get a raw low byte of the state. For example, bytes 0 to 3 are letters and bytes 4 to 6
// are raw, so the data packs part of the way but not fully.
std::string Text(std::size_t size, std::uint32_t seed) {
  std::string out(size, '\0');
  std::uint32_t x = seed * 2654435761u + 1;
  for (std::size_t i = 0; i < size; ++i) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    out[i] = static_cast<char>(i % 7 < 4 ? 'a' + x % 4 : x);
  }
  return out;
}

// Owns a copy of the bytes and a MemorySource over that copy. data is declared before source, so
// it is built first and the source points at a string that already exists; swapping their order
// would break this.
struct Memory {
  explicit Memory(const std::string& bytes)
      : data(bytes), source(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()) {}
  std::string data;
  archive::MemorySource source;
};

// Runs the action and returns the LoaderError message it throws, or "<no error>" if it throws
// nothing. Other exception types are not caught and pass through to the test.
std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const LoaderError& e) {
    return e.what();
  }
  return "<no error>";
}

// Entry i is named C:\kit\f<i>.bin and holds 100 + i bytes of Text seeded with i. So entry 49
// holds 149 bytes, which the fifty-entry test checks.
std::vector<KitFile> Files(int n) {
  std::vector<KitFile> files;
  for (int i = 0; i < n; ++i) files.push_back({"C:\\kit\\f" + std::to_string(i) + ".bin", Text(100 + i, i)});
  return files;
}

TEST(LoaderHeaders, CountFlagAndFieldsGiveTheLoadersMessages) {
  struct Case {
    const char* what;
    std::string archive;
    std::string message;
  };
  // Takes the kit by value, so each case changes its own copy of `one` and returns the damaged
  // bytes.
  auto with = [](Kit kit, const std::function<void(Kit&)>& change) {
    change(kit);
    return kit.bytes;
  };
  const Kit one = BuildKit(Files(1));
  const Case cases[] = {
      {"three bytes", std::string(3, '\1'), text::CountUnreadable()},
      {"51 entries", BuildKit(Files(51)).bytes, text::TooManyFiles()},
      {"count without flag", one.bytes.substr(0, 4), text::FlagUnreadable()},
      {"count 0", BuildKit(Files(1), 0).bytes, text::NoFiles()},
      {"count -5", BuildKit(Files(1), -5).bytes, text::NoFiles()},
      {"count past the headers", BuildKit(Files(2), 3).bytes, text::HeaderUnreadable()},
      {"name empty", with(one, [](Kit& k) { k.headers[0].source_path = "C:\\kit\\"; k.Store(0); }),
       text::HeaderUnreadable()},
      {"name ..", with(one, [](Kit& k) { k.headers[0].source_path = "C:\\kit\\.."; k.Store(0); }),
       text::HeaderUnreadable()},
      {"name .", with(one, [](Kit& k) { k.headers[0].source_path = "a:."; k.Store(0); }), text::HeaderUnreadable()},
      {"path length byte over 100",
       with(one, [](Kit& k) { k.bytes[static_cast<std::size_t>(k.positions[0]) + 20] = char(101); }),
       text::HeaderUnreadable()},
      {"data past the archive", with(one, [](Kit& k) { k.headers[0].data_end += 1; k.headers[0].next_header += 1;
                                                        // data_end and next_header move together, so the
                                                        // header stays consistent, but the data now ends one
                                                        // byte past the end of the archive.
                                                        k.Store(0); }),
       text::HeaderUnreadable()},
      {"data before the header", with(one, [](Kit& k) { k.headers[0].data_start = 2; k.Store(0); }),
       text::HeaderUnreadable()},
      {"headers together", with(one, [](Kit& k) { k.bytes[4] = 1; }), text::HeaderUnreadable()},
  };
  // Each case is read with ReadEntries alone, and its description is printed when the message does
  // not match.
  for (const Case& c : cases) {
    Memory m(c.archive);
    EXPECT_EQ(ErrorOf([&] { ReadEntries(m.source); }), c.message) << c.what;
  }
}

// Fifty entries are accepted while fifty-one give TooManyFiles. A name is the part after the last
// slash, backslash or drive colon, so "setup.exe", "D:/build/kit/IDAPINST.DLL" and "C:dados.bin"
// give setup.exe, IDAPINST.DLL and dados.bin.
TEST(LoaderHeaders, FiftyEntriesAreReadWithTheirNames) {
  std::vector<KitFile> files = Files(50);
  files[0].source_path = "setup.exe";
  files[1].source_path = "D:/build/kit/IDAPINST.DLL";
  files[2].source_path = "C:dados.bin";
  Memory m(BuildKit(files).bytes);
  const std::vector<Entry> entries = ReadEntries(m.source);
  ASSERT_EQ(entries.size(), 50u);
  EXPECT_EQ(entries[0].name, "setup.exe");
  EXPECT_EQ(entries[1].name, "IDAPINST.DLL");
  EXPECT_EQ(entries[2].name, "dados.bin");
  EXPECT_EQ(entries[49].name, "f49.bin");
  EXPECT_EQ(entries[49].header.file_size, 149);
}

TEST(LoaderArchive, TailGivesTheArchiveInsideTheProgramFile) {
  const Kit kit = BuildKit(Files(2));
  const std::string program(1000, 'P');
  const std::string file = velk::test::SelfExtracting(program, kit.bytes);
  // SelfExtracting writes the tail as the last 56 bytes of the file.
  const auto* last = reinterpret_cast<const std::uint8_t*>(file.data() + file.size() - 56);
  // SpanFromTail reads the archive offsets from the tail bytes and checks them against the file
  // size. Here first is the program's length, 1000, and the size is the archive's length.
  const auto span = SpanFromTail(last, 56, static_cast<std::int64_t>(file.size()));
  ASSERT_TRUE(span);
  EXPECT_EQ(span->first, 1000);
  EXPECT_EQ(span->size, static_cast<std::int64_t>(kit.bytes.size()));
  Memory m(file);
  // The window shows only the span, so ReadEntries sees offsets counted from the start of the
  // archive, just as it does for a separate archive.
  ArchiveWindow window(m.source, span->first, span->size);
  EXPECT_EQ(ReadEntries(window).size(), 2u);

  // A short file, one without the marker and offsets out of order or into
  // the tail have no tail.
  EXPECT_FALSE(SpanFromTail(last, 40, 40));
  EXPECT_FALSE(SpanFromTail(reinterpret_cast<const std::uint8_t*>(program.data()), 56, 1000));
  const auto size = static_cast<std::int32_t>(file.size());
  // The bad pairs are a negative first offset, an end before the first offset, and an end at size
  // - 56, which is the tail's own first byte.
  const std::pair<std::int32_t, std::int32_t> bad[] = {{-1, 1000}, {1000, 999}, {1000, size - 56}};
  for (const auto& [first, end] : bad) {
    const auto tail = archive::EncodeTail({first, end, 0, 0});
    EXPECT_FALSE(SpanFromTail(tail.data(), 56, size)) << first << " " << end;
  }
}

// A PE program of two sections at 0x200 (0x200 bytes) and 0x400 (0x100),
// with symbols and a certificate when asked.
struct FakeProgram {
  // A zero symbols_at means the image has no symbol table, and a zero certificate_size means it
  // has no certificate.
  std::uint32_t symbols_at = 0, symbols = 0, strings = 0;
  std::uint32_t certificate_at = 0, certificate_size = 0;

  // Uses the standard PE offsets. e_lfanew at 0x3C points to the signature at 0x80, and the file
  // header after it holds the section count at 0x86 and the symbol pointer and count at 0x8C and
  // 0x90. The PE32 optional header follows at 0x98. Its security data directory, entry 4, holds
  // the certificate offset and size. The section table comes right after the optional header, with
  // 40-byte entries that keep the raw size at +16 and the raw pointer at +20.
  std::string Bytes() const {
    std::string b(0x500, '\0');
    auto put16 = [&b](std::size_t at, std::uint32_t v) { b[at] = char(v & 0xFF), b[at + 1] = char(v >> 8 & 0xFF); };
    auto put32 = [&](std::size_t at, std::uint32_t v) { put16(at, v & 0xFFFF), put16(at + 2, v >> 16); };
    b[0] = 'M', b[1] = 'Z';
    put32(0x3C, 0x80);
    b.replace(0x80, 4, std::string("PE\0\0", 4));
    put16(0x86, 2);               // sections
    put32(0x8C, symbols_at);
    put32(0x90, symbols);
    put16(0x94, 224);             // the PE32 optional header
    put16(0x98, 0x10B);
    put32(0x98 + 92, 16);         // data directories
    put32(0x98 + 96 + 4 * 8, certificate_at);
    put32(0x98 + 96 + 4 * 8 + 4, certificate_size);
    const std::size_t table = 0x98 + 224;
    put32(table + 16, 0x200), put32(table + 20, 0x200);
    put32(table + 40 + 16, 0x100), put32(table + 40 + 20, 0x400);
    if (symbols_at) {
      // The symbol table is made of 18-byte records, and the string table after it starts with its
      // own 4-byte size. The buffer grows once to write that size and again to the full string
      // length; for example, 0x500 + 3 * 18 + 12 = 0x542.
      b.resize(symbols_at + symbols * 18 + 4);
      put32(symbols_at + symbols * 18, strings);
      b.resize(symbols_at + symbols * 18 + strings);
    }
    if (certificate_size) b.resize(certificate_at + certificate_size);
    return b;
  }
};

std::optional<std::int64_t> EndOf(const std::string& bytes) {
  Memory m(bytes);
  return ProgramEnd(m.source);
}

TEST(LoaderOwnFile, TheProgramEndsAfterItsSectionsSymbolsAndCertificate) {
  // With no symbols and no certificate, the end is the end of the last section: 0x400 + 0x100 =
  // 0x500.
  EXPECT_EQ(EndOf(FakeProgram{}.Bytes()), 0x500);
  EXPECT_EQ(EndOf(FakeProgram{0x500, 3, 12}.Bytes()), 0x500 + 3 * 18 + 12);
  // The certificate ends at 0x600 + 0x80 = 0x680, past the strings, so it sets the end.
  EXPECT_EQ(EndOf(FakeProgram{0x500, 3, 12, 0x600, 0x80}.Bytes()), 0x680);
  // Headers that can't be read tell nothing.
  std::string program = FakeProgram{}.Bytes();
  // Each damage copies the intact image first and must make ProgramEnd return nothing.
  const struct {
    const char* what;
    std::function<void(std::string&)> damage;
  } unreadable[] = {
      {"no MZ", [](std::string& b) { b[0] = 'X'; }},
      {"no PE", [](std::string& b) { b[0x81] = 'X'; }},
      {"PE header past the end", [](std::string& b) { b[0x3D] = 0x7F; }},
      {"section table past the end", [](std::string& b) { b.resize(0x98 + 224 + 50); }},
      {"strings past the end", [](std::string& b) { b = FakeProgram{0x500, 3, 12}.Bytes().substr(0, 0x500 + 3 * 18 + 2); }},
  };
  for (const auto& c : unreadable) {
    std::string bytes = program;
    c.damage(bytes);
    EXPECT_FALSE(EndOf(bytes)) << c.what;
  }
}

TEST(LoaderOwnFile, ACutOrMisplacedTailIsADamagedDownloadAndABareProgramHasNone) {
  const std::string program = FakeProgram{0x500, 3, 12}.Bytes();
  const std::string whole = velk::test::SelfExtracting(program, BuildKit(Files(2)).bytes);
  const auto size = static_cast<std::int32_t>(whole.size());
  // Replaces the real 56-byte tail with one holding the given offsets, leaving the length of the
  // file unchanged.
  auto misplaced = [&](std::int32_t first, std::int32_t last) {
    const auto tail = archive::EncodeTail({first, last, 0, 0});
    return whole.substr(0, whole.size() - 56) + std::string(reinterpret_cast<const char*>(tail.data()), 56);
  };
  using Kind = TailFinding::Kind;
  const struct {
    const char* what;
    std::string file;
    Kind kind;
  } cases[] = {
      {"whole", whole, Kind::Archive},
      {"cut in the tail", whole.substr(0, whole.size() - 20), Kind::Damaged},
      {"cut in the archive", whole.substr(0, program.size() + 300), Kind::Damaged},
      {"one byte after the program", program + "x", Kind::Damaged},
      {"tail past the end", misplaced(static_cast<std::int32_t>(program.size()), size + 100), Kind::Damaged},
      {"tail before the file", misplaced(-5, size - 57), Kind::Damaged},
      {"bare program", program, Kind::None},
      {"no PE headers and no tail", std::string(5000, 'x'), Kind::None},
  };
  for (const auto& c : cases) {
    Memory m(c.file);
    // A file shorter than 56 bytes passes all of its bytes as the tail candidate. ProgramEnd is
    // passed as it is, so a file without PE headers gives no end. Bytes left over after a known
    // program end, without a valid tail, count as Damaged, while a bare program or a file with
    // neither headers nor a tail counts as None.
    const std::size_t n = std::min<std::size_t>(c.file.size(), 56);
    const TailFinding found =
        FindArchiveInTail(reinterpret_cast<const std::uint8_t*>(c.file.data() + c.file.size() - n),
                          static_cast<std::int64_t>(n), m.source.Size(), ProgramEnd(m.source));
    EXPECT_EQ(found.kind, c.kind) << c.what;
    if (found.kind == Kind::Archive) {
      EXPECT_EQ(found.span.first, static_cast<std::int64_t>(program.size()));
    }
  }
}

// A file that stops answering partway: a failing disk.
class FailingSource : public archive::ByteSource {
 public:
  FailingSource(const std::string& bytes, std::int64_t fail_from) : bytes_(bytes), fail_from_(fail_from) {}
  std::size_t ReadAt(std::int64_t position, void* buffer, std::size_t size) override {
    // Any read that reaches fail_from_ returns 0 bytes, as a failing disk would, and earlier reads
    // are copied from the string. bytes_ is a reference, so that string must outlive the source.
    if (position + static_cast<std::int64_t>(size) > fail_from_) return 0;
    std::memcpy(buffer, bytes_.data() + position, size);
    return size;
  }
  std::int64_t Size() override { return static_cast<std::int64_t>(bytes_.size()); }

 private:
  const std::string& bytes_;
  std::int64_t fail_from_;
};

struct Unpacked {
  std::string data;
  std::vector<std::size_t> blocks;
  std::vector<int> positions;
};

// One Progress covers all the entries, so the percentage keeps rising across them. The writer
// appends each block and returns true to go on; the destination path is only passed along.
Unpacked UnpackAll(archive::ByteSource& source, const std::vector<Entry>& entries) {
  Unpacked out;
  Progress progress(entries);
  for (const Entry& e : entries)
    UnpackEntry(
        source, e, "C:\\t\\" + e.name,
        [&](const std::uint8_t* b, std::size_t n) {
          out.data.append(reinterpret_cast<const char*>(b), n);
          out.blocks.push_back(n);
          return true;
        },
        progress, [&](int p) { out.positions.push_back(p); });
  return out;
}

TEST(LoaderUnpack, EntriesComeBackWholeInBlocksWithRisingProgress) {
  // 300 kB of noise spans several input chunks and many output blocks.
  std::vector<KitFile> files = {{"setup.exe", Text(300000, 1)}, {"vazio.txt", ""}, {"b.txt", Text(5000, 2)}};
  Memory m(BuildKit(files).bytes);
  const std::vector<Entry> entries = ReadEntries(m.source);
  const Unpacked out = UnpackAll(m.source, entries);
  // The empty entry adds nothing to the output, so the joined data is the first and third entries.
  EXPECT_EQ(out.data, files[0].data + files[2].data);
  for (std::size_t n : out.blocks) EXPECT_LE(n, kOutputBlock);
  ASSERT_FALSE(out.positions.empty());
  EXPECT_TRUE(std::is_sorted(out.positions.begin(), out.positions.end()));
  EXPECT_EQ(out.positions.back(), 100);
  // Progress must start below 5 and finish at exactly 100, rising along the way.
  EXPECT_LT(out.positions.front(), 5);
}

TEST(LoaderUnpack, ADamagedEntryIsRefused) {
  struct Case {
    const char* what;
    std::function<void(Kit&)> damage;
  };
  // Each damage hits only the middle entry. The headers must still read without error, so the
  // failure appears only when unpacking, as EntryDamaged naming dados.bin. compress2 writes a zlib
  // stream that ends in its checksum, which is why the last data byte is that checksum.
  const Case cases[] = {
      {"stream cut short", [](Kit& k) { k.Truncate(1, 3); }},
      {"a data byte flipped",
       [](Kit& k) { k.bytes[static_cast<std::size_t>(k.headers[1].data_start) + 40] ^= 0x10; }},
      {"checksum byte flipped", [](Kit& k) { k.bytes[static_cast<std::size_t>(k.headers[1].data_end)] ^= 1; }},
      {"size one too large", [](Kit& k) { k.headers[1].file_size += 1; k.Store(1); }},
      {"size one too small", [](Kit& k) { k.headers[1].file_size -= 1; k.Store(1); }},
      {"bytes after the stream", [](Kit& k) {
         // One more byte inside DataEnd, taken from the next header's room.
         k.bytes.insert(static_cast<std::size_t>(k.headers[1].data_end) + 1, 1, '\0');
         k.headers[1].data_end += 1, k.headers[1].next_header += 1, k.Store(1);
         for (std::size_t i = 2; i < k.headers.size(); ++i) {
           k.positions[i] += 1, k.headers[i].data_start += 1, k.headers[i].data_end += 1;
           k.headers[i].next_header += 1, k.Store(i);
         }
       }},
  };
  for (const Case& c : cases) {
    Kit kit = BuildKit({{"setup.exe", Text(2000, 3)}, {"dados.bin", Text(20000, 4)}, {"c.txt", "c"}});
    c.damage(kit);
    Memory m(kit.bytes);
    std::vector<Entry> entries;
    ASSERT_EQ(ErrorOf([&] { entries = ReadEntries(m.source); }), "<no error>") << c.what;
    EXPECT_EQ(ErrorOf([&] { UnpackAll(m.source, entries); }), text::EntryDamaged("dados.bin")) << c.what;
  }
}

TEST(LoaderUnpack, ReadAndWriteFailuresGiveTheirMessages) {
  const Kit kit = BuildKit({{"setup.exe", Text(200000, 5)}});
  Memory m(kit.bytes);
  const std::vector<Entry> entries = ReadEntries(m.source);

  // Reads fail from 70000 bytes into the packed data of the 200000-byte entry, so the failure
  // lands in the middle of the inflate and gives DiskUnreadable.
  FailingSource failing(kit.bytes, kit.headers[0].data_start + 70000);
  ArchiveWindow window(failing, 0, static_cast<std::int64_t>(kit.bytes.size()));
  EXPECT_EQ(ErrorOf([&] { UnpackAll(window, entries); }), text::DiskUnreadable());

  Progress progress(entries);
  int blocks = 0;
  EXPECT_EQ(ErrorOf([&] {
              UnpackEntry(
                  m.source, entries[0], "C:\\Temp\\zov1\\setup.exe",
                  [&](const std::uint8_t*, std::size_t) { return ++blocks < 3; }, progress, nullptr);
            }),
            "Carregador: Não foi possível escrever no arquivo\nC:\\Temp\\zov1\\setup.exe\nProvavelmente o disco "
            "está cheio.");
  EXPECT_EQ(blocks, 3);
}

TEST(LoaderDate, FileDatesInsideTheFileSystemsRangeOnly) {
  struct Case {
    archive::CivilTime at;
    bool kept;
  };
  // The edges are 1980-01-01 00:00:00, which is kept, and the moments just outside: 1979-12-31
  // 23:59:59 and 2100-01-01 00:00:00 are refused.
  const Case cases[] = {
      {{1979, 12, 31, 23, 59, 59}, false}, {{1980, 1, 1, 0, 0, 0}, true}, {{2026, 12, 13, 10, 11, 13}, true},
      {{2099, 12, 31, 23, 59, 58}, true},  {{2100, 1, 1, 0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    const auto stamp = DosStampFromFileDate(archive::DayCountFromCivil(c.at));
    ASSERT_EQ(stamp.has_value(), c.kept) << c.at.year;
    if (!stamp) continue;
    // This is the FAT date and time layout: year minus 1980, month and day in the date, and hour,
    // minute and seconds over two in the time. So 13 seconds is stored as 6 and reads back as 12.
    EXPECT_EQ(stamp->date >> 9, c.at.year - 1980);
    EXPECT_EQ(stamp->date >> 5 & 15, c.at.month);
    EXPECT_EQ(stamp->date & 31, c.at.day);
    EXPECT_EQ(stamp->time >> 11, c.at.hour);
    EXPECT_EQ(stamp->time >> 5 & 63, c.at.minute);
    EXPECT_EQ((stamp->time & 31) * 2, c.at.second / 2 * 2);
  }
  // A NaN date is refused as well.
  EXPECT_FALSE(DosStampFromFileDate(std::nan("")));
}

TEST(LoaderFreeSpace, OnlyAKnownShortfallStops) {
  // An unknown amount of free space does not stop the run; exactly 8000000 bytes is enough, and
  // one byte less gives the message naming the folder.
  EXPECT_FALSE(FreeSpaceProblem(std::nullopt, "C:\\Temp\\zov1"));
  EXPECT_FALSE(FreeSpaceProblem(8000000, "C:\\Temp\\zov1"));
  EXPECT_EQ(FreeSpaceProblem(7999999, "C:\\Temp\\zov1").value_or(""),
            "Você precisa ter pelo menos 8000000 bytes livres no diretório temporário,\nC:\\Temp\\zov1\nem seu "
            "disco rígido. Por favor libere espaço em disco suficiente e rode o programa de instalação "
            "novamente.");
}

TEST(LoaderFolder, CandidateNamesAreZovAndUpperCaseHex) {
  // The name is "zov" and the sum of the two numbers in uppercase hex, with no leading zeros and
  // only the low four digits kept. 0xABCD + 1 gives ABCE, and 0x1FFFF + 1 = 0x20000 keeps 0000,
  // shown as "0".
  EXPECT_EQ(TargetFolderName(0, 0), "zov0");
  EXPECT_EQ(TargetFolderName(0xABCD, 1), "zovABCE");
  EXPECT_EQ(TargetFolderName(0x1FFFF, 1), "zov0");  // four digits at most
}

TEST(LoaderCommand, SwitchesFolderAndParametersAreQuotedWhereNeeded) {
  const std::string installer = "C:\\Temp com espaço\\zov1A\\setup.exe";
  struct Case {
    bool tail;
    std::vector<std::string> parameters;
    std::string expected;
  };
  const std::string q = "\"C:\\Temp com espaço\\zov1A\\setup.exe\"";
  const Case cases[] = {
      {true, {"*QUIET", "foo"}, q + " -c \"-esetup.exe\" \"-sC:\\Meus kits\\v3\" *QUIET foo"},
      {false, {}, q + " -c \"-sC:\\Meus kits\\v3\""},
      {false, {"*todisk"}, q + " -c -f \"-esetup.exe\" \"-sC:\\Meus kits\\v3\" *todisk"},
      {true, {"a b", "", "x\"y", "C:\\dir\\"}, q + " -c \"-esetup.exe\" \"-sC:\\Meus kits\\v3\" \"a b\" \"\" "
                                                   "\"x\\\"y\" C:\\dir\\"},
      {true, {"c:\\com espaço\\"}, q + " -c \"-esetup.exe\" \"-sC:\\Meus kits\\v3\" \"c:\\com espaço\\\\\""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BuildCommand({installer, "setup.exe", "C:\\Meus kits\\v3", c.tail, c.parameters}), c.expected);
}

TEST(LoaderCommand, ALongTemporaryPathIsKeptWhole) {
  const std::string folder = "C:\\" + std::string(240, 'k');
  const std::string installer = folder + "\\zovFFFF\\" + std::string(100, 'i');
  // The installer path is longer than MAX_PATH, yet the command keeps it whole without shortening.
  const std::string command = BuildCommand({installer, "setup.exe", folder, true, {"*QUIET"}});
  EXPECT_GT(command.size(), 301u);
  EXPECT_EQ(command, "\"" + installer + "\" -c \"-esetup.exe\" \"-s" + folder + "\" *QUIET");
}

TEST(LoaderMode, OnlyTheFirstParameterCountsInAnyCase) {
  // Only the first parameter sets the mode. It must be *QUIET or *TODISK exactly, in any case, so
  // a missing star, extra letters or a later position do not count.
  EXPECT_TRUE(ModeFromParameters({"*quiet"}).quiet);
  EXPECT_TRUE(ModeFromParameters({"*ToDisk", "x"}).to_disk);
  EXPECT_FALSE(ModeFromParameters({"x", "*QUIET"}).quiet);
  EXPECT_FALSE(ModeFromParameters({"QUIET"}).quiet);
  EXPECT_FALSE(ModeFromParameters({"*QUIETER"}).quiet);
  EXPECT_FALSE(ModeFromParameters({}).to_disk);
}

}  // namespace

// Replacing a file that exists: an extraction or a copy that fails or is
// cancelled leaves the old file byte for byte and nothing beside it; a full
// disk is written again only when its handler frees space; device names and
// an archive among its own sources are refused.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "archive_support.h"
#include "velk/installer/qvrl_compress.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

using namespace velk::installer;
using velk::test::Bytes;
using velk::test::Content;
using velk::test::Files;
using velk::test::Names;
using velk::test::Noise;
using velk::test::Path;
using velk::test::TempFolder;
using velk::test::Write;
namespace archive = velk::archive;

// The text each target holds before a replacement is tried; every case then compares the target
// with it byte for byte.
constexpr char kOld[] = "the old file, which must survive";
// 2^40 bytes, a cap no test writes reach, for cases that must not run out of space; the full-disk
// handler lifts the cap to it to free space.
constexpr std::int64_t kNoCap = std::int64_t{1} << 40;

// The message of the EQvrlCompress that `f` raises; "" when it raises none.
std::string MessageOf(const std::function<void()>& f) {
  // Only EQvrlCompress is caught, so any other exception escapes and fails the test instead of
  // being read as a message; a call that raises nothing gives "".
  try {
    f();
  } catch (const EQvrlCompress& e) {
    return e.what();
  }
  return "";
}

// A copy of the one-file archive `arc` with its first header changed.
std::string Patched(const std::string& arc, const std::string& name,
                    const std::function<void(archive::HeaderRecord&)>& change) {
  std::string bytes = Bytes(arc);
  // The first header begins right after the count field of kCountSize bytes; it is decoded there,
  // changed by the caller, and its encoding is copied back over the same offset.
  auto* at = reinterpret_cast<std::uint8_t*>(bytes.data()) + archive::kCountSize;
  archive::HeaderRecord h = archive::DecodeHeader(at);
  change(h);
  const archive::HeaderBytes encoded = archive::EncodeHeader(h);
  std::copy(encoded.begin(), encoded.end(), at);
  // The copy goes beside `arc`: everything up to and including the last slash or backslash is kept
  // and `name` is appended; with no separator, find_last_of gives npos, npos + 1 wraps to 0, and
  // the copy is just `name`.
  const std::string out = arc.substr(0, arc.find_last_of("\\/") + 1) + name;
  Write(out, bytes);
  return out;
}

// The archive `arc` copied to disks of 30,000 bytes in `folder`.
void ToDisks(const std::string& arc, const TempFolder& folder) {
  // Capping every write at 30,000 bytes makes CopyToDisks split the archive; the first test
  // expects its 100,000 bytes of noise to span files.1 to files.3.
  CappedFileSystem capped(Files(), 30000);
  TQvrlCompress::Services services;
  services.files = &capped;
  TQvrlCompress c(services);
  c.SetCompressedFile(arc);
  // Each request for the next disk is answered with the same folder, so all disks of the set end
  // up side by side in `folder`.
  c.OnNewDisk = [&](TQvrlCompress&, int, std::string& path) { path = folder.text(); };
  c.CopyToDisks(folder.text(), "files.1");
}

// Nine failing or cancelled extractions of `src` over a target that holds kOld, then two undamaged
// runs that must replace it.
TEST(Replace, EveryFailedOrCancelledExtractionLeavesTheOldFile) {
  TempFolder dir, other_dir;
  const std::string src = Path(dir, "data.bin"), arc = Path(dir, "files.1");
  Write(src, Noise(100000, 3));
  {
    TQvrlCompress c;
    c.SetCompressedFile(arc);
    c.SetFilesToProcess({src});
    c.CompressFiles(false, 0);
  }
  // Another archive, whose second disk stands in for a wrong one.
  const std::string other_src = Path(other_dir, "data.bin"), other_arc = Path(other_dir, "files.1");
  // Seed 4 instead of 3 gives different bytes, so this set's second disk is a plausible disk with
  // the wrong data.
  Write(other_src, Noise(100000, 4));
  {
    TQvrlCompress c;
    c.SetCompressedFile(other_arc);
    c.SetFilesToProcess({other_src});
    c.CompressFiles(false, 0);
  }
  TempFolder other_disks;
  ToDisks(other_arc, other_disks);

  // An unchanged Patched copy is arc byte for byte, renamed corrupt.1, and it is damaged below.
  const std::string corrupt = Patched(arc, "corrupt.1", [](archive::HeaderRecord&) {});
  {
    std::string bytes = Bytes(corrupt);
    // The byte 20 past the count field plus kHeaderSize is XORed with 0x5A, so the copy differs
    // from arc in that one byte only.
    bytes[archive::kCountSize + archive::kHeaderSize + 20] ^= 0x5A;
    Write(corrupt, bytes);
  }
  // Raising or lowering file_size by one: the longer case must fail with the size-mismatch message
  // naming src, and the shorter one as possibly corrupt.
  const std::string longer = Patched(arc, "longer.1", [](archive::HeaderRecord& h) { ++h.file_size; });
  const std::string shorter = Patched(arc, "shorter.1", [](archive::HeaderRecord& h) { --h.file_size; });

  // A disk set per case, with its second disk treated as the case says.
  std::vector<std::unique_ptr<TempFolder>> sets;
  auto disk_set = [&](const std::function<void(const std::string& disk2)>& damage) {
    sets.push_back(std::make_unique<TempFolder>());
    ToDisks(arc, *sets.back());
    const std::string disk2 = Path(*sets.back(), "files.2");
    // EXPECT rather than ASSERT; a third disk means disk 2 is a middle disk, with data on both
    // sides of it.
    EXPECT_TRUE(Files().Exists(Path(*sets.back(), "files.3"))) << "the set spans three disks";
    damage(disk2);
    return Path(*sets.back(), "files.1");
  };
  // ASSERT_TRUE inside the lambda only returns from the lambda when the removal fails.
  const std::string missing = disk_set([](const std::string& d) { ASSERT_TRUE(Files().Remove(d)); });
  // Disk 2 is replaced by the other archive's disk 2, which sits at the same position in its set.
  const std::string wrong = disk_set([&](const std::string& d) { Write(d, Bytes(Path(other_disks, "files.2"))); });
  // Only the first half of disk 2 is kept.
  const std::string cut = disk_set([](const std::string& d) {
    const std::string bytes = Bytes(d);
    Write(d, bytes.substr(0, bytes.size() / 2));
  });

  // Counts calls of the handler armed by the last case; after the loop it must have been called at
  // least once.
  int full_calls = 0;
  struct Case {
    const char* what;
    std::string archive;
    std::int64_t cap;
    std::function<void(TQvrlCompress&)> arm;
    std::string message;  // "" = ends quietly through OnAborted
  } cases[] = {
      {"corrupt entry", corrupt, kNoCap, {}, "could possible be corrupt"},
      {"declared size larger than the data", longer, kNoCap, {},
       "The decompressed file's size does not match with the actual size of the file.  The file is " + src},
      {"declared size smaller than the data", shorter, kNoCap, {}, "could possible be corrupt"},
      {"cancel after 8 KB", arc, kNoCap,
       [](TQvrlCompress& x) {
         // Abort is set once 8,192 bytes of the file are done; the case expects no exception and
         // exactly one OnAborted call.
         x.OnStatus = [](TQvrlCompress& self, TlzhFileStats& s) {
           if (s.FileDone >= 8192) self.Abort = true;
         };
       },
       ""},
      {"second disk missing", missing, kNoCap, {}, "Could not open the correct disk file 2"},
      {"second disk of another set", wrong, kNoCap, {}, "could possible be corrupt"},
      {"second disk cut", cut, kNoCap, {}, "could possible be corrupt"},
      {"full disk", arc, 20000, {}, "The disk is full"},
      {"full disk, handler frees nothing", arc, 20000,
       [&](TQvrlCompress& x) { x.OnFullDisk = [&](TQvrlCompress&) { ++full_calls; }; }, "The disk is full"},
  };
  for (const Case& k : cases) {
    // Each case gets a fresh folder whose target holds kOld; a cap of 20,000 is below the 100,000
    // extracted bytes, so the full-disk cases must run short.
    TempFolder out;
    const std::string target = Path(out, "data.bin");
    Write(target, kOld);
    CappedFileSystem capped(Files(), k.cap);
    TQvrlCompress::Services services;
    services.files = &capped;
    TQvrlCompress x(services);
    x.SetCompressedFile(k.archive);
    // SetFilesToProcess({src}) selects the entry by the source path it was packed under, and
    // ExtractDirectory sends it to `out`.
    x.ExtractDirectory = out.text();
    int aborted = 0;
    x.OnAborted = [&](TQvrlCompress&) { ++aborted; };
    // `arm` runs after OnAborted is set, so it can add OnStatus or OnFullDisk; cases with {} keep
    // the defaults.
    if (k.arm) k.arm(x);
    x.SetFilesToProcess({src});
    const std::string message = MessageOf([&] { x.ExtractFiles(); });
    // A quiet end needs an empty message and exactly one OnAborted; otherwise the message only has
    // to contain k.message, so text around it, such as a file name, does not matter.
    if (k.message.empty()) {
      EXPECT_EQ(message, "") << k.what;
      EXPECT_EQ(aborted, 1) << k.what;
    } else {
      EXPECT_NE(message.find(k.message), std::string::npos) << k.what << ": " << message;
    }
    // Whatever the failure, the target keeps its old bytes, and `out` lists only data.bin, so no
    // partial or temporary file is left.
    EXPECT_EQ(Bytes(target), kOld) << k.what;
    EXPECT_EQ(Names(out), std::vector<std::string>{"data.bin"}) << k.what << ": nothing left beside the target";
  }
  EXPECT_GT(full_calls, 0);

  // The same archive and disk set, undamaged, do replace the target.
  for (const std::string& good : {arc, disk_set([](const std::string&) {})}) {
    // The undamaged archive and a fresh, undamaged disk set must replace the target, which shows
    // the checks above do not pass only because nothing is ever written.
    TempFolder out;
    const std::string target = Path(out, "data.bin");
    Write(target, kOld);
    TQvrlCompress x;
    x.SetCompressedFile(good);
    x.ExtractDirectory = out.text();
    x.SetFilesToProcess({src});
    x.ExtractFiles();
    EXPECT_EQ(Bytes(target), Bytes(src)) << good;
    EXPECT_EQ(Names(out), std::vector<std::string>{"data.bin"}) << good;
  }
}

// A short write goes to OnFullDisk. Without a handler, or when the handler
// frees nothing, the operation fails and the old file stays; when it frees
// space the rest is written and the file is complete, with its date.
TEST(Replace, FullDiskCompletesOrFailsAsTheHandlerAllows) {
  TempFolder dir;
  const std::string src = Path(dir, "data.bin"), arc = Path(dir, "files.1");
  // 98,136 bytes, the count finished_at must reach; the cap of 50,000 below is smaller, so every
  // run hits a short write.
  const std::string content = Content(98136, 8);
  Write(src, content);
  {
    TQvrlCompress c;
    c.SetCompressedFile(arc);
    c.SetFilesToProcess({src});
    c.CompressFiles(false, 0);
  }
  enum Handler { kNone, kFreesNothing, kFreesSpace };
  // Copy (CopyOneFile) and extract, each with the three handler kinds: six runs.
  for (bool copy : {true, false}) {
    for (Handler handler : {kNone, kFreesNothing, kFreesSpace}) {
      // The handler is printed as its number: 0 none, 1 frees nothing, 2 frees space.
      const std::string what = std::string(copy ? "copy" : "extract") + ", handler " + std::to_string(handler);
      TempFolder out;
      const std::string target = Path(out, "data.bin");
      Write(target, kOld);
      CappedFileSystem capped(Files(), 50000);
      TQvrlCompress::Services services;
      services.files = &capped;
      TQvrlCompress x(services);
      int calls = 0;
      if (handler != kNone)
        x.OnFullDisk = [&](TQvrlCompress&) {
          ++calls;
          // Lifting the cap to kNoCap inside the handler frees the space, so the write that
          // follows can complete.
          if (handler == kFreesSpace) capped.SetCap(kNoCap);
        };
      std::int32_t finished_at = -1;
      // Records FileDone of a status report marked Finished; it stays -1 when no such report
      // comes.
      x.OnStatus = [&](TQvrlCompress&, TlzhFileStats& s) {
        if (s.Finished) finished_at = s.FileDone;
      };
      std::string message;
      if (copy) {
        message = MessageOf([&] { x.CopyOneFile(src, target); });
      } else {
        x.SetCompressedFile(arc);
        x.ExtractDirectory = out.text();
        x.SetFilesToProcess({src});
        message = MessageOf([&] { x.ExtractFiles(); });
      }
      // A handler is called exactly once, whether the write then completes or the run fails.
      EXPECT_EQ(calls, handler == kNone ? 0 : 1) << what;
      if (handler == kFreesSpace) {
        EXPECT_EQ(message, "") << what;
        const std::string copied = Bytes(target);
        EXPECT_EQ(copied.size(), content.size()) << what;
        EXPECT_TRUE(copied == content) << what;
        EXPECT_EQ(finished_at, 98136) << what;
        const auto source_date = Files().FileDate(src), target_date = Files().FileDate(target);
        ASSERT_TRUE(source_date && target_date) << what;
        // The tolerance 1.5 / 86400 treats FileDate as a count of days, so it allows one and a
        // half seconds.
        EXPECT_NEAR(*target_date, *source_date, 1.5 / 86400) << what;
      } else {
        EXPECT_EQ(message, "The disk is full") << what;
        EXPECT_EQ(Bytes(target), kOld) << what;
        EXPECT_EQ(finished_at, -1) << what << ": a failed copy never reports Finished";
      }
      EXPECT_EQ(Names(out), std::vector<std::string>{"data.bin"}) << what;
    }
  }
}

// A copy stopped after 8,192 bytes raises nothing, so it is not wrapped in MessageOf; Abort stays
// set, and the target keeps kOld with nothing beside it.
TEST(Replace, CancelledCopyLeavesTheOldFile) {
  TempFolder dir, out;
  const std::string src = Path(dir, "data.bin"), target = Path(out, "data.bin");
  Write(src, Content(100000, 5));
  Write(target, kOld);
  TQvrlCompress c;
  c.OnStatus = [](TQvrlCompress& self, TlzhFileStats& s) {
    if (s.FileDone >= 8192) self.Abort = true;
  };
  c.CopyOneFile(src, target);
  EXPECT_TRUE(c.Abort);
  EXPECT_EQ(Bytes(target), kOld);
  EXPECT_EQ(Names(out), std::vector<std::string>{"data.bin"});
}

#ifdef _WIN32
// A target held open by another program can't be replaced: the extraction
// says so and the file stays as it was.
TEST(Replace, TargetInUseStaysAndIsNamed) {
  TempFolder dir, out;
  const std::string src = Path(dir, "data.bin"), arc = Path(dir, "files.1"), target = Path(out, "data.bin");
  Write(src, Content(20000, 6));
  {
    TQvrlCompress c;
    c.SetCompressedFile(arc);
    c.SetFilesToProcess({src});
    c.CompressFiles(false, 0);
  }
  Write(target, kOld);
  // Sharing only reading, this handle makes Windows refuse another open for writing; it is closed
  // right after the extraction, before the target is read back.
  HANDLE held = CreateFileA(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  TQvrlCompress x;
  x.SetCompressedFile(arc);
  x.ExtractDirectory = out.text();
  x.SetFilesToProcess({src});
  const std::string message = MessageOf([&] { x.ExtractFiles(); });
  CloseHandle(held);
  EXPECT_EQ(message, "Cannot create the file " + target);
  EXPECT_EQ(Bytes(target), kOld);
  EXPECT_EQ(Names(out), std::vector<std::string>{"data.bin"});
}
#endif

TEST(Replace, DeviceNamesAreRefusedNamingTheEntry) {
  TempFolder dir;
  const std::string src = Path(dir, "data.txt"), arc = Path(dir, "files.1");
  Write(src, "data");
  {
    TQvrlCompress c;
    c.SetCompressedFile(arc);
    c.SetFilesToProcess({src});
    c.CompressFiles(false, 0);
  }
  // Case and extensions must not matter: each name, with or without any extension, is refused. The
  // message gives the whole entry and the last part of its path.
  for (const std::string name : {"NUL", "con.txt", "Aux.tar.gz", "LPT9", "com1.log"}) {
    const std::string entry = "C:\\dados\\" + name;
    // The device name becomes the header's source path, and the same entry is passed to
    // SetFilesToProcess so it is the one selected; each round overwrites device.1.
    const std::string bad = Patched(arc, "device.1", [&](archive::HeaderRecord& h) { h.source_path = entry; });
    TempFolder out;
    TQvrlCompress x;
    x.SetCompressedFile(bad);
    x.ExtractDirectory = out.text();
    x.SetFilesToProcess({entry});
    EXPECT_EQ(MessageOf([&] { x.ExtractFiles(); }),
              "Cannot write <" + entry + "> as " + name + ": that is the name of a device, not of a file");
    EXPECT_TRUE(Names(out).empty()) << name;
  }
  // A device as the name the caller gives, for an extraction and a copy.
  TempFolder out;
  TQvrlCompress x;
  x.SetCompressedFile(arc);
  x.ExtractDirectory = out.text();
  // TargetName replaces the output name, so an ordinary entry written as prn.log is refused too.
  x.TargetName = "prn.log";
  x.SetFilesToProcess({src});
  EXPECT_EQ(MessageOf([&] { x.ExtractFiles(); }),
            "Cannot write <" + src + "> as prn.log: that is the name of a device, not of a file");
  TQvrlCompress c;
  // CopyOneFile refuses a device name as its target in the same words, naming the source.
  EXPECT_EQ(MessageOf([&] { c.CopyOneFile(src, Path(out, "COM3")); }),
            "Cannot write <" + src + "> as COM3: that is the name of a device, not of a file");
  EXPECT_TRUE(Names(out).empty());
#ifndef _WIN32
  // Natively such a name is an ordinary file, so packing one can be tried.
  const std::string device = Path(dir, "aux.txt");
  // Here aux.txt can exist as an ordinary file, yet packing it must fail with the "Cannot add"
  // wording.
  Write(device, "x");
  TQvrlCompress p;
  p.SetCompressedFile(Path(dir, "devices.1"));
  p.SetFilesToProcess({device});
  EXPECT_EQ(MessageOf([&] { p.CompressFiles(false, 0); }),
            "Cannot add <" + device + ">: aux.txt is the name of a device, not of a file");
#endif
}

// Listing the archive among its own sources is refused, for every spelling of its path and with or
// without appending.
TEST(Replace, AnArchiveIsNotPackedIntoItself) {
  TempFolder dir;
  const std::string a = Path(dir, "a.txt"), arc = Path(dir, "files.1");
  Write(a, Content(3000, 1));
  {
    TQvrlCompress c;
    c.SetCompressedFile(arc);
    c.SetFilesToProcess({a});
    c.CompressFiles(false, 0);
  }
  // Every refused attempt must leave these bytes as they are.
  const std::string before = Bytes(arc);
  const char sep = Files().Separator();
  // The exact path and one with a "." part; Windows also compares names without regard to case, so
  // FILES.1 is added there.
  std::vector<std::string> aliases = {arc, dir.text() + sep + "." + sep + "files.1"};
#ifdef _WIN32
  aliases.push_back(dir.text() + sep + "FILES.1");
#endif
  for (const std::string& alias : aliases) {
    // Both a new archive and appending are refused before anything is written, as the unchanged
    // bytes show.
    for (bool append : {false, true}) {
      TQvrlCompress c;
      c.SetCompressedFile(arc);
      c.SetFilesToProcess({a, alias});
      EXPECT_EQ(MessageOf([&] { c.CompressFiles(append, 0); }), "Cannot add the archive " + arc + " to itself")
          << alias << (append ? ", appending" : "");
      EXPECT_EQ(Bytes(arc), before) << alias;
    }
  }
}

}  // namespace

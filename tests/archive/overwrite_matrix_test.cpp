// The overwrite rule of extraction under Wine, with the installer's own
// version comparisons: the destination is a library whose version resource
// says 4.0.0.1 (a windres fixture), the archive entry's version and date
// are set around it, and each of the five modes replaces or skips.
#include <gtest/gtest.h>
#include <windows.h>

#include "archive_support.h"
#include "velk/installer/qvrl_compress.h"

namespace {

using namespace velk::installer;
using velk::test::Bytes;
using velk::test::Files;
using velk::test::Path;
using velk::test::TempFolder;
using velk::test::Write;
namespace archive = velk::archive;

std::string Fixture() {
  char exe[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, exe, MAX_PATH);
  std::string path(exe, n);
  return path.substr(0, path.find_last_of('\\') + 1) + "vr_versioned.dll";
}

TEST(OverwriteMatrix, FiveModesAgainstNewerEqualAndOlderDestinations) {
  const std::string fixture = Bytes(Fixture());
  ASSERT_NE(fixture, "<missing>") << Fixture();
  TempFolder dir;
  const std::string src = Path(dir, "app.dll"), arc = Path(dir, "files.1");
  Write(src, "the archive's copy");
  {
    TQvrlCompress c;
    c.SetCompressedFile(arc);
    c.SetFilesToProcess({src});
    c.CompressFiles(false, 0);
  }
  const double dest_date = archive::DayCountFromCivil({2020, 6, 1, 12, 0, 0});
  struct Case {
    const char* what;
    const char* version;  // of the archive entry; the destination has 4.0.0.1
    double days;          // the entry's date against the destination's
    bool replaced[5];     // owAlways, owNever, owVersion, owDate, owVersionDate
  } cases[] = {
      {"destination older", "5.0.0.0", +1, {true, false, true, true, true}},
      {"destination equal", "4.0.0.1", 0, {true, false, false, false, false}},
      {"destination newer", "3.0.0.0", -1, {true, false, false, false, false}},
      {"same version, entry later", "4.0.0.1", +1, {true, false, false, true, true}},
      {"newer version, entry earlier", "4.0.0.2", -1, {true, false, true, false, true}},
  };
  const TOverwriteType modes[] = {owAlways, owNever, owVersion, owDate, owVersionDate};
  for (const Case& k : cases) {
    // The entry's header, with the case's version and date.
    std::string bytes = Bytes(arc);
    auto* header = reinterpret_cast<std::uint8_t*>(bytes.data()) + archive::kCountSize;
    archive::HeaderRecord h = archive::DecodeHeader(header);
    h.file_version = k.version;
    h.file_date = dest_date + k.days;
    const archive::HeaderBytes patched = archive::EncodeHeader(h);
    std::copy(patched.begin(), patched.end(), header);
    const std::string case_arc = Path(dir, "case.1");
    Write(case_arc, bytes);
    for (int m = 0; m < 5; ++m) {
      TempFolder out;
      const std::string target = Path(out, "app.dll");
      Write(target, fixture);
      ASSERT_TRUE(Files().SetFileDate(target, dest_date));
      TQvrlCompress x;
      x.SetCompressedFile(case_arc);
      x.ExtractDirectory = out.text();
      x.Overwrite = modes[m];
      bool finished = false;
      int replaces = 0;
      x.OnStatus = [&](TQvrlCompress&, TlzhFileStats& s) { finished = s.Finished; };
      x.OnReplace = [&](TQvrlCompress&, TlzhFileStats&) { ++replaces; };
      x.SetFilesToProcess({src});
      x.ExtractFiles();
      const bool replaced = Bytes(target) == "the archive's copy";
      EXPECT_EQ(replaced, k.replaced[m]) << k.what << ", mode " << m;
      EXPECT_EQ(replaces, k.replaced[m] ? 1 : 0) << k.what << ", mode " << m;
      EXPECT_TRUE(finished) << k.what << ", mode " << m << ": replaced or skipped, the entry is finished";
      if (!replaced) {
        EXPECT_EQ(Bytes(target), fixture) << k.what << ", mode " << m;
      }
    }
  }
}

}  // namespace

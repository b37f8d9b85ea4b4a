// File containers: sizes, the operation state, the build's options and
// archive placement, groups and directories, the container's path
// specifier, the order traces, and a tree packed and then installed and
// copied through the archive.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "tree_support.h"
#include "velk/installer/exceptions.h"
#include "velk/installer/install_groups.h"
#include "velk/installer/qvrl_compress.h"
#include "velk/test/files.h"
#include "velk/test/temp_folder.h"

namespace {

using namespace velk::installer;
using namespace velk::installer::testing;
namespace fs = std::filesystem;

// A net location with a fixed host and directory. The build puts net archives under a folder made
// from these two, as the expected paths in the option-set test show.
class FakeLocation : public NetInstallLocation {
 public:
  std::string Host() const override { return "ftp.velk.com.br"; }
  std::string Directory() const override { return "/pub/setup"; }
  bool Http() const override { return false; }
};

// Points the shared services at a backslash file system, a fake registry and a windows folder
// inside the temp folder. It then opens a configuration whose root installs into dest and archives
// into build\setup.1. Each test adds containers and files, then calls EndLoading before it runs
// any operation.
class FileContainers : public ::testing::Test {
 protected:
  KitModule kit;
  velk::test::TempFolder temp;
  std::string base = temp.text();
  BackslashFiles files;
  FakeRegistry registry;
  ContainerDest containerDest;
  TConfiguration config;
  TestRoot* root = nullptr;
  std::vector<std::string> created;  // container and file names, in creation order

  void SetUp() override {
    Services().files = &files;
    Services().registry = &registry;
    Services().windowsDir = base + "\\windows";
    fs::create_directories(temp / "windows");
    Kit().archive = std::make_unique<TQvrlCompress>(CompressServices{&files, {}, {}, [](const std::string&) {
                                                                         return std::string();
                                                                       }});
    // Loading stays open after SetUp so tests can keep adding objects; each test closes it with
    // EndLoading.
    config.BeginLoading();
    root = config.Make<TestRoot>();
    root->Description = "Velk";
    root->SetDestDir(base + "\\dest");
    root->SetArchiveFile(base + "\\build\\setup.1");
  }
  template <class T>
  T* Container(const std::string& name, TFileContainer* in, const std::string& destDir = "") {
    return MakeContainer<T>(config, containerDest, name, in, destDir);
  }
  // Writes the source file under src, then makes a file object named "f" plus the file name that
  // reads from there. UniqueID is the kit's file count at the moment of creation.
  TCustomInstallFile* File(const std::string& name, TFileContainer* in, const std::string& content) {
    fs::create_directories(temp / "src");
    std::ofstream(temp / "src" / name, std::ios::binary) << content;
    auto* f = config.Make<TCustomInstallFile>();
    f->SetName("f" + name);
    f->FileName = name;
    f->IncludeFromDir = base + "\\src";
    f->UniqueID = static_cast<int>(Kit().installFiles.Count());
    f->SetContainer(in);
    // Destination and archive both come from the container, so the file lands under its
    // container's folder and goes into its container's archive.
    f->SetDestDirType(&containerDest);
    f->SetArchiveFileType(&StandardContainerArchiveSpecifier());
    return f;
  }
  // Reads a trace from the windows folder and splits it on CRLF. A missing file gives no lines,
  // and text after the last CRLF is dropped.
  std::vector<std::string> Trace(const char* name) {
    auto bytes = velk::test::FileBytes((temp / "windows" / name).string());
    std::vector<std::string> lines;
    if (!bytes) return lines;
    std::size_t at = 0;
    for (std::size_t nl; (nl = bytes->find("\r\n", at)) != std::string::npos; at = nl + 2)
      lines.push_back(bytes->substr(at, nl - at));
    return lines;
  }
};

TEST_F(FileContainers, SizesCountIncludedFilesAndSubContainers) {
  auto* group = Container<TInstallGroup>("Group", root, "\\G");
  auto* dir = Container<TInstallDirectory>("Dir", group);
  auto* excluded = Container<TInstallDirectory>("Excluded", group);
  // Sizes: a 100 in the group, b 200 in dir, c 400 in a directory that is excluded, and d 800,
  // excluded itself.
  File("a.txt", group, std::string(100, 'a'))->Size = 100;
  File("b.txt", dir, "")->Size = 200;
  File("c.txt", excluded, "")->Size = 400;
  auto* off = File("d.txt", dir, "");
  off->Size = 800;
  off->Include = false;
  // Only the first two files get compressed sizes: a 10 and b 20.
  for (auto* f : {Kit().installFiles.Item(0), Kit().installFiles.Item(1)}) f->CompressedSize = f->Size / 10;
  excluded->Include = false;
  config.EndLoading();
  // Included only: a 100 + b 200 = 300. Counting excluded ones too: 100 + 200 + 400 + 800 = 1500.
  EXPECT_EQ(group->GetSize(false, true), 300);
  EXPECT_EQ(group->GetSize(true, true), 1500);
  // Own size leaves out the sub-containers, so only a's 100 counts.
  EXPECT_EQ(group->GetOwnSize(false), 100);
  EXPECT_EQ(root->GetTotalSize(false), 300);
  // Archive size sums the compressed sizes of the included files: 10 + 20 = 30.
  EXPECT_EQ(group->GetArchiveSize(false), 30);
}

TEST_F(FileContainers, OperationStateIsIdleAfterEveryOperationAlsoAfterAnError) {
  auto* dir = Container<TInstallDirectory>("Dir", root, "\\D");
  auto* file = File("a.txt", dir, "abc");
  config.EndLoading();
  FakeLocation location;  // a build without options wants a net location
  Services().defaultNetLocation = &location;
  std::vector<TOperationState> seen;
  // Records the state each time the directory is about to be processed, so the state during an
  // operation can be compared with the state after it.
  dir->OnBeforeProcess = [&](TInstallContainer& c) { seen.push_back(static_cast<TFileContainer&>(c).OperationState); };
  // As the expectation below shows, operation 3 runs as Copying and operation 1 as Compressing.
  dir->RunOperation(3);
  dir->RunOperation(1);
  EXPECT_EQ(seen, (std::vector<TOperationState>{TOperationState::Copying, TOperationState::Compressing}));
  EXPECT_EQ(dir->OperationState, TOperationState::Idle);
  file->FileName = "missing.txt";  // the source read fails
  // The failed read still leaves the container Idle, so the state is reset on the exception path
  // as well.
  EXPECT_THROW(dir->RunOperation(3), IECustomInstallFile);
  EXPECT_EQ(dir->OperationState, TOperationState::Idle);
}

TEST_F(FileContainers, CompressRefusesBothForceOptionsBeforeTouchingAFile) {
  auto* dir = Container<TInstallDirectory>("Dir", root, "\\D");
  File("a.txt", dir, "abc");
  config.EndLoading();
  Services().windowsDir.clear();
  // Resets the touch counter, so the check below shows the option check came before any file
  // access.
  files.touched = 0;
  try {
    // Option set 24 is refused with the message naming both force options.
    root->Compress(24);
    FAIL() << "no exception";
  } catch (const IEFileContainer& e) {
    EXPECT_STREQ(e.what(), "Cannot pass both coForceNetFilesLocal and coForceFilesNet to Compress");
  }
  EXPECT_EQ(files.touched, 0);
  EXPECT_EQ(root->OperationState, TOperationState::Idle);
}

TEST_F(FileContainers, ExcludedContainerDoesNothingButEndsItsStep) {
  auto* dir = Container<TInstallDirectory>("Dir", root, "\\D");
  File("a.txt", dir, "abc");
  // A Receiver in the directory collects the broadcasts it hears, so the step endings can be
  // counted.
  auto* receiver = config.Make<Receiver>();
  receiver->SetContainer(dir);
  config.EndLoading();
  dir->Include = false;
  // Each of the two operations still sends its -996 step end, hence the count of two below.
  dir->Compress(46);
  dir->Copy();
  EXPECT_FALSE(fs::exists(temp / "build"));
  EXPECT_FALSE(fs::exists(temp / "dest"));
  EXPECT_EQ(std::count(receiver->heard.begin(), receiver->heard.end(), "-996"), 2);
}

// Where each file of the build goes, by the driver's option sets.
TEST_F(FileContainers, CompressOptionSetsPlaceFilesInTheirArchives) {
  FakeLocation location;
  auto* dir = Container<TInstallDirectory>("Dir", root, "\\D");
  auto* plain = File("plain.txt", dir, "plain");
  auto* versioned = File("versioned.dll", dir, "versioned");
  versioned->OverwriteMode = owVersionDate;
  auto* netFile = File("net.txt", dir, "net");
  netFile->SetNet(true);
  auto* excluded = File("excluded.txt", dir, "excluded");
  excluded->Include = false;
  config.EndLoading();
  // Expected archives: the main one in build, or a net folder made from the location's host and
  // directory. Net archives are named after the container (Dir.1), except the versioned file,
  // which gets its own component name.
  const std::string main = base + "\\build\\setup.1";
  const std::string net = base + "\\build\\ftp.velk.com.br\\pub\\setup\\";

  struct Case {
    int options;
    bool withLocation;
    std::map<TCustomInstallFile*, std::string> archives;
  };
  // Set 46 without a location puts every file in the main archive. Set 54 puts every file, the
  // excluded one too, in the net folder. Set 38 moves only the file marked net there.
  const std::vector<Case> cases{
      {46, false, {{plain, main}, {versioned, main}, {netFile, main}, {excluded, main}}},
      {54, true,
       {{plain, net + "Dir.1"}, {versioned, net + "fversioned.dll.1"}, {netFile, net + "Dir.1"},
        {excluded, net + "Dir.1"}}},
      {38, true, {{plain, main}, {versioned, main}, {netFile, net + "Dir.1"}, {excluded, main}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    // Each case sets its own location, so the case without one shows that none is needed.
    Services().defaultNetLocation = c.withLocation ? &location : nullptr;
    // Cleared first so a value left by the previous case can't pass the check.
    for (auto& [file, archive] : c.archives) file->CompressedFile.clear();
    root->Compress(c.options);
    for (auto& [file, archive] : c.archives) EXPECT_EQ(file->CompressedFile, archive) << file->Name();
    // The build's placement and Include last only for its length.
    EXPECT_FALSE(excluded->Include);
    EXPECT_EQ(plain->ArchiveFileType(), &StandardContainerArchiveSpecifier());
    EXPECT_TRUE(plain->ArchiveFile().empty());
  }
  // With no location, set 54 must fail, and the message names the root's component.
  Services().defaultNetLocation = nullptr;
  try {
    root->Compress(54);
    FAIL() << "no exception";
  } catch (const IEFileRel_NoNetLocation& e) {
    EXPECT_STREQ(e.what(), "Could not find a net install location for Install1");
  }
}

TEST_F(FileContainers, GroupsTakeOnlyTheDriverOrGroupsAndComeBeforeDirectories) {
  auto* dir = Container<TInstallDirectory>("Dir", root);
  auto* group = Container<TInstallGroup>("Group", root);
  config.EndLoading();
  // The root lists the group before the directory, even though the directory was made first.
  EXPECT_EQ(root->Helpers(0), group);
  EXPECT_EQ(root->Helpers(1), dir);
  auto* inner = config.Make<TInstallGroup>();
  inner->SetContainer(group);
  EXPECT_EQ(inner->Container(), group);
  inner->SetContainer(nullptr);  // nil means the driver
  EXPECT_EQ(inner->Container(), root);
  try {
    // A group can't sit in a directory. The setter throws, and its message names the allowed
    // containers.
    inner->SetContainer(dir);
    FAIL() << "no exception";
  } catch (const IEInstallGroup& e) {
    EXPECT_STREQ(e.what(),
                 "A TInstallGroup component can only be contained by a TInstall, or another TInstallGroup component");
  }
}

TEST_F(FileContainers, EachContainerGetsAPathSpecifierNamedFreelyOnItsForm) {
  auto* first = Container<TInstallDirectory>("Dir1", root, "\\One");
  // A probe takes the name the next specifier would get, so the second directory's specifier must
  // skip to 3.
  auto* taken = config.Make<Probe>(1000);
  taken->SetName("psFileContainer2");
  auto* second = Container<TInstallDirectory>("Dir2", root);
  config.EndLoading();
  // The root's specifier has no number; later ones are numbered after it.
  EXPECT_EQ(root->PathSpecifier()->ComponentName(), "psFileContainer");
  EXPECT_EQ(first->PathSpecifier()->ComponentName(), "psFileContainer1");
  EXPECT_EQ(second->PathSpecifier()->ComponentName(), "psFileContainer3");

  TpsFileContainer& ps = *first->PathSpecifier();
  EXPECT_EQ(ps.Description(), "Path into which Dir1 will be installed");
  EXPECT_EQ(ps.DisplayText(), "<Dir1>");
  // Resolves to the root's destination plus the directory's own folder: dest + \One.
  EXPECT_EQ(ps.Resolve(*taken), base + "\\dest\\One");
  EXPECT_THROW(ps.Validate(*second), IEPathSpecifier);
  // A directory that uses it loses it when the container goes.
  taken->SetDestDirType(&ps);
  // Freeing the container clears the probe's reference to its specifier rather than leaving it
  // pointing at a freed object.
  config.Free(first);
  EXPECT_EQ(taken->DestDirType(), nullptr);
}

TEST_F(FileContainers, OrderTracesAreOnlyAppendedToFilesThatExist) {
  auto* dir = Container<TInstallDirectory>("Dir", root, "\\D");
  File("a.txt", dir, "abc");
  config.EndLoading();
  // The first build writes no trace because the trace file does not exist yet.
  root->Compress(46);
  EXPECT_FALSE(fs::exists(temp / "windows" / "QvrlCompressOrder.txt"));
  // Once the file exists, the next build appends after the text already in it.
  std::ofstream(temp / "windows" / "QvrlCompressOrder.txt", std::ios::binary) << "earlier";
  root->Compress(46);
  EXPECT_EQ(Trace("QvrlCompressOrder.txt"),
            (std::vector<std::string>{"earlier", "FILECONTAINER: Velk", "FILECONTAINER: Dir",
                                      "CompName: fa.txt, File: a.txt"}));
}

TEST_F(FileContainers, RecordedLocalFileCountsOnlyWhenItExists) {
  auto* dir = Container<TInstallDirectory>("Dir", root);
  config.EndLoading();
  // The directory records its values under this key, as subkey Dir with the value name LocalFile.
  Kit().installRecordKey = "\\Software\\Velk\\Record";
  EXPECT_FALSE(dir->HasLocalArchive());
  // Recording the path is not enough; the file must also exist on disk.
  dir->StoreLocalFile(base + "\\cache\\Dir.1");
  EXPECT_EQ(registry.values.at("\\Software\\Velk\\Record\\Dir|LocalFile"), base + "\\cache\\Dir.1");
  EXPECT_FALSE(dir->HasLocalArchive());
  try {
    dir->GetLocalArchivePath();
    FAIL() << "no exception";
  } catch (const IEFileContainer& e) {
    EXPECT_STREQ(e.what(),
                 "Dir has not yet downloaded the archive file and therefore cannot retrieve the path of the archive file");
  }
  fs::create_directories(temp / "cache");
  std::ofstream(temp / "cache" / "Dir.1") << "x";
  EXPECT_TRUE(dir->HasLocalArchive());
  EXPECT_EQ(dir->GetLocalArchivePath(), base + "\\cache\\Dir.1");
}

// A tree of two groups and three directories, packed into the main archive
// and installed from it, then copied uncompressed.
TEST_F(FileContainers, TreePackedAndInstalledGivesTheSameFilesInTreeOrder) {
  auto* tools = Container<TInstallGroup>("Tools", root, "\\Tools");
  auto* data = Container<TInstallGroup>("Data", root, "\\Data");
  auto* bin = Container<TInstallDirectory>("Bin", tools);
  auto* docs = Container<TInstallDirectory>("Docs", tools, "\\Docs");
  auto* tables = Container<TInstallDirectory>("Tables", data, "\\Tables");
  std::map<std::string, std::string> expected;  // destination below dest -> content
  // Writes a file of `size` bytes whose bytes depend on their position and the name's length. It
  // records where the file must land below dest; an empty `where` means dest itself.
  auto add = [&](const std::string& name, TFileContainer* in, const std::string& where, std::size_t size) {
    std::string content;
    for (std::size_t i = 0; i < size; ++i) content += static_cast<char>((i * 7 + name.size()) % 251);
    File(name, in, content);
    expected[where.empty() ? name : where + "/" + name] = content;
  };
  add("velkapp.exe", bin, "Tools", 70000);
  add("leia.txt", docs, "Tools/Docs", 1200);
  add("transistores.csv", tables, "Data/Tables", 150000);
  add("vazio.csv", tables, "Data/Tables", 0);
  add("licenca.txt", root, "", 300);
  config.EndLoading();
  // Empty trace files, so both the build and the install append their order to them.
  std::ofstream(temp / "windows" / "QvrlCompressOrder.txt");
  std::ofstream(temp / "windows" / "QvrlInstallOrder.txt");

  root->Compress(46);
  ASSERT_TRUE(fs::exists(temp / "build" / "setup.1"));
  // The reverse-creation order of same-type siblings and groups first.
  const std::vector<std::string> order{"FILECONTAINER: Velk",
                                       "FILECONTAINER: Data",
                                       "FILECONTAINER: Tables",
                                       "CompName: fvazio.csv, File: vazio.csv",
                                       "CompName: ftransistores.csv, File: transistores.csv",
                                       "FILECONTAINER: Tools",
                                       "FILECONTAINER: Docs",
                                       "CompName: fleia.txt, File: leia.txt",
                                       "FILECONTAINER: Bin",
                                       "CompName: fvelkapp.exe, File: velkapp.exe",
                                       "CompName: flicenca.txt, File: licenca.txt"};
  EXPECT_EQ(Trace("QvrlCompressOrder.txt"), order);

  std::vector<std::uint32_t> overall;
  // Collects the overall figure of each status report; it must only grow and must end at 100.
  root->OnStatus = [&](TCustomInstallFile&, std::uint32_t, std::uint32_t o) { overall.push_back(o); };
  // Process is called directly, with the running flag set before it and cleared after.
  root->running = true;
  root->Process();
  root->running = false;
  for (const auto& [where, content] : expected)
    EXPECT_EQ(velk::test::FileBytes((temp / "dest" / where).string()), content) << where;
  // Installing visits the tree in the same order the build did.
  EXPECT_EQ(Trace("QvrlInstallOrder.txt"), order);
  ASSERT_FALSE(overall.empty());
  EXPECT_TRUE(std::is_sorted(overall.begin(), overall.end()));
  EXPECT_EQ(overall.back(), 100u);
  // The large table's 150000 bytes come from the archive's header, not from the source file.
  EXPECT_EQ(tables->Files(1)->Size, 150000);  // read back from the archive
  EXPECT_EQ(root->OperationState, TOperationState::Idle);

  // Only the root's destination changes, and the whole tree follows it into copy, in the same
  // relative folders.
  root->SetDestDir(base + "\\copy");
  root->Copy();
  for (const auto& [where, content] : expected)
    EXPECT_EQ(velk::test::FileBytes((temp / "copy" / where).string()), content) << where;
}

}  // namespace

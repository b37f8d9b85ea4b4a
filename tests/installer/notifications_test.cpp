// Broadcasts down the tree and information events up it: who hears what,
// the status totals, disk requests and the checks of each parameter object.
#include <gtest/gtest.h>

#include "tree_support.h"
#include "velk/installer/exceptions.h"

namespace {

using namespace velk::installer;
using namespace velk::installer::testing;

// Root with Group1 as its child, and one Receiver under each, so every test can see what each
// level heard.
class Notifications : public ::testing::Test {
 protected:
  KitModule kit;
  TConfiguration config;
  TestRoot* root = config.Make<TestRoot>();
  TFileContainer* group = config.Make<TFileContainer>();
  Receiver* rootReceiver = config.Make<Receiver>();
  Receiver* groupReceiver = config.Make<Receiver>();

  // Receivers are attached as helpers of a container; group sits under root so events passed up
  // from group reach root.
  void SetUp() override {
    group->SetName("Group1");
    group->SetContainer(root);
    rootReceiver->SetContainer(root);
    groupReceiver->SetContainer(group);
  }
  // Adds an install file to group; its Size becomes the UnpackedSize that Status reports, and
  // skipped files count it in full.
  TCustomInstallFile* File(const char* name, int size) {
    auto* file = config.Make<TCustomInstallFile>();
    file->FileName = name;
    file->Size = size;
    file->SetContainer(group);
    return file;
  }
  // The install file's status event for `bytes` of `file` so far.
  void Status(TCustomInstallFile* file, int bytes, bool finished) {
    // The event wants a TList whose first item is the file and whose second is the status
    // parameter; the parameter checks reject any other order.
    TFileStatusParameter status;
    status.Bytes = bytes;
    status.FileName = file->FileName;
    status.Stats.Finished = finished;
    status.Stats.UnpackedSize = file->Size;
    TList list{file, &status};
    group->DoInformationEventControl(file, info::kInstallStatus, &list);
  }
  // Only a container in the Installing state handles information events; SizeBase is the byte
  // count that makes 100 percent, and RunningTotal sums the sizes of finished files.
  void Busy(TFileContainer* c, int sizeBase) {
    c->OperationState = TOperationState::Installing;
    c->SizeBase = sizeBase;
    c->RunningTotal = 0;
  }
};

// Root is busy but group is left idle, so group drops the event: no OnStatus call, nothing heard
// at either level, nothing passed up and no total added.
TEST_F(Notifications, AnIdleContainerIgnoresInformationEvents) {
  TCustomInstallFile* file = File("a.dll", 100);
  int statusCalls = 0;
  group->OnStatus = [&](TCustomInstallFile&, std::uint32_t, std::uint32_t) { ++statusCalls; };
  Busy(root, 100);
  Status(file, 100, true);
  group->DoInformationEventControl(file, info::kInstallStatus, nullptr);  // not even checked
  EXPECT_EQ(statusCalls, 0);
  EXPECT_TRUE(groupReceiver->heard.empty());
  EXPECT_TRUE(rootReceiver->heard.empty());
  EXPECT_EQ(group->RunningTotal, 0);
}

// Group base 400: a finishes with 100, giving 25 percent, b brings the total to 200 (50), c to 400
// (100); root, with base 800, gets 400 of 800 for c and reports 50.
TEST_F(Notifications, StatusTotalsGiveTheOverallPercent) {
  TCustomInstallFile* a = File("a.dll", 100);
  TCustomInstallFile* b = File("b.dll", 100);
  TCustomInstallFile* c = File("c.dll", 200);
  std::vector<std::uint32_t> overall;
  group->OnStatus = [&](TCustomInstallFile&, std::uint32_t, std::uint32_t percent) { overall.push_back(percent); };
  Busy(group, 400);
  Busy(root, 800);
  Status(a, 100, true);
  Status(b, 100, true);
  Status(c, 200, true);
  EXPECT_EQ(overall, (std::vector<std::uint32_t>{25, 50, 100}));
  EXPECT_EQ(groupReceiver->heard.back(), "-998 c.dll bytes=200 file=0 total=400 overall=100");
  // Passed up: the root computes its own totals over the same parameter.
  EXPECT_EQ(rootReceiver->heard.size(), 3u);
  EXPECT_EQ(rootReceiver->heard.back(), "-998 c.dll bytes=200 file=0 total=400 overall=50");

  // Rounding to nearest, halves to even; no size base gives 0.
  const struct {
    int sizeBase, bytes;
    std::uint32_t percent;
  } cases[] = {{8, 1, 12}, {8, 3, 38}, {8, 4, 50}, {0, 5, 0}};
  // Worked cases: 1 of 8 is 12.5, rounded to 12; 3 of 8 is 37.5, rounded to 38; 4 of 8 gives 50; a
  // base of 0 gives 0 and no division.
  for (const auto& k : cases) {
    overall.clear();
    Busy(group, k.sizeBase);
    Status(a, k.bytes, false);
    EXPECT_EQ(overall, (std::vector<std::uint32_t>{k.percent})) << k.bytes << "/" << k.sizeBase;
    EXPECT_EQ(group->RunningTotal, 0);  // unfinished files add nothing
  }
}

// For skip and abort events the parameter object is the file itself and its whole Size counts as
// finished: a adds 100 of 400 (25), b adds 300 more (100).
TEST_F(Notifications, SkippedFilesStillReachAHundred) {
  TCustomInstallFile* a = File("a.dll", 100);
  TCustomInstallFile* b = File("b.dll", 300);
  Busy(group, 400);
  group->DoInformationEventControl(a, info::kOverwriteSkipped, a);
  group->DoInformationEventControl(b, info::kBeforeInstallAborted, b);
  EXPECT_EQ(groupReceiver->heard, (std::vector<std::string>{"-998 a.dll bytes=100 file=100 total=100 overall=25",
                                                            "-998 b.dll bytes=300 file=100 total=400 overall=100"}));
  EXPECT_EQ(group->RunningTotal, 400);
}

// Helpers are probes with a type number and class name; group's broadcast reaches its direct
// helpers of type 2000 and up, not the type-500 sub-group, not the type-9000 probe one level
// deeper, and not root.
TEST_F(Notifications, BroadcastsReachOneLevelOfHelpersFrom2000Up) {
  TCustomInstallFile* file = File("a.dll", 1);
  Probe* fileProbe = config.Make<Probe>(2000, "TInstallFile");
  fileProbe->SetContainer(group);
  Probe* subGroup = config.Make<Probe>(500, "TInstallGroup");
  subGroup->SetContainer(group);
  Probe* deep = config.Make<Probe>(9000, "TDialog", false);
  deep->SetContainer(subGroup);
  group->SendStatusText("Copiando arquivos...");
  group->EndStatusText();
  // Status text is sent as code -974 with its text, and EndStatusText as -973.
  const std::vector<std::string> expected{"-974 text=Copiando arquivos...", "-973"};
  EXPECT_EQ(groupReceiver->heard, expected);
  EXPECT_EQ(fileProbe->heard, expected);
  EXPECT_TRUE(subGroup->heard.empty());
  EXPECT_TRUE(deep->heard.empty());
  EXPECT_TRUE(rootReceiver->heard.empty());

  // ActiveHelper alone hears, even against a type-9000 receiver.
  group->SetActiveHelper(fileProbe);
  // With an active helper set, only fileProbe gets the third message, while the type-9000 group
  // receiver stays at two.
  group->SendStatusText("x");
  EXPECT_EQ(fileProbe->heard.size(), 3u);
  EXPECT_EQ(groupReceiver->heard.size(), 2u);
  (void)file;
}

TEST_F(Notifications, NestedDiskHandlersBothRunAndBothBroadcast) {
  TCustomInstallFile* file = File("a.dll", 1);
  Busy(group, 1);
  Busy(root, 1);
  std::vector<std::string> calls;
  group->OnNewDisk = [&](TCustomInstallFile& f, int disk, std::string& path) {
    calls.push_back("group " + std::to_string(disk) + " " + path);
    path = "E:\\";
  };
  root->OnNewDisk = [&](TCustomInstallFile& f, int disk, std::string& path) {
    calls.push_back("root " + std::to_string(disk) + " " + path);
    path = "F:\\";
  };
  TDiskParameter disk;
  disk.DiskNumber = 2;
  disk.Path = "A:\\";
  TList list{file, &disk};
  group->DoInformationEventControl(file, info::kNextDisk, &list);
  EXPECT_EQ(calls, (std::vector<std::string>{"group 2 A:\\", "root 2 E:\\"}));
  EXPECT_EQ(groupReceiver->heard, (std::vector<std::string>{"-993 list a.dll disk=2 path=E:\\"}));
  EXPECT_EQ(rootReceiver->heard, (std::vector<std::string>{"-993 list a.dll disk=2 path=F:\\"}));
  EXPECT_EQ(file->Tag, 1);
  // The disk parameter is shared by both levels, so the caller ends up with the path set by the
  // topmost handler.
  EXPECT_EQ(disk.Path, "F:\\");
}

TEST_F(Notifications, ReplacingAndDownloadsAreReportedAndPassedUp) {
  TCustomInstallFile* file = File("a.dll", 1);
  Busy(group, 1);
  Busy(root, 1);
  int replacing = 0;
  // Adds one only for calls that name this file, so a call with some other file would leave the
  // count at 0.
  group->OnReplacing = [&](TCustomInstallFile& f) { replacing += &f == file; };
  group->DoInformationEventControl(file, info::kFileReplacing, file);
  TDownloadStatusParameter download;
  download.FileName = "files.1";
  download.TotalBytes = 8192;
  download.FileSize = 16384;
  std::string received;
  root->OnDataReceived = [&](TInstallContainer& s, const std::string& name, std::int32_t, std::int32_t total,
                             std::int32_t size, const void*) { received = name + " " + std::to_string(total); };
  // Root's OnDataReceived gets the download's file name and TotalBytes once the event is passed
  // up; FileSize appears only in the broadcast text.
  group->DoInformationEventControl(file, info::kDownloadStatus, &download);
  // Events of no interest here are still passed up.
  group->DoInformationEventControl(file, info::kOperationStarts, group);
  EXPECT_EQ(replacing, 1);
  EXPECT_EQ(received, "files.1 8192");
  EXPECT_EQ(groupReceiver->heard, (std::vector<std::string>{"-997 ", "-988 files.1 total=8192/16384"}));
  // Both reported events are broadcast again at root, so root's receiver hears the same two lines;
  // kOperationStarts adds no line at either level.
  EXPECT_EQ(rootReceiver->heard, groupReceiver->heard);
}

TEST_F(Notifications, EachEventChecksItsParameterObject) {
  TCustomInstallFile* file = File("a.dll", 1);
  Busy(group, 1);
  TFileStatusParameter status;
  TDiskParameter disk;
  TMessageParameter message("x");
  // Lists with too few items, items swapped, or the wrong kind in second place, for the
  // TList-checking codes below.
  TList one{file};
  TList swappedStatus{&status, file};
  TList fileThenMessage{file, &message};
  TList swappedDisk{&disk, file};
  TList diskWrongSecond{file, &status};
  const struct {
    int code;
    TKitObject* po;
    const char* message;
  } cases[] = {
      {info::kInstallStatus, nullptr, "Group1 got a nil PO parameter"},
      {info::kFileReplacing, nullptr, "Group1 got a nil PO parameter"},
      {info::kOverwriteSkipped, nullptr, "Group1 got a nil PO parameter"},
      {info::kDownloadStatus, nullptr, "Group1 got a nil PO parameter"},
      {info::kFileReplacing, group, "DoInformationEventControl parameter is not TInstallFile"},
      {info::kCopyStatus, file, "DoInformationEventControl--PO is not a TList object"},
      {info::kInstallStatus, &one, "DoInformationEventControl--Not engouh parameters for status event"},
      {info::kNextDisk, &one, "DoInformationEventControl--Not engouh parameters for status event"},
      {info::kCompressStatus, &swappedStatus, "DoInformationEventControl says bad first parameter"},
      {info::kInstallStatus, &fileThenMessage, "DoInformationEventControl says bad second parameter"},
      {info::kNextDisk, &swappedDisk, "DoInformationEventControl says bad 1 parameter"},
      {info::kNextDisk, &diskWrongSecond, "DoInformationEventControl says bad 2 parameter"},
      {info::kDownloadStatus, &message, "The PO object passed to Group1 is not a TDownloadStatusParameter object"},
      {info::kBeforeInstallAborted, &status, "DoInformationEventControl says bad first parameter"},
  };
  // Every case must throw IEFileContainer with exactly this text; a case that throws nothing
  // records a failure and the loop goes on to the next code.
  for (const auto& c : cases) {
    try {
      group->DoInformationEventControl(file, c.code, c.po);
      ADD_FAILURE() << c.code << ": no error";
    } catch (const IEFileContainer& e) {
      EXPECT_STREQ(e.what(), c.message) << c.code;
    }
  }
  // Codes without checks pass anything.
  EXPECT_NO_THROW(group->DoInformationEventControl(file, info::kFileInstalled, nullptr));
  // An unknown code passes even a message parameter without a check.
  EXPECT_NO_THROW(group->DoInformationEventControl(file, 4242, &message));
}

}  // namespace

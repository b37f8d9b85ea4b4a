// The install tree: helper order, include rules, the Process walk and its
// gating during a run, loading, and freeing in any order.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <stdexcept>

#include "tree_support.h"
#include "velk/installer/compress_errors.h"
#include "velk/installer/exceptions.h"
#include "velk/installer/kit_directory.h"

namespace {

using namespace velk::installer;
using namespace velk::installer::testing;

// Fixture for each tree test. Members are built in declaration order, so the kit module starts the
// kit's registries before the configuration makes the root. They are torn down in reverse order,
// so the root goes before the kit. Kit() throws when no module is running, as
// RegistriesLiveWhileAModuleDoes shows.
class InstallTree : public ::testing::Test {
 protected:
  KitModule kit;
  TConfiguration config;
  // This root is the current driver. Objects made in another configuration at design time join it,
  // as LoadedUndoesTheDesignTimeDefaults checks.
  TestRoot* root = config.Make<TestRoot>();

  // Reads the helpers by index, so a test can compare the order the container keeps them in, not
  // just their membership.
  std::vector<std::string> HelperNames(const TInstallContainer& c) {
    std::vector<std::string> names;
    for (int i = 0; i < c.HelperCount(); ++i) names.push_back(c.Helpers(i)->Name());
    return names;
  }
  // Each call adds the probe as a helper of its container, or of the root when none is given. The
  // order of Make calls therefore feeds into the helper order.
  Probe* Make(const char* name, int type, const char* className = "TProbe", TInstallContainer* in = nullptr) {
    Probe* p = config.Make<Probe>(type, className);
    p->SetName(name);
    p->SetContainer(in ? in : root);
    return p;
  }
};

// Helpers sort by registered type, ascending. Among equal types the last one added comes first. So
// Group (500), then DirB and DirA (1000, DirB added later), then File (2000), then Grab (9000).
TEST_F(InstallTree, HelpersAreOrderedByRegisteredTypeLastAddedFirst) {
  Make("DirA", 1000, "TInstallDirectory");
  Make("DirB", 1000, "TInstallDirectory");
  Make("Grab", 9000, "TGrabCall", nullptr);
  Make("File", 2000, "TInstallFile");
  Make("Group", 500, "TInstallGroup");
  EXPECT_EQ(HelperNames(*root), (std::vector<std::string>{"Group", "DirB", "DirA", "File", "Grab"}));
  // An object that says it goes first (the engine installer) does, whatever
  // its type; its class name alone decides nothing.
  Make("Named", 1000, "TInstallBDE");
  // Named has type 1000 and the class name TInstallBDE, yet it still sorts behind Group's 500.
  EXPECT_EQ(HelperNames(*root).front(), "Group");
  Probe* first = config.Make<Probe>(1000, "TProbe");
  first->SetName("First");
  // goesFirst is set before SetContainer adds the probe. With it, type 1000 is placed ahead of
  // Group's 500.
  first->goesFirst = true;
  first->SetContainer(root);
  EXPECT_EQ(HelperNames(*root).front(), "First");
}

TEST_F(InstallTree, RefusesBlankAndCircularHelpers) {
  Probe* group = Make("Group", 500);
  Probe* dir = Make("Dir", 1000, "TProbe", group);
  Probe* file = Make("File", 2000, "TProbe", dir);
  // Each pair would close a loop. Group is an ancestor of file, dir would be its own helper, and
  // root is file's top container.
  for (auto [container, helper] : std::vector<std::pair<TInstallContainer*, TInstallContainer*>>{
           {file, group}, {dir, dir}, {file, root}}) {
    try {
      container->AddHelperComponent(helper);
      ADD_FAILURE() << helper->Name() << " added under " << container->Name();
    } catch (const IEInstallContainer& e) {
      EXPECT_STREQ(e.what(), "Circular reference");
    }
  }
  // A refused SetContainer leaves the object where it was.
  EXPECT_THROW(group->SetContainer(file), IEInstallContainer);
  EXPECT_EQ(group->Container(), root);
  EXPECT_EQ(file->HelperCount(), 0);
  try {
    // A null helper gets its own message, naming the container it was offered to, not the
    // circular-reference one.
    dir->AddHelperComponent(nullptr);
    ADD_FAILURE();
  } catch (const IEInstallContainer& e) {
    EXPECT_STREQ(e.what(), "Cannot add a blank base helper component to Dir");
  }
}

TEST_F(InstallTree, CompAndHelpersNameTheBadIndex) {
  // Two unnamed files of type 2000 are added. They sort ahead of Other at 9000.
  config.Make<TCustomInstallFile>()->SetContainer(root);
  config.Make<TCustomInstallFile>()->SetContainer(root);
  Make("Other", 9000);
  EXPECT_EQ(root->CompCount(InstallClassOf<TCustomInstallFile>()), 2);
  // Comp<T> counts only objects of that class. Here both files lead the helper list, so its second
  // file is also the second helper.
  EXPECT_EQ(root->Comp<TCustomInstallFile>(1), root->Helpers(1));
  try {
    // Only two files exist, so index 3 fails. The message gives the index and the class's type,
    // 2000, and suggests the two were swapped.
    root->Comp<TCustomInstallFile>(3);
    ADD_FAILURE();
  } catch (const IEInstallContainer& e) {
    EXPECT_NE(std::string(e.what()).find("The parameters are probably reversed. Index: 3, ComponentType: 2000"),
              std::string::npos)
        << e.what();
  }
  try {
    // The root has three helpers, 0 to 2. The message names the root by its name, Install1, and
    // gives the index.
    root->Helpers(3);
    ADD_FAILURE();
  } catch (const IEInstallContainer& e) {
    EXPECT_STREQ(e.what(),
                 "Tried to reference a helper component in the following component: Install1. The following index "
                 "was used: 3");
  }
  // Freeing by class removes both files from the root and also from the kit's list of install
  // files. Other is left.
  root->FreeHelpersOfClass(InstallClassOf<TCustomInstallFile>());
  EXPECT_EQ(HelperNames(*root), (std::vector<std::string>{"Other"}));
  EXPECT_EQ(Kit().installFiles.Count(), 0);
}

TEST_F(InstallTree, InstallTypesAndTheChosenType) {
  Probe* group = Make("Group", 500);
  Probe* file = Make("File", 2000, "TProbe", group);
  // An empty set is not kept; the file falls back to itFull alone.
  file->SetInstallTypes({});
  EXPECT_EQ(file->InstallTypes(), TInstallTypeSet{itFull});
  EXPECT_EQ(group->InstallTypes(), (TInstallTypeSet{itFull, itDefault, itCompact}));

  // Group now installs only under compact. The file keeps {itFull}. Each row is traced below.
  group->SetInstallTypes({itCompact});
  const struct {
    TInstallType chosen;
    bool include;
    bool groupIncluded;
    bool fileIncluded;
  } cases[] = {
      {itFull, true, false, true},     {itCompact, true, true, false},
      {itCustom, true, true, true},    {itCustom, false, false, true},
      {itDefault, true, false, false},
  };
  for (const auto& c : cases) {
    // The chosen type set on the root reaches file two levels down, as the next check shows.
    root->SetChosenInstallType(c.chosen);  // down the whole tree
    group->Include = c.include;
    EXPECT_EQ(file->ChosenInstallType(), c.chosen);
    EXPECT_EQ(group->IsIncluded(), c.groupIncluded) << c.chosen << c.include;
    EXPECT_EQ(file->IsIncluded(), c.fileIncluded) << c.chosen;
  }
}

TEST_F(InstallTree, CustomInstallsEveryIncludedObject) {
  Probe* group = Make("Group", 500);
  Probe* a = Make("A", 2000, "TProbe", group);
  Probe* b = Make("B", 2000, "TProbe", group);
  Probe* excluded = Make("C", 2000, "TProbe", group);
  Receiver* receiver = config.Make<Receiver>();
  receiver->SetContainer(group);
  // A and B have install types that differ from each other. Under itCustom they still install,
  // because only Include counts.
  a->SetInstallTypes({itCompact});
  b->SetInstallTypes({itDefault});
  excluded->Include = false;
  root->SetChosenInstallType(itCustom);
  root->Process();
  EXPECT_EQ(group->installs, 1);
  EXPECT_EQ(a->installs, 1);
  EXPECT_EQ(b->installs, 1);
  EXPECT_EQ(excluded->installs, 0);
  // The receiver sits in group's helpers, but group's Process does not install it.
  EXPECT_EQ(receiver->installs, 0);  // processed by its pass, not by its container
  root->SetChosenInstallType(itFull);
  root->Process();
  // Under itFull, A (compact only) is skipped. Group, whose default set includes full, installs a
  // second time.
  EXPECT_EQ(a->installs, 1);  // not of this install type
  EXPECT_EQ(group->installs, 2);
}

TEST_F(InstallTree, ProcessBroadcastsItsStepsAndRecordsForUninstall) {
  Probe* dir = Make("Dir", 1000);
  TGrabCall* grab = config.Make<TGrabCall>();
  grab->SetContainer(dir);
  std::vector<int> codes;
  grab->OnCall = [&](TInstallContainer* sender, int code, TKitObject* po) {
    EXPECT_EQ(sender, dir);
    EXPECT_EQ(po, nullptr);
    codes.push_back(code);
  };
  std::vector<std::string> events;
  dir->OnBeforeProcess = [&](TInstallContainer&) { events.push_back("before"); };
  dir->OnProcessIncluded = [&](TInstallContainer&) { events.push_back("included"); };
  dir->OnAfterProcess = [&](TInstallContainer&) { events.push_back("after"); };

  dir->Process();
  // The grab call under dir hears three codes in this order. Each has dir as sender and no object.
  EXPECT_EQ(codes, (std::vector<int>{-990, -999, -989}));
  EXPECT_EQ(events, (std::vector<std::string>{"before", "included", "after"}));
  EXPECT_TRUE(dir->Done());
  // One run adds one key: the uninstall base key joined with the root's product name.
  EXPECT_EQ(dir->uninstallKeys,
            (std::vector<std::string>{"\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Velk Eletrônica Pro"}));

  // Excluded: only the first step; no uninstall record without Uninstall,
  // or with a blank product name.
  codes.clear();
  dir->Include = false;
  dir->Process();
  // An excluded dir still broadcasts the first code, -990, then stops. It adds no key, as the
  // count at 315 confirms.
  EXPECT_EQ(codes, (std::vector<int>{-990}));
  dir->Include = true;
  dir->Uninstall = false;
  dir->Process();
  dir->Uninstall = true;
  // With a blank product name, no key is written even though Uninstall is on again.
  root->product = "";
  dir->Process();
  // Still only the key from the first run. The last three runs added none.
  EXPECT_EQ(dir->uninstallKeys.size(), 1u);
}

TEST_F(InstallTree, OnlyASilentAbortEndsProcessQuietly) {
  Probe* dir = Make("Dir", 1000);
  Probe* file = Make("File", 2000, "TProbe", dir);
  // EAbort from dir's own before-step is swallowed, and dir never reaches Done.
  dir->OnBeforeProcess = [](TInstallContainer&) { throw EAbort(); };
  EXPECT_NO_THROW(dir->Process());
  EXPECT_FALSE(dir->Done());
  dir->OnBeforeProcess = nullptr;
  file->OnAfterProcess = [](TInstallContainer&) { throw EAbort(); };
  // The same abort thrown by a child ends only that child. Dir goes on to Done and writes its
  // uninstall key.
  EXPECT_NO_THROW(dir->Process());  // the file's abort ends the file's processing only
  EXPECT_TRUE(dir->Done());
  EXPECT_EQ(dir->uninstallKeys.size(), 1u);
  file->OnAfterProcess = [](TInstallContainer&) { throw IEInstall("broken"); };
  // Any other exception type passes out of Process.
  EXPECT_THROW(dir->Process(), IEInstall);
}

TEST_F(InstallTree, DuringARunObjectsWaitForTheirContainer) {
  Probe* group = Make("Group", 500);
  // A type-8000 probe placed under the group.
  Probe* link = config.Make<Probe>(8000, "TLink", false);
  link->SetContainer(group);
  group->Include = false;
  root->running = true;
  root->Process();
  // While running, the link waits on its excluded group. Neither it nor the group installs.
  link->Process();  // as its pass would
  EXPECT_EQ(group->installs, 0);
  EXPECT_EQ(link->installs, 0);
  root->running = false;
  // Once the run is over, the link no longer waits and installs on its own call.
  link->Process();
  EXPECT_EQ(link->installs, 1);
  // Included, the container installs first and the pass then reaches the link.
  group->Include = true;
  root->running = true;
  root->Process();
  link->Process();
  // An included group installs in root's pass, so the link's own call then goes ahead. That is its
  // second install.
  EXPECT_EQ(link->installs, 2);
}

TEST_F(InstallTree, WithoutADriverNoUninstallRecordIsWritten) {
  Probe* dir = Make("Dir", 1000);
  SetCurrentDriver(nullptr);
  // With no driver, the distribute type reads as 2 and no install counts as running.
  EXPECT_EQ(GetDistributeType(), 2);
  EXPECT_FALSE(IsInstallRunning());
  dir->Process();
  EXPECT_TRUE(dir->Done());
  // Process still finishes, but nothing writes an uninstall key.
  EXPECT_TRUE(dir->uninstallKeys.empty());
}

TEST_F(InstallTree, PropertyRulesApplyOnlyOutsideLoading) {
  FakeStandardSpecifiers specifiers;
  TConfiguration form;
  form.SetSpecifiers(&specifiers);
  FakeSpecifier program("C:\\Programa", false);
  form.BeginLoading();
  Probe* group = form.Make<Probe>(500, "TInstallGroup");
  Probe* file = form.Make<Probe>(2000, "TInstallFile");
  file->SetDestDirType(&program);
  file->SetDestDir("\\dados");
  // During loading, joining a container keeps the explicit destination type, and the specifier is
  // not validated.
  file->SetContainer(group);  // stored as given: no default destination yet
  EXPECT_EQ(program.validations, 0);
  // The destination joins the specifier's folder with the stored relative part: C:\Programa plus
  // \dados.
  EXPECT_EQ(file->GetDestDir(), "C:\\Programa\\dados");
  form.EndLoading();
  EXPECT_FALSE(file->Loading());
  // Ending the load has the standard specifiers ensured at least twice.
  EXPECT_GE(specifiers.ensured, 2);

  // Outside loading a new container brings its destination along.
  Probe* other = form.Make<Probe>(500, "TInstallGroup");
  // Outside loading, the move replaces the type with the container's destination specifier,
  // validates it once, and clears DestDir. GetDestDir then yields that specifier's folder alone.
  file->SetContainer(other);
  EXPECT_EQ(file->DestDirType(), &specifiers.containerDestDir);
  EXPECT_EQ(specifiers.containerDestDir.validations, 1);
  EXPECT_EQ(file->DestDir(), "");
  EXPECT_EQ(file->GetDestDir(), "C:\\Dest");
  // Leaving every container clears the destination type, and the file is gone from both groups'
  // helpers.
  file->SetContainer(nullptr);
  EXPECT_EQ(file->DestDirType(), nullptr);
  EXPECT_EQ(other->HelperCount(), 0);
  EXPECT_EQ(group->HelperCount(), 0);
}

TEST_F(InstallTree, LoadedUndoesTheDesignTimeDefaults) {
  FakeStandardSpecifiers specifiers;
  TConfiguration form;
  form.SetSpecifiers(&specifiers);
  form.Designing = true;
  form.BeginLoading();
  Probe* plain = form.Make<Probe>(8500, "TRegistry");
  Probe* placed = form.Make<Probe>(2000, "TInstallFile");
  Probe* group = form.Make<Probe>(500, "TInstallGroup");
  // At design time, a new object joins the current driver and takes the container's destination
  // type straight away.
  EXPECT_EQ(plain->Container(), root);  // joined the driver at creation
  EXPECT_EQ(plain->DestDirType(), &specifiers.containerDestDir);
  FakeSpecifier program("C:\\Programa", false);
  placed->SetContainer(group);
  placed->SetDestDirType(&program);
  form.EndLoading();

  // EndLoading undoes the defaults that loading never set explicitly. Values given during the
  // load, as with placed, are kept.
  EXPECT_EQ(plain->Container(), nullptr);
  EXPECT_EQ(plain->DestDirType(), nullptr);
  EXPECT_EQ(placed->Container(), group);
  EXPECT_EQ(placed->DestDirType(), &program);
  EXPECT_EQ(group->Container(), nullptr);
  // Every object made during the load has left the fixture root.
  EXPECT_EQ(HelperNames(*root), (std::vector<std::string>{}));
}

TEST_F(InstallTree, FreeingInAnyOrderLeavesNoDanglingPointer) {
  // root > group > dir > file, and a grab call that is the group's
  // ActiveHelper; freed in every order, then the survivors are walked.
  std::vector<int> order{0, 1, 2, 3};
  // Four objects give 24 freeing orders. Each iteration builds a fresh tree in its own
  // configuration.
  do {
    TConfiguration form;
    TestRoot* r = form.Make<TestRoot>();
    Probe* group = form.Make<Probe>(500, "TInstallGroup");
    Probe* dir = form.Make<Probe>(1000, "TInstallDirectory");
    Probe* file = form.Make<Probe>(2000, "TInstallFile");
    TGrabCall* grab = form.Make<TGrabCall>();
    group->SetContainer(r);
    dir->SetContainer(group);
    file->SetContainer(dir);
    grab->SetContainer(group);
    group->SetActiveHelper(grab);
    std::vector<TInstallContainer*> objects{group, dir, file, grab};
    std::set<TInstallContainer*> alive(objects.begin(), objects.end());
    alive.insert(r);
    for (int i : order) {
      form.Free(objects[i]);
      alive.erase(objects[i]);
      for (TInstallContainer* c : alive) {
        // After each free, every link left behind must point at a survivor: helpers, active helper
        // and container.
        for (int h = 0; h < c->HelperCount(); ++h) ASSERT_TRUE(alive.count(c->Helpers(h)));
        if (c->ActiveHelper()) {
          ASSERT_TRUE(alive.count(c->ActiveHelper()));
        }
        if (auto* o = c->AsInstallObject(); o && o->Container()) {
          ASSERT_TRUE(alive.count(o->Container()));
        }
      }
      r->Broadcast(r, call::kStatusText, nullptr);
      // Broadcasting and processing walk whatever remains, so any stale pointer is reached.
      r->Process();
    }
    // With all four freed, only this iteration's root and the fixture's are still registered.
    EXPECT_EQ(Kit().containers.Count(), 2);  // this test's root and the fixture's
  } while (std::next_permutation(order.begin(), order.end()));
  // The root itself may go first as well.
  TConfiguration form;
  TestRoot* r = form.Make<TestRoot>();
  Probe* dir = form.Make<Probe>(1000, "TInstallDirectory");
  dir->SetContainer(r);
  form.Free(r);
  // Freeing the root first detaches its helper and clears the current driver. The driver had been
  // this root since it was made.
  EXPECT_EQ(dir->Container(), nullptr);
  EXPECT_EQ(CurrentDriver(), nullptr);
}

TEST(InstallKit, RegistriesLiveWhileAModuleDoes) {
  // A plain test, without the fixture's module, so no kit has started.
  EXPECT_FALSE(KitStarted());
  {
    KitModule outer;
    {
      KitModule inner;
      Kit().installRecordKey = "x";
    }
    // Ending the inner module only lowers the count. The outer one keeps the registries and their
    // contents.
    EXPECT_EQ(Kit().installRecordKey, "x");  // the start counter keeps them
    EXPECT_TRUE(Kit().raiseRegistrationErrors);
    EXPECT_TRUE(std::all_of(Kit().uniqueIds.slots.begin(), Kit().uniqueIds.slots.end(),
                            [](auto slot) { return slot == 0; }));
    // New registries reject null entries with their own exception types.
    EXPECT_THROW(Kit().containers.Add(nullptr), IEContainerList);
    EXPECT_THROW(Kit().installFiles.Add(nullptr), IECustomInstallFileList);
  }
  EXPECT_FALSE(KitStarted());
  // After the last module ends, the registries are gone and Kit() throws.
  EXPECT_THROW(Kit(), std::logic_error);
}

// Returns values by root and value name, and nullopt when a pair is missing. Every read must use
// the kit's registry key.
class FakeKitRegistry : public KitRegistryReader {
 public:
  std::map<std::pair<Root, std::string>, std::string> values;
  std::optional<std::string> ReadString(Root root, const std::string& key, const std::string& name) override {
    EXPECT_EQ(key, "\\Software\\Velk\\SetupKit");
    auto it = values.find({root, name});
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
};

TEST(InstallKit, FindQuorvelDirectorySearchesTheLibraryPath) {
  using Root = KitRegistryReader::Root;
  // Two folders hold the marker file. The order of the search path decides which one wins.
  const std::set<std::string> files{"C:\\Kit\\Lib\\Q32V40.TXT", "D:\\Other\\Q32V40.TXT"};
  auto exists = [&](const std::string& path) { return files.count(path) > 0; };
  const struct {
    std::optional<std::string> searchPath;
    std::string found;  // "" = none
  } cases[] = {
      {"C:\\Nope;$(KITROOT)\\Lib\\;D:\\Other", "C:\\Kit\\Lib"},
      {"D:\\Other\\;$(KITROOT)\\Lib", "D:\\Other"},
      {";;C:\\Nope", ""},
      {"", ""},
      {std::nullopt, ""},
  };
  for (const auto& c : cases) {
    FakeKitRegistry registry;
    registry.values[{Root::LocalMachine, "RootDir"}] = "C:\\Kit";
    if (c.searchPath) registry.values[{Root::CurrentUser, "SearchPath"}] = *c.searchPath;
    EXPECT_EQ(FindQuorvelDirectory(registry, exists, false), c.found) << c.searchPath.value_or("(none)");
    if (c.found.empty()) {
      // When nothing is found, passing true turns the empty result into IENoQuorvelPath.
      EXPECT_THROW(FindQuorvelDirectory(registry, exists, true), IENoQuorvelPath);
    } else {
      EXPECT_EQ(FindQuorvelDirectory(registry, exists, true), c.found);
    }
  }
}

}  // namespace

// The form's real path specifiers as the install tree's destinations.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tree_support.h"
#include "velk/installer/routines_api.h"
#include "velk/installer/specifier_dest_dir.h"

namespace {

using namespace velk::installer;
using velk::installer::testing::Probe;
using velk::installer::testing::TestRoot;

// Each test gets a fresh form, the standard specifiers made on that form, and a configuration that
// uses them. Members are built in declaration order, so `form` exists before `specifiers` binds to
// it. They are destroyed in reverse order, so `config` goes before the specifiers it points to.
class SpecifierDestinations : public ::testing::Test {
 protected:
  // Hands the configuration a pointer, not a copy, so specifiers found or deleted later in a test
  // are the ones this configuration sees.
  SpecifierDestinations() { config.SetSpecifiers(&specifiers); }
  // Creates a Probe of the given type number and names it; the names appear in captions and error
  // messages checked below.
  TInstallContainer* Make(int type, const char* name) {
    Probe* object = config.Make<Probe>(type);
    object->SetName(name);
    return object;
  }
  template <class T>
  SpecifierDestDir& Standard() {
    return SpecifierDestDir::Of(*FindSpecifier(ClassOf<T>()));
  }
  KitModule kit;
  velk::ui::Component form{nullptr};
  FormStandardSpecifiers specifiers{form};
  TConfiguration config;
};

// Two containers are made, yet no `psWindow1` appears. The second container reuses the existing
// set instead of adding another one.
TEST_F(SpecifierDestinations, ContainersMakeTheFormsStandardSpecifiersOnce) {
  config.Make<TestRoot>();
  config.Make<Probe>(1000);
  EXPECT_NE(form.FindComponent("psContainerDestDir"), nullptr);
  EXPECT_NE(form.FindComponent("psWindow"), nullptr);
  EXPECT_EQ(form.FindComponent("psWindow1"), nullptr);
}

TEST_F(SpecifierDestinations, AChainOfContainersResolvesThroughTheContainerSpecifier) {
  // As a stored configuration sets them: inside loading.
  config.BeginLoading();
  TestRoot* root = config.Make<TestRoot>();
  // The root path ends in a backslash and the group adds "\\Dados". The expected result
  // "...\\Velk\\Dados" shows the two join with a single separator.
  root->SetDestDir("C:\\Arquivos de programas\\Velk\\");
  TInstallObject* group = config.Make<Probe>(500, "TInstallGroup");
  group->SetName("Tabelas");
  group->SetContainer(root);
  group->SetDestDirType(&Standard<TpsContainerDestDir>());
  group->SetDestDir("\\Dados");
  // The directory sets no path of its own, so through the container specifier it resolves to
  // exactly the group's destination.
  TInstallObject* directory = config.Make<Probe>(1000);
  directory->SetContainer(group);
  directory->SetDestDirType(&Standard<TpsContainerDestDir>());
  config.EndLoading();
  EXPECT_EQ(group->GetDestDir(), "C:\\Arquivos de programas\\Velk\\Dados");
  EXPECT_EQ(directory->GetDestDir(), "C:\\Arquivos de programas\\Velk\\Dados");

  // Outside loading, joining a container gives the container's destination.
  TInstallObject* later = config.Make<Probe>(2000);
  // This destination is set before joining. After SetContainer, the object reports the container
  // specifier and the group's path instead.
  later->SetDestDir("\\stale");
  later->SetContainer(group);
  EXPECT_EQ(later->DestDirType(), &Standard<TpsContainerDestDir>());
  EXPECT_EQ(later->GetDestDir(), "C:\\Arquivos de programas\\Velk\\Dados");
}

TEST_F(SpecifierDestinations, AMachineFolderAndARefusedSpecifier) {
  config.Make<TestRoot>();
  TInstallContainer* object = Make(2000, "Leiame");
  // The window specifier resolves against GetWindowsDir(), so "\\Fontes" yields the Windows folder
  // plus "\\Fontes".
  object->SetDestDirType(&Standard<TpsWindow>());
  object->SetDestDir("\\Fontes");
  EXPECT_EQ(object->GetDestDir(), GetWindowsDir() + "\\Fontes");
  EXPECT_FALSE(Standard<TpsWindow>().IsContainerDestDir());

  // The container's destination needs a container.
  try {
    // The object has no container set, so the container specifier is refused with an
    // IEPathSpecifier. Its message names the object, "Leiame".
    object->SetDestDirType(&Standard<TpsContainerDestDir>());
    ADD_FAILURE() << "no error";
  } catch (const IEPathSpecifier& e) {
    EXPECT_NE(std::string(e.what()).find("unless you assign a Container"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("Leiame"), std::string::npos) << e.what();
  }
  // A refused assignment leaves the previous specifier in place.
  EXPECT_EQ(object->DestDirType(), &Standard<TpsWindow>());
}

TEST_F(SpecifierDestinations, AFreedSpecifierLeavesNoDestination) {
  TestRoot* root = config.Make<TestRoot>();
  TInstallObject* object = config.Make<Probe>(2000);
  object->SetContainer(root);
  ASSERT_NE(object->DestDirType(), nullptr);
  // Deleting the specifier clears the object's reference to it: DestDirType becomes null and the
  // destination resolves to "".
  delete FindSpecifier(ClassOf<TpsContainerDestDir>());
  EXPECT_EQ(object->DestDirType(), nullptr);
  EXPECT_EQ(object->GetDestDir(), "");
}

// A component that shows a container to the specifiers as the tree does.
class ClientIn : public velk::ui::Component, public PathClient {
 public:
  // Exposes the container to specifiers through a ContainerPathView. The view is `mutable` because
  // Container() is const but returns a non-const pointer.
  explicit ClientIn(TInstallContainer& container) : velk::ui::Component(nullptr), view_(container) {
    SetName("Cliente");
  }
  PathContainer* Container() const override { return &view_; }

 private:
  mutable ContainerPathView view_;
};

// The tree: root with archive setup.1; file container Dir1 with its own archive; file Leiame in
// Dir1; group Grupo1; file Solto in the group.
TEST_F(SpecifierDestinations, TheContainersArchiveComesFromAFileContainer) {
  config.BeginLoading();
  TestRoot* root = config.Make<TestRoot>();
  root->SetArchiveFile("C:\\Montagem\\setup.1");
  auto* directory = config.Make<TFileContainer>();
  directory->SetName("Dir1");
  directory->Description = "Tabelas de preços";
  directory->SetContainer(root);
  directory->SetArchiveFile("C:\\Montagem\\tabelas.qvr");
  TInstallObject* file = config.Make<Probe>(2000);
  file->SetName("Leiame");
  file->SetContainer(directory);
  TInstallObject* group = config.Make<Probe>(500, "TInstallGroup");
  group->SetName("Grupo1");
  group->SetContainer(root);
  TInstallObject* inGroup = config.Make<Probe>(2000);
  inGroup->SetName("Solto");
  inGroup->SetContainer(group);
  config.EndLoading();

  SpecifierDestDir& archive = Standard<TpsContainerArchiveFile>();
  // A file resolves to its container's archive, tabelas.qvr. Dir1 itself resolves one level up, to
  // the root's setup.1.
  EXPECT_EQ(archive.Resolve(*file), "C:\\Montagem\\tabelas.qvr");
  EXPECT_EQ(archive.Resolve(*directory), "C:\\Montagem\\setup.1");

  // A group has no archive of its own: refused before it is asked.
  try {
    // Solto's container is a group, not a file container, so the lookup fails with "not a
    // TFileRelated descendant".
    archive.Resolve(*inGroup);
    ADD_FAILURE() << "no error";
  } catch (const IEPathSpecifier& e) {
    EXPECT_NE(std::string(e.what()).find("not a TFileRelated descendant"), std::string::npos) << e.what();
  }

  // Captions name a file container by its description, other containers by name.
  auto& destDir = static_cast<TpsContainerDestDir&>(Standard<TpsContainerDestDir>().Specifier());
  ClientIn inDirectory(*directory);
  ClientIn inGroupClient(*group);
  EXPECT_EQ(destDir.GetCaptionFor(&inDirectory), "<Tabelas de preços>");
  EXPECT_EQ(destDir.GetDescriptionFor(&inDirectory), "Path of the <Tabelas de preços> directory");
  EXPECT_EQ(destDir.GetCaptionFor(&inGroupClient), "<Grupo1>");
}

}  // namespace

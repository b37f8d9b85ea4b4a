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

class SpecifierDestinations : public ::testing::Test {
 protected:
  SpecifierDestinations() { config.SetSpecifiers(&specifiers); }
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
  root->SetDestDir("C:\\Arquivos de programas\\Velk\\");
  TInstallObject* group = config.Make<Probe>(500, "TInstallGroup");
  group->SetName("Tabelas");
  group->SetContainer(root);
  group->SetDestDirType(&Standard<TpsContainerDestDir>());
  group->SetDestDir("\\Dados");
  TInstallObject* directory = config.Make<Probe>(1000);
  directory->SetContainer(group);
  directory->SetDestDirType(&Standard<TpsContainerDestDir>());
  config.EndLoading();
  EXPECT_EQ(group->GetDestDir(), "C:\\Arquivos de programas\\Velk\\Dados");
  EXPECT_EQ(directory->GetDestDir(), "C:\\Arquivos de programas\\Velk\\Dados");

  // Outside loading, joining a container gives the container's destination.
  TInstallObject* later = config.Make<Probe>(2000);
  later->SetDestDir("\\stale");
  later->SetContainer(group);
  EXPECT_EQ(later->DestDirType(), &Standard<TpsContainerDestDir>());
  EXPECT_EQ(later->GetDestDir(), "C:\\Arquivos de programas\\Velk\\Dados");
}

TEST_F(SpecifierDestinations, AMachineFolderAndARefusedSpecifier) {
  config.Make<TestRoot>();
  TInstallContainer* object = Make(2000, "Leiame");
  object->SetDestDirType(&Standard<TpsWindow>());
  object->SetDestDir("\\Fontes");
  EXPECT_EQ(object->GetDestDir(), GetWindowsDir() + "\\Fontes");
  EXPECT_FALSE(Standard<TpsWindow>().IsContainerDestDir());

  // The container's destination needs a container.
  try {
    object->SetDestDirType(&Standard<TpsContainerDestDir>());
    ADD_FAILURE() << "no error";
  } catch (const IEPathSpecifier& e) {
    EXPECT_NE(std::string(e.what()).find("unless you assign a Container"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("Leiame"), std::string::npos) << e.what();
  }
  EXPECT_EQ(object->DestDirType(), &Standard<TpsWindow>());
}

TEST_F(SpecifierDestinations, AFreedSpecifierLeavesNoDestination) {
  TestRoot* root = config.Make<TestRoot>();
  TInstallObject* object = config.Make<Probe>(2000);
  object->SetContainer(root);
  ASSERT_NE(object->DestDirType(), nullptr);
  delete FindSpecifier(ClassOf<TpsContainerDestDir>());
  EXPECT_EQ(object->DestDirType(), nullptr);
  EXPECT_EQ(object->GetDestDir(), "");
}

}  // namespace

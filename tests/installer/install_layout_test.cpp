// The product's install layout holds together: every file lands where it
// lies in the program folder, every name a row gives is defined, and the
// tables are the shared list's with the user's kept on a reinstall. Each
// check is also run on a broken copy of the layout, so it is seen to fail.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "velk/formats/table_list.h"
#include "velk/installer/install_layout.h"
#include "velk/text_case.h"

namespace {

using namespace velk::installer;

const LayoutContainer* Find(const InstallLayout& l, const std::string& name) {
  for (const LayoutContainer& c : l.containers)
    if (c.name == name) return &c;
  return nullptr;
}

// What is wrong with a layout, one line a fault.
std::vector<std::string> Faults(const InstallLayout& l) {
  std::vector<std::string> faults;
  std::set<std::string> seen;
  for (const LayoutContainer& c : l.containers) {
    const LayoutContainer* parent = c.parent.empty() ? nullptr : Find(l, c.parent);
    if (!c.parent.empty() && (!parent || !seen.count(c.parent) || parent->kind != ContainerKind::Group))
      faults.push_back(c.name + ": its parent " + c.parent + " is not a group made before it");
    if (c.parent.empty() && c.kind != ContainerKind::Group) faults.push_back(c.name + ": a directory at the top");
    if (!seen.insert(c.name).second) faults.push_back(c.name + ": twice");
  }
  const LayoutContainer* top = l.containers.empty() ? nullptr : &l.containers.front();
  const std::string topFolder = top ? top->destDir.substr(1) + "\\" : "";
  std::set<std::string> installed;
  for (const LayoutFile& f : l.files) {
    const std::string path = InstalledPath(l, f);
    if (path.empty()) {
      faults.push_back(f.name + ": its directory " + f.directory + " is not in the tree");
    } else if (!velk::EqualNoCase(path, topFolder + SourcePath(f))) {
      faults.push_back(SourcePath(f) + " installs as " + path);
    } else if (!installed.insert(velk::UpperCp1252(path)).second) {
      faults.push_back(path + ": twice");
    }
  }
  for (const LayoutLink& link : l.links) {
    bool found = false;
    for (const LayoutFile& f : l.files) found = found || f.name == link.target;
    if (!found) faults.push_back(link.name + ": no file " + link.target);
  }
  for (const LayoutRegistryEntry& e : l.registry)
    if (!Find(l, e.pathOf)) faults.push_back(e.name + ": no container " + e.pathOf);
  // The shared list's tables in "dados", the user's never overwritten.
  for (const velk::formats::TableFile& t : velk::formats::TableFiles()) {
    const LayoutFile* file = nullptr;
    for (const LayoutFile& f : l.files)
      if (f.name == t.name && f.folder == "dados") file = &f;
    if (!file)
      faults.push_back(std::string(t.name) + ": not installed in dados");
    else if (file->mode != (t.userMaintained ? owNever : owAlways))
      faults.push_back(std::string(t.name) + ": overwrite mode " + std::to_string(file->mode));
  }
  return faults;
}

TEST(InstallLayout, TheProductsLayoutHoldsTogether) {
  const InstallLayout& l = ProductLayout();
  EXPECT_EQ(Faults(l), std::vector<std::string>{});
  // The program, its uninstaller, the tables, 17 help pages and their 28
  // pictures, the texts and the library's readme.
  EXPECT_EQ(l.files.size(), 6u + velk::formats::TableFiles().size() + 17u + 28u + 1u);
  EXPECT_EQ(InstalledPath(l, l.files.front()), "VelkE 300 Pro\\velkapp.exe");
}

TEST(InstallLayout, EachCheckFailsOnABrokenLayout) {
  const struct {
    const char* what;
    std::function<void(InstallLayout&)> breakIt;
    const char* fault;  // the start of the fault expected
  } cases[] = {
      {"a picture in the pages' folder", [](InstallLayout& l) {
         for (LayoutFile& f : l.files)
           if (f.name == "tab1.jpg") f.directory = "Directory2";
       }, "Help\\Imagens\\tab1.jpg installs as VelkE 300 Pro\\Help\\tab1.jpg"},
      {"a file in no directory", [](InstallLayout& l) { l.files.back().directory = "Directory9"; },
       "leiame.rtf: its directory Directory9"},
      {"a file twice", [](InstallLayout& l) { l.files.push_back(l.files.front()); },
       "VelkE 300 Pro\\velkapp.exe: twice"},
      {"a group under a directory", [](InstallLayout& l) {
         for (LayoutContainer& c : l.containers)
           if (c.name == "Group4") c.parent = "Directory2";
       }, "Group4: its parent Directory2"},
      {"a link to nothing", [](InstallLayout& l) { l.links.front().target = "velk.exe"; },
       "InstallMainLink1: no file velk.exe"},
      {"a registry entry for no container", [](InstallLayout& l) { l.registry.front().pathOf = "Grupo"; },
       "InstallRegistry: no container Grupo"},
      {"a user's table overwritten", [](InstallLayout& l) {
         for (LayoutFile& f : l.files)
           if (f.name == "OS.db") f.mode = owAlways;
       }, "OS.db: overwrite mode 0"},
      {"a table left out", [](InstallLayout& l) {
         std::erase_if(l.files, [](const LayoutFile& f) { return f.name == "ds.db"; });
       }, "ds.db: not installed in dados"},
  };
  for (const auto& c : cases) {
    InstallLayout broken = ProductLayout();
    c.breakIt(broken);
    const std::vector<std::string> faults = Faults(broken);
    ASSERT_FALSE(faults.empty()) << c.what;
    EXPECT_EQ(faults.front().rfind(c.fault, 0), 0u) << c.what << ": " << faults.front();
  }
}

}  // namespace

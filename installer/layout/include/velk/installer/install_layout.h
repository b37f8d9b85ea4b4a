#pragma once
// What setupwiz installs, as data: the product, the containers of the
// install tree, every file with its folder and overwrite mode, the
// Start-menu links and the registry entries. setupwiz's configuration makes
// the components from it (one builder), and the tests hold it against the
// program folder tools/package-app.sh lays out.
//
// Every installed file is packed from one fixed folder of the build machine
// (kSourceFolder), laid out as the program folder; a file's folder below it
// is also where it lands below the product's folder.
#include <string>
#include <vector>

#include "velk/installer/version_compare.h"

namespace velk::installer {

inline constexpr char kSourceFolder[] = "C:\\velk\\programa";

struct LayoutProduct {
  std::string company, name, version;
  std::string folder;  // below the program-files folder: "\Marbeck"
};

enum class ContainerKind { Group, Directory };

// A group or directory of the install tree; a group's folder goes below its
// parent's, a directory installs into its group's.
struct LayoutContainer {
  ContainerKind kind;
  std::string name;         // the component's name ("Group1")
  std::string description;  // "Dados"
  std::string parent;       // the containing group's name; "" for the driver
  std::string destDir;      // a group's folder below its parent: "\Dados"
};

enum class FileKind { Plain, Uninstaller };

struct LayoutFile {
  std::string directory;  // the directory that installs it
  std::string folder;     // below the source (and the product's) folder: "Help\Imagens"; "" for the top
  std::string name;       // "velkapp.exe"
  TOverwriteType mode;
  FileKind kind = FileKind::Plain;
};

// A link in the product's Start-menu folder to an installed file.
struct LayoutLink {
  std::string name;      // the component's name
  std::string linkName;  // "Velk Eletrônica.LNK"
  std::string target;    // the file's name
  bool productArgument;  // started with the product's name in double quotes
};

// A text value whose "%p" stands for a container's folder.
struct LayoutRegistryEntry {
  std::string name;  // the component's name
  std::string key;   // under HKEY_LOCAL_MACHINE
  std::string ident, text;
  std::string pathOf;  // the container whose folder "%p" stands for
};

struct InstallLayout {
  LayoutProduct product;
  std::vector<LayoutContainer> containers;  // parents before their children
  std::vector<LayoutFile> files;
  std::vector<LayoutLink> links;
  std::vector<LayoutRegistryEntry> registry;
};

// The product's installation; the tables come from the shared table list.
const InstallLayout& ProductLayout();

// A file's path below the source folder ("Help\Imagens\tab1.jpg").
std::string SourcePath(const LayoutFile& file);
// Where it lands below the product's folder ("VelkE 300 Pro\Help\Imagens\tab1.jpg"),
// from the folders of the groups above its directory; empty when its
// directory is not in the tree.
std::string InstalledPath(const InstallLayout& layout, const LayoutFile& file);

}  // namespace velk::installer

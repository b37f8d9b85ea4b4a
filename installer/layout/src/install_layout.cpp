#include "velk/installer/install_layout.h"

#include "velk/formats/table_list.h"

namespace velk::installer {
namespace {

// The help pages (the overview first: the help link opens it) and their
// pictures.
const char* const kHelpPages[] = {
    "visao_geral.html", "bdr.html",    "capaci_poli.html", "diodo_ret.html", "diodo_zen.html", "estoque.html",
    "modelo.html",      "opcoes_menu.html", "os.html",     "registro.html",  "requer_sis.html", "resistores.html",
    "sobre.html",       "suporte.html", "textos_tec.html", "trans_bip.html", "xef.html"};
const char* const kHelpPictures[] = {
    "tab1.jpg",   "tab1_2.jpg", "tab2.jpg",   "tab2_2.jpg", "tab3.jpg",   "tab3_2.jpg",  "tab4.jpg",
    "tab4_2.jpg", "tab4_3.jpg", "tab5.jpg",   "tab5_2.jpg", "tab5_3.jpg", "tab6.jpg",    "tab6_2.jpg",
    "tab6_3.jpg", "tab7.jpg",   "tab7_2.jpg", "tab7_3.jpg", "tab8.jpg",   "tab8_2.jpg",  "tab8_3.jpg",
    "tab9.jpg",   "tab9_2.jpg", "tab9_3.jpg", "tab10.jpg",  "tab10_1.jpg", "tab10_2.jpg", "velk_banner.gif"};

InstallLayout Build() {
  using enum ContainerKind;
  InstallLayout l;
  l.product = {"Marbeck", "Velk Eletrônica Pro", "3.00", "\\Marbeck"};
  // In this order: among containers of one kind, the one made last is
  // installed first.
  l.containers = {
      {Group, "Group", "VelkE 300 Pro", "", "\\VelkE 300 Pro"},
      {Directory, "Directory", "VelkE 300 Pro_1", "Group", ""},
      {Directory, "idMiscellaneous", "Uninstall", "Group", ""},
      {Group, "Group1", "Dados", "Group", "\\Dados"},
      {Directory, "Directory1", "Dados_1", "Group1", ""},
      {Group, "Group2", "Help", "Group", "\\Help"},
      {Directory, "Directory2", "Help_1", "Group2", ""},
      {Group, "Group4", "Imagens", "Group2", "\\Imagens"},
      {Directory, "Directory4", "Imagens_1", "Group4", ""},
      {Group, "Group3", "Biblioteca", "Group", "\\Biblioteca"},
      {Directory, "Directory3", "Biblioteca_1", "Group3", ""},
  };
  // The program with its settings, the legend F2 shows, and the readme and
  // licence (the same texts the wizard's pages show).
  for (const char* name : {"velkapp.exe", "velk.ini", "legenda.rtf", "Leiame.txt", "Licença.txt"})
    l.files.push_back({"Directory", "", name, owAlways});
  l.files.push_back({"idMiscellaneous", "", "uninstall.exe", owAlways, FileKind::Uninstaller});
  // A reinstall keeps the tables the user maintains.
  for (const formats::TableFile& table : formats::TableFiles())
    l.files.push_back({"Directory1", "dados", std::string(table.name), table.userMaintained ? owNever : owAlways});
  for (const char* page : kHelpPages) l.files.push_back({"Directory2", "Help", page, owAlways});
  for (const char* picture : kHelpPictures) l.files.push_back({"Directory4", "Help\\Imagens", picture, owAlways});
  l.files.push_back({"Directory3", "biblioteca", "leiame.rtf", owAlways});

  l.links = {
      {"InstallMainLink1", "Velk Eletrônica.LNK", "velkapp.exe", false},
      {"InstallMainLink2", "Ajuda do Velk Eletrônica.LNK", "visao_geral.html", false},
      {"InstallMainLink", "Desinstalar Velk Eletrônica.LNK", "uninstall.exe", true},
  };
  // Where the program went, for whoever looks for it.
  l.registry = {{"InstallRegistry", "\\SOFTWARE\\Marbeck\\Velk Eletrônica Pro\\3.00", "Program Files", "%p", "Group"}};
  return l;
}

const LayoutContainer* FindContainer(const InstallLayout& layout, const std::string& name) {
  for (const LayoutContainer& c : layout.containers)
    if (c.name == name) return &c;
  return nullptr;
}

}  // namespace

const InstallLayout& ProductLayout() {
  static const InstallLayout layout = Build();
  return layout;
}

std::string SourcePath(const LayoutFile& file) {
  return file.folder.empty() ? file.name : file.folder + "\\" + file.name;
}

std::string InstalledPath(const InstallLayout& layout, const LayoutFile& file) {
  std::string path = file.name;
  const LayoutContainer* c = FindContainer(layout, file.directory);
  if (!c || c->kind != ContainerKind::Directory) return {};
  // Bounded by the number of containers, so a parent named in a circle ends.
  for (std::size_t steps = 0; c; ++steps) {
    if (steps > layout.containers.size()) return {};
    if (c->kind == ContainerKind::Group && !c->destDir.empty()) path = c->destDir.substr(c->destDir.starts_with('\\') ? 1 : 0) + "\\" + path;
    if (c->parent.empty()) return path;
    c = FindContainer(layout, c->parent);
  }
  return {};
}

}  // namespace velk::installer

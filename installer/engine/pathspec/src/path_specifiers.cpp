// The specifier base classes, the two global lists, lookup and creation of
// the standard set, and ExpandPercentP.
#include "velk/installer/path_specifiers.h"

#include <algorithm>

#include "velk/installer/routines_components.h"

namespace velk::installer {

namespace {

// Null means the machine's folders; SetPathFolders puts another set in place.
PathFolders* g_folders = nullptr;
// Null until SetInstallation is called; CurrentInstallation returns it as it is.
PathInstallation* g_installation = nullptr;


}  // namespace

PathFolders& MachinePathFolders();  // win32_path_folders.cpp

// Checked on each call, so resetting to nullptr switches back to the machine's folders at once.
PathFolders& CurrentPathFolders() { return g_folders ? *g_folders : MachinePathFolders(); }
void SetPathFolders(PathFolders* folders) { g_folders = folders; }
PathInstallation* CurrentInstallation() { return g_installation; }
void SetInstallation(PathInstallation* installation) { g_installation = installation; }

void TPathSpecifierList::Add(TCustomPathSpecifier* specifier) {
  // Null is refused, but duplicates are not checked, so the same pointer may appear twice.
  if (!specifier) throw IEPathSpecifierList("Tried to add a nil object to the path specifier list");
  items_.push_back(specifier);
}

void TPathSpecifierList::Remove(TCustomPathSpecifier* specifier) {
  // Erase-remove drops every occurrence; a pointer not in the list is ignored.
  items_.erase(std::remove(items_.begin(), items_.end(), specifier), items_.end());
}

TPathSpecifierList& PathSpecifierList() {
  static TPathSpecifierList list;
  return list;
}

TStandardPathSpecList& StandardPathSpecList() {
  static TStandardPathSpecList list;
  return list;
}

// Each specifier joins the global list at construction, so FindSpecifier sees specifiers in
// creation order.
TCustomPathSpecifier::TCustomPathSpecifier(ui::Component* owner) : ui::Component(owner) {
  PathSpecifierList().Add(this);
}

// Removal on destruction keeps destroyed specifiers out of the list.
TCustomPathSpecifier::~TCustomPathSpecifier() { PathSpecifierList().Remove(this); }

void TCustomPathSpecifier::Validate(ui::Component*) {}
std::string TCustomPathSpecifier::GetDescription() { return "Unspecified"; }
std::string TCustomPathSpecifier::GetDescriptionFor(ui::Component*) { return GetDescription(); }
std::string TCustomPathSpecifier::GetCaption() { return GetDescription(); }
std::string TCustomPathSpecifier::GetCaptionFor(ui::Component* component) { return GetDescriptionFor(component); }

std::string TCustomPathSpecifier::Resolve(ui::Component* component) {
  std::string path;
  if (onGetPath_) onGetPath_(component, path);
  return path;
}

// Standard specifiers sit in both lists.
TStandardPathSpecifier::TStandardPathSpecifier(ui::Component* owner) : TCustomPathSpecifier(owner) {
  StandardPathSpecList().Add(this);
}

TStandardPathSpecifier::~TStandardPathSpecifier() { StandardPathSpecList().Remove(this); }

// Returns the first match in creation order; derived classes count, so asking for
// TStandardPathSpecifier gives the first standard one created.
TCustomPathSpecifier* FindSpecifier(const PathSpecifierClass& cls) {
  TPathSpecifierList& list = PathSpecifierList();
  for (int i = 0; i < list.Count(); ++i)
    if (cls.is(list.Item(i))) return list.Item(i);
  throw IEPathSpecifier("Could not find the path specifier");
}

TStandardPathSpecifier* CreateStandardPathSpecifier(const PathSpecifierClass& cls, ui::Component*,
                                                    ui::Component* owner, bool onlyIfMissing) {
  // Any existing specifier of the class or a derived one, whatever its owner, prevents creation.
  if (onlyIfMissing) {
    TPathSpecifierList& list = PathSpecifierList();
    for (int i = 0; i < list.Count(); ++i)
      if (cls.is(list.Item(i))) return nullptr;
  }
  // create gives nullptr for an abstract or non-standard class; then no name is set and nullptr is
  // returned.
  TStandardPathSpecifier* specifier = cls.create(owner);
  if (specifier) SetUniqueComponentName(*specifier, specifier->DefaultName());
  return specifier;
}

void CreateStandardPathSpecifiers(ui::Component* container, ui::Component* owner, bool onlyIfMissing) {
  if (!owner) return;
  const PathSpecifierClass* classes[] = {
      &ClassOf<TpsBDEDLL>(),       &ClassOf<TpsCommonFiles>(), &ClassOf<TpsContainerArchiveFile>(),
      &ClassOf<TpsContainerDestDir>(), &ClassOf<TpsDesktopMenu>(), &ClassOf<TpsInstallSource>(),
      &ClassOf<TpsMainInstall>(),  &ClassOf<TpsProgramFiles>(), &ClassOf<TpsProgramMenu>(),
      &ClassOf<TpsStartMenu>(),    &ClassOf<TpsStartupMenu>(), &ClassOf<TpsSystem>(),
      &ClassOf<TpsMainArchiveFile>(), &ClassOf<TpsWindow>()};
  // Each class is handled on its own, so with onlyIfMissing only the absent ones are added.
  for (const PathSpecifierClass* cls : classes) CreateStandardPathSpecifier(*cls, container, owner, onlyIfMissing);
}

}  // namespace velk::installer

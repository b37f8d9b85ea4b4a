/*
 * Adapts the installer's path specifiers to the destination-folder interface, and lets install
 * containers answer the specifiers' questions through views. Of finds a specifier's
 * SpecifierDestDir among its components or makes one it owns, so each specifier has one adapter.
 * Validate and Resolve wrap the install object in a temporary ObjectAsClient and hand that to the
 * specifier. The client carries the object's name and a ContainerPathView of the object's own
 * container. FormStandardSpecifiers creates standard specifiers on its form when asked and returns
 * their adapters, and Standard maps a specifier's class back to its StandardDest.
 */
#include "velk/installer/specifier_dest_dir.h"

#include <optional>

#include "velk/installer/file_container.h"

namespace velk::installer {

namespace {

// An install object in the shape the specifiers ask for: a component with
// the object's name whose container is a view of the object's container.
class ObjectAsClient : public ui::Component, public PathClient {
 public:
  explicit ObjectAsClient(TInstallContainer& object) : ui::Component(nullptr) {
    SetName(object.Name());
    // The view stays empty when the object is no install object or has no container, and Container
    // then answers null.
    if (TInstallObject* asObject = object.AsInstallObject())
      if (TInstallContainer* container = asObject->Container()) view_.emplace(*container);
  }
  PathContainer* Container() const override { return view_ ? &*view_ : nullptr; }

 private:
  // Mutable so the const Container can hand out a non-const pointer into the stored view.
  mutable std::optional<ContainerPathView> view_;
};

}  // namespace

// ---- SpecifierDestDir ---------------------------------------------------------------

SpecifierDestDir::SpecifierDestDir(TCustomPathSpecifier& specifier)
    : ui::Component(&specifier), specifier_(specifier) {}

SpecifierDestDir::~SpecifierDestDir() { ForgetDestDirSpecifier(this); }

SpecifierDestDir& SpecifierDestDir::Of(TCustomPathSpecifier& specifier) {
  // Searching the owned components first keeps one adapter per specifier, however often Of is
  // called.
  for (int i = 0; i < specifier.ComponentCount(); ++i)
    if (auto* adapter = dynamic_cast<SpecifierDestDir*>(specifier.Components(i))) return *adapter;
  return *new SpecifierDestDir(specifier);  // owned by the specifier
}

void SpecifierDestDir::Validate(TInstallContainer& object) {
  // The client lives on the stack, so the pointer the specifier gets is valid only during this
  // call; Resolve works the same way.
  ObjectAsClient client(object);
  specifier_.Validate(&client);
}

std::string SpecifierDestDir::Resolve(TInstallContainer& object) {
  ObjectAsClient client(object);
  return specifier_.Resolve(&client);
}

bool SpecifierDestDir::IsContainerDestDir() const {
  return dynamic_cast<const TpsContainerDestDir*>(&specifier_) != nullptr;
}

StandardDest SpecifierDestDir::Standard() const {
  const TCustomPathSpecifier* s = &specifier_;
  // The checks run in this order, and the first class that matches wins; any other specifier class
  // gives kNone.
  if (dynamic_cast<const TpsMainInstall*>(s)) return StandardDest::kMainInstall;
  if (dynamic_cast<const TpsCommonFiles*>(s)) return StandardDest::kCommonFiles;
  if (dynamic_cast<const TpsSystem*>(s)) return StandardDest::kSystem;
  if (dynamic_cast<const TpsWindow*>(s)) return StandardDest::kWindow;
  if (dynamic_cast<const TpsBDEDLL*>(s)) return StandardDest::kBDEDLL;
  return StandardDest::kNone;
}

// ---- FormStandardSpecifiers -------------------------------------------------------------

DestDirSpecifier* FormStandardSpecifiers::StandardDestDir(StandardDest which) {
  const PathSpecifierClass* cls = nullptr;
  switch (which) {
    case StandardDest::kMainInstall: cls = &ClassOf<TpsMainInstall>(); break;
    case StandardDest::kCommonFiles: cls = &ClassOf<TpsCommonFiles>(); break;
    case StandardDest::kSystem: cls = &ClassOf<TpsSystem>(); break;
    case StandardDest::kWindow: cls = &ClassOf<TpsWindow>(); break;
    case StandardDest::kBDEDLL: cls = &ClassOf<TpsBDEDLL>(); break;
    case StandardDest::kNone: return nullptr;
  }
  // The specifier is created on the form first, so that FindSpecifier has one of this class to
  // find.
  CreateStandardPathSpecifier(*cls, &form_, &form_, true);
  return &SpecifierDestDir::Of(*FindSpecifier(*cls));
}

void FormStandardSpecifiers::EnsureStandardSpecifiers() { CreateStandardPathSpecifiers(&form_, &form_, true); }

DestDirSpecifier* FormStandardSpecifiers::ContainerDestDir() {
  const PathSpecifierClass& cls = ClassOf<TpsContainerDestDir>();
  CreateStandardPathSpecifier(cls, &form_, &form_, true);
  return &SpecifierDestDir::Of(*FindSpecifier(cls));
}

// ---- ContainerPathView ------------------------------------------------------------------

PathContainer::Kind ContainerPathView::ContainerKind() const {
  InstallDriver* driver = CurrentDriver();
  // The install root is recognised by identity with the current driver's root before any type
  // check; without a driver this case is skipped.
  if (driver && &driver->Root() == &container_) return kInstall;
  if (container_.RegisteredType() == 500) return kGroup;
  if (dynamic_cast<TFileContainer*>(&container_)) return kFileContainer;
  return kOther;
}

bool ContainerPathView::IsFileRelated() const { return dynamic_cast<TFileRelated*>(&container_) != nullptr; }

std::string ContainerPathView::Description() const {
  // File containers describe themselves by their Description text; every other container answers
  // with its name.
  if (auto* fileContainer = dynamic_cast<TFileContainer*>(&container_)) return fileContainer->Description;
  return container_.Name();
}

std::string ContainerPathView::GetArchivePath() {
  if (auto* related = dynamic_cast<TFileRelated*>(&container_)) return related->GetArchivePath();
  // A container that is not file related has no archive path, so the request raises
  // IEPathSpecifier naming the container.
  throw IEPathSpecifier("%s has no archive file", {container_.Name()});
}

}  // namespace velk::installer

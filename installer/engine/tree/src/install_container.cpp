/*
 * Keeps a tree of install containers, in which each container holds an ordered list of helper
 * containers sorted by registered type. A container processes itself by running its hooks,
 * broadcasting progress codes to its helpers and processing the helpers that install with it. Each
 * container joins the kit's global container list when it is built. Its destructor walks that list
 * so every other container drops its pointers to it before it leaves. TInstallObject adds one
 * parent link (container_) that is kept in step with the parent's helper list, plus design-time
 * defaults that Loaded settles. The free functions reach the current driver through the kit
 * registries.
 */
#include "velk/installer/install_container.h"

#include <algorithm>

#include "velk/installer/compress_errors.h"
#include "velk/installer/configuration.h"
#include "velk/installer/exceptions.h"
#include "velk/installer/file_container.h"
#include "velk/installer/install_file.h"
#include "velk/installer/kit_registries.h"
#include "velk/installer/routines_strings.h"

namespace velk::installer {

// Yields null for a null object or for any object not tagged InstallObject; the tag check is what
// makes the static_cast valid.
TInstallContainer* PoAsContainer(TKitObject* po) {
  return po && po->ObjectTag() == TKitObject::Tag::InstallObject ? static_cast<TInstallContainer*>(po) : nullptr;
}

// Null when the object is not a container, or when the container's AsInstallFile gives null.
TCustomInstallFile* PoAsInstallFile(TKitObject* po) {
  TInstallContainer* container = PoAsContainer(po);
  return container ? container->AsInstallFile() : nullptr;
}

// ---- TInstallContainer ---------------------------------------------------------------

TInstallContainer::TInstallContainer(TConfiguration* owner)
    : TKitObject(Tag::InstallObject), owner_(owner), loading_(owner && owner->Loading()) {
  // Makes sure the owner's standard destination specifiers exist before this container, or
  // AfterConstruction, picks one of them.
  if (owner && owner->Specifiers()) owner->Specifiers()->EnsureStandardSpecifiers();
  // The kit list is how the destructor and ForgetDestDirSpecifier reach every live container.
  Kit().containers.Add(this);
}

TInstallContainer::~TInstallContainer() {
  // Every other container drops its pointers to this one first (helper
  // lists, Container, ActiveHelper), while this one is still listed.
  KitRegistries& kit = Kit();
  // The walk goes backwards and re-checks the bound, because a ForgetContainer call may change the
  // list while the walk is running.
  for (int i = kit.containers.Count() - 1; i >= 0; --i) {
    if (i >= kit.containers.Count()) continue;
    TInstallContainer* other = kit.containers.Item(i);
    if (other != this) other->ForgetContainer(this);
  }
  // The helpers are only unlisted here, never freed.
  helpers_.clear();
  kit.containers.Remove(this);
}

// The flag is set even for a null specifier, so Loaded knows the stream assigned a value and keeps
// it instead of the pending default. Validation is skipped while loading.
void TInstallContainer::SetDestDirType(DestDirSpecifier* specifier) {
  destDirTypeAssigned_ = true;
  if (!loading_ && specifier) specifier->Validate(*this);
  destDirType_ = specifier;
}

void TInstallContainer::SetInstallTypes(TInstallTypeSet types) {
  // An empty set falls back to {itFull}, so a container always belongs to at least one install
  // type.
  installTypes_ = types.Empty() ? TInstallTypeSet{itFull} : types;
}

void TInstallContainer::SetChosenInstallType(TInstallType type) {
  // Pushes the choice down the whole helper subtree before storing it here.
  for (TInstallContainer* helper : helpers_) helper->SetChosenInstallType(type);
  chosen_ = type;
}

// Throws for any index outside [0, HelperCount).
TInstallContainer* TInstallContainer::Helpers(int index) const {
  if (index < 0 || index >= HelperCount())
    throw IEInstallContainer(
messages::kBadHelperIndex, {name_, index});
  return helpers_[static_cast<std::size_t>(index)];
}

// The index counts only helpers of cls, in helper order. For example, with helpers A(file),
// B(other), C(file), Comp(1, file) gives C. It throws when there are too few matches.
TInstallContainer* TInstallContainer::Comp(int index, const InstallClass& cls) const {
  int seen = 0;
  for (TInstallContainer* helper : helpers_) {
    if (!cls.is(*helper)) continue;
    if (seen == index) return helper;
    ++seen;
  }
  throw IEInstallContainer(messages::kBadCompCall, {index, cls.id});
}

int TInstallContainer::CompCount(const InstallClass& cls) const {
  return static_cast<int>(std::count_if(helpers_.begin(), helpers_.end(),
                                        [&](const TInstallContainer* h) { return cls.is(*h); }));
}

// Each matching helper is freed through its owner when it has one, and deleted directly otherwise.
// The helper leaves helpers_ through the destructor's ForgetContainer pass.
void TInstallContainer::FreeHelpersOfClass(const InstallClass& cls) {
  for (int i = HelperCount() - 1; i >= 0; --i) {
    if (i >= HelperCount()) continue;  // freeing one may have taken others along
    TInstallContainer* helper = helpers_[static_cast<std::size_t>(i)];
    if (!cls.is(*helper)) continue;
    if (helper->Owner())
      helper->Owner()->Free(helper);
    else
      delete helper;
  }
}

int TInstallContainer::FileContainerCount() const { return CompCount(InstallClassOf<TFileContainer>()); }

TFileContainer* TInstallContainer::FileContainers(int index) const { return Comp<TFileContainer>(index); }

void TInstallContainer::Broadcast(TInstallContainer* sender, int code, TKitObject* po) {
  // By index over the live list: a receiver may change it.
  for (int i = 0; i < HelperCount(); ++i) {
    TInstallContainer* helper = helpers_[static_cast<std::size_t>(i)];
    // While an active helper is set, only that helper hears. Otherwise only helpers whose
    // registered type is 2000 or more hear.
    if (activeHelper_) {
      if (helper == activeHelper_) helper->HandleBroadcast(sender, code, po);
    } else if (helper->RegisteredType() >= 2000) {
      helper->HandleBroadcast(sender, code, po);
    }
  }
}

void TInstallContainer::SendStatusText(const std::string& text) {
  // The parameter is a local, so it is valid only for the duration of the Broadcast call.
  TMessageParameter message(text);
  Broadcast(this, call::kStatusText, &message);
}

void TInstallContainer::EndStatusText() { Broadcast(this, call::kEndStatusText, nullptr); }

std::string TInstallContainer::GetDestDir() {
  // The resolved base plus the relative destDir_ is used, or destDir_ alone when there is no
  // specifier, with the trailing backslash removed. For example, "C:\App" + "\Bin\" gives
  // "C:\App\Bin".
  return RemoveTrailingBackslash(destDirType_ ? destDirType_->Resolve(*this) + destDir_ : destDir_);
}

// The base version throws, so any container used as a helper must override it: AddHelperComponent
// and Broadcast both call it.
int TInstallContainer::RegisteredType() const {
  throw IEInstallContainer(messages::kNoRegisteredType);
}

void TInstallContainer::AddHelperComponent(TInstallContainer* helper) {
  if (!helper) throw IEInstallContainer(messages::kBlankHelper, {name_});
  // Walks up from this container through the parents of TInstallObject-based containers. If the
  // helper is this container or one of its ancestors, adding it would create a cycle.
  for (const TInstallContainer* up = this; up; up = up->asObject_ ? up->asObject_->Container() : nullptr) {
    if (up == helper) throw IEInstallContainer(messages::kCircularReference);
  }
  const int type = helper->RegisteredType();
  // Inserts before the first helper whose type is greater than or equal to the new one. For
  // example, with types [1000, 2000, 3000], adding a 2000 lands at index 1, ahead of the older
  // 2000.
  auto at = std::find_if(helpers_.begin(), helpers_.end(),
                         [type](const TInstallContainer* h) { return h->RegisteredType() >= type; });
  if (helper->GoesFirstAmongHelpers()) at = helpers_.begin();
  helpers_.insert(at, helper);
}

void TInstallContainer::RemoveHelperComponent(TInstallContainer* helper) {
  // Removes every occurrence of the helper, and clears the active helper if it was that one.
  helpers_.erase(std::remove(helpers_.begin(), helpers_.end(), helper), helpers_.end());
  if (activeHelper_ == helper) activeHelper_ = nullptr;
}

void TInstallContainer::ForgetContainer(TInstallContainer* container) {
  // Only containers that are TInstallObjects (asObject_ set) can be listed as helpers.
  if (container->asObject_) RemoveHelperComponent(container);
  if (activeHelper_ == container) activeHelper_ = nullptr;
}

void TInstallContainer::Process() { ProcessSteps(); }

// The order of steps is: before hook, kAboutToProcess, stop if not Include, included hook,
// kIncluded, stop unless the type is custom or in the set, Install, uninstall record, after hook,
// kProcessed.
void TInstallContainer::ProcessSteps() {
  try {
    if (OnBeforeProcess) OnBeforeProcess(*this);
    Broadcast(this, call::kAboutToProcess, nullptr);
    if (!Include) return;
    if (OnProcessIncluded) OnProcessIncluded(*this);
    Broadcast(this, call::kIncluded, nullptr);
    // This uses the same rule as IsIncluded.
    if (chosen_ != itCustom && !installTypes_.Contains(chosen_)) return;
    Install();
    done_ = true;
    // The uninstall record is written only when a driver exists and the Uninstall flag is set.
    InstallDriver* driver = CurrentDriver();
    // A blank product name would put the record straight under ...\Uninstall.
    if (driver && Uninstall && !driver->ProductName().empty())
      WriteUninstallInfo(kUninstallKeyBase + driver->ProductName());
    if (OnAfterProcess) OnAfterProcess(*this);
    Broadcast(this, call::kProcessed, nullptr);
  } catch (const EAbort&) {
    // A handler's silent abort ends the processing of this object only.
  }
}

void TInstallContainer::Install() {
  // done_ is set before the helpers run, because TInstallObject::Process waits while its parent is
  // not Done during a run.
  done_ = true;
  for (int i = 0; i < HelperCount(); ++i) {
    TInstallContainer* helper = helpers_[static_cast<std::size_t>(i)];
    if (helper->InstallWithContainer()) helper->Process();
  }
}

bool TInstallContainer::IsIncluded() const {
  if (!Include) return false;
  return chosen_ == itCustom || installTypes_.Contains(chosen_);
}

void TInstallContainer::ForgetSpecifier(DestDirSpecifier* specifier) {
  if (destDirType_ == specifier) destDirType_ = nullptr;
}

// ---- TInstallObject ----------------------------------------------------------------

TInstallObject::TInstallObject(TConfiguration* owner) : TInstallContainer(owner) { asObject_ = this; }

// Acts only at design time with a driver, and never on the root itself. It joins the root with the
// standard container specifier, assigned directly so the assigned flags stay false. If loading
// then assigns neither value, Loaded detaches the object and clears the specifier.
void TInstallObject::AfterConstruction() {
  InstallDriver* driver = CurrentDriver();
  if (!driver || !IsDesigning(*this)) return;
  TInstallContainer& root = driver->Root();
  if (&root == this) return;
  root.AddHelperComponent(this);
  container_ = &root;
  if (StandardSpecifiers* specifiers = Owner()->Specifiers()) {
    DestDirSpecifier* standard = specifiers->ContainerDestDir();
    if (standard && !Loading()) standard->Validate(*this);
    destDirType_ = standard;
  }
  destDir_.clear();
  joinedAtCreation_ = true;
  defaultDestDirTypePending_ = true;
}

// The new parent lists the object before the old parent unlists it, so a cycle error leaves the
// old link intact. While loading, that is all. Otherwise a new parent resets the destination to
// the container specifier with an empty relative folder, and detaching clears only a
// container-based specifier.
void TInstallObject::SetContainer(TInstallContainer* container) {
  containerAssigned_ = true;
  if (container == container_) return;
  if (container) container->AddHelperComponent(this);
  if (container_) container_->RemoveHelperComponent(this);
  container_ = container;
  if (Loading()) return;
  if (container) {
    StandardSpecifiers* specifiers = Owner() ? Owner()->Specifiers() : nullptr;
    SetDestDirType(specifiers ? specifiers->ContainerDestDir() : nullptr);
    SetDestDir("");
  } else if (DestDirType() && DestDirType()->IsContainerDestDir()) {
    SetDestDirType(nullptr);
  }
}

void TInstallObject::ForgetContainer(TInstallContainer* container) {
  TInstallContainer::ForgetContainer(container);
  // When the forgotten container is the parent, the object detaches fully, which also drops a
  // container-based specifier.
  if (container == container_) SetContainer(nullptr);
}

void TInstallObject::Process() {
  // During a run, an object waits until its parent is Done; the parent's Install then processes
  // it.
  if (IsInstallRunning() && container_ && !container_->Done()) return;
  ProcessSteps();
}

void TInstallObject::Loaded() {
  TInstallContainer::Loaded();
  // Applies the creation-time defaults only where the stream assigned nothing; both flags are then
  // spent.
  if (joinedAtCreation_ && !containerAssigned_) SetContainer(nullptr);
  if (defaultDestDirTypePending_ && !destDirTypeAssigned_) SetDestDirType(nullptr);
  joinedAtCreation_ = false;
  defaultDestDirTypePending_ = false;
}

// ---- TGrabCall ---------------------------------------------------------------------

TGrabCall::TGrabCall(TConfiguration* owner) : TInstallObject(owner) { installWithContainer_ = false; }

// The base handling runs first, then OnCall hears every code.
void TGrabCall::HandleBroadcast(TInstallContainer* sender, int code, TKitObject* po) {
  TInstallObject::HandleBroadcast(sender, code, po);
  if (OnCall) OnCall(sender, code, po);
}

// ---- the driver --------------------------------------------------------------------

InstallDriver* CurrentDriver() { return KitStarted() ? Kit().driver : nullptr; }
void SetCurrentDriver(InstallDriver* driver) { Kit().driver = driver; }
int GetDistributeType() {
  InstallDriver* driver = CurrentDriver();
  // Without a driver, the distribution type defaults to 2.
  return driver ? driver->DistributeType() : 2;
}
bool IsInstallRunning() {
  InstallDriver* driver = CurrentDriver();
  return driver && driver->Running();
}
// Clears the specifier from every registered container; does nothing before the kit starts.
void ForgetDestDirSpecifier(DestDirSpecifier* specifier) {
  if (!KitStarted()) return;
  TInstallContainerList& containers = Kit().containers;
  for (int i = 0; i < containers.Count(); ++i) containers.Item(i)->ForgetSpecifier(specifier);
}

// False when the object has no owner.
bool IsDesigning(const TInstallContainer& object) { return object.Owner() && object.Owner()->Designing; }

}  // namespace velk::installer

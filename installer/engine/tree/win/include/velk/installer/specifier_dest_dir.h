#pragma once
// The form's path specifiers as the install tree's destinations.
//
// A specifier resolves for a component that knows its container
// (PathClient); install objects are not components, so each call hands the
// specifier a short-lived stand-in that carries the object's name and a view
// of its container.
//
// SpecifierDestDir is owned by its specifier: freeing the specifier frees
// it, and no container keeps it as DestDirType after that.
#include <string>

#include "velk/installer/install_container.h"
#include "velk/installer/path_specifiers.h"

namespace velk::installer {

class SpecifierDestDir : public ui::Component, public DestDirSpecifier {
 public:
  // The one adapter of the specifier (made on first use).
  static SpecifierDestDir& Of(TCustomPathSpecifier& specifier);
  ~SpecifierDestDir() override;
  const char* ClassName() const override { return "SpecifierDestDir"; }

  TCustomPathSpecifier& Specifier() const { return specifier_; }
  void Validate(TInstallContainer& object) override;
  std::string Resolve(TInstallContainer& object) override;
  bool IsContainerDestDir() const override;
  StandardDest Standard() const override;

 private:
  explicit SpecifierDestDir(TCustomPathSpecifier& specifier);
  TCustomPathSpecifier& specifier_;
};

// The standard specifiers of a form: made on it when none exists yet.
class FormStandardSpecifiers : public StandardSpecifiers {
 public:
  explicit FormStandardSpecifiers(ui::Component& form) : form_(form) {}
  void EnsureStandardSpecifiers() override;
  DestDirSpecifier* StandardDestDir(StandardDest which) override;
  DestDirSpecifier* ContainerDestDir() override;

 private:
  ui::Component& form_;
};

// How a container appears to the specifiers (its kind, destination, archive).
class ContainerPathView : public PathContainer {
 public:
  explicit ContainerPathView(TInstallContainer& container) : container_(container) {}
  Kind ContainerKind() const override;
  bool IsFileRelated() const override;
  std::string Description() const override;
  std::string ComponentName() const override { return container_.Name(); }
  std::string GetDestDir() override { return container_.GetDestDir(); }
  std::string GetArchivePath() override;

 private:
  TInstallContainer& container_;
};

}  // namespace velk::installer

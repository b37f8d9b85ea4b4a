#pragma once
// The two windows that accompany the copying: the copy-progress form, fed
// with file and download statuses by the copy phase's manager, and the
// status window, which shows the engine's status texts as a stack.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "velk/installer/dialog_framework.h"
#include "velk/installer/translate_controls.h"
#include "velk/win_handles.h"

namespace velk::installer {

// What progress bars of one size and style look like at each position
// (0..100), as their control draws them: drawn once, copied to the screen
// after. The copy form's two bars share one, and a file bar shows the same
// hundred positions for every file; under Wine the control's themed drawing
// costs about half a millisecond each time. Forgotten when the bars' size,
// style, theme or colours change.
class BarPictures {
 public:
  BarPictures() = default;
  BarPictures(const BarPictures&) = delete;
  BarPictures& operator=(const BarPictures&) = delete;
  // Puts on `dc` the bar at `position` (its control's current one).
  void Show(HWND bar, HDC dc, int position);
  void Forget();

 private:
  static constexpr int kPositions = 101;
  // Pictures are kept as pixels and drawn into a bitmap of their own kept
  // selected: under Wine selecting a screen-compatible bitmap, or making one,
  // asks the window server about the displays each time.
  bool Prepare(HWND bar);
  int width_ = 0, height_ = 0;
  LONG style_ = 0;
  win::OwnedDC memory_;
  win::GdiObject<HBITMAP> canvas_;
  std::optional<win::SelectedObject> onCanvas_;  // given back before the two above
  void* canvasBits_ = nullptr;
  std::vector<std::uint32_t> pictures_[kPositions];
};

// A progress bar (0..100). Given pictures, it shows its positions through
// them.
class ProgressBar : public ui::Control {
 public:
  ProgressBar(ui::Component* owner, ui::Control* parent, std::shared_ptr<BarPictures> pictures = nullptr);
  int Position() const { return position_; }
  void SetPosition(int position);
  // "position"
  bool ReadProperty(std::string_view property, std::string& value) const override;
  const char* ClassName() const override { return "ProgressBar"; }

 protected:
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  int position_ = 0;
  bool drawingNow_ = false;  // inside SetPosition: the bar draws itself there
  std::shared_ptr<BarPictures> pictures_;
};

class TCopyFileForm : public TBaseDuringCopyForm {
 public:
  explicit TCopyFileForm(ui::Component* owner);
  const char* ClassName() const override { return "TCopyFileForm"; }
  void UpdateStatus(TFileStatusParameter* fileStatus, TDownloadStatusParameter* downloadStatus) override;

  ThemeImage* UnZipImage = nullptr;
  ThemeImage* TransferBitmap = nullptr;
  TTranslateBitBtn* CancelBtn = nullptr;
  TTranslateLabel* lblCopyFileHeader = nullptr;
  ui::Label* lblCopyingFile = nullptr;
  TTranslateLabel* Label1 = nullptr;
  TTranslateLabel* Label2 = nullptr;
  ProgressBar* ProgressBar1 = nullptr;
  ProgressBar* ProgressBar2 = nullptr;

 private:
  std::string shownName_ = "---";
  std::shared_ptr<BarPictures> barPictures_ = std::make_shared<BarPictures>();
};

class TCopyFileDlg : public TCustomBaseInstallDlg {
 public:
  explicit TCopyFileDlg(TConfiguration* owner);
  ~TCopyFileDlg() override;
  const char* ClassName() const override { return "TCopyFileDlg"; }
  const FormClass& GetFormClass() const override;

 private:
  TDCFEntry* entry_ = nullptr;
};

class TInstallStatusForm : public ui::Form {
 public:
  explicit TInstallStatusForm(ui::Component* owner);
  ~TInstallStatusForm() override;
  const char* ClassName() const override { return "TInstallStatusForm"; }
  // Called as the form goes: its owner (the application) may free it before
  // the dialog that shows it.
  std::function<void()> OnFreed;
  ui::Panel* pnlBack = nullptr;
  ThemeImage* Image1 = nullptr;
  ui::Panel* pnlMessage = nullptr;
  ui::Label* lblMessage = nullptr;
};

// Shows the status texts while it has no dialog manager: −974 pushes a text
// (a TMessageParameter), −973 pops one.
class TInstallStatusDlg : public TCustomBaseInstallDlg {
 public:
  explicit TInstallStatusDlg(TConfiguration* owner);
  ~TInstallStatusDlg() override;
  const char* ClassName() const override { return "TInstallStatusDlg"; }
  const FormClass& GetFormClass() const override;
  void HandleBroadcast(TInstallContainer* sender, int code, TKitObject* po) override;
  // Status texts arrive in English: after each translation the text
  // language is English again.
  void Translate() override;
  const StatusStack& Stack() const { return stack_; }

 private:
  void ShowStatusText();
  StatusStack stack_;
  TInstallStatusForm* form_ = nullptr;
};

}  // namespace velk::installer

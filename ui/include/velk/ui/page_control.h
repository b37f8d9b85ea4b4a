#pragma once
// PageControl: a tab control (SysTabControl32) whose pages are TabSheets,
// child windows laid over its display area; only the active sheet is shown.
// A user's change of tab fires OnChanging (which may refuse) and OnChange;
// changes made by the program (SetActivePage) fire neither.
//
// A sheet may have its content made on its first show: SetContentMaker's
// function runs once, when the sheet first becomes its page control's active
// page (or earlier, when MakeContent or MakeAllPendingContent asks for it).
// Pages the user never opens then cost no windows at start-up.
#include <functional>
#include <vector>

#include "velk/ui/control.h"

namespace velk::ui {

class PageControl;

class TabSheet : public Control {
 public:
  TabSheet(Component* owner, PageControl* pageControl);
  ~TabSheet() override;
  PageControl* GetPageControl() const { return pageControl_; }
  int PageIndex() const;
  void SetPageIndex(int index);
  void SetText(std::string_view text) override;
  bool ReadProperty(std::string_view property, std::string& value) const override;
  const char* ClassName() const override { return "TabSheet"; }

  // The function that makes the sheet's content; it runs at once when the
  // sheet is the active page already. nullptr drops one not yet run.
  void SetContentMaker(std::function<void()> maker);
  bool ContentPending() const { return static_cast<bool>(maker_); }
  // Runs the content maker now, if it has not run.
  void MakeContent();
  // Makes the content of every sheet that has not shown yet (for whoever
  // looks controls up by name, such as the test probe).
  static void MakeAllPendingContent();
  static bool AnyContentPending();

 private:
  friend class PageControl;
  PageControl* pageControl_;
  std::function<void()> maker_;
};

class PageControl : public Control, public ItemChoice {
 public:
  PageControl(Component* owner, Control* parent);
  ~PageControl() override;

  int PageCount() const { return static_cast<int>(pages_.size()); }
  TabSheet* Pages(int index) const { return pages_.at(static_cast<size_t>(index)); }
  TabSheet* ActivePage() const { return active_; }
  void SetActivePage(TabSheet* page);
  int ActivePageIndex() const;
  void SetActivePageIndex(int index);

  bool HotTrack() const;
  void SetHotTrack(bool value);

  // What a click on the page's tab does: OnChanging may refuse; otherwise
  // the page becomes active and OnChange fires. Returns whether it changed.
  bool SelectPageAsUser(TabSheet* page);

  // The tabs as items: found by caption, else by their page's name.
  int ChoiceCount() const override { return PageCount(); }
  int FindChoice(std::string_view text) const override;
  void ChooseAsUser(int index) override;

  ChangingEvent OnChanging;
  NotifyEvent OnChange;
  bool ReadProperty(std::string_view property, std::string& value) const override;
  const char* ClassName() const override { return "PageControl"; }

 protected:
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool NotifyReflected(const NMHDR& header, LRESULT& result) override;

 private:
  friend class TabSheet;
  void InsertPage(TabSheet* page);
  void RemovePage(TabSheet* page);
  void MovePage(TabSheet* page, int index);
  void UpdateTabs();
  // Inserts (TCM_INSERTITEMA) or updates (TCM_SETITEMA) the tab of one page.
  void SetTab(int index, UINT message);
  void ShowActive();
  void LayoutPages();
  // Where the pages stand: the client area less the tabs.
  RECT DisplayRect() const;
  // WM_PAINT around the shown active sheet (false when none shows).
  bool PaintAroundActivePage();
  bool AllowChange();

  std::vector<TabSheet*> pages_;
  TabSheet* active_ = nullptr;
};

}  // namespace velk::ui

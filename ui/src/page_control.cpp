#include "velk/ui/page_control.h"

#include <algorithm>
#include <commctrl.h>
#include <utility>

#include "velk/ui/application.h"

namespace velk::ui {

namespace {
// The sheets whose content maker has not run, in the order they got it.
std::vector<TabSheet*> pendingSheets;
}  // namespace

// ---- TabSheet -----------------------------------------------------------------

TabSheet::TabSheet(Component* owner, PageControl* pageControl)
    : Control(owner), pageControl_(pageControl) {
  // Hidden until it is the active page; made where the pages stand.
  const RECT r = pageControl->DisplayRect();
  CreateHandle(pageControl, {.windowClass = kPanelClass,
                             .style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                             .exStyle = WS_EX_CONTROLPARENT,
                             .left = r.left,
                             .top = r.top,
                             .width = std::max<int>(r.right - r.left, 0),
                             .height = std::max<int>(r.bottom - r.top, 0)});
  pageControl_->InsertPage(this);
}

TabSheet::~TabSheet() {
  std::erase(pendingSheets, this);
  maker_ = nullptr;
  if (pageControl_) pageControl_->RemovePage(this);
}

void TabSheet::SetContentMaker(std::function<void()> maker) {
  std::erase(pendingSheets, this);
  maker_ = std::move(maker);
  if (!maker_) return;
  pendingSheets.push_back(this);
  if (pageControl_ && pageControl_->ActivePage() == this) MakeContent();
}

void TabSheet::MakeContent() {
  if (!maker_) return;
  // Taken out first: a maker that shows the sheet, or throws half way, is
  // never run twice.
  std::function<void()> maker = std::move(maker_);
  maker_ = nullptr;
  std::erase(pendingSheets, this);
  maker();
}

void TabSheet::MakeAllPendingContent() {
  // A maker may add or drop others: one at a time from the front.
  while (!pendingSheets.empty()) pendingSheets.front()->MakeContent();
}

bool TabSheet::AnyContentPending() { return !pendingSheets.empty(); }

int TabSheet::PageIndex() const {
  if (!pageControl_) return -1;
  const auto& pages = pageControl_->pages_;
  auto found = std::find(pages.begin(), pages.end(), this);
  return found == pages.end() ? -1 : static_cast<int>(found - pages.begin());
}

void TabSheet::SetPageIndex(int index) {
  if (pageControl_) pageControl_->MovePage(this, index);
}

void TabSheet::SetText(std::string_view text) {
  Control::SetText(text);
  if (pageControl_) pageControl_->SetTab(PageIndex(), TCM_SETITEMA);
}

bool TabSheet::ReadProperty(std::string_view property, std::string& value) const {
  if (property == "pageindex") {
    value = std::to_string(PageIndex());
    return true;
  }
  return Control::ReadProperty(property, value);
}

// ---- PageControl --------------------------------------------------------------

PageControl::PageControl(Component* owner, Control* parent) : Control(owner) {
  InitCommonControlsOnce();
  CreateHandle(parent, {.windowClass = WC_TABCONTROLA,
                        .style = WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                        .exStyle = WS_EX_CONTROLPARENT,
                        .width = 289,
                        .height = 193});
}

PageControl::~PageControl() {
  // The sheets are child windows and go first (Control's destructor); they
  // must not call back into a page control that is half gone.
  for (TabSheet* page : pages_) page->pageControl_ = nullptr;
  pages_.clear();
  active_ = nullptr;
}

void PageControl::InsertPage(TabSheet* page) {
  pages_.push_back(page);
  // Only the new tab: rebuilding them all for every page made building a
  // window's pages cost the square of their number.
  SetTab(PageCount() - 1, TCM_INSERTITEMA);
  if (!active_) SetActivePage(page);
  else LayoutPages();
}

void PageControl::RemovePage(TabSheet* page) {
  auto found = std::find(pages_.begin(), pages_.end(), page);
  if (found == pages_.end()) return;
  int index = static_cast<int>(found - pages_.begin());
  pages_.erase(found);
  if (active_ == page) {
    active_ = nullptr;
    if (!pages_.empty()) active_ = pages_[static_cast<size_t>(std::min(index, PageCount() - 1))];
  }
  UpdateTabs();
  ShowActive();
}

void PageControl::MovePage(TabSheet* page, int index) {
  auto found = std::find(pages_.begin(), pages_.end(), page);
  if (found == pages_.end()) return;
  pages_.erase(found);
  index = std::clamp(index, 0, PageCount());
  pages_.insert(pages_.begin() + index, page);
  UpdateTabs();
}

void PageControl::UpdateTabs() {
  SendMessageA(Handle(), TCM_DELETEALLITEMS, 0, 0);
  for (int i = 0; i < PageCount(); ++i) SetTab(i, TCM_INSERTITEMA);
  SendMessageA(Handle(), TCM_SETCURSEL, static_cast<WPARAM>(ActivePageIndex()), 0);
  LayoutPages();  // the rows of tabs may have changed
}

void PageControl::SetTab(int index, UINT message) {
  if (index < 0 || index >= PageCount()) return;
  std::string caption = pages_[static_cast<size_t>(index)]->Text();
  TCITEMA item{};
  item.mask = TCIF_TEXT;
  item.pszText = caption.data();
  SendMessageA(Handle(), message, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  if (message == TCM_INSERTITEMA) SendMessageA(Handle(), TCM_SETCURSEL, static_cast<WPARAM>(ActivePageIndex()), 0);
  LayoutPages();  // the rows of tabs may have changed
}

int PageControl::ActivePageIndex() const {
  auto found = std::find(pages_.begin(), pages_.end(), active_);
  return found == pages_.end() ? -1 : static_cast<int>(found - pages_.begin());
}

void PageControl::SetActivePage(TabSheet* page) {
  if (page && page->pageControl_ != this) return;
  active_ = page;
  SendMessageA(Handle(), TCM_SETCURSEL, static_cast<WPARAM>(ActivePageIndex()), 0);
  ShowActive();
}

void PageControl::SetActivePageIndex(int index) {
  SetActivePage(index >= 0 && index < PageCount() ? pages_[static_cast<size_t>(index)] : nullptr);
}

void PageControl::ShowActive() {
  LayoutPages();
  // Show the new page before hiding the others, so the area never flashes empty.
  if (active_) {
    active_->MakeContent();
    SetWindowPos(active_->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ShowWindow(active_->Handle(), SW_SHOWNA);
  }
  for (TabSheet* page : pages_)
    if (page != active_ && page->Visible()) ShowWindow(page->Handle(), SW_HIDE);
}

RECT PageControl::DisplayRect() const {
  RECT r{};
  if (!Handle()) return r;
  GetClientRect(Handle(), &r);
  SendMessageA(Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
  return r;
}

void PageControl::LayoutPages() {
  if (!Handle()) return;
  const RECT r = DisplayRect();
  for (TabSheet* page : pages_)
    MoveWindowIfMoved(page->Handle(), this, r.left, r.top, r.right - r.left, r.bottom - r.top);
}

bool PageControl::HotTrack() const { return (GetWindowLongA(Handle(), GWL_STYLE) & TCS_HOTTRACK) != 0; }

void PageControl::SetHotTrack(bool value) { SetStyleBit(TCS_HOTTRACK, value); }

bool PageControl::AllowChange() {
  bool allow = true;
  Fire(OnChanging, this, allow);
  return allow;
}

bool PageControl::SelectPageAsUser(TabSheet* page) {
  if (!page || page->pageControl_ != this || page == active_) return false;
  if (!AllowChange()) return false;
  SetActivePage(page);
  Fire(OnChange, this);
  return true;
}

int PageControl::FindChoice(std::string_view text) const {
  for (int i = 0; i < PageCount(); ++i)
    if (pages_[static_cast<size_t>(i)]->Text() == text) return i;
  for (int i = 0; i < PageCount(); ++i)
    if (SameName(pages_[static_cast<size_t>(i)]->Name(), text)) return i;
  return -1;
}

void PageControl::ChooseAsUser(int index) {
  if (index >= 0 && index < PageCount()) SelectPageAsUser(pages_[static_cast<size_t>(index)]);
}

bool PageControl::ReadProperty(std::string_view property, std::string& value) const {
  if (property == "activepage") value = active_ ? active_->Name() : "";
  else if (property == "itemindex") value = std::to_string(ActivePageIndex());
  else if (property == "count") value = std::to_string(PageCount());
  else if (property == "hottrack") value = FlagText(HotTrack());
  else return Control::ReadProperty(property, value);
  return true;
}

// A themed tab control draws its pane as one picture stretched over the
// whole display area, and the stretch costs in proportion to the area the
// drawing is clipped to, not to what shows: the active sheet covers all of
// the pane but its frame. So the control paints band by band around the
// sheet (the tabs above it, the frame's sides and foot), each clipped to its
// band: the same pixels, at a fraction of the cost of a full-screen paint.
bool PageControl::PaintAroundActivePage() {
  if (!active_ || !active_->Visible()) return false;
  RECT sheet{};
  GetWindowRect(active_->Handle(), &sheet);
  MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&sheet), 2);
  RECT client{};
  GetClientRect(Handle(), &client);
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(Handle(), &paint);
  if (!dc) return false;
  const RECT bands[4] = {{client.left, client.top, client.right, sheet.top},
                         {client.left, sheet.top, sheet.left, sheet.bottom},
                         {sheet.right, sheet.top, client.right, sheet.bottom},
                         {client.left, sheet.bottom, client.right, client.bottom}};
  for (const RECT& band : bands) {
    RECT due{};
    if (!IntersectRect(&due, &band, &paint.rcPaint)) continue;
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, due.left, due.top, due.right, due.bottom);
    DefaultProc(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);  // the control paints into the given context
    RestoreDC(dc, saved);
  }
  EndPaint(Handle(), &paint);
  return true;
}

LRESULT PageControl::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT && !wParam && PaintAroundActivePage()) return 0;
  if (message == WM_SIZE) {
    LRESULT result = Control::WndProc(message, wParam, lParam);
    LayoutPages();
    return result;
  }
  return Control::WndProc(message, wParam, lParam);
}

bool PageControl::NotifyReflected(const NMHDR& header, LRESULT& result) {
  switch (header.code) {
    case TCN_SELCHANGING:
      result = AllowChange() ? FALSE : TRUE;  // TRUE keeps the current tab
      return true;
    case TCN_SELCHANGE: {
      int index = static_cast<int>(SendMessageA(Handle(), TCM_GETCURSEL, 0, 0));
      if (index >= 0 && index < PageCount()) {
        active_ = pages_[static_cast<size_t>(index)];
        ShowActive();
      }
      Fire(OnChange, this);
      result = 0;
      return true;
    }
  }
  return false;
}

}  // namespace velk::ui

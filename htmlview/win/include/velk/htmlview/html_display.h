#pragma once
// THtmlDisplay: the windowed control that shows an HTML document. It owns
// the document, loads it from lines or files through the document builder,
// lays it out for its width, paints it through its paint panel (off-screen,
// clip by clip), scrolls it with its own bars, lets the user select and copy
// text, reports links under the mouse and clicked links, and follows links
// to local files with a history.
//
// Children: the paint panel (the document's surface, inset by the border),
// the vertical bar (32-bit positions) and the horizontal bar. The border is
// drawn on the control's own surface behind the panel.
//
// The processing flag is on while a load or a relayout runs; meanwhile
// loads, resizes, margin changes and ClearDocument are refused, so a
// handler called from inside a load cannot start another.
#include <windows.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "velk/htmlview/alignment.h"
#include "velk/htmlview/builder.h"
#include "velk/htmlview/section_list.h"
#include "velk/htmlview/viewer_rules.h"
#include "velk/htmlview/win_platform.h"
#include "velk/ui/control.h"

namespace velk::htmlview {

class THtmlDisplay;
class GdiCanvas;
class PageTarget;

// The platform's input/output error ("Can't locate file: ...").
class EInOutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// No off-screen bitmap could be made for a paint.
class EOutOfResources : public std::runtime_error {
 public:
  EOutOfResources() : std::runtime_error("Out of Resources") {}
};

// The surface the document is painted on.
class TPaintPanel : public ui::Control {
 public:
  TPaintPanel(ui::Component* owner, ui::Control* parent, THtmlDisplay& viewer);
  // Paints the rectangle of the panel on `dc` through an off-screen bitmap:
  // background, then the document, then the viewer's palette.
  void PaintClip(HDC dc, const RECT& clip);
  bool EraseOnce = false;  // set when the width changed: the next erase paints the background
  const char* ClassName() const override { return "TPaintPanel"; }

 protected:
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  THtmlDisplay& viewer_;
};

// The vertical bar: position, page and range as 32-bit values, set all
// together (one scroll-info call) only when one changed.
class T32ScrollBar : public ui::Control {
 public:
  T32ScrollBar(ui::Component* owner, ui::Control* parent, THtmlDisplay& viewer, bool vertical);
  void SetParams(int position, int page, int minimum, int maximum);
  void SetPosition(int position) { SetParams(position, page_, min_, max_); }
  int Position() const { return position_; }
  int Page() const { return page_; }
  int Max() const { return max_; }
  int SmallChange = 16;
  int LargeChange = 1;
  // A scroll notification (WM_VSCROLL / WM_HSCROLL code) from the bar.
  void Scrolled(int code);
  const char* ClassName() const override { return "T32ScrollBar"; }

 private:
  THtmlDisplay& viewer_;
  bool vertical_;
  int position_ = 0, page_ = 0, min_ = 0, max_ = 0;
};

// What a right click tells.
struct TRightClickParameters {
  std::string URL, Target;
  TImageObj* Image = nullptr;
  int ImageX = 0, ImageY = 0;
};

using THotSpotEvent = std::function<void(ui::Component* Sender, const std::string& SRC)>;
using THotSpotClickEvent = std::function<void(ui::Component* Sender, const std::string& SRC, bool& Handled)>;
using TGetImageEvent =
    std::function<void(ui::Component* Sender, const std::string& SRC, const ImageStream*& Stream)>;
using TScriptEvent = std::function<void(ui::Component* Sender, const std::string& Language, const std::string& Script)>;
using TFormSubmitEvent =
    std::function<void(ui::Component* Sender, const std::string& Action, const std::string& Target,
                       const std::string& EncType, const std::string& Method, const std::vector<std::string>& Results)>;
using TProcessingEvent = std::function<void(ui::Component* Sender, bool ProcessingOn)>;
using TIncludeType =
    std::function<std::string(ui::Component* Sender, const std::string& Command, const std::vector<std::string>& Params)>;
using TSoundType =
    std::function<void(ui::Component* Sender, const std::string& SRC, int Loop, bool Terminate)>;
using TMetaType = std::function<void(ui::Component* Sender, const std::string& HttpEq, const std::string& Name,
                                     const std::string& Content)>;
using TMetaRefreshType = std::function<void(ui::Component* Sender, int Delay, const std::string& URL)>;
using TImageClickEvent =
    std::function<void(ui::Component* Sender, TImageObj* Obj, int Button, int Shift, int X, int Y)>;
using TImageOverEvent = std::function<void(ui::Component* Sender, TImageObj* Obj, int Shift, int X, int Y)>;
using TObjectClickEvent = std::function<void(ui::Component* Sender, TFormControlObj* Obj, const std::string& OnClick)>;
using TRightClickEvent = std::function<void(ui::Component* Sender, const TRightClickParameters& Parameters)>;
using TMouseEvent = std::function<void(ui::Component* Sender, int Button, int Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(ui::Component* Sender, int Shift, int X, int Y)>;
using TKeyEvent = std::function<void(ui::Component* Sender, WORD& Key, int Shift)>;

// Messages the control posts to itself.
inline constexpr UINT kFormSubmitMessage = WM_USER + 100;
inline constexpr UINT kAutoScrollMessage = WM_USER + 102;
// Screen cursors the viewer installs: the hand over links and its own.
inline constexpr int kHandCursor = 1;
inline constexpr int kViewerCursor = 2;

class THtmlDisplay : public ui::Control, public ViewerHost {
 public:
  THtmlDisplay(ui::Component* owner, ui::Control* parent);
  ~THtmlDisplay() override;

  // Loading.
  void LoadHtmlFromStrings(const std::vector<std::string>& lines);
  // The same for a page held as one text, its lines ended by CR LF (or a
  // lone CR or LF): laid out as the list of its lines would be, without a
  // string per line.
  void LoadHtmlFromText(std::string_view text);
  void LoadStringsAs(const std::vector<std::string>& lines, LoadMode mode);  // HTML, or else text
  void LoadDocumentFile(const std::string& name, LoadMode mode);
  void LoadHtmlFile(const std::string& name);
  void LoadPictureFile(const std::string& name);
  void ClearDocument();

  // History.
  void AddToHistory(const std::string& fileName, const std::string& title, LoadMode fileType,
                    const DocPosition& position);
  void ClearHistory();
  const History& GetHistory() const { return history_; }

  // Links and names (virtual: a descendant may follow links its own way).
  virtual bool HotSpotClickHandled();
  virtual void FollowHotSpot();
  std::string ExpandName(const std::string& name) override;
  bool PositionTo(std::string anchor);

  // Where the view is.
  int Position() const;
  void SetPosition(int value);
  DocPosition GetDocPosition() const;
  void SetDocPosition(const DocPosition& position);
  int VScrollBarPosition() const;
  void SetVScrollBarPosition(int value);
  int HScrollBarPosition() const;
  int DocumentHeight() const { return docHeight_; }
  int MaxVertical() const;  // document height - panel height, at least 0

  // The selection as CF_TEXT (CR LF line ends); nothing without a selection.
  void CopyToClipboard();
  std::string SelectionText();
  int SelStart() const { return document_->SelStart; }
  int SelEnd() const { return document_->SelEnd; }

  // Form submissions from the document: each posted with its own data.
  void SubmitForm(const std::string& action, const std::string& target, const std::string& encType,
                  const std::string& method, const std::vector<std::string>& results);
  // A form control at document Y `top` got the focus: bring it into view.
  void ControlFocused(int top);

  // Properties.
  TColor DefBackground() const { return defBackground_; }
  void SetDefBackground(TColor value);
  THTMLBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(THTMLBorderStyle value);
  int HistoryMaxCount() const { return historyMaxCount_; }
  void SetHistoryMaxCount(int value);
  const std::string& DefFontName() const { return defFontName_; }
  void SetDefFontName(const std::string& value);
  const std::string& DefPreFontName() const { return defPreFontName_; }
  void SetDefPreFontName(const std::string& value);
  int DefFontSize() const { return defFontSize_; }
  void SetDefFontSize(int value);
  TColor DefFontColor() const { return defFontColor_; }
  void SetDefFontColor(TColor value);
  TColor DefHotSpotColor() const { return defHotSpotColor_; }
  void SetDefHotSpotColor(TColor value);
  int ImageCacheCount() const { return imageCacheCount_; }
  void SetImageCacheCount(int value);
  bool NoSelect() const { return noSelect_; }
  void SetNoSelect(bool value);
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle value);
  int CharSet() const { return charSet_; }
  void SetCharSet(int value);
  int MarginHeight() const { return marginHeight_; }
  void SetMarginHeight(int value);
  int MarginWidth() const { return marginWidth_; }
  void SetMarginWidth(int value);
  const std::string& ServerRoot() const { return serverRoot_; }
  void SetServerRoot(const std::string& value);
  bool ViewImages() const { return viewImages_; }
  void SetViewImages(bool value);

  bool Processing() const { return processing_; }
  const std::string& CurrentFile() const { return fileName_; }
  LoadMode CurrentFileType() const { return fileType_; }
  const std::string& DocumentTitle() const { return title_; }
  const std::string& Base() const { return base_; }
  const std::string& BaseTarget() const { return baseTarget_; }
  const std::string& URL() const { return url_; }
  const std::string& Target() const { return target_; }
  TSectionList& Document() { return *document_; }
  TPaintPanel& PaintPanel() { return *panel_; }
  T32ScrollBar& VScrollBar() { return *vBar_; }
  T32ScrollBar& HScrollBar() { return *hBar_; }
  TColor PanelColor() const { return panelColor_; }

  // What is under a point of the panel, for probes: the character index
  // (-1 none) and the link's URL (empty none).
  int CharIndexAt(int x, int y, std::string& url);

  // Paints the whole control (border, panel, bars) on `dc` at the origin,
  // as WM_PRINT does; for pictures of the control without a screen.
  void PrintTo(HDC dc);

  // Prints the document as the control shows it (html_display_print.cpp):
  // laid out at the printable width of the target's pages, in the screen's
  // units scaled to the device, cut into pages between lines and painted
  // page by page, `copies` times, each copy whole before the next. The
  // screen's layout and view position come back afterwards, after a failure
  // too; meanwhile loads are refused and the panel is not painted. Returns
  // the pages of one copy (0 when refused during a load).
  int Print(PageTarget& target, int copies);

  // Events (an empty one is never called; Sender is the control).
  THotSpotEvent OnHotSpotCovered;
  THotSpotClickEvent OnHotSpotClick;
  TGetImageEvent OnImageRequest;
  TScriptEvent OnScript;
  TFormSubmitEvent OnFormSubmit;
  ui::NotifyEvent OnHistoryChange;
  TProcessingEvent OnProcessing;
  TIncludeType OnInclude;
  TSoundType OnSoundRequest;
  TMetaType OnMeta;
  TMetaRefreshType OnMetaRefresh;
  TImageClickEvent OnImageClick;
  TImageOverEvent OnImageOver;
  TObjectClickEvent OnObjectClick;
  TRightClickEvent OnRightClick;
  TMouseEvent OnMouseDown, OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TKeyEvent OnKeyDown, OnKeyUp;

  const char* ClassName() const override { return "THtmlDisplay"; }
  bool ReadProperty(std::string_view property, std::string& value) const override;
  // "dump": the laid-out document, one row per line of the viewer's dump.
  bool ReadPropertyRows(std::string_view property, ui::PropertyRows& rows) const override;

  // The panel's paint and mouse, in panel coordinates (virtual: a
  // descendant's overrides take effect).
  virtual void PanelPaint(Canvas& canvas, const RECT& clip);
  virtual void PanelMouseDown(int button, int shift, int x, int y);
  virtual void PanelMouseMove(int shift, int x, int y);
  virtual void PanelMouseUp(int button, int shift, int x, int y);
  void PanelDoubleClick(int x, int y);
  // A key as the control handles it (Page Up/Down, Home, End, arrows, Ctrl+C, Ctrl+Insert).
  void KeyDown(WORD key, int shift);

 protected:
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  friend class TPaintPanel;
  friend class T32ScrollBar;

  void SetProcessing(bool on);
  void PrepareDocument();
  // A load from memory: the document prepared, `parse` run into it, laid
  // out and shown from its top, the parse's error passed on after that.
  void LoadParsed(LoadMode mode, const std::function<ParsedPage()>& parse);
  void FinishLoad(const ParsedPage& page);
  BuilderHandlers Handlers();
  void HandleMeta(const std::string& httpEq, const std::string& name, const std::string& content);
  void SoundStop();

  void Layout();
  void RelayoutKeepingPosition();
  void ArrangeScrollBars();
  void Resized();
  void ScrollTo(int y);
  // Moves the view to y (clamped): the window's contents are scrolled
  // when asked or for exactly one small change, else repainted.
  void MoveTo(int y, bool scrollWindow);
  void SetHPosition(int x);
  void RedrawBorder();
  void PaintBorder(HDC dc);
  void FontsChanged(bool relayout);

  int DocY(int panelY) const;
  int CharAt(int x, int y, CharHit& hit);
  bool LinkAt(int x, int y, TFormControlObj*& control, TUrlTarget& link);
  void ExtendSelection(int x, int y);
  void AutoScroll();
  void DeliverSubmission(LPARAM data);

  struct Submission {
    std::string Action, Target, EncType, Method;
    std::vector<std::string> Results;
  };
  // Posted and not yet delivered; each message carries its own.
  std::vector<std::unique_ptr<Submission>> submissions_;
  POINT lastMouse_{0, 0};  // the pointer's last place in panel coordinates

  std::unique_ptr<WinViewerPlatform> platform_;
  std::unique_ptr<TSectionList> document_;
  TPaintPanel* panel_ = nullptr;  // owned as children
  T32ScrollBar* vBar_ = nullptr;
  T32ScrollBar* hBar_ = nullptr;
  int barWidth_ = 16;
  AnchorList anchors_;
  History history_;

  std::string fileName_, title_, base_, baseTarget_;
  LoadMode fileType_ = LoadMode::Html;
  std::string url_, target_;
  bool processing_ = false;
  bool paintSuppress_ = false;
  int refreshDelay_ = 0;
  std::string refreshUrl_;
  int selAnchor_ = -1, caret_ = 0;
  bool clickStarted_ = false, dragging_ = false, autoScrolling_ = false, linkFollowed_ = false;
  int docHeight_ = 0, widest_ = 0;
  int oldWidth_ = -1;
  bool hasFocus_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

  TColor defBackground_, defFontColor_, defHotSpotColor_, panelColor_;
  THTMLBorderStyle borderStyle_ = THTMLBorderStyle::htFocused;
  int historyMaxCount_ = 0;
  std::string defFontName_ = "Times New Roman", defPreFontName_ = "Courier New";
  int defFontSize_ = 12;
  int imageCacheCount_ = 5;
  bool noSelect_ = false;
  TScrollStyle scrollBars_ = TScrollStyle::ssBoth;
  int charSet_ = 1;
  int marginHeight_ = 5, marginWidth_ = 10;
  std::string serverRoot_;
  bool viewImages_ = false;
};

}  // namespace velk::htmlview

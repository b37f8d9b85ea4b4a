// THtmlDisplay: construction, properties, loading, history and links.
#include "velk/htmlview/html_display.h"

#include <algorithm>
#include <exception>
#include <sstream>

#include "velk/htmlview/document_dump.h"
#include "velk/htmlview/errors.h"
#include "velk/htmlview/helpers.h"
#include "velk/htmlview/image_cache.h"
#include "velk/imaging/palette.h"
#include "velk/scope_guard.h"
#include "velk/text_case.h"
#include "velk/ui/application.h"
#include "velk/win_handles.h"

namespace velk::htmlview {

namespace {

// Cursors 1 (the hand over links) and 2 (the viewer's own), installed once
// for every viewer of the process.
void InstallCursors() {
  // A function-local static flag lets only the first viewer register the two cursors. The handles
  // are the system's shared IDC_HAND and IDC_IBEAM cursors, loaded with no module, and are stored
  // under the numbers kHandCursor and kViewerCursor.
  static bool installed = false;
  if (installed) return;
  installed = true;
  ui::Screen.SetCursorHandle(static_cast<ui::Cursor>(kHandCursor), LoadCursorA(nullptr, IDC_HAND));
  ui::Screen.SetCursorHandle(static_cast<ui::Cursor>(kViewerCursor), LoadCursorA(nullptr, IDC_IBEAM));
}

// The viewer's shared graphics state, made once for the process: on an
// 8-bit screen the viewer palette (the system's 20 colours round our cube
// and greys), deleted when the process ends.
class ViewerResources {
 public:
  // The screen depth is bits per pixel times planes. A palette is built only when
  // ViewerColourDepth maps that depth to 8. Otherwise the object holds nothing and its destructor
  // does nothing.
  ViewerResources() {
    const win::WindowDC screenDC(nullptr);
    HDC screen = screenDC.Get();
    const int depth = imaging::ViewerColourDepth(GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES));
    if (depth == 8) {
      PALETTEENTRY system[256]{};
      // GetSystemPaletteEntries returns how many entries it copied, or zero on failure. Only those
      // entries overwrite StaticSystemPalette's values; the rest keep their defaults.
      const UINT got = GetSystemPaletteEntries(screen, 0, 256, system);
      imaging::Palette base = imaging::StaticSystemPalette();
      for (UINT i = 0; i < got && i < 256; ++i) base[i] = {system[i].peRed, system[i].peGreen, system[i].peBlue};
      colours_ = imaging::MakeViewerPalette(base);
      // A LOGPALETTE laid out by hand with room for all 256 entries. 0x300 goes in the palVersion
      // field, and every entry's flags are 0.
      struct {
        WORD version, count;
        PALETTEENTRY entries[256];
      } log{0x300, 256, {}};
      for (int i = 0; i < 256; ++i) log.entries[i] = {colours_[i].r, colours_[i].g, colours_[i].b, 0};
      // If CreatePalette fails, palette_ stays empty. The viewer palette is then never installed,
      // and the destructor skips the reset.
      palette_.Reset(CreatePalette(reinterpret_cast<LOGPALETTE*>(&log)));
      if (palette_) SetViewerPalette(reinterpret_cast<PaletteHandle>(palette_.Get()), &colours_);
    }
  }
  // The palette is uninstalled only if one was installed. The destructor body runs before the
  // GdiObject member deletes the GDI palette, so the viewer never refers to a deleted handle.
  ~ViewerResources() {
    if (palette_) SetViewerPalette(0, nullptr);
  }

 private:
  imaging::Palette colours_{};
  win::GdiObject<HPALETTE> palette_;
};

// A function-local static, built on the first call and destroyed at process exit. Every later
// viewer reuses it.
void InitViewerResources() { static ViewerResources resources; }

// The path is resolved against the current directory. On failure (n == 0), or when the result does
// not fit (GetFullPathNameA then returns the size it needs, which is at least the buffer size),
// the input comes back unchanged.
std::string FullPath(const std::string& path) {
  char buffer[MAX_PATH * 2];
  const DWORD n = GetFullPathNameA(path.c_str(), sizeof buffer, buffer, nullptr);
  if (n == 0 || n >= sizeof buffer) return path;
  return std::string(buffer, n);
}

// A directory with the given name counts as missing, so loading it fails with the can't-locate
// error.
bool FileExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool SameText(const std::string& a, const std::string& b) { return EqualNoCaseAscii(a, b); }

}  // namespace

// Order matters. The platform is made in the initializer list because the document takes it by
// reference. The window handle must exist before the panel and bars are parented to this control.
// The panel must exist before the platform gets it as the form parent.
THtmlDisplay::THtmlDisplay(ui::Component* owner, ui::Control* parent)
    : ui::Control(owner),
      platform_(std::make_unique<WinViewerPlatform>()),
      defBackground_(clBtnFace),
      defFontColor_(kSystemColour | COLOR_BTNTEXT),
      defHotSpotColor_(0xFF0000),
      panelColor_(clBtnFace) {
  InstallCursors();
  InitViewerResources();
  // Passes the current imageCacheCount_ to ImageCache(), so the cache matches the property from
  // the start.
  ImageCache().SetCacheCount(imageCacheCount_);
  CreateHandle(parent, {.windowClass = ui::kPanelClass,
                        .style = WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_TABSTOP,
                        .width = 150,
                        .height = 150});
  // The system's vertical scroll bar width, kept for arranging the bars.
  barWidth_ = GetSystemMetrics(SM_CXVSCROLL);
  panel_ = new TPaintPanel(this, this, *this);
  platform_->SetFormParent(panel_);
  vBar_ = new T32ScrollBar(this, this, *this, true);
  vBar_->SmallChange = kVSmallChange;
  hBar_ = new T32ScrollBar(this, this, *this, false);
  hBar_->SmallChange = kHSmallChange;
  document_ = std::make_unique<TSectionList>(this, *platform_);
  // The document reports its page background here. The colour is kept in panelColor_ and the whole
  // panel is repainted; FALSE means the area is not erased first.
  document_->OnBackgroundChange = [this](TColor colour) {
    panelColor_ = colour;
    if (panel_) InvalidateRect(panel_->Handle(), nullptr, FALSE);
  };
  // Converts the document's Rect to a Win32 RECT and repaints only that part of the panel, for
  // example where a picture has finished loading.
  document_->OnImageChanged = [this](const Rect& r) {
    RECT changed{r.Left, r.Top, r.Right, r.Bottom};
    if (panel_) InvalidateRect(panel_->Handle(), &changed, FALSE);
  };
  document_->SetDefaults(defFontName_, defPreFontName_, defFontSize_, defFontColor_, defHotSpotColor_,
                         defBackground_);
  // The viewer's I-beam cursor (kViewerCursor) is set on both the control and the panel. Mouse
  // moves then swap the panel's cursor as the pointer crosses links and images.
  SetCursor(kViewerCursor);
  panel_->SetCursor(kViewerCursor);
  ArrangeScrollBars();
}

// alive_ is a shared flag. AutoScroll keeps its own copy and checks it after each dispatched
// message, so it notices when the viewer is freed inside that loop without touching this object.
// The document is released before the other members.
THtmlDisplay::~THtmlDisplay() {
  *alive_ = false;
  document_.reset();
}

// --- Processing and events ------------------------------------------------

void THtmlDisplay::SetProcessing(bool on) {
  // OnProcessing fires only on a real change. Repeated calls with the same value stay silent.
  if (processing_ == on) return;
  processing_ = on;
  ui::Fire(OnProcessing, this, on);
}

// The source is empty, the loop count is 0 and the last argument is true. A parsed sound request
// passes false in that last place.
void THtmlDisplay::SoundStop() { ui::Fire(OnSoundRequest, this, std::string(), 0, true); }

// Every meta tag is reported through OnMeta. A refresh is recorded only when OnMetaRefresh is
// assigned and http-equiv is "refresh" in any letter case. The loaders announce it after the load
// finishes. Content that ParseMetaRefresh rejects leaves the earlier values in place.
void THtmlDisplay::HandleMeta(const std::string& httpEq, const std::string& name, const std::string& content) {
  ui::Fire(OnMeta, this, httpEq, name, content);
  if (!OnMetaRefresh || !SameText(httpEq, "refresh")) return;
  if (auto refresh = ParseMetaRefresh(content)) {
    refreshDelay_ = refresh->Delay;
    refreshUrl_ = refresh->Url;
  }
}

// Builds the parser's callbacks for one load. The sound and include callbacks are set only when
// the matching events are assigned; otherwise the parser gets them empty. Each lambda captures
// this.
BuilderHandlers THtmlDisplay::Handlers() {
  BuilderHandlers handlers;
  handlers.OnMeta = [this](const std::string& h, const std::string& n, const std::string& c) { HandleMeta(h, n, c); };
  if (OnSoundRequest)
    handlers.OnSoundRequest = [this](const std::string& src, int loop) { OnSoundRequest(this, src, loop, false); };
  if (OnInclude)
    handlers.OnInclude = [this](const std::string& command, const std::vector<std::string>& params) {
      return OnInclude(this, command, params);
    };
  return handlers;
}

// --- Loading ---------------------------------------------------------------

void THtmlDisplay::PrepareDocument() {
  // Resets the document for a new load and re-reads the properties the parse depends on. Each
  // callback is cleared first and set again only if its event is assigned, so a handler removed
  // since the last load is not called.
  document_->ClearSections();
  // The pictures of earlier documents age by one load.
  ImageCache().BumpAndCheck();
  document_->ShowImages = viewImages_;
  document_->CharSet = charSet_;
  document_->SetDefaults(defFontName_, defPreFontName_, defFontSize_, defFontColor_, defHotSpotColor_,
                         defBackground_);
  document_->OnImageRequest = nullptr;
  if (OnImageRequest)
    document_->OnImageRequest = [this](const std::string& src, const ImageStream*& stream) {
      OnImageRequest(this, src, stream);
    };
  document_->OnScript = nullptr;
  if (OnScript)
    document_->OnScript = [this](const std::string& language, const std::string& script) {
      OnScript(this, language, script);
    };
  document_->OnObjectClick = nullptr;
  if (OnObjectClick)
    document_->OnObjectClick = [this](TFormControlObj* control, const std::string& onClick) {
      OnObjectClick(this, control, onClick);
    };
  document_->OnFormSubmit = nullptr;
  if (OnFormSubmit)
    document_->OnFormSubmit = [this](const std::string& action, const std::string& target, const std::string& encType,
                                     const std::string& method, const std::vector<std::string>& items) {
      SubmitForm(action, target, encType, method, items);
    };
  // Unlike the callbacks above, focus tracking is always bound.
  document_->OnControlFocused = [this](int top) { ControlFocused(top); };
  // Anchors, caret and selection anchor all refer to positions in the old document, so they start
  // afresh. A selection anchor of -1 means there is none.
  anchors_.clear();
  caret_ = 0;
  selAnchor_ = -1;
}

// Text loads pass a default ParsedPage, so title, base and base target take its default values.
// Layout runs even after a parse that failed with an EParseError.
void THtmlDisplay::FinishLoad(const ParsedPage& page) {
  title_ = page.Title;
  base_ = page.Base;
  baseTarget_ = page.BaseTarget;
  Layout();
}

// refreshDelay_ is zeroed so that only a refresh met in this parse is announced. If a load is
// already running, LoadParsed returns at once and nothing fires. A parse error skips the
// announcement.
void THtmlDisplay::LoadHtmlFromStrings(const std::vector<std::string>& lines) {
  refreshDelay_ = 0;
  LoadStringsAs(lines, LoadMode::Html);
  if (refreshDelay_ > 0) ui::Fire(OnMetaRefresh, this, refreshDelay_, refreshUrl_);
}

// Same flow as LoadHtmlFromStrings, parsing one buffer instead of a list of lines. Any playing
// sound is stopped before the parse starts.
void THtmlDisplay::LoadHtmlFromText(std::string_view text) {
  refreshDelay_ = 0;
  LoadParsed(LoadMode::Html, [&] {
    SoundStop();
    return ParseHtmlBuffer(text, *document_, anchors_, Handlers());
  });
  if (refreshDelay_ > 0) ui::Fire(OnMetaRefresh, this, refreshDelay_, refreshUrl_);
}

// Every mode other than Html, Image included, is parsed as plain text. That path gets no handlers
// and returns an empty page.
void THtmlDisplay::LoadStringsAs(const std::vector<std::string>& lines, LoadMode mode) {
  LoadParsed(mode, [&] {
    if (mode != LoadMode::Html) {
      ParseTextStrings(lines, *document_, anchors_);
      return ParsedPage{};
    }
    SoundStop();
    return ParseHtmlStrings(lines, *document_, anchors_, Handlers());
  });
}

// Shared by the string and buffer loaders. It refuses to start while another load runs, and the
// guard turns processing off on every exit, the rethrow included. fileName_ is cleared because
// content loaded from memory has no file.
void THtmlDisplay::LoadParsed(LoadMode mode, const std::function<ParsedPage()>& parse) {
  if (processing_) return;
  SetProcessing(true);
  auto off = OnScopeExit([this] { SetProcessing(false); });
  PrepareDocument();
  ParsedPage page;
  // A parse that fails (input ending inside a comment) still leaves what
  // was built: it is laid out and shown before the error goes on.
  std::exception_ptr failure;
  try {
    page = parse();
  } catch (const EParseError&) {
    failure = std::current_exception();
  }
  FinishLoad(page);
  ScrollTo(0);
  SetHPosition(0);
  InvalidateRect(panel_->Handle(), nullptr, FALSE);
  fileName_.clear();
  fileType_ = mode;
  // Rethrown only after layout, scroll position, repaint and file type have been updated.
  if (failure) std::rethrow_exception(failure);
}

// Example: "page.htm#top" splits at the first '#' into the name "page.htm" and the anchor "top".
void THtmlDisplay::LoadDocumentFile(const std::string& fileName, LoadMode mode) {
  if (processing_) return;
  std::string name = fileName, anchor;
  if (const std::size_t hash = name.find('#'); hash != std::string::npos) {
    anchor = name.substr(hash + 1);
    name.erase(hash);
  }
  refreshDelay_ = 0;
  std::exception_ptr failure;
  {
    // The cursor and the processing state come back when this block is left,
    // however: before the load's error goes on and before the refresh is
    // announced, whose handler may load the next page.
    const ui::Cursor oldCursor = ui::Screen.GetCursor();
    ui::Screen.SetCursor(ui::crHourGlass);
    SetProcessing(true);
    auto restore = OnScopeExit([&] {
      ui::Screen.SetCursor(oldCursor);
      SetProcessing(false);
    });
    // Thrown inside the block, so the guard still restores the cursor and processing state. The
    // document is left as it was.
    if (!FileExists(name)) throw EInOutError("Can't locate file: " + name);
    PrepareDocument();
    ParsedPage page;
    try {
      switch (mode) {
        case LoadMode::Html:
          SoundStop();
          page = ParseHtmlFile(name, *document_, anchors_, Handlers());
          break;
        case LoadMode::Text:
          ParseTextFile(name, *document_, anchors_);
          break;
        case LoadMode::Image:
          // The whole name goes into the tag, however long.
          page = ParseHtmlBuffer("<img src=\"" + name + "\">", *document_, anchors_, Handlers());
          break;
      }
    } catch (const std::exception&) {
      failure = std::current_exception();
    }
    // The full path is stored even when the parse failed, and fileType_ is updated too.
    // LoadHtmlFile compares both against the previous page.
    fileName_ = FullPath(name);
    fileType_ = mode;
    FinishLoad(page);
    // With no anchor, or one not found in anchors_, the view goes to the top left.
    if (anchor.empty() || !PositionTo(anchor)) {
      ScrollTo(0);
      SetHPosition(0);
    }
    InvalidateRect(panel_->Handle(), nullptr, FALSE);
  }
  // The cursor and processing state are already restored here. The refresh is announced only after
  // a load without error.
  if (failure) std::rethrow_exception(failure);
  if (refreshDelay_ > 0) ui::Fire(OnMetaRefresh, this, refreshDelay_, refreshUrl_);
}

// Captures the current page before loading. It becomes a history entry only if the load changed
// the file or the mode, so reloading the same page, or a load refused while processing, adds
// nothing. A load that throws skips history.
void THtmlDisplay::LoadHtmlFile(const std::string& name) {
  if (processing_ || name.empty()) return;
  const HistoryEntry previous{fileName_, title_, GetDocPosition(), fileType_};
  LoadDocumentFile(name, LoadMode::Html);
  if (fileName_ != previous.FileName || fileType_ != previous.FileType)
    AddToHistory(previous.FileName, previous.Title, previous.FileType, previous.Position);
}

// Same as LoadHtmlFile, for a picture shown through a generated img tag.
void THtmlDisplay::LoadPictureFile(const std::string& name) {
  if (processing_ || name.empty()) return;
  const HistoryEntry previous{fileName_, title_, GetDocPosition(), fileType_};
  LoadDocumentFile(name, LoadMode::Image);
  if (fileName_ != previous.FileName || fileType_ != previous.FileType)
    AddToHistory(previous.FileName, previous.Title, previous.FileType, previous.Position);
}

// Empties the view without a load. Callbacks are not re-bound, the history is kept, and fileName_
// and fileType_ stay as they were. The vertical bar keeps its page size.
void THtmlDisplay::ClearDocument() {
  if (processing_) return;
  document_->ClearSections();
  document_->SetDefaults(defFontName_, defPreFontName_, defFontSize_, defFontColor_, defHotSpotColor_,
                         defBackground_);
  anchors_.clear();
  base_.clear();
  baseTarget_.clear();
  title_.clear();
  docHeight_ = 0;
  widest_ = 0;
  vBar_->SetParams(0, vBar_->Page(), 0, 0);
  document_->SetScrollOffset(0);
  caret_ = 0;
  selAnchor_ = -1;
  ArrangeScrollBars();
  SoundStop();
  InvalidateRect(panel_->Handle(), nullptr, FALSE);
}

// --- History ---------------------------------------------------------------

void THtmlDisplay::AddToHistory(const std::string& fileName, const std::string& title, LoadMode fileType,
                                const DocPosition& position) {
  // previous is the page being left and current is the page now shown. OnHistoryChange fires only
  // when history_.Add, given both and the size limit, reports a change.
  const HistoryEntry previous{fileName, title, position, fileType};
  const HistoryEntry current{fileName_, title_, GetDocPosition(), fileType_};
  if (history_.Add(historyMaxCount_, previous, current)) ui::Fire(OnHistoryChange, this);
}

void THtmlDisplay::ClearHistory() {
  // OnHistoryChange fires only when Clear reports a change.
  if (history_.Clear()) ui::Fire(OnHistoryChange, this);
}

// --- Links -----------------------------------------------------------------

bool THtmlDisplay::HotSpotClickHandled() {
  // Returns true only when a handler exists and sets handled. With no handler, the viewer follows
  // the link itself.
  if (!OnHotSpotClick) return false;
  bool handled = false;
  OnHotSpotClick(this, url_, handled);
  return handled;
}

// Example: "#sec2" only scrolls. "docs/a.htm#sec2" splits into the file "docs/a.htm" and the
// anchor "#sec2" (keeping its '#'), and the file is expanded. If it names the page already shown,
// only the scroll happens; otherwise the file is loaded with the anchor appended again.
void THtmlDisplay::FollowHotSpot() {
  if (HotSpotClickHandled()) return;
  const DocPosition before = GetDocPosition();
  // A jump inside the page goes into history only when the anchor exists and the position really
  // moved. The entry records the position before the jump.
  const auto positionHere = [&](const std::string& anchor) {
    if (PositionTo(anchor) && GetDocPosition() != before)
      AddToHistory(fileName_, title_, fileType_, before);
  };
  if (!url_.empty() && url_[0] == '#') {
    positionHere(url_.substr(1));
    return;
  }
  std::string file = url_, anchor;
  if (const std::size_t hash = file.find('#'); hash != std::string::npos) {
    anchor = file.substr(hash);
    file.erase(hash);
  }
  file = ExpandName(file);
  switch (LinkKindOf(file)) {
    case LinkKind::Html:
      // The comparison ignores ASCII case, so "A.HTM" matches a current "a.htm".
      if (!SameText(file, fileName_))
        LoadHtmlFile(file + anchor);
      else if (!anchor.empty())
        positionHere(anchor.substr(1));
      break;
    case LinkKind::Picture:
      LoadPictureFile(file);
      break;
    // Other kinds are left alone. Only OnHotSpotClick, already called, could act on them.
    case LinkKind::Other:
      break;
  }
}

std::string THtmlDisplay::ExpandName(const std::string& name) {
  return ExpandDocumentName(name, serverRoot_, base_, fileName_, FullPath);
}

// Accepts the anchor with or without a leading '#' and looks it up upper-cased, so anchors_ is
// keyed by upper-case names. An entry with a null section counts as not found.
bool THtmlDisplay::PositionTo(std::string anchor) {
  if (!anchor.empty() && anchor[0] == '#') anchor.erase(0, 1);
  const auto found = anchors_.find(UpperAscii(anchor));
  if (found == anchors_.end() || !found->second) return false;
  ScrollTo(found->second->Top);
  SetHPosition(0);
  return true;
}

// --- Properties --------------------------------------------------------------

void THtmlDisplay::FontsChanged(bool relayout) {
  // Passes the document's current background rather than defBackground_, so a page's own
  // background survives a font change. Colour-only setters pass false and just repaint.
  document_->CharSet = charSet_;
  document_->SetDefaults(defFontName_, defPreFontName_, defFontSize_, defFontColor_, defHotSpotColor_,
                         document_->GetBackground());
  if (relayout && !document_->Sections.empty()) RelayoutKeepingPosition();
  InvalidateRect(panel_->Handle(), nullptr, FALSE);
}

void THtmlDisplay::SetDefBackground(TColor value) {
  // Ignored while a load runs.
  if (processing_) return;
  defBackground_ = value;
  document_->SetBackground(value);
  InvalidateRect(panel_->Handle(), nullptr, FALSE);
}

void THtmlDisplay::SetBorderStyle(THTMLBorderStyle value) {
  // The bars are rearranged first, because the border style changes the room left for them.
  borderStyle_ = value;
  ArrangeScrollBars();
  RedrawBorder();
}

void THtmlDisplay::SetHistoryMaxCount(int value) {
  // Negative values are ignored. Lowering the limit clears the whole history rather than trimming
  // it.
  if (value < 0) return;
  const bool lower = value < historyMaxCount_;
  historyMaxCount_ = value;
  if (lower) ClearHistory();
}

void THtmlDisplay::SetDefFontName(const std::string& value) {
  // The comparison ignores ASCII case, so "arial" after "Arial" causes no relayout.
  if (SameText(value, defFontName_)) return;
  defFontName_ = value;
  FontsChanged(true);
}

void THtmlDisplay::SetDefPreFontName(const std::string& value) {
  if (SameText(value, defPreFontName_)) return;
  defPreFontName_ = value;
  FontsChanged(true);
}

void THtmlDisplay::SetDefFontSize(int value) {
  // Sizes below 6 become 6; for example, 4 becomes 6. The relayout runs even when the size did not
  // change.
  defFontSize_ = std::max(6, value);
  FontsChanged(true);
}

void THtmlDisplay::SetDefFontColor(TColor value) {
  defFontColor_ = value;
  FontsChanged(false);
}

void THtmlDisplay::SetDefHotSpotColor(TColor value) {
  defHotSpotColor_ = value;
  FontsChanged(false);
}

void THtmlDisplay::SetImageCacheCount(int value) {
  // Clamped to 0..20, so 35 becomes 20, and passed to the image cache at once.
  imageCacheCount_ = std::clamp(value, 0, 20);
  ImageCache().SetCacheCount(imageCacheCount_);
}

void THtmlDisplay::SetNoSelect(bool value) {
  noSelect_ = value;
  // Turning selection off drops a non-empty selection. An empty one is left as it is.
  if (value && document_->SelStart < document_->SelEnd) {
    document_->SelStart = document_->SelEnd = 0;
    selAnchor_ = -1;
    InvalidateRect(panel_->Handle(), nullptr, FALSE);
  }
}

void THtmlDisplay::SetScrollBars(TScrollStyle value) {
  scrollBars_ = value;
  // Relayout runs only once the window exists and no load is running; otherwise the value is just
  // stored.
  if (Handle() && !processing_) RelayoutKeepingPosition();
}

void THtmlDisplay::SetCharSet(int value) {
  charSet_ = value;
  FontsChanged(true);
}

void THtmlDisplay::SetMarginHeight(int value) {
  // A value outside 0..50, or one set during a load, is ignored without notice.
  if (value < 0 || value > 50 || processing_) return;
  marginHeight_ = value;
  RelayoutKeepingPosition();
  InvalidateRect(panel_->Handle(), nullptr, FALSE);
}

void THtmlDisplay::SetMarginWidth(int value) {
  // Same rules as SetMarginHeight: 0..50, and never during a load.
  if (value < 0 || value > 50 || processing_) return;
  marginWidth_ = value;
  RelayoutKeepingPosition();
  InvalidateRect(panel_->Handle(), nullptr, FALSE);
}

void THtmlDisplay::SetServerRoot(const std::string& value) { serverRoot_ = NormalizeServerRoot(value); }

void THtmlDisplay::SetViewImages(bool value) {
  // Ignored while loading. On a loaded document the fonts are refreshed and the layout is redone
  // at the same place.
  if (processing_) return;
  viewImages_ = value;
  document_->ShowImages = value;
  if (!document_->Sections.empty()) {
    document_->RefreshFonts();
    RelayoutKeepingPosition();
  }
}

bool THtmlDisplay::ReadProperty(std::string_view property, std::string& value) const {
  // Numbers are written as decimal text. Names not listed here go to the base control, whose
  // result is returned.
  auto number = [&](long long n) {
    value = std::to_string(n);
    return true;
  };
  if (property == "Position") return number(Position());
  if (property == "VScrollBarPosition") return number(VScrollBarPosition());
  if (property == "HScrollBarPosition") return number(HScrollBarPosition());
  if (property == "DocumentHeight") return number(docHeight_);
  if (property == "MaxVertical") return number(MaxVertical());
  if (property == "HistoryMaxCount") return number(historyMaxCount_);
  if (property == "HistoryCount") return number(static_cast<long long>(history_.Entries().size()));
  if (property == "MarginWidth") return number(marginWidth_);
  if (property == "MarginHeight") return number(marginHeight_);
  if (property == "DefFontSize") return number(defFontSize_);
  if (property == "ImageCacheCount") return number(imageCacheCount_);
  if (property == "SelStart") return number(document_->SelStart);
  if (property == "SelEnd") return number(document_->SelEnd);
  if (property == "Processing") {
    // Processing is written with the base library's flag text rather than as a number.
    value = ui::FlagText(processing_);
    return true;
  }
  if (property == "CurrentFile") {
    value = fileName_;
    return true;
  }
  if (property == "DocumentTitle") {
    value = title_;
    return true;
  }
  if (property == "URL") {
    value = url_;
    return true;
  }
  return ui::Control::ReadProperty(property, value);
}

bool THtmlDisplay::ReadPropertyRows(std::string_view property, ui::PropertyRows& rows) const {
  // Only "dump" is handled here. It builds one text, then splits it into rows at each newline.
  if (property != "dump") return ui::Control::ReadPropertyRows(property, rows);
  std::ostringstream text;
  // Where the document's point (x, y) is in the control's client area:
  // (panel x + x, panel y + y - position).
  text << "document height " << docHeight_ << " position " << vBar_->Position() << " panel " << panel_->Left()
       << " " << panel_->Top() << "\n";
  // The document's cells follow the header line, then one line per anchor name in anchors_'s
  // order.
  DumpCell(text, *document_);
  for (const auto& [name, section] : anchors_) text << "anchor \"" << name << "\"\n";
  std::istringstream lines(text.str());
  for (std::string line; std::getline(lines, line);) rows.push_back({line});
  return true;
}

}  // namespace velk::htmlview

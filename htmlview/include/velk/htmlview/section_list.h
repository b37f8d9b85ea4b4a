#pragma once
// The document: the top cell of sections plus what every section shares
// (default fonts and colours, scroll offset, selection, forms, image maps,
// animated images, the clipboard text) and what it needs from its control.
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "velk/htmlview/cell.h"
#include "velk/htmlview/fonts.h"
#include "velk/htmlview/form_controls.h"
#include "velk/htmlview/images.h"
#include "velk/htmlview/platform.h"
#include "velk/htmlview/run_pool.h"
#include "velk/htmlview/section_text.h"

namespace velk::htmlview {

// The control that owns the document, as the document sees it.
class ViewerHost {
 public:
  virtual ~ViewerHost() = default;
  // A document's name made a full path (base folder, server root, ...).
  virtual std::string ExpandName(const std::string& name) = 0;
};

// The text that a copy collects; a line end is CR LF.
class ClipBuffer {
 public:
  void Write(const char* data, std::size_t count) { text_.append(data, count); }
  void WriteLineEnd() { Write("\r\n", 2); }
  const std::string& Text() const { return text_; }
  void Clear() { text_.clear(); }

 private:
  std::string text_;
};

using ObjectClickEvent = std::function<void(TFormControlObj* control, const std::string& onClick)>;
// A form's submission: action, target, encoding type, method and the items.
using FormSubmitEvent = std::function<void(const std::string& action, const std::string& target,
                                           const std::string& encType, const std::string& method,
                                           const std::vector<std::string>& items)>;
using ScriptEvent = std::function<void(const std::string& language, const std::string& script)>;

class TSectionList : public TCell {
 public:
  // `host` may be null (no control: names are not expanded).
  TSectionList(ViewerHost* host, ViewerPlatform& platform);
  ~TSectionList() override;

  // Empties the document for the next one.
  void ClearSections();
  // Names are kept to 33 characters; the background is assigned (which
  // tells the control); the sections take the new fonts.
  void SetDefaults(const std::string& fontName, const std::string& preFontName, int fontSize, TColor fontColor,
                   TColor hotSpotColor, TColor background);
  void SetBackground(TColor colour);
  TColor GetBackground() const { return background_; }
  // A new offset marks every control unplaced until the next paint.
  void SetScrollOffset(int y);
  int ScrollOffset() const { return scrollOffset_; }
  // The sum of the heights of sections 0 to min(n - 1, count - 2).
  int SectionTop(int n) const;

  // The picture of an image name through the image cache: from the cache,
  // from the image-request handler (pending when it hands back the wait
  // stream) or from the file; none when it cannot be had. A picture handed
  // out counts one user of its cache entry.
  Picture* GetTheBitmap(const std::string& name, std::uint8_t& transparent, Picture*& mask, bool& pending,
                        bool& fromCache);
  Picture* GetBackgroundBitmap();
  // The background picture tiled over `clip` (paint coordinates), its
  // tiles starting at x = xOrigin and at the document's top. The origin is
  // kept for FillBackground.
  void DrawBackground(Canvas& canvas, const Rect& clip, int xOrigin);
  // Fills `dest`, whose top-left corner lies at (x, y) of the paint, with
  // what the page's background shows there: the background picture tiled
  // as DrawBackground tiles it, else the background colour.
  void FillBackground(Canvas& canvas, imaging::Bitmap32& dest, int x, int y);

  // The document's layout and paint: the timer is off throughout, and on
  // afterwards only when animated images exist; controls that were not
  // placed are hidden (or parked out of view when one of them has the focus).
  int LayoutCell(Canvas& canvas, int y, int& startIndex, int& maxWidth, int width) override;
  int DrawCell(Canvas& canvas, const Rect& clip, int y, int x, int clipWidth) override;
  void AnimateImages();
  void HideUnplacedControls();

  // A section failed to process: its message is shown after the layout.
  void ReportProcessError(const std::string& message) { processErrors_.push_back(message); }

  ThtmlForm* AddForm(std::unique_ptr<ThtmlForm> form);
  // A control's window got the focus: the control is brought into view and
  // every control not placed by the current paint is hidden and parked
  // off to the left. Losing it hides the unplaced ones again.
  void ControlEntered(TFormControlObj& control);
  void ControlExited() { HideUnplacedControls(); }

  static constexpr std::size_t kMaxFontName = 33;
  static constexpr unsigned kTimerInterval = 50;

  // Counts the clearings: a handler called from a control may load another
  // document, which frees the control that called it.
  int Generation = 0;
  bool ShowImages = false;
  bool ControlsNeedPlacing = false;
  // Counts the document's layouts: what a section measured during one
  // layout (a table's width range, its cells' heights) holds for all of it.
  int LayoutGeneration = 0;
  // How many times the last layout laid a section out, nested sections and
  // those a table lays out again to measure its cells included: the
  // layout's work, which stays in proportion to the document.
  long SectionLayouts() const { return sectionLayouts_; }
  int SelStart = 0, SelEnd = 0;
  FaceName FontName, PreFontName;
  int FontSize = 12;
  TColor FontColor = 0, HotSpotColor = 0;
  int CharSet = 1;
  ViewerHost* Host;

  ImageRequestEvent OnImageRequest;
  ObjectClickEvent OnObjectClick;
  FormSubmitEvent OnFormSubmit;
  std::function<void(int top)> OnControlFocused;  // the control's document Y
  ScriptEvent OnScript;
  std::function<void(TColor)> OnBackgroundChange;
  // An animated picture changed: the rectangle of the paint to repaint.
  std::function<void(const Rect&)> OnImageChanged;
  std::function<void(TFormControlObj*)> OnFormControlAdded;

  Picture* BackgroundBitmap = nullptr;
  std::string BackgroundImageName;
  bool BackgroundTried = false;

  std::vector<std::unique_ptr<ThtmlForm>> Forms;
  std::vector<AnimatedImage*> AnimatedImages;  // not owned
  ClipBuffer Clipboard;
  std::vector<std::unique_ptr<TMapItem>> MapList;
  std::vector<TFormControlObj*> FormControls;  // every control of the document, not owned
  // Names that the image-request handler will deliver later, with who waits.
  struct PendingImage {
    std::string Name;
    std::variant<TImageObj*, TSectionList*> Waiting;
  };
  std::vector<PendingImage> PendingImages;

  // What the document builder carries from tag to tag and text sections
  // take when they start a run: the styles that enclosing tags force, and
  // the sub/superscript state (0 none, 1 subscript, 2 superscript).
  FontStyle ForcedStyles;
  int SubSupState = 0;

  ViewerTimer& Timer() { return *timer_; }
  ViewerPlatform& Platform() { return platform_; }
  // The process's shared fonts.
  FontCache& Fonts() const { return platform_.Fonts(); }
  // The font descriptions and links the runs of this document point at.
  RunPool& Runs() { return runs_; }
  // The closed texts of the text sections; emptied only once they are gone.
  TextArena Texts;

 private:
  friend class TCell;  // counts the section layouts

  void ShowProcessErrors();

  ViewerPlatform& platform_;
  std::unique_ptr<ViewerTimer> timer_;
  TColor background_ = clWhite;
  int scrollOffset_ = 0;
  int backgroundOriginX_ = 0;  // where the last paint's tiles began across
  std::vector<std::string> processErrors_;
  long sectionLayouts_ = 0;
  RunPool runs_;  // emptied only once the sections are gone
};

}  // namespace velk::htmlview

/*
 * Draws the rotated 3-D label. Each setter stores its value and invalidates the window, and the
 * style's OnChange does the same, so a change made through LabelStyle() also redraws the label.
 * Paint first lays down the parent's picture under the label. It then gathers the caption, font,
 * colours and alignment into a RotatedLabelLook and hands that to PaintRotatedLabel with the
 * style.
 */
#include "velk/installer/rotate3d_label.h"

#include "velk/installer/gdi_decor_canvas.h"
#include "velk/mul_div.h"

namespace velk::installer {

TRotate3DLabel::TRotate3DLabel(ui::Component* owner, ui::Control* parent) : MainDecoration(owner) {
  CreateHandle(parent, {.windowClass = ui::kPanelClass,
                        .style = WS_VISIBLE | WS_CLIPSIBLINGS,
                        .width = 65,
                        .height = 17});
  ui::Font font = GetFont();
  font.Name = "Arial";
  font.Bold = true;
  SetFont(font);
  style_.SetAStyle3D(T3DEffectShort::A3dRaised);
  style_.OnChange = [this] { Repaint(); };
}

void TRotate3DLabel::SetMyTransparent(bool value) {
  transparent_ = value;
  Repaint();
}

void TRotate3DLabel::SetAlignment(TAlignment value) {
  alignment_ = value;
  Repaint();
}

void TRotate3DLabel::SetColor(DecorColor value) {
  color_ = value;
  Repaint();
}

void TRotate3DLabel::SetText(std::string_view text) {
  ui::Control::SetText(text);
  Repaint();
}

void TRotate3DLabel::Paint(HDC dc) {
  const int width = ClientWidth(), height = ClientHeight();
  // Outside its caption (and its background polygon) the label shows its
  // parent's picture, drawn in the label's coordinates; the button face where
  // the parent cannot draw itself on another context.
  GdiDecorCanvas(dc).FillRect({0, 0, width, height}, kSystemColor | COLOR_BTNFACE);
  if (Parent()) {
    POINT origin{};
    // The viewport origin is shifted by the label's position, so the part of the parent's client
    // area under the label lands at the label's (0,0). The old origin is restored before the
    // caption is drawn.
    OffsetViewportOrgEx(dc, -Left(), -Top(), &origin);
    SendMessageA(Parent()->Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
  }
  RotatedLabelLook look;
  look.Width = width;
  look.Height = height;
  look.Alignment = alignment_;
  look.Caption = Text();
  const ui::Font& font = GetFont();
  look.Font.Name = font.Name;
  // Converts points to pixels at the context's vertical resolution. The value is negative so GDI
  // matches the character height: size 24 at 96 pixels per inch gives -MulDiv(24, 96, 72) = -32.
  look.Font.Height = -velk::MulDiv(font.Size, GetDeviceCaps(dc, LOGPIXELSY), 72);
  look.Font.Bold = font.Bold;
  look.Font.Italic = font.Italic;
  look.Font.Underline = font.Underline;
  look.Font.Charset = font.Charset;
  // clDefault stands for the button-text system colour.
  look.FontColor = font.FontColor == ui::clDefault ? kSystemColor | COLOR_BTNTEXT : font.FontColor;
  look.Color = color_;
  look.Transparent = transparent_;
  // A new canvas is made here because the one used for the fill above was a temporary and has
  // already ended.
  GdiDecorCanvas canvas(dc);
  PaintRotatedLabel(canvas, look, style_);
}

LRESULT TRotate3DLabel::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: return 1;  // Paint draws the whole client area
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(Handle(), &paint);
      Paint(dc);
      EndPaint(Handle(), &paint);
      return 0;
    }
    case WM_PRINTCLIENT: Paint(reinterpret_cast<HDC>(wParam)); return 0;
    default: return ui::Control::WndProc(message, wParam, lParam);
  }
}

}  // namespace velk::installer

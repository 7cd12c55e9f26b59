/*
** Text: output at a reference point under the DC's alignment (TextOut, ExtTextOut), text
** metrics and extents in logical units, and the DC's font face. Text is laid out in device
** units, so y-up mapping modes place it right way up; DrawText is in gdi_drawtext.cpp.
*/
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/gdi_pdf_engine.h"
#include "platform/gdi/gdi_text_layout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zarne::gdi {

// Lays out, paints and measures text for a DC. TextLayout takes the DC's realized font and the
// absolute scale of its logical-to-device mapping, and keeps widths, ascent and descent in device
// pixels. Those only become logical units through toLogicalX and toLogicalY, rounded to the
// nearest unit. OutputText serves TextOutA and ExtTextOutA: it records the call on a recording DC,
// skips the font and painter when nothing would be drawn, measures the text once and hands that
// measure to paint, then moves the current position under TA_UPDATECP. The extent, metrics, width
// and face calls each build a TextLayout and convert its device figures.
TextLayout::TextLayout(DeviceContext& dc)
    : dc_(dc),
      realized_(CurrentRealizedFont(dc)),
      scaleX_(std::abs(ScaleX(dc.state))),
      scaleY_(std::abs(ScaleY(dc.state))) {
  ascent_ = realized_->ascent();
  descent_ = realized_->descent();
}

double TextLayout::averageCharWidth() const { return realized_->averageCharWidth(); }

double TextLayout::width(const QString& text) const { return realized_->width(text); }
double TextLayout::drawnWidth(const QString& text) const { return realized_->drawnWidth(text); }

TextLayout::Drawn TextLayout::drawn(const QString& text) const {
  Drawn found;
  found.shaped = realized_->drawnGlyphs(text, &found.width);
  return found;
}

// Dividing by the absolute scale keeps logical sizes positive under y-up mappings; for example,
// 25.4 device pixels at a scale of 2 gives lround(12.7) = 13.
LONG TextLayout::toLogicalX(double device) const {
  return static_cast<LONG>(std::lround(device / scaleX_));
}
LONG TextLayout::toLogicalY(double device) const {
  return static_cast<LONG>(std::lround(device / scaleY_));
}

void TextLayout::paint(DcPainter& painter, QPointF topLeft, const QString& text,
                       const INT* advances, const Drawn* looked) const {
  // Explicit advances override any pre-shaped glyphs, because shaping uses the font's own spacing;
  // with advances, each character is drawn alone at its given step.
  if (advances) looked = nullptr;
  double textWidth = advances ? 0 : looked ? looked->width : width(text);
  // With advances, the width is their scaled sum: advances 7, 7 and 8 at a scale of 2 give 44
  // pixels.
  if (advances)
    for (int i = 0; i < text.size(); ++i) textWidth += advances[i] * scaleX_;
  // The origin is rounded to whole pixels so that the opaque box and the glyphs start on the same
  // pixel.
  QPointF origin(std::round(topLeft.x()), std::round(topLeft.y()));
  PdfPaintEngine* pdf = PdfPaintEngine::Of(*painter);
  const double baseline = origin.y() + ascent_;
  // Shaped once per font and text, on printers too. The PDF device takes the glyphs
  // straight, with the text they stand for so that it reads back; the painter's own pen and
  // font are not needed there.
  const ShapedText* shaped = advances ? nullptr : looked ? looked->shaped : realized_->glyphs(text);
  const bool opaque = dc_.state.bkMode == OPAQUE;
  // The background box is ceiled in width so that a fractional text width is still fully covered.
  const QRectF cell(origin.x(), origin.y(), std::ceil(textWidth), height());
  // On a PDF device, the background and glyphs go out in one call; if that call declines, the code
  // falls through to a separate fill and glyph path.
  if (pdf && shaped && opaque &&
      pdf->drawOpaqueGlyphRuns(*painter, cell, ColorOf(dc_.state.bkColor),
                               QPointF(origin.x(), baseline), shaped->parts, text,
                               ColorOf(dc_.state.textColor)))
    return;
  if (opaque) {
    if (pdf) pdf->fillRect(*painter, cell, ColorOf(dc_.state.bkColor));
    else painter->fillRect(cell, ColorOf(dc_.state.bkColor));
  }
  // If the PDF engine cannot take the glyph runs, the ordinary painter draws the text below.
  if (pdf && shaped &&
      pdf->drawGlyphRuns(*painter, QPointF(origin.x(), baseline), shaped->parts, text,
                         ColorOf(dc_.state.textColor)))
    return;
  const QList<QGlyphRun>* runs = shaped ? &shaped->runs() : nullptr;
  painter->setPen(ColorOf(dc_.state.textColor));
  painter->setFont(realized_->font());
  if (!advances) {
    if (!runs) {
      painter->drawText(QPointF(origin.x(), baseline), text);
      return;
    }
    for (const QGlyphRun& run : *runs) painter->drawGlyphRun(QPointF(origin.x(), baseline), run);
    return;
  }
  double x = origin.x();
  // Each character is drawn at its own position, and x advances by its given logical step times
  // the horizontal scale.
  for (int i = 0; i < text.size(); ++i) {
    painter->drawText(QPointF(x, baseline), QString(text[i]));
    x += advances[i] * scaleX_;
  }
}

}  // namespace zarne::gdi

using namespace zarne::gdi;

namespace {

/* Where the text's top-left corner goes for a reference point under an alignment. */
QPointF AlignedTopLeft(const TextLayout& layout, QPointF reference, UINT align, double textWidth) {
  double x = reference.x();
  // The full mask is compared because TA_CENTER contains the TA_RIGHT bit; testing TA_RIGHT first
  // would treat centred text as right-aligned.
  if ((align & TA_CENTER) == TA_CENTER) x -= textWidth / 2;
  else if (align & TA_RIGHT) x -= textWidth;
  double y = reference.y();
  // TA_BASELINE likewise contains the TA_BOTTOM bit, so it is checked whole before TA_BOTTOM.
  if ((align & TA_BASELINE) == TA_BASELINE) y -= layout.ascent();
  else if (align & TA_BOTTOM) y -= layout.height();
  return QPointF(x, y);
}

/* Moves the current position past text drawn with TA_UPDATECP. */
void AdvanceCurrentPosition(DeviceContext& dc, UINT align, LONG logicalWidth) {
  // Centred text leaves the current position where it was.
  if ((align & TA_CENTER) == TA_CENTER) return;
  dc.state.position.x += (align & TA_RIGHT) ? -logicalWidth : logicalWidth;
}

BOOL OutputText(HDC handle, int x, int y, UINT options, const RECT* rect, LPCSTR text, int count,
                const INT* advances, const char* callName) {
  DeviceContext* dc = LookupDC(handle);
  if (!dc || count < 0 || (count > 0 && !text)) return FALSE;
  UINT align = dc->state.textAlign;
  // Under TA_UPDATECP, the x and y arguments are ignored and the text starts at the DC's current
  // position.
  POINT reference = (align & TA_UPDATECP) ? dc->state.position : POINT{x, y};
  QString qtext = TextFrom1252(text, count);
  if (Recording(*dc)) {
    GdiDrawRecord record;
    record.call = callName;
    record.points.push_back(reference);
    if (rect) record.rect = *rect;
    record.text.assign(text ? text : "", static_cast<size_t>(count));
    // The record keeps the ETO options when a rectangle is given, and the text alignment
    // otherwise.
    record.flags = rect ? options : align;
    RecordCall(*dc, record);
  }
  // No text and no opaque box: nothing is drawn and the current position stays, so neither
  // the font nor a painter is needed (most of a new file's statement fields are empty).
  const bool drawsSomething = count > 0 || (rect && (options & ETO_OPAQUE));
  if (!drawsSomething) return TRUE;
  TextLayout layout(*dc);
  const TextLayout::Drawn drawn = layout.drawn(qtext);
  double textWidth = drawn.width;
  if (advances) {
    textWidth = 0;
    // Given advances replace the shaped width, so alignment and the current-position update use
    // their scaled sum.
    for (int i = 0; i < count; ++i) textWidth += advances[i] * std::abs(ScaleX(dc->state));
  }
  {
    QRect box =
        rect ? LogicalRectToDevice(dc->state, rect->left, rect->top, rect->right, rect->bottom)
             : QRect();
    // The painter is clipped to the rectangle only under ETO_CLIPPED; otherwise it gets an empty
    // rectangle.
    DcPainter painter(*dc, rect && (options & ETO_CLIPPED) ? box : QRect());
    if (painter.active()) {
      // ETO_OPAQUE fills the whole rectangle even when count is 0, which is why that case still
      // counts as drawing.
      if (rect && (options & ETO_OPAQUE)) painter->fillRect(box, ColorOf(dc->state.bkColor));
      if (rect && (options & ETO_CLIPPED)) painter->setClipRect(box, Qt::IntersectClip);
      QPointF device = LogicalToDevice(dc->state, reference.x, reference.y);
      if (count > 0)
        layout.paint(painter, AlignedTopLeft(layout, device, align, textWidth), qtext, advances,
                     &drawn);
    }
  }
  // The current position moves by the rounded logical width of the text, not by its device width.
  if (align & TA_UPDATECP) AdvanceCurrentPosition(*dc, align, layout.toLogicalX(textWidth));
  return TRUE;
}

BOOL TextExtent(HDC handle, LPCSTR text, int count, LPSIZE size) {
  DeviceContext* dc = LookupDC(handle);
  if (!dc || !size || count < 0 || (count > 0 && !text)) return FALSE;
  TextLayout layout(*dc);
  size->cx = layout.toLogicalX(layout.width(TextFrom1252(text, count)));
  size->cy = layout.toLogicalY(layout.height());
  return TRUE;
}

}  // namespace

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count) {
  return OutputText(dc, x, y, 0, nullptr, text, count, nullptr, "TextOut");
}

BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                 const INT* advances) {
  return OutputText(dc, x, y, options, rect, text, static_cast<int>(count), advances, "ExtTextOut");
}

BOOL GetTextExtentPointA(HDC dc, LPCSTR text, int count, LPSIZE size) {
  return TextExtent(dc, text, count, size);
}

BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, LPSIZE size) {
  return TextExtent(dc, text, count, size);
}

BOOL GetTextMetricsA(HDC handle, LPTEXTMETRIC metrics) {
  DeviceContext* dc = LookupDC(handle);
  if (!dc || !metrics) return FALSE;
  TextLayout layout(*dc);
  const QFontMetricsF& fm = layout.metrics();
  LOGFONT font = LogFontOf(dc->state.font);
  TEXTMETRIC tm{};
  tm.tmAscent = layout.toLogicalY(layout.ascent());
  tm.tmDescent = layout.toLogicalY(layout.descent());
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  // Internal leading is the cell height minus the font's pixel size in logical units, floored at
  // 0.
  tm.tmInternalLeading =
      std::max<LONG>(0, tm.tmHeight - layout.toLogicalY(layout.font().pixelSize()));
  tm.tmExternalLeading = std::max<LONG>(0, layout.toLogicalY(fm.leading()));
  tm.tmAveCharWidth = layout.toLogicalX(layout.averageCharWidth());
  tm.tmMaxCharWidth = layout.toLogicalX(fm.maxWidth());
  tm.tmWeight = font.lfWeight > 0 ? font.lfWeight : FW_NORMAL;
  tm.tmDigitizedAspectX = dc->dpiX;
  tm.tmDigitizedAspectY = dc->dpiY;
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = 0xFF;
  tm.tmDefaultChar = 0x1F;
  tm.tmBreakChar = 0x20;
  tm.tmItalic = font.lfItalic ? 1 : 0;
  tm.tmUnderlined = font.lfUnderline ? 1 : 0;
  tm.tmStruckOut = font.lfStrikeOut ? 1 : 0;
  tm.tmPitchAndFamily = TextMetricPitchAndFamily(font);
  tm.tmCharSet = ANSI_CHARSET;
  *metrics = tm;
  return TRUE;
}

int GetTextFaceA(HDC handle, int size, LPSTR face) {
  DeviceContext* dc = LookupDC(handle);
  if (!dc) return 0;
  std::string name = RealizedFaceName(LogFontOf(dc->state.font));
  // With no buffer, the call returns the length plus one for the terminator; with a buffer, it
  // copies up to size-1 characters and returns the count copied, so "Arial" with size 4 gives
  // "Ari" and 3.
  if (!face) return static_cast<int>(name.size()) + 1;  // room needed, with the NUL
  if (size <= 0) return 0;
  size_t copied = std::min(name.size(), static_cast<size_t>(size - 1));
  std::memcpy(face, name.data(), copied);
  face[copied] = '\0';
  return static_cast<int>(copied);
}

BOOL GetCharWidthA(HDC handle, UINT first, UINT last, LPINT widths) {
  DeviceContext* dc = LookupDC(handle);
  // Only single-byte codes are measured, and widths must hold last-first+1 entries.
  if (!dc || !widths || last < first || last > 0xFF) return FALSE;
  TextLayout layout(*dc);
  for (UINT code = first; code <= last; ++code) {
    // Each code is measured as a one-byte string converted through the same 1252 mapping as drawn
    // text.
    char byte = static_cast<char>(code);
    widths[code - first] = layout.toLogicalX(layout.width(TextFrom1252(&byte, 1)));
  }
  return TRUE;
}

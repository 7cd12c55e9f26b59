/*
** The PDF device's paint engine: painter calls and glyph runs as PDF page content. The
** page's coordinates are printer dots, y down, from the printable area's corner: one matrix
** at the start of the page maps them onto the paper, so every figure is written as the
** painter gave it. The clip is a saved graphics state of its own, replaced when it changes.
*/
#include "platform/gdi/gdi_pdf_engine.h"

#include <QPixmap>
#include <QTextItem>

#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_map>

namespace zarne::gdi {

namespace {

// Of() compares against this value to tell this engine apart from any other engine a painter may
// use.
constexpr QPaintEngine::Type kPdfEngineType =
    static_cast<QPaintEngine::Type>(QPaintEngine::User + 38);
// This is only the starting capacity of the page content; out_ still grows past it if needed.
constexpr size_t kPageContentRoom = 64 * 1024;

// True for the identity and for pure translations, where device coordinates are logical ones plus
// dx and dy.
bool TranslationOnly(const QTransform& m) { return m.type() <= QTransform::TxTranslate; }

QPainterPath PathOfRegion(const QRegion& region) {
  QPainterPath path;
  path.addRegion(region);
  return path;
}

/* Raw fonts of painter text items, by the font's key: drawText of single characters asks
   for the same few fonts again and again. */
const QRawFont& RawFontOf(const QFont& font) {
  // The cache holds at most 64 faces. When full, it is emptied entirely before the new face is
  // added.
  static std::unordered_map<std::string, QRawFont> faces;
  std::string key = font.key().toStdString();
  auto found = faces.find(key);
  if (found != faces.end()) return found->second;
  if (faces.size() >= 64) faces.clear();
  return faces.emplace(std::move(key), QRawFont::fromFont(font)).first->second;
}

}  // namespace

// Two clips that are off are equal whatever else they hold. A path and a region are never equal,
// even when they cover the same area, so such a change writes the clip again.
bool PdfPaintEngine::Clip::operator==(const Clip& other) const {
  if (on != other.on) return false;
  if (!on) return true;
  if (isPath != other.isPath) return false;
  return isPath ? path == other.path : region == other.region;
}

PdfPaintEngine::PdfPaintEngine(PdfDocument& document)
    : QPaintEngine(AllFeatures), document_(document) {}

// Returns null for painters on any other engine, so callers can fall back to ordinary painting.
PdfPaintEngine* PdfPaintEngine::Of(QPainter& painter) {
  QPaintEngine* engine = painter.paintEngine();
  return engine && engine->type() == kPdfEngineType ? static_cast<PdfPaintEngine*>(engine)
                                                    : nullptr;
}

QPaintEngine::Type PdfPaintEngine::type() const { return kPdfEngineType; }

// The matrix maps dots to points and flips y. For example, at 300 dpi the scale is 0.24, and on a
// 792-point page with the printable area 50 dots down, dot y = 0 lands at 792 - 12 = 780 points.
// The opening q is matched by the last Q in endPage.
void PdfPaintEngine::startPage() {
  const PdfPageGeometry& page = document_.geometry();
  const double scale = 72.0 / page.dpi;
  out_.clear();
  // Room for a full page at once: a page of form and fields runs to tens of kilobytes, and
  // growing the content step by step copied it over and over.
  out_.reserve(kPageContentRoom);
  out_ += "q ";
  AppendNumber(out_, scale);
  out_ += " 0 0 ";
  AppendNumber(out_, -scale);
  out_ += " ";
  AppendNumber(out_, page.offsetXDots * scale);
  out_ += " ";
  AppendNumber(out_, page.heightPoints - page.offsetYDots * scale);
  out_ += " cm\n";
  // A new page starts from PDF's default graphics state, so nothing is treated as already written:
  // no text object, colours, line settings or clip.
  inText_ = false;
  emitted_ = Emitted{};
  emittedClip_ = Clip{};
}

// Closes the text object first, then the clip's own graphics state, then the page's. out_ is moved
// out, and startPage clears it before reuse.
std::string PdfPaintEngine::endPage() {
  endText();
  if (emittedClip_.on) out_ += "Q\n";
  out_ += "Q\n";
  emittedClip_ = Clip{};
  return std::move(out_);
}

// The clip is stored in device coordinates through matrix_, so a transform change in the same call
// is taken in first. A region stays a region only under a whole-number translation; otherwise it
// becomes a mapped path. For example, dx = 10.5 turns it into a path.
void PdfPaintEngine::updateState(const QPaintEngineState& state) {
  const DirtyFlags flags = state.state();
  if (flags & DirtyTransform) matrix_ = state.transform();
  if (flags & DirtyPen) pen_ = state.pen();
  if (flags & DirtyBrush) brush_ = state.brush();
  if (flags & DirtyBrushOrigin) brushOrigin_ = state.brushOrigin();
  if (flags & DirtyBackground) background_ = state.backgroundBrush();
  if (flags & DirtyBackgroundMode) backgroundMode_ = state.backgroundMode();
  if (flags & (DirtyClipPath | DirtyClipRegion)) {
    Clip given;
    given.on = state.clipOperation() != Qt::NoClip;
    if (given.on) {
      if ((flags & DirtyClipPath) || !TranslationOnly(matrix_) ||
          matrix_.dx() != std::floor(matrix_.dx()) || matrix_.dy() != std::floor(matrix_.dy())) {
        given.isPath = true;
        given.path = matrix_.map((flags & DirtyClipPath) ? state.clipPath()
                                                         : PathOfRegion(state.clipRegion()));
      } else {
        // The casts are exact, because the branch above sent any fractional translation to the
        // path form.
        given.region = state.clipRegion().translated(static_cast<int>(matrix_.dx()),
                                                     static_cast<int>(matrix_.dy()));
      }
    }
    // Intersecting keeps two regions as a region. If either side is a path, both become paths and
    // the result is a path. Any other operation simply replaces the stored clip.
    if (state.clipOperation() == Qt::IntersectClip && painterClip_.on) {
      if (!painterClip_.isPath && !given.isPath) {
        given.region &= painterClip_.region;
      } else {
        QPainterPath current =
            painterClip_.isPath ? painterClip_.path : PathOfRegion(painterClip_.region);
        QPainterPath added = given.isPath ? given.path : PathOfRegion(given.region);
        given.isPath = true;
        given.path = current.intersected(added);
      }
    }
    painterClip_ = given;
  }
  // Only the stored clip is dropped here. The clip already written stays in force until the next
  // applyClip.
  if ((flags & DirtyClipEnabled) && !state.isClipEnabled()) painterClip_ = Clip{};
}

// The clip lives in its own q/Q pair inside the page's pair. Replacing it pops that state, which
// also undoes the colours, line settings and font, so emitted_ is reset. The text object is ended
// first, because q and Q may not appear inside BT/ET.
void PdfPaintEngine::applyClip(const Clip& wanted) {
  if (wanted == emittedClip_) return;
  endText();
  if (emittedClip_.on) {
    out_ += "Q\n";
    emitted_ = Emitted{};
  }
  emittedClip_ = wanted;
  if (!wanted.on) return;
  out_ += "q\n";
  if (wanted.isPath) {
    appendPath(wanted.path, true);
    out_ += wanted.path.fillRule() == Qt::OddEvenFill ? "W* n\n" : "W n\n";
    return;
  }
  // An empty region writes a zero-size rectangle, so everything drawn afterwards is clipped away
  // rather than left unclipped.
  if (wanted.region.isEmpty()) out_ += "0 0 0 0 re\n";
  for (const QRect& r : wanted.region) {
    AppendInt(out_, r.x());
    out_ += ' ';
    AppendInt(out_, r.y());
    out_ += ' ';
    AppendInt(out_, r.width());
    out_ += ' ';
    AppendInt(out_, r.height());
    out_ += " re\n";
  }
  out_ += "W n\n";
}

// Every non-text drawing calls this before writing operators: it closes any text object and brings
// the written clip up to the painter's.
void PdfPaintEngine::beginDrawing() {
  endText();
  applyClip(painterClip_);
}

void PdfPaintEngine::endText() {
  if (!inText_) return;
  out_ += "ET\n";
  inText_ = false;
}

void PdfPaintEngine::appendColor(QRgb rgb, bool stroke) {
  PdfOps ops(out_);
  putColor(ops, rgb, stroke);
}

// Colours are written as fractions of 255; for example, pure red becomes "1 0 0 rg". Gray
// documents write qGray's luminance with g or G instead. Alpha plays no part.
void PdfPaintEngine::putColor(PdfOps& ops, QRgb rgb, bool stroke) {
  // A page switches between a few colours many times (a white box under each field's
  // text, then black again): each colour's operator is written out once and then copied.
  for (const ColorOperator& known : colorOperators_)
    if (known.rgb == rgb && known.stroke == stroke) {
      ops.text(known.text);
      return;
    }
  std::string text;
  if (document_.gray()) {
    AppendNumber(text, qGray(rgb) / 255.0);
    text += stroke ? " G\n" : " g\n";
  } else {
    AppendNumber(text, qRed(rgb) / 255.0);
    text += ' ';
    AppendNumber(text, qGreen(rgb) / 255.0);
    text += ' ';
    AppendNumber(text, qBlue(rgb) / 255.0);
    text += stroke ? " RG\n" : " rg\n";
  }
  ops.text(text);
  // Only the first kKeptColorOperators distinct colours are kept. Later colours are built again
  // each time they are needed.
  if (colorOperators_.size() < kKeptColorOperators)
    colorOperators_.push_back({rgb, stroke, std::move(text)});
}

void PdfPaintEngine::setFill(const QColor& color) {
  PdfOps ops(out_);
  putFill(ops, color.rgb());
}

// Alpha is forced opaque before comparing, so colours that differ only in alpha count as one fill,
// and an unchanged fill writes nothing.
void PdfPaintEngine::putFill(PdfOps& ops, QRgb color) {
  QRgb rgb = color | 0xFF000000;
  if (rgb == emitted_.fill) return;
  emitted_.fill = rgb;
  putColor(ops, rgb, false);
}

// Colour, width, cap, join and dash are each written only when they differ from what the current
// graphics state already holds.
void PdfPaintEngine::setStroke(const QPen& pen) {
  QRgb rgb = pen.color().rgb() | 0xFF000000;
  if (rgb != emitted_.stroke) {
    emitted_.stroke = rgb;
    appendColor(rgb, true);
  }
  double width = pen.widthF();
  if (width != emitted_.width) {
    emitted_.width = width;
    AppendNumber(out_, width);
    out_ += " w\n";
  }
  // Flat, or any other cap, maps to 0 (butt), round to 1 and square to 2. For joins, miter maps to
  // 0, round to 1 and bevel or any other to 2.
  int cap = pen.capStyle() == Qt::RoundCap ? 1 : pen.capStyle() == Qt::SquareCap ? 2 : 0;
  if (cap != emitted_.cap) {
    emitted_.cap = cap;
    AppendInt(out_, cap);
    out_ += " J\n";
  }
  int join = pen.joinStyle() == Qt::RoundJoin ? 1 : pen.joinStyle() == Qt::MiterJoin ? 0 : 2;
  if (join != emitted_.join) {
    emitted_.join = join;
    AppendInt(out_, join);
    out_ += " j\n";
  }
  std::string dash;
  if (pen.style() != Qt::SolidLine) {
    // Qt dash lengths are in pen widths, while PDF wants user units, so they are multiplied by the
    // width, with at least 1. For example, {18, 6} at width 2 gives "[36 12]0 d".
    const double unit = std::max(width, 1.0);
    dash = "[";
    for (qreal length : pen.dashPattern()) {
      if (dash.size() > 1) dash += ' ';
      AppendNumber(dash, length * unit);
    }
    dash += "]";
    AppendNumber(dash, pen.dashOffset() * unit);
    dash += " d\n";
  }
  // An empty string stands for a solid line. Going from dashed back to solid writes "[]0 d" to
  // clear the dashes.
  if (dash != emitted_.dash) {
    out_ += dash.empty() ? "[]0 d\n" : dash;
    emitted_.dash = dash;
  }
}

void PdfPaintEngine::appendPoint(QPointF p) {
  AppendNumber(out_, p.x());
  out_ += ' ';
  AppendNumber(out_, p.y());
}

// Only moves, lines and cubic curves are written. A curve element is written together with its two
// following data elements, and an incomplete curve at the end is skipped. When close is set, h is
// written only for a subpath that ends exactly where it started.
void PdfPaintEngine::appendPath(const QPainterPath& path, bool close) {
  QPointF start, last;
  bool open = false;
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element& e = path.elementAt(i);
    switch (e.type) {
      case QPainterPath::MoveToElement:
        if (open && close && last == start) out_ += "h\n";
        appendPoint(e);
        out_ += " m\n";
        start = last = e;
        open = true;
        break;
      case QPainterPath::LineToElement:
        appendPoint(e);
        out_ += " l\n";
        last = e;
        break;
      case QPainterPath::CurveToElement:
        if (i + 2 < path.elementCount()) {
          appendPoint(e);
          out_ += ' ';
          appendPoint(path.elementAt(i + 1));
          out_ += ' ';
          appendPoint(path.elementAt(i + 2));
          out_ += " c\n";
          last = path.elementAt(i + 2);
          i += 2;
        }
        break;
      default: break;
    }
  }
  if (open && close && last == start) out_ += "h\n";
}

// devicePath is already in device coordinates. A non-solid fill is drawn as an image first, and
// then only the stroke, if any, is written as vectors. A pen or brush that is fully transparent
// draws nothing.
void PdfPaintEngine::paintPath(const QPainterPath& devicePath, bool fill, bool stroke,
                               bool oddEven) {
  fill = fill && brush_.style() != Qt::NoBrush && brush_.color().alpha() > 0;
  stroke = stroke && pen_.style() != Qt::NoPen && pen_.color().alpha() > 0;
  if (fill && brush_.style() != Qt::SolidPattern) {
    paintBrushImage(devicePath);
    fill = false;
  }
  if (!fill && !stroke) return;
  beginDrawing();
  if (fill) setFill(brush_.color());
  if (stroke) setStroke(pen_);
  appendPath(devicePath, fill || stroke);
  if (fill && stroke) out_ += oddEven ? "B*\n" : "B\n";
  else if (fill) out_ += oddEven ? "f*\n" : "f\n";
  else out_ += "S\n";
}

void PdfPaintEngine::paintBrushImage(const QPainterPath& devicePath) {
  // Hatches, pattern bitmaps and gradients are drawn as the raster engine draws them, into
  // an image of the area laid over the page (at most four million pixels).
  const PdfPageGeometry& page = document_.geometry();
  QRectF area = devicePath.boundingRect() & QRectF(0, 0, page.widthDots, page.heightDots);
  QRect pixels = area.toAlignedRect();
  if (pixels.isEmpty()) return;
  // Caps the image at four million pixels while keeping its aspect ratio. For example, a 4000 x
  // 3000 area gives scale sqrt(4e6 / 12e6) ≈ 0.577 and a 2310 x 1733 image, which placeImage
  // stretches back over the full area.
  const double scale = std::min(1.0, std::sqrt(4.0e6 / (double(pixels.width()) * pixels.height())));
  QImage image(std::max(1, int(std::ceil(pixels.width() * scale))),
               std::max(1, int(std::ceil(pixels.height() * scale))),
               QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.scale(scale, scale);
    // After scaling, this puts the area's top-left at the image's origin, so the path can be drawn
    // in its device coordinates.
    painter.translate(-pixels.topLeft());
    painter.setPen(Qt::NoPen);
    painter.setBackgroundMode(backgroundMode_);
    painter.setBackground(background_);
    // The brush origin is mapped to device coordinates, so hatches and patterns line up across
    // neighbouring figures.
    painter.setBrushOrigin(matrix_.map(brushOrigin_));
    painter.setBrush(brush_);
    painter.drawPath(devicePath);
  }
  beginDrawing();
  placeImage(QRectF(pixels), image);
}

// An image resource number of 0 means the document did not take the image, and nothing is drawn.
// Because the page's y runs down, the negative height and the bottom-edge offset put the image's
// first row at r.y().
void PdfPaintEngine::placeImage(const QRectF& r, const QImage& image) {
  int resource = document_.image(image);
  if (!resource) return;
  out_ += "q ";
  AppendNumber(out_, r.width());
  out_ += " 0 0 ";
  AppendNumber(out_, -r.height());
  out_ += ' ';
  AppendNumber(out_, r.x());
  out_ += ' ';
  AppendNumber(out_, r.y() + r.height());
  out_ += " cm /Im";
  AppendInt(out_, resource);
  out_ += " Do Q\n";
}

// With a solid fill under a pure translation, all rectangles share one set of settings and one
// paint operator. Anything else goes through paintPath one rectangle at a time.
void PdfPaintEngine::drawRects(const QRectF* rects, int count) {
  const bool fill = brush_.style() != Qt::NoBrush && brush_.color().alpha() > 0;
  const bool stroke = pen_.style() != Qt::NoPen && pen_.color().alpha() > 0;
  if (!fill && !stroke) return;
  if ((fill && brush_.style() != Qt::SolidPattern) || !TranslationOnly(matrix_)) {
    for (int i = 0; i < count; ++i) {
      QPainterPath path;
      path.addRect(rects[i]);
      paintPath(matrix_.map(path), true, true, false);
    }
    return;
  }
  beginDrawing();
  if (fill) setFill(brush_.color());
  if (stroke) setStroke(pen_);
  for (int i = 0; i < count; ++i) {
    QRectF r = rects[i].translated(matrix_.dx(), matrix_.dy());
    appendPoint(r.topLeft());
    out_ += ' ';
    AppendNumber(out_, r.width());
    out_ += ' ';
    AppendNumber(out_, r.height());
    out_ += " re\n";
  }
  out_ += fill && stroke ? "B\n" : fill ? "f\n" : "S\n";
}

// All segments are written as separate subpaths and stroked together by a single S.
void PdfPaintEngine::drawLines(const QLineF* lines, int count) {
  if (pen_.style() == Qt::NoPen || pen_.color().alpha() == 0 || count <= 0) return;
  beginDrawing();
  setStroke(pen_);
  for (int i = 0; i < count; ++i) {
    appendPoint(matrix_.map(lines[i].p1()));
    out_ += " m ";
    appendPoint(matrix_.map(lines[i].p2()));
    out_ += " l\n";
  }
  out_ += "S\n";
}

void PdfPaintEngine::drawPath(const QPainterPath& path) {
  paintPath(matrix_.map(path), true, true, path.fillRule() == Qt::OddEvenFill);
}

// Polyline mode is neither filled nor closed. Odd-even mode fills by the even-odd rule, and
// winding mode by the nonzero rule.
void PdfPaintEngine::drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) {
  if (count <= 0) return;
  QPainterPath path;
  path.moveTo(points[0]);
  for (int i = 1; i < count; ++i) path.lineTo(points[i]);
  if (mode != PolylineMode) path.closeSubpath();
  paintPath(matrix_.map(path), mode != PolylineMode, true, mode == OddEvenMode);
}

// Each point becomes a filled square in the pen colour, with a side equal to the pen width (at
// least 1) and centred on the point. It sets the fill colour, not the stroke colour.
void PdfPaintEngine::drawPoints(const QPointF* points, int count) {
  if (pen_.style() == Qt::NoPen || count <= 0) return;
  beginDrawing();
  setFill(pen_.color());
  const double size = std::max(1.0, pen_.widthF());
  for (int i = 0; i < count; ++i) {
    QPointF p = matrix_.map(points[i]);
    appendPoint(QPointF(p.x() - size / 2, p.y() - size / 2));
    out_ += ' ';
    AppendNumber(out_, size);
    out_ += ' ';
    AppendNumber(out_, size);
    out_ += " re\n";
  }
  out_ += "f\n";
}

void PdfPaintEngine::drawEllipse(const QRectF& rect) {
  QPainterPath path;
  path.addEllipse(rect);
  drawPath(path);
}

void PdfPaintEngine::drawPixmap(const QRectF& rect, const QPixmap& pixmap, const QRectF& source) {
  drawImage(rect, pixmap.toImage(), source, Qt::AutoColor);
}

// When the source rectangle covers the whole image, the image is used as it is; otherwise the
// covered part is copied. mapRect turns any rotation into its bounding box. Conversion flags are
// ignored.
void PdfPaintEngine::drawImage(const QRectF& rect, const QImage& image, const QRectF& source,
                               Qt::ImageConversionFlags) {
  if (image.isNull() || rect.isEmpty()) return;
  QImage shown =
      source.toAlignedRect() == image.rect() ? image : image.copy(source.toAlignedRect());
  beginDrawing();
  placeImage(matrix_.mapRect(rect), shown);
}

// The tiles are laid in logical coordinates, one pixmap size apart, starting at offset before the
// rectangle's corner. They are clipped to the mapped rectangle inside a q/Q pair of their own,
// which leaves emittedClip_ unchanged.
void PdfPaintEngine::drawTiledPixmap(const QRectF& rect, const QPixmap& pixmap,
                                     const QPointF& offset) {
  if (pixmap.isNull() || rect.isEmpty()) return;
  const QImage image = pixmap.toImage();
  const double w = image.width(), h = image.height();
  beginDrawing();
  QRectF area = matrix_.mapRect(rect);
  out_ += "q\n";
  appendPoint(area.topLeft());
  out_ += ' ';
  AppendNumber(out_, area.width());
  out_ += ' ';
  AppendNumber(out_, area.height());
  out_ += " re W n\n";
  for (double y = rect.top() - offset.y(); y < rect.bottom(); y += h)
    for (double x = rect.left() - offset.x(); x < rect.right(); x += w)
      placeImage(matrix_.mapRect(QRectF(x, y, w, h)), image);
  out_ += "Q\n";
  emitted_ = Emitted{};  // what was set inside is undone; write it again when next needed
}

// A face the document cannot embed is filled as glyph outlines in the current fill colour, the one
// callers set just before with setFill. The pen and brush are restored afterwards. Positions are
// relative to origin.
void PdfPaintEngine::showGlyphs(const QRawFont& face, const quint32* glyphs,
                                const QPointF* positions, int count, QPointF origin,
                                const QChar* chars) {
  int resource = 0;
  PdfFont* font = count > 0 ? document_.font(face, &resource) : nullptr;
  if (!font) {
    // A face that cannot be embedded is drawn as outlines.
    if (count <= 0) return;
    QPainterPath outlines;
    for (int i = 0; i < count; ++i)
      outlines.addPath(face.pathForGlyph(glyphs[i]).translated(origin + positions[i]));
    QBrush brush = brush_;
    QPen pen = pen_;
    brush_ = QBrush(QColor::fromRgb(emitted_.fill));
    pen_ = QPen(Qt::NoPen);
    paintPath(outlines, true, false, false);
    brush_ = brush;
    pen_ = pen;
    return;
  }
  PdfOps ops(out_);
  putGlyphs(ops, *font, resource, face.pixelSize(), glyphs, positions, count, origin, chars);
}

// Each line of glyphs starts with its own Tm, whose -1 turns text upright again under the page's
// flipped y. Glyphs are written as four-digit hex codes, and the font is set again only when its
// resource or size changes.
void PdfPaintEngine::putGlyphs(PdfOps& ops, PdfFont& font, int resource, double size,
                               const quint32* glyphs, const QPointF* positions, int count,
                               QPointF origin, const QChar* chars) {
  if (!inText_) {
    ops.text("BT\n");
    inText_ = true;
  }
  if (emitted_.font != resource || emitted_.fontSize != size) {
    emitted_.font = resource;
    emitted_.fontSize = size;
    ops.text("/F");
    ops.integer(resource);
    ops.put(' ');
    ops.number(size);
    ops.text(" Tf\n");
  }
  for (int i = 0; i < count;) {
    const QPointF start = origin + positions[i];
    ops.text("1 0 0 -1 ");
    ops.number(start.x());
    ops.put(' ');
    ops.number(start.y());
    ops.text(" Tm[");
    double pen = start.x();
    bool open = false;
    int j = i;
    for (; j < count; ++j) {
      const QPointF at = origin + positions[j];
      if (j > i) {
        // Vertical differences up to a thousandth of a dot count as the same line; anything larger
        // starts a new Tm.
        if (std::abs(at.y() - start.y()) > 0.001) break;  // a new line: placed anew
        // A drift under half a thousandth of the em, most glyphs', rounds to no adjustment
        // and needs no division (a slow instruction, once a glyph).
        const double drift = (pen - at.x()) * 1000;
        // The adjustment is in thousandths of the em, and a positive value moves left. For
        // example, at size 10, an expected x of 105 and an actual x of 106 give drift -1000 and
        // adjust -100, which moves pen to 106.
        const long long adjust = std::abs(drift) < size * 0.49 ? 0 : RoundToInteger(drift / size);
        if (adjust != 0) {
          if (open) ops.put('>');
          open = false;
          ops.integer(adjust);
          pen -= adjust * size / 1000;
        }
      }
      if (!open) ops.put('<');
      open = true;
      ops.hex4(glyphs[j]);
      pen += font.width(glyphs[j]) * size / 1000;
      // Each glyph used is recorded in the font together with the character it stands for, or a
      // null QChar when no characters were given.
      font.use(glyphs[j], chars ? chars[j] : QChar());
    }
    if (open) ops.put('>');
    ops.text("]TJ\n");
    i = j;
  }
}

// The box must be in device coordinates under a pure translation. A clip that is a single
// rectangle containing the box gives an off clip, so no clip state is written for it.
PdfPaintEngine::Clip PdfPaintEngine::ClipOf(QPainter& painter, const QRectF& deviceBox) {
  Clip clip;
  if (!painter.hasClipping()) return clip;
  const QTransform& world = painter.worldTransform();
  clip.on = true;
  clip.region =
      painter.clipRegion().translated(static_cast<int>(world.dx()), static_cast<int>(world.dy()));
  if (clip.region.rectCount() == 1 && QRectF(clip.region.boundingRect()).contains(deviceBox))
    return Clip{};
  return clip;
}

void PdfPaintEngine::putFilledBox(PdfOps& ops, const QRectF& box) {
  ops.number(box.x());
  ops.put(' ');
  ops.number(box.y());
  ops.put(' ');
  ops.number(box.width());
  ops.put(' ');
  ops.number(box.height());
  ops.text(" re f\n");
}

// This bypasses the painter for transparent-free fills under a pure translation. Any other
// transform, or a fully transparent colour, is left to painter.fillRect.
void PdfPaintEngine::fillRect(QPainter& painter, const QRectF& rect, const QColor& color) {
  const QTransform& world = painter.worldTransform();
  if (!TranslationOnly(world) || color.alpha() == 0) {
    painter.fillRect(rect, color);
    return;
  }
  const QRectF box = rect.translated(world.dx(), world.dy());
  endText();
  if (clipInPlay(painter)) applyClip(ClipOf(painter, box));
  setFill(color);
  PdfOps ops(out_);
  putFilledBox(ops, box);
}

// Writes a filled cell and its text in one pass, or returns false and writes nothing. It needs a
// pure translation, a cell colour with nonzero alpha, no clip in play, 1 to 4 runs and exactly one
// glyph per character.
bool PdfPaintEngine::drawOpaqueGlyphRuns(QPainter& painter, const QRectF& cell,
                                         const QColor& cellColor, QPointF baseline,
                                         const std::vector<ShapedRun>& runs, const QString& text,
                                         const QColor& color) {
  const QTransform& world = painter.worldTransform();
  if (!TranslationOnly(world) || cellColor.alpha() == 0 || clipInPlay(painter)) return false;
  constexpr size_t kMostRuns = 4;
  if (runs.empty() || runs.size() > kMostRuns) return false;
  qsizetype glyphCount = 0;
  for (const ShapedRun& run : runs) glyphCount += run.glyphs.size();
  if (glyphCount == 0 || glyphCount != text.size()) return false;
  // Every face embedded before anything is written: one that cannot be leaves the text to
  // the way that draws it as outlines. Faces are asked for in the order the runs show them,
  // so fonts are numbered as they would be.
  PdfFont* fonts[kMostRuns] = {};
  int resources[kMostRuns] = {};
  // All faces are fetched before any output, so a face that cannot be embedded leaves the page
  // content untouched when false is returned.
  for (size_t r = 0; r < runs.size(); ++r) {
    if (runs[r].glyphs.isEmpty()) continue;
    fonts[r] = document_.font(runs[r].face, &resources[r]);
    if (!fonts[r]) return false;
  }
  const QRectF box = cell.translated(world.dx(), world.dy());
  const QPointF origin = world.map(baseline);
  endText();
  PdfOps ops(out_);
  putFill(ops, cellColor.rgb());
  putFilledBox(ops, box);
  putFill(ops, color.rgb());
  // first steps through text by each run's glyph count, so every run is handed its own characters.
  qsizetype first = 0;
  for (size_t r = 0; r < runs.size(); ++r) {
    const ShapedRun& run = runs[r];
    if (fonts[r])
      putGlyphs(ops, *fonts[r], resources[r], run.face.pixelSize(), run.glyphs.constData(),
                run.positions.constData(), static_cast<int>(run.glyphs.size()), origin,
                text.constData() + first);
    first += run.glyphs.size();
  }
  return true;
}

// Returns false only when the world transform is not a pure translation. Runs with no glyphs at
// all return true and write nothing.
bool PdfPaintEngine::drawGlyphRuns(QPainter& painter, QPointF baseline,
                                   const std::vector<ShapedRun>& runs, const QString& text,
                                   const QColor& color) {
  const QTransform& world = painter.worldTransform();
  if (!TranslationOnly(world)) return false;
  const QPointF origin = world.map(baseline);
  qsizetype glyphCount = 0;
  for (const ShapedRun& run : runs) glyphCount += run.glyphs.size();
  if (glyphCount == 0) return true;
  const QRawFont& face = runs.front().face;

  if (clipInPlay(painter)) {
    // Text wholly inside a one-rectangle clip needs no clip: the page stays one state.
    // (Its extent: the font's cell, a fifth of the em before the first glyph's origin and
    // a whole em after the last one's.)
    const double em = face.pixelSize();
    // For example, with em = 12, a first glyph at x = 0 and a last glyph at x = 50, the box runs
    // from -2.4 to 62, a width of 64.4, offset by the origin.
    const double left = runs.front().positions.first().x() - em / 5;
    const double right = runs.back().positions.last().x() + em;
    const QRectF box(origin.x() + left, origin.y() - face.ascent(), right - left,
                     face.ascent() + face.descent());
    applyClip(ClipOf(painter, box));
  }
  setFill(color);

  if (glyphCount == text.size()) {
    // One glyph per character, in order: each glyph stands for its character.
    qsizetype first = 0;
    for (const ShapedRun& run : runs) {
      showGlyphs(run.face, run.glyphs.constData(), run.positions.constData(),
                 static_cast<int>(run.glyphs.size()), origin, text.constData() + first);
      first += run.glyphs.size();
    }
    return true;
  }
  // Shaping joined or split characters: the characters' own glyphs, side by side, so that
  // every glyph still reads back as its character.
  const QList<quint32> glyphs = face.glyphIndexesForString(text);
  const QList<QPointF> advances = face.advancesForGlyphIndexes(glyphs);
  QList<QPointF> positions;
  positions.reserve(advances.size());
  QPointF pen(runs.front().positions.first().x(), 0);
  for (const QPointF& advance : advances) {
    positions.append(pen);
    pen += advance;
  }
  // At most one glyph per character is shown, so glyphs past the end of the text are dropped.
  const int shown = static_cast<int>(std::min(glyphs.size(), text.size()));
  showGlyphs(face, glyphs.constData(), positions.constData(), shown, origin, text.constData());
  return true;
}

// A face that cannot be used as a raw font, or a transform other than a translation, draws the
// text as outlines filled in the pen colour.
void PdfPaintEngine::drawTextItem(const QPointF& point, const QTextItem& item) {
  const QString text = item.text();
  if (text.isEmpty() || pen_.style() == Qt::NoPen) return;
  const QRawFont& face = RawFontOf(item.font());
  if (!face.isValid() || !TranslationOnly(matrix_)) {
    QPainterPath path;
    path.addText(point, item.font(), text);
    QBrush brush = brush_;
    QPen pen = pen_;
    brush_ = QBrush(pen.color());
    pen_ = QPen(Qt::NoPen);
    paintPath(matrix_.map(path), true, false, false);
    brush_ = brush;
    pen_ = pen;
    return;
  }
  // This uses applyClip, not beginDrawing: a text object is ended only when the clip changes, so
  // consecutive text items can share one BT/ET block.
  applyClip(painterClip_);
  setFill(pen_.color());
  const QList<quint32> glyphs = face.glyphIndexesForString(text);
  const QList<QPointF> advances = face.advancesForGlyphIndexes(glyphs);
  QList<QPointF> positions;
  QPointF pen;
  for (qsizetype i = 0; i < glyphs.size(); ++i) {
    positions.append(pen);
    pen += advances[i];
  }
  const int shown = static_cast<int>(std::min(glyphs.size(), text.size()));
  showGlyphs(face, glyphs.constData(), positions.constData(), shown, matrix_.map(point),
             text.constData());
}

// The engine is built from the document this device owns, and engine_ is given *document_
// directly.
PdfPaintDevice::PdfPaintDevice(std::unique_ptr<PdfDocument> document)
    : document_(std::move(document)), engine_(std::make_unique<PdfPaintEngine>(*document_)) {}

PdfPaintDevice::~PdfPaintDevice() = default;

// Sizes are reported in printer dots, and millimetres are derived from them. For example, 2550
// dots at 300 dpi gives lround(215.9) = 216. Metrics not listed here report 0.
int PdfPaintDevice::metric(PaintDeviceMetric metric) const {
  const PdfPageGeometry& page = document_->geometry();
  switch (metric) {
    case PdmWidth: return page.widthDots;
    case PdmHeight: return page.heightDots;
    case PdmWidthMM: return static_cast<int>(std::lround(page.widthDots * 25.4 / page.dpi));
    case PdmHeightMM: return static_cast<int>(std::lround(page.heightDots * 25.4 / page.dpi));
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return page.dpi;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
    default: return 0;
  }
}

}  // namespace zarne::gdi

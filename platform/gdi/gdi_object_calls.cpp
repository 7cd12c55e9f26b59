/*
** Drawing objects: stock objects, pens, brushes, bitmaps and their deletion and description
** (GetObject), and their Qt forms for painting.
*/
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/gdi_surface.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace zarne::gdi {

namespace {

/* The twenty colours of the default palette, in palette order. */
constexpr std::array<COLORREF, 20> kDefaultPalette = {
    RGB(0, 0, 0),       RGB(128, 0, 0),     RGB(0, 128, 0),     RGB(128, 128, 0),
    RGB(0, 0, 128),     RGB(128, 0, 128),   RGB(0, 128, 128),   RGB(192, 192, 192),
    RGB(192, 220, 192), RGB(166, 202, 240), RGB(255, 251, 240), RGB(160, 160, 164),
    RGB(128, 128, 128), RGB(255, 0, 0),     RGB(0, 255, 0),     RGB(255, 255, 0),
    RGB(0, 0, 255),     RGB(255, 0, 255),   RGB(0, 255, 255),   RGB(255, 255, 255)};

/* Larger bitmaps than this are refused rather than risking the allocation. */
constexpr long long kMaxBitmapPixels = 64LL * 1024 * 1024;

// Only the kind is set; every other field keeps its default until the caller fills in the record
// that matches that kind.
std::unique_ptr<GdiObject> NewObject(ObjectKind kind) {
  auto object = std::make_unique<GdiObject>();
  object->kind = kind;
  return object;
}

// The record starts zeroed and the copy stops at LF_FACESIZE - 1 characters, so the face name
// always keeps a terminating zero, however long the face is.
LOGFONT StockFont(const char* face, LONG height, LONG weight, BYTE pitchAndFamily) {
  LOGFONT font{};
  font.lfHeight = height;
  font.lfWeight = weight;
  font.lfCharSet = ANSI_CHARSET;
  font.lfPitchAndFamily = pitchAndFamily;
  std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
  return font;
}

// Builds a new, unregistered object for one stock index. Indices with no case here give nullptr.
// GetStockObject registers each result once and caches it.
std::unique_ptr<GdiObject> MakeStockObject(int index) {
  auto pen = [](UINT style, COLORREF color) {
    auto object = NewObject(ObjectKind::Pen);
    object->pen = LOGPEN{style, {0, 0}, color};
    return object;
  };
  auto brush = [](UINT style, COLORREF color) {
    auto object = NewObject(ObjectKind::Brush);
    object->brush = LOGBRUSH{style, color, 0};
    return object;
  };
  auto font = [](LOGFONT logFont) {
    auto object = NewObject(ObjectKind::Font);
    object->font = logFont;
    return object;
  };
  switch (index) {
    case WHITE_BRUSH: return brush(BS_SOLID, RGB(255, 255, 255));
    case LTGRAY_BRUSH: return brush(BS_SOLID, RGB(192, 192, 192));
    case GRAY_BRUSH: return brush(BS_SOLID, RGB(128, 128, 128));
    case DKGRAY_BRUSH: return brush(BS_SOLID, RGB(64, 64, 64));
    case BLACK_BRUSH: return brush(BS_SOLID, RGB(0, 0, 0));
    case NULL_BRUSH: return brush(BS_NULL, 0);
    case WHITE_PEN: return pen(PS_SOLID, RGB(255, 255, 255));
    case BLACK_PEN: return pen(PS_SOLID, RGB(0, 0, 0));
    case NULL_PEN: return pen(PS_NULL, 0);
    // A negative lfHeight, as in DEFAULT_GUI_FONT below, asks for that character height, where a
    // positive one gives the cell height.
    case OEM_FIXED_FONT: return font(StockFont("Terminal", 12, FW_NORMAL, FIXED_PITCH | FF_MODERN));
    case ANSI_FIXED_FONT: return font(StockFont("Courier", 12, FW_NORMAL, FIXED_PITCH | FF_MODERN));
    case ANSI_VAR_FONT:
      return font(StockFont("MS Sans Serif", 13, FW_NORMAL, VARIABLE_PITCH | FF_SWISS));
    case SYSTEM_FONT: return font(StockFont("System", 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS));
    case DEVICE_DEFAULT_FONT:
      return font(StockFont("System", 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS));
    case SYSTEM_FIXED_FONT:
      return font(StockFont("Fixedsys", 15, FW_NORMAL, FIXED_PITCH | FF_MODERN));
    case DEFAULT_GUI_FONT:
      return font(StockFont("MS Shell Dlg", -11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS));
    // The default palette object carries only its kind; ColorOf reads the palette colours straight
    // from kDefaultPalette.
    case DEFAULT_PALETTE: return NewObject(ObjectKind::Palette);
    default: return nullptr;
  }
}

// Each row is padded to a whole number of 16-bit words, so the result is always even. For example,
// 10 pixels at 1 bit give (10 + 15) / 16 = 1 word, or 2 bytes, and 3 pixels at 24 bits give (72 +
// 15) / 16 = 5 words, or 10 bytes: 9 bytes of pixels and 1 byte of pad.
int WidthBytes(int width, int bitsPixel) { return ((width * bitsPixel + 15) / 16) * 2; }

/* Monochrome source bits: rows padded to 16 bits, a set bit is white. */
void LoadMonochromeBits(QImage& image, const BYTE* bits) {
  // The source rows use the padded stride, not width / 8. For example, a 20-pixel row takes 4
  // bytes even though 3 would hold it.
  int stride = WidthBytes(image.width(), 1);
  for (int y = 0; y < image.height(); ++y) {
    const BYTE* row = bits + y * stride;
    for (int x = 0; x < image.width(); ++x) {
      // Bit 7 of each byte is the leftmost of its eight pixels.
      bool white = (row[x / 8] >> (7 - x % 8)) & 1;
      image.setPixel(x, y, white ? 0xFFFFFFFFu : 0xFF000000u);
    }
  }
}

/* 24- and 32-bit source bits: blue, green, red (and a pad byte) per pixel. */
void LoadColorBits(QImage& image, const BYTE* bits, int bitsPixel) {
  // bitsPerPixel is 3 or 4 here, so 32-bit sources step over their pad byte.
  int stride = WidthBytes(image.width(), bitsPixel);
  int bytesPerPixel = bitsPixel / 8;
  for (int y = 0; y < image.height(); ++y) {
    const BYTE* row = bits + y * stride;
    for (int x = 0; x < image.width(); ++x) {
      const BYTE* pixel = row + x * bytesPerPixel;
      // The source bytes run blue, green, red, so the indices are reversed into qRgb's red, green,
      // blue order.
      image.setPixel(x, y, qRgb(pixel[2], pixel[1], pixel[0]));
    }
  }
}

}  // namespace

// Negative sizes are refused. A zero width or height becomes a 1x1 monochrome bitmap. Storage is
// always RGB32, filled black, whatever depth is asked for; only the recorded depth differs, 1 or
// 32. A request for 24 bits is therefore recorded as 32.
HGDIOBJ NewBitmap(int width, int height, int bitsPixel) {
  if (width < 0 || height < 0) return nullptr;
  if (width == 0 || height == 0) {
    width = height = 1;
    bitsPixel = 1;
  }
  // The product is taken in long long so that large widths and heights cannot overflow int. For
  // example, 8192 x 8192 is exactly the limit and is allowed, while 8193 x 8192 is refused.
  if (static_cast<long long>(width) * height > kMaxBitmapPixels) return nullptr;
  auto object = NewObject(ObjectKind::Bitmap);
  object->image = QImage(width, height, QImage::Format_RGB32);
  // A null image here means the pixel allocation failed; the object is then dropped and never
  // registered.
  if (object->image.isNull()) return nullptr;
  object->image.fill(Qt::black);
  object->bitsPixel = bitsPixel == 1 ? 1 : 32;
  return RegisterObject(std::move(object));
}

// A top byte of 0x01 marks a palette index in the low 16 bits. Indices past the 20 default colours
// become black. Any other top byte is ignored, since only the low three bytes are read.
QColor ColorOf(COLORREF color) {
  if ((color >> 24) == 0x01) {
    WORD index = static_cast<WORD>(color & 0xFFFF);
    color = index < kDefaultPalette.size() ? kDefaultPalette[index] : RGB(0, 0, 0);
  }
  return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

// An unknown handle or PS_NULL gives no pen. Otherwise the logical width is scaled by the DC's
// horizontal scale, rounded, and raised to at least 1. For example, width 3 at scale 0.5 gives
// lround(1.5) = 2.
QPen QPenOf(const DeviceContext& dc, HGDIOBJ pen) {
  GdiObject* object = LookupObject(pen, ObjectKind::Pen);
  if (!object) return QPen(Qt::NoPen);
  const LOGPEN& logPen = object->pen;
  // The mask drops the bits above the line style, so only the dash kind is compared below.
  UINT style = logPen.lopnStyle & PS_STYLE_MASK;
  if (style == PS_NULL) return QPen(Qt::NoPen);
  // A width of 0 is one device pixel whatever the mapping mode.
  int width =
      std::max(1, static_cast<int>(std::lround(std::abs(logPen.lopnWidth.x * ScaleX(dc.state)))));
  QPen qpen(ColorOf(logPen.lopnColor), width);
  // Thin lines end short of their last pixel (flat caps); wide pens are round-ended and
  // round-joined, as the platform's pens are.
  qpen.setCapStyle(width > 1 ? Qt::RoundCap : Qt::FlatCap);
  qpen.setJoinStyle(width > 1 ? Qt::RoundJoin : Qt::MiterJoin);
  // Styled lines exist only one pixel wide; wider ones are solid, as on the platform.
  if (width == 1) {
    // Qt dash lengths are in pen widths; with width 1 they are device pixels. PS_SOLID,
    // PS_INSIDEFRAME and any other style stay solid.
    switch (style) {
      case PS_DASH: qpen.setDashPattern({18, 6}); break;
      case PS_DOT: qpen.setDashPattern({3, 3}); break;
      case PS_DASHDOT: qpen.setDashPattern({9, 6, 3, 6}); break;
      case PS_DASHDOTDOT: qpen.setDashPattern({9, 3, 3, 3, 3, 3}); break;
      default: break;
    }
  }
  return qpen;
}

// Only monochrome pattern brushes depend on the DC. Every other brush, and an unknown handle, goes
// to GdiBrushToQBrush. The tile is copied so that the brush's stored pattern stays black and white
// for the next DC.
QBrush QBrushOf(const DeviceContext& dc, HGDIOBJ brush) {
  GdiObject* object = LookupObject(brush, ObjectKind::Brush);
  if (!object || object->brush.lbStyle != BS_PATTERN || !object->patternMonochrome)
    return GdiBrushToQBrush(static_cast<HBRUSH>(brush));
  // A monochrome pattern takes the DC's colours: clear bits the text colour, set bits the background.
  QImage tile = object->pattern.copy();
  QRgb ink = ColorOf(dc.state.textColor).rgb(), paper = ColorOf(dc.state.bkColor).rgb();
  for (int y = 0; y < tile.height(); ++y)
    for (int x = 0; x < tile.width(); ++x)
      tile.setPixel(x, y, (tile.pixel(x, y) & 0xFFFFFF) ? paper : ink);
  return QBrush(tile);
}

}  // namespace zarne::gdi

using namespace zarne::gdi;

QColor GdiColorToQColor(COLORREF color) { return ColorOf(color); }

// This form ignores any DC, so monochrome patterns come out in their stored black and white.
QBrush GdiBrushToQBrush(HBRUSH brush) {
  GdiObject* object = LookupObject(brush, ObjectKind::Brush);
  if (!object) return QBrush(Qt::NoBrush);
  const LOGBRUSH& logBrush = object->brush;
  switch (logBrush.lbStyle) {
    case BS_SOLID: return QBrush(ColorOf(logBrush.lbColor));
    case BS_HATCHED: {
      static const Qt::BrushStyle kHatches[] = {Qt::HorPattern,   Qt::VerPattern,
                                                Qt::FDiagPattern, Qt::BDiagPattern,
                                                Qt::CrossPattern, Qt::DiagCrossPattern};
      // kHatches follows the HS_ order from HS_HORIZONTAL to HS_DIAGCROSS. The clamp keeps any
      // larger stored value on the last entry instead of reading past the table.
      return QBrush(ColorOf(logBrush.lbColor), kHatches[std::min<ULONG_PTR>(logBrush.lbHatch, 5)]);
    }
    case BS_PATTERN: return QBrush(object->pattern);
    default: return QBrush(Qt::NoBrush);
  }
}

// Each index is built and registered on first use and then handed out again on every later call.
// Indices with no stock object leave their slot empty and return null every time.
HGDIOBJ GetStockObject(int index) {
  static std::array<HGDIOBJ, DEFAULT_GUI_FONT + 1> stock{};
  if (index < 0 || index > DEFAULT_GUI_FONT) return nullptr;
  if (!stock[index]) {
    std::unique_ptr<GdiObject> object = MakeStockObject(index);
    if (!object) return nullptr;
    // The stock flag makes DeleteObject leave these cached handles alive.
    object->stock = true;
    stock[index] = RegisterObject(std::move(object));
  }
  return stock[index];
}

// The sign of the width is dropped. The style is checked here and again in CreatePenIndirect.
HPEN CreatePen(int style, int width, COLORREF color) {
  if ((static_cast<UINT>(style) & PS_STYLE_MASK) > PS_INSIDEFRAME) return nullptr;
  LOGPEN pen{static_cast<UINT>(style), {std::abs(width), 0}, color};
  return CreatePenIndirect(&pen);
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
  if (!pen || (pen->lopnStyle & PS_STYLE_MASK) > PS_INSIDEFRAME) return nullptr;
  auto object = NewObject(ObjectKind::Pen);
  // The whole record is copied as given, including a negative width, unlike CreatePen.
  object->pen = *pen;
  return static_cast<HPEN>(RegisterObject(std::move(object)));
}

// The BS_PATTERN check must come before the range check: it reads lbHatch as a bitmap handle and
// hands over to CreatePatternBrush. Hatch indices past HS_DIAGCROSS are refused first.
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
  if (!brush) return nullptr;
  if (brush->lbStyle == BS_HATCHED && brush->lbHatch > HS_DIAGCROSS) return nullptr;
  if (brush->lbStyle == BS_PATTERN)
    return CreatePatternBrush(reinterpret_cast<HBITMAP>(brush->lbHatch));
  if (brush->lbStyle > BS_PATTERN) return nullptr;
  auto object = NewObject(ObjectKind::Brush);
  object->brush = *brush;
  return static_cast<HBRUSH>(RegisterObject(std::move(object)));
}

HBRUSH CreateSolidBrush(COLORREF color) {
  LOGBRUSH brush{BS_SOLID, color, 0};
  return CreateBrushIndirect(&brush);
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
  LOGBRUSH brush{BS_HATCHED, color, static_cast<ULONG_PTR>(hatch)};
  return CreateBrushIndirect(&brush);
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  GdiObject* source = LiveObject(bitmap, ObjectKind::Bitmap);
  if (!source) return nullptr;
  auto object = NewObject(ObjectKind::Brush);
  // lbHatch keeps the source handle so that GetObject reports the brush as it was given.
  object->brush = LOGBRUSH{BS_PATTERN, 0, reinterpret_cast<ULONG_PTR>(bitmap)};
  object->pattern = source->image.copy();  // the brush keeps its own copy of the pixels
  // This flag decides whether QBrushOf recolours the tile with the DC's text and background
  // colours.
  object->patternMonochrome = source->bitsPixel == 1;
  return static_cast<HBRUSH>(RegisterObject(std::move(object)));
}

// Only one plane and depths 1, 24 and 32 are accepted. The handle is null if NewBitmap refused the
// size. With no bits the bitmap stays black.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32))
    return nullptr;
  HBITMAP handle = static_cast<HBITMAP>(NewBitmap(width, height, static_cast<int>(bitsPerPixel)));
  GdiObject* object = LookupObject(handle, ObjectKind::Bitmap);
  // A zero width or height was turned into a 1x1 bitmap by NewBitmap, so the caller's bits, laid
  // out for the zero size, are not read.
  if (!object || !bits || width == 0 || height == 0) return handle;
  if (bitsPerPixel == 1) LoadMonochromeBits(object->image, static_cast<const BYTE*>(bits));
  else LoadColorBits(object->image, static_cast<const BYTE*>(bits), static_cast<int>(bitsPerPixel));
  return handle;
}

// Returns FALSE only for a handle that is not live. A stock object is left alone. An object still
// selected into a DC is only marked deletePending, and TRUE is returned.
BOOL DeleteObject(HGDIOBJ handle) {
  GdiObject* object = LiveObject(handle);
  if (!object) return FALSE;
  if (object->stock) return TRUE;  // stock objects are never freed
  if (object->selections > 0) {
    object->deletePending = true;
    return TRUE;
  }
  EraseObject(handle);
  return TRUE;
}

// With no buffer, returns the size of the record. Otherwise copies min(size, record size) bytes
// and returns that count, so size 0 copies nothing and gives 0. Kinds with no record, such as
// palettes, give 0.
int GetObjectA(HGDIOBJ handle, int size, LPVOID buffer) {
  GdiObject* object = LiveObject(handle);
  if (!object || size < 0) return 0;
  auto copyOut = [&](const void* record, int recordSize) {
    if (!buffer) return recordSize;
    int copied = std::min(size, recordSize);
    std::memcpy(buffer, record, static_cast<size_t>(copied));
    return copied;
  };
  switch (object->kind) {
    case ObjectKind::Pen: return copyOut(&object->pen, sizeof(LOGPEN));
    case ObjectKind::Brush: return copyOut(&object->brush, sizeof(LOGBRUSH));
    case ObjectKind::Font: return copyOut(&object->font, sizeof(LOGFONT));
    case ObjectKind::Bitmap: {
      BITMAP bitmap{};
      bitmap.bmWidth = object->image.width();
      bitmap.bmHeight = object->image.height();
      // The stride comes from the recorded depth, not the RGB32 storage. For example, a 10-pixel
      // monochrome bitmap reports 2 bytes per row.
      bitmap.bmWidthBytes = WidthBytes(bitmap.bmWidth, object->bitsPixel);
      bitmap.bmPlanes = 1;
      bitmap.bmBitsPixel = static_cast<WORD>(object->bitsPixel);
      return copyOut(&bitmap, sizeof(BITMAP));
    }
    default: return 0;
  }
}

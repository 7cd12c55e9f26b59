/*
** Making and deleting the statement's shared drawing objects.
*/
#include "statement/statement_drawing.h"

#include "platform/gdi/gdi.h"
#include "statement/statement_ids.h"

// The three handles start null, and DeleteStatementDrawingObjects deletes only the ones that are
// set, so deleting before making, or deleting twice, deletes nothing.
HBITMAP gStatementBitmap = nullptr;
HBRUSH gStatementBrush = nullptr;
HFONT gStatementFont = nullptr;

namespace {
constexpr int kStatementBitmapId = IDB_STATEMENT;
constexpr COLORREF kLightGrey = 0xC0C0C0;
constexpr int kFieldFontHeight = -11;
constexpr BYTE kSwissFamily = 0x20;
}  // namespace

void MakeStatementDrawingObjects(HINSTANCE module) {
  gStatementBitmap = LoadBitmap(module, MAKEINTRESOURCE(kStatementBitmapId));
  // If the bitmap does not load, a solid light grey brush is made in place of the pattern brush.
  gStatementBrush =
      gStatementBitmap ? CreatePatternBrush(gStatementBitmap) : CreateSolidBrush(kLightGrey);
  // A negative height asks GDI for a character height of 11 units rather than a cell height.
  gStatementFont = CreateFont(kFieldFontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                              ANSI_CHARSET, 0, 0, 0, kSwissFamily, "");
}

void DeleteStatementDrawingObjects() {
  if (gStatementBrush) DeleteObject(gStatementBrush);
  if (gStatementBitmap) DeleteObject(gStatementBitmap);
  if (gStatementFont) DeleteObject(gStatementFont);
  gStatementBrush = nullptr;
  gStatementBitmap = nullptr;
  gStatementFont = nullptr;
}

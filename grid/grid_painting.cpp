/*
** WM_PAINT of the grid. Only what meets the update rectangle is drawn; a font is made for
** a cell only when the cell, its row, its column or the current cell has one of its own.
*/
#include "grid/grid_painting.h"

#include "grid/virtual_rows.h"

#include "grid/editing.h"

#include "grid/attributes.h"
#include "grid/columns.h"
#include "grid/layout.h"
#include "grid/library_state.h"
#include "grid/record_blocks.h"
#include "grid/rows.h"
#include "grid/tessel.h"

#include <algorithm>
#include <cstdio>

namespace {

// OR-ed into every DrawText format used in this file, both for measuring and for drawing, so a
// measured height matches what is later drawn.
const UINT kNoPrefix = 0x800;
// Pixel width of the drop-down button drawn at the right end of a cell whose column has list
// items; the cell's text rectangle gives up this width to it.
const int kListButtonWidth = 14;

// The heading row is painted only when the current style has the TSS_OWNERDEF bit; either
// row-label style bit alone makes the label column paint.
bool HasHeadings() { return (gCurrentStyle & TSS_OWNERDEF) != 0; }
bool HasRowLabels() { return (gCurrentStyle & (TSS_ROWBUTTONS | TSS_ROWNUMBERS)) != 0; }

// Stores the cell in the locked record before the style test, so a TSN_OWNERDRAW handler can read
// which cell is meant; true only when owner-draw is on and the parent answers nonzero, and then
// the caller draws nothing for the cell.
bool OwnerDrew(int row, int column) {
  TesselRecord* record = gLockedRecord;
  record->notifyRow = row;
  record->notifyColumn = static_cast<uint16_t>(column);
  if (!(record->exStyle & TSXS_OWNERDRAW)) return false;
  return NotifyParent(TSN_OWNERDRAW) != 0;
}

// LineTo leaves out its end point, so callers pass one pixel past the last pixel they want;
// Draw3DFrame continues from the pen position this leaves.
void Line(HDC dc, int x1, int y1, int x2, int y2) {
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
}

/* Places the text rectangle's top for bottom (8) or centre (4) alignment. */
void PlaceVertically(HDC dc, const char* text, RECT& rect, UINT align) {
  // With neither bit set the top stays put and the text starts at the rectangle's top.
  if (!(align & 12)) return;
  RECT measure = rect;
  // DT_CALCRECT rewrites the rectangle it is given, so the copy is measured and only its height is
  // used.
  DrawText(dc, text, -1, &measure, DT_CALCRECT | kNoPrefix);
  int height = measure.bottom - measure.top;
  // Example: rect top 0, bottom 20, text 14 high gives top 6 for bottom alignment and top 3 for
  // centring; text taller than the rect leaves the top unchanged.
  if (align & 8) {
    if (rect.bottom - height > rect.top) rect.top = rect.bottom - height;
  } else if (rect.bottom - rect.top - height > 0) {
    rect.top += (rect.bottom - rect.top - height) / 2;
  }
}

// Button look for the corner, headings, row labels and the heading filler; the owner gets the
// first chance to draw it.
void DrawButtonCell(HDC dc, RECT rect, const char* text, UINT format, bool pressed, int row,
                    int column) {
  if (OwnerDrew(row, column)) return;
  COLORREF textColor = 0, background = 0;
  ResolveButtonColors(row, column, pressed, &textColor, &background);
  // TSCLR_DEFAULT means no colour of its own: the shared light grey brush is used and is not
  // deleted here.
  if (background != TSCLR_DEFAULT) {
    HBRUSH brush = CreateSolidBrush(background);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
  } else {
    FillRect(dc, &rect, gLightGreyBrush);
  }
  // The text colour is changed only for an own colour, but the value read here is restored at the
  // end in both cases.
  COLORREF oldText = textColor != TSCLR_DEFAULT ? SetTextColor(dc, textColor) : GetTextColor(dc);
  // The frame stops one pixel short on the right and bottom, where the black edge lines below go.
  RECT frame{rect.left, rect.top, rect.right - 1, rect.bottom - 1};
  Draw3DFrame(dc, frame, pressed);
  HGDIOBJ oldPen = SelectObject(dc, gBlackPen);
  Line(dc, rect.right - 1, rect.top, rect.right - 1, rect.bottom);
  Line(dc, rect.left, rect.bottom - 1, rect.right, rect.bottom - 1);
  SelectObject(dc, oldPen);
  // Text is inset 2 pixels on the left and 3 on the right; a pressed button shifts it one pixel
  // right and down.
  RECT textRect{rect.left + 2, rect.top, rect.right - 3, rect.bottom};
  if (pressed) OffsetRect(&textRect, 1, 1);
  const LOGFONT* own = ResolveCellFont(row, column);
  HFONT font = own ? CreateFontIndirect(own) : nullptr;
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
  // The vertical bits are applied here and then cleared from the DrawText format, so the placement
  // is not applied a second time.
  PlaceVertically(dc, text, textRect, format & 12);
  DrawText(dc, text, -1, &textRect, (format & ~12u) | kNoPrefix);
  if (font) {
    SelectObject(dc, oldFont);
    DeleteObject(font);
  }
  SetTextColor(dc, oldText);
}

// The tests run in order: column selection with any column selected wins, a closed drop-down shows
// nothing, then the multi-row flag, then the single selected row; with none of these styles no
// cell paints selected.
bool CellSelected(int row, int column) {
  TesselRecord* record = gLockedRecord;
  if (record->columnSelectionMode && record->selectedColumnCount > 0)
    return gLockedColumns[column].selected != 0;
  if (record->dropDown && record->dropDownClosed) return false;
  if (gCurrentStyle & TSS_MULTIROW) return RowSelectedFlag(row);
  if (gCurrentStyle & TSS_ROWSELECT) return record->selectedRow == row;
  return false;
}

// Centres a 14 by 14 box; a cell 14 pixels or less wide or high puts it at the left or top edge.
// Example: width 30 gives x = left + 8.
void DrawCheckBox(HDC dc, const RECT& cell, bool ticked) {
  int width = cell.right - cell.left, height = cell.bottom - cell.top;
  int x = cell.left + (width >= 15 ? (width - 14) / 2 : 0);
  int y = cell.top + (height >= 15 ? (height - 14) / 2 : 0);
  RECT box{x, y, x + 14, y + 14};
  FillRect(dc, &box, gLightGreyBrush);
  Draw3DFrame(dc, box, ticked);
  if (!ticked) return;
  // The tick is a cross in the DC's current text colour, which FillCellBackground has just set.
  HPEN pen = CreatePen(PS_SOLID, 2, GetTextColor(dc));
  HGDIOBJ old = SelectObject(dc, pen);
  Line(dc, x + 4, y + 4, x + 10, y + 10);
  Line(dc, x + 10, y + 4, x + 4, y + 10);
  SelectObject(dc, old);
  DeleteObject(pen);
}

void DrawListButton(HDC dc, RECT& textRect, bool pressed) {
  RECT button{textRect.right - kListButtonWidth, textRect.top, textRect.right, textRect.bottom};
  FillRect(dc, &button, gLightGreyBrush);
  Draw3DFrame(dc, button, pressed);
  int cx = (button.left + button.right) / 2, cy = (button.top + button.bottom) / 2;
  HGDIOBJ old = SelectObject(dc, gBlackPen);
  // Four rows of widths 7, 5, 3 and 1 pixels, each one lower, form a downward triangle around the
  // centre.
  for (int i = 0; i < 4; ++i) Line(dc, cx - 3 + i, cy - 1 + i, cx + 4 - i, cy - 1 + i);
  SelectObject(dc, old);
  // The text rectangle ends where the button begins, so text is not drawn under it.
  textRect.right = button.left;
}

/* The cell's background fill: light grey for plain check boxes, the resolved colour when
   selected or any colour record exists, else what the paint's erase left. */
void FillCellBackground(HDC dc, const RECT& cell, int row, int column, bool selected) {
  // Without grid lines in a direction the fill grows one pixel, covering the pixel a grid line
  // would take.
  RECT area = cell;
  if (!(gCurrentStyle & TSS_HGRID)) area.bottom += 1;
  if (!(gCurrentStyle & TSS_VGRID)) area.right += 1;
  COLORREF text = 0, background = 0;
  const TesselColumn& entry = gLockedColumns[column];
  // Plain check-box cells get light grey; colours are still resolved so the tick gets the cell's
  // text colour.
  if (entry.type == TST_CHECKBOX && !entry.colorIndex && !AnyColorRecords()) {
    FillRect(dc, &area, gLightGreyBrush);
    ResolveCellColors(row, column, selected, &text, &background);
    SetTextColor(dc, text);
    return;
  }
  // An unselected cell with no colour records keeps the erased background and the text colour
  // PaintTessel set.
  if (!selected && !AnyColorRecords()) return;
  ResolveCellColors(row, column, selected, &text, &background);
  HBRUSH brush = CreateSolidBrush(background);
  FillRect(dc, &area, brush);
  DeleteObject(brush);
  SetTextColor(dc, text);
  SetBkColor(dc, background);
}

// Right wins when both the right and centre flags are set.
UINT Justification(uint16_t flags, uint16_t right, uint16_t centre) {
  if (flags & right) return DT_RIGHT;
  if (flags & centre) return DT_CENTER;
  return DT_LEFT;
}

void DrawHeadings(HDC dc, const RECT& update) {
  TesselRecord* record = gLockedRecord;
  char text[TS_HEADINGLIMIT + 1];
  // Columns come in display order from left to right, so the first one starting past the update
  // rectangle ends the loop.
  for (int c = FirstDisplayColumn(); c >= 0; c = NextDisplayColumn(c)) {
    RECT cell;
    if (CellRect(TSROW_HEADING, c, false, &cell) < 0) continue;
    // Each heading grows one pixel right and down to cover the grid line next to it.
    cell.right += 1;
    cell.bottom += 1;
    if (cell.left >= update.right) break;
    if (cell.right <= update.left || ColumnHidden(c)) continue;
    ColumnHeadingText(c, text);
    UINT format =
        Justification(gLockedColumns[c].flags, TSCS_HEADRIGHT, TSCS_HEADCENTER) | DT_VCENTER | 4;
    DrawButtonCell(dc, cell, text, format, gLockedColumns[c].selected != 0, TSROW_HEADING, c);
  }
  // The start values put the filler right after the row labels unless ColumnExtent writes them.
  int lastLeft = 0, lastRight = record->rowLabelWidth - 1;
  ColumnExtent(record->lastVisibleColumn, &lastLeft, &lastRight);
  if (lastRight + 1 < record->clientWidth) {
    // The heading row right of the last visible column is filled with an empty raised button; its
    // column number, one past columnCount, is what an owner-draw handler sees, and the right edge
    // reaches 4 pixels past the client width.
    RECT rest{lastRight + 1, 0, record->clientWidth + 4, record->headingHeight};
    RECT meet;
    if (IntersectRect(&meet, &rest, &update))
      DrawButtonCell(dc, rest, "", DT_CENTER | 4, false, TSROW_HEADING, record->columnCount + 1);
  }
}

/* One past the last screen row that has a row to paint. */
int PaintedRowEnd() {
  // Owner-fetched virtual rows can be painted only while buffered; example: top row 100 with 20
  // buffered rows gives 120, else the row count.
  TesselRecord* record = gLockedRecord;
  if (record->virtualOn && record->ownerFetch) return record->topRow + record->bufferedRows;
  return record->rowCount;
}

void DrawRowLabels(HDC dc, int firstRow, int lastRow) {
  TesselRecord* record = gLockedRecord;
  // r counts screen rows; PaintedRow gives the row shown there, whose label and selection are
  // used.
  for (int r = firstRow; r <= lastRow && r < PaintedRowEnd(); ++r) {
    RECT cell;
    if (CellRect(r, TSCOL_ROWLABEL, false, &cell) < 0) continue;
    cell.right += 1;
    cell.bottom += 1;
    int row = PaintedRow(r);
    char number[16] = "";
    const char* text = RowLabel(row);
    // Without label text, numbering is one-based: row 0 shows "1".
    if (!*text && (gCurrentStyle & TSS_ROWNUMBERS)) {
      std::snprintf(number, sizeof number, "%ld", static_cast<long>(row) + 1);
      text = number;
    }
    UINT format = Justification(record->labelColumnFlags, TSCS_RIGHT, TSCS_CENTER) |
                  static_cast<UINT>(record->verticalAlign);
    // A label looks pressed for a selected row, except in column selection mode, where headings
    // carry the selection.
    DrawButtonCell(dc, cell, text, format, CellSelected(row, 0) && !record->columnSelectionMode,
                   row, TSCOL_ROWLABEL);
  }
}

void DrawGridLines(HDC dc, const RECT& update, int firstRow, int lastRow) {
  TesselRecord* record = gLockedRecord;
  HPEN pen = CreatePen(PS_SOLID, 0, record->gridLineColor);
  HGDIOBJ old = SelectObject(dc, pen);
  int left = record->rowLabelWidth;
  int right = left, lastLocked = -1;
  // Finds the right edge of the displayed columns, stopping at the client width, and the x of the
  // line after the last locked column.
  for (int c = FirstDisplayColumn(); c >= 0; c = NextDisplayColumn(c)) {
    right += gLockedColumns[c].width;
    if (ColumnLocked(c)) lastLocked = right - 1;
    if (right >= record->clientWidth) break;
  }
  int top = 0, bottom = 0, rowTop = 0, rowBottom = 0;
  // Vertical lines run from the top of the first touched row to the bottom of the last.
  RowExtent(firstRow, &top, &rowBottom);
  RowExtent(lastRow, &rowTop, &bottom);
  if (gCurrentStyle & TSS_HGRID) {
    for (int r = firstRow; r <= lastRow; ++r) {
      int rt = 0, rb = 0;
      // Stops at the first row RowExtent reports as not shown.
      if (!RowExtent(r, &rt, &rb)) break;
      Line(dc, left, rb, right, rb);
    }
    // Without vertical lines a single line closes the right edge of the data.
    if (!(gCurrentStyle & TSS_VGRID) && right - 1 < update.right)
      Line(dc, right - 1, top, right - 1, bottom + 1);
  }
  if (gCurrentStyle & TSS_VGRID) {
    int x = left;
    for (int c = FirstDisplayColumn(); c >= 0 && x < record->clientWidth;
         c = NextDisplayColumn(c)) {
      if (ColumnHidden(c)) continue;
      x += gLockedColumns[c].width;
      // The line right after the last locked column is black, so the locked part stands apart; the
      // other lines use the grid colour.
      SelectObject(
          dc, x - 1 == lastLocked ? static_cast<HGDIOBJ>(gBlackPen) : static_cast<HGDIOBJ>(pen));
      Line(dc, x - 1, top, x - 1, bottom + 1);
    }
    SelectObject(dc, pen);
    if (!(gCurrentStyle & TSS_HGRID) && bottom < update.bottom)
      Line(dc, left, bottom, right, bottom);
  }
  // The old pen goes back before DeleteObject, as a pen still selected into a DC must not be
  // deleted.
  SelectObject(dc, old);
  DeleteObject(pen);
}

/* The background: the parent's list colours while the grid has none of its own. */
void EraseBackground(HDC dc, const RECT& update) {
  TesselRecord* record = gLockedRecord;
  // Until the grid has colours of its own, each paint takes the parent's list colours and stores
  // them, so cell text later uses the parent's text colour.
  if (!record->gridColorsSet) {
    COLORREF text = 0, background = 0;
    HBRUSH brush = ParentListColors(dc, &text, &background);
    record->gridColors.text = text;
    record->gridColors.background = background;
    if (brush) {
      FillRect(dc, &update, brush);
      return;
    }
  }
  // The brush made here is deleted at once; the parent's brush above is not deleted here.
  HBRUSH brush = CreateSolidBrush(record->gridColors.background);
  FillRect(dc, &update, brush);
  DeleteObject(brush);
}

/* The row whose extent holds y (the first or last visible one outside them). */
int TouchedRow(int y, int fallback) {
  TesselRecord* record = gLockedRecord;
  // A closed drop-down shows only its top row.
  if (record->dropDown && record->dropDownClosed) {
    int top = 0, bottom = 0;
    bool shown = RowExtent(record->topRow, &top, &bottom);
    return shown && y >= top && y <= bottom ? record->topRow : fallback;
  }
  // One walk down the visible rows: RowExtent would add up the rows above each one again.
  int top = record->headingHeight;
  // Example: heading 20 high and rows 18 high: the top row spans 20 to 37 and the next 38 to 55,
  // so y 40 gives topRow + 1 and y 10, inside the heading, gives the fallback.
  for (int r = record->topRow; r <= record->lastVisibleRow && r < record->rowCount; ++r) {
    int bottom = top + RowPixelHeight(r) - 1;
    if (y <= bottom) return y < top ? fallback : r;
    top = bottom + 1;
  }
  return fallback;
}

}  // namespace

// Pressed: two dark lines on the left and top only. Raised: white left and top, and a double dark
// edge on the right and bottom; the pen in use before is restored.
void Draw3DFrame(HDC dc, const RECT& rect, bool pressed) {
  HGDIOBJ old = SelectObject(dc, gDarkPen);
  int l = rect.left, t = rect.top, r = rect.right - 1, b = rect.bottom - 1;
  if (pressed) {
    Line(dc, l, b, l, t);
    LineTo(dc, r + 1, t);
    Line(dc, l + 1, b, l + 1, t + 1);
    LineTo(dc, r + 1, t + 1);
  } else {
    SelectObject(dc, gWhitePen);
    Line(dc, l, b, l, t);
    LineTo(dc, r + 1, t);
    SelectObject(dc, gDarkPen);
    Line(dc, r, t, r, b);
    LineTo(dc, l - 1, b);
    Line(dc, r - 1, t + 1, r - 1, b - 1);
    LineTo(dc, l, b - 1);
  }
  SelectObject(dc, old);
}

// Answers 0 when the screen row shows no row or the row has no data, which stops PaintTessel's
// row; 1 otherwise, including when the owner drew or the cell does not show.
int DrawCell(HDC dc, int screenRow, int column) {
  TesselRecord* record = gLockedRecord;
  // The row shown at this place: with owner-fetched rows the key the buffer holds there.
  int row = PaintedRow(screenRow);
  if (row < 0) return 0;
  if (OwnerDrew(row, column)) return 1;
  uint8_t* address = RowAddress(row);
  if (!address) return 0;
  RECT cell;
  if (CellRect(screenRow, column, false, &cell) < 0) return 1;
  bool selected = CellSelected(row, column);
  // FillCellBackground may change both colours; they are restored at the end so the next cell
  // starts from the grid's text colour.
  COLORREF oldText = GetTextColor(dc), oldBack = GetBkColor(dc);
  FillCellBackground(dc, cell, row, column, selected);
  RECT textRect{cell.left + 2, cell.top, cell.right - 3, cell.bottom};
  // Without vertical lines the text keeps 4 more pixels clear of the right edge.
  if (!(gCurrentStyle & TSS_VGRID)) textRect.right -= 4;
  // Columns wider than the grid leave the last one reaching under the scroll bar: its text
  // keeps to the part that shows, so a right-aligned amount keeps its last digits in view.
  if (NextDisplayColumn(column) < 0 && textRect.right > record->clientWidth - 3)
    textRect.right = std::max<LONG>(textRect.left, record->clientWidth - 3);
  const TesselColumn& entry = gLockedColumns[column];
  if (entry.type == TST_CHECKBOX) {
    // A check box is ticked when the byte at the column's value offset is nonzero.
    DrawCheckBox(dc, cell, address[entry.valueOffset] != 0);
  } else {
    char text[TS_MAXTEXT];
    const LOGFONT* own = ResolveCellFont(row, column);
    HFONT font = own ? CreateFontIndirect(own) : nullptr;
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    // The substitute text stands in for the data only when it is not empty and bit 1 of the cell's
    // attribute word is set.
    if (record->substituteText[0] && (CellAttributeWord(row, column) & 1))
      CopyOut(text, record->substituteText, sizeof text);
    else
      FormatData(dc, text, ColumnString(column, kFormatString), address + entry.valueOffset,
                 entry.type, entry.length, textRect.right - textRect.left, 35);
    // The list button is drawn before placement so the text rectangle already excludes it; it
    // looks pressed while the edit list is shown at this cell.
    if (*ColumnString(column, kListItemsString))
      DrawListButton(dc, textRect, EditListShownAt(row, column));
    PlaceVertically(dc, text, textRect, static_cast<UINT>(record->verticalAlign));
    UINT format = Justification(entry.flags, TSCS_RIGHT, TSCS_CENTER) | kNoPrefix;
    DrawText(dc, text, -1, &textRect, format);
    // The cell's font is deselected before it is deleted.
    if (font) {
      SelectObject(dc, oldFont);
      DeleteObject(font);
    }
  }
  SetTextColor(dc, oldText);
  SetBkColor(dc, oldBack);
  return 1;
}

namespace {

/* The rectangle of the focus mark of a cell; false when the cell does not show. */
bool FocusMarkRect(int row, int column, RECT* cell) {
  TesselRecord* record = gLockedRecord;
  int screenRow = ScreenRowOf(row);  // an owner's key outside the buffer: none
  if (record->rowCount == 0 || screenRow < 0 || CellRect(screenRow, column, false, cell) < 0)
    return false;
  // Without vertical lines the mark covers the pixel column a line would take.
  if (!(gCurrentStyle & TSS_VGRID)) cell->right += 1;
  return true;
}

void DrawFocusMarkAt(HDC dc, const RECT& cell) {
  COLORREF old = SetTextColor(dc, gLockedRecord->gridColors.text);
  DrawFocusRect(dc, &cell);
  SetTextColor(dc, old);
}

/* Whether all of rect waits to be painted: what is drawn there now is painted over, and that
   paint draws the focus mark as it then stands. */
bool AwaitsPaint(const RECT& rect) {
  // A row cut by the bottom edge: only its part in the window has pixels.
  const RECT shown{rect.left, rect.top, std::min<LONG>(rect.right, gLockedRecord->clientWidth),
                   std::min<LONG>(rect.bottom, gLockedRecord->clientHeight)};
  // The box of what waits answers most cases without regions: nothing waits, or the mark
  // reaches outside the box; a region of one rectangle is its box.
  RECT box;
  // Nothing pending: the mark is drawn now.
  if (!GetUpdateRect(gCurrentGrid, &box, FALSE)) return false;
  if (shown.left < box.left || shown.top < box.top || shown.right > box.right ||
      shown.bottom > box.bottom)
    return false;
  // A simple region equals its box, which already holds the mark; a complex one covers the mark
  // only when removing it from the mark's area leaves nothing.
  HRGN pending = CreateRectRgn(0, 0, 0, 0);
  int kind = GetUpdateRgn(gCurrentGrid, pending, FALSE);
  bool covered = kind == SIMPLEREGION;
  if (kind == COMPLEXREGION) {
    HRGN outside = CreateRectRgn(shown.left, shown.top, shown.right, shown.bottom);
    covered = CombineRgn(outside, outside, pending, RGN_DIFF) == NULLREGION;
    DeleteObject(outside);
  }
  DeleteObject(pending);
  return covered;
}

/* Toggles the focus mark of a cell on the grid's own device context. */
void ToggleFocusMarkAt(int row, int column) {
  RECT cell;
  if (!FocusMarkRect(row, column, &cell) || AwaitsPaint(cell)) return;
  // Outside WM_PAINT the grid's own DC is taken and given back at once.
  HDC dc = GetDC(gCurrentGrid);
  DrawFocusMarkAt(dc, cell);
  ReleaseDC(gCurrentGrid, dc);
}

}  // namespace

// Draws on the paint DC, after the cells, so the mark lies over them.
void DrawFocusCell(HDC dc) {
  TesselRecord* record = gLockedRecord;
  RECT cell;
  if (FocusMarkRect(record->currentRow, record->currentColumn, &cell)) DrawFocusMarkAt(dc, cell);
}

void PaintTessel() {
  TesselRecord* record = gLockedRecord;
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(gCurrentGrid, &paint);
  RECT update = paint.rcPaint;
  EraseBackground(dc, update);
  // Cells need a column, a displayed column and the record's string pool.
  bool hasCells = record->columnCount > 0 && FirstDisplayColumn() >= 0 &&
                  (record->stringPool || record->columnCount == 0);
  // Both are recomputed before TouchedRow, which stops at lastVisibleRow.
  RecomputeLastVisibleColumn();
  RecomputeLastVisibleRow();
  if (hasCells) {
    // Text is drawn without its own background, over the fills already made.
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = record->font ? SelectObject(dc, record->font) : nullptr;
    bool inHeading = update.top < record->headingHeight && HasHeadings();
    bool inLabels = update.left < record->rowLabelWidth && HasRowLabels();
    // rcPaint's bottom is exclusive, hence bottom - 1; rows outside fall back to the first and
    // last visible ones.
    int firstRow = TouchedRow(update.top, record->topRow);
    int lastRow = TouchedRow(update.bottom - 1, record->lastVisibleRow);
    // The corner button is drawn only when both the heading row and the label column are painted.
    if (inHeading && inLabels) {
      RECT corner{0, 0, record->rowLabelWidth, record->headingHeight};
      DrawButtonCell(dc, corner, "", DT_CENTER | 4, false, TSROW_HEADING, TSCOL_ROWLABEL);
    }
    if (inHeading) DrawHeadings(dc, update);
    if (inLabels && record->rowCount > 0) DrawRowLabels(dc, firstRow, lastRow);
    bool dataTouched =
        update.bottom > record->headingHeight && update.right > record->rowLabelWidth;
    if (dataTouched && record->rowCount > 0) {
      // Grid lines go down before the cells, whose fills may cover the added pixel beside a
      // missing line.
      if (gCurrentStyle & (TSS_HGRID | TSS_VGRID)) DrawGridLines(dc, update, firstRow, lastRow);
      SetTextColor(dc, record->gridColors.text);
      for (int r = firstRow; r <= lastRow && r < PaintedRowEnd(); ++r) {
        for (int c = FirstDisplayColumn(); c >= 0; c = NextDisplayColumn(c)) {
          if (ColumnHidden(c)) continue;
          RECT cell;
          if (CellRect(r, c, false, &cell) < 0) continue;
          if (cell.left >= update.right) break;
          if (cell.right < update.left) continue;
          // A cell answering 0 ends its row; the next row still paints.
          if (!DrawCell(dc, r, c)) break;
          if (!gLockedRecord) break;
        }
      }
    }
    if (oldFont) SelectObject(dc, oldFont);
  }
  // The mark is drawn even when no cells were painted, as FocusMarkRect makes its own checks.
  if (record->focusDrawn) DrawFocusCell(dc);
  EndPaint(gCurrentGrid, &paint);
}

void ToggleFocusMark() {
  ToggleFocusMarkAt(gLockedRecord->currentRow, gLockedRecord->currentColumn);
}

// Hiding and showing are the same toggle, as DrawFocusRect inverts; callers must pair them, and
// neither changes focusDrawn.
void HideFocusMark() {
  if (gLockedRecord->focusDrawn && gLockedRecord->redrawOn) ToggleFocusMark();
}

void ShowFocusMark() {
  if (gLockedRecord->focusDrawn && gLockedRecord->redrawOn) ToggleFocusMark();
}

// Called after the current cell has moved: the old place is toggled off, then the mark is drawn at
// the current cell; nothing happens when the cell is the same.
void MoveFocusMark(int fromRow, int fromColumn) {
  TesselRecord* record = gLockedRecord;
  if (!record->focusDrawn || !record->redrawOn) return;
  if (fromRow == record->currentRow && fromColumn == record->currentColumn) return;
  ToggleFocusMarkAt(fromRow, fromColumn);
  ToggleFocusMark();
}

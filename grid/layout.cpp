/*
** Layout and geometry of the locked grid. Extents are inclusive pixel ranges; the walk's
** running sum, left + width, is a column's right edge: x up to and including it hits the
** column, and its resize zone is that edge plus or minus one.
*/
#include "grid/layout.h"

#include "grid/virtual_rows.h"

#include "grid/attributes.h"
#include "grid/library_state.h"
#include "grid/rows.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

bool HasHeadings() { return (gCurrentStyle & TSS_OWNERDEF) != 0; }
bool HasRowLabels() { return (gCurrentStyle & (TSS_ROWBUTTONS | TSS_ROWNUMBERS)) != 0; }

/* The heights of rows in order from one row on, down the grid (step 1) or up it (step -1).
   Layout and painting ask for every visible row, painting for every cell: the row store is
   looked up once for the walk rather than once a row. */
class RowHeights {
 public:
  // The row store's address is taken only when rows are held in memory (neither the TSS_VIRTUALMEM
  // style nor virtual rows); otherwise address_ stays null and every Next call falls back to
  // RowPixelHeight for that row.
  explicit RowHeights(int from, int step = 1) : row_(from), step_(step) {
    if (!(gCurrentStyle & TSS_VIRTUALMEM) && !gLockedRecord->virtualOn) address_ = RowAddress(from);
  }
  // Returns the current row's height and then moves row_ by step_. With an address, the last four
  // bytes of the row header hold an attribute head: a zero head or a height of zero or less gives
  // the grid's rowHeight. For example, a head whose height is 0, with rowHeight 18, returns 18.
  int Next() {
    TesselRecord* record = gLockedRecord;
    int row = row_;
    row_ += step_;
    if (!address_) return RowPixelHeight(row);
    uint32_t head = 0;
    // memcpy is used because the header offset need not be four-byte aligned.
    std::memcpy(&head, address_ + RowHeaderSize() - 4, 4);
    // Past either end of the store the rows have no heights of their own.
    const ptrdiff_t stride = static_cast<ptrdiff_t>(record->rowLength) * step_;
    // The address moves one rowLength in the walk's direction. Once row_ leaves [0, rowCount) it
    // becomes null, so later calls go through RowPixelHeight.
    address_ = row_ >= 0 && row_ < record->rowCount ? address_ + stride : nullptr;
    int own = head ? AttrHead(head)->height : 0;
    return own > 0 ? own : record->rowHeight;
  }

 private:
  int row_;
  int step_;
  const uint8_t* address_ = nullptr;
};

// Measures a line of the grid's font on the grid's screen DC. The record's font is selected only
// when one is set, and the previous object is put back before the DC is released. The result is
// the text height plus external leading plus one pixel.
int LineHeight() {
  TesselRecord* record = gLockedRecord;
  HDC dc = GetDC(gCurrentGrid);
  HGDIOBJ previous = record->font ? SelectObject(dc, record->font) : nullptr;
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  if (previous) SelectObject(dc, previous);
  ReleaseDC(gCurrentGrid, dc);
  return metrics.tmHeight + metrics.tmExternalLeading + 1;
}

void ComputeMetrics() {
  TesselRecord* record = gLockedRecord;
  int line = LineHeight();
  // The row height is kept at least 1 because ReadClientSize and the design-mode hit test divide
  // by it.
  record->rowHeight = std::max(1, record->fixedRowHeight ? record->fixedRowHeight : line);
  // Headings are headingLines text lines plus 4 pixels unless a fixed height is set; for example,
  // 2 lines of 16 give 36.
  if (!HasHeadings()) record->headingHeight = 0;
  else
    record->headingHeight =
        record->fixedHeadingHeight ? record->fixedHeadingHeight : record->headingLines * line + 4;
  // A width no message set is worked out again: row buttons follow the row height, which
  // changes when the font comes (a dialog's arrives after the grid is made).
  bool computed = record->rowLabelWidth == 0 || record->labelWidthFromRows;
  // The flag is set again only on the row-button branch. A width from row numbers or from a
  // message is therefore not recomputed on later calls, while a row-button width follows each new
  // row height.
  record->labelWidthFromRows = 0;
  if ((gCurrentStyle & TSS_ROWNUMBERS) && computed) {
    // Row numbers take ten base units, for example 80 pixels with a base unit of 8.
    record->rowLabelWidth = 10 * gBaseUnitX;
  } else if ((gCurrentStyle & TSS_ROWBUTTONS) && computed) {
    record->rowLabelWidth = record->rowHeight;
    record->labelWidthFromRows = 1;
  } else if (!HasRowLabels()) {
    // Without row buttons or numbers the label column takes no width. With labels and a width that
    // was set, the width is kept.
    record->rowLabelWidth = 0;
  }
  int total = record->rowLabelWidth;
  for (int c = 0; c < record->columnCount; ++c) {
    TesselColumn& column = gLockedColumns[c];
    // Negative widths are clamped to zero so that the column walks never move an edge to the left.
    if (column.width < 0) column.width = 0;
    if (!(column.flags & TSCS_HIDDEN)) total += column.width;
  }
  // totalWidth counts the label column plus every column that is not hidden, locked or scrolling;
  // RecomputeLastVisibleColumn compares it with clientWidth.
  record->totalWidth = total;
}

void ReadClientSize() {
  TesselRecord* record = gLockedRecord;
  RECT client{};
  GetClientRect(gCurrentGrid, &client);
  record->clientWidth = std::max<LONG>(0, client.right);
  record->clientHeight = std::max<LONG>(0, client.bottom);
  int below = record->clientHeight - record->headingHeight;
  // visibleRows counts whole rows of the default height below the headings. For example, a client
  // 200 high with headings 20 high and rows of 18 gives 180 / 18 = 10.
  record->visibleRows = below > 0 ? below / record->rowHeight : 0;
}

bool Scrolling(int column) { return !ColumnHidden(column) && !ColumnLocked(column); }

// The start is clamped at 0, so -1 scans from the first column. The function returns -1 when no
// scrolling column is found.
int NextScrollingFrom(int column) {
  for (int c = std::max(column, 0); c < gLockedRecord->columnCount; ++c)
    if (Scrolling(c)) return c;
  return -1;
}

// Returns the next visible locked column after column, or -1; passing -1 finds the first one.
int NextLockedAfter(int column) {
  for (int c = column + 1; c < gLockedRecord->columnCount; ++c)
    if (ColumnLocked(c) && !ColumnHidden(c)) return c;
  return -1;
}

bool Invalidate(const RECT& rect, bool erase) {
  TesselRecord* record = gLockedRecord;
  // With redraw off nothing is invalidated; paintDeferred records that a paint was due.
  if (!record->redrawOn) {
    record->paintDeferred = 1;
    return true;
  }
  InvalidateRect(gCurrentGrid, &rect, erase);
  return true;
}

}  // namespace

// The tests run in order, and each reads the bits the earlier ones left. For example,
// TSS_VIRTUALMEM drops TSS_MULTIROW before the row-button rule looks at it, so that rule never
// fires for a virtual-memory style.
DWORD NormalizeStyle(DWORD style) {
  DWORD low = style & 0xFFFF;
  if (low & TSS_MULTIROW) low &= ~static_cast<DWORD>(TSS_ROWSELECT);
  if (low & TSS_MULTICOL) low &= ~static_cast<DWORD>(TSS_COLSELECT);
  if (low & TSS_VIRTUALMEM) low &= ~static_cast<DWORD>(TSS_MULTIROW | TSS_LARGEDATA);
  if (low & 0x0300) low &= ~static_cast<DWORD>(0x0C00);
  if ((low & 0x0300) != TSS_ROWSELECT) low &= ~static_cast<DWORD>(0x8002);
  if (low & 0x8002) low &= ~static_cast<DWORD>(TSS_EDIT);
  if (!(low & 0x6000) && (low & TSS_MULTIROW) && (low & 0x0C04)) low |= TSS_ROWBUTTONS;
  if (!(low & 0x0030) && (low & TSS_MULTICOL) && (low & 0x0304)) low |= TSS_NUMBERS;
  return (style & 0xFFFF0000) | low;
}

// Order matters: ComputeMetrics sets the rowHeight and headingHeight that ReadClientSize divides
// and subtracts, and the visible ranges feed the scroll bars. Nothing happens when no record is
// locked.
void RecalcLayout() {
  TesselRecord* record = gLockedRecord;
  if (!record) return;
  ComputeMetrics();
  ReadClientSize();
  EnsureVirtualBuffer();
  RecomputeLastVisibleRow();
  RecomputeLastVisibleColumn();
  UpdateScrollBars();
}

bool ColumnHidden(int column) { return (gLockedColumns[column].flags & TSCS_HIDDEN) != 0; }
bool ColumnLocked(int column) { return (gLockedColumns[column].flags & TSCS_LOCKED) != 0; }

int FirstScrollingColumn() { return NextScrollingFrom(0); }

int LastScrollingColumn() {
  for (int c = gLockedRecord->columnCount - 1; c >= 0; --c)
    if (Scrolling(c)) return c;
  return -1;
}

// Visible locked columns always come first. Without any, the walk starts at leftColumn, or at the
// first scrolling column after it.
int FirstDisplayColumn() {
  int locked = NextLockedAfter(-1);
  return locked >= 0 ? locked : NextScrollingFrom(gLockedRecord->leftColumn);
}

// After the last locked column the walk jumps to leftColumn, so scrolling columns left of it are
// skipped. For example, with column 0 locked, leftColumn 3 and columns 3 and 4 scrolling, the walk
// goes 0, 3, 4.
int NextDisplayColumn(int column) {
  if (ColumnLocked(column)) {
    int locked = NextLockedAfter(column);
    return locked >= 0 ? locked : NextScrollingFrom(gLockedRecord->leftColumn);
  }
  return NextScrollingFrom(column + 1);
}

int LockedWidth() {
  int width = 0;
  for (int c = 0; c < gLockedRecord->columnCount; ++c)
    if (ColumnLocked(c) && !ColumnHidden(c)) width += gLockedColumns[c].width;
  return width;
}

int RowPixelHeight(int row) {
  // Under TSS_VIRTUALMEM every row has the default height; otherwise the row's own height is used
  // when it is positive.
  if (gCurrentStyle & TSS_VIRTUALMEM) return gLockedRecord->rowHeight;
  int own = RowOwnHeight(row);
  return own > 0 ? own : gLockedRecord->rowHeight;
}

int RowsPixelHeight(int from, int to) {
  int height = 0;
  RowHeights heights(from);
  for (int r = from; r < to; ++r) height += heights.Next();
  return height;
}

void RecomputeLastVisibleRow() {
  TesselRecord* record = gLockedRecord;
  // With virtual rows the visible range is just the buffered rows from topRow, and always includes
  // at least topRow itself.
  if (record->virtualOn) {
    record->lastVisibleRow = record->topRow + std::max(0, record->bufferedRows - 1);
    return;
  }
  if (record->rowCount == 0) {
    record->lastVisibleRow = 0;
    return;
  }
  // Walks down from topRow and moves on while at least one pixel is left below the current row.
  // The result is the last row that starts inside the area and may be cut off. For example, 50
  // pixels and rows of 20 give topRow + 2, of which 10 pixels show. The walk never goes past
  // rowCount - 1.
  int remaining = record->clientHeight - record->headingHeight;
  int row = record->topRow;
  RowHeights heights(row);
  while (row < record->rowCount - 1) {
    remaining -= heights.Next();
    if (remaining < 1) break;
    ++row;
  }
  record->lastVisibleRow = row;
}

// Walks up from row. The first row r that drives the remainder negative does not fit, so r + 1 is
// the top. For example, 50 pixels and rows of 20 return row - 1. min keeps row itself when even
// row alone is taller than the area, and 0 comes back when every row up to the first fits.
int TopRowShowingAtBottom(int row) {
  TesselRecord* record = gLockedRecord;
  int remaining = record->clientHeight - record->headingHeight;
  RowHeights heights(row, -1);
  for (int r = row; r >= 0; --r) {
    remaining -= heights.Next();
    if (remaining < 0) return std::min(r + 1, row);
  }
  return 0;
}

int LastFullyVisibleRow() {
  TesselRecord* record = gLockedRecord;
  int last = record->lastVisibleRow;
  // The last visible row counts as fully shown only if topRow is not above the top needed to show
  // it whole. Otherwise the row before it is taken, but never one above topRow.
  if (last > record->topRow && TopRowShowingAtBottom(last) > record->topRow) --last;
  return last;
}

void RecomputeLastVisibleColumn() {
  TesselRecord* record = gLockedRecord;
  // When everything fits, the last scrolling column counts as visible (0 when there is none).
  if (record->totalWidth <= record->clientWidth) {
    int last = LastScrollingColumn();
    record->lastVisibleColumn = static_cast<uint16_t>(last < 0 ? 0 : last);
    return;
  }
  int edge = record->rowLabelWidth;
  int last = -1;
  // Widths are added until the edge reaches clientWidth. Only scrolling columns are recorded, so
  // the last one may be partly shown. When only locked columns fit, leftColumn is used.
  for (int c = FirstDisplayColumn(); c >= 0; c = NextDisplayColumn(c)) {
    edge += gLockedColumns[c].width;
    if (!ColumnLocked(c)) last = c;
    if (edge >= record->clientWidth) break;
  }
  record->lastVisibleColumn = static_cast<uint16_t>(last < 0 ? record->leftColumn : last);
}

bool RowExtent(int row, int* top, int* bottom) {
  TesselRecord* record = gLockedRecord;
  if (row == TSROW_HEADING) {
    *top = 0;
    *bottom = record->headingHeight - 1;
    return true;
  }
  // Rows -10 and -11 run down to the bottom of the last visible row, starting from the top of the
  // window or from below the headings. With no rows they end at the heading's last pixel.
  if (row == -10 || row == -11) {
    int lastTop = 0, lastBottom = record->headingHeight - 1;
    if (record->rowCount > 0) RowExtent(record->lastVisibleRow, &lastTop, &lastBottom);
    *top = row == -10 ? 0 : record->headingHeight;
    *bottom = lastBottom;
    return true;
  }
  // A closed drop-down shows only its top row, one default height below the headings.
  if (record->dropDown && record->dropDownClosed) {
    if (row != record->topRow) return false;
    *top = record->headingHeight;
    *bottom = *top + record->rowHeight - 1;
    return true;
  }
  // In design mode an empty grid still lays out rows of the default height from topRow down, with
  // no limit at lastVisibleRow.
  bool designEmpty = record->designMode && record->rowCount == 0;
  if (!designEmpty && (row < 0 || row >= record->rowCount)) return false;
  if (row < record->topRow || (!designEmpty && row > record->lastVisibleRow)) return false;
  // For example, with headingHeight 20, topRow 5 and rows 5 and 6 each 18 high, row 7 starts at 56
  // and ends at 56 plus its own height minus 1.
  int y = record->headingHeight + (designEmpty ? (row - record->topRow) * record->rowHeight
                                               : RowsPixelHeight(record->topRow, row));
  *top = y;
  *bottom = y + (designEmpty ? record->rowHeight : RowPixelHeight(row)) - 1;
  return true;
}

bool ColumnExtent(int column, int* left, int* right) {
  TesselRecord* record = gLockedRecord;
  if (column == TSCOL_ROWLABEL) {
    *left = 0;
    *right = record->rowLabelWidth - 1;
    return true;
  }
  // Columns 0xFFF6 and 0xFFF5 run to the right edge of the last visible column, starting from 0 or
  // from after the label column.
  if (column == 0xFFF6 || column == 0xFFF5) {
    int lastLeft = 0, lastRight = record->rowLabelWidth - 1;
    ColumnExtent(record->lastVisibleColumn, &lastLeft, &lastRight);
    *left = column == 0xFFF6 ? 0 : record->rowLabelWidth;
    *right = lastRight;
    return true;
  }
  if (column < 0 || column >= record->columnCount) return false;
  // Locked columns are always on screen; scrolling ones must lie between leftColumn and
  // lastVisibleColumn.
  if (!ColumnLocked(column) && (column < record->leftColumn || column > record->lastVisibleColumn))
    return false;
  int x = record->rowLabelWidth;
  for (int c = FirstDisplayColumn(); c >= 0; c = NextDisplayColumn(c)) {
    if (c == column) {
      *left = x;
      *right = ColumnHidden(c) ? x : x + gLockedColumns[c].width - 1;
      return true;
    }
    x += gLockedColumns[c].width;
  }
  *left = *right = x;  // a hidden column takes no room
  return ColumnHidden(column);
}

int CellRect(int row, int column, bool inset, RECT* rect) {
  int top = 0, bottom = 0, left = 0, right = 0;
  if (!RowExtent(row, &top, &bottom)) return TSERR_BADROW;
  if (!ColumnExtent(column, &left, &right)) return TSERR_BADCOL;
  // The inset takes 2 pixels off the left and 3 off the right for text; for example, 100..179
  // becomes 102..176.
  if (inset) {
    left += 2;
    right -= 3;
  }
  // Right and bottom are the cell's last pixels, where its grid lines run.
  SetRect(rect, left, top, right, bottom);
  return 0;
}

bool IsColumnResizable(int column) {
  uint16_t flags =
      column == TSCOL_ROWLABEL ? gLockedRecord->labelColumnFlags : gLockedColumns[column].flags;
  // Hidden or fixed overrides any resize flag. Otherwise the column's own TSCS_RESIZE or the
  // grid-wide TSS_RESIZE allows resizing. The label column reads its flags from the record.
  if (flags & (TSCS_HIDDEN | TSCS_FIXED)) return false;
  return (flags & TSCS_RESIZE) || (gCurrentStyle & TSS_RESIZE);
}

bool IsRowResizable(int row) {
  int style = row == TSROW_HEADING ? gLockedRecord->headingRowStyle : RowStyleWord(row);
  // A style word of 2 forbids resizing and 1 allows it. Any other value follows TSXS_ROWRESIZE in
  // the extended style.
  if (style == 2) return false;
  return style == 1 || (gLockedRecord->exStyle & TSXS_ROWRESIZE);
}

bool IsCellEditable(int column) {
  uint16_t flags = gLockedColumns[column].flags;
  // Hidden or protected overrides any edit flag; otherwise the column's TSCS_EDIT or the grid's
  // TSS_EDIT allows editing.
  if (flags & (TSCS_HIDDEN | TSCS_PROTECT)) return false;
  return (flags & TSCS_EDIT) || (gCurrentStyle & TSS_EDIT);
}

namespace {

// The zone is edge - 1 to edge + 1, clamped at 0, so an edge at 0 gives 0..1.
bool OnEdge(int x, int edge) { return x >= std::max(0, edge - 1) && x <= edge + 1; }

/* The row a y hits and whether it is on that row's resizable bottom edge. */
void HitRow(int y, HitResult& hit, bool& rowResize) {
  TesselRecord* record = gLockedRecord;
  rowResize = false;
  hit.row = TS_NOWHERE_ROW;
  // In a closed drop-down everything from below the headings to the client bottom is the top row,
  // and there are no resize zones.
  if (record->dropDown && record->dropDownClosed) {
    if (y < record->headingHeight) hit.row = TSROW_HEADING;
    else if (y <= record->clientHeight) hit.row = record->topRow;
    return;
  }
  // The heading test runs first, so the heading's resize zone covers only headingHeight and
  // headingHeight + 1.
  if (y < record->headingHeight) {
    hit.row = TSROW_HEADING;
    return;
  }
  if (HasHeadings() && OnEdge(y, record->headingHeight) && IsRowResizable(TSROW_HEADING)) {
    hit.row = TSROW_HEADING;
    rowResize = true;
    return;
  }
  // With no rows, only design mode maps y to a row of the default height; otherwise the row stays
  // nowhere.
  if (record->rowCount == 0) {
    if (record->designMode)
      hit.row = record->topRow + (y - record->headingHeight) / record->rowHeight;
    return;
  }
  int edge = record->headingHeight;
  // The edge is tested before containment. With headings 20 high and a top row of 18, y from 37 to
  // 39 resizes that row when it can be resized. Below the last visible row, y hits nothing.
  for (int r = record->topRow; r <= record->lastVisibleRow; ++r) {
    edge += RowPixelHeight(r);
    if (OnEdge(y, edge) && IsRowResizable(r)) {
      hit.row = r;
      rowResize = true;
      return;
    }
    if (y <= edge) {
      hit.row = r;
      return;
    }
  }
}

void HitColumn(int x, HitResult& hit, bool& columnResize) {
  TesselRecord* record = gLockedRecord;
  columnResize = false;
  hit.column = TS_NOWHERE_COL;
  // The label column's edge is tested before its area only when labels are shown.
  if (HasRowLabels()) {
    if (OnEdge(x, record->rowLabelWidth) && IsColumnResizable(TSCOL_ROWLABEL)) {
      hit.column = TSCOL_ROWLABEL;
      columnResize = true;
      return;
    }
    if (x <= record->rowLabelWidth) {
      hit.column = TSCOL_ROWLABEL;
      return;
    }
  }
  int edge = record->rowLabelWidth;
  // The walk stops once an edge passes clientWidth, so x past the last shown column hits nothing.
  for (int c = FirstDisplayColumn(); c >= 0 && edge <= record->clientWidth;
       c = NextDisplayColumn(c)) {
    edge += gLockedColumns[c].width;
    // Only at or right of the edge (x = edge or edge + 1) does a run of zero-width columns after c
    // take the zone; the last resizable one in the run wins.
    if (OnEdge(x, edge) && x >= edge) {
      // Zero-width columns after c share its edge: at or right of it, theirs is the zone,
      // or a column dragged to nothing could never be widened again.
      int shared = -1;
      for (int n = NextDisplayColumn(c); n >= 0 && gLockedColumns[n].width == 0;
           n = NextDisplayColumn(n))
        if (IsColumnResizable(n)) shared = n;
      if (shared >= 0) {
        hit.column = shared;
        columnResize = true;
        return;
      }
    }
    if (OnEdge(x, edge) && IsColumnResizable(c)) {
      hit.column = c;
      columnResize = true;
      return;
    }
    if (x <= edge) {
      hit.column = c;
      return;
    }
  }
}

}  // namespace

HitResult HitTest(int x, int y) {
  HitResult hit{TSHT_NOWHERE, TS_NOWHERE_ROW, TS_NOWHERE_COL};
  // Nothing is hit without columns or without any displayed column.
  if (gLockedRecord->columnCount == 0 || FirstDisplayColumn() < 0) return hit;
  bool rowResize = false, columnResize = false;
  HitRow(y, hit, rowResize);
  HitColumn(x, hit, columnResize);
  // A column resize outranks a row resize where the zones meet. The label column gives
  // TSHT_ROWLABEL with any row, including the heading. A negative row other than nowhere gives
  // TSHT_HEADING.
  if (hit.row == TS_NOWHERE_ROW || hit.column == TS_NOWHERE_COL) hit.area = TSHT_NOWHERE;
  else if (columnResize) hit.area = TSHT_COLRESIZE;
  else if (rowResize) hit.area = TSHT_ROWRESIZE;
  else if (hit.column == TSCOL_ROWLABEL) hit.area = TSHT_ROWLABEL;
  else if (hit.row >= 0) hit.area = TSHT_CELL;
  else hit.area = TSHT_HEADING;
  return hit;
}

void InvalidateWholeGrid(bool erase) {
  if (!gLockedRecord->redrawOn) {
    gLockedRecord->paintDeferred = 1;
    return;
  }
  InvalidateRect(gCurrentGrid, nullptr, erase);
}

void InvalidateDataArea() {
  TesselRecord* record = gLockedRecord;
  // The band is left unerased.
  RECT below{0, record->headingHeight, record->clientWidth, record->clientHeight};
  Invalidate(below, false);
}

int InvalidateGridRow(int row) {
  TesselRecord* record = gLockedRecord;
  int top = 0, bottom = 0;
  if (!RowExtent(row, &top, &bottom)) return TSERR_BADROW;
  // RowExtent's bottom is inclusive, so one is added for the exclusive RECT bottom; the band spans
  // the client width.
  RECT band{0, top, record->clientWidth, bottom + 1};
  Invalidate(band, false);
  return 0;
}

int InvalidateGridColumn(int column) {
  TesselRecord* record = gLockedRecord;
  int left = 0, right = 0;
  if (!ColumnExtent(column, &left, &right)) return TSERR_BADCOL;
  // The column's right edge is made exclusive in the same way; the band spans the client height.
  RECT band{left, 0, right + 1, record->clientHeight};
  Invalidate(band, false);
  return 0;
}

int InvalidateGridCell(int row, int column) {
  RECT cell;
  int result = CellRect(row, column, false, &cell);
  if (result < 0) return result;
  // CellRect's right and bottom are the cell's last pixels, so each grows by one to cover them and
  // the cell's grid lines.
  cell.right += 1;
  cell.bottom += 1;
  Invalidate(cell, false);
  return 0;
}

LRESULT OnGetVisibleRows() {
  TesselRecord* record = gLockedRecord;
  if (record->rowCount == 0) return 0;
  // Counts from topRow to the last fully shown row; for example, top 10 and last full row 24 give
  // 15.
  return LastFullyVisibleRow() - record->topRow + 1;
}

LRESULT OnGetVisibleCols() {
  TesselRecord* record = gLockedRecord;
  int locked = 0;
  for (int c = 0; c < record->columnCount; ++c)
    if (ColumnLocked(c) && !ColumnHidden(c)) ++locked;
  int first = FirstScrollingColumn();
  if (first < 0) return locked;
  int last = record->lastVisibleColumn;
  int left = 0, right = 0;
  // A cut-off last scrolling column is not counted, unless it is leftColumn itself. For example,
  // with 2 locked columns, leftColumn 3 and column 8 cut off, the count is 3..7, which gives 5 + 2
  // = 7.
  if (last > record->leftColumn && ColumnExtent(last, &left, &right) &&
      right >= record->clientWidth)
    --last;
  return last - record->leftColumn + 1 + locked;
}

LRESULT OnSetDefRowHeight(WPARAM height) {
  // The value is read as signed 32 bits so that a negative height is refused. Larger values are
  // capped at 32767, and 0 returns to the font-based height in ComputeMetrics.
  long pixels = static_cast<long>(static_cast<int32_t>(height));
  if (pixels < 0) return TSERR_BADWIDTH;
  gLockedRecord->fixedRowHeight = static_cast<int32_t>(std::min(pixels, 32767L));
  RecalcLayout();
  InvalidateWholeGrid(true);
  return 0;
}

LRESULT OnSetVAlign(WPARAM align) {
  // Only the bits in mask 12 are kept.
  gLockedRecord->verticalAlign = static_cast<int32_t>(align & 12);
  RecalcLayout();
  InvalidateWholeGrid(true);
  return 0;
}

LRESULT OnSetGridColor(COLORREF color) {
  gLockedRecord->gridLineColor = color;
  InvalidateWholeGrid(true);
  return 0;
}

LRESULT OnInvalidateRow(LPARAM row) { return InvalidateGridRow(static_cast<int>(row)); }

LRESULT OnInvalidateCol(WPARAM column) {
  TesselRecord* record = gLockedRecord;
  // The unsigned compare refuses any index at or past columnCount before the cast to int.
  if (column >= record->columnCount) return TSERR_BADCOL;
  return InvalidateGridColumn(static_cast<int>(column));
}

LRESULT OnInvalidateCell(WPARAM column, LPARAM row) {
  // Only the low word of wParam is taken as the column.
  int target = static_cast<int>(column & 0xFFFF);
  return InvalidateGridCell(static_cast<int>(row), target);
}

LRESULT OnRedraw() {
  RecalcLayout();
  InvalidateWholeGrid(true);
  return 0;
}

/*
** Grid input. Every notification may delete rows, reset or destroy the grid: after each
** one the handler checks that the grid still holds its record and that the cell it works
** on still exists before going on.
*/
#include "grid/grid_input.h"

#include "grid/grid_clipboard.h"
#include "grid/column_selection.h"
#include "grid/design_mouse.h"
#include "grid/dropdown.h"
#include "grid/editing.h"
#include "grid/layout.h"
#include "grid/library_state.h"
#include "grid/resize_tracking.h"
#include "grid/virtual_rows.h"
#include "grid/navigation.h"
#include "grid/rows.h"
#include "grid/selection.h"

#include <algorithm>

namespace {

// Owner: grid.
bool gSelectionDrag = false;
// This is the last point a selection drag acted on. It is reset to -32768 at each drag start, so
// the first move is never mistaken for a repeat.
POINT gDragPoint{-32768, -32768};

// GetKeyState sets the high bit while the key is held down.
bool Pressed(int key) { return (GetKeyState(key) & 0x8000) != 0; }
bool RowStyle() { return (gCurrentStyle & (TSS_ROWSELECT | TSS_MULTIROW)) != 0; }
bool Multiple() { return (gCurrentStyle & TSS_MULTIROW) != 0; }

bool HasEditableColumns() {
  for (int c = 0; c < gLockedRecord->columnCount; ++c)
    if (IsCellEditable(c)) return true;
  return false;
}

// A visible locked column is preferred, then the first visible column, then column 0.
int FirstColumn() {
  for (int c = 0; c < gLockedRecord->columnCount; ++c)
    if (ColumnLocked(c) && !ColumnHidden(c)) return c;
  for (int c = 0; c < gLockedRecord->columnCount; ++c)
    if (!ColumnHidden(c)) return c;
  return 0;
}

// Hidden columns are skipped. When no visible column lies that way, the column itself comes back,
// and callers compare against it to detect the edge.
int StepColumn(int column, int step) {
  for (int c = column + step; c >= 0 && c < gLockedRecord->columnCount; c += step)
    if (!ColumnHidden(c)) return c;
  return column;
}

/* Moves to the cell, keeps it visible; false when the grid went away meanwhile. */
bool MoveTo(int row, int column) {
  // The handle is taken before any call that may notify, because GridStillLocked checks against it
  // to learn whether the grid was reset or destroyed.
  HGLOBAL handle = gLockedHandle;
  TesselRecord* record = gLockedRecord;
  // On an empty grid rowCount - 1 is -1, so std::max keeps the upper bound at 0 and std::clamp
  // stays valid.
  row = std::clamp(row, 0, std::max(0, record->rowCount - 1));
  column = std::clamp(column, 0, std::max(0, record->columnCount - 1));
  if (row != record->currentRow || column != record->currentColumn) SetCurrentCell(row, column);
  if (!GridStillLocked(handle)) return false;
  // gLockedRecord is read again after the check, because SetCurrentCell may have replaced the
  // record.
  EnsureVisible(gLockedRecord->currentRow, gLockedRecord->currentColumn);
  return GridStillLocked(handle);
}

// largest is the top row at which the last row shows at the bottom. -1 tells PageDown there is
// nowhere further to scroll.
int PageDownTarget() {
  TesselRecord* record = gLockedRecord;
  int largest = TopRowShowingAtBottom(record->rowCount - 1);
  if (record->topRow >= largest) return -1;  // the last page shows already
  // The last visible row becomes the new top, but never past largest.
  return std::min(record->lastVisibleRow, largest);
}

void PageDown() {
  TesselRecord* record = gLockedRecord;
  HGLOBAL handle = gLockedHandle;
  int top = PageDownTarget();
  if (top < 0) {
    // On the last page, only the current cell moves, down to the last visible row.
    MoveTo(record->lastVisibleRow, record->currentColumn);
    return;
  }
  SetTopRow(top);
  if (GridStillLocked(handle)) MoveTo(top, gLockedRecord->currentColumn);
}

void PageUp() {
  TesselRecord* record = gLockedRecord;
  HGLOBAL handle = gLockedHandle;
  if (record->topRow == 0) {
    MoveTo(0, record->currentColumn);
    return;
  }
  // The new top is chosen so that the row just above the old top shows at the bottom.
  int top = TopRowShowingAtBottom(record->topRow - 1);
  SetTopRow(top);
  if (GridStillLocked(handle)) MoveTo(top, gLockedRecord->currentColumn);
}

/* Ctrl+Page Down and Up: the left column moves by the fully visible scrolling columns (at
   least one), and the current cell with it. */
void PageColumns(int direction) {
  HGLOBAL handle = gLockedHandle;
  // The scroll comes first; then a scrolling current column that fell outside the new view is
  // pulled to its nearer edge. Locked columns stay put.
  OnHorizontalScroll(direction > 0 ? SB_PAGERIGHT : SB_PAGELEFT, 0);
  if (!GridStillLocked(handle)) return;
  TesselRecord* record = gLockedRecord;
  int column = record->currentColumn;
  if (!ColumnLocked(column) && column < record->leftColumn) column = record->leftColumn;
  else if (!ColumnLocked(column) && column > record->lastVisibleColumn)
    column = record->lastVisibleColumn;
  if (direction > 0 && !ColumnLocked(column)) column = std::max<int>(column, record->leftColumn);
  MoveTo(record->currentRow, column);
}

/* Down on the last row of a grid that adds rows: an empty row at the end, once the last
   row holds data. */
bool AutoInsertRow() {
  // Besides the style, the grid must not be virtual, must have an editable column, and must have
  // data in its last row. That last condition stops repeated Down presses from stacking up empty
  // rows.
  TesselRecord* record = gLockedRecord;
  if (!(record->exStyle & TSXS_AUTOINSERT) || record->virtualOn || !HasEditableColumns() ||
      !LastRowHasData())
    return false;
  HGLOBAL handle = gLockedHandle;
  // The cursor is set to the append position before the insert, so the new row lands at the end.
  SendMessage(gCurrentGrid, TSM_SETCURSOR, 0, TSROW_APPEND);
  SendMessage(gCurrentGrid, TSM_INSERTROW, 0, 0);
  // true is returned even if the grid went away, so StepRow does not go on to move.
  if (!GridStillLocked(handle)) return true;
  MoveTo(gLockedRecord->rowCount - 1, gLockedRecord->currentColumn);
  return true;
}

/* Up and Down; with Shift in multiple selection the row moved onto takes the state of the
   row left. */
void StepRow(int step, bool shift) {
  TesselRecord* record = gLockedRecord;
  HGLOBAL handle = gLockedHandle;
  int from = record->currentRow;
  // Only a plain Down on the last row tries to add a row. Shift+Down falls through and extends the
  // selection instead.
  if (step > 0 && !shift && from == record->rowCount - 1 && AutoInsertRow()) return;
  int to = std::clamp(from + step, 0, record->rowCount - 1);
  if (!MoveTo(to, record->currentColumn)) return;
  if (shift && Multiple() && to != from && GridStillLocked(handle)) {
    // The anchor follows to the new row, and the new row takes the selection state of the row
    // left.
    gLockedRecord->anchorRow = to;
    SetRowSelection(to, RowSelectedFlag(from), true);
  }
}

void SelectByKey(bool shift, bool ctrl) {
  TesselRecord* record = gLockedRecord;
  // With no modifier, Space acts as Shift in row styles and as Ctrl in column styles. In any other
  // style it does nothing.
  if (!shift && !ctrl) {
    if (RowStyle()) shift = true;
    else if (SingleColumnStyle() || MultipleColumnStyle()) ctrl = true;
    else return;
  }
  if (!shift) {
    if (MultipleColumnStyle()) {
      record->anchorColumn = record->currentColumn;
      // Multiple column selection toggles the current column and anchors there. Single column
      // selection asks the grid to select it.
      SetColumnSelection(record->currentColumn, !ColumnSelected(record->currentColumn));
    } else if (SingleColumnStyle()) {
      SendMessage(gCurrentGrid, TSM_SELECTCOL, record->currentColumn, 1);
    }
    return;
  }
  if (Multiple()) {
    record->anchorRow = record->currentRow;
    // Multiple row selection toggles the current row's flag and anchors there.
    SetRowSelection(record->currentRow, !RowSelectedFlag(record->currentRow), true);
  } else if (gCurrentStyle & TSS_ROWSELECT) {
    SendMessage(gCurrentGrid, TSM_SELECTROW, 1, record->currentRow);
  }
}

bool Movement(int key, bool shift, bool ctrl) {
  TesselRecord* record = gLockedRecord;
  // A virtual grid takes unshifted movement keys itself first. Shifted ones always go through the
  // normal path below.
  if (VirtualActive() && !shift && VirtualMovementKey(key, ctrl)) return true;
  int row = record->currentRow, column = record->currentColumn;
  switch (key) {
    case VK_UP:
      if (ctrl) MoveTo(record->topRow, column);
      else StepRow(-1, shift);
      return true;
    case VK_DOWN:
      if (ctrl) MoveTo(LastFullyVisibleRow(), column);
      else StepRow(1, shift);
      return true;
    case VK_LEFT:
    case VK_RIGHT: {
      // Ctrl+Left goes to FirstColumn and Ctrl+Right to the last visible column. Plain Left and
      // Right step past hidden columns.
      int to = key == VK_LEFT ? (ctrl ? FirstColumn() : StepColumn(column, -1))
                              : (ctrl ? std::max(0, static_cast<int>(record->lastVisibleColumn))
                                      : StepColumn(column, 1));
      HGLOBAL handle = gLockedHandle;
      // If the grid went away during the move, the key still counts as used.
      if (!MoveTo(row, to)) return true;
      // With Shift in multiple column selection the column moved onto takes the state of the
      // column left.
      if (shift && MultipleColumnStyle() && to != column && GridStillLocked(handle)) {
        gLockedRecord->anchorColumn = to;
        SetColumnSelection(to, ColumnSelected(column));
      }
      return true;
    }
    case VK_NEXT:
      if (ctrl) PageColumns(1);
      else PageDown();
      return true;
    case VK_PRIOR:
      if (ctrl) PageColumns(-1);
      else PageUp();
      return true;
    case VK_HOME: {
      HGLOBAL handle = gLockedHandle;
      // Home first scrolls back to the first scrolling column, so moving to a locked FirstColumn
      // does not leave the view scrolled.
      SetLeftColumn(std::max(0, FirstScrollingColumn()));
      if (GridStillLocked(handle)) MoveTo(ctrl ? 0 : row, FirstColumn());
      return true;
    }
    case VK_END:
      MoveTo(ctrl ? record->rowCount - 1 : row, std::max(0, LastScrollingColumn()));
      return true;
    case VK_SPACE:
      // Shift+Ctrl+Space selects nothing but is still used up.
      if (!(shift && ctrl)) SelectByKey(shift, ctrl);
      return true;
    default: return false;
  }
}

/* Begins editing the current cell and hands the editor the key or character that began it. */
void BeginAndPost(UINT message, WPARAM value) {
  HGLOBAL handle = gLockedHandle;
  // A nonzero BeginCellEdit result means no editor. The key is posted rather than sent, so it
  // reaches the editor through its queue after this returns.
  if (BeginCellEdit() != 0 || !GridStillLocked(handle)) return;
  if (HWND editor = gLockedRecord->editorWindow) PostMessage(editor, message, value, 0);
}

bool IsCheckBoxColumn(int column) {
  return column < gLockedRecord->columnCount && gLockedColumns[column].type == TST_CHECKBOX;
}

void SpaceOnEditableGrid() {
  TesselRecord* record = gLockedRecord;
  int column = record->currentColumn;
  if (column >= record->columnCount || !IsCellEditable(column)) return;
  // A check box toggles in place; it never opens an editor.
  if (IsCheckBoxColumn(column)) ToggleCheckBox(record->currentRow, column);
  else BeginAndPost(WM_CHAR, ' ');
}

/* The characters the accept and cancel keys type: Enter's 13, Escape's 27; function keys
   type none. */
bool IsEndKeyCharacter(WPARAM character) {
  // Only editKeys[1] and [2] are checked here. editKeys[0] is the begin-edit key that OnTesselKey
  // matches.
  for (int k = 1; k <= 2; ++k) {
    uint32_t key = gLockedRecord->editKeys[k];
    if ((key == VK_RETURN && character == 13) || (key == VK_ESCAPE && character == 27)) return true;
  }
  return false;
}

bool TypedCharacter(WPARAM character) {
  TesselRecord* record = gLockedRecord;
  // Tab is not used, so it stays with the dialog.
  if (character == '\t') return false;
  if (record->editing || record->columnCount == 0 || record->rowCount == 0) return false;
  // Space, the end-key characters and Ctrl combinations are used up without starting an edit.
  // Space is acted on at WM_KEYDOWN by SpaceOnEditableGrid, and the Ctrl keys by ClipboardKey.
  if (character == ' ' || IsEndKeyCharacter(character) || Pressed(VK_CONTROL)) return true;
  int column = record->currentColumn;
  // A read-only or check-box cell swallows the character.
  if (column >= record->columnCount || !IsCellEditable(column) || IsCheckBoxColumn(column))
    return true;
  BeginAndPost(WM_CHAR, character);
  return true;
}

bool AltArrow(WPARAM key) {
  TesselRecord* record = gLockedRecord;
  if (key != VK_UP && key != VK_DOWN) return false;
  // If a drop-down is open, either Alt+arrow closes it, whatever the cell.
  if (record->dropDown) {
    ToggleDropDown();
    return true;
  }
  if (record->editing || record->rowCount == 0 || !ColumnHasListItems(record->currentColumn))
    return false;
  if (!ColumnOpensEditor(record->currentColumn)) return false;
  HGLOBAL handle = gLockedHandle;
  if (BeginCellEdit() != 0 || !GridStillLocked(handle)) return true;
  // The editor's list drops at once: the key is the editor's Alt+Down.
  if (HWND editor = gLockedRecord->editorWindow) SendMessage(editor, WM_SYSKEYDOWN, key, 0);
  return true;
}

bool TabKey() {
  TesselRecord* record = gLockedRecord;
  bool ctrl = Pressed(VK_CONTROL);
  // With TSXS_TABCELLS, plain Tab moves between cells and Ctrl+Tab is left to the dialog. Without
  // it the roles swap.
  bool cells = (record->exStyle & TSXS_TABCELLS) ? !ctrl : ctrl;
  if (!cells) return false;  // the dialog's
  if (Pressed(VK_SHIFT)) PreviousCell();
  else NextCell();
  return true;
}

bool ClipboardKey(int key, bool ctrl) {
  if (!ctrl) return false;
  switch (key) {
    case 'C': CopyCells(false); return true;
    case 'X': CopyCells(true); return true;
    case 'V': PasteCells(); return true;
    default: return false;
  }
}

bool OnListButton(const HitResult& hit, int x) {
  RECT cell{};
  if (CellRect(hit.row, hit.column, false, &cell) != 0) return false;
  // The list button is taken as the rightmost 14 pixels of the cell, right edge included.
  return x >= cell.right - 14 && x <= cell.right;
}

/* A plain click on an editable check box toggles it; on a list column's button it opens
   the editor with its list dropped. True when the click was used so. */
bool CellClickEdits(const HitResult& hit, int x) {
  HGLOBAL handle = gLockedHandle;
  if (IsCheckBoxColumn(hit.column)) {
    // A click on a read-only check box is not used here, so LeftButtonDown goes on with its normal
    // selection handling.
    if (!IsCellEditable(hit.column)) return false;
    ToggleCheckBox(hit.row, hit.column);
    return true;
  }
  if (!ColumnHasListItems(hit.column) || !ColumnOpensEditor(hit.column) || !OnListButton(hit, x))
    return false;
  // The click counts as used even if editing did not begin.
  if (BeginCellEdit() == 0 && GridStillLocked(handle)) ToggleEditList();
  return true;
}

/* A click on a heading in a column-selection style: a column drag begins there. */
void HeadingClick(int column, bool ctrl) {
  TesselRecord* record = gLockedRecord;
  HGLOBAL handle = gLockedHandle;
  bool columnStyle = SingleColumnStyle() || MultipleColumnStyle();
  // Outside the column styles, a heading click moves to that column, and only when something is
  // editable.
  if (!columnStyle) {
    if (HasEditableColumns()) MoveTo(record->currentRow, column);
    return;
  }
  (void)ctrl;
  SetCapture(gCurrentGrid);
  gSelectionDrag = true;
  gDragPoint = POINT{-32768, -32768};
  // A grid with editable cells keeps its row; a read-only one moves to the top row.
  int row = HasEditableColumns() ? record->currentRow : record->topRow;
  if (row != record->currentRow || column != record->currentColumn) SetCurrentCell(row, column);
  if (!GridStillLocked(handle)) return;
  if (MultipleColumnStyle()) {
    gLockedRecord->anchorColumn = column;
    SetColumnSelection(column, !ColumnSelected(column));
  } else {
    SendMessage(gCurrentGrid, TSM_SELECTCOL, static_cast<WPARAM>(column), 1);
  }
}

/* A column drag: beyond the left or right edge the columns scroll, and the column under the
   mouse extends the selection. */
void DragColumnsTo(int x) {
  TesselRecord* record = gLockedRecord;
  HGLOBAL handle = gLockedHandle;
  // Beyond the right edge the columns scroll one to the right; left of the row labels they scroll
  // one to the left. Each reported move scrolls at most one step.
  if (x >= record->clientWidth && record->lastVisibleColumn + 1 < record->columnCount)
    SetLeftColumn(std::min<int>(record->columnCount - 1, record->leftColumn + 1));
  else if (x < record->rowLabelWidth && record->leftColumn > 0)
    SetLeftColumn(record->leftColumn - 1);
  if (!GridStillLocked(handle)) return;
  record = gLockedRecord;
  // x is clamped into the column area and hit-tested halfway down the heading, so the column at
  // the nearer edge is found even while the pointer is outside.
  int clamped = std::clamp(x, record->rowLabelWidth,
                           std::max(record->rowLabelWidth, record->clientWidth - 1));
  int column = HitTest(clamped, std::max(0, record->headingHeight / 2)).column;
  if (column < 0 || column >= record->columnCount) return;
  if (MultipleColumnStyle()) {
    int anchor = record->anchorColumn;
    if (anchor < 0 || anchor >= record->columnCount) return;
    // The range out to the column under the mouse takes the anchor column's state. The anchor is
    // then written back, so later moves extend from the same column.
    SelectColumnRange(column, ColumnSelected(anchor));
    if (GridStillLocked(handle)) gLockedRecord->anchorColumn = anchor;
  } else if (column != record->currentColumn) {
    SetCurrentCell(record->currentRow, column);
  }
}

/* A click on a row label in a row-selection style: the drag begins there. */
void RowLabelClick(int row) {
  TesselRecord* record = gLockedRecord;
  HGLOBAL handle = gLockedHandle;
  if (!RowStyle()) {
    if (HasEditableColumns()) MoveTo(row, record->currentColumn);
    return;
  }
  SetCapture(gCurrentGrid);
  gSelectionDrag = true;
  gDragPoint = POINT{-32768, -32768};
  // A read-only grid moves to the first scrolling column; a grid with editable cells keeps its
  // current column.
  int column = HasEditableColumns() ? record->currentColumn : std::max(0, FirstScrollingColumn());
  if (row != record->currentRow || column != record->currentColumn) SetCurrentCell(row, column);
  if (!GridStillLocked(handle)) return;
  if (Multiple()) {
    gLockedRecord->anchorRow = row;
    SetRowSelection(row, !RowSelectedFlag(row), true);
  }
}

bool LeftButtonDown(WPARAM keys, int x, int y) {
  HGLOBAL handle = gLockedHandle;
  TesselRecord* record = gLockedRecord;
  HitResult hit = HitTest(x, y);
  // notifyArea is set before notifying, so the parent can read which area was hit.
  record->notifyArea = hit.area;
  // A nonzero reply from the parent means it took the click.
  if (NotifyParentAt(TSN_LBUTTONDOWN, hit.row, hit.column) != 0) return true;
  if (!GridStillLocked(handle)) return true;
  record = gLockedRecord;
  if (record->editing) {
    // While editing, a click on the current cell's list button only toggles the editor's list.
    if (hit.area == TSHT_CELL && hit.row == record->currentRow &&
        hit.column == record->currentColumn && ColumnHasListItems(hit.column) &&
        OnListButton(hit, x)) {
      ToggleEditList();
      return true;
    }
    // Without TSXS_CLICKENDSEDIT, focus goes back to the editor and the click is otherwise
    // ignored.
    if (!(record->exStyle & TSXS_CLICKENDSEDIT)) {
      SetFocus(record->editorWindow);
      return true;
    }
    EndCellEdit(true);
    if (!GridStillLocked(handle)) return true;
    // The hit is tested again, because ending the edit may have changed the rows or layout.
    hit = HitTest(x, y);
  }
  SetFocus(gCurrentGrid);
  if (!GridStillLocked(handle)) return true;
  bool shift = (keys & MK_SHIFT) != 0, ctrl = (keys & MK_CONTROL) != 0;
  // A Shift+Ctrl click is swallowed.
  if (shift && ctrl) return true;
  if (hit.area == TSHT_CELL) {
    // A Shift click on a cell in a row style starts a row drag at that row.
    if (shift && RowStyle()) {
      RowLabelClick(hit.row);
      return true;
    }
    bool columnStyle = SingleColumnStyle() || MultipleColumnStyle();
    // In a column style, a Ctrl click, or a Shift click when no row style is set, begins a column
    // drag from that cell's column.
    if (columnStyle && (ctrl || (shift && !RowStyle()))) {
      HeadingClick(hit.column, ctrl);
      return true;
    }
    SetCurrentCell(hit.row, hit.column);
    if (!GridStillLocked(handle)) return true;
    if (!shift && !ctrl && CellClickEdits(hit, x)) return true;
    if (!GridStillLocked(handle)) return true;
    // A plain click selects the row in single selection; multiple selection leaves the
    // row's flag to Shift clicks and the row buttons.
    if ((gCurrentStyle & TSS_ROWSELECT) && !gLockedRecord->columnSelectionMode)
      RowLabelClick(hit.row);
    else if ((gCurrentStyle & TSS_COLSELECT) && gLockedRecord->columnSelectionMode)
      HeadingClick(hit.column, false);
    return true;
  }
  // A row-label click without Ctrl starts a row selection or moves to that row.
  if (hit.area == TSHT_ROWLABEL && hit.row >= 0 && !ctrl) {
    RowLabelClick(hit.row);
    return true;
  }
  if (hit.area == TSHT_COLRESIZE || hit.area == TSHT_ROWRESIZE) {
    BeginResize(hit, x, y);
    return true;
  }
  // A heading click starts a column selection unless Shift is held.
  if (hit.area == TSHT_HEADING && hit.column >= 0 && hit.column < gLockedRecord->columnCount &&
      !shift) {
    HeadingClick(hit.column, ctrl);
    return true;
  }
  return true;
}

void DragTo(int y) {
  TesselRecord* record = gLockedRecord;
  HGLOBAL handle = gLockedHandle;
  // Below the client area the rows scroll down one; above the cells they scroll up one. Each call
  // moves one row.
  if (y >= record->clientHeight && record->lastVisibleRow < record->rowCount - 1) {
    SetTopRow(record->topRow + 1);
  } else if (y < record->headingHeight && record->topRow > 0) {
    SetTopRow(record->topRow - 1);
  }
  if (!GridStillLocked(handle)) return;
  record = gLockedRecord;
  int row = -1;
  int clampedY = std::clamp(y, record->headingHeight,
                            std::max(record->headingHeight, record->clientHeight - 1));
  // Outside the cell area, the edge row of the view is used. Inside it, the row is hit-tested
  // halfway across the row labels.
  if (y >= record->clientHeight) row = record->lastVisibleRow;
  else if (y < record->headingHeight) row = record->topRow;
  else row = HitTest(std::max(0, record->rowLabelWidth / 2), clampedY).row;
  if (row < 0 || row >= record->rowCount) return;
  if (Multiple()) {
    int anchor = record->anchorRow;
    if (anchor < 0 || anchor >= record->rowCount) return;
    bool state = RowSelectedFlag(anchor);
    SelectRowRange(row, state);
    // The anchor is put back after the range is set, so the drag keeps extending from the same
    // row.
    if (GridStillLocked(handle)) gLockedRecord->anchorRow = anchor;
  } else if (row != record->currentRow) {
    SetCurrentCell(row, record->currentColumn);
  }
}

void MouseMove(int x, int y) {
  TesselRecord* record = gLockedRecord;
  // While an edit is open and clicks do not end it, mouse moves are ignored.
  if (record->editing && !(record->exStyle & TSXS_CLICKENDSEDIT)) return;
  if (Resizing()) {
    TrackResize(x, y);
    return;
  }
  if (gSelectionDrag && GetCapture() == gCurrentGrid) {
    SetCursor(gArrowCursor ? gArrowCursor : LoadCursor(nullptr, IDC_ARROW));
    // A move reported again at the same point (scrolling under a captured mouse makes one)
    // must not scroll a second step.
    if (x == gDragPoint.x && y == gDragPoint.y) return;
    gDragPoint = POINT{x, y};
    if (record->columnSelectionMode) DragColumnsTo(x);
    else DragTo(y);
    return;
  }
  // Outside a drag or resize, the cursor shape follows whatever is under the pointer.
  SetCursor(CursorForHit(HitTest(x, y)));
}

bool NotifyMouse(int code, int x, int y) {
  HitResult hit = HitTest(x, y);
  gLockedRecord->notifyArea = hit.area;
  return NotifyParentAt(code, hit.row, hit.column) != 0;
}

bool LeftDoubleClick(int x, int y) {
  HGLOBAL handle = gLockedHandle;
  HitResult hit = HitTest(x, y);
  gLockedRecord->notifyArea = hit.area;
  if (NotifyParentAt(TSN_LBUTTONDBLCLK, hit.row, hit.column) != 0) return true;
  if (!GridStillLocked(handle)) return true;
  // A double click the parent did not take goes to the design column setup for the area and column
  // hit.
  OpenDesignColumnSetup(hit.area, hit.column);
  return true;
}

}  // namespace

void EndMouseTracking() {
  // Any resize is ended with false, and a selection drag gives up capture and frees the cursor's
  // clip.
  if (Resizing()) EndResize(false);
  if (!gSelectionDrag) return;
  gSelectionDrag = false;
  if (GetCapture() == gCurrentGrid) ReleaseCapture();
  ClipCursor(nullptr);
}

bool OnTesselKey(UINT message, WPARAM key, LPARAM) {
  TesselRecord* record = gLockedRecord;
  HGLOBAL handle = gLockedHandle;
  if (message == WM_CHAR) return TypedCharacter(key);
  if (message == WM_SYSKEYDOWN) return AltArrow(key);
  if (message != WM_KEYDOWN) return false;
  if (record->editing || record->columnCount == 0) return false;
  // The key goes to the parent through userData. The parent may replace it, and the value read
  // back at handled is what is acted on.
  record->userData = static_cast<int32_t>(key);
  if (NotifyParentAt(TSN_KEYDOWN, record->currentRow, record->currentColumn) != 0) return true;
  if (!GridStillLocked(handle)) return true;
  record = gLockedRecord;
  int handled = record->userData;
  if (record->rowCount == 0) return false;
  // An owner's key is no row number: it may lie past the rows counted.
  bool keyed = VirtualActive() && record->ownerFetch;
  // The current row is pulled back inside the rows, except for an owner-keyed virtual grid.
  if (record->currentRow >= record->rowCount && !keyed) record->currentRow = record->rowCount - 1;
  // A zero key never matches editKeys[0], so it cannot begin an edit.
  if (handled != 0 && static_cast<uint32_t>(handled) == record->editKeys[0]) {
    if (ColumnOpensEditor(record->currentColumn)) BeginCellEdit();
    return true;
  }
  if (handled == VK_TAB) return TabKey();
  // Enter and Escape are not used, so the dialog can accept or cancel.
  if (handled == VK_RETURN || handled == VK_ESCAPE) return false;  // the dialog's
  if (ClipboardKey(handled, Pressed(VK_CONTROL))) return true;
  if (handled == VK_F4) {
    if (ColumnHasListItems(record->currentColumn) && ColumnOpensEditor(record->currentColumn))
      BeginAndPost(WM_KEYDOWN, VK_F4);
    return true;
  }
  // A plain Space on a grid with editable cells edits or toggles the current cell. Otherwise Space
  // falls through to Movement, where it selects.
  if (handled == VK_SPACE && !Pressed(VK_SHIFT) && !Pressed(VK_CONTROL) && HasEditableColumns()) {
    SpaceOnEditableGrid();
    return true;
  }
  return Movement(handled, Pressed(VK_SHIFT), Pressed(VK_CONTROL));
}

bool OnTesselMouse(UINT message, WPARAM keys, int x, int y) {
  switch (message) {
    case WM_LBUTTONDOWN: return LeftButtonDown(keys, x, y);
    case WM_MOUSEMOVE: MouseMove(x, y); return true;
    case WM_LBUTTONUP:
      // Button up ends a resize with true; otherwise it ends any selection drag.
      if (Resizing()) EndResize(true);
      else EndMouseTracking();
      return true;
    case WM_LBUTTONDBLCLK: return LeftDoubleClick(x, y);
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      // In design mode each right press (a quick second one included) takes or gives back
      // the design-time mouse instead of notifying.
      if (gLockedRecord->designMode) {
        ToggleDesignMouse();
        return true;
      }
      return NotifyMouse(message == WM_RBUTTONDOWN ? TSN_RBUTTONDOWN : TSN_RBUTTONDBLCLK, x, y);
    // Right button up counts as used only in design mode.
    case WM_RBUTTONUP: return gLockedRecord->designMode != 0;
    default: return false;
  }
}

void OnVerticalScroll(int code, int position) {
  TesselRecord* record = gLockedRecord;
  // The view does not scroll while an edit is open. A virtual grid scrolls itself.
  if (record->editing) return;
  if (VirtualActive()) {
    VirtualScroll(code, position);
    return;
  }
  if (record->rowCount == 0) return;
  int largest = TopRowShowingAtBottom(record->rowCount - 1);
  int top = record->topRow;
  switch (code) {
    case SB_LINEUP: top -= 1; break;
    case SB_LINEDOWN: top += 1; break;
    // These match PageUp and PageDown, but move only the view, not the current cell.
    case SB_PAGEUP: top = record->topRow > 0 ? TopRowShowingAtBottom(record->topRow - 1) : 0; break;
    case SB_PAGEDOWN: top = std::min(record->lastVisibleRow, largest); break;
    case SB_TOP: top = 0; break;
    case SB_BOTTOM: top = largest; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: top = RowOfThumb(position); break;
    default: return;
  }
  // largest may be negative when everything fits, so the upper bound is kept at least 0.
  top = std::clamp(top, 0, std::max(largest, 0));
  if (top != record->topRow) SetTopRow(top);
}

void OnHorizontalScroll(int code, int position) {
  TesselRecord* record = gLockedRecord;
  if (record->editing || record->columnCount == 0) return;
  // Scroll positions here are indexes into this list of visible, unlocked columns, not column
  // numbers. A thumb position is read as such an index.
  std::vector<int> scrolling;
  for (int c = 0; c < record->columnCount; ++c)
    if (!ColumnHidden(c) && !ColumnLocked(c)) scrolling.push_back(c);
  if (scrolling.empty()) return;
  int useful = std::max(0, LargestUsefulLeftColumn());
  // A column missing from the list gives an index equal to the list size; the clamp below brings
  // it back in range.
  int index = static_cast<int>(std::find(scrolling.begin(), scrolling.end(), record->leftColumn) -
                               scrolling.begin());
  int last =
      static_cast<int>(std::find(scrolling.begin(), scrolling.end(), useful) - scrolling.begin());
  switch (code) {
    case SB_LINELEFT: index -= 1; break;
    case SB_LINERIGHT: index += 1; break;
    case SB_PAGELEFT:
      // A page is the grid's count of visible columns, and at least one.
      index -= std::max(1, static_cast<int>(SendMessage(gCurrentGrid, TSM_GETVISIBLECOLS, 0, 0)));
      break;
    case SB_PAGERIGHT:
      index += std::max(1, static_cast<int>(SendMessage(gCurrentGrid, TSM_GETVISIBLECOLS, 0, 0)));
      break;
    case SB_LEFT: index = 0; break;
    case SB_RIGHT: index = last; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: index = position; break;
    default: return;
  }
  // The index is held between 0 and the smaller of last and the final list entry.
  index = std::clamp(index, 0, std::max(0, std::min(last, static_cast<int>(scrolling.size()) - 1)));
  if (scrolling[index] != record->leftColumn) SetLeftColumn(scrolling[index]);
}

/* The next cell: along the row (or down the column with TSXS_ROWSINCOLS), on to the next
   row or column at the end; at the last cell a row is added when TSXS_AUTOINSERT allows. */
int NextCell() {
  TesselRecord* record = gLockedRecord;
  if (record->columnCount == 0) return TSERR_BADCOL;
  if (record->rowCount == 0) return TSERR_BADROW;
  int row = record->currentRow, column = record->currentColumn;
  // Stepping along the row stops at the last scrolling column and wraps from there.
  int last = std::max(0, LastScrollingColumn());
  if (!(record->exStyle & TSXS_ROWSINCOLS)) {
    int next = StepColumn(column, 1);
    if (next != column && column < last) return MoveTo(row, next) ? 0 : TSERR_LOCKFAILED;
    // At the last cell of the last row in row order, nothing moves, and no row is added.
    if (row + 1 >= record->rowCount) return 0;
    HGLOBAL handle = gLockedHandle;
    // The view scrolls back to the first scrolling column before wrapping to the next row.
    SetLeftColumn(std::max(0, FirstScrollingColumn()));
    if (!GridStillLocked(handle)) return TSERR_LOCKFAILED;
    return MoveTo(row + 1, FirstColumn()) ? 0 : TSERR_LOCKFAILED;
  }
  // In column order, the step goes down first, then on to the top of the next column.
  if (row + 1 < record->rowCount) return MoveTo(row + 1, column) ? 0 : TSERR_LOCKFAILED;
  int next = StepColumn(column, 1);
  if (next != column && column < last) return MoveTo(0, next) ? 0 : TSERR_LOCKFAILED;
  // A row is added only past the last cell, never for an owner-fetched grid, and only when the
  // last row holds data.
  if ((record->exStyle & TSXS_AUTOINSERT) && !record->ownerFetch && LastRowHasData()) {
    HGLOBAL handle = gLockedHandle;
    SendMessage(gCurrentGrid, TSM_SETCURSOR, 0, TSROW_APPEND);
    SendMessage(gCurrentGrid, TSM_INSERTROW, 0, 0);
    if (!GridStillLocked(handle)) return TSERR_LOCKFAILED;
    return MoveTo(gLockedRecord->rowCount - 1, FirstColumn()) ? 0 : TSERR_LOCKFAILED;
  }
  return 0;
}

int PreviousCell() {
  TesselRecord* record = gLockedRecord;
  if (record->columnCount == 0) return TSERR_BADCOL;
  if (record->rowCount == 0) return TSERR_BADROW;
  int row = record->currentRow, column = record->currentColumn;
  int first = FirstColumn();
  if (!(record->exStyle & TSXS_ROWSINCOLS)) {
    int previous = StepColumn(column, -1);
    // In row order, the step goes back along the row to FirstColumn, then wraps to the previous
    // row's last scrolling column.
    if (previous != column && column != first) return MoveTo(row, previous) ? 0 : TSERR_LOCKFAILED;
    if (row == 0) return 0;
    return MoveTo(row - 1, std::max(0, LastScrollingColumn())) ? 0 : TSERR_LOCKFAILED;
  }
  if (row > 0) return MoveTo(row - 1, column) ? 0 : TSERR_LOCKFAILED;
  int previous = StepColumn(column, -1);
  // In column order, the top of a column wraps to the bottom of the previous visible column.
  if (previous != column && column != first)
    return MoveTo(record->rowCount - 1, previous) ? 0 : TSERR_LOCKFAILED;
  return 0;
}

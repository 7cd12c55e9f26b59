/*
** TesselWndFn, the window procedure of class "Tessel": per-message locking of the grid's
** record, routing to the message dispatcher, and the standard window messages.
*/
#include "grid/attributes.h"
#include "grid/definitions.h"
#include "grid/design_mouse.h"
#include "grid/dropdown.h"
#include "grid/editing.h"
#include "grid/design_services.h"
#include "grid/grid_input.h"
#include "grid/layout.h"
#include "grid/library_state.h"
#include "grid/message_dispatch.h"
#include "grid/grid_painting.h"
#include "grid/record_blocks.h"
#include "grid/rows.h"
#include "grid/tessel.h"
#include "grid/tessel_lock.h"
#include "grid/virtual_rows.h"

#include <cstdio>

// Owner: grid.
HWND gDesignParent = nullptr;
// Set to the grid that last took a mouse activation while GetDesignHost reported 1 for it; nothing
// in this file clears it.
HWND gDesignActivatedGrid = nullptr;

namespace {

// True for TSM_RESET through TSM_RESET + 264 inclusive, and for the registered notify message when
// gCustCntlNotify is nonzero; the nonzero test keeps a zero value from matching message 0.
bool IsCustomMessage(UINT message) {
  // The whole block up to +264 reaches the dispatcher, which answers -2 where it has no handler.
  return (message >= TSM_RESET && message <= TSM_RESET + 264) ||
         (gCustCntlNotify && message == gCustCntlNotify);
}

// Decides which messages run with the record locked: custom messages, the listed standard messages
// and the mouse range. Create, destroy and every other message run without the lock.
bool NeedsRecordLock(UINT message) {
  // IsCustomMessage accepts the notify message, but it is handled unlocked, so it is excluded
  // before that test.
  if (gCustCntlNotify && message == gCustCntlNotify) return false;
  if (IsCustomMessage(message)) return true;
  switch (message) {
    case WM_SIZE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_SETREDRAW:
    case WM_PAINT:
    case WM_ERASEBKGND:
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
    case WM_MOUSEACTIVATE:
    case WM_WINDOWPOSCHANGING:
    case WM_SETFONT:
    case WM_GETFONT:
    case WM_NCCALCSIZE:
    case WM_GETDLGCODE:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: return true;
    // WM_MOUSEMOVE through WM_RBUTTONDBLCLK; middle-button and wheel messages come after this
    // range and so run unlocked.
    default: return message >= WM_MOUSEMOVE && message <= WM_RBUTTONDBLCLK;
  }
}

// Calls SetupTessel with the window text as the name and stops if it returns 0. Otherwise it
// retries with the text plus "Tessel" plus the control ID, so text "Orders" and ID 12 give
// "OrdersTessel12".
void ApplySavedConfiguration(HWND grid, const CREATESTRUCT* create) {
  char text[81] = "";
  GetWindowText(grid, text, sizeof text);
  HINSTANCE module = create ? create->hInstance : nullptr;
  if (SetupTessel(module, text, grid) == 0) return;
  char name[120];
  std::snprintf(name, sizeof name, "%sTessel%d", text,
                static_cast<int>(GetWindowLongPtr(grid, GWL_ID)));
  SetupTessel(module, name, grid);
}

// Returns 0 to let creation go on or -1 to make CreateWindow fail. A record stashed at an earlier
// destroy is reused as it is; otherwise a new one is stored in extra slot 0 and given defaults
// under the lock.
LRESULT OnGridCreate(HWND grid, const CREATESTRUCT* create) {
  if (RestoreFromStash(grid)) return 0;
  HGLOBAL handle = AllocateTesselRecord();
  if (!handle) return -1;
  SetWindowLongPtr(grid, 0, reinterpret_cast<LONG_PTR>(handle));
  if (!LockTessel(grid)) {
    // The slot is cleared before the free, so no later message can find the freed handle.
    SetWindowLongPtr(grid, 0, 0);
    GlobalFree(handle);
    return -1;
  }
  TesselRecord* record = gLockedRecord;
  record->designMode = GetDesignHost(grid) != 0;
  record->fullHeight = create ? create->cy : 0;
  record->gridLineColor = RGB(0xC0, 0xC0, 0xC0);
  record->redrawOn = 1;
  record->notificationsOn = 1;
  record->selectedRow = -1;
  record->storedColors = TesselColors{TSCLR_DEFAULT, TSCLR_DEFAULT, TSCLR_DEFAULT, TSCLR_DEFAULT};
  SetGridColors(nullptr);
  // Released before the two SendMessage calls, which go back through TesselWndFn and take the lock
  // there.
  UnlockTessel();
  // gGridInCreation names this grid only while TSM_SETSTYLE applies the creation style, and is
  // cleared right after.
  gGridInCreation = grid;
  SendMessage(grid, TSM_SETSTYLE, 0, static_cast<LPARAM>(GetWindowLongPtr(grid, GWL_STYLE)));
  gGridInCreation = nullptr;
  SendMessage(grid, TSM_RESET, 0, 0);
  if (LockTessel(grid)) {
    // An automatic drop-down shows folded until it first gets the focus.
    if (gLockedRecord->autoDropDown && !gLockedRecord->designMode) {
      gLockedRecord->notificationsOn = 0;  // the owner hears of the grid first by TSN_CREATED
      DropDown(false);
      gLockedRecord->notificationsOn = 1;
    }
    NotifyParent(TSN_CREATED);
    // The record is tested again because the owner's handling of TSN_CREATED may leave no locked
    // record.
    bool design = gLockedRecord && gLockedRecord->designMode;
    UnlockTessel();
    // A design-mode grid records its parent; a runtime grid loads its saved configuration once the
    // lock is released.
    if (design) gDesignParent = GetParent(grid);
    else ApplySavedConfiguration(grid, create);
  }
  return 0;
}

// Used when the record can't be locked. It sends WM_COMMAND to the notification target with the
// control ID in the low word, TSN_DESTROYED in the high word and the grid as lParam.
void NotifyDestroyedDirectly(HWND grid) {
  HWND target = NotificationTarget(grid);
  if (!target) return;
  WORD id = static_cast<WORD>(GetWindowLongPtr(grid, GWL_ID));
  SendMessage(target, WM_COMMAND, MAKEWPARAM(id, TSN_DESTROYED), reinterpret_cast<LPARAM>(grid));
}

// Runs unlocked as the last message. It ends any edit, restores the focus, then either stashes the
// record or notifies the owner and frees it.
LRESULT OnGridNcDestroy(HWND grid) {
  HWND focus = GetFocus();
  // TSM_EDIT with 3 is sent before the stash or free, so the edit ends while the record still
  // exists. Ending it can move the focus, and the window that had it gets it back if that window
  // is another live one.
  SendMessage(grid, TSM_EDIT, 3, 0);
  if (focus && focus != grid && IsWindow(focus)) SetFocus(focus);
  // A stashed record is kept for RestoreFromStash on a later WM_CREATE, so it is not freed here.
  if (StashOnDestroy(grid)) return 0;
  HGLOBAL handle = reinterpret_cast<HGLOBAL>(GetWindowLongPtr(grid, 0));
  if (!handle) return 0;
  if (LockTessel(grid)) {
    NotifyParent(TSN_DESTROYED);
    UnlockTessel();
  } else {
    NotifyDestroyedDirectly(grid);
  }
  // The slot is read again after the notification, and it is cleared before any free so later
  // messages can't lock a freed record.
  handle = reinterpret_cast<HGLOBAL>(GetWindowLongPtr(grid, 0));
  SetWindowLongPtr(grid, 0, 0);
  if (!handle) return 0;
  if (RecordHeldByAnyLevel(handle)) {
    // An outer message of this grid still works on the record: it frees it when it leaves.
    if (auto* record = static_cast<TesselRecord*>(BlockAddress(handle))) record->destroyPending = 1;
    return 0;
  }
  FreeTesselData(handle);
  return 0;
}

/* A virtual grid shows whole rows only: a height with a part row left over shrinks by it
   (the move this makes comes back as WM_SIZE and is let through). True when it shrank. */
bool ShrinkToWholeRows(int height) {
  TesselRecord* record = gLockedRecord;
  // Only virtual-memory grids with a positive row height qualify. resizeGuard is set during this
  // function's own MoveWindow, so the WM_SIZE that move sends goes straight to layout.
  if (!(gCurrentStyle & TSS_VIRTUALMEM) || record->rowHeight <= 0 || record->resizeGuard)
    return false;
  int below = height - record->headingHeight;
  // For example, height 205 with heading 20 and row 18 leaves 185, and 185 % 18 = 5, so the window
  // loses 5 pixels. A height at or below the heading gives 0.
  int remainder = below > 0 ? below % record->rowHeight : 0;
  if (remainder == 0) return false;
  HGLOBAL handle = gLockedHandle;
  RECT window{};
  GetWindowRect(gCurrentGrid, &window);
  POINT topLeft{window.left, window.top};
  HWND parent = GetParent(gCurrentGrid);
  // MoveWindow takes parent client coordinates for a child, so the screen corner is converted; a
  // top-level window keeps screen coordinates.
  if (parent && (gCurrentStyle & WS_CHILD)) ScreenToClient(parent, &topLeft);
  record->resizeGuard = 1;
  MoveWindow(gCurrentGrid, topLeft.x, topLeft.y, window.right - window.left,
             window.bottom - window.top - remainder, TRUE);
  // The guard is cleared only if the same record is still locked once the move and its messages
  // are done.
  if (GridStillLocked(handle)) gLockedRecord->resizeGuard = 0;
  return true;
}

void OnGridSize(int width, int height) {
  TesselRecord* record = gLockedRecord;
  // If the window was shrunk, the WM_SIZE nested inside that move has already done the layout.
  if (ShrinkToWholeRows(height)) return;
  if (width == record->clientWidth && height == record->clientHeight) return;
  int oldWidth = record->clientWidth, oldHeight = record->clientHeight;
  RecalcLayout();
  HGLOBAL handle = gLockedHandle;
  FitVirtualBuffer();
  // FitVirtualBuffer can end the lock; when that happens nothing more is done.
  if (!GridStillLocked(handle)) return;
  record = gLockedRecord;
  // With drawing off, the repaint is left to WM_SETREDRAW.
  if (!record->redrawOn) {
    record->paintDeferred = 1;
    return;
  }
  // Only uncovered strips are invalidated, without erasing: growing from 300 to 340 wide
  // invalidates x 300 to 340 over the full new height.
  if (width > oldWidth) {
    RECT strip{oldWidth, 0, width, height};
    InvalidateRect(gCurrentGrid, &strip, FALSE);
  }
  if (height > oldHeight) {
    RECT strip{0, oldHeight, width, height};
    InvalidateRect(gCurrentGrid, &strip, FALSE);
  }
}

LRESULT OnSetRedraw(HWND grid, WPARAM on) {
  TesselRecord* record = gLockedRecord;
  if (!on) {
    // The platform's default processing turns drawing off: bring the window up to date first.
    if (record->redrawOn) UpdateWindow(grid);
    LRESULT result = DefWindowProc(grid, WM_SETREDRAW, on, 0);
    record->redrawOn = 0;
    // Turning drawing off drops any earlier deferral. Only paints skipped while it is off cause
    // the full repaint when drawing returns.
    record->paintDeferred = 0;
    return result;
  }
  LRESULT result = DefWindowProc(grid, WM_SETREDRAW, on, 0);
  record->redrawOn = 1;
  if (record->paintDeferred) {
    record->paintDeferred = 0;
    InvalidateRect(grid, nullptr, TRUE);
    // A range of 0 to 0 hides the bar, so bars the record says are absent don't show after the
    // repaint.
    if (!record->horizontalBar) SetScrollRange(grid, SB_HORZ, 0, 0, FALSE);
    if (!record->verticalBar) SetScrollRange(grid, SB_VERT, 0, 0, FALSE);
  }
  RecalcLayout();
  return result;
}

LRESULT OnSetFocus(HWND grid) {
  HGLOBAL handle = gLockedHandle;
  // While an editor is open, the focus passes to it and no TSN_SETFOCUS is sent here; the editor's
  // EN_SETFOCUS reaches OnEditorCommand instead.
  if (gLockedRecord->editing && IsWindow(gLockedRecord->editorWindow)) {
    SetFocus(gLockedRecord->editorWindow);
    return 0;
  }
  NotifyParent(TSN_SETFOCUS);
  if (!GridStillLocked(handle)) return 0;
  // A folded automatic drop-down unfolds when it gets the focus.
  if (gLockedRecord->autoDropDown && !gLockedRecord->designMode && gLockedRecord->dropDownClosed) {
    DropDown(true);
    if (!GridStillLocked(handle)) return 0;
  }
  TesselRecord* record = gLockedRecord;
  if (record->dropDown) BringWindowToTop(grid);
  // focusDrawn keeps the focus mark toggled once per gain. The window is updated first so the mark
  // lies over current contents.
  if (!record->focusDrawn) {
    UpdateWindow(grid);
    ToggleFocusMark();
    record->focusDrawn = 1;
  }
  return 0;
}

LRESULT OnKillFocus(HWND grid) {
  TesselRecord* record = gLockedRecord;
  EndMouseTracking();
  if (!record->designMode) ReleaseDesignMouse();
  // The mark is toggled off only if it is drawn, which mirrors OnSetFocus.
  if (record->focusDrawn) {
    ToggleFocusMark();
    record->focusDrawn = 0;
  }
  if (record->autoDropDown && !record->designMode && !record->dropDownClosed) {
    HGLOBAL handle = gLockedHandle;
    DropDown(false);
    if (!GridStillLocked(handle)) return 0;
    record = gLockedRecord;
  }
  // While editing, TSN_KILLFOCUS is left to the editor's EN_KILLFOCUS.
  if (!record->editing) NotifyParent(TSN_KILLFOCUS);
  return 0;
}

LRESULT OnSetFont(HWND grid, HFONT font, LPARAM redraw) {
  TesselRecord* record = gLockedRecord;
  // A font the grid made itself is its own to delete before it is replaced.
  if (record->font && record->ownFont && record->font != font) DeleteObject(record->font);
  // The new font is never deleted by the grid, because ownFont is cleared.
  record->font = font;
  record->ownFont = 0;
  RecalcLayout();
  {
    HGLOBAL handle = gLockedHandle;
    FitVirtualBuffer();
    if (!GridStillLocked(handle)) return 0;
    record = gLockedRecord;
  }
  if (record->dropDown && record->dropDownClosed) {
    HGLOBAL handle = gLockedHandle;
    DropDown(false);  // folded to the new row and heading heights
    if (!GridStillLocked(handle)) return 0;
    record = gLockedRecord;
  }
  if (redraw) {
    InvalidateRect(grid, nullptr, TRUE);
    UpdateWindow(grid);
  }
  return 0;
}

LRESULT OnEraseBackground(HWND grid, HDC dc, WPARAM wParam, LPARAM lParam) {
  TesselRecord* record = gLockedRecord;
  // While drawing is off, it returns 0 and erases nothing.
  if (!record->redrawOn) return 0;
  // A background of 0 takes default erasing. Any other value fills the client area with a brush
  // made and deleted in this call, and returns 1 to say it erased.
  if (record->gridColors.background == 0) return DefWindowProc(grid, WM_ERASEBKGND, wParam, lParam);
  RECT client;
  GetClientRect(grid, &client);
  HBRUSH brush = CreateSolidBrush(record->gridColors.background);
  FillRect(dc, &client, brush);
  DeleteObject(brush);
  return 1;
}

LRESULT OnEditorCommand(HWND grid, WPARAM wParam, LPARAM lParam) {
  TesselRecord* record = gLockedRecord;
  // With notifications off, every command is swallowed, including those from other controls.
  if (!record->notificationsOn) return 0;
  if (!record->editorWindow || reinterpret_cast<HWND>(lParam) != record->editorWindow)
    return DefWindowProc(grid, WM_COMMAND, wParam, lParam);
  switch (HIWORD(wParam)) {
    case EN_SETFOCUS: NotifyParent(TSN_SETFOCUS); break;
    case EN_KILLFOCUS: NotifyParent(TSN_KILLFOCUS); break;
    case EN_ERRSPACE:
      // The notification carries the current cell.
      NotifyParentAt(TSN_ERRSPACE, record->currentRow, record->currentColumn);
      break;
    case EN_MAXTEXT: NotifyParentAt(TSN_MAXTEXT, record->currentRow, record->currentColumn); break;
    default: break;
  }
  return 0;
}

// Create and destroy are served whether or not the lock was taken. Without the lock, every other
// message gets default processing.
LRESULT TesselStdProc(HWND grid, UINT message, WPARAM wParam, LPARAM lParam, bool locked) {
  switch (message) {
    case WM_NCCREATE: {
      LRESULT result = DefWindowProc(grid, message, wParam, lParam);
      DWORD style = static_cast<DWORD>(GetWindowLongPtr(grid, GWL_STYLE));
      // The style is rewritten after default processing, before WM_CREATE reads it.
      SetWindowLongPtr(grid, GWL_STYLE, static_cast<LONG_PTR>(NormalizeStyle(style)));
      return result;
    }
    case WM_CREATE: return OnGridCreate(grid, reinterpret_cast<const CREATESTRUCT*>(lParam));
    case WM_NCDESTROY: return OnGridNcDestroy(grid);
    default: break;
  }
  if (!locked) return DefWindowProc(grid, message, wParam, lParam);
  switch (message) {
    case WM_SIZE: OnGridSize(LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_PAINT:
      if (gLockedRecord->designMode) gDesignParent = GetParent(grid);
      // BeginPaint and EndPaint validate the region so WM_PAINT stops repeating. paintDeferred
      // then asks for a full repaint once drawing returns.
      if (!gLockedRecord->redrawOn) {
        PAINTSTRUCT paint;
        BeginPaint(grid, &paint);
        EndPaint(grid, &paint);
        gLockedRecord->paintDeferred = 1;
        return 0;
      }
      PaintTessel();
      return 0;
    case WM_ERASEBKGND:
      return OnEraseBackground(grid, reinterpret_cast<HDC>(wParam), wParam, lParam);
    case WM_SETREDRAW: return OnSetRedraw(grid, wParam);
    case WM_SETFOCUS: return OnSetFocus(grid);
    case WM_KILLFOCUS: return OnKillFocus(grid);
    case WM_MOUSEACTIVATE:
      if (GetDesignHost(grid) == 1) gDesignActivatedGrid = grid;
      return DefWindowProc(grid, message, wParam, lParam);
    case WM_SETFONT: return OnSetFont(grid, reinterpret_cast<HFONT>(wParam), lParam);
    case WM_GETFONT: return reinterpret_cast<LRESULT>(gLockedRecord->font);
    case WM_GETDLGCODE: {
      // Tab is wanted with the TABCELLS extended style or while Ctrl is held, which the high bit
      // of GetKeyState reports.
      bool tabs = (gLockedRecord->exStyle & TSXS_TABCELLS) || (GetKeyState(VK_CONTROL) & 0x8000);
      return DLGC_WANTARROWS | DLGC_WANTCHARS | (tabs ? DLGC_WANTTAB : 0);
    }
    case WM_COMMAND: return OnEditorCommand(grid, wParam, lParam);
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      if (gLockedRecord->editing && gLockedRecord->editorBrush)
        return EditorColors(reinterpret_cast<HDC>(wParam));
      return DefWindowProc(grid, message, wParam, lParam);
    // The high word is read as signed 16 bits.
    case WM_VSCROLL: OnVerticalScroll(LOWORD(wParam), static_cast<short>(HIWORD(wParam))); return 0;
    case WM_HSCROLL:
      OnHorizontalScroll(LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
      // OnTesselKey returns true when it used the key; otherwise the key gets default processing.
      if (OnTesselKey(message, wParam, lParam)) return 0;
      return DefWindowProc(grid, message, wParam, lParam);
    case WM_CAPTURECHANGED:
      // Another window took the mouse: a resize or drag under way ends here.
      if (reinterpret_cast<HWND>(lParam) != grid) EndMouseTracking();
      return 0;
    case WM_CANCELMODE:
      EndMouseTracking();
      if (!gLockedRecord->designMode) ReleaseDesignMouse();
      return DefWindowProc(grid, message, wParam, lParam);
    default:
      // Coordinates are signed, so points left of or above the client area, as during capture,
      // come out negative.
      if (message >= WM_MOUSEMOVE && message <= WM_RBUTTONDBLCLK &&
          OnTesselMouse(message, wParam, static_cast<short>(LOWORD(lParam)),
                        static_cast<short>(HIWORD(lParam))))
        return 0;
      return DefWindowProc(grid, message, wParam, lParam);
  }
}

}  // namespace

// Saves the caller's gCurrentGrid and gCurrentStyle, sets them for this grid, locks if needed,
// dispatches, unlocks and restores them. Nested SendMessage calls from handlers therefore leave
// the outer handler's globals unchanged.
extern "C" LRESULT TesselWndFn(HWND grid, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND callerGrid = gCurrentGrid;
  gCurrentGrid = grid;
  gCurrentStyle = grid ? static_cast<DWORD>(GetWindowLongPtr(grid, GWL_STYLE)) : 0;
  // When the lock fails, custom messages answer TSERR_LOCKFAILED and standard ones get default
  // processing.
  bool locked = NeedsRecordLock(message) && LockTessel(grid);
  LRESULT result;
  if (IsCustomMessage(message)) {
    // The notify message reaches the dispatcher without a lock.
    result = (locked || message == gCustCntlNotify) ? TesselMsgProc(grid, message, wParam, lParam)
                                                    : TSERR_LOCKFAILED;
  } else {
    result = TesselStdProc(grid, message, wParam, lParam, locked);
  }
  if (locked) UnlockTessel();
  gCurrentGrid = callerGrid;
  gCurrentStyle = callerGrid ? static_cast<DWORD>(GetWindowLongPtr(callerGrid, GWL_STYLE)) : 0;
  // The result is cut to 32 bits and sign-extended, so -1 stays -1.
  return static_cast<LRESULT>(static_cast<int32_t>(result));
}

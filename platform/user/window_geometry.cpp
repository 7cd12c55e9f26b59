/*
** Place, size, z-order and show state of windows; client and window rectangles; coordinate
** mapping. A window's rectangle is kept in its parent's client coordinates (screen
** coordinates for top-level windows); its client rectangle comes from WM_NCCALCSIZE.
*/
#include "platform/user/cross_process_windows.h"
#include "platform/user/window_manager.h"

#include "platform/user/menu_internal.h"
#include "platform/user/message_queue.h"
#include "platform/user/painting.h"
#include "platform/user/system_info.h"
#include "platform/user/window_messages.h"
#include "platform/user/window_object.h"
#include "platform/user/window_widgets.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>

/* Internal: place the scroll-bar widgets (scroll_bars.cpp). */
void PlaceScrollBarWidgets(WindowObject& window, const QMargins& native);

/* The position flag the manager adds when minimising, maximising or restoring, so that the
** window hears WM_SIZE with its new state even when its size stays. */
#define SWP_STATECHANGED 0x8000

namespace {

// Handle returned for the desktop. No window object exists for it, so the functions below test for
// it first: its client origin is (0,0) and its rectangles are the whole screen.
const HWND kDesktop = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x10000));

// A window's rect is in its parent's client coordinates and its client rect is relative to the
// window, so their sum is the client origin in the parent's client coordinates. Recursing up adds
// each ancestor's origin until a top-level window, whose rect is already on the screen. Example: a
// child at left 10 with client.left 2, inside a top-level at left 100 with client.left 4, gives
// 10+2+100+4 = 116. If a parent lookup fails, the sum stops there.
QPoint ClientOriginOnScreen(const WindowObject& window) {
  QPoint origin(window.rect.left + window.client.left, window.rect.top + window.client.top);
  if (window.IsChild()) {
    if (WindowPtr parent = FindWindowObject(window.parent)) origin += ClientOriginOnScreen(*parent);
  }
  return origin;
}

// Null, the desktop and unknown handles all give (0,0), so the mapping functions treat them as
// screen coordinates.
QPoint ClientOriginOf(HWND hwnd) {
  if (!hwnd || hwnd == kDesktop) return QPoint(0, 0);
  WindowPtr window = FindWindowObject(hwnd);
  return window ? ClientOriginOnScreen(*window) : QPoint(0, 0);
}

RECT ScreenRect() {
  return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

/* Qt's stacking of child windows follows our z-order list: raise each from the bottom up. */
void RestackChildren(const std::vector<HWND>& siblings) {
  // The front of the list is the top. Raising from the back means the front window is raised last
  // and ends above the others. Example: [A, B, C] raises C, then B, then A.
  for (auto it = siblings.rbegin(); it != siblings.rend(); ++it)
    if (WindowPtr w = FindWindowObject(*it)) RaiseFrame(*w);
}

// A handle without a window object counts as not topmost.
bool IsTopmost(HWND hwnd) {
  WindowPtr window = FindWindowObject(hwnd);
  return window && (window->exStyle & WS_EX_TOPMOST);
}

/* A top-level window that came to the top of its band (topmost or ordinary) is raised;
   Qt keeps the topmost frames above the ordinary ones by their stay-on-top hint. */
void RestackTopLevel(const WindowObject& window) {
  // The list is put in band order first (topmost windows at the front), so the position test below
  // sees the final order.
  KeepTopmostWindowsFirst();
  const std::vector<HWND>& list = SiblingList(window);
  auto self = std::find(list.begin(), list.end(), window.hwnd);
  // A topmost window must be first in the list. An ordinary window may have only topmost windows
  // before it. Example: in [T1, W1, W2], W1 is raised; W2 is not, because W1 precedes it.
  bool topOfBand =
      IsTopmost(window.hwnd) ? self == list.begin() : std::all_of(list.begin(), self, IsTopmost);
  if (topOfBand) RaiseFrame(window);
}

// The window is taken out of its sibling list and inserted again, so it never appears twice. A
// window missing from its list is left as it is.
void ApplyZOrder(WindowObject& window, HWND insertAfter) {
  auto& siblings = SiblingList(window);
  auto self = std::find(siblings.begin(), siblings.end(), window.hwnd);
  if (self == siblings.end()) return;
  siblings.erase(self);
  // HWND_TOPMOST and HWND_NOTOPMOST only switch the WS_EX_TOPMOST bit and then place the window at
  // the front; RestackTopLevel then sorts the bands.
  if (insertAfter == HWND_TOPMOST) {
    window.exStyle |= WS_EX_TOPMOST;
    insertAfter = HWND_TOP;
  } else if (insertAfter == HWND_NOTOPMOST) {
    window.exStyle &= ~WS_EX_TOPMOST;
    insertAfter = HWND_TOP;
  }
  if (insertAfter == HWND_TOP) {
    siblings.insert(siblings.begin(), window.hwnd);
  } else if (insertAfter == HWND_BOTTOM) {
    siblings.push_back(window.hwnd);
  } else {
    // The front of the list is the top, so "after" means one step toward the back. An insertAfter
    // that is not a sibling (including the window itself, already erased) puts the window at the
    // top.
    auto after = std::find(siblings.begin(), siblings.end(), insertAfter);
    siblings.insert(after == siblings.end() ? siblings.begin() : after + 1, window.hwnd);
  }
  if (window.IsChild()) RestackChildren(siblings);
  else RestackTopLevel(window);
}

/* The newly exposed strips after a resize, or everything for CS_HREDRAW/CS_VREDRAW. */
void InvalidateAfterResize(WindowObject& window, const RECT& oldClient) {
  // With CS_HREDRAW or CS_VREDRAW, any change in that dimension invalidates the whole client area.
  // Otherwise only the newly exposed strips, in client coordinates, are invalidated. Example:
  // 100x50 growing to 120x60 invalidates {100,0,120,60} and {0,50,120,60}. Shrinking invalidates
  // nothing.
  int oldW = RectWidth(oldClient), oldH = RectHeight(oldClient);
  int newW = RectWidth(window.client), newH = RectHeight(window.client);
  UINT classStyle = window.windowClass->record.style;
  bool all =
      ((classStyle & CS_HREDRAW) && oldW != newW) || ((classStyle & CS_VREDRAW) && oldH != newH);
  if (all) {
    InvalidateRect(window.hwnd, nullptr, TRUE);
    return;
  }
  if (newW > oldW) {
    RECT strip{oldW, 0, newW, newH};
    InvalidateRect(window.hwnd, &strip, TRUE);
  }
  if (newH > oldH) {
    RECT strip{0, oldH, newW, newH};
    InvalidateRect(window.hwnd, &strip, TRUE);
  }
}

/* What a child covered and no longer covers is the parent's to paint again: the parent's pixels
   there are whatever it drew before the child came over them. */
void InvalidateUncovered(const WindowObject& child, const RECT& oldRect, const RECT* newRect) {
  // RECT right and bottom are exclusive, so the width is right-left. The QRegion difference can
  // leave several rectangles, and each one is invalidated in the parent's client coordinates,
  // where the child's rect already lies. A null newRect (the child was hidden) uncovers the whole
  // old rect.
  auto toQRect = [](const RECT& r) { return QRect(r.left, r.top, RectWidth(r), RectHeight(r)); };
  QRegion uncovered(toQRect(oldRect));
  if (newRect) uncovered -= QRegion(toQRect(*newRect));
  for (const QRect& part : uncovered) {
    RECT r{part.left(), part.top(), part.left() + part.width(), part.top() + part.height()};
    InvalidateRect(child.parent, &r, TRUE);
  }
}

// A hidden window stops the recursion, so its descendants are not invalidated either.
void InvalidateTree(HWND hwnd) {
  WindowPtr window = FindWindowObject(hwnd);
  if (!window || !(window->style & WS_VISIBLE)) return;
  InvalidateRect(hwnd, nullptr, TRUE);
  for (HWND child : window->children) InvalidateTree(child);
}

}  // namespace

HWND GetDesktopWindow() { return kDesktop; }

void RaiseFrame(const WindowObject& window) {
  if (!window.frame) return;
  // Children are always raised. A top-level frame is not raised on the offscreen platform.
  if (!window.IsChild() && QGuiApplication::platformName() == QLatin1String("offscreen")) return;
  window.frame->raise();
}

int FrameBorderWidth(const WindowObject& window) {
  // The first matching style wins: sizing border, then dialog frame, then thin border. The SM_CX
  // metric is used for every side.
  if (window.style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
  if ((window.style & WS_DLGFRAME) || (window.exStyle & WS_EX_DLGMODALFRAME))
    return GetSystemMetrics(SM_CXDLGFRAME);
  if (window.style & WS_BORDER) return GetSystemMetrics(SM_CXBORDER);
  return 0;
}

int CaptionHeight(const WindowObject& window) {
  // WS_CAPTION is made of two style bits, and the equality test requires both of them.
  return (window.style & WS_CAPTION) == WS_CAPTION ? GetSystemMetrics(SM_CYCAPTION) : 0;
}

QMargins NativeFrameInsets(const WindowObject& window) {
  // A child's widget covers its whole rect. A top-level window has its border on every side plus
  // the caption on top. Example: border 4 and caption 20 give (4, 24, 4, 4).
  if (window.IsChild()) return QMargins();
  const int border = FrameBorderWidth(window);
  return QMargins(border, border + CaptionHeight(window), border, border);
}

void RecalcClientRect(WindowObject& window, bool calcValidRects) {
  HWND hwnd = window.hwnd;
  // rgrc[0] and rgrc[1] hold the current window rect. rgrc[2] holds the current client offsets
  // applied to that rect, all in the parent's client coordinates.
  NCCALCSIZE_PARAMS params{};
  params.rgrc[0] = window.rect;
  params.rgrc[1] = window.rect;
  params.rgrc[2] =
      RECT{window.rect.left + window.client.left, window.rect.top + window.client.top,
           window.rect.left + window.client.right, window.rect.top + window.client.bottom};
  SendMessage(hwnd, WM_NCCALCSIZE, calcValidRects ? TRUE : FALSE,
              reinterpret_cast<LPARAM>(&params));
  // The handler may have destroyed the window. In that case the window object must not be written.
  if (!FindWindowObject(hwnd)) return;
  RECT r = params.rgrc[0];
  // The client area always lies inside the window.
  r.left = std::clamp(r.left, window.rect.left, window.rect.right);
  r.top = std::clamp(r.top, window.rect.top, window.rect.bottom);
  r.right = std::clamp(r.right, r.left, window.rect.right);
  r.bottom = std::clamp(r.bottom, r.top, window.rect.bottom);
  // The result is converted from parent coordinates to window-relative coordinates. Example: rect
  // {100,100,300,200} and a handler result of {104,124,296,196} give client {4,24,196,96}.
  window.client = RECT{r.left - window.rect.left, r.top - window.rect.top,
                       r.right - window.rect.left, r.bottom - window.rect.top};
}

void ApplyWidgetGeometry(WindowObject& window) {
  if (!window.frame) return;
  QMargins native = NativeFrameInsets(window);
  // The frame widget covers the window rect minus the native insets; what lies in those insets is
  // drawn by the window manager.
  QRect whole(window.rect.left, window.rect.top, RectWidth(window.rect), RectHeight(window.rect));
  QRect frameRect = whole.marginsRemoved(native);
  // The flag stays raised only while this function sets the frame's size and geometry.
  window.frame->applyingGeometry = true;
  // Widgets get at least 1x1, even for a zero-sized window.
  QSize frameSize(std::max(frameRect.width(), 1), std::max(frameRect.height(), 1));
  if (!window.IsChild()) {
    // A window without a sizing border has the one size its program gives it: the window
    // manager learns so from the size hints and offers neither resizing nor maximising.
    if (window.style & WS_THICKFRAME) {
      window.frame->setMinimumSize(0, 0);
      window.frame->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
      window.frame->setFixedSize(frameSize);
    }
  }
  window.frame->setGeometry(frameRect.x(), frameRect.y(), frameSize.width(), frameSize.height());
  window.frame->applyingGeometry = false;
  QSize clientSize(RectWidth(window.client), RectHeight(window.client));
  if (window.clientWidget) {
    // The client widget is a child of the frame, so its position is the client offset minus the
    // insets. Example: client.left 4 and native.left 4 give x 0.
    window.clientWidget->setGeometry(window.client.left - native.left(),
                                     window.client.top - native.top(), clientSize.width(),
                                     clientSize.height());
  }
  // The old backing size is recorded only on the first change after a realization. Later resizes
  // only bound it further. Example: 200x100 resized to 150x120 keeps 150x100; a further resize to
  // 180x80 keeps 150x80.
  if (!clientSize.isEmpty() && (window.backingStale || window.backing.size() != clientSize)) {
    // What was drawn stays where it was, as on the original platform's screen.
    if (!window.backingStale) {
      window.backingStale = true;
      window.backingKept = window.backing.size();
    }
    window.backingKept = window.backingKept.boundedTo(clientSize);
    // A DC kept open draws on the image it was given: that one must have the new size now.
    if (HasOpenDC(window)) RealizedBacking(window);
  }
  // The scroll bars use the same insets as the client widget. Only top-level windows carry a menu
  // bar.
  PlaceScrollBarWidgets(window, native);
  if (!window.IsChild()) PlaceMenuBar(window.hwnd);
  window.frame->update();
}

namespace {
void SyncDesktopShowState(HWND hwnd);
}  // namespace

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  WindowPtr window = FindWindowObject(hwnd);
  if (!window) return FALSE;
  // The current position or size replaces the ignored arguments, so WM_WINDOWPOSCHANGING sees real
  // values. Negative sizes become 0.
  if (flags & SWP_NOMOVE) x = window->rect.left, y = window->rect.top;
  if (flags & SWP_NOSIZE) cx = RectWidth(window->rect), cy = RectHeight(window->rect);
  WINDOWPOS pos{hwnd, insertAfter, x, y, std::max(cx, 0), std::max(cy, 0), flags};
  if (!(flags & SWP_NOSENDCHANGING)) {
    SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    // The handler may change pos or destroy the window. Everything after this point uses pos and
    // its flags, not the arguments.
    if (!FindWindowObject(hwnd)) return FALSE;
  }
  // The clamp repeats because the handler may have written negative sizes.
  RECT newRect{pos.x, pos.y, pos.x + std::max(pos.cx, 0), pos.y + std::max(pos.cy, 0)};
  RECT oldRect = window->rect;
  RECT oldClient = window->client;
  // Recorded before any visibility change, because hiding below clears WS_VISIBLE.
  bool childWasShowing = window->IsChild() && (window->style & WS_VISIBLE);
  bool moved = newRect.left != oldRect.left || newRect.top != oldRect.top;
  bool sized =
      RectWidth(newRect) != RectWidth(oldRect) || RectHeight(newRect) != RectHeight(oldRect);
  // The rect and client area are recomputed only on a move, a resize, a frame change or a state
  // change. The client rect must be recomputed before ApplyWidgetGeometry, which reads it.
  if (moved || sized || (pos.flags & (SWP_FRAMECHANGED | SWP_STATECHANGED))) {
    window->rect = newRect;
    RecalcClientRect(*window, true);
    if (!FindWindowObject(hwnd)) return FALSE;
    ApplyWidgetGeometry(*window);
  }
  // Both tests compare against the client rect saved before the change. A frame change can move
  // the client origin without moving the window.
  bool clientSized = RectWidth(oldClient) != RectWidth(window->client) ||
                     RectHeight(oldClient) != RectHeight(window->client);
  bool clientMoved =
      moved || oldClient.left != window->client.left || oldClient.top != window->client.top;
  if (!(pos.flags & SWP_NOZORDER)) ApplyZOrder(*window, pos.hwndInsertAfter);

  // shown and hidden are true only when the visibility actually flips.
  bool shown = (pos.flags & SWP_SHOWWINDOW) && !(window->style & WS_VISIBLE);
  bool hidden = (pos.flags & SWP_HIDEWINDOW) && (window->style & WS_VISIBLE);
  if (shown) {
    window->style |= WS_VISIBLE;
    // A top-level window is mapped in its maximised or minimised state: shown first and changed
    // after, the window manager could report it restored in between, which reads as the user
    // restoring it.
    if (!window->IsChild()) SyncDesktopShowState(hwnd);
    if (window->frame) window->frame->show();
    // The whole visible subtree is repainted, since nothing was drawn for it while it was hidden.
    InvalidateTree(hwnd);
  } else if (hidden) {
    window->style &= ~WS_VISIBLE;
    if (window->frame) window->frame->hide();
  }
  // A hidden child uncovers its whole old rect. A moved or resized child uncovers its old rect
  // minus its new one.
  if (childWasShowing && hidden) InvalidateUncovered(*window, oldRect, nullptr);
  else if (childWasShowing && (moved || sized) && !(pos.flags & SWP_NOREDRAW))
    InvalidateUncovered(*window, oldRect, &window->rect);
  // Other programs see a top-level window appear, disappear, maximize and restore.
  if (!window->IsChild() && (shown || hidden || (pos.flags & SWP_STATECHANGED)))
    RepublishTopLevel(hwnd);
  // oldClient is needed here to find which strips are new.
  if (clientSized && !(pos.flags & SWP_NOREDRAW)) InvalidateAfterResize(*window, oldClient);
  // Only a visible top-level window is activated, and not when SWP_NOACTIVATE, SWP_HIDEWINDOW or
  // WS_EX_NOACTIVATE forbids it.
  if (!window->IsChild() && !(pos.flags & SWP_NOACTIVATE) && (window->style & WS_VISIBLE) &&
      !(pos.flags & SWP_HIDEWINDOW) && !(window->exStyle & WS_EX_NOACTIVATE))
    SetActiveWindow(hwnd);

  // WM_WINDOWPOSCHANGED reports the rect that was actually applied, not the one requested.
  WINDOWPOS changed{hwnd,
                    pos.hwndInsertAfter,
                    window->rect.left,
                    window->rect.top,
                    RectWidth(window->rect),
                    RectHeight(window->rect),
                    pos.flags};
  // SWP_NOMOVE is added when the client origin stayed put. SWP_NOSIZE is cleared when the client
  // size changed or the show state changed, so the window hears about its new size or state.
  if (!clientMoved) changed.flags |= SWP_NOMOVE;
  if (!clientSized && !(pos.flags & SWP_STATECHANGED)) changed.flags |= SWP_NOSIZE;
  else changed.flags &= ~SWP_NOSIZE;
  SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&changed));
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  // MoveWindow never changes z-order or activation. When repaint is FALSE, every invalidation in
  // SetWindowPos is skipped.
  return SetWindowPos(hwnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

namespace {

bool OnRealDesktop() { return QGuiApplication::platformName() != QLatin1String("offscreen"); }

/* On a real desktop a maximised top-level window's widget fills the screen's available area
   inside what the window manager draws around it (its caption and borders, none without one);
   the window's own caption and border insets lie around the widget. */
RECT DesktopMaximizedRect(const WindowObject& window) {
  // The frame's own screen is used when there is a frame. The screen metrics are the fallback when
  // no screen exists.
  QScreen* screen = window.frame ? window.frame->screen() : QGuiApplication::primaryScreen();
  QRect area = screen ? screen->availableGeometry()
                      : QRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  // The window manager's decoration is measured as the difference between the frame geometry and
  // the widget geometry, which is only meaningful for a visible frame.
  if (window.frame && window.frame->isVisible()) {
    QRect outer = window.frame->frameGeometry(), inner = window.frame->geometry();
    area = area.marginsRemoved(QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                                        outer.right() - inner.right(),
                                        outer.bottom() - inner.bottom()));
  }
  // The native insets are added back, so that ApplyWidgetGeometry, which removes them, puts the
  // widget exactly on the area. Example: area (0,30) 1920x1010 with insets (4,24,4,4) gives
  // {-4,6,1924,1044}.
  QRect whole = area.marginsAdded(NativeFrameInsets(window));
  return RECT{whole.left(), whole.top(), whole.left() + whole.width(),
              whole.top() + whole.height()};
}

RECT MaximizedRect(const WindowObject& window) {
  if (!window.IsChild() && OnRealDesktop()) return DesktopMaximizedRect(window);
  RECT area = ScreenRect();
  // A child fills its parent's client area. A child whose parent is not found falls back to the
  // screen.
  if (window.IsChild()) {
    if (WindowPtr parent = FindWindowObject(window.parent))
      area = RECT{0, 0, RectWidth(parent->client), RectHeight(parent->client)};
  }
  // The client fills the area; borders and caption lie outside it.
  RECT probe{0, 0, 100, 100};
  NCCALCSIZE_PARAMS params{};
  params.rgrc[0] = probe;
  SendMessage(window.hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&params));
  RECT client = params.rgrc[0];
  return RECT{area.left - client.left, area.top - client.top,
              area.right + (probe.right - client.right),
              area.bottom + (probe.bottom - client.bottom)};
}

RECT MinimizedRect(const WindowObject& window) {
  int w = GetSystemMetrics(SM_CXMINIMIZED), h = GetSystemMetrics(SM_CYMINIMIZED);
  // A minimised child sits at the bottom-left corner of its parent's client area, at the
  // minimised-window size from the system metrics.
  if (window.IsChild()) {
    if (WindowPtr parent = FindWindowObject(window.parent)) {
      int bottom = RectHeight(parent->client);
      return RECT{0, bottom - h, w, bottom};
    }
  }
  return window.rect;  // the desktop keeps a minimised top-level window's rectangle
}

void ChangeShowState(WindowObject& window, DWORD state, const RECT& target, UINT flags) {
  // The restore rect is saved only from the normal state. Going from minimised to maximised
  // therefore keeps the original normal rect.
  if (!(window.style & (WS_MINIMIZE | WS_MAXIMIZE))) window.restoreRect = window.rect;
  // The style changes before SetWindowPos, so the WM_NCCALCSIZE and WM_WINDOWPOSCHANGED handlers
  // see the new state. SWP_STATECHANGED makes SetWindowPos apply the change even when the rect
  // stays the same.
  window.style = (window.style & ~(WS_MINIMIZE | WS_MAXIMIZE)) | state;
  SetWindowPos(window.hwnd, nullptr, target.left, target.top, RectWidth(target), RectHeight(target),
               flags | SWP_NOZORDER | SWP_STATECHANGED | SWP_FRAMECHANGED);
}

}  // namespace

namespace {

/* A top-level window's minimised and maximised states show on a real desktop as well: the
   window manager is told, so it keeps a maximised window in the available area under its
   caption and offers "restore". */
void SyncDesktopShowState(HWND hwnd) {
  WindowPtr window = FindWindowObject(hwnd);
  if (!window || window->IsChild() || !window->frame || !OnRealDesktop()) return;
  // Qt state bits other than minimised and maximised are kept. Nothing is set when the state
  // already matches.
  Qt::WindowStates states = window->frame->windowState();
  Qt::WindowStates wanted = states & ~(Qt::WindowMinimized | Qt::WindowMaximized);
  if (window->style & WS_MINIMIZE) wanted |= Qt::WindowMinimized;
  if (window->style & WS_MAXIMIZE) wanted |= Qt::WindowMaximized;
  if (wanted == states) return;
  window->frame->applyingGeometry = true;
  window->frame->setWindowState(wanted);
  window->frame->applyingGeometry = false;
}

}  // namespace

BOOL ShowWindow(HWND hwnd, int command) {
  // Windows of other programs are handled by asking their owner.
  if (IsOtherProgramsWindow(hwnd)) return AskOtherProgramsWindow(hwnd, command);
  WindowPtr window = FindWindowObject(hwnd);
  if (!window) return FALSE;
  BOOL wasVisible = (window->style & WS_VISIBLE) ? TRUE : FALSE;
  if (command == SW_HIDE) {
    // Hiding a window that is already hidden sends no messages and returns FALSE.
    if (!wasVisible) return FALSE;
    SendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
    if (!FindWindowObject(hwnd)) return wasVisible;
    HWND focus = GetFocus();
    // Focus inside the hidden subtree moves to the parent of a child window, or to nothing for a
    // top-level window.
    if (focus && (focus == hwnd || IsChild(hwnd, focus)))
      SetFocus(window->IsChild() ? window->parent : nullptr);
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // When the active window is hidden, activation passes to the first other visible window in
    // TopLevelWindows order, or to none.
    if (!window->IsChild() && GetActiveWindow() == hwnd) {
      HWND next = nullptr;
      for (HWND top : TopLevelWindows())
        if (top != hwnd && IsWindowVisible(top)) {
          next = top;
          break;
        }
      SetActiveWindow(next);
    }
    return wasVisible;
  }
  // These four commands show the window without activating it.
  bool activate = command != SW_SHOWNA && command != SW_SHOWNOACTIVATE &&
                  command != SW_SHOWMINNOACTIVE && command != SW_MINIMIZE;
  if (!wasVisible) {
    SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
    if (!FindWindowObject(hwnd)) return wasVisible;
  }
  UINT flags = SWP_SHOWWINDOW | (activate ? 0 : SWP_NOACTIVATE);
  switch (command) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      // If the window is already minimised, it is only shown. Every minimising command except
      // SW_SHOWMINIMIZED also takes focus out of the window's subtree.
      if (!(window->style & WS_MINIMIZE))
        ChangeShowState(*window, WS_MINIMIZE, MinimizedRect(*window), flags);
      else SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, flags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER);
      if (command != SW_SHOWMINIMIZED && GetFocus() &&
          (GetFocus() == hwnd || IsChild(hwnd, GetFocus())))
        SetFocus(nullptr);
      break;
    case SW_SHOWMAXIMIZED:
      // Maximising an already maximised window recomputes the rect; ChangeShowState keeps the
      // saved restore rect.
      ChangeShowState(*window, WS_MAXIMIZE, MaximizedRect(*window), flags);
      break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
      // The style is cleared first, so the restore rect is not overwritten and handlers see the
      // normal state. A window that is already normal falls through to a plain show.
      if (window->style & (WS_MINIMIZE | WS_MAXIMIZE)) {
        RECT back = window->restoreRect;
        window->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
        SetWindowPos(hwnd, nullptr, back.left, back.top, RectWidth(back), RectHeight(back),
                     flags | SWP_NOZORDER | SWP_STATECHANGED | SWP_FRAMECHANGED);
        break;
      }
      [[fallthrough]];
    default:
      SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, flags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER);
      break;
  }
  // Needed when the window was already visible, because SetWindowPos synchronises the desktop
  // state only when it shows a window.
  SyncDesktopShowState(hwnd);
  if (!wasVisible && !window->IsChild()) PresentOnDisplayNow(hwnd);
  // The result is the visibility before the call, not success.
  return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd) {
  if (hwnd && hwnd == kDesktop) return TRUE;
  if (IsOtherProgramsWindow(hwnd)) return OtherProgramsWindowVisible(hwnd);
  // The walk goes up to the first top-level window, and every window on the way needs WS_VISIBLE.
  // An unknown window or a broken parent chain gives FALSE.
  for (WindowPtr w = FindWindowObject(hwnd); w; w = FindWindowObject(w->parent)) {
    if (!(w->style & WS_VISIBLE)) return FALSE;
    if (!w->IsChild()) return TRUE;
  }
  return FALSE;
}

BOOL IsZoomed(HWND hwnd) {
  if (IsOtherProgramsWindow(hwnd)) return OtherProgramsWindowZoomed(hwnd);
  WindowPtr window = FindWindowObject(hwnd);
  return window && (window->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
  if (IsOtherProgramsWindow(hwnd)) return OtherProgramsWindowIconic(hwnd);
  WindowPtr window = FindWindowObject(hwnd);
  return window && (window->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL BringWindowToTop(HWND hwnd) {
  // No SWP_NOACTIVATE is passed, so a visible top-level window is also activated.
  return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  if (!rect) return FALSE;
  if (hwnd && hwnd == kDesktop) {
    *rect = ScreenRect();
    return TRUE;
  }
  const WindowObject* window = PeekWindowObject(hwnd);
  if (!window) return FALSE;
  *rect = RECT{0, 0, RectWidth(window->client), RectHeight(window->client)};
  return TRUE;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  if (!rect) return FALSE;
  if (hwnd && hwnd == kDesktop) {
    *rect = ScreenRect();
    return TRUE;
  }
  WindowPtr window = FindWindowObject(hwnd);
  if (!window) return FALSE;
  // A child's rect is shifted by its parent's client origin on the screen. A top-level rect is
  // already in screen coordinates.
  QPoint origin = window->IsChild() ? ClientOriginOf(window->parent) : QPoint(0, 0);
  *rect = RECT{window->rect.left + origin.x(), window->rect.top + origin.y(),
               window->rect.right + origin.x(), window->rect.bottom + origin.y()};
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
  if (!point || !IsWindow(hwnd)) return FALSE;
  // The desktop gives a zero offset, so screen points pass through unchanged.
  QPoint origin = ClientOriginOf(hwnd);
  point->x += origin.x();
  point->y += origin.y();
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
  if (!point || !IsWindow(hwnd)) return FALSE;
  QPoint origin = ClientOriginOf(hwnd);
  point->x -= origin.x();
  point->y -= origin.y();
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  // A null handle on either side stands for the screen.
  if ((from && !IsWindow(from)) || (to && !IsWindow(to))) return 0;
  // Example: a from-origin of (116,40) and a to-origin of (100,30) give a delta of (10,10), which
  // is added to every point.
  QPoint delta = ClientOriginOf(from) - ClientOriginOf(to);
  for (UINT i = 0; points && i < count; ++i) {
    points[i].x += delta.x();
    points[i].y += delta.y();
  }
  // The x offset goes in the low word and the y offset in the high word, each cut to 16 bits, so
  // negative offsets keep their low 16 bits.
  return MAKELONG(static_cast<WORD>(delta.x()), static_cast<WORD>(delta.y()));
}

namespace {

bool ContainsPoint(const RECT& r, int x, int y) {
  // Right and bottom are exclusive, as in RECT.
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

HWND DeepestChildAt(HWND hwnd, QPoint screen) {
  WindowPtr window = FindWindowObject(hwnd);
  if (!window) return hwnd;
  QPoint origin = ClientOriginOnScreen(*window);
  for (HWND child : window->children) {
    WindowPtr c = FindWindowObject(child);
    if (!c || !(c->style & WS_VISIBLE)) continue;
    // The point is converted to this window's client coordinates, where child rects lie. The first
    // visible child in `children` order that contains it is chosen. A disabled child is returned
    // without searching inside it.
    if (ContainsPoint(c->rect, screen.x() - origin.x(), screen.y() - origin.y()))
      return (c->style & WS_DISABLED) ? child : DeepestChildAt(child, screen);
  }
  return hwnd;
}

}  // namespace

HWND WindowFromPoint(POINT screenPoint) {
  // The first visible top-level window in TopLevelWindows order whose screen rect holds the point
  // is chosen. nullptr means no window holds it.
  for (HWND top : TopLevelWindows()) {
    WindowPtr window = FindWindowObject(top);
    if (!window || !(window->style & WS_VISIBLE)) continue;
    if (ContainsPoint(window->rect, screenPoint.x, screenPoint.y))
      return DeepestChildAt(top, QPoint(screenPoint.x, screenPoint.y));
  }
  return nullptr;
}

HWND ChildWindowFromPoint(HWND parent, POINT clientPoint) {
  WindowPtr window = FindWindowObject(parent);
  if (!window) return nullptr;
  // The point is in the parent's client coordinates. A point outside the client area gives
  // nullptr.
  if (!ContainsPoint(RECT{0, 0, RectWidth(window->client), RectHeight(window->client)},
                     clientPoint.x, clientPoint.y))
    return nullptr;
  // Only one level is searched, and hidden or disabled children count here as well. If no child
  // holds the point, the parent itself is returned.
  for (HWND child : window->children) {
    WindowPtr c = FindWindowObject(child);
    if (c && ContainsPoint(c->rect, clientPoint.x, clientPoint.y)) return child;
  }
  return parent;
}

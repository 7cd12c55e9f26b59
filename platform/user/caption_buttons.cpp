/*
** The buttons on a child window's caption: their places, their drawing in the 3-D look of
** the rest of the frame, and the commands a click on them gives.
*/
#include "platform/user/caption_buttons.h"

#include "platform/gdi/gdi_surface.h"
#include "platform/user/menu_calls.h"
#include "platform/user/message_queue.h"
#include "platform/user/system_info.h"
#include "platform/user/window_manager.h"
#include "platform/user/window_messages.h"
#include "platform/user/window_object.h"
#include "platform/user/window_widgets.h"

#include <QPainter>

#include <algorithm>

namespace {

// Each button is a little lower and narrower than the caption, as the desktop's are.
int ButtonWidth() { return GetSystemMetrics(SM_CXSIZE) - 2; }
int ButtonHeight() { return GetSystemMetrics(SM_CYSIZE) - 4; }
constexpr int kGap = 2;  // between Maximize and Close, and at the caption's ends

// Only child windows with both bits of WS_CAPTION get buttons. For any other window
// ChildCaptionRect is empty, so there are no buttons, no hits and nothing painted.
bool HasCaption(const WindowObject& window) {
  return window.IsChild() && (window.style & WS_CAPTION) == WS_CAPTION;
}

// Rectangles in window coordinates, like ChildCaptionRect. A button the style lacks stays an empty
// QRect, which contains no point and is skipped when painting.
struct CaptionButtons {
  QRect systemMenu, minimize, maximize, close;
};

CaptionButtons ButtonsOf(const WindowObject& window) {
  CaptionButtons buttons;
  QRect caption = ChildCaptionRect(window);
  if (caption.isEmpty()) return buttons;
  // Centres the buttons vertically. With a caption 18 high and buttons 14 high, the buttons start
  // 2 below the caption's top.
  int top = caption.top() + (caption.height() - ButtonHeight()) / 2;
  // Buttons are laid out from the right end inward, and `right` is the x just past the next button
  // to place.
  int right = caption.left() + caption.width() - kGap;
  // Close and the system-menu box come only with WS_SYSMENU. Close stands kGap in from the right
  // end, and another kGap separates it from the button to its left.
  if (window.style & WS_SYSMENU) {
    int icon = GetSystemMetrics(SM_CXSMICON);
    buttons.systemMenu =
        QRect(caption.left() + 1, caption.top() + (caption.height() - icon) / 2, icon, icon);
    buttons.close = QRect(right - ButtonWidth(), top, ButtonWidth(), ButtonHeight());
    right = buttons.close.left() - kGap;
  }
  // Minimize and Maximize stand side by side; one without the other keeps its place.
  QRect maximize(right - ButtonWidth(), top, ButtonWidth(), ButtonHeight());
  // Minimize touches Maximize with no gap. When only Minimize is present it still takes this
  // place, leaving empty the space Maximize would have used.
  QRect minimize = maximize.translated(-ButtonWidth(), 0);
  if (window.style & WS_MAXIMIZEBOX) buttons.maximize = maximize;
  if (window.style & WS_MINIMIZEBOX) buttons.minimize = minimize;
  return buttons;
}

QColor SysQColor(int index) {
  DWORD c = GetSysColor(index);
  return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

/* A raised button face, or a pushed one while the mouse holds it down. */
void PaintButtonFace(QPainter& painter, const QRect& r, bool pushed) {
  // The top and left lines stop one pixel short, so the bottom-right colour owns the top-right and
  // bottom-left corner pixels.
  painter.fillRect(r, SysQColor(COLOR_BTNFACE));
  auto edge = [&](const QRect& e, int topLeft, int bottomRight) {
    painter.setPen(SysQColor(topLeft));
    painter.drawLine(e.left(), e.top(), e.right() - 1, e.top());
    painter.drawLine(e.left(), e.top(), e.left(), e.bottom() - 1);
    painter.setPen(SysQColor(bottomRight));
    painter.drawLine(e.left(), e.bottom(), e.right(), e.bottom());
    painter.drawLine(e.right(), e.top(), e.right(), e.bottom());
  };
  // Two rings, the inner one inset by one pixel. Pressing swaps light and dark so that the face
  // reads as sunken.
  if (pushed) {
    edge(r, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT);
    edge(r.adjusted(1, 1, -1, -1), COLOR_BTNSHADOW, COLOR_3DLIGHT);
  } else {
    edge(r, COLOR_3DLIGHT, COLOR_3DDKSHADOW);
    edge(r.adjusted(1, 1, -1, -1), COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
  }
}

/* A window outline with the thick top of a title bar. */
void PaintWindowGlyph(QPainter& painter, const QRect& r) {
  painter.drawRect(r.adjusted(0, 0, -1, -1));
  painter.drawLine(r.left(), r.top() + 1, r.right(), r.top() + 1);
}

enum class Glyph { Minimize, Maximize, Restore, Close };

void PaintGlyph(QPainter& painter, const QRect& button, Glyph glyph, bool pushed) {
  // The glyph starts 4 in and 2 down, and moves one pixel right and down while pushed, following
  // the sunken face.
  int x = button.left() + 4 + (pushed ? 1 : 0), y = button.top() + 2 + (pushed ? 1 : 0);
  QColor ink = SysQColor(COLOR_BTNTEXT);
  painter.setPen(ink);
  switch (glyph) {
    case Glyph::Minimize: painter.fillRect(x, y + 7, 6, 2, ink); break;
    case Glyph::Maximize: PaintWindowGlyph(painter, QRect(x - 1, y, 9, 9)); break;
    case Glyph::Restore:
      PaintWindowGlyph(painter, QRect(x + 1, y, 6, 6));
      // The back window is drawn first. A square of face colour then erases the part the front
      // window covers, so the front window looks as if it is on top.
      painter.fillRect(x - 1, y + 3, 6, 6, SysQColor(COLOR_BTNFACE));
      PaintWindowGlyph(painter, QRect(x - 1, y + 3, 6, 6));
      break;
    case Glyph::Close:
      // Two diagonals of 7 rows each, every row two pixels wide.
      for (int i = 0; i < 7; ++i) {
        painter.drawLine(x + i - 1, y + 1 + i, x + i, y + 1 + i);
        painter.drawLine(x + 6 - i, y + 1 + i, x + 7 - i, y + 1 + i);
      }
      break;
  }
}

/* The window's small icon; a page when it has none. */
void PaintSystemMenuBox(QPainter& painter, const WindowObject& window, const QRect& box) {
  QImage icon = window.smallIcon ? GdiIconImage(window.smallIcon) : QImage();
  if (!icon.isNull()) {
    painter.drawImage(box, icon);
    return;
  }
  // The fallback page is inset 3 at the sides and 1 at the top and bottom, with a frame-coloured
  // outline.
  QRect page = box.adjusted(3, 1, -3, -1);
  painter.fillRect(page, SysQColor(COLOR_WINDOW));
  painter.setPen(SysQColor(COLOR_WINDOWFRAME));
  painter.drawRect(page.adjusted(0, 0, -1, -1));
}

// Returns 0 for any other hit, and callers treat 0 as no command. Maximize restores a zoomed
// window but maximizes an iconic one, because an iconic style makes the test false; Minimize
// restores an iconic window.
UINT CommandOfButton(const WindowObject& window, int hit) {
  bool zoomedOrIconic = (window.style & (WS_MAXIMIZE | WS_MINIMIZE)) != 0;
  switch (hit) {
    case HTMINBUTTON: return (window.style & WS_MINIMIZE) ? SC_RESTORE : SC_MINIMIZE;
    case HTMAXBUTTON:
      return zoomedOrIconic && !(window.style & WS_MINIMIZE) ? SC_RESTORE : SC_MAXIMIZE;
    case HTCLOSE: return SC_CLOSE;
    default: return 0;
  }
}

// Repaints only when the pressed button changes, so repeated hits on the same button cost nothing.
void SetPressedButton(HWND hwnd, int hit) {
  WindowPtr window = FindWindowObject(hwnd);
  if (!window || window->pressedCaptionButton == hit) return;
  window->pressedCaptionButton = hit;
  if (window->frame) window->frame->update();
}

/* The system menu: what can be done to the window in its present state. */
HMENU MakeSystemMenu(const WindowObject& window) {
  // Restore is enabled only for an iconic or zoomed window. Minimize and Maximize need their box
  // style and must not be in that state already, while Close and Next are always enabled.
  HMENU menu = CreatePopupMenu();
  bool iconic = (window.style & WS_MINIMIZE) != 0, zoomed = (window.style & WS_MAXIMIZE) != 0;
  auto item = [&](UINT command, const char* text, bool enabled) {
    AppendMenu(menu, MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), command, text);
  };
  item(SC_RESTORE, "&Restore\tCtrl+F5", iconic || zoomed);
  item(SC_MINIMIZE, "Mi&nimize", (window.style & WS_MINIMIZEBOX) && !iconic);
  item(SC_MAXIMIZE, "Ma&ximize\tCtrl+F10", (window.style & WS_MAXIMIZEBOX) && !zoomed);
  AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
  item(SC_CLOSE, "&Close\tCtrl+F4", true);
  AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
  item(SC_NEXTWINDOW, "Nex&t\tCtrl+F6", true);
  return menu;
}

void OpenSystemMenu(HWND hwnd) {
  WindowPtr window = FindWindowObject(hwnd);
  if (!window) return;
  // The box and the outer rectangle are read before the window is released, and they place the
  // menu in screen coordinates just below the system-menu box.
  QRect box = ButtonsOf(*window).systemMenu;
  RECT outer;
  GetWindowRect(hwnd, &outer);
  HMENU menu = MakeSystemMenu(*window);
  window.reset();  // the menu runs a loop of its own, in which the window may go
  // The menu's own enabling stands: the owner's command handlers know nothing of SC_ ids.
  UINT chosen =
      static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, outer.left + box.left(),
                                       outer.top + box.bottom() + 1, 0, hwnd, nullptr));
  DestroyMenu(menu);
  // `chosen` is 0 when the menu was dismissed. The window may have been destroyed during the
  // menu's loop, so its handle is checked before the command is sent.
  if (chosen && IsWindow(hwnd)) SendMessage(hwnd, WM_SYSCOMMAND, chosen, 0);
}

}  // namespace

// The inset is the thick-frame width or a one-pixel border. For example, a window 200 wide with an
// inset of 4 gives a caption at (4, 4) that is 192 wide.
QRect ChildCaptionRect(const WindowObject& window) {
  if (!HasCaption(window)) return QRect();
  int inset = (window.style & WS_THICKFRAME) ? GetSystemMetrics(SM_CXFRAME) : 1;
  return QRect(inset, inset, RectWidth(window.rect) - 2 * inset,
               GetSystemMetrics(SM_CYCAPTION) - 1);
}

int CaptionButtonAt(const WindowObject& window, int x, int y) {
  CaptionButtons buttons = ButtonsOf(window);
  QPoint point(x, y);
  if (buttons.systemMenu.contains(point)) return HTSYSMENU;
  if (buttons.minimize.contains(point)) return HTMINBUTTON;
  if (buttons.maximize.contains(point)) return HTMAXBUTTON;
  if (buttons.close.contains(point)) return HTCLOSE;
  return HTNOWHERE;
}

// Paints whatever buttons exist and returns the part of the caption left between the system-menu
// box (or the caption's left end) and the leftmost button. For example, with caption right 195 and
// Minimize starting at 142, the answer ends at 141.
QRect PaintCaptionButtons(QPainter& painter, const WindowObject& window) {
  QRect caption = ChildCaptionRect(window);
  CaptionButtons buttons = ButtonsOf(window);
  int pressed = window.pressedCaptionButton;
  auto button = [&](const QRect& r, int hit, Glyph glyph) {
    if (r.isEmpty()) return;
    PaintButtonFace(painter, r, pressed == hit);
    PaintGlyph(painter, r, glyph, pressed == hit);
  };
  bool iconic = (window.style & WS_MINIMIZE) != 0, zoomed = (window.style & WS_MAXIMIZE) != 0;
  button(buttons.minimize, HTMINBUTTON, iconic ? Glyph::Restore : Glyph::Minimize);
  button(buttons.maximize, HTMAXBUTTON, zoomed ? Glyph::Restore : Glyph::Maximize);
  button(buttons.close, HTCLOSE, Glyph::Close);
  if (!buttons.systemMenu.isEmpty()) PaintSystemMenuBox(painter, window, buttons.systemMenu);
  int left = buttons.systemMenu.isEmpty() ? caption.left() : buttons.systemMenu.right() + 1;
  int right = caption.right();
  for (const QRect& r : {buttons.minimize, buttons.maximize, buttons.close})
    if (!r.isEmpty()) right = std::min(right, r.left() - 1);
  return QRect(QPoint(left, caption.top()), QPoint(right, caption.bottom()));
}

// Returns true when the message was taken here, and false to leave it to the caller.
bool HandleCaptionMouse(HWND hwnd, UINT message, WPARAM hit, LPARAM) {
  WindowPtr window = FindWindowObject(hwnd);
  if (!window || !HasCaption(*window)) return false;
  bool button = hit == HTMINBUTTON || hit == HTMAXBUTTON || hit == HTCLOSE;
  switch (message) {
    case WM_NCLBUTTONDOWN:
      // A press only marks the button and repaints it; its command waits for the release.
      if (hit == HTSYSMENU) OpenSystemMenu(hwnd);
      else if (button) SetPressedButton(hwnd, static_cast<int>(hit));
      else return false;
      return true;
    case WM_NCLBUTTONUP: {
      // Only a button let go where it was pressed counts, as with any push button.
      int pressed = window->pressedCaptionButton;
      // The pressed mark is always cleared. The release is taken whenever a button had been
      // pressed, even one let go elsewhere, so the release that follows a press is never handled
      // as an ordinary one.
      UINT command = pressed == static_cast<int>(hit) ? CommandOfButton(*window, pressed) : 0;
      SetPressedButton(hwnd, 0);
      if (command) SendMessage(hwnd, WM_SYSCOMMAND, command, 0);
      return pressed != 0;
    }
    case WM_NCLBUTTONDBLCLK:
      // A double click on a button counts as another press, so the release that follows completes
      // it. On the system-menu box a double click closes, and on the caption it toggles maximize
      // and restore, but only with WS_MAXIMIZEBOX.
      if (button) return HandleCaptionMouse(hwnd, WM_NCLBUTTONDOWN, hit, 0);
      if (hit == HTSYSMENU) SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      else if (hit == HTCAPTION && (window->style & WS_MAXIMIZEBOX))
        SendMessage(hwnd, WM_SYSCOMMAND,
                    (window->style & (WS_MAXIMIZE | WS_MINIMIZE)) ? SC_RESTORE : SC_MAXIMIZE, 0);
      else return false;
      return true;
    default: return false;
  }
}

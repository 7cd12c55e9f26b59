/*
** Waiting for the state that lets a key arrive: the window active and holding the focus in
** the program's window model and, on a real desktop, made active by the window manager.
*/
#include "platform/testing/key_readiness.h"

#include "platform/testing/synthetic_input.h"
#include "platform/user/window_manager.h"
#include "platform/user/window_object.h"
#include "platform/user/window_widgets.h"

#include <QApplication>
#include <QTimer>

#include <chrono>
#include <string>

namespace {

bool OnRealDesktop() { return QGuiApplication::platformName() != QLatin1String("offscreen"); }

std::string Describe(HWND hwnd) {
  if (!hwnd) return "none";
  char caption[128] = {};
  GetWindowText(hwnd, caption, sizeof caption);
  return "\"" + std::string(caption) + "\"";
}

/* Takes what the display server has for this program, waiting a moment when it has nothing,
** so the caller can look again without spinning. */
void TakeDesktopEvents() {
  QGuiApplication::sync();
  QTimer wake;
  wake.setSingleShot(true);
  wake.start(20);
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace

std::string WhyKeysMissWindow(HWND window) {
  WindowPtr object = FindWindowObject(window);
  if (!object) return "the window is gone";
  HWND active = GetActiveWindow();
  if (active != window) return "the active window is " + Describe(active);
  HWND focus = GetFocus();
  if (focus != window && !IsChild(window, focus)) return "the focus is on " + Describe(focus);
  if (QApplication::activePopupWidget()) return "a pop-up menu is still open";
  if (!OnRealDesktop()) return "";
  QWidget* desktopActive = QApplication::activeWindow();
  if (!object->frame || desktopActive != object->frame.data())
    return std::string("the window manager has not made it active (Qt's active window: ") +
           (desktopActive ? desktopActive->windowTitle().toStdString() : "none") + ")";
  return "";
}

std::string WhyKeysMissPopupMenu() {
  return QApplication::activePopupWidget() ? "" : "no pop-up menu is open";
}

std::string WaitUntilKeysReach(HWND window, const std::function<std::string()>& why,
                               const std::function<void()>& pump) {
  // Far beyond any wait on a busy machine: reached only when the state never comes.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  std::string seen = why();
  // Asked once: every request is answered by focus events of its own, and one arriving while
  // a pop-up menu is open closes the menu.
  bool asked = false;
  while (!seen.empty()) {
    if (std::chrono::steady_clock::now() > limit) return seen;
    WindowPtr object = FindWindowObject(window);
    if (!asked && OnRealDesktop() && object && object->frame && !object->frame->isActiveWindow() &&
        GetActiveWindow() == window) {
      object->frame->activateWindow();  // the window manager may have given it to another
      asked = true;
    }
    TakeDesktopEvents();
    pump();
    seen = why();
  }
  return "";
}

std::string PressMenuKeys(HWND window, char menu, char item, const std::function<void()>& pump) {
  const std::string alt = "Alt+" + std::string(1, menu);
  // The bar opens its pop-up while the key is handled, so once the key is in, the pop-up is
  // open or it never will be from this key. A focus change the window manager makes late (for
  // a window shown or closed just before) can close it again at once; the menu is then opened
  // again as soon as the window is ready for keys, a few times at most.
  const int kAttempts = 5;
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    SetFocus(window);
    std::string missed = WaitUntilKeysReach(
        window, [&] { return WhyKeysMissWindow(window); }, pump);
    if (!missed.empty()) return "before " + alt + ": " + missed;
    PressKey(menu, Qt::AltModifier);
    pump();
    if (WhyKeysMissPopupMenu().empty()) {
      PressKey(item);
      return "";
    }
  }
  return "after " + alt + ", pressed " + std::to_string(kAttempts) +
         " times: " + WhyKeysMissPopupMenu();
}

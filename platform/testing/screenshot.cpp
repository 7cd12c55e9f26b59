/*
** Window screenshots through Qt's widget rendering.
*/
#include "platform/testing/screenshot.h"

#include "platform/user/message_queue.h"
#include "platform/user/window_object.h"
#include "platform/user/window_widgets.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

// Pending program messages are processed first, so that the painting which is due is done. The
// frame widget then renders itself afresh, and the answer is a null image when the window or its
// frame is gone.
QImage GrabWindow(HWND hwnd) {
  ProcessPendingMessages();
  WindowPtr window = FindWindowObject(hwnd);
  if (!window || !window->frame) return QImage();
  return window->frame->grab().toImage();
}

QImage GrabDisplayedWindow(HWND hwnd) {
  ProcessPendingMessages();
  QCoreApplication::processEvents();  // Qt's own paints and flushes
  WindowPtr window = FindWindowObject(hwnd);
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!window || !window->frame || !screen) return QImage();
  // The frame's rectangle in global screen coordinates, clipped below to the screen. For example,
  // a frame 300 wide at x 1800 on a screen 1920 wide gives a grab 120 wide.
  QRect shown(window->frame->mapToGlobal(QPoint(0, 0)), window->frame->size());
  if (!screen->geometry().contains(shown.topLeft())) return QImage();
  shown &= screen->geometry();
  // Window id 0 makes grabWindow read from the whole desktop.
  return screen->grabWindow(0, shown.x(), shown.y(), shown.width(), shown.height()).toImage();
}

bool SaveWindowScreenshot(HWND hwnd, const std::string& pngPath) {
  QImage image = GrabWindow(hwnd);
  if (image.isNull()) return false;
  return image.save(QString::fromStdString(pngPath), "PNG");
}

/*
** Screenshots of windows for tests: what the window shows now (its frame, client area and
** child windows), after the painting that is due has been done.
*/
#ifndef ZARNE_PLATFORM_TESTING_SCREENSHOT_H
#define ZARNE_PLATFORM_TESTING_SCREENSHOT_H

#include "platform/kernel/wintypes.h"

#include <QImage>

#include <string>

QImage GrabWindow(HWND hwnd);
/* What the display itself holds where the window's frame stands, once Qt has painted and
   flushed what is due: unlike GrabWindow, which draws the window afresh, it shows a part of
   the window that was painted but never sent to the display as it was before. From the
   frame's corner as far as the screen reaches; a null image when the corner is off it. */
QImage GrabDisplayedWindow(HWND hwnd);
/* Writes the window as a PNG file; false for a bad window or an unwritable path. */
bool SaveWindowScreenshot(HWND hwnd, const std::string& pngPath);

#endif

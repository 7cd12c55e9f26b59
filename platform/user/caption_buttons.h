/*
** The buttons on a child window's caption (an MDI child's): the system menu box at its left,
** Minimize, Maximize (Restore while maximised or minimised) and Close at its right. Where
** they lie, how they are drawn, and what a click on them does. A top-level window's caption
** is the desktop's and has none of these.
*/
#ifndef ZARNE_PLATFORM_USER_CAPTION_BUTTONS_H
#define ZARNE_PLATFORM_USER_CAPTION_BUTTONS_H

#include "platform/kernel/wintypes.h"

#include <QRect>

class QPainter;
struct WindowObject;

/* The caption's band in window coordinates (empty without a caption). */
QRect ChildCaptionRect(const WindowObject& window);

/* The hit-test code (HTSYSMENU, HTMINBUTTON, HTMAXBUTTON, HTCLOSE) of the caption button at
   the point, in window coordinates; HTNOWHERE when no button lies there. */
int CaptionButtonAt(const WindowObject& window, int x, int y);

/* Draws the buttons the style asks for over the painted caption; answers the part of the
   caption left for the text. */
QRect PaintCaptionButtons(QPainter& painter, const WindowObject& window);

/* The non-client mouse messages of a child window with a caption: a button pressed and let go
   over it gives its command, a press on the system menu box opens the system menu, a double
   click on the caption maximises or restores and one on the system menu box closes. Answers
   false for a message it leaves alone. */
bool HandleCaptionMouse(HWND hwnd, UINT message, WPARAM hit, LPARAM screenPoint);

#endif

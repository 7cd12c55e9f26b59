/*
** A question about a DC's clip that the original platform answers only in several calls:
** whether a rectangle is visible whole. An addition of this system's own.
*/
#ifndef ZARNE_PLATFORM_GDI_GDI_RECT_VISIBILITY_H
#define ZARNE_PLATFORM_GDI_GDI_RECT_VISIBILITY_H

#include "platform/gdi/gdi_types.h"

/* Whether all of the logical rectangle lies inside the DC's visible (clip) region; FALSE for
   an empty one. The original way cuts the clip down to the rectangle, measures it and puts it
   back: a paint asking it for each field it draws spent more on that than on the fields. */
BOOL GdiRectWhollyVisible(HDC dc, const RECT* rect);

#endif

/*
** The screen form repainted piece by piece, as scrolling does, comes out pixel for pixel
** the same as the form drawn whole: skipping what lies outside each paint rectangle loses
** nothing that meets it, and the copies from the picture of the form drawn once are the
** pixels drawing them afresh gives.
*/
#include "hudform/form_description.h"
#include "hudform/form_painter.h"
#include "platform/gdi/gdi.h"
#include "platform/testing/gui_test.h"

#include <gtest/gtest.h>

#include <string>

using namespace hudform;

namespace {

constexpr COLORREF kGrey = RGB(128, 128, 128);

/* A memory DC of the form's size (or another), filled with a grey nothing in the form
   paints. */
class FormCanvas {
 public:
  explicit FormCanvas(int width = ScreenFormWidth(), int height = ScreenFormHeight())
      : dc_(CreateCompatibleDC(nullptr)),
        bitmap_(CreateCompatibleBitmap(dc_, width, height)),
        original_(SelectObject(dc_, bitmap_)) {
    HBRUSH grey = CreateSolidBrush(kGrey);
    RECT all{0, 0, width, height};
    FillRect(dc_, &all, grey);
    DeleteObject(grey);
  }
  ~FormCanvas() {
    SelectObject(dc_, original_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ original_;
};

/* "same", or how many pixels differ and where the first is. */
std::string Difference(HDC actual, HDC expected) {
  int count = 0;
  std::string first;
  for (int y = 0; y < ScreenFormHeight(); ++y)
    for (int x = 0; x < ScreenFormWidth(); ++x)
      if (GetPixel(actual, x, y) != GetPixel(expected, x, y) && count++ == 0)
        first = " first at " + std::to_string(x) + "," + std::to_string(y);
  return count == 0 ? "same" : std::to_string(count) + " pixels differ," + first;
}

}  // namespace

class ScreenRepaint : public GuiTest {};

TEST_F(ScreenRepaint, StripsAndTilesAddUpToTheWholeForm) {
  FormCanvas whole;
  DrawScreenForm(whole.dc(), RECT{0, 0, ScreenFormWidth(), ScreenFormHeight()});

  // One-line scrolls: 24-pixel strips the width of a window, down the whole form.
  FormCanvas strips;
  for (int x = 0; x < ScreenFormWidth(); x += 640)
    for (int y = 0; y < ScreenFormHeight(); y += 24)
      PaintScreenForm(strips.dc(), RECT{x, y, x + 640, y + 24});
  EXPECT_EQ(Difference(strips.dc(), whole.dc()), "same");

  // Windows of odd sizes, whose edges cut through captions and boxes.
  FormCanvas tiles;
  for (int y = 0; y < ScreenFormHeight(); y += 397)
    for (int x = 0; x < ScreenFormWidth(); x += 311)
      PaintScreenForm(tiles.dc(), RECT{x, y, x + 311, y + 397});
  EXPECT_EQ(Difference(tiles.dc(), whole.dc()), "same");
}

/* A window scrolled into the form, painting a scroll's band and one field's box: its DC is
   moved by the scroll position and clipped to the two. */
TEST_F(ScreenRepaint, ACopyThroughAScrolledClippedWindowIsTheDrawnFormInsideTheClipOnly) {
  FormCanvas whole;
  DrawScreenForm(whole.dc(), RECT{0, 0, ScreenFormWidth(), ScreenFormHeight()});
  const int width = 640, height = 400, left = 560, top = 1200;
  FormCanvas window(width, height);
  SetWindowOrgEx(window.dc(), left, top, nullptr);
  HRGN clip = CreateRectRgn(376, 0, width, height);
  HRGN box = CreateRectRgn(40, 50, 141, 75);
  CombineRgn(clip, clip, box, RGN_OR);
  SelectClipRgn(window.dc(), clip);
  DeleteObject(box);
  DeleteObject(clip);
  // The paint rectangle is the clip's bounding box, its right and bottom edges inclusive;
  // the window reaches past the form's right edge, where nothing of the form is.
  PaintScreenForm(window.dc(), RECT{left + 40, top, left + width - 1, top + height - 1});
  SelectClipRgn(window.dc(), nullptr);
  SetWindowOrgEx(window.dc(), 0, 0, nullptr);
  int wrong = 0;
  std::string first;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      bool inClip = x >= 376 || (x >= 40 && x < 141 && y >= 50 && y < 75);
      bool onForm = x + left < ScreenFormWidth();
      COLORREF expected = inClip && onForm ? GetPixel(whole.dc(), x + left, y + top) : kGrey;
      if (GetPixel(window.dc(), x, y) != expected && wrong++ == 0)
        first = " first at " + std::to_string(x) + "," + std::to_string(y);
    }
  EXPECT_EQ(wrong, 0) << first;
}

/*
 * Tests how windows are painted: invalidated areas merge into one update rectangle, erasing,
 * UpdateWindow and ValidateRect, WM_SETREDRAW, parents before children, scrolling, class-owned
 * DCs, screenshots, border rings, and bordered controls that must match a full repaint on the
 * display. Each test makes windows through the WindowTest fixture and installs a message hook with
 * Hook(), often PaintRed, that answers WM_PAINT. It then drives painting with
 * ProcessPendingMessages or UpdateWindow and checks the recorded PAINTSTRUCT fields or grabbed
 * pixels. A hook sees only the messages processed after it is set, so tests that must count from a
 * clean state process the first paint or call ResetLog beforehand.
 */
#include "platform/user/tests/window_test_fixture.h"

#include "platform/gdi/gdi.h"
#include "platform/user/listbox_control.h"
#include "platform/user/static_control.h"

#include <string>

using Painting = WindowTest;

namespace {

// The two PAINTSTRUCT fields copied from each BeginPaint, so a test can check after the loop which
// area was painted and whether the background had already been erased.
struct PaintRecord {
  RECT rcPaint;
  BOOL fErase;
};

/* Paints the update rectangle red and remembers what BeginPaint said. */
MessageHook PaintRed(std::vector<PaintRecord>& paints, HWND only) {
  // The vector is captured by reference, so it must outlive the installed hook; any other message
  // or window returns nullopt and goes to default handling.
  return [&paints, only](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg != WM_PAINT || hwnd != only) return std::nullopt;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    paints.push_back({ps.rcPaint, ps.fErase});
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &ps.rcPaint, red);
    DeleteObject(red);
    EndPaint(hwnd, &ps);
    return 0;
  };
}

// Grabs the whole window on each call, so every check sees the window's current image.
QRgb PixelOf(HWND hwnd, int x, int y) { return GrabWindow(hwnd).pixel(x, y); }

// RECT has no equality operator; all four edges are compared.
bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

TEST_F(Painting, InvalidatedAreaComesBackAsOnePaintWithItsBoundingRectangle) {
  HWND top = TopWindow(WS_POPUP | WS_VISIBLE, 200, 100);
  std::vector<PaintRecord> paints;
  Hook() = PaintRed(paints, top);
  // The first paint after showing covers the whole 200x100 client area.
  ProcessPendingMessages();  // the first paint after showing: everything
  ASSERT_EQ(paints.size(), 1u);
  EXPECT_TRUE(SameRect(paints[0].rcPaint, RECT{0, 0, 200, 100}));
  paints.clear();
  // Whitening through a plain DC leaves no update region, so red later appears only where the
  // paint drew.
  HDC dc = GetDC(top);
  RECT all{0, 0, 200, 100};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ReleaseDC(top, dc);
  RECT a{10, 10, 20, 20}, b{50, 30, 60, 40};
  InvalidateRect(top, &a, FALSE);
  InvalidateRect(top, &b, FALSE);
  RECT update;
  EXPECT_TRUE(GetUpdateRect(top, &update, FALSE));
  // The bounding box of a (10,10,20,20) and b (50,30,60,40): left 10, top 10, right 60, bottom 40.
  EXPECT_TRUE(SameRect(update, RECT{10, 10, 60, 40}));
  ProcessPendingMessages();
  ASSERT_EQ(paints.size(), 1u);
  EXPECT_TRUE(SameRect(paints[0].rcPaint, RECT{10, 10, 60, 40}));
  EXPECT_FALSE(GetUpdateRect(top, &update, FALSE));  // painting validated it
  // The clip kept the paint inside the two rectangles.
  EXPECT_EQ(qRed(PixelOf(top, 15, 15)), 255);
  // (30,15) lies inside the bounding box but in neither rectangle, so it stays white.
  EXPECT_EQ(PixelOf(top, 30, 15), qRgb(255, 255, 255));
}

TEST_F(Painting, EraseUsesTheClassBrushAndFEraseTellsWhetherItHappened) {
  HWND top = TopWindow(WS_POPUP | WS_VISIBLE, 100, 80);
  std::vector<PaintRecord> paints;
  // The first paint must run before the red fill, or its erase would cover everything.
  ProcessPendingMessages();
  // Paint everything red first, then let only the erase run over part of it.
  HDC dc = GetDC(top);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  RECT all{0, 0, 100, 80};
  FillRect(dc, &all, red);
  DeleteObject(red);
  EXPECT_EQ(ReleaseDC(top, dc), 1);
  EXPECT_EQ(ReleaseDC(top, dc), 0);  // released twice: the failure value
  RECT part{0, 0, 10, 10};
  InvalidateRect(top, &part, TRUE);
  ProcessPendingMessages();  // DefWindowProc: BeginPaint erases with COLOR_WINDOW + 1
  // (5,5) lies inside the erased 10x10 part; (50,50) lies outside it and keeps the red.
  EXPECT_EQ(PixelOf(top, 5, 5), qRgb(255, 255, 255));
  EXPECT_EQ(qRed(PixelOf(top, 50, 50)), 255);
  // A window that answers WM_ERASEBKGND with 0 is told to erase itself.
  Hook() = [&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
    // Answering 0 means the background was not erased, so BeginPaint reports fErase as TRUE.
    if (msg == WM_ERASEBKGND) return 0;
    return PaintRed(paints, top)(hwnd, msg, wParam, lParam);
  };
  InvalidateRect(top, &part, TRUE);
  ProcessPendingMessages();
  ASSERT_EQ(paints.size(), 1u);
  EXPECT_TRUE(paints[0].fErase);
  // Invalidating with bErase FALSE asks for no erase, so the next paint reports fErase FALSE.
  InvalidateRect(top, &part, FALSE);
  ProcessPendingMessages();
  ASSERT_EQ(paints.size(), 2u);
  EXPECT_FALSE(paints[1].fErase);
}

TEST_F(Painting, UpdateWindowPaintsAtOnceAndValidateRectCancels) {
  HWND top = TopWindow(WS_POPUP | WS_VISIBLE, 100, 80);
  ProcessPendingMessages();
  std::vector<PaintRecord> paints;
  Hook() = PaintRed(paints, top);
  RECT r{1, 2, 3, 4};
  InvalidateRect(top, &r, FALSE);
  // UpdateWindow sends WM_PAINT directly, so the paint is recorded without running the loop.
  UpdateWindow(top);
  ASSERT_EQ(paints.size(), 1u);
  EXPECT_TRUE(SameRect(paints[0].rcPaint, r));
  InvalidateRect(top, &r, FALSE);
  // A null rectangle validates the whole window, cancelling the pending area.
  ValidateRect(top, nullptr);
  ProcessPendingMessages();
  EXPECT_EQ(paints.size(), 1u);
  UpdateWindow(top);  // nothing to paint
  EXPECT_EQ(paints.size(), 1u);
}

TEST_F(Painting, RedrawOffDropsInvalidationUntilItComesBack) {
  HWND top = TopWindow(WS_POPUP | WS_VISIBLE, 100, 80);
  ProcessPendingMessages();
  std::vector<PaintRecord> paints;
  Hook() = PaintRed(paints, top);
  SendMessage(top, WM_SETREDRAW, FALSE, 0);
  // While redraw is off the invalidation is dropped, not kept, so after redraw returns the window
  // must be invalidated again.
  InvalidateRect(top, nullptr, TRUE);
  ProcessPendingMessages();
  EXPECT_TRUE(paints.empty());
  SendMessage(top, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(top, nullptr, TRUE);
  ProcessPendingMessages();
  EXPECT_EQ(paints.size(), 1u);
}

TEST_F(Painting, ParentsPaintBeforeTheirChildren) {
  HWND top = TopWindow(WS_POPUP | WS_VISIBLE, 200, 100);
  HWND child = ChildWindow(top, 1, 10, 10, 50, 50);
  ProcessPendingMessages();
  // Clears the log so only the paints caused below are compared.
  ResetLog();
  // The child is invalidated first, yet the parent must still be painted first.
  InvalidateRect(child, nullptr, TRUE);
  InvalidateRect(top, nullptr, TRUE);
  ProcessPendingMessages();
  std::vector<HWND> painted;
  for (const auto& m : LoggedOf(WM_PAINT)) painted.push_back(m.hwnd);
  EXPECT_EQ(painted, (std::vector<HWND>{top, child}));
}

TEST_F(Painting, ScrollWindowMovesThePixelsAndInvalidatesOnlyTheUncoveredBand) {
  HWND top = TopWindow(WS_POPUP | WS_VISIBLE, 100, 100);
  ProcessPendingMessages();
  HDC dc = GetDC(top);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  RECT stripe{0, 40, 100, 50};
  FillRect(dc, &stripe, red);
  DeleteObject(red);
  ReleaseDC(top, dc);
  std::vector<PaintRecord> paints;
  Hook() = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg != WM_PAINT) return std::nullopt;
    PAINTSTRUCT ps;
    BeginPaint(hwnd, &ps);
    paints.push_back({ps.rcPaint, ps.fErase});
    EndPaint(hwnd, &ps);
    return 0;
  };
  // Scrolling a 100-high client up by 24 uncovers the band from 76 to 100; the stripe at 40..50
  // moves to 16..26.
  ASSERT_TRUE(ScrollWindow(top, 0, -24, nullptr, nullptr));
  ProcessPendingMessages();
  ASSERT_EQ(paints.size(), 1u);
  EXPECT_TRUE(SameRect(paints[0].rcPaint, RECT{0, 76, 100, 100}));
  EXPECT_EQ(qRed(PixelOf(top, 50, 20)), 255);  // the stripe moved up by 24
  EXPECT_EQ(PixelOf(top, 50, 45), qRgb(255, 255, 255));
}

TEST_F(Painting, OwnDCWindowsKeepOneDCWithItsState) {
  WNDCLASS wc{};
  // CS_OWNDC gives the window one DC that keeps its state across GetDC, ReleaseDC and BeginPaint.
  wc.style = CS_OWNDC;
  wc.lpfnWndProc = RecordingProc;
  wc.lpszClassName = "OwnDCWindow";
  RegisterClass(&wc);
  HWND w = CreateWindow("OwnDCWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                        nullptr, nullptr);
  HDC first = GetDC(w);
  SetTextColor(first, RGB(1, 2, 3));
  EXPECT_EQ(ReleaseDC(w, first), 1);
  HDC second = GetDC(w);
  EXPECT_EQ(second, first);
  EXPECT_EQ(GetTextColor(second), RGB(1, 2, 3));
  EXPECT_EQ(WindowFromDC(second), w);
  ReleaseDC(w, second);
  PAINTSTRUCT ps;
  EXPECT_EQ(BeginPaint(w, &ps), first);
  EndPaint(w, &ps);
  DestroyWindow(w);
  // The class name stays registered until unregistered, so it is removed once its window is gone.
  UnregisterClass("OwnDCWindow", nullptr);
}

TEST_F(Painting, ScreenshotShowsChildWindowsOverTheirParent) {
  HWND top = TopWindow(WS_POPUP | WS_VISIBLE, 120, 80);
  HWND child = ChildWindow(top, 1, 20, 20, 40, 30, WS_CHILD | WS_VISIBLE | WS_BORDER);
  std::vector<PaintRecord> paints;
  Hook() = PaintRed(paints, child);
  std::string path = PathInRoot("shot.png");
  ASSERT_TRUE(SaveWindowScreenshot(top, path));
  QImage shot(QString::fromStdString(path));
  ASSERT_FALSE(shot.isNull());
  EXPECT_EQ(shot.width(), 120);
  EXPECT_EQ(shot.pixel(5, 5), qRgb(255, 255, 255));
  // (20,20) is the child's top-left corner, where its border is drawn.
  EXPECT_EQ(shot.pixel(20, 20), qRgb(0, 0, 0));  // the child's border
  EXPECT_EQ(qRed(shot.pixel(30, 30)), 255);      // the child's red client
  // 0x99 is not a window handle, so saving fails.
  EXPECT_FALSE(SaveWindowScreenshot(reinterpret_cast<HWND>(0x99), path));
}

TEST_F(Painting, APaintHandlerWithoutBeginPaintIsNotAskedForever) {
  HWND top = TopWindow(WS_POPUP | WS_VISIBLE, 50, 50);
  ProcessPendingMessages();
  ResetLog();
  Hook() = [](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_PAINT) return 0;  // forgets BeginPaint
    return std::nullopt;
  };
  InvalidateRect(top, nullptr, TRUE);
  ProcessPendingMessages();
  // The update region is validated after the handler returns even without BeginPaint, so only one
  // WM_PAINT arrives and none is left pending.
  EXPECT_EQ(MessagesOf(top, {WM_PAINT}).size(), 1u);
  RECT update;
  EXPECT_FALSE(GetUpdateRect(top, &update, FALSE));
}

TEST_F(Painting, InvalidatingAgainWhilePaintingAsksForAnotherPaint) {
  HWND top = TopWindow(WS_POPUP | WS_VISIBLE, 50, 50);
  ProcessPendingMessages();
  std::vector<RECT> painted;
  Hook() = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg != WM_PAINT) return std::nullopt;
    PAINTSTRUCT ps;
    BeginPaint(hwnd, &ps);
    painted.push_back(ps.rcPaint);
    EndPaint(hwnd, &ps);
    // Only the first paint invalidates again; doing it on every paint would never stop.
    if (painted.size() == 1) {
      RECT again{40, 40, 50, 50};
      InvalidateRect(hwnd, &again, FALSE);
    }
    return 0;
  };
  RECT first{0, 0, 5, 5};
  InvalidateRect(top, &first, FALSE);
  ProcessPendingMessages();
  // The second paint covers just the area invalidated during the first.
  ASSERT_EQ(painted.size(), 2u);
  EXPECT_TRUE(SameRect(painted[1], RECT{40, 40, 50, 50}));
}

TEST_F(Painting, ScrollingTheWholeClientAreaMovesChildWindowsAlong) {
  HWND top = TopWindow(WS_POPUP | WS_VISIBLE, 200, 200);
  HWND child = ChildWindow(top, 101, 10, 100, 60, 24);
  ProcessPendingMessages();
  // Scrolling the whole client by (-8,-24) moves the child from (10,100) to (2,76).
  ScrollWindow(top, -8, -24, nullptr, nullptr);
  RECT r;
  GetWindowRect(child, &r);
  POINT p{r.left, r.top};
  ScreenToClient(top, &p);
  EXPECT_EQ(p.x, 2);
  EXPECT_EQ(p.y, 76);
  RECT part{0, 0, 200, 50};
  // The child keeps y 76, although it lies below the scrolled part in any case.
  ScrollWindow(top, 0, 10, &part, nullptr);  // a scrolled part leaves children where they are
  GetWindowRect(child, &r);
  p = POINT{r.left, r.top};
  ScreenToClient(top, &p);
  EXPECT_EQ(p.y, 76);
}

TEST_F(Painting, NullAndStaleHandlesAreRefusedQuietly) {
  HWND top = TopWindow(WS_POPUP | WS_VISIBLE, 50, 50);
  // A null DC is not released and returns 0.
  EXPECT_EQ(ReleaseDC(top, nullptr), 0);
  PAINTSTRUCT bogus{};
  bogus.hdc = reinterpret_cast<HDC>(0x5151);
  EXPECT_FALSE(EndPaint(top, &bogus));
  EXPECT_FALSE(EndPaint(top, nullptr));
  EXPECT_FALSE(ValidateRect(nullptr, nullptr));
  EXPECT_FALSE(UpdateWindow(nullptr));
  EXPECT_FALSE(ScrollWindow(nullptr, 0, 1, nullptr, nullptr));
  HDC screen = GetDC(nullptr);  // the screen's DC serves measuring
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
  EXPECT_EQ(ReleaseDC(nullptr, screen), 0);
  EXPECT_EQ(SendMessage(nullptr, WM_USER, 0, 0), 0);
  EXPECT_FALSE(IsWindow(nullptr));
  EXPECT_FALSE(DestroyWindow(nullptr));
  EXPECT_FALSE(SetWindowPos(nullptr, nullptr, 0, 0, 1, 1, 0));
  // The desktop window is a real window even though no test created it.
  EXPECT_TRUE(IsWindow(GetDesktopWindow()));
}

TEST_F(Painting, APaintsCallsEachStartFreshAndShareTheWindowWithOtherDCs) {
  HWND top = TopWindow(WS_POPUP | WS_VISIBLE, 120, 40);
  ProcessPendingMessages();
  Hook() = [top](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg != WM_PAINT || hwnd != top) return std::nullopt;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT all{0, 0, 120, 40};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // White XOR white is black; the raster operation must not outlast its call.
    RECT inverted{0, 0, 10, 10};
    // InvertRect over white turns 0..10 black.
    InvertRect(dc, &inverted);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    RECT plain{0, 0, 5, 10};
    // Blue filled over the left half of the inversion must come out plain blue, showing the
    // inversion did not stay in the DC.
    FillRect(dc, &plain, blue);
    // Another DC on the same window in the middle of the paint, then the paint's own again.
    HDC other = GetDC(hwnd);
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    RECT middle{40, 0, 50, 10};
    // A second DC on the same window, drawing while the paint is open.
    FillRect(other, &middle, green);
    ReleaseDC(hwnd, other);
    RECT after{80, 0, 90, 10};
    // The paint's DC must still draw after the other DC is released.
    FillRect(dc, &after, blue);
    DeleteObject(green);
    DeleteObject(blue);
    EndPaint(hwnd, &ps);
    return 0;
  };
  InvalidateRect(top, nullptr, FALSE);
  UpdateWindow(top);
  EXPECT_EQ(PixelOf(top, 2, 5), qRgb(0, 0, 255));  // plain copy after the inversion
  EXPECT_EQ(PixelOf(top, 7, 5), qRgb(0, 0, 0));    // the inversion itself
  EXPECT_EQ(PixelOf(top, 45, 5), qRgb(0, 255, 0));
  EXPECT_EQ(PixelOf(top, 85, 5), qRgb(0, 0, 255));
  // (60,30) was touched by nothing but the white fill.
  EXPECT_EQ(PixelOf(top, 60, 30), qRgb(255, 255, 255));
}

/* A child's border is a one-pixel ring in the window-frame colour round the whole window; a
   sizing border has rings of the active-border colour inside it, as wide as the frame. */
TEST_F(Painting, ChildBordersAreRingsOfTheirColoursRoundTheWholeWindow) {
  HWND top = TopWindow(WS_POPUP | WS_VISIBLE, 200, 100);
  HWND thin = ChildWindow(top, 1, 10, 10, 40, 20, WS_CHILD | WS_VISIBLE | WS_BORDER);
  HWND thick = ChildWindow(top, 2, 60, 10, 50, 30, WS_CHILD | WS_VISIBLE | WS_THICKFRAME);
  // GetSysColor returns a COLORREF; asColorRef puts a grabbed pixel into the same layout so the
  // two compare directly.
  auto rgbOf = [](int index) { return static_cast<QRgb>(GetSysColor(index)); };
  auto asColorRef = [](QRgb pixel) {
    return static_cast<QRgb>(RGB(qRed(pixel), qGreen(pixel), qBlue(pixel)));
  };
  // How many pixels of each ring up to `rings` deep are not the ring's colour.
  auto wrongInRings = [&](HWND hwnd, QSize size, int rings) {
    QImage shown = GrabWindow(hwnd);
    // -1 marks a grab whose size differs from the window's.
    if (shown.size() != size) return -1;
    int wrong = 0;
    for (int y = 0; y < size.height(); ++y)
      for (int x = 0; x < size.width(); ++x) {
        // The ring is the distance to the nearest edge; in a 40x20 window, (3,1) gives
        // min(3,1,36,18) = 1.
        int ring = std::min({x, y, size.width() - 1 - x, size.height() - 1 - y});
        if (ring >= rings) continue;
        // Ring 0 is the window-frame colour; every ring inside it, up to `rings`, is the
        // active-border colour.
        QRgb expected = rgbOf(ring == 0 ? COLOR_WINDOWFRAME : COLOR_ACTIVEBORDER);
        wrong += asColorRef(shown.pixel(x, y)) != expected;
      }
    return wrong;
  };
  EXPECT_EQ(wrongInRings(thin, QSize(40, 20), 1), 0);
  // For the sizing border, SM_CXFRAME rings are checked: the outer frame ring and the
  // active-border rings inside it.
  EXPECT_EQ(wrongInRings(thick, QSize(50, 30), GetSystemMetrics(SM_CXFRAME)), 0);
}

TEST_F(Painting, BorderedControlsChangedInPlaceLeaveThePixelsOfAFullRepaint) {
  // A static's new text and a list's jump repaint their insides and the list's bar, not
  // their borders; what reaches the display must still be the window drawn whole.
  HWND top = TopWindow(WS_POPUP | WS_VISIBLE, 320, 240);
  // Each control is a bordered child at y 10 whose first text is "First".
  auto control = [&](const char* cls, DWORD style, int id, int x, int w, int h) {
    return CreateWindow(cls, "First", WS_CHILD | WS_VISIBLE | WS_BORDER | style, x, 10, w, h, top,
                        reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
  };
  HWND label = control("static", SS_LEFT, 103, 10, 150, 40);
  HWND list = control("listbox", WS_VSCROLL | LBS_NOTIFY, 102, 170, 120, 200);
  // 5000 items are more than the 200-high list shows, so the selections below make it jump and
  // move its bar.
  for (int n = 0; n < 5000; ++n) {
    std::string text = "2003-" + std::to_string(100000 + n);
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  UpdateWindow(top);
  const char* texts[] = {"A Buyer of the house", "", "Second; Third", "Second; Third"};
  // -1 clears the list's selection.
  const int selections[] = {4000, 17, 2500, -1};
  for (int step = 0; step < 4; ++step) {
    SetWindowText(label, texts[step]);
    SendMessage(list, LB_SETCURSEL, selections[step], 0);
    UpdateWindow(top);
    QImage displayed = GrabDisplayedWindow(top);
    ASSERT_FALSE(displayed.isNull());
    // The displayed image is compared with the same area of the window's own image.
    EXPECT_TRUE(displayed == GrabWindow(top).copy(displayed.rect())) << "step " << step;
    // Their borders stand: the label's corner, the list's corner, its right edge beside the
    // bar and its bottom edge.
    for (QPoint border : {QPoint(10, 10), QPoint(170, 10), QPoint(289, 110), QPoint(230, 209)})
      EXPECT_EQ(displayed.pixel(border), qRgb(0, 0, 0))
          << "step " << step << " at " << border.x() << "," << border.y();
  }
}

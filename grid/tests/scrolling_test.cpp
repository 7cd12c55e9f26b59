// Scrolling by the real scroll bar and by messages: the down arrow, a thumb dragged to the
// end of 100,000 rows, every row count from 32,767 to 40,000 at the bar's end, what one
// line down draws, a top row set to itself drawing nothing, and Down on the bottom row.
#include "grid/tests/grid_fixture.h"

#include "platform/testing/screenshot.h"
#include "platform/testing/synthetic_input.h"

#include <QImage>

#include <set>
#include <string>

namespace {

class GridScrolling : public GridTest {
 protected:
  /* A grid whose data area holds exactly `rows` whole rows, and `spare` pixels of the next. */
  HWND ExactGrid(int rows, int count, DWORD extraStyle = 0, int spare = 0) {
    HWND grid = MakeGrid(TSS_OWNERDEF | TSS_HGRID | TSS_VGRID | WS_VSCROLL | extraStyle, 300, 200);
    Send(grid, TSM_SETCOLCOUNT, 2);
    Send(grid, TSM_SETCOLTYPE, 0, TST_INT4);
    Send(grid, TSM_SETCOLTYPE, 1, TST_INT4);
    RECT window{}, client{};
    GetWindowRect(grid, &window);
    GetClientRect(grid, &client);
    int frame = (window.bottom - window.top) - client.bottom;
    int height =
        static_cast<int>(Send(grid, TSM_GETMETRIC, 3) + rows * Send(grid, TSM_GETMETRIC, 1));
    SetWindowPos(grid, nullptr, 0, 0, window.right - window.left, height + frame + spare,
                 SWP_NOMOVE | SWP_NOZORDER);
    Grow(grid, 0, count);
    return grid;
  }
  static void Grow(HWND grid, int from, int to) {
    SendMessage(grid, WM_SETREDRAW, FALSE, 0);
    for (int32_t r = from; r < to; ++r) {
      int32_t values[2] = {r, 1000000 + r};
      Append(grid, values);
    }
    SendMessage(grid, WM_SETREDRAW, TRUE, 0);
    UpdateWindow(grid);
  }
  static std::multiset<std::string> EachTextDrawn(HDC dc) {
    std::multiset<std::string> texts;
    for (const GdiDrawRecord& call : GdiRecordedCalls(dc))
      if (call.call == "DrawText" || call.call == "TextOut" || call.call == "ExtTextOut")
        texts.insert(call.text);
    return texts;
  }
  static std::set<std::string> TextsDrawn(HDC dc) {
    std::multiset<std::string> each = EachTextDrawn(dc);
    return {each.begin(), each.end()};
  }
};

}  // namespace

TEST_F(GridScrolling, TheDownArrowAndTheThumbByMouse) {
  HWND grid = ExactGrid(8, 100000);
  RECT window{};
  GetWindowRect(grid, &window);
  int width = window.right - window.left, height = window.bottom - window.top;
  int bar = GetSystemMetrics(SM_CXVSCROLL), arrow = GetSystemMetrics(SM_CYVSCROLL);
  ClickWindowPart(grid, width - bar / 2, height - arrow / 2);
  EXPECT_EQ(Send(grid, TSM_GETTOPROW), 1);
  // The thumb, just below the up arrow, dragged past the bottom arrow.
  PressWindowPart(grid, width - bar / 2, arrow + 3);
  for (int y = arrow + 20; y < height; y += 20) DragWindowPart(grid, width - bar / 2, y);
  DragWindowPart(grid, width - bar / 2, height - 1);
  ReleaseWindowPart(grid, width - bar / 2, height - 1);
  EXPECT_EQ(Send(grid, TSM_GETTOPROW), 100000 - 8);
  RECT last{};
  Send(grid, TSM_SETCURSOR, 0, 99999);
  EXPECT_EQ(Send(grid, TSM_GETCELLRECT, 0, reinterpret_cast<LPARAM>(&last)), 0);
}

TEST_F(GridScrolling, TheBarsEndShowsTheLastRowForEveryCountFrom32767To40000) {
  HWND grid = ExactGrid(8, 32766);
  int wrong = 0;
  for (int rows = 32767; rows <= 40000; ++rows) {
    int32_t values[2] = {rows - 1, 0};
    Append(grid, values);
    int low = 0, high = 0;
    GetScrollRange(grid, SB_VERT, &low, &high);
    SendMessage(grid, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, high), 0);
    if (Send(grid, TSM_GETTOPROW) != rows - 8) ++wrong;
    if (high > 32767) ++wrong;
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(GridScrolling, OneLineDownDrawsOneRowAndTheSameTopDrawsNothing) {
  HWND grid = ExactGrid(8, 50);
  NotificationRecorder recorder(parent_);
  HDC dc = GetDC(grid);
  GdiStartRecording(dc);
  GdiClearRecording(dc);
  SendMessage(grid, WM_VSCROLL, SB_LINEDOWN, 0);
  UpdateWindow(grid);
  // Rows 1 to 8 show now; only row 8 was uncovered.
  EXPECT_EQ(TextsDrawn(dc), (std::set<std::string>{"8", "1000008"}));
  EXPECT_EQ(recorder.Count(TSN_TOPROWCHANGED), 1);
  GdiClearRecording(dc);
  recorder.Clear();
  EXPECT_EQ(Send(grid, TSM_SETTOPROW, 0, 1), 0);
  UpdateWindow(grid);
  EXPECT_TRUE(GdiRecordedCalls(dc).empty());
  EXPECT_TRUE(recorder.Commands().empty());
  ReleaseDC(grid, dc);
}

// Down on the last whole row, its selection following and the focus in the grid: one row
// scrolls in, and the rows drawn are the one left (deselected), the one entered and the one
// uncovered, each once; what shows is what a full repaint of the same state shows.
TEST_F(GridScrolling, DownOnTheBottomRowDrawsOnlyWhatChangedAndLooksAsAFullRepaint) {
  HWND grid = ExactGrid(8, 50, TSS_ROWSELECT, 5);  // rows 0-7 whole, 5 pixels of row 8
  SetFocus(grid);
  Send(grid, TSM_SETCURCELL, 0, 7);
  UpdateWindow(grid);
  HDC dc = GetDC(grid);
  GdiStartRecording(dc);
  GdiClearRecording(dc);
  PressKey(VK_DOWN);
  UpdateWindow(grid);
  EXPECT_EQ(Send(grid, TSM_GETTOPROW), 1);
  EXPECT_EQ(Send(grid, TSM_GETCURROW), 8);
  EXPECT_EQ(EachTextDrawn(dc),
            (std::multiset<std::string>{"7", "1000007", "8", "1000008", "9", "1000009"}));
  ReleaseDC(grid, dc);
  QImage scrolled = GrabWindow(grid);
  // The display scrolled its own pixels and took only the painted rows from the grid's image.
  QImage displayed = GrabDisplayedWindow(grid);
  ASSERT_FALSE(displayed.isNull());
  EXPECT_TRUE(displayed.convertToFormat(scrolled.format()) == scrolled)
      << "the display differs from the grid's image";
  InvalidateRect(grid, nullptr, TRUE);
  UpdateWindow(grid);
  QImage repainted = GrabWindow(grid);
  ASSERT_FALSE(scrolled.isNull());
  EXPECT_TRUE(scrolled == repainted) << "the scrolled grid differs from its full repaint";
}

TEST_F(GridScrolling, ARowBroughtIntoViewStandsAtTheBottomAmongRowsOfTheirOwnHeights) {
  HWND grid = ExactGrid(8, 50);  // a data area of 8 lines
  int line = static_cast<int>(Send(grid, TSM_GETMETRIC, 1));
  for (auto [row, lines] : {std::pair{17, 2}, std::pair{20, 3}}) {
    Send(grid, TSM_SETCURCELL, 0, row);
    Send(grid, TSM_SETROWHEIGHT, TSREF_CURRENT, lines * line);
  }
  Send(grid, TSM_SETCURCELL, 0, 0);
  Send(grid, TSM_ENSUREVISIBLE, 0, 20);
  // Up from row 20: 3 lines, then 19 and 18 one each, 17 two, 16 one: 8 lines, so 16 is on top.
  EXPECT_EQ(Send(grid, TSM_GETTOPROW), 16);
  Send(grid, TSM_ENSUREVISIBLE, 0, 22);
  // 22, 21 one line each, 20 three, 19 and 18 one each: 7; 17 would need two more.
  EXPECT_EQ(Send(grid, TSM_GETTOPROW), 18);
}

// Scrolling moves only the width the rows are drawn in (the columns end well inside the
// window here), and no vertical grid lines: the focus mark and the last column's edge line
// reach the drawn edge. After each step, down and up, by key and by the bar, the display
// equals the grid's image and the image equals a full repaint.
TEST_F(GridScrolling, ANarrowGridScrolledEitherWayLooksAsAFullRepaint) {
  HWND grid = MakeGrid(TSS_OWNERDEF | TSS_HGRID | TSS_ROWSELECT | WS_VSCROLL, 300, 200);
  Send(grid, TSM_SETCOLCOUNT, 2);
  Send(grid, TSM_SETCOLTYPE, 0, TST_INT4);
  Send(grid, TSM_SETCOLTYPE, 1, TST_INT4);
  Grow(grid, 0, 60);
  SetFocus(grid);
  int visible = static_cast<int>(Send(grid, TSM_GETVISIBLEROWS));
  Send(grid, TSM_SETCURCELL, 1, visible - 1);
  UpdateWindow(grid);
  struct Step {
    UINT message;
    WPARAM wParam;
  };
  for (Step step :
       {Step{WM_KEYDOWN, VK_DOWN}, Step{WM_KEYDOWN, VK_DOWN}, Step{WM_VSCROLL, SB_LINEDOWN},
        Step{WM_VSCROLL, SB_LINEUP}, Step{WM_VSCROLL, SB_PAGEDOWN}, Step{WM_VSCROLL, SB_LINEUP}}) {
    SendMessage(grid, step.message, step.wParam, 0);
    UpdateWindow(grid);
    QImage scrolled = GrabWindow(grid);
    QImage displayed = GrabDisplayedWindow(grid);
    ASSERT_FALSE(displayed.isNull());
    std::string what = "at top row " + std::to_string(Send(grid, TSM_GETTOPROW));
    EXPECT_TRUE(displayed.convertToFormat(scrolled.format()) == scrolled) << what;
    InvalidateRect(grid, nullptr, TRUE);
    UpdateWindow(grid);
    EXPECT_TRUE(GrabWindow(grid) == scrolled) << what << ": unlike a full repaint";
  }
}

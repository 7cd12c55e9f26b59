/*
** The main frame on a real desktop: shown maximised, it lies inside the screen with its
** caption and menu bar, a click on the menu bar's "File" opens the File menu; with a statement
** maximised its three buttons sit at the bar's right end, which stays at the frame's right
** edge however the window manager restores, resizes and maximises the frame, and a click on
** the Restore button restores the statement.
*/
#include "desktop/screen_checks.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The menu bar's first title "File" starts at its left end; its row is one text line high.
constexpr int kFileX = 14;
constexpr int kMenuRowMiddle = 10;

void ExpectFrameOnScreenWithMenu(Desktop& desktop, long frame, const std::string& shot) {
  // The window manager may still be placing it under a busy machine.
  WindowPlace place;
  desktop.WaitUntil([&] {
    place = desktop.Place(frame);
    return place.height + place.frameTop + place.frameBottom >= Desktop::kHeight - 2 &&
           place.OuterTop() >= 0;
  });
  EXPECT_GE(place.OuterLeft(), 0);
  EXPECT_GE(place.OuterTop(), 0) << "caption above the screen";
  EXPECT_LE(place.x + place.width + place.frameRight, Desktop::kWidth);
  EXPECT_LE(place.y + place.height + place.frameBottom, Desktop::kHeight);
  // Maximised: it fills the screen but for what the window manager draws around it.
  EXPECT_GE(place.width + place.frameLeft + place.frameRight, Desktop::kWidth - 2);
  EXPECT_GE(place.height + place.frameTop + place.frameBottom, Desktop::kHeight - 2);

  Screenshot before = desktop.StableShot();
  desktop.Shoot(shot);
  // The area where the File menu drops down, below the menu bar.
  int left = place.x, top = place.y + 2 * kMenuRowMiddle + 4, right = place.x + 120,
      bottom = top + 80;
  desktop.Click(place.x + kFileX, place.y + kMenuRowMiddle);
  bool opened = desktop.WaitUntil([&] {
    // Changed, and drawn: a window just mapped shows one flat colour until it paints.
    Screenshot now = desktop.Shoot();
    return now.CountChanged(before, left, top, right, bottom) > 400 &&
           now.CountNot(left, top, right, bottom, now.At(left + 40, top + 40)) > 200;
  });
  EXPECT_TRUE(opened) << "no File menu under the click";
  desktop.Shoot(shot + "-file-menu");
  desktop.Key("Escape");
}

TEST(DesktopFrame, MaximisedFrameShowsCaptionAndMenuBarUnderWindowManager) {
  Desktop desktop(true);
  long frame = desktop.StartProgram();
  ASSERT_NE(frame, 0);
  WindowPlace place = desktop.Place(frame);
  EXPECT_GT(place.frameTop, 0) << "the window manager draws the caption";
  ExpectFrameOnScreenWithMenu(desktop, frame, "frame-openbox");
}

TEST(DesktopFrame, MaximisedFrameShowsMenuBarWithoutWindowManager) {
  Desktop desktop(false);
  long frame = desktop.StartProgram();
  ASSERT_NE(frame, 0);
  ExpectFrameOnScreenWithMenu(desktop, frame, "frame-bare");
}

/* The runs of columns, left to right, holding a pixel darker than the bar's face (an icon's
** outline) between rows top and bottom. */
std::vector<std::pair<int, int>> DarkColumnRuns(const Screenshot& shot, int left, int right,
                                                int top, int bottom) {
  std::vector<std::pair<int, int>> runs;
  for (int x = left; x < right; ++x) {
    bool dark = false;
    for (int y = top; y < bottom && !dark; ++y) dark = ((shot.At(x, y) >> 8) & 0xFF) < 0x90;
    if (!dark) continue;
    if (!runs.empty() && runs.back().second == x) runs.back().second = x + 1;
    else runs.push_back({x, x + 1});
  }
  return runs;
}

// The right end of the menu row, where the maximised child's three buttons sit, and how far the
// last one's outline ends from the frame's right edge: the button's own margin (6 pixels), never
// cut off by the edge, never left of it by more than a few pixels.
constexpr int kCornerWidth = 120;
constexpr int kMenuRowHeight = 19;
constexpr int kCloseMarginAtLeast = 2;
constexpr int kCloseMarginAtMost = 10;

/* The maximised statement's three buttons at the right end of the frame's menu row, found from
** the frame's place as the window manager reports it. */
struct CornerButtons {
  WindowPlace place;
  std::vector<std::pair<int, int>> icons;
  int Right() const { return place.x + place.width; }
  int Top() const { return place.y; }
  int Bottom() const { return place.y + kMenuRowHeight; }
  /* Three icons, the last ending just inside the frame's right edge: the bar spans the frame. */
  bool AtTheRightEnd() const {
    return icons.size() == 3 && icons.back().second <= Right() - kCloseMarginAtLeast &&
           icons.back().second >= Right() - kCloseMarginAtMost;
  }
  std::string Describe() const {
    std::ostringstream text;
    text << "frame " << place.x << "," << place.y << " " << place.width << "x" << place.height
         << ", right edge " << Right() << "; icons at";
    for (auto [from, to] : icons) text << " " << from << ".." << to;
    return text.str();
  }
};

CornerButtons FindCornerButtons(const Desktop& desktop, long frame, const Screenshot& shot) {
  CornerButtons found;
  found.place = desktop.Place(frame);
  found.icons = DarkColumnRuns(shot, found.Right() - kCornerWidth, found.Right(), found.Top(),
                               found.Bottom());
  return found;
}

/* Waits until the buttons sit at the bar's right end on two reads in a row (a bar one resize
** behind stays where it is); keeps the picture under the name and says what it saw otherwise. */
CornerButtons ExpectButtonsAtTheRightEnd(Desktop& desktop, long frame, const std::string& name) {
  CornerButtons found;
  bool previous = false;
  bool held = desktop.WaitUntil([&] {
    found = FindCornerButtons(desktop, frame, desktop.Shoot());
    bool now = found.AtTheRightEnd();
    bool twice = previous && now;
    previous = now;
    return twice;
  });
  desktop.Shoot(name);
  EXPECT_TRUE(held) << name
                    << ": not three buttons at the menu bar's right end: " << found.Describe()
                    << " (picture " << name << ".png)";
  return found;
}

bool Maximised(const Desktop& desktop, long frame) {
  std::string state = desktop.Property(frame, "_NET_WM_STATE");
  return state.find("_NET_WM_STATE_MAXIMIZED_VERT") != std::string::npos &&
         state.find("_NET_WM_STATE_MAXIMIZED_HORZ") != std::string::npos;
}

TEST(DesktopFrame, TheMenuBarsRestoreButtonRestoresAMaximisedStatement) {
  Desktop desktop(true);
  long frame = desktop.StartProgram();
  ASSERT_NE(frame, 0);
  ASSERT_TRUE(NewFileByKeys(desktop, frame, "X1"));

  // Minimize, Restore and Close, found on the screen as a user finds them: three icons.
  CornerButtons buttons = ExpectButtonsAtTheRightEnd(desktop, frame, "maximised-statement");
  ASSERT_EQ(buttons.icons.size(), 3u);
  auto [from, to] = buttons.icons[1];
  desktop.Click((from + to) / 2, (buttons.Top() + buttons.Bottom()) / 2);
  bool restored = desktop.WaitUntil([&] { return desktop.Title(frame) == "Zarne"; });
  desktop.Shoot("restored-statement");
  EXPECT_TRUE(restored) << "still titled " << desktop.Title(frame);
  Screenshot shot;
  EXPECT_TRUE(desktop.WaitUntil([&] {
    return FindCornerButtons(desktop, frame, shot = desktop.Shoot()).icons.empty();
  })) << "the buttons stay after the child was restored: "
      << FindCornerButtons(desktop, frame, shot).Describe();
}

TEST(DesktopFrame, TheMenuBarSpansTheFrameAfterRestoreResizeAndMaximise) {
  Desktop desktop(true);
  long frame = desktop.StartProgram();
  ASSERT_NE(frame, 0);
  ASSERT_TRUE(NewFileByKeys(desktop, frame, "M1"));
  ExpectButtonsAtTheRightEnd(desktop, frame, "menu-bar-at-start");
  for (int round = 1; round <= 5 && !HasFailure(); ++round) {
    std::string step = "menu-bar-round" + std::to_string(round);
    desktop.AskWindowManagerToMaximise(frame, false);
    ASSERT_TRUE(desktop.WaitUntil([&] { return !Maximised(desktop, frame); }));
    ExpectButtonsAtTheRightEnd(desktop, frame, step + "-restored");

    // Each round a size of its own, wide enough for every title of the bar.
    int width = 860 + 40 * round, height = 640 + 20 * round;
    desktop.Run({"xdotool", "windowsize", std::to_string(frame), std::to_string(width),
                 std::to_string(height)});
    ASSERT_TRUE(desktop.WaitUntil([&] {
      WindowPlace place = desktop.Place(frame);
      return place.width == width && place.height == height;
    })) << "the window manager did not resize the frame to "
        << width << "x" << height;
    ExpectButtonsAtTheRightEnd(desktop, frame, step + "-resized");

    desktop.AskWindowManagerToMaximise(frame, true);
    ASSERT_TRUE(desktop.WaitUntil([&] {
      WindowPlace place = desktop.Place(frame);
      return Maximised(desktop, frame) &&
             place.width + place.frameLeft + place.frameRight >= Desktop::kWidth - 2;
    }));
    ExpectButtonsAtTheRightEnd(desktop, frame, step + "-maximised");
  }
}

}  // namespace

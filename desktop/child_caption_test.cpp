/*
** A restored statement window on a real desktop: its caption shows the system menu box and
** the Minimize, Maximize and Close buttons, found on the screen as a user finds them, and each
** works when clicked; a double click on the caption and Ctrl+F10 maximise it, and its entry in
** the Window menu brings it back from an icon.
*/
#include "desktop/screen_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t kActiveCaption = 0x000080;  // the caption of the active child
constexpr uint32_t kButtonFace = 0xC0C0C0;

/* The active child's caption as the screen shows it: its band of rows and its ends. */
struct Caption {
  Box band;
  bool Found() const { return !band.Empty(); }
};

/* The first band of at least 12 rows whose middle holds a long run of the caption colour. */
Caption FindCaption(const Screenshot& shot, const Box& area) {
  Caption caption;
  auto longestRun = [&](int y, int* from, int* to) {
    int best = 0, start = -1;
    for (int x = area.left; x <= area.right; ++x) {
      bool in = x < area.right && shot.At(x, y) == kActiveCaption;
      if (in && start < 0) start = x;
      if (!in && start >= 0) {
        if (x - start > best) best = x - start, *from = start, *to = x;
        start = -1;
      }
    }
    return best;
  };
  for (int y = area.top; y < area.bottom; ++y) {
    int from = 0, to = 0;
    if (longestRun(y, &from, &to) < 150) continue;
    int bottom = y;
    int f = 0, t = 0;
    while (bottom < area.bottom && longestRun(bottom, &f, &t) >= 150) ++bottom;
    if (bottom - y < 12) continue;
    // The ends: the outermost caption-coloured columns of the band's top row.
    int left = from, right = to;
    while (left > area.left && shot.At(left - 1, y) == kActiveCaption) --left;
    for (int x = to; x < area.right; ++x)
      if (shot.At(x, y) == kActiveCaption) right = x + 1;
    caption.band = {left, y, right, bottom};
    return caption;
  }
  return caption;
}

/* Runs of columns in the band that hold button-face pixels: the buttons, left to right. */
std::vector<Box> FaceRuns(const Screenshot& shot, const Box& band) {
  std::vector<Box> runs;
  for (int x = band.left; x < band.right; ++x) {
    bool face = false;
    for (int y = band.top; y < band.bottom && !face; ++y) face = shot.At(x, y) == kButtonFace;
    if (!face) continue;
    if (!runs.empty() && runs.back().right == x) runs.back().right = x + 1;
    else runs.push_back({x, band.top, x + 1, band.bottom});
  }
  return runs;
}

/* The first run of columns from the band's left end that differ from the caption colour. */
Box FirstMark(const Screenshot& shot, const Box& band) {
  Box mark{0, band.top, 0, band.bottom};
  for (int x = band.left; x < band.right; ++x) {
    bool other = false;
    for (int y = band.top; y < band.bottom && !other; ++y) other = shot.At(x, y) != kActiveCaption;
    if (other && mark.right == 0) mark.left = x, mark.right = x + 1;
    else if (other && mark.right == x) mark.right = x + 1;
    else if (!other && mark.right != 0) break;
  }
  return mark;
}

class DesktopChildCaption : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_ = desktop_.StartProgramWithIni("[HUD1Options]\r\nMaximize=0\r\n");
    ASSERT_NE(frame_, 0);
    ASSERT_TRUE(MenuKeys(desktop_, "alt+f"));
    desktop_.Key("n");
    ASSERT_NE(WaitForActive(desktop_, "^New File$"), 0) << desktop_.ProgramLog();
    desktop_.Type("C1");
    desktop_.Key("Return");
    WindowPlace place = desktop_.Place(frame_);
    area_ = {place.x, place.y, place.x + place.width, place.y + place.height};
  }

  /* Waits for the restored child's caption with its buttons; fails the test without them. */
  void WaitForButtons(const std::string& what) {
    bool found = desktop_.WaitUntil([&] {
      Screenshot shot = desktop_.Shoot();
      caption_ = FindCaption(shot, area_);
      if (!caption_.Found()) return false;
      buttons_ = FaceRuns(shot, caption_.band);
      menuBox_ = FirstMark(shot, caption_.band);
      return buttons_.size() == 3 && menuBox_.right > menuBox_.left;
    });
    ASSERT_TRUE(found) << what << ": no caption with a system menu box and three buttons ("
                       << buttons_.size() << " found)";
  }

  bool TitleBecomes(const std::string& title) {
    return desktop_.WaitUntil([&] { return desktop_.Title(frame_) == title; });
  }

  /* Maximised (the frame's title names the file), then restored by Ctrl+F5 with its buttons. */
  void ExpectMaximisedThenRestore(const std::string& how) {
    EXPECT_TRUE(TitleBecomes("Zarne - [C1]")) << how << " did not maximise it";
    desktop_.Key("ctrl+F5");
    EXPECT_TRUE(TitleBecomes("Zarne")) << "Ctrl+F5 did not restore it after " << how;
    WaitForButtons("restored after " + how);
  }

  void DoubleClick(int x, int y) {
    desktop_.MoveTo(x, y);
    desktop_.Run({"xdotool", "click", "--repeat", "2", "--delay", "80", "1"});
  }

  Desktop desktop_{true};
  long frame_ = 0;
  Box area_;
  Caption caption_;
  std::vector<Box> buttons_;
  Box menuBox_;
};

TEST_F(DesktopChildCaption, ARestoredStatementsCaptionButtonsAreOnTheScreenAndEachWorks) {
  ASSERT_TRUE(TitleBecomes("Zarne")) << "the file did not open restored";
  WaitForButtons("opened restored");
  desktop_.Shoot("restored-child-caption");
  // The system menu box at the left end, the three buttons at the right end.
  EXPECT_LE(menuBox_.left - caption_.band.left, 4);
  EXPECT_GE(buttons_[0].left, (caption_.band.left + caption_.band.right) / 2);
  EXPECT_LE(caption_.band.right - buttons_[2].right, 6);
  int middleY = caption_.band.MiddleY();

  DoubleClick((menuBox_.right + buttons_[0].left) / 2, middleY);
  ExpectMaximisedThenRestore("a double click on the caption");

  desktop_.Key("ctrl+F10");
  ExpectMaximisedThenRestore("Ctrl+F10");

  desktop_.Click(buttons_[1].MiddleX(), middleY);
  ExpectMaximisedThenRestore("the Maximize button");

  // The system menu opens under its box; its Maximize entry maximises.
  Screenshot before = desktop_.Shoot();
  Box below{menuBox_.left, caption_.band.bottom, menuBox_.left + 120, caption_.band.bottom + 100};
  desktop_.Click(menuBox_.MiddleX(), middleY);
  EXPECT_TRUE(desktop_.WaitUntil([&] {
    return desktop_.Shoot().CountChanged(before, below.left, below.top, below.right, below.bottom) >
           2000;
  })) << "no system menu under its box";
  desktop_.Shoot("child-system-menu");
  desktop_.Key("x");
  ExpectMaximisedThenRestore("the system menu's Maximize");

  // Minimised, the caption leaves its place; the Window menu's entry for the file restores it.
  Box oldBand = caption_.band;
  desktop_.Click(buttons_[0].MiddleX(), middleY);
  EXPECT_TRUE(desktop_.WaitUntil([&] { return !FindCaption(desktop_.Shoot(), oldBand).Found(); }))
      << "the Minimize button left the window where it was";
  desktop_.Shoot("child-minimised");
  ASSERT_TRUE(MenuKeys(desktop_, "alt+w"));
  desktop_.Key("1");
  WaitForButtons("restored from the Window menu");
  EXPECT_EQ(caption_.band.top, oldBand.top) << "restored somewhere else";

  desktop_.Click(buttons_[2].MiddleX(), middleY);
  EXPECT_TRUE(desktop_.WaitUntil([&] { return !FindCaption(desktop_.Shoot(), area_).Found(); }))
      << "the Close button left the window open";
  EXPECT_EQ(desktop_.Title(frame_), "Zarne");
}

}  // namespace

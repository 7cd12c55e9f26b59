/*
** The desktop tests' shared checks of the screen and of the window manager's stacking.
*/
#include "desktop/screen_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

namespace {

// Formats the id as lowercase hexadecimal after "0x", so 255 becomes "0xff". ExpectDialogOverOwner
// looks for this text inside a property printout, so that check passes only if the printout writes
// window ids the same way.
std::string Hex(long id) {
  std::ostringstream text;
  text << "0x" << std::hex << id;
  return text.str();
}

// Answers the window's index in the stacking list, or -1 when it is absent. A missing dialog
// therefore fails the above-owner check, since -1 is never greater than an index. A missing owner
// gives -1, so any listed dialog passes that check.
int StackIndex(const std::vector<long>& order, long window) {
  auto at = std::find(order.begin(), order.end(), window);
  return at == order.end() ? -1 : static_cast<int>(at - order.begin());
}

}  // namespace

// Counts the box's pixels of exactly that colour by taking the differing pixels from the box's
// area. For example, a 10×10 box with 30 other pixels gives 70.
int CountOf(const Screenshot& shot, const Box& box, uint32_t colour) {
  return box.Pixels() - shot.CountNot(box.left, box.top, box.right, box.bottom, colour);
}

// A pixel counts as text only when each of its red, green and blue bytes (bits 16–23, 8–15 and
// 0–7) is below 0x50. The top byte is ignored. For example, 0x404040 counts and 0x404050 does not.
int TextPixels(const Screenshot& shot, const Box& box) {
  int count = 0;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) {
      uint32_t v = shot.At(x, y);
      count += ((v >> 16) & 0xFF) < 0x50 && ((v >> 8) & 0xFF) < 0x50 && (v & 0xFF) < 0x50;
    }
  return count;
}

Box FirstChangedBand(const Screenshot& a, const Screenshot& b, const Box& area) {
  // The columns start inverted, with left at the area's right and right at its left, so the first
  // changed pixel's min and max set both edges.
  Box box{area.right, 0, area.left, 0};
  int gap = 0;
  bool inBand = false;
  for (int y = area.top; y < area.bottom; ++y) {
    bool changed = false;
    for (int x = area.left; x < area.right; ++x) {
      if (a.At(x, y) == b.At(x, y)) continue;
      changed = true;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x + 1);
    }
    // The first changed row opens the band. Rows above it never touch top or bottom.
    if (changed && !inBand) inBand = true, box.top = y;
    // Each changed row extends the bottom and resets the gap. Four unchanged rows in a row end the
    // scan, so gaps of up to three rows stay inside the band. For example, with changes on rows 10
    // and 14 only, the band is rows 10–14. If the next change comes at row 15 or later, the band
    // stays rows 10–10 and bottom is 11.
    if (changed) box.bottom = y + 1, gap = 0;
    else if (inBand && ++gap > 3) break;
  }
  return inBand ? box : Box{};
}

// Takes the first band again and again, restarting at each band's bottom. The last non-empty band
// found wins. Because each restart begins below the previous band's top, the loop always moves
// down and ends.
Box LastChangedBand(const Screenshot& a, const Screenshot& b, const Box& area) {
  Box band;
  for (Box rest = area; !rest.Empty();) {
    Box next = FirstChangedBand(a, b, rest);
    if (next.Empty()) break;
    band = next;
    rest.top = next.bottom;
  }
  return band;
}

bool MenuKeys(Desktop& desktop, const std::string& keys) {
  // A menu drawn changes thousands of pixels; a blinking caret a few dozen.
  constexpr int kMenuPixels = 500;
  Screenshot before = desktop.StableShot();
  desktop.Key(keys);
  bool shown = desktop.WaitUntil([&] {
    return desktop.Shoot().CountChanged(before, 0, 0, Desktop::kWidth, Desktop::kHeight) >
           kMenuPixels;
  });
  // The settled picture is not used. Waiting for it makes the next key reach the drawn menu.
  desktop.StableShot();
  EXPECT_TRUE(shown) << keys << " showed no menu";
  return shown;
}

bool NewFileByKeys(Desktop& desktop, long frame, const std::string& number) {
  if (!MenuKeys(desktop, "alt+f")) return false;
  desktop.Key("n");
  // The number is typed only after the dialog is active. Typed earlier, it would reach the frame.
  long dialog = WaitForActive(desktop, "New File");
  if (!dialog) return false;
  desktop.Type(number);
  desktop.Key("Return");
  bool named = desktop.WaitUntil(
      [&] { return desktop.Title(frame).find("[" + number + "]") != std::string::npos; });
  EXPECT_TRUE(named) << "the frame is titled " << desktop.Title(frame) << ", not after " << number
                     << "\n"
                     << desktop.ProgramLog();
  return named;
}

long WaitForActive(Desktop& desktop, const std::string& title) {
  // The title is anchored at both ends, so it must match the whole caption. Its characters still
  // act as pattern syntax.
  long dialog = desktop.WaitForWindow("^" + title + "$");
  EXPECT_NE(dialog, 0) << title << " never showed\n" << desktop.ProgramLog();
  EXPECT_TRUE(desktop.WaitUntil([&] { return desktop.ActiveWindow() == dialog; }))
      << title << " is not the active window";
  return dialog;
}

void ExpectDialogOverOwner(Desktop& desktop, long dialog, long owner, const std::string& what) {
  EXPECT_NE(desktop.Property(dialog, "WM_TRANSIENT_FOR").find(Hex(owner)), std::string::npos)
      << what;
  EXPECT_NE(desktop.Property(dialog, "_NET_WM_WINDOW_TYPE").find("_NET_WM_WINDOW_TYPE_DIALOG"),
            std::string::npos)
      << what;
  std::vector<long> order = desktop.Stacking();
  // Stacking lists windows from the bottom up, as ExpectOnTop reads its last entry as the top. A
  // larger index is therefore higher.
  EXPECT_GT(StackIndex(order, dialog), StackIndex(order, owner)) << what << " below its owner";
  EXPECT_TRUE(desktop.SettlesIdle(desktop.ProgramPid()))
      << "zarne32 busy while " << what << " waits";
  EXPECT_TRUE(desktop.SettlesIdle(desktop.WindowManagerPid()))
      << "openbox busy while " << what << " waits";
}

void ExpectOnTop(Desktop& desktop, long window, const std::string& what) {
  std::vector<long> order = desktop.Stacking();
  // An empty stacking compares 0, which fails for any nonzero window.
  EXPECT_EQ(order.empty() ? 0 : order.back(), window) << what << " not on top";
}

/*
** The end of a day on a real desktop: with two files open, one changed in its edit line,
** File|Exit, the frame's close button, SIGTERM and a logout (SIGTERM with SIGHUP) each end
** zarne32 with 0 and no box, with the change saved and both files free for other stations.
*/
#include "desktop/screen_checks.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

enum class Road { kFileExit, kFrameClose, kSigterm, kLogout };

void EndTheDay(Road road) {
  Desktop desktop(true);
  long frame = desktop.StartProgramWithIni("[HUD1Options]\r\nMaxWindows=2\r\n");
  ASSERT_NE(frame, 0);
  ASSERT_TRUE(NewFileByKeys(desktop, frame, "X1"));
  ASSERT_TRUE(NewFileByKeys(desktop, frame, "X2"));
  desktop.Type("Evening Buyer");  // into X2's first field, not yet committed
  const std::string database = desktop.DataRoot() + "/drive_c/ZARNE";
  ASSERT_EQ(desktop.Run({LOCK_PROBE, database, "X1"}), "refused\n");
  switch (road) {
    case Road::kFileExit:
      ASSERT_TRUE(MenuKeys(desktop, "alt+f"));
      desktop.Key("x");
      break;
    case Road::kFrameClose: desktop.Key("alt+F4"); break;
    case Road::kSigterm: kill(desktop.ProgramPid(), SIGTERM); break;
    case Road::kLogout:
      kill(desktop.ProgramPid(), SIGTERM);
      kill(desktop.ProgramPid(), SIGHUP);
      break;
  }
  bool ended = desktop.WaitUntil([&] { return !desktop.ProgramRunning(); });
  EXPECT_TRUE(ended) << "still running; windows: " << desktop.Windows(".").size()
                     << desktop.ProgramLog();
  EXPECT_EQ(desktop.ProgramExitCode(), 0) << desktop.ProgramLog();
  EXPECT_EQ(desktop.Run({TABLE_READER, database, "BUYER", "X2", "2", "s"}), "Evening Buyer\n");
  EXPECT_EQ(desktop.Run({TABLE_READER, database, "BUYER", "X1", "1", "s"}), "X1\n");
  EXPECT_EQ(desktop.Run({LOCK_PROBE, database, "X1"}), "locked\n");
  EXPECT_EQ(desktop.Run({LOCK_PROBE, database, "X2"}), "locked\n");
}

TEST(DesktopExit, FileExit) { EndTheDay(Road::kFileExit); }
TEST(DesktopExit, TheFramesCloseButton) { EndTheDay(Road::kFrameClose); }
TEST(DesktopExit, Sigterm) { EndTheDay(Road::kSigterm); }
TEST(DesktopExit, ALogout) { EndTheDay(Road::kLogout); }

}  // namespace

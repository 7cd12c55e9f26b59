/*
** On a real X display (Xvfb), a window shown during a start-up that runs no message loop is
** on the screen at once, and UpdateWindow puts a repaint and a changed child's text there
** too. The program doing it reads the display's own pixels back (see helpers/).
*/
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

/* An Xvfb of its own: the server picks a free display and names it once it accepts clients
   (-displayfd), so tests side by side never race for a display number. */
class PrivateDisplay {
 public:
  PrivateDisplay() {
    int fds[2];
    if (pipe(fds) != 0) return;
    server_ = fork();
    if (server_ == 0) {
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      close(fds[0]);
      execlp("Xvfb", "Xvfb", "-displayfd", std::to_string(fds[1]).c_str(), "-screen", "0",
             "640x480x24", "-nolisten", "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
    close(fds[0]);
    if (!number.empty()) name_ = ":" + number;
  }
  ~PrivateDisplay() {
    if (server_ <= 0) return;
    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
  }
  /* Empty when the server did not start. */
  const std::string& Name() const { return name_; }

 private:
  pid_t server_ = -1;
  std::string name_;
};

TEST(FirstPaintOnARealDisplay, AWindowShownAndUpdatedBeforeAnyLoopReachesTheScreen) {
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "Xvfb is missing (tools/setup/ensure-packages installs xvfb)";
  PrivateDisplay display;
  ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
  std::string command = "env DISPLAY=" + display.Name() + " QT_QPA_PLATFORM=xcb " +
                        FIRST_PAINT_APP + " " + FIRST_PAINT_SHOTS + " 2>/dev/null";
  FILE* program = popen(command.c_str(), "r");
  ASSERT_NE(program, nullptr);
  std::string output;
  char buffer[256];
  while (size_t got = fread(buffer, 1, sizeof buffer, program)) output.append(buffer, got);
  int status = pclose(program);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(output,
            "ok first paint on the display\n"
            "ok UpdateWindow repaint on the display\n"
            "ok new status text on the display\n");
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace

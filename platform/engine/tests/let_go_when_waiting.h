/*
** For tests of a call that must wait while another program holds a table: the other program
** lets go once the calling thread has gone to sleep inside the call, so the call is seen to
** wait however busy the machine is, and no sleep of the other program decides the result.
*/
#ifndef ZARNE_PLATFORM_ENGINE_TESTS_LET_GO_WHEN_WAITING_H
#define ZARNE_PLATFORM_ENGINE_TESTS_LET_GO_WHEN_WAITING_H

#include <atomic>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include <sys/syscall.h>
#include <unistd.h>

namespace enginetest {

/* Made on the thread that then makes the call; letGo runs once (from a watching thread) when
   that thread sleeps, or at the end of the scope if it never did (a call that did not wait:
   the test's check of its answer then fails). */
class LetGoWhenWaiting {
 public:
  explicit LetGoWhenWaiting(std::function<void()> letGo)
      : letGo_(std::move(letGo)),
        caller_(static_cast<pid_t>(::syscall(SYS_gettid))),
        watcher_([this] { Watch(); }) {}
  ~LetGoWhenWaiting() {
    done_ = true;
    watcher_.join();
    LetGoOnce();
  }
  LetGoWhenWaiting(const LetGoWhenWaiting&) = delete;
  LetGoWhenWaiting& operator=(const LetGoWhenWaiting&) = delete;
  /* True when the caller was seen asleep before the other program let go. */
  bool SawTheCallWait() const { return sawWaiting_; }

 private:
  /* The calling thread's state letter from /proc ('R' running, 'S' asleep, ...). */
  char CallerState() const {
    std::ifstream stat("/proc/self/task/" + std::to_string(caller_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    size_t close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() ? '?' : text[close + 2];
  }
  void Watch() {
    // Asleep twice in a row: in the call's waiting, not a passing moment elsewhere.
    int asleep = 0;
    while (!done_ && asleep < 2) {
      asleep = CallerState() == 'S' ? asleep + 1 : 0;
      std::this_thread::yield();
    }
    if (asleep < 2) return;
    sawWaiting_ = true;
    LetGoOnce();
  }
  void LetGoOnce() {
    if (!letGone_.exchange(true)) letGo_();
  }

  std::function<void()> letGo_;
  pid_t caller_;
  std::atomic<bool> done_{false};
  std::atomic<bool> letGone_{false};
  std::atomic<bool> sawWaiting_{false};
  std::thread watcher_;
};

}  // namespace enginetest

#endif

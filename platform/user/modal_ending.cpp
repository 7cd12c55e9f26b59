/*
** The register of running modal dialogs, boxes and menus, and the request that ends them
** (see modal_ending.h).
*/
#include "platform/user/modal_ending.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

struct ModalRegister {
  std::vector<ModalPresence*> running;  // innermost last
  bool ending = false;
  bool endedScheduled = false;
  std::function<void()> ended;
};

ModalRegister& Register() {
  static ModalRegister modals;
  return modals;
}

void RunEndedIfNoneLeft() {
  ModalRegister& modals = Register();
  modals.endedScheduled = false;
  if (!modals.ending || !modals.running.empty()) return;  // a later presence's end calls again
  modals.ending = false;
  std::function<void()> ended = std::move(modals.ended);
  modals.ended = nullptr;
  if (ended) ended();
}

/* The last modal's caller is still on the stack when its presence goes: `ended` waits for the
   event loop, so that nothing it does (closing the main window) runs under that caller. */
void ScheduleEnded() {
  ModalRegister& modals = Register();
  if (modals.endedScheduled) return;
  if (!QCoreApplication::instance()) {
    RunEndedIfNoneLeft();
    return;
  }
  modals.endedScheduled = true;
  QTimer::singleShot(0, QCoreApplication::instance(), [] { RunEndedIfNoneLeft(); });
}

}  // namespace

ModalPresence::ModalPresence(std::function<void()> cancel) : cancel_(std::move(cancel)) {
  Register().running.push_back(this);
  if (Register().ending) Cancel();
}

ModalPresence::~ModalPresence() {
  ModalRegister& modals = Register();
  modals.running.erase(std::remove(modals.running.begin(), modals.running.end(), this),
                       modals.running.end());
  if (modals.ending && modals.running.empty()) ScheduleEnded();
}

void ModalPresence::Cancel() {
  if (cancelled_) return;
  cancelled_ = true;
  if (cancel_) cancel_();
}

bool AnyModalRunning() { return !Register().running.empty(); }

bool ModalsEnding() { return Register().ending; }

void EndModals(std::function<void()> ended) {
  ModalRegister& modals = Register();
  modals.ending = true;
  modals.ended = std::move(ended);
  // Walked on a copy: a cancel only asks for its end, but must not be able to upset the walk.
  std::vector<ModalPresence*> running = modals.running;
  for (auto it = running.rbegin(); it != running.rend(); ++it)
    if (std::find(modals.running.begin(), modals.running.end(), *it) != modals.running.end())
      (*it)->Cancel();
  if (modals.running.empty()) ScheduleEnded();
}

/*
** The modal dialogs, boxes and menus running now, and a request that ends them all as if the
** user had cancelled each: a logout closes the program, and the windows a modal loop's callers
** still use must not be destroyed under them while that loop runs.
*/
#ifndef ZARNE_PLATFORM_USER_MODAL_ENDING_H
#define ZARNE_PLATFORM_USER_MODAL_ENDING_H

#include <functional>

/*
** Held by a modal dialog, box or menu for as long as its loop runs. `cancel` ends it as the
** user's Cancel would; it is called at most once, when EndModals asks, or at once when the
** presence is made while that request stands, so it must only ask for the end (end a loop,
** set a flag), never wait for it.
*/
class ModalPresence {
 public:
  explicit ModalPresence(std::function<void()> cancel);
  ~ModalPresence();
  ModalPresence(const ModalPresence&) = delete;
  ModalPresence& operator=(const ModalPresence&) = delete;

 private:
  friend void EndModals(std::function<void()> ended);
  std::function<void()> cancel_;
  bool cancelled_ = false;
  void Cancel();
};

/* True while a modal dialog, box or menu runs. */
bool AnyModalRunning();

/*
** Cancels every running modal, innermost first, and every one started later, until no modal is
** left; `ended` then runs from the event loop, once the callers of the last one have returned
** to it. A second request while one stands only replaces `ended`.
*/
void EndModals(std::function<void()> ended);

/* True from EndModals until its `ended` runs: a modal should not start then. */
bool ModalsEnding();

#endif

/*
** Waiting before a key: on a real desktop a window is active only once the window manager
** made it so, some time after the program asked, and a key pressed before that goes astray.
** A test driving the program by keys waits for the state that lets its key arrive, as a user
** looks before typing, instead of pressing at once.
*/
#ifndef ZARNE_PLATFORM_TESTING_KEY_READINESS_H
#define ZARNE_PLATFORM_TESTING_KEY_READINESS_H

#include "platform/kernel/wintypes.h"

#include <functional>
#include <string>

/* What keeps keys from reaching the top-level window now: empty when the program's window
** model has it active with the focus in it and, on a real desktop, Qt reports the window
** manager made it active; otherwise what was seen instead. */
std::string WhyKeysMissWindow(HWND window);
/* What keeps the next key from reaching an open pop-up menu: empty when one is open. */
std::string WhyKeysMissPopupMenu();

/* Runs `pump` (the caller's message loop, emptied) and takes the desktop's events until
** `why` answers empty; on a real desktop the window is asked of the window manager again
** while it is not yet active. Gives up only after one generous overall limit, which only a
** real fault reaches: the answer is then the last thing `why` saw, else empty. */
std::string WaitUntilKeysReach(HWND window, const std::function<std::string()>& why,
                               const std::function<void()>& pump);

/* A menu of the window's bar by keys, as a user opens it: the window given the focus, then
** Alt+`menu` once it is active, then `item` while the pop-up is open. A pop-up closed again
** by a late focus change is opened again, a few times at most. Answers empty, else what kept
** a key from arriving (that key and the ones after it are not pressed). */
std::string PressMenuKeys(HWND window, char menu, char item, const std::function<void()>& pump);

#endif

/*
** The widgets of destroyed windows, and when they may go. A window may be destroyed from
** inside its own procedure or one of its widgets' event handlers, so its widgets are deleted
** later: by Qt in its own loops, or by a message loop of ours that runs outside every window
** procedure. A long task inside a procedure (a run of printouts, each with its own abort
** window) never reaches such a loop, so each pump also frees the widgets of destroyed windows
** of which nothing can be running: plain window widgets only, none handling an event, no
** procedure of theirs on the stack.
*/
#ifndef ZARNE_PLATFORM_USER_DESTROYED_FRAMES_H
#define ZARNE_PLATFORM_USER_DESTROYED_FRAMES_H

#include "platform/kernel/wintypes.h"

class QWidget;

/* The frame of a window just destroyed, already hidden and handed to Qt's deferred deletion. */
void NoteDestroyedFrame(QWidget* frame);
/* Deletes the noted frames that nothing of theirs uses now; the others wait. */
void FreeIdleDestroyedFrames();

/* True while a window procedure runs, at any nesting. */
bool AnyProcedureRunning();

/* Marks a window's procedure as running for the life of the object. */
class ProcedureRunScope {
 public:
  explicit ProcedureRunScope(HWND hwnd);
  ~ProcedureRunScope();
  ProcedureRunScope(const ProcedureRunScope&) = delete;
  ProcedureRunScope& operator=(const ProcedureRunScope&) = delete;
};

/* Marks a window widget as handling an event for the life of the object. */
class WidgetEventScope {
 public:
  explicit WidgetEventScope(QWidget* widget);
  ~WidgetEventScope();
  WidgetEventScope(const WidgetEventScope&) = delete;
  WidgetEventScope& operator=(const WidgetEventScope&) = delete;
};

#endif

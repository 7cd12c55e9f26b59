/*
** Freeing the widgets of destroyed windows at a pump inside a window procedure, once nothing
** of theirs can be running (see destroyed_frames.h).
*/
#include "platform/user/destroyed_frames.h"

#include "platform/user/window_widgets.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

// Owner: platform/user. The windows whose procedures run now, innermost last.
std::vector<HWND> gRunningProcedures;
// Owner: platform/user. The window widgets inside one of their event handlers now.
std::vector<QWidget*> gHandlingWidgets;
// Owner: platform/user. Frames of destroyed windows not deleted yet.
std::vector<QPointer<QWidget>> gDestroyedFrames;

HWND HandleOf(QWidget* widget) {
  if (auto* frame = dynamic_cast<FrameWidget*>(widget)) return frame->Handle();
  if (auto* client = dynamic_cast<ClientWidget*>(widget)) return client->Handle();
  return nullptr;
}

bool Running(HWND hwnd) {
  return std::find(gRunningProcedures.begin(), gRunningProcedures.end(), hwnd) !=
         gRunningProcedures.end();
}

/* The frame and the widgets inside it. */
std::vector<QWidget*> WidgetsOf(QWidget* frame) {
  std::vector<QWidget*> widgets = {frame};
  for (QWidget* child : frame->findChildren<QWidget*>()) widgets.push_back(child);
  return widgets;
}

/* Whether deleting the frame now can pull nothing from under running code. */
bool NothingOfItRuns(QWidget* frame) {
  for (QWidget* widget : WidgetsOf(frame)) {
    if (Running(HandleOf(widget))) return false;
    if (std::find(gHandlingWidgets.begin(), gHandlingWidgets.end(), widget) !=
        gHandlingWidgets.end())
      return false;
  }
  return true;
}

}  // namespace

void NoteDestroyedFrame(QWidget* frame) {
  if (!frame) return;
  // Other widgets (a control's Qt widget, a scroll bar) may be inside a handler no scope here
  // marks: a frame holding one is left to the loops that free it.
  for (QWidget* widget : WidgetsOf(frame))
    if (!HandleOf(widget)) return;
  gDestroyedFrames.emplace_back(frame);
}

void FreeIdleDestroyedFrames() {
  if (gDestroyedFrames.empty()) return;
  std::vector<QPointer<QWidget>> noted;
  noted.swap(gDestroyedFrames);
  for (QPointer<QWidget>& frame : noted) {
    if (!frame) continue;  // gone already, with a parent or by Qt's own deletion
    if (NothingOfItRuns(frame.data())) {
      delete frame.data();  // its pending deferred deletion goes with it
      continue;
    }
    gDestroyedFrames.push_back(frame);
  }
}

bool AnyProcedureRunning() { return !gRunningProcedures.empty(); }

ProcedureRunScope::ProcedureRunScope(HWND hwnd) { gRunningProcedures.push_back(hwnd); }
ProcedureRunScope::~ProcedureRunScope() { gRunningProcedures.pop_back(); }

WidgetEventScope::WidgetEventScope(QWidget* widget) { gHandlingWidgets.push_back(widget); }
WidgetEventScope::~WidgetEventScope() { gHandlingWidgets.pop_back(); }

/*
** Counts the events Qt delivers, for benchmarks that turn Qt's loop until nothing is left
** waiting: a repaint Qt posts while it delivers an earlier event waits for the next turn of
** the loop, so a turn that delivered no event is the sign that all was done. Timer events
** are not counted: a caret blinks on its own.
*/
#ifndef ZARNE_PLATFORM_TESTING_EVENT_COUNTER_H
#define ZARNE_PLATFORM_TESTING_EVENT_COUNTER_H

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

class EventCounter : public QObject {
 public:
  EventCounter() { QCoreApplication::instance()->installEventFilter(this); }
  ~EventCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::Timer) ++delivered;
    return false;
  }
  unsigned long delivered = 0;
};

#endif

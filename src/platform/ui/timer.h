#pragma once
// A named timer component: Interval in milliseconds, Enabled, OnTimer (run guarded).

#include <QObject>
#include <QTimer>

#include "platform/ui/control_events.h"

namespace nexor::ui {

class Timer : public QObject {
  Q_OBJECT
 public:
  Timer(QObject* parent, const QString& name, int intervalMs = 1000, bool enabled = true);

  int interval() const { return interval_; }
  // Changing the interval of a running timer starts its count again.
  void setInterval(int intervalMs);
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Runs the handler as an expiry would.
  void fire();

  NotifyHandler onTimer;

 private:
  void update();

  QTimer timer_;
  int interval_;
  bool enabled_;
};

}  // namespace nexor::ui

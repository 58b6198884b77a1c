#include "platform/ui/timer.h"

#include "platform/ui/exceptions.h"

namespace nexor::ui {

Timer::Timer(QObject* parent, const QString& name, int intervalMs, bool enabled)
    : QObject(parent), interval_(intervalMs), enabled_(enabled) {
  setObjectName(name);
  connect(&timer_, &QTimer::timeout, this, [this] { runGuarded([this] { fire(); }); });
  update();
}

void Timer::setInterval(int intervalMs) {
  interval_ = intervalMs;
  update();
}

void Timer::setEnabled(bool enabled) {
  enabled_ = enabled;
  update();
}

void Timer::fire() {
  if (onTimer) onTimer(this);
}

void Timer::update() {
  timer_.stop();
  if (enabled_ && interval_ > 0) timer_.start(interval_);
}

}  // namespace nexor::ui

#include "platform/db/server_clock.h"

#include <cmath>
#include <mutex>

#include "platform/db/datetime.h"

namespace nexor::db {

namespace {

std::mutex clockMutex;
double offsetDays = 0;
std::optional<DateTime> fixedTime;

DateTime wholeSeconds(double days) {
  constexpr double secondsPerDay = 86400.0;
  // The small bias keeps a time built from whole seconds on its own second despite binary fractions.
  return DateTime{std::floor(days * secondsPerDay + 1e-6) / secondsPerDay};
}

}  // namespace

DateTime ServerClock::now() {
  std::lock_guard lock(clockMutex);
  if (fixedTime) return wholeSeconds(fixedTime->days);
  return wholeSeconds(localNow().days + offsetDays);
}

void ServerClock::setOffset(double days) {
  std::lock_guard lock(clockMutex);
  offsetDays = days;
}

std::optional<DateTime> ServerClock::fixed() {
  std::lock_guard lock(clockMutex);
  if (!fixedTime) return std::nullopt;
  return wholeSeconds(fixedTime->days);
}

void ServerClock::setFixed(std::optional<DateTime> fixed) {
  std::lock_guard lock(clockMutex);
  fixedTime = fixed;
}

}  // namespace nexor::db

#pragma once
// The clock behind SYSDATE: the machine's local time shifted by an offset, or a fixed time that
// tests set. Process-wide, because every connection stands for the same database server.

#include <optional>

#include "platform/db/value.h"

namespace nexor::db {

class ServerClock {
 public:
  // To the second, as Oracle's DATE holds it.
  static DateTime now();
  // Days added to the local time (1.0 / 24 is one hour).
  static void setOffset(double days);
  // While set, now() answers this time (its fraction of a second dropped); nullopt restores the clock.
  static void setFixed(std::optional<DateTime> fixed);
  // The fixed time to the second while one is set, for engines whose server keeps its own clock.
  static std::optional<DateTime> fixed();
};

}  // namespace nexor::db

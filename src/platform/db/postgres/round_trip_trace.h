#pragma once
// With NEXOR_PG_TRACE set to a file name ("-" for standard error), every round trip to the server
// is written there as one line: its milliseconds and the text sent. For finding where a screen's
// time goes on the server; nothing is written, and next to nothing spent, without the setting.

#include <chrono>
#include <string_view>

namespace nexor::db::postgres {

class RoundTripTrace {
 public:
  explicit RoundTripTrace(std::string_view text);
  ~RoundTripTrace();
  RoundTripTrace(const RoundTripTrace&) = delete;
  RoundTripTrace& operator=(const RoundTripTrace&) = delete;

 private:
  std::string_view text_;
  std::chrono::steady_clock::time_point started_;
};

}  // namespace nexor::db::postgres

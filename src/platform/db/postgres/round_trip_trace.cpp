/*
 * Times each round trip and appends a line with milliseconds and the flattened text to the file
 * NEXOR_PG_TRACE names, or to stderr for "-". With the variable unset or empty, no clock is read
 * and nothing is written.
 */
#include "platform/db/postgres/round_trip_trace.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace nexor::db::postgres {

namespace {

std::FILE* traceFile() {
  // Opened once, on first use; if fopen fails, tracing simply stays off.
  static std::FILE* file = [] {
    const char* name = std::getenv("NEXOR_PG_TRACE");
    if (!name || !*name) return static_cast<std::FILE*>(nullptr);
    return std::string_view(name) == "-" ? stderr : std::fopen(name, "a");
  }();
  return file;
}

}  // namespace

RoundTripTrace::RoundTripTrace(std::string_view text) : text_(text) {
  if (traceFile()) started_ = std::chrono::steady_clock::now();
}

RoundTripTrace::~RoundTripTrace() {
  std::FILE* file = traceFile();
  if (!file) return;
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_).count();
  // One line per round trip: the text's line breaks become spaces.
  std::string line(text_);
  for (char& c : line)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  // A shared mutex keeps lines from concurrent destructors from interleaving.
  static std::mutex writing;
  const std::lock_guard lock(writing);
  std::fprintf(file, "%.3f\t%s\n", ms, line.c_str());
  std::fflush(file);
}

}  // namespace nexor::db::postgres

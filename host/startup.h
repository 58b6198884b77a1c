#pragma once
// What the host says before the first screen: on standard error, and in a message box, since a
// desktop user started it without a terminal.

#include <functional>
#include <string>

namespace nexor::host {

// Runs `start`; a failure is said in both places (a StartupFailure in its plain words, any other
// error with its own text) and gives false.
bool runReportingFailures(const std::function<void()>& start);

// Says, once, that the settings file is there but ignored, and why.
void reportIgnoredSettings();

}  // namespace nexor::host

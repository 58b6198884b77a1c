#pragma once
// The demo host's command line.

#include <optional>
#include <string>
#include <vector>

namespace nexor::host {

struct Options {
  std::string dataFolder = "./nexor-data";
  // A postgresql:// address: the host works on that server's database instead of the data folder's.
  std::string database;
  int language = 1;  // 1 Portuguese, 2 Spanish, 3 English
  int company = 1;
  std::string user;  // empty: the setting "USER NAME", else the demo user
  bool modal = true;
  // A screen of the ERP's menu to open instead of the stock screen; empty: the stock screen.
  std::string screen;
  bool help = false;
};

// Reads the arguments after the program name; a bad one gives the message to show.
struct ParsedOptions {
  Options options;
  std::optional<std::string> error;
};
ParsedOptions parseOptions(const std::vector<std::string>& args);

extern const char* const kUsage;

}  // namespace nexor::host

/*
 * Reads the demo host's arguments into Options, stopping at the first bad one and leaving its
 * message in error. Each option that needs a value takes the next argument, so "--user --data"
 * sets the user to "--data". A repeated option keeps its last value; options not given keep the
 * defaults set in Options.
 */
#include "options.h"

#include <charconv>

#include "platform/db/postgres/postgres_address.h"

namespace nexor::host {

const char* const kUsage =
    "usage: nexor-host [--data DIR | --database ADDRESS] [--language 1|2|3] [--company N] [--user NAME] [--non-modal] "
    "[--screen NAME]\n"
    "  --data DIR      data folder, created with the demo company on first run (default ./nexor-data)\n"
    "  --database ADDRESS  a server's database, postgresql://user@host/database (default: setting DATABASE,\n"
    "                  else the data folder's)\n"
    "  --language N    1 Portuguese, 2 Spanish, 3 English (default 1)\n"
    "  --company N     the session's company (default 1)\n"
    "  --user NAME     database user (default: setting USER NAME, else DEMO)\n"
    "  --non-modal     open the stock screen as a normal window\n"
    "  --screen NAME   open a screen of the ERP's menu instead (F_DigitacaoPedido: the sales order list)\n";

namespace {

using db::postgres::isServerAddress;

// Accepts only text that is wholly a decimal int: "12" gives 12, while "12a", "" or a number past
// int's range give nullopt.
std::optional<int> integer(const std::string& text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

ParsedOptions parseOptions(const std::vector<std::string>& args) {
  ParsedOptions out;
  Options& o = out.options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Advances i past the value it returns, so the loop never reads that argument as an option;
    // after the last argument it gives nullopt.
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    // Only sets the flag: the arguments after it are still checked, so a bad one still yields an
    // error.
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--non-modal") {
      o.modal = false;
    } else if (a == "--data" || a == "--database" || a == "--user" || a == "--language" || a == "--company" ||
               a == "--screen") {
      auto v = value();
      // An empty value, as in --screen "", is refused like a missing one.
      if (!v || v->empty()) {
        out.error = a + " needs a value";
        return out;
      }
      if (a == "--data") {
        o.dataFolder = *v;
      } else if (a == "--database") {
        if (!isServerAddress(*v)) {
          out.error = "--database takes a postgresql:// address, not '" + *v + "' (a database file goes with --data)";
          return out;
        }
        o.database = *v;
      } else if (a == "--user") {
        o.user = *v;
      } else if (a == "--screen") {
        o.screen = *v;
      } else if (a == "--language") {
        auto n = integer(*v);
        if (!n || *n < 1 || *n > 3) {
          out.error = "--language must be 1, 2 or 3, not '" + *v + "'";
          return out;
        }
        o.language = *n;
      } else {
        // Only --company reaches this branch; "0" or "-3" are refused here.
        auto n = integer(*v);
        if (!n || *n < 1) {
          out.error = "--company must be a company code (a positive integer), not '" + *v + "'";
          return out;
        }
        o.company = *n;
      }
    } else {
      out.error = "unknown option '" + a + "'";
      return out;
    }
  }
  return out;
}

}  // namespace nexor::host

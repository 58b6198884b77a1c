// The demo host: plays the ERP that loads the sales plug-in. It opens (or creates) the database in
// its data folder, or a server's database, gives its session the state the ERP's has, hands the session over to the
// plug-in and opens the stock screen, or the screen of the ERP's menu named with --screen.

#include <sys/stat.h>

#include <QCoreApplication>
#include <iostream>
#include <string>
#include <vector>

#include "options.h"
#include "platform/db/sqlite/dialect/oracle_dialect.h"
#include "platform/ui/application.h"
#include "plugin.h"
#include "session.h"
#include "startup.h"

int main(int argc, char** argv) {
  using namespace nexor::host;
  const ParsedOptions parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (parsed.error) {
    std::cerr << "nexor-host: " << *parsed.error << "\n" << kUsage;
    return 2;
  }
  const Options& options = parsed.options;
  if (options.help) {
    std::cout << kUsage;
    return 0;
  }

  // Whatever the host writes (the database, its log, a screenshot) is its user's alone.
  ::umask(077);
  nexor::ui::Application app(argc, argv);
  nexor::db::dialect::installOracleDialect();
  reportIgnoredSettings();
  bool unknownScreen = false;
  const bool ran = runReportingFailures([&] {
    const Login login = loginFor(prepareDatabase(options), options);
    auto session = openSession(login);

    Plugin plugin(pluginPath(QCoreApplication::applicationDirPath().toStdString()));
    // Loading created the plug-in's globals: they go before it is unloaded, whatever fails below.
    struct Exit {
      Plugin& plugin;
      ~Exit() { plugin.LibExit(); }
    } exit{plugin};
    prepareSession(*session, options);
    writeHandover(*session, login, options);
    plugin.DBSync(nullptr, session.get(), nullptr);
    if (options.screen.empty()) {
      plugin.Ex_F_ConsultaEstoqueVendas(nullptr, options.modal);
    } else if (!plugin.Ex_AbreTelaHost(nullptr, options.screen.c_str(), options.modal)) {
      std::cerr << "nexor-host: unknown screen '" << options.screen << "'\n" << kUsage;
      unknownScreen = true;
      return;
    }
    if (!options.modal) app.exec();
  });
  if (unknownScreen) return 2;
  return ran ? 0 : 1;
}

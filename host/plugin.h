#pragma once
// The sales plug-in as the host loads it: dlopen, the three exports and the demo host's entry
// point, dlclose.

#include <string>

#include "platform/db/connection.h"

namespace nexor::host {

class Plugin {
 public:
  using DBSyncFn = void (*)(void*, db::Connection*, void*);
  using ScreenFn = void (*)(void*, bool);
  using ExitFn = void (*)();
  using HostScreenFn = bool (*)(void*, const char*, bool);

  // Raises std::runtime_error with dlerror's text when the library or an export is missing.
  explicit Plugin(const std::string& path);
  ~Plugin();
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;

  DBSyncFn DBSync = nullptr;
  ScreenFn Ex_F_ConsultaEstoqueVendas = nullptr;
  ExitFn LibExit = nullptr;
  // The demo host's own entry point: a screen of the ERP's menu by name.
  HostScreenFn Ex_AbreTelaHost = nullptr;

 private:
  void* handle_ = nullptr;
};

// The plug-in next to the host program, else in the build's library folder.
std::string pluginPath(const std::string& programDir);

}  // namespace nexor::host

#include "plugin.h"

#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>

namespace nexor::host {

namespace {

void* symbol(void* handle, const char* name) {
  void* s = dlsym(handle, name);
  if (!s) throw std::runtime_error(std::string("the plug-in has no export ") + name);
  return s;
}

}  // namespace

Plugin::Plugin(const std::string& path) {
  // Kept mapped after dlclose: the process-wide routine registry and Qt's type registry keep
  // pointers into the plug-in's code until the process ends.
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!handle_) throw std::runtime_error(std::string("cannot load the plug-in: ") + dlerror());
  DBSync = reinterpret_cast<DBSyncFn>(symbol(handle_, "DBSync"));
  Ex_F_ConsultaEstoqueVendas = reinterpret_cast<ScreenFn>(symbol(handle_, "Ex_F_ConsultaEstoqueVendas"));
  LibExit = reinterpret_cast<ExitFn>(symbol(handle_, "LibExit"));
  Ex_AbreTelaHost = reinterpret_cast<HostScreenFn>(symbol(handle_, "Ex_AbreTelaHost"));
}

Plugin::~Plugin() {
  if (handle_) dlclose(handle_);
}

std::string pluginPath(const std::string& programDir) {
  const std::string name = "libnexor_vendas.so";
  const std::filesystem::path beside = std::filesystem::path(programDir) / name;
  if (std::filesystem::exists(beside)) return beside.string();
  return std::string(NEXOR_PLUGIN_DIR) + "/" + name;
}

}  // namespace nexor::host

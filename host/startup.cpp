#include "startup.h"

#include <exception>
#include <iostream>

#include "core/U_ConfiguracaoInstalacao.h"
#include "platform/ui/messages.h"

namespace nexor::host {

namespace {

void say(const std::string& text, ui::MessageKind kind) {
  std::cerr << "nexor-host: " << text << "\n";
  std::cerr.flush();
  ui::messageDlg(text, kind, ui::buttons::Ok);
}

}  // namespace

bool runReportingFailures(const std::function<void()>& start) {
  try {
    start();
    return true;
  } catch (const std::exception& e) {
    say(e.what(), ui::MessageKind::Error);
  }
  return false;
}

void reportIgnoredSettings() {
  if (auto aviso = ConfiguracaoIgnorada()) say(*aviso, ui::MessageKind::Warning);
}

}  // namespace nexor::host

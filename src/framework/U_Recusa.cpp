#include "framework/U_Recusa.h"

#include "platform/db/error.h"

void Recusa(const std::string& Mensagem, nexor::ui::MessageKind Tipo) {
  nexor::ui::messageDlg(Mensagem, Tipo, nexor::ui::buttons::Ok);
  throw nexor::db::Abort();
}

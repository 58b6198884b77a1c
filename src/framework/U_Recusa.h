#pragma once
// A refusal is one call: the message box, then the silent end of the operation (nexor::db::Abort),
// so that the record or screen stays as it was and nothing is written.

#include <string>

#include "platform/ui/messages.h"

[[noreturn]] void Recusa(const std::string& Mensagem, nexor::ui::MessageKind Tipo = nexor::ui::MessageKind::Warning);

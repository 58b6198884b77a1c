#pragma once
// The older search dialog, kept for the library's globals; no screen uses it. The form exists so the library can create and free it; its contents come
// with the screen's own unit.

#include "platform/ui/form.h"

class TF_PesquisaGlobal2 : public nexor::ui::Form {
 public:
  explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);
};

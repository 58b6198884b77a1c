#pragma once
// The oldest search dialog, kept for the library's globals; no screen uses it. The form exists so the library can create and free it; its contents come
// with the screen's own unit.

#include "platform/ui/form.h"

class TF_PesquisaGlobal : public nexor::ui::Form {
 public:
  explicit TF_PesquisaGlobal(QWidget* parent = nullptr);
};

#pragma once
// The search dialog. The form exists so the library can create and free it; its contents come
// with the screen's own unit.

#include "platform/ui/form.h"

class TF_PesquisaGlobal5 : public nexor::ui::Form {
 public:
  explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);
};

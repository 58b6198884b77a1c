#pragma once
// The multi-select search dialog. The form exists so the library can create and free it; its contents come
// with the screen's own unit.

#include "platform/ui/form.h"

class TF_PesquisaGlobal5Report : public nexor::ui::Form {
 public:
  explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);
};

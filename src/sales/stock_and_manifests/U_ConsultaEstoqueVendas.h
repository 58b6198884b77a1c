#pragma once
// The stock-and-sales availability screen. The form exists so the library can create and free it; its contents come
// with the screen's own unit.

#include "platform/ui/form.h"

class TF_ConsultaEstoqueVendas : public nexor::ui::Form {
 public:
  explicit TF_ConsultaEstoqueVendas(QWidget* parent = nullptr);
};

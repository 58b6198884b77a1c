#pragma once
// The contact details of an order's customer, read-only: contact, e-mail, address, district, city,
// state, postcode, phone and fax.

#include "framework/C_Global_Form5.h"
#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/ui/db_controls.h"

class TF_ConsultaPedidosDetalheCliente : public TF_Global_Form5 {
  Q_OBJECT
 public:
  explicit TF_ConsultaPedidosDetalheCliente(QWidget* parent = nullptr);
  ~TF_ConsultaPedidosDetalheCliente() override;

  nexor::db::Query Q_Cliente;
  nexor::db::DataSource DS_Cliente;
  nexor::ui::DbLabel* DBTextContato;
  nexor::ui::DbLabel* DBTextEmail;
  nexor::ui::DbLabel* DBTextEndereco;
  nexor::ui::DbLabel* DBTextBairro;
  nexor::ui::DbLabel* DBTextCidade;
  nexor::ui::DbLabel* DBTextUF;
  nexor::ui::DbLabel* DBTextCep;
  nexor::ui::DbLabel* DBTextFone;
  nexor::ui::DbLabel* DBTextFax;

 private:
  QFrame* corpo_;
};

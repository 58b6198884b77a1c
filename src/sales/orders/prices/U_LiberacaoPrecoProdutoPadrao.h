#pragma once
// The default product list of the bulk price release grid: products that always appear in it,
// shared by all users and companies.

#include "framework/C_Single_Form5.h"
#include "platform/db/query.h"
#include "platform/ui/buttons.h"
#include "platform/ui/grid_view.h"

inline constexpr const char* MSG_DesejaExcluirRegistro = "Deseja excluir registro?";

class TF_LiberacaoPrecoProdutoPadrao : public TF_Single_Form5 {
  Q_OBJECT
 public:
  explicit TF_LiberacaoPrecoProdutoPadrao(QWidget* parent = nullptr);

  nexor::db::Query Q_ProdutosPadrao;
  nexor::ui::GridView* DBGrid1;
  nexor::ui::SpeedButton* B_Adiciona;
  nexor::ui::SpeedButton* B_Exclui;

  virtual void FormShow(QObject* Sender);
  virtual void B_AdicionaClick(QObject* Sender);
  virtual void B_ExcluiClick(QObject* Sender);

 private:
  void Reabre();
};

#pragma once
// How much of each product the day's allocation gave the sales region or team the order list is
// searching by, how much of it was sold and what is left, with its printed report.

#include <QLabel>
#include <string>

#include "framework/C_Single_Form5.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "platform/ui/buttons.h"
#include "platform/ui/grid_view.h"

class TF_DigitacaoPedido;

class TF_DigitacaoPedidoConsultaSaldo : public TF_Single_Form5 {
  Q_OBJECT
 public:
  explicit TF_DigitacaoPedidoConsultaSaldo(TF_DigitacaoPedido& Lista, QWidget* parent = nullptr);

  // "R" by sales region, "E" by sales team, read at show.
  std::string vFiltro_digitacao_pedido;
  nexor::db::Query Q_ConsultaEstoqueR;
  nexor::db::Query Q_ConsultaEstoqueE;
  // Which region or team the grid is for; the list's search names it, and without one the grid is
  // empty, so the label says where to name it.
  QLabel* lbSelecao;
  nexor::ui::GridView* DBGrid1;
  nexor::ui::SpeedButton* SpeedButton1;
  nexor::report::Report RB_RelatorioR;
  nexor::report::Report RB_RelatorioE;

  virtual void FormShow(QObject* Sender);
  virtual void SpeedButton1Click(QObject* Sender);

 private:
  void MostraSelecao(const std::string& Campo, const std::string& Codigo);
  void MontaRelatorio(nexor::report::Report& Rel, nexor::db::Query& Dados, const char* Titulo, const char* Campo);

  TF_DigitacaoPedido& Lista_;
  QByteArray logo_;
  bool logoCarregado_ = false;
};

// Shows the dialog for the list.
void ConsultaSaldoPedidos(TF_DigitacaoPedido& Lista);

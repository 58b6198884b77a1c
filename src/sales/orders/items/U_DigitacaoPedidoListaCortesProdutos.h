#pragma once
// The cuts of the order's customer: the pending ones, which are recovered into the current order
// (as far as today's stock covers them) or discarded, and the discarded ones.

#include <QButtonGroup>
#include <QGroupBox>

#include "framework/C_Single_Form5.h"
#include "platform/db/data_source.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "platform/ui/banded_view.h"
#include "platform/ui/buttons.h"
#include "platform/ui/page_control.h"
#include "sales/orders/items/U_DigitacaoPedidoListaCortesProdutosRegras.h"

class TF_DigitacaoPedidoListaCortesProdutos : public TF_Single_Form5 {
  Q_OBJECT
 public:
  // `Cabecalho`: the detail's order header (CODIGO_CLIENTE, SEQUENCIAL_PEDIDO,
  // CODIGO_ENTIDADE_CLIENTE); `Credito`: the detail's credit checks.
  TF_DigitacaoPedidoListaCortesProdutos(nexor::db::Dataset& Cabecalho, ICreditoCortes& Credito,
                                        QWidget* parent = nullptr);
  ~TF_DigitacaoPedidoListaCortesProdutos() override;

  nexor::db::Dataset& MainTable;
  ICreditoCortes& Credito;
  // Something was recovered or discarded in this showing.
  bool Alterado = false;

  nexor::db::Query Q_Pendentes;
  nexor::db::UpdateSql UPD_Pendentes;
  nexor::db::DataSource DS_Pendentes;
  nexor::db::Query Q_Descartados;
  nexor::db::DataSource DS_Descartados;

  nexor::ui::SpeedButton* btnRecuperar;
  nexor::ui::SpeedButton* btnDescartar;
  nexor::ui::MenuItem* Recuperar1;
  nexor::ui::MenuItem* Descartar1;
  QGroupBox* rdgTipoFiltro;
  QButtonGroup* rdgTipoFiltroItens;
  nexor::ui::PageControl* pgcCortes;
  QWidget* tabPendentes;
  QWidget* tabDescartados;
  nexor::ui::BandedView* cxGridPendentes;
  nexor::ui::BandedView* cxGridDescartes;
  QFrame* pnlBotoes;
  nexor::ui::SpeedButton* btnSelecionarTodos;
  nexor::ui::SpeedButton* btnDesmarcarTodos;
  nexor::ui::SpeedButton* btnInverterSelecao;

  void FormShow(QObject* Sender);
  void Q_PendentesBeforeOpen(nexor::db::Dataset& DataSet);
  void Q_PendentesAfterOpen(nexor::db::Dataset& DataSet);
  void Q_DescartadosBeforeOpen(nexor::db::Dataset& DataSet);
  void Q_DescartadosAfterOpen(nexor::db::Dataset& DataSet);
  void rdgTipoFiltroClick(QObject* Sender);
  void btnSelecionarTodosClick(QObject* Sender);
  void btnDesmarcarTodosClick(QObject* Sender);
  void btnInverterSelecaoClick(QObject* Sender);
  void btnDescartarClick(QObject* Sender);
  void btnRecuperarClick(QObject* Sender);

 private:
  void criaPendentes();
  void criaDescartados();
  void reabreListas();
  void bindFiltro(nexor::db::Query& Q);
  // Ticks (1), unticks (0) or inverts (-1) every row the pending grid shows.
  void marca(int Valor);
  // The marked cuts, with the IN-list of key 19 filled with those that can be recovered.
  TSelecaoCortes selecao(bool SomenteRecuperaveis);
};

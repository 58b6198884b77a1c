#pragma once
// The store choice dialog of an order distributed over a retail chain: the chain's stores, ticked
// when they hold a slot in the order; confirming frees the slots of the stores unticked and gives
// each store ticked a slot of its own, the same on every distribution row of the order.

#include <map>

#include "framework/C_Single_Form5.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "platform/ui/buttons.h"
#include "platform/ui/grid_view.h"
#include "sales/orders/context/U_ContextoPedido.h"

class TF_DigitacaoPedidoDetalhesRedeLojas : public TF_Single_Form5 {
  Q_OBJECT
 public:
  TF_DigitacaoPedidoDetalhesRedeLojas(TContextoPedido& Contexto, QWidget* parent = nullptr);

  TContextoPedido& Contexto;
  nexor::db::Query Q_RedesLojas;
  // No statements: the ticks stay in the dialog's cache.
  nexor::db::UpdateSql UPD_RedesLojas;
  // The slots the order's rows hold.
  nexor::db::Query Q_LocalizaColuna;
  nexor::ui::GridView* cxGridRedesLojasDBTV;
  QFrame* ToolButton1;
  nexor::ui::SpeedButton* B_Adicionar;

  // The number of stores ticked at the moment, counting the slots the order holds for stores no
  // longer listed, so that the limit is the number of slots.
  int qtdeAdicionada = 0;

  void FormShow(QObject* Sender);
  // A tick: true lets it through; a blocked store or one too many is refused with its message.
  bool cxGridRedesLojasDBTVSELECIONADOPropertiesChange(const QString& Valor, QString& Erro);
  void B_AdicionarClick(QObject* Sender);
  // Writes the choice into the order's distribution rows, in one transaction.
  void gravaLojasSelecionadas();

 private:
  nexor::db::Value Pedido() const;
  std::map<int, double> SlotsPedido();
};

// The dialog while it is shown (the unit's global instance); nullptr otherwise.
extern TF_DigitacaoPedidoDetalhesRedeLojas* F_DigitacaoPedidoDetalhesRedeLojas;

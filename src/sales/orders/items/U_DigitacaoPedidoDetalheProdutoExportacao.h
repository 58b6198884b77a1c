#pragma once
// One export line of an order item (indirect export): the entry invoice of goods bought for export
// that the item exports, the quantity taken from it and the export registration number. A record
// editor over the item form's lines (Q_ItemPedidoExportacao), whose events fill and check the row.

#include <QBoxLayout>
#include <optional>
#include <vector>

#include "framework/C_DetailGrid5.h"
#include "platform/ui/buttons.h"
#include "platform/ui/db_controls.h"

class TF_DigitacaoPedidoDetalheProduto;

class TF_DigitacaoPedidoDetalheProdutoExportacao : public TF_DetailGrid5 {
  Q_OBJECT
 public:
  TF_DigitacaoPedidoDetalheProdutoExportacao(TF_DigitacaoPedidoDetalheProduto& Produto, QWidget* parent = nullptr);

  TF_DigitacaoPedidoDetalheProduto& Produto;
  nexor::ui::DbEdit* DBEditRE;
  nexor::ui::DbEdit* DBEditnota;
  nexor::ui::SpeedButton* btnNE;
  nexor::ui::DbEdit* DBEditNotaEntrada;
  nexor::ui::DbEdit* DBEditSerie;
  nexor::ui::DbEdit* DBEditDataEntrada;
  nexor::ui::DbEdit* DBEditFornecedor;
  nexor::ui::DbEdit* DBEditqtd;

  void btnNEClick(QObject* Sender);
  bool DBEditnotaExit(QObject* Sender);
  // What the line's invoice still has to export, its own quantity not counted; no value when the
  // invoice is not one this line may use.
  std::optional<double> SaldoNota();

 private:
  // The line's invoice as the lookup would offer it, with its balance (column 4); empty when it
  // is not one.
  std::vector<nexor::db::Value> LeNota();
};

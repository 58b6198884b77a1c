#pragma once
// The shipping criterion of an order item, edited in a record editor over the item form's
// criteria (Q_CriterioExpedicao): a range of production or expiry dates, or a batch, and the
// quantity it covers. The item form's dataset events fill and check the rest of the row.

#include <QFrame>

#include "framework/C_DetailGrid5.h"
#include "platform/ui/db_controls.h"

class TF_DigitacaoPedidoDetalheProduto;

class TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao : public TF_DetailGrid5 {
  Q_OBJECT
 public:
  TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao(TF_DigitacaoPedidoDetalheProduto& Produto,
                                                    QWidget* parent = nullptr);

  TF_DigitacaoPedidoDetalheProduto& Produto;
  QFrame* pnlData;
  nexor::ui::DbDateEdit* AdrockDBDateTimeEdit1;
  nexor::ui::DbDateEdit* AdrockDBDateTimeEdit2;
  QFrame* pnlNumeroLote;
  nexor::ui::DbEdit* DBEdit1;
  QFrame* pnlQuantidade;
  nexor::ui::DbEdit* DBEdit4;

  void FormShow(QObject* Sender) override;
  void B_GravaClick(QObject* Sender) override;
  void B_NovoClick(QObject* Sender) override;

 private:
  // The dialog's checks; refuses with its message and the focus on the field.
  void ValidaCampos();
};

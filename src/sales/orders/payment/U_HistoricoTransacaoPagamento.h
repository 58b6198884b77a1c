#pragma once
// The card-payment history of one sales order, read-only: every link creation, payment query,
// capture and cancellation the checkout recorded, oldest first.

#include "framework/C_Single_Form5.h"
#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/ui/grid_view.h"

class TF_HistoricoTransacaoPagamento : public TF_Single_Form5 {
  Q_OBJECT
 public:
  explicit TF_HistoricoTransacaoPagamento(QWidget* parent = nullptr);
  ~TF_HistoricoTransacaoPagamento() override;

  nexor::db::Query Q_HistoricoTransacaoPagamento;
  nexor::db::DataSource DS_HistoricoTransacaoPagamento;
  nexor::ui::GridView* cxGridTransacao;

  void SetSequencialPedido(double ASequencialPedido);
  virtual void FormShow(QObject* Sender);

 private:
  double VSequencialPedido = 0;
};

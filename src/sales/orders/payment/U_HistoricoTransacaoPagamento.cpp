/*
 * Shows a read-only grid of an order's payment transaction history. The caller sets the order's id
 * with SetSequencialPedido before the form is shown. Each show reopens the query with that id,
 * applies the amount's display format, and sizes the rows to the wrapped reasons.
 */
#include "sales/orders/payment/U_HistoricoTransacaoPagamento.h"

#include <QHeaderView>

#include "core/U_DataModule_Library.h"
#include "platform/ui/components.h"
#include "sales/orders/payment/U_HistoricoTransacaoPagamentoSQL.h"

TF_HistoricoTransacaoPagamento::TF_HistoricoTransacaoPagamento(QWidget* parent)
    : TF_Single_Form5(parent, "F_HistoricoTransacaoPagamento"),
      Q_HistoricoTransacaoPagamento(Data_Base()),
      DS_HistoricoTransacaoPagamento(&Q_HistoricoTransacaoPagamento) {
  using namespace nexor::ui;
  setWindowTitle("Histórico Transação Pagamento");
  Q_HistoricoTransacaoPagamento.setName("Q_HistoricoTransacaoPagamento");
  Q_HistoricoTransacaoPagamento.sql().setText(SQL_HistoricoTransacaoPagamento);
  cxGridTransacao = make<GridView>(this, "cxGridTransacao");
  cxGridTransacao->setDataSource(&DS_HistoricoTransacaoPagamento);
  cxGridTransacao->setReadOnly(true);
  cxGridTransacao->addColumn("OPERACAO", "Operação", 190);
  cxGridTransacao->addColumn("DATA", "Data", 140);
  cxGridTransacao->addColumn("DATA_EVENTO", "Data Evento", 140);
  cxGridTransacao->addColumn("VIGENCIA_AUTORIZACAO", "Vigência", 140);
  cxGridTransacao->addColumn("VALOR", "Valor", 100);
  cxGridTransacao->addColumn("STATUS", "Status", 110);
  cxGridTransacao->addColumn("MOTIVO", "Motivo", 220);
  QHeaderView* titulos = cxGridTransacao->table()->horizontalHeader();
  titulos->setDefaultAlignment(Qt::AlignCenter);
  // The columns keep their widths; the reason takes the rest of the form.
  titulos->setSectionResizeMode(QHeaderView::Interactive);
  // The last section is MOTIVO, the last column added.
  titulos->setSectionResizeMode(titulos->count() - 1, QHeaderView::Stretch);
  // The reason is a text of the acquirer's: it wraps within its cell.
  cxGridTransacao->table()->setWordWrap(true);
  cxGridTransacao->setMinimumSize(1040, 320);
  onShow = [this](QObject* s) { FormShow(s); };
}

TF_HistoricoTransacaoPagamento::~TF_HistoricoTransacaoPagamento() {
  // The grid follows the form's query: it goes first.
  delete cxGridTransacao;
}

void TF_HistoricoTransacaoPagamento::SetSequencialPedido(double ASequencialPedido) {
  // The id is only stored here; it is bound at the next show, so a change made while the form is
  // open appears only when it is shown again.
  VSequencialPedido = ASequencialPedido;
}

void TF_HistoricoTransacaoPagamento::FormShow(QObject*) {
  Q_HistoricoTransacaoPagamento.close();
  Q_HistoricoTransacaoPagamento.paramByName("SEQUENCIAL_PEDIDO").setAsFloat(VSequencialPedido);
  Q_HistoricoTransacaoPagamento.open();
  // The format is set after open, when the field can be found, and is skipped if the query has no
  // such field.
  if (nexor::db::Field* f = Q_HistoricoTransacaoPagamento.findField("VALOR")) f->setDisplayFormat(",0.00");
  // Rows are resized after the data is loaded, so each wrapped reason gets its full height.
  cxGridTransacao->table()->resizeRowsToContents();
}

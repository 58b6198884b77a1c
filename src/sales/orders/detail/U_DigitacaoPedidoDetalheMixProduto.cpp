// The negotiated quantity of a mix order (a price table whose quantity is negotiated per order):
// the expected quantity the user types, what remains of it, and whether the header counts as
// complete without it. Recalculating the items' prices is the items' own button.

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

#include "platform/db/rounding.h"
#include "platform/ui/components.h"
#include "platform/ui/control_events.h"
#include "sales/U_ValoresCampos.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalhe.h"

using nexor::db::DatasetState;
using nexor::db::Value;

// The box is created hidden, and atualizaControlesMixProduto decides when it shows. Both controls
// are bound to the header's main dataset, so the label shows whatever the exit handler writes to
// RESTANTE_MIX_PRODUTO.
void TF_DigitacaoPedidoDetalhe::CriaMixProduto() {
  using namespace nexor::ui;
  auto* topo = findChild<QFrame*>("pnlProdutoTopo");
  gbQtdeNegociadaMixProduto = new QGroupBox("Quantidade Negociada Por Pedido (Mix de Produtos)", topo);
  gbQtdeNegociadaMixProduto->setObjectName("gbQtdeNegociadaMixProduto");
  auto* linha = new QHBoxLayout(gbQtdeNegociadaMixProduto);
  linha->setContentsMargins(6, 2, 6, 2);
  // Beside the shipping forecast, before the distribution box.
  if (auto* l = qobject_cast<QHBoxLayout*>(topo->layout())) l->insertWidget(2, gbQtdeNegociadaMixProduto);
  linha->addWidget(new QLabel("Quantidade Prevista", gbQtdeNegociadaMixProduto));
  edtQuantidadePrevista = new DbCurrencyEdit(gbQtdeNegociadaMixProduto, "edtQuantidadePrevista", 3);
  edtQuantidadePrevista->setDataSource(Contexto.DS_MainTable);
  edtQuantidadePrevista->setDataField("QUANTIDADE_PREVISTA");
  edtQuantidadePrevista->setMaximumWidth(110);
  linha->addWidget(edtQuantidadePrevista);
  linha->addWidget(new QLabel("Restante", gbQtdeNegociadaMixProduto));
  auto* restante = new DbLabel(gbQtdeNegociadaMixProduto, "DBRestanteMixProduto");
  restante->setDataSource(Contexto.DS_MainTable);
  restante->setDataField("RESTANTE_MIX_PRODUTO");
  restante->setMinimumWidth(70);
  linha->addWidget(restante);
  gbQtdeNegociadaMixProduto->hide();
  events(edtQuantidadePrevista).setOnExit([this](QObject* s) { edtQuantidadePrevistaExit(s); });
}

void TF_DigitacaoPedidoDetalhe::atualizaControlesMixProduto() {
  // Shown only for orders without an origin order and when the context enables it. When hidden,
  // QuantidadePrevista_OK is forced true so the missing expected quantity does not hold the header
  // back.
  const bool visivel = Cabecalho("SEQUENCIAL_PEDIDO_ORIGEM").isNull() && Contexto.vExibirQtdeNegociadaMixProduto;
  gbQtdeNegociadaMixProduto->setVisible(visivel);
  const bool fechado = numero(Cabecalho("FECHADO")) == 1;
  if (visivel) {
    QuantidadePrevista_OK = numero(Cabecalho("QUANTIDADE_PREVISTA")) > 0;
    // A closed order makes the field read-only and paints it in the button colour so it does not
    // look typeable.
    edtQuantidadePrevista->setReadOnly(fechado);
    QPalette p = edtQuantidadePrevista->palette();
    p.setColor(QPalette::Base, fechado ? palette().color(QPalette::Button) : QColor(Qt::white));
    edtQuantidadePrevista->setPalette(p);
  } else {
    QuantidadePrevista_OK = true;
  }
  // The close button's caption follows FECHADO whether or not the mix box is shown.
  B_FecharPedido->setText(fechado ? "&Reabrir" : "&Fechar");
}

void TF_DigitacaoPedidoDetalhe::edtQuantidadePrevistaExit(QObject*) {
  if (!Contexto.vExibirQtdeNegociadaMixProduto || !MainTable || !MainTable->active()) return;
  // The header is put in edit mode so the remaining quantity can be written to it.
  if (MainTable->state() == DatasetState::Browse) MainTable->edit();
  const double prevista = numero(Cabecalho("QUANTIDADE_PREVISTA"));
  const double itens = Q_Item_Pedido_.active() && !Q_Item_Pedido_.isEmpty()
                           ? numero(Q_Item_Pedido_.fieldByName("TOTAL_QUANTIDADE_ITEM").value())
                           : 0;
  // Remaining is the expected quantity minus the items' total, rounded half-to-even to a whole
  // number, and never below zero. Expected 1000 with items totalling 1000.5 gives 1000 - 1000 = 0,
  // and items of 1200 also give 0; with no items it equals the expected quantity.
  if (nexor::db::Field* r = MainTable->findField("RESTANTE_MIX_PRODUTO"))
    r->setValue(Value(std::max(0.0, prevista - nexor::db::roundHalfEven(itens, 0))));
  QuantidadePrevista_OK = prevista > 0;
  // The header completeness check runs only once a positive quantity is set, while the grid's
  // minimum prices are refreshed in every case.
  if (QuantidadePrevista_OK) VerificaCabecalhoCompleto();
  atualizaPrecoMinimoGrid();
}

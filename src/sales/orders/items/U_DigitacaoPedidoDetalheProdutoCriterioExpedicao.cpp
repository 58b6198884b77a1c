/*
 * Builds the shipping-criterion dialog over the item form's Q_CriterioExpedicao through
 * DS_CriterioExpedicao, with two date edits, a batch edit and a quantity edit. On show, the mode
 * the item form has marked decides whether the dates or the batch appear, and a new row gets the
 * server's day in both dates. Save and New first push the edits into the row and run
 * ValidaCriterio. A refusal shows its message, focuses the field and aborts before the base class
 * acts.
 */
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoCriterioExpedicao.h"

#include <cmath>

#include "core/U_FuncoesGlobais.h"
#include "framework/U_Recusa.h"
#include "platform/db/error.h"
#include "platform/ui/components.h"
#include "platform/ui/exceptions.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProduto.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoApoio.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoExpedicaoRegras.h"

using nexor::db::DatasetState;
using nexor::db::Value;

TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao::TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao(
    TF_DigitacaoPedidoDetalheProduto& Produto, QWidget* parent)
    : TF_DetailGrid5(parent, "F_DigitacaoPedidoDetalheProdutoCriterioExpedicao"), Produto(Produto) {
  using namespace nexor::ui;
  using apoio_produto::CampoDados;
  setWindowTitle("Critério de Expedição");
  nexor::db::DataSource* ds = &Produto.DS_CriterioExpedicao;
  pnlData = panel(this, "pnlData", Qt::Horizontal);
  label(pnlData, "lblDataInicial", "Data Inicial");
  AdrockDBDateTimeEdit1 = make<DbDateEdit>(pnlData, "AdrockDBDateTimeEdit1");
  AdrockDBDateTimeEdit1->setDataSource(ds);
  AdrockDBDateTimeEdit1->setDataField("DATA_INICIAL");
  AdrockDBDateTimeEdit1->setMaximumWidth(100);
  label(pnlData, "lblDataFinal", "Data Final");
  AdrockDBDateTimeEdit2 = make<DbDateEdit>(pnlData, "AdrockDBDateTimeEdit2");
  AdrockDBDateTimeEdit2->setDataSource(ds);
  AdrockDBDateTimeEdit2->setDataField("DATA_FINAL");
  AdrockDBDateTimeEdit2->setMaximumWidth(100);
  apoio_produto::FimDaLinha(pnlData);
  pnlNumeroLote = panel(this, "pnlNumeroLote", Qt::Horizontal);
  label(pnlNumeroLote, "lblNumeroLote", "Número Lote");
  DBEdit1 = CampoDados(pnlNumeroLote, "DBEdit1", ds, "NUMERO_LOTE", 160);
  apoio_produto::FimDaLinha(pnlNumeroLote);
  pnlQuantidade = panel(this, "pnlQuantidade", Qt::Horizontal);
  label(pnlQuantidade, "lblQuantidade", "Quantidade");
  DBEdit4 = CampoDados(pnlQuantidade, "DBEdit4", ds, "QUANTIDADE", 100);
  apoio_produto::FimDaLinha(pnlQuantidade);
  FirstTabField = AdrockDBDateTimeEdit1;
}

void TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao::FormShow(QObject* Sender) {
  TF_DetailGrid5::FormShow(Sender);
  // Any criterion other than 'L' is by date; 'L' is a batch.
  const bool porData = Produto.CriterioMarcado() != 'L';
  nexor::db::Query& q = Produto.Q_CriterioExpedicao;
  // Only a new row gets dates; an edited criterion keeps its stored ones.
  if (q.state() == DatasetState::Insert && porData) {
    // floor drops the time from the server's date, so both dates are the bare day.
    const Value hoje(nexor::db::DateTime{std::floor(DataServidor().days)});
    q.fieldByName("DATA_INICIAL").setValue(hoje);
    q.fieldByName("DATA_FINAL").setValue(hoje);
  }
  pnlData->setVisible(porData);
  // A batch typed for a criterion by date would be dropped by the save: the field shows only for
  // a batch criterion.
  pnlNumeroLote->setVisible(!porData);
  // Focus opens on the first field that shows for the mode.
  QWidget* primeiro = porData ? static_cast<QWidget*>(AdrockDBDateTimeEdit1) : DBEdit1;
  nexor::ui::runGuarded([&] { setActiveControl(primeiro); });
}

void TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao::ValidaCampos() {
  // This writes what is being typed into the row, so the checks read the values on screen.
  for (nexor::ui::DbEdit* e : {static_cast<nexor::ui::DbEdit*>(AdrockDBDateTimeEdit1),
                               static_cast<nexor::ui::DbEdit*>(AdrockDBDateTimeEdit2), DBEdit1, DBEdit4})
    e->updateRecord();
  const nexor::db::Query& q = Produto.Q_CriterioExpedicao;
  const TRecusaCriterio r =
      ValidaCriterio(nexor::ui::visibleFlag(pnlData), q.fieldByName("DATA_INICIAL").value(),
                     q.fieldByName("DATA_FINAL").value(), q.fieldByName("NUMERO_LOTE").value().toText());
  if (r.Mensagem.empty()) return;
  using F = TRecusaCriterio::TFoco;
  QWidget* foco = r.Foco == F::DataInicial ? static_cast<QWidget*>(AdrockDBDateTimeEdit1)
                  : r.Foco == F::DataFinal ? static_cast<QWidget*>(AdrockDBDateTimeEdit2)
                                           : DBEdit1;
  nexor::ui::messageDlg(r.Mensagem, nexor::ui::MessageKind::Information, nexor::ui::buttons::Ok);
  // Focus goes to the refused field; Abort then stops the operation before the base class runs.
  nexor::ui::runGuarded([&] { setActiveControl(foco); });
  throw nexor::db::Abort();
}

void TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao::B_GravaClick(QObject* Sender) {
  // The checks run first, so a refusal leaves the base save undone.
  ValidaCampos();
  TF_DetailGrid5::B_GravaClick(Sender);
}

void TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao::B_NovoClick(QObject* Sender) {
  ValidaCampos();
  TF_DetailGrid5::B_NovoClick(Sender);
}

/*
 * Builds the export line editor over DS_ItemPedidoExportacao and Q_ItemPedidoExportacao, both held
 * by the TF_DigitacaoPedidoDetalheProduto it is given. Each field is one labelled row; only the
 * R.E., the invoice key and the exported quantity can be typed, while the invoice's number,
 * series, date and supplier are filled from the database. The key is set either through the lookup
 * button (or F3) or by typing, and both paths end in DBEditnotaExit. That method reads the invoice
 * through LeNota under the lookup's conditions, then copies its columns into the row or refuses
 * it.
 */
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoExportacao.h"

#include "core/U_Library.h"
#include "framework/U_PesquisaGlobal5.h"
#include "platform/db/error.h"
#include "platform/text/text.h"
#include "platform/ui/components.h"
#include "platform/ui/control_events.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"
#include "sales/U_ValoresCampos.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProduto.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoApoio.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoExportacaoRegras.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoExportacaoSQL.h"

using nexor::db::Value;

namespace {

// One labelled row holding a field bound to Campo; a read-only row also takes no focus, so Tab
// passes over it. The returned edit's parent is the row panel, which the constructor uses to place
// a button beside the field.
nexor::ui::DbEdit* linhaCampo(QWidget* Pai, const char* Nome, const char* Rotulo, nexor::db::DataSource* Ds,
                              const char* Campo, int Largura, bool SomenteLeitura = false) {
  QFrame* l = nexor::ui::panel(Pai, QString("pnl") + Nome, Qt::Horizontal);
  // A fixed minimum width keeps the fields of all rows lined up in one column.
  nexor::ui::label(l, QString("lbl") + Nome, Rotulo)->setMinimumWidth(140);
  nexor::ui::DbEdit* e = apoio_produto::CampoDados(l, Nome, Ds, Campo, Largura);
  if (SomenteLeitura) {
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
  }
  apoio_produto::FimDaLinha(l);
  return e;
}

}  // namespace

TF_DigitacaoPedidoDetalheProdutoExportacao::TF_DigitacaoPedidoDetalheProdutoExportacao(
    TF_DigitacaoPedidoDetalheProduto& Produto, QWidget* parent)
    : TF_DetailGrid5(parent, "F_DigitacaoPedidoDetalheProdutoExportacao"), Produto(Produto) {
  setWindowTitle("Detalhe Itens Exportação");
  nexor::db::DataSource* ds = &Produto.DS_ItemPedidoExportacao;
  DBEditRE = linhaCampo(this, "DBEditRE", "Número R.E.", ds, "NUMERO_RE", 200);
  DBEditnota = linhaCampo(this, "DBEditnota", "Chave Nota de Entrada", ds, "SEQUENCIAL_NOTA_ENTRADA", 100);
  btnNE = nexor::ui::speedButton(DBEditnota->parentWidget(), "btnNE", "...", "Pesquisar Nota de Entrada (F3)");
  // The button goes right of the field, before the row's empty space.
  if (auto* l = qobject_cast<QBoxLayout*>(DBEditnota->parentWidget()->layout())) {
    // Index 2 puts the button after the label (0) and the field (1).
    l->removeWidget(btnNE);
    l->insertWidget(2, btnNE);
  }
  DBEditNotaEntrada = linhaCampo(this, "DBEditNotaEntrada", "Nota de Entrada", ds, "NOTA_ENTRADA", 100, true);
  DBEditSerie = linhaCampo(this, "DBEditSerie", "Série", ds, "SERIE", 50, true);
  DBEditDataEntrada = linhaCampo(this, "DBEditDataEntrada", "Data de Entrada", ds, "DATA_ENTRADA", 100, true);
  DBEditFornecedor = linhaCampo(this, "DBEditFornecedor", "Fornecedor", ds, "FORNECEDOR", 320, true);
  DBEditqtd = linhaCampo(this, "DBEditqtd", "Quantidade Exportada", ds, "QUANTIDADE_EXPORTADA", 120);
  FirstTabField = DBEditRE;
  btnNE->onClick = [this](QObject* s) { btnNEClick(s); };
  nexor::ui::events(DBEditnota).onExit = [this](QObject* s) { return DBEditnotaExit(s); };
  apoio_produto::LigaF3(DBEditnota, btnNE);
}

void TF_DigitacaoPedidoDetalheProdutoExportacao::btnNEClick(QObject*) {
  if (DBEditnota->isEnabled() && DBEditnota->isVisible()) nexor::ui::runGuarded([&] { setActiveControl(DBEditnota); });
  nexor::db::Query& linhas = Produto.Q_ItemPedidoExportacao;
  // The line's own id is bound so the balance leaves out its current quantity, the item so
  // invoices already on its other lines are hidden, and the product code is trimmed before
  // binding.
  const Value escolhido = F_PesquisaGlobal5->Open(
      SQL_PesquisaNotaEntrada,
      {{"id_item_pedido_exportacao", linhas.fieldByName("ID_ITEM_PEDIDO_EXPORTACAO").value()},
       {"sequencial_item_pedido", linhas.fieldByName("SEQUENCIAL_ITEM_PEDIDO").value()},
       {"codigo_produto", Value(nexor::text::trim(Produto.MainTable->fieldByName("CODIGO_PRODUTO").value().toText()))}},
      1, 2, 1, pgStyle::pgSingle);
  // A cancelled lookup gives null and leaves the row as it was.
  if (escolhido.isNull()) return;
  linhas.fieldByName("SEQUENCIAL_NOTA_ENTRADA").setValue(escolhido);
  // A picked key goes through the same check and fill as a typed one.
  if (!DBEditnotaExit(DBEditnota)) throw nexor::db::Abort();
}

std::vector<Value> TF_DigitacaoPedidoDetalheProdutoExportacao::LeNota() {
  nexor::db::Query& linhas = Produto.Q_ItemPedidoExportacao;
  return apoio_produto::PrimeiraLinha(
      SQL_NotaEntradaExportacao,
      {{"sequencial_nota_entrada", linhas.fieldByName("SEQUENCIAL_NOTA_ENTRADA").value()},
       {"codigo_material", linhas.fieldByName("CODIGO_MATERIAL").value()},
       {"sequencial_item_pedido", linhas.fieldByName("SEQUENCIAL_ITEM_PEDIDO").value()},
       {"id_item_pedido_exportacao", linhas.fieldByName("ID_ITEM_PEDIDO_EXPORTACAO").value()}});
}

std::optional<double> TF_DigitacaoPedidoDetalheProdutoExportacao::SaldoNota() {
  const auto nota = LeNota();
  // A balance of zero or less counts as no usable invoice, the same test DBEditnotaExit refuses
  // on.
  if (nota.empty() || numero(nota[4]) <= 0) return std::nullopt;
  return numero(nota[4]);
}

bool TF_DigitacaoPedidoDetalheProdutoExportacao::DBEditnotaExit(QObject*) {
  nexor::db::Query& linhas = Produto.Q_ItemPedidoExportacao;
  // An empty key is accepted, so the field can be left without an invoice.
  if (linhas.fieldByName("SEQUENCIAL_NOTA_ENTRADA").isNull()) return true;
  // The lookup's conditions hold for a typed key too: the item's material, an invoice of goods for
  // export with a balance left, not on another line of the item.
  const auto nota = LeNota();
  if (nota.empty() || numero(nota[4]) <= 0) {
    nexor::ui::messageDlg(MSG_NotaNaoEncontrada, nexor::ui::MessageKind::Warning, nexor::ui::buttons::Ok);
    throw nexor::db::Abort();
  }
  // Indexes follow SQL_NotaEntradaExportacao's select list: 0 number, 1 date, 2 series, 3
  // supplier, 4 balance (not copied), 5 kind, 6 purchased quantity.
  linhas.fieldByName("NOTA_ENTRADA").setValue(nota[0]);
  linhas.fieldByName("DATA_ENTRADA").setValue(nota[1]);
  linhas.fieldByName("SERIE").setValue(nota[2]);
  linhas.fieldByName("FORNECEDOR").setValue(nota[3]);
  linhas.fieldByName("ESPECIE").setValue(nota[5]);
  linhas.fieldByName("QUANTIDADE").setValue(nota[6]);
  return true;
}

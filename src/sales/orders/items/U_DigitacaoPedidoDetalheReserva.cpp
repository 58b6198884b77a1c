/*
 * Builds the picker that the box and pallet reservations share, and runs its search. The
 * constructor lays out the search row and a read-only grid keyed on CampoChave. FormCreate then
 * keeps the Selecao text as SQL_Original, and Abre captions the band with the item's product and
 * runs an empty search. Each search rebuilds its SQL from SQL_Original and binds the product from
 * the item form's MainTable. The ticks live only in the grid: Selecionados turns them into row
 * indexes, and Reserva reads those rows through Valor.
 */
#include "sales/orders/items/U_DigitacaoPedidoDetalheReserva.h"

#include <QBoxLayout>

#include "core/U_DataModule_Library.h"
#include "platform/text/text.h"
#include "platform/ui/components.h"
#include "platform/ui/control_events.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProduto.h"

TCF_DigitacaoPedidoDetalheReserva::TCF_DigitacaoPedidoDetalheReserva(TF_DigitacaoPedidoDetalheProduto& Produto,
                                                                     const TTextos& Textos, QWidget* parent)
    : TF_DetailGrid5(parent, Textos.Nome), Produto(Produto), Q_Selecao(Data_Base()), textos_(Textos) {
  using namespace nexor::ui;
  setWindowTitle(Textos.Titulo);
  B_Novo->hide();
  Novo1->setVisible(false);
  B_Grava->setText("&Reservar");
  B_Grava->setToolTip("Reservar os registros selecionados");
  Q_Selecao.setName("Q_Selecao");
  // Both dates are typed as DateTime and shown as day/month/year.
  for (const char* f : {"DATA_PRODUCAO", "DATA_VALIDADE"}) {
    Q_Selecao.setFieldType(f, nexor::db::FieldType::DateTime);
    Q_Selecao.addField(f, nexor::db::FieldType::DateTime).setDisplayFormat("dd/mm/yyyy");
  }

  QFrame* pesquisa = panel(this, "pnlPesquisa", Qt::Horizontal);
  Word_Search = edit(pesquisa, "Word_Search");
  Word_Search->setMaximumWidth(200);
  B_Pesquisa = speedButton(pesquisa, "B_Pesquisa", Textos.Pesquisa);
  b_SelecionarTodos = speedButton(pesquisa, "b_SelecionarTodos", "Todos", "Selecionar Todos");
  b_DesmarcarTodos = speedButton(pesquisa, "b_DesmarcarTodos", "Nenhum", "Desmarcar Todos");
  qobject_cast<QBoxLayout*>(pesquisa->layout())->addStretch();

  grd_Selecao = make<BandedView>(this, "grd_Selecao");
  grd_Selecao->setKeyFieldNames(Textos.CampoChave);
  // The rows are read, never edited: the ticks (and the pallets' quantities) stay in the grid.
  grd_Selecao->setReadOnly(true);
  grd_Selecao->setColumnFilteringEnabled(true);
  grd_Selecao->setMinimumSize(800, 360);

  B_Pesquisa->onClick = [this](QObject* s) { B_PesquisaClick(s); };
  events(Word_Search).onKeyDown = [this](QObject* s, int& k, Qt::KeyboardModifiers m) { Word_SearchKeyDown(s, k, m); };
  b_SelecionarTodos->onClick = [this](QObject* s) { b_SelecionarTodosClick(s); };
  b_DesmarcarTodos->onClick = [this](QObject* s) { b_DesmarcarTodosClick(s); };
  FormCreate();
}

void TCF_DigitacaoPedidoDetalheReserva::FormCreate() {
  Q_Selecao.sql().setText(textos_.Selecao);
  SQL_Original = Q_Selecao.sql().text();
  grd_Selecao->setDataSource(&DS_Selecao);
}

void TCF_DigitacaoPedidoDetalheReserva::B_PesquisaClick(QObject*) {
  Q_Selecao.close();
  // Each search starts again from SQL_Original, so filters from an earlier search never pile up; a
  // text of "  12 " is trimmed to "12".
  std::string sql = SQL_Original;
  const std::string texto = nexor::text::trim(Word_Search->text().toStdString());
  if (!texto.empty()) sql += textos_.FiltroNumero;
  const std::string pendentes = FiltroPendentes();
  // The joiner expects FiltroNumero to open the WHERE clause. With a typed text the pending
  // condition is joined with AND; without one it opens with WHERE. When FiltroPendentes is empty,
  // no condition is added.
  if (!pendentes.empty()) sql += (texto.empty() ? " WHERE " : " AND ") + pendentes;
  sql += textos_.Ordem;
  Q_Selecao.sql().setText(sql);
  // :pesquisa is bound only when the filter holding it was appended; "12" becomes "%12%", so it
  // matches anywhere in the number.
  if (!texto.empty()) Q_Selecao.paramByName("pesquisa").setAsString("%" + texto + "%");
  nexor::db::Param& produto = Q_Selecao.paramByName("sequencial_produto");
  // The product parameter is set to Float before its value is given.
  produto.setDataType(nexor::db::FieldType::Float);
  produto.setValue(Produto.MainTable->fieldByName("SEQUENCIAL_PRODUTO").value());
  Q_Selecao.open();
}

void TCF_DigitacaoPedidoDetalheReserva::Abre() {
  // The band names the item's product: what the rows are of.
  const nexor::db::Dataset& item = *Produto.MainTable;
  // The caption is "code - name" of the item form's current row, e.g. "1020 - FILE".
  grd_Selecao->setBandCaption(0, QString::fromStdString(item.fieldByName("CODIGO_PRODUTO").asString() + " - " +
                                                        item.fieldByName("NOME").asString()));
  // Opening always clears the last search text, so the first list is the full, unfiltered one.
  Word_Search->clear();
  B_PesquisaClick(B_Pesquisa);
}

void TCF_DigitacaoPedidoDetalheReserva::Word_SearchKeyDown(QObject*, int& Key, Qt::KeyboardModifiers) {
  // Only Enter and Return act. The key is consumed (set to 0), and the search button's click runs
  // B_PesquisaClick.
  if (Key != Qt::Key_Return && Key != Qt::Key_Enter) return;
  Key = 0;
  B_Pesquisa->click();
}

void TCF_DigitacaoPedidoDetalheReserva::b_SelecionarTodosClick(QObject*) { MarcaTodos(1); }

void TCF_DigitacaoPedidoDetalheReserva::b_DesmarcarTodosClick(QObject*) { MarcaTodos(0); }

void TCF_DigitacaoPedidoDetalheReserva::MarcaTodos(int Value) {
  // With the query closed there is nothing to mark. recordsInViewOrder covers the rows the grid
  // shows, with its column filter applied.
  if (!Q_Selecao.active()) return;
  for (int registro : grd_Selecao->recordsInViewOrder()) grd_Selecao->setChecked(registro, "SELECIONADO", Value == 1);
}

std::vector<int> TCF_DigitacaoPedidoDetalheReserva::Selecionados() const {
  std::vector<int> marcados;
  if (!Q_Selecao.active()) return marcados;
  // The walk runs over the query's rows 0 to recordCount-1, so the indexes follow the query's
  // order whatever the grid's sort. They are the indexes that Valor expects.
  for (int r = 0; r < Q_Selecao.recordCount(); ++r)
    if (grd_Selecao->isChecked(r, "SELECIONADO")) marcados.push_back(r);
  return marcados;
}

nexor::db::Value TCF_DigitacaoPedidoDetalheReserva::Valor(int Registro, const char* Campo) const {
  // Reads one column of a listed row by its query index, as Selecionados returns it.
  return Q_Selecao.valueAt(Registro, Q_Selecao.fieldByName(Campo));
}

void TCF_DigitacaoPedidoDetalheReserva::B_GravaClick(QObject*) {
  // close runs only if Reserva returns. The Abort thrown on a "No" answer, or any other exception,
  // skips it and leaves the picker open with its ticks.
  Reserva();
  close();
}

// The item form's quantities: the unit of sale, the quantity and its check against what was
// shipped, the average weight, the item total, the unit price and discount with the automatic
// advance to the next item, the commercial stock and the sales quota, and the billing criterion.

#include <QBoxLayout>
#include <QGroupBox>
#include <QMetaObject>
#include <cmath>

#include "core/U_DataModule_Library.h"
#include "core/U_FuncoesGlobais.h"
#include "core/U_Library.h"
#include "framework/U_PesquisaGlobal5.h"
#include "framework/U_Recusa.h"
#include "platform/db/error.h"
#include "platform/db/format.h"
#include "platform/text/text.h"
#include "platform/ui/components.h"
#include "platform/ui/control_events.h"
#include "platform/ui/exceptions.h"
#include "sales/U_ValoresCampos.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalhe.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheCabecalhoRegras.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProduto.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoQuantidadesRegras.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoQuantidadesSQL.h"

using nexor::db::DatasetState;
using nexor::db::FieldType;
using nexor::db::Value;

namespace {

// Tooltip shared by both stock groups' refresh buttons, since grupoEstoque passes it to every
// group it builds.
const char* const HintAtualizaEstoque = "Atualizar Situação do Cliente";
// Display formats set on the stock queries' fields in CriaQuantidades: weights and quantities with
// three decimals, box counts with none.
const char* const FMT_Estoque = ",0.000";
const char* const FMT_Caixas = ",0";

// Builds a read-only label bound to one field of ds and returns it, so the caller can size it or
// place it in a layout.
nexor::ui::DbLabel* rotuloDados(QWidget* pai, const char* nome, nexor::db::DataSource* ds, const char* campo) {
  auto* l = nexor::ui::make<nexor::ui::DbLabel>(pai, nome);
  l->setDataSource(ds);
  l->setDataField(campo);
  return l;
}

// Editable counterpart of rotuloDados: bound to one field of ds, with its width capped at largura
// pixels.
nexor::ui::DbEdit* editDados(QWidget* pai, const char* nome, nexor::db::DataSource* ds, const char* campo,
                             int largura) {
  auto* e = nexor::ui::make<nexor::ui::DbEdit>(pai, nome);
  e->setDataSource(ds);
  e->setDataField(campo);
  e->setMaximumWidth(largura);
  return e;
}

// Adds a trailing stretch so a row's controls pack to the left; the static_cast is unchecked, so
// the frame's layout must be a QBoxLayout.
void fimDaLinhaQuantidades(QWidget* linha) { static_cast<QBoxLayout*>(linha->layout())->addStretch(); }

// One display of stock: boxes, quantity and unit of a query's row, and its refresh button.
QGroupBox* grupoEstoque(QWidget* pai, const char* nome, const char* titulo, nexor::db::DataSource* ds,
                        const char* caixas, nexor::ui::SpeedButton*& atualiza, const char* botao) {
  using namespace nexor::ui;
  // Child object names are built from nome, so the two groups get distinct names, e.g.
  // "gbEstoqueVirtual_Volumes" and "gbEstoqueDisponibilidade_Volumes"; only the box column differs
  // between groups, while weight and unit always read DISPONIVEL_PESO and UNIDADE_MEDIDA.
  QGroupBox* g = groupBox(pai, nome, titulo, Qt::Horizontal);
  label(g, QString(nome) + "_lblVolumes", "Volumes");
  rotuloDados(g, (std::string(nome) + "_Volumes").c_str(), ds, caixas)->setMinimumWidth(70);
  label(g, QString(nome) + "_lblQuantidade", "Quantidade");
  rotuloDados(g, (std::string(nome) + "_Quantidade").c_str(), ds, "DISPONIVEL_PESO")->setMinimumWidth(80);
  rotuloDados(g, (std::string(nome) + "_Unidade").c_str(), ds, "UNIDADE_MEDIDA");
  // atualiza is a reference to the caller's pointer, so the member that receives the button is set
  // here.
  atualiza = speedButton(g, botao, "Atualizar", HintAtualizaEstoque);
  return g;
}

}  // namespace

// --- the controls --------------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalheProduto::CriaQuantidades(QFrame* Valores, QFrame* Informacoes) {
  using namespace nexor::ui;
  // Every quantity, total and billing editor below binds to the item dataset through this one
  // source.
  nexor::db::DataSource* ds = &Detalhe.DSQ_Item_Pedido;
  // Both stock queries are only prepared here; their parameters are bound later, in Estoque_Vendas
  // and AbreDisponibilidade, before each open.
  Q_Estoque_venda.setDatabase(Data_Base());
  Q_Estoque_venda.setName("Q_Estoque_venda");
  Q_Estoque_venda.sql().setText(SQL_Estoque_venda);
  // Declared fields: the labels show the formats from the first open on.
  Q_Estoque_venda.addField("DISPONIVEL_CAIXA", FieldType::Float).setDisplayFormat(FMT_Caixas);
  Q_Estoque_venda.addField("DISPONIVEL_PESO", FieldType::Float).setDisplayFormat(FMT_Estoque);
  Q_Estoque_venda.addField("UNIDADE_MEDIDA", FieldType::Text);
  // The quota query names its box column DISPONIVEL, which is the field the quota group is given
  // further down.
  Q_Disponibilidade.setDatabase(Data_Base());
  Q_Disponibilidade.setName("Q_Disponibilidade");
  Q_Disponibilidade.sql().setText(SQL_Disponibilidade);
  Q_Disponibilidade.addField("DISPONIVEL", FieldType::Float).setDisplayFormat(FMT_Caixas);
  Q_Disponibilidade.addField("DISPONIVEL_PESO", FieldType::Float).setDisplayFormat(FMT_Estoque);
  Q_Disponibilidade.addField("UNIDADE_MEDIDA", FieldType::Text);

  // The unit of the quantity beside it.
  DBText5 = rotuloDados(Valores, "DBText5", ds, "DESC_UNIDADE");
  // Places the unit label right after the quantity editor; if DBEdit2 were not in this layout,
  // indexOf returns -1 and the label would go first.
  auto* linha = static_cast<QBoxLayout*>(Valores->layout());
  linha->insertWidget(linha->indexOf(DBEdit2) + 1, DBText5);
  // The discount editor is hidden in the form's description.
  for (QWidget* w : {static_cast<QWidget*>(Label5), static_cast<QWidget*>(DBEdit5), static_cast<QWidget*>(Label8)})
    w->hide();
  (void)Informacoes;

  // Item and order totals are read-only labels that follow VALOR_TOTAL and
  // VALOR_TOTAL_GERAL_PEDIDO as Valor_Total writes them.
  QFrame* totais = panel(TabSheet1, "pnlTotais", Qt::Horizontal);
  label(totais, "lblTotalItem", "Total do Item");
  DBText3 = rotuloDados(totais, "DBText3", ds, "VALOR_TOTAL");
  DBText3->setMinimumWidth(100);
  label(totais, "lblTotalPedido", "Total do Pedido");
  DBText4 = rotuloDados(totais, "DBText4", ds, "VALOR_TOTAL_GERAL_PEDIDO");
  DBText4->setMinimumWidth(100);
  fimDaLinhaQuantidades(totais);

  // Starts hidden; AdrockDBRadioGroup2Click and MostraQuantidades show it only when
  // vExigeInfQtdeAuxiliar is 1.
  pnlItemPedidoQtdeAuxiliar = panel(TabSheet1, "pnlItemPedidoQtdeAuxiliar", Qt::Horizontal);
  label(pnlItemPedidoQtdeAuxiliar, "lblQtdeAuxiliar", "Quantidade Auxiliar");
  DBEdit10 = editDados(pnlItemPedidoQtdeAuxiliar, "DBEdit10", ds, "QUANTIDADE_AUXILIAR", 90);
  DBText12 = rotuloDados(pnlItemPedidoQtdeAuxiliar, "DBText12", ds, "DESC_UNIDADE_PRODUTO");
  fimDaLinhaQuantidades(pnlItemPedidoQtdeAuxiliar);
  pnlItemPedidoQtdeAuxiliar->hide();

  // Both stock groups are always created; MostraEstoque later decides which one, if any, is
  // visible, and the quota group starts hidden.
  QFrame* estoque = panel(TabSheet1, "pnlEstoque", Qt::Horizontal);
  gbEstoqueVirtual = grupoEstoque(estoque, "gbEstoqueVirtual", "Estoque Comercial", &DSQ_Estoque_venda,
                                  "DISPONIVEL_CAIXA", btnAtualizaEstoque, "btnAtualizaEstoque");
  gbEstoqueDisponibilidade = grupoEstoque(estoque, "gbEstoqueDisponibilidade", "Estoque Vendas (Cota)",
                                          &DSQ_Disponibilidade, "DISPONIVEL", SpeedButton1, "SpeedButton1");
  fimDaLinhaQuantidades(estoque);
  gbEstoqueDisponibilidade->hide();

  // The billing criterion.
  QFrame* faturamento = panel(TabSheet3, "pnlProdutoFaturamento", Qt::Horizontal);
  label(faturamento, "lblProdutoFaturamento", "Produto Faturamento");
  // The billing code and unit editors get F3 and exit handlers in LigaQuantidades that fill their
  // description labels.
  DBEdit4 = editDados(faturamento, "DBEdit4", ds, "CODIGO_PRODUTO_FATURAMENTO", 90);
  b_DescFaturamento = speedButton(faturamento, "b_DescFaturamento", "...", "Pesquisar Produto Faturamento (F3)");
  DBText6 = rotuloDados(faturamento, "DBText6", ds, "NOME_PRODUTO_FATURAMENTO");
  fimDaLinhaQuantidades(faturamento);
  QFrame* unidade = panel(TabSheet3, "pnlUnidadeFaturamento", Qt::Horizontal);
  label(unidade, "lblUnidadeFaturamento", "Código Unidade Medida");
  DBEdit6 = editDados(unidade, "DBEdit6", ds, "UNIDADE_MEDIDA_FATURAMENTO", 60);
  btnUnidade = speedButton(unidade, "btnUnidade", "...", "Pesquisar Unidade (F3)");
  DBText7 = rotuloDados(unidade, "DBText7", ds, "DESC_UNIDADE_FATURAMENTO");
  fimDaLinhaQuantidades(unidade);
  QFrame* valores = panel(TabSheet3, "pnlValoresFaturamento", Qt::Horizontal);
  label(valores, "lblQuantidadeFaturamento", "Quantidade Faturamento");
  DBEdit7 = editDados(valores, "DBEdit7", ds, "QUANTIDADE_FATURAMENTO", 90);
  label(valores, "lblValorFaturamento", "Valor Unitário Faturamento");
  DBEdit8 = editDados(valores, "DBEdit8", ds, "VALOR_UNITARIO_FATURAMENTO", 100);
  label(valores, "lblTotalFaturamento", "Total Pedido");
  DBText8 = rotuloDados(valores, "DBText8", ds, "VALOR_TOTAL_FATURAMENTO");
  fimDaLinhaQuantidades(valores);
  // The final stretch keeps the billing rows at the top of the tab; the same unchecked QBoxLayout
  // cast applies.
  static_cast<QBoxLayout*>(TabSheet3->layout())->addStretch();
}

void TF_DigitacaoPedidoDetalheProduto::LigaQuantidades() {
  using namespace nexor::ui;
  // The quantity, shipped quantity and auxiliary quantity editors share one enter/exit pair, so
  // leaving any of them runs the shipping check and, on a change, the reprice and total.
  for (QWidget* q :
       {static_cast<QWidget*>(DBEdit2), static_cast<QWidget*>(edtQtdeExpedido), static_cast<QWidget*>(DBEdit10)}) {
    events(q).onEnter = [this](QObject* s) { DBEdit2Enter(s); };
    events(q).onExit = [this](QObject* s) { return DBEdit2Exit(s); };
  }
  dbRgTipoUnidadeMedida->onClick = [this](QObject* s) { dbRgTipoUnidadeMedidaClick(s); };
  events(dbRgTipoUnidadeMedida).onExit = [this](QObject* s) { return dbRgTipoUnidadeMedidaExit(s); };
  AdrockDBRadioGroup2->onClick = [this](QObject* s) { AdrockDBRadioGroup2Click(s); };
  events(DBEdit3).onExit = [this](QObject* s) { return DBEdit3Exit(s); };
  events(DBEdit5).onExit = [this](QObject* s) { return DBEdit5Exit(s); };
  events(DBEdit5).onKeyDown = [this](QObject* s, int& k, Qt::KeyboardModifiers m) { DBEdit5KeyDown(s, k, m); };
  btnAtualizaEstoque->onClick = [this](QObject* s) { btnAtualizaEstoqueClick(s); };
  SpeedButton1->onClick = [this](QObject* s) { SpeedButton1Click(s); };
  b_DescFaturamento->onClick = [this](QObject* s) { b_DescFaturamentoClick(s); };
  btnUnidade->onClick = [this](QObject* s) { btnUnidadeClick(s); };
  events(DBEdit4).onExit = [this](QObject* s) { return DBEdit4Exit(s); };
  events(DBEdit6).onExit = [this](QObject* s) { return DBEdit6Exit(s); };
  // F3 in the billing product or unit editor zeroes the key so the editor does not act on it, then
  // clicks the matching search button captured by value.
  for (auto [campo, botao] : {std::pair{DBEdit4, b_DescFaturamento}, std::pair{DBEdit6, btnUnidade}})
    events(campo).onKeyDown = [botao](QObject*, int& Key, Qt::KeyboardModifiers) {
      if (Key != Qt::Key_F3) return;
      Key = 0;
      botao->click();
    };
  // Leaving the billing quantity or unit value recomputes the billing total, and the exit result
  // is always true.
  for (QWidget* q : {static_cast<QWidget*>(DBEdit7), static_cast<QWidget*>(DBEdit8)})
    events(q).onExit = [this](QObject*) {
      CalculaValorFaturamento();
      return true;
    };
}

// --- average weight and total ----------------------------------------------------------------------

void TF_DigitacaoPedidoDetalheProduto::CalculaPesoMedio() {
  // Gathers inputs into TEntradaPesoMedio and leaves the arithmetic to the free function
  // ::CalculaPesoMedio; this method only reads the database and stores the results in members and
  // labels.
  const std::string tipo = Item("TIPO_UNIDADE_MEDIDA").toText();
  TEntradaPesoMedio e;
  e.PorPeso = ItemPorPeso(tipo);
  e.Expedido = numero(Item("EXPEDIDO_ITEM")) == 1;
  e.CodigoUnidadeMedida = Item("CODIGO_UNIDADE_MEDIDA").toText();
  e.Quantidade = numero(Item("QUANTIDADE"));
  // Reserved stock counts only when the parameters query exists, is open, has a row and its flag
  // is 1; every other case yields false.
  const nexor::db::Query* parametros = Contexto.Q_Parametros;
  e.UtilizaEstoqueReservado = parametros && parametros->active() && !parametros->isEmpty() &&
                              numero(parametros->fieldByName("UTILIZA_ESTOQUE_RESERVADO").value()) == 1;
  // Field 0 holds the shipped weight and field 1 the shipped quantity of the stored item.
  const auto expedido = AbreConsulta(SQL_ExpedidoItem, {{"sequencial_item_pedido", Item("SEQUENCIAL_ITEM_PEDIDO")}});
  e.PesoExpedido = numero(expedido->field(0).value());
  e.QuantidadeExpedida = numero(expedido->field(1).value());
  const Value codigo = Item("CODIGO_PRODUTO");
  // Returns nullopt when the query has no row, so a missing product stays distinct from a weight
  // of zero.
  auto peso = [&](const char* sql, const TParametrosConsulta& binds) -> std::optional<double> {
    const auto q = AbreConsulta(sql, binds);
    if (q->isEmpty()) return std::nullopt;
    return numero(q->field(0).value());
  };
  // Weights are looked up only when the item has a product code and its shipped figures are not
  // all present; e.g. shipped with weight 12.5 and quantity 5 skips both lookups.
  if (!(e.Expedido && e.PesoExpedido != 0 && e.QuantidadeExpedida != 0) && !vazio(codigo)) {
    if (!e.UtilizaEstoqueReservado) {
      e.PesoUnidade = peso(SQL_PesoLiquidoProduto, {{"codigo_produto", codigo}});
    } else {
      // With reserved stock, the stock's average weight is read for the company, server date,
      // warehouse and product; when it is missing or zero, the product's net weight goes into
      // PesoLiquido instead.
      e.PesoUnidade = peso(SQL_PesoMedioEstoque, {{"codigo_empresa", Pedido("CODIGO_EMPRESA")},
                                                  {"data_emissao", Value(DataServidor())},
                                                  {"codigo_almoxarifado", Value(Codigo_Almoxarifado)},
                                                  {"codigo_produto", codigo}});
      if (!e.PesoUnidade || *e.PesoUnidade == 0)
        e.PesoLiquido = peso(SQL_PesoLiquidoProduto, {{"codigo_produto", codigo}});
    }
  }
  // xPeso is stored for Valor_Total, which reads it right after calling this method.
  const TPesoMedio r = ::CalculaPesoMedio(e);
  xPeso = r.xPeso;
  MediaPeso = r.MediaPeso;
  MediaQuantidade = r.MediaQuantidade;
  MediaExibida = r.Media;
  vUnidadeMedida = UnidadeMedidaItem(tipo);
  lbDescMedia->setText(QString::fromStdString(r.lbDescMedia));
  lbMedia->setText(QString::fromStdString(r.lbMedia));
}

void TF_DigitacaoPedidoDetalheProduto::Valor_Total() {
  // Average weight is recomputed first because its xPeso is an input of the total.
  CalculaPesoMedio();
  TEntradaValorTotal e;
  e.Quantidade = numero(Item("QUANTIDADE"));
  e.ValorUnitario = numero(Item("VALOR_UNITARIO"));
  e.Desconto = numero(Item("DESCONTO"));
  e.xPeso = xPeso;
  e.PorPeso = ItemPorPeso(Item("TIPO_UNIDADE_MEDIDA").toText());
  e.CodigoUnidadeMedida = Item("CODIGO_UNIDADE_MEDIDA").toText();
  // Foreign currency applies only when the company country setting equals that fixed code and the
  // order's index is the first foreign currency setting; both conditions must hold.
  e.MoedaEstrangeira = numero(RetornaConfiguracao("CODIGO_PAIS_EMPRESA")) == 5860 &&
                       numero(RetornaConfiguracao("MOEDA_ESTRANGEIRA1")) == Contexto.CodigoIndicePedido;
  // Puts a browsing row into edit mode so VALOR_TOTAL can be written; an insert or edit already in
  // progress is left as it is.
  if (!Inserindo() && !ItemEditando()) MainTable->edit();
  MainTable->fieldByName("VALOR_TOTAL").setValue(Value(::Valor_Total(e)));
}

void TF_DigitacaoPedidoDetalheProduto::VerificaExpedicao() {
  // Chooses the weight or unit shipped query by the item's unit type; a query with no row counts
  // as nothing shipped.
  const bool porPeso = ItemPorPeso(Item("TIPO_UNIDADE_MEDIDA").toText());
  const auto q =
      AbreConsulta(porPeso ? SQL_ExpedidoPeso : SQL_ExpedidoUnidades, {{"chave", Item("SEQUENCIAL_ITEM_PEDIDO")}});
  const double expedido = q->isEmpty() ? 0 : numero(q->field(0).value());
  // ::VerificaExpedicao returns a message only when the quantity conflicts with what was shipped
  // for this origin; the error, with code 0, propagates and stops the caller, as in DBEdit2Exit.
  if (auto m = ::VerificaExpedicao(expedido, Contexto.origem, numero(Item("QUANTIDADE"))))
    throw nexor::db::Error(0, *m);
}

// --- quantity and unit ----------------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalheProduto::DBEdit2Enter(QObject*) {
  // With no product chosen yet and its editor enabled, focus goes back to the product code before
  // any quantity is typed.
  if (Codigo_Produto->text().trimmed().isEmpty() && Codigo_Produto->isEnabled())
    nexor::ui::runGuarded([&] { setActiveControl(Codigo_Produto); });
  // Recorded on entry so DBEdit2Exit can tell whether the quantity actually changed.
  Old_quantidade = numero(Item("QUANTIDADE"));
}

void TF_DigitacaoPedidoDetalheProduto::PrecoPelaQuantidade() {
  const std::string codigo = Item("CODIGO_PRODUTO").toText();
  // Price is free when the user may change it and the order's discount condition flag is not 1.
  const bool precoLivre = AlteraPreco && numero(Pedido("CONDICAO_DESCONTO_ACRESCER")) != 1;
  auto preco = [&] { MainTable->fieldByName("VALOR_UNITARIO").setValue(Value(RetornaPrecoItem(codigo))); };
  // Negotiated-per-item quantities always reprice; inserting reprices only when the auxiliary
  // quantity is required and the price is not free; editing only when the price is not free and
  // still null.
  if (Contexto.vQtdeNegociadaPorItem) {
    preco();
  } else if (Inserindo()) {
    if (Detalhe.vExigeInfQtdeAuxiliar == 1 && !precoLivre) preco();
  } else if (ItemEditando()) {
    if (!precoLivre && Item("VALOR_UNITARIO").isNull()) preco();
  }
  // The quantity is an argument of the campaign's price.
  if (numero(Item("ID_CAMPANHA_FIFO")) != 0) preco();
}

bool TF_DigitacaoPedidoDetalheProduto::DBEdit2Exit(QObject*) {
  // The shipping check runs only while the form has an active control; if it throws,
  // New_quantidade keeps its old value.
  if (activeControl()) VerificaExpedicao();
  New_quantidade = numero(Item("QUANTIDADE"));
  // Reprices and totals only in insert or edit and only on a real change; e.g. 10 before and 10
  // after does nothing.
  if ((Inserindo() || ItemEditando()) && Old_quantidade != New_quantidade) {
    PrecoPelaQuantidade();
    Valor_Total();
  }
  return true;
}

void TF_DigitacaoPedidoDetalheProduto::dbRgTipoUnidadeMedidaClick(QObject*) {
  // Switching between weight and units clears the quantity, since the old number was in the other
  // unit.
  if (Inserindo() || ItemEditando()) MainTable->fieldByName("QUANTIDADE").clear();
}

bool TF_DigitacaoPedidoDetalheProduto::dbRgTipoUnidadeMedidaExit(QObject*) {
  if (!Inserindo() && !ItemEditando()) return true;
  // Leaving the unit choice resets the quantity format, sets the unit caption to QUILOS or
  // UNIDADE, recomputes the weight and reloads the product name, which becomes null when the code
  // typed in the editor finds no product.
  MainTable->fieldByName("QUANTIDADE").setDisplayFormat(FMT_QuantidadeItem);
  MainTable->fieldByName("DESC_UNIDADE")
      .setAsString(ItemPorPeso(Item("TIPO_UNIDADE_MEDIDA").toText()) ? "QUILOS" : "UNIDADE");
  CalculaPesoMedio();
  const auto d = AbreConsulta(SQL_DescricaoProduto, {{"codigo_produto", Value(Codigo_Produto->text().toStdString())}});
  MainTable->fieldByName("NOME").setValue(d->isEmpty() ? Value() : d->field(0).value());
  return true;
}

void TF_DigitacaoPedidoDetalheProduto::AdrockDBRadioGroup2Click(QObject*) {
  // Index 0 hides the auxiliary panel; otherwise the simplified manual shipping process locks the
  // choice, and only a required auxiliary quantity shows the panel.
  if (AdrockDBRadioGroup2->itemIndex() == 0) {
    pnlItemPedidoQtdeAuxiliar->hide();
  } else if (Contexto.ProcessoSimplificadoExpedicaoManual) {
    AdrockDBRadioGroup2->setEnabled(false);
  } else if (Detalhe.vExigeInfQtdeAuxiliar == 1) {
    pnlItemPedidoQtdeAuxiliar->show();
  }
}

// --- unit price, discount and the advance to the next item ------------------------------------------------

void TF_DigitacaoPedidoDetalheProduto::AvancaProximoItem() {
  // Leaving an editor must not save from inside the focus change, and an Enter followed by the
  // exit it causes must not save twice: one advance is queued and runs once.
  if (avancoPendente_) return;
  avancoPendente_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Resets avancoPendente_ on every way out of the queued call, early return or exception,
        // so a later advance can be queued.
        struct Fim {
          bool& p;
          ~Fim() { p = false; }
        } fim{avancoPendente_};
        // By the time the queued call runs the form may be saving, hidden, no longer inserting or
        // without a product, and in any of these cases no new item is started.
        if (gravando_ || !isVisible() || !Inserindo() || vazio(Item("CODIGO_PRODUTO")) || !Codigo_Produto->isEnabled())
          return;
        B_Novo->click();
      },
      Qt::QueuedConnection);
}

bool TF_DigitacaoPedidoDetalheProduto::DBEdit3Exit(QObject*) {
  Valor_Total();
  // The total is always recomputed; the advance is left to the discount path when the discount or
  // DBEdit1 is shown, and is skipped for origin "BO".
  if (Contexto.origem == "BO" || nexor::ui::visibleFlag(DBEdit5) || nexor::ui::visibleFlag(DBEdit1)) return true;
  // A price or quantity of zero or less, or a visible export tab, leaves the user on the item.
  if (numero(Item("VALOR_UNITARIO")) <= 0 || numero(Item("QUANTIDADE")) <= 0 ||
      PageControl1->pageVisible(TabSheetExport))
    return true;
  // Re-enables the product code only if its search button is enabled, since AvancaProximoItem's
  // queued call refuses a disabled product code.
  if (!Codigo_Produto->isEnabled()) Codigo_Produto->setEnabled(B_Produto->isEnabled());
  if (ItemEditando()) {
    // Saves and closes once the focus has settled.
    if (avancoPendente_) return true;
    avancoPendente_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          struct Fim {
            bool& p;
            ~Fim() { p = false; }
          } fim{avancoPendente_};
          // The same settle-then-check pattern as the advance: saves only if nothing is saving,
          // the form is visible and the item is still being edited.
          if (!gravando_ && isVisible() && ItemEditando()) B_Grava->click();
        },
        Qt::QueuedConnection);
  } else {
    AvancaProximoItem();
  }
  return true;
}

bool TF_DigitacaoPedidoDetalheProduto::DBEdit5Exit(QObject*) {
  Valor_Total();
  // With DBEdit1 hidden and a positive price, the product code is enabled first so the queued
  // advance's isEnabled check passes.
  if (!nexor::ui::visibleFlag(DBEdit1) && numero(Item("VALOR_UNITARIO")) > 0) {
    Codigo_Produto->setEnabled(true);
    AvancaProximoItem();
  }
  return true;
}

void TF_DigitacaoPedidoDetalheProduto::DBEdit5KeyDown(QObject*, int& Key, Qt::KeyboardModifiers) {
  // Key is left untouched, so the editor still receives the Enter.
  if (Key == Qt::Key_Return || Key == Qt::Key_Enter) AvancaProximoItem();
}

// --- stock displays -------------------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalheProduto::Estoque_Vendas(const std::string& Codigo_Produto) {
  // The commercial stock query is not run while its group is not flagged visible.
  if (!nexor::ui::visibleFlag(gbEstoqueVirtual)) return;
  nexor::db::Query& q = Q_Estoque_venda;
  q.close();
  q.paramByName("CODIGO_EMPRESA").setValue(Pedido("CODIGO_EMPRESA"));
  q.paramByName("CODIGO_ALMOXARIFADO").setValue(Value(Codigo_Almoxarifado));
  // The product code is text: bound as such it matches the stored code.
  q.paramByName("CODIGO_PRODUTO").setAsString(Codigo_Produto);
  Value embarque = Pedido("DATA_EMBARQUE");
  if (embarque.isNull()) embarque = Pedido("DATA_ENTREGA");
  if (embarque.isNull()) embarque = Value(nexor::db::DateTime{std::floor(DataServidor().days)});
  // The type is set before the value so a date taken from either source binds as DateTime.
  q.paramByName("DATA_EMBARQUE").setDataType(FieldType::DateTime);
  q.paramByName("DATA_EMBARQUE").setValue(embarque);
  q.open();
}

void TF_DigitacaoPedidoDetalheProduto::AbreDisponibilidade() {
  nexor::db::Query& q = Q_Disponibilidade;
  q.close();
  q.paramByName("p_codigo_empresa").setValue(Pedido("CODIGO_EMPRESA"));
  // Binds the member sequential_produto, so it must already hold the current item's product when
  // this runs.
  q.paramByName("p_sequencial_produto").setValue(Value(sequencial_produto));
  q.paramByName("p_sequencial_regiao_venda").setValue(Pedido("SEQUENCIAL_REGIAO_VENDA"));
  q.paramByName("p_sequencial_setor_venda").setValue(Pedido("SEQUENCIAL_SETOR_VENDA"));
  q.paramByName("p_data").setDataType(FieldType::DateTime);
  q.paramByName("p_data").setValue(Pedido("DATA_EMISSAO"));
  q.paramByName("p_id_campanha_fifo").setValue(Item("ID_CAMPANHA_FIFO"));
  q.open();
}

void TF_DigitacaoPedidoDetalheProduto::MostraEstoque() {
  // At most one group is shown: the quota for Cota, the commercial one for Comercial, and neither
  // for any other result.
  const TEstoqueExibido e =
      EstoqueExibido(Inserindo(), Item("MODO_EMBARQUE").toText(), Detalhe.vValidarCotaEstoqueComercial);
  gbEstoqueDisponibilidade->setVisible(e == TEstoqueExibido::Cota);
  gbEstoqueVirtual->setVisible(e == TEstoqueExibido::Comercial);
}

void TF_DigitacaoPedidoDetalheProduto::btnAtualizaEstoqueClick(QObject*) {
  const std::string codigo = Codigo_Produto->text().trimmed().toStdString();
  // With a typed code the query is rebound and reopened; with none, an open query reopens with its
  // previous binds, and a closed one stays closed.
  if (!codigo.empty()) {
    Estoque_Vendas(codigo);
  } else if (Q_Estoque_venda.active()) {
    Q_Estoque_venda.close();
    Q_Estoque_venda.open();
  }
}

void TF_DigitacaoPedidoDetalheProduto::SpeedButton1Click(QObject*) {
  // Reopens with the binds left by the last AbreDisponibilidade.
  Q_Disponibilidade.close();
  Q_Disponibilidade.open();
}

void TF_DigitacaoPedidoDetalheProduto::MostraQuantidades() {
  {
    // The default warehouse is read first because CalculaPesoMedio and Estoque_Vendas bind
    // Codigo_Almoxarifado; a company with no row gets 0.
    const auto a = AbreConsulta(SQL_AlmoxarifadoPadrao, {{"codigo_empresa", Pedido("CODIGO_EMPRESA")}});
    Codigo_Almoxarifado = a->isEmpty() ? 0 : numero(a->field(0).value());
  }
  // A new item has no stored product yet, so the quota query is not opened and the commercial one
  // is closed.
  if (!Inserindo()) AbreDisponibilidade();
  CalculaPesoMedio();
  MostraEstoque();
  if (Inserindo()) {
    Q_Estoque_venda.close();
  } else {
    Estoque_Vendas(Item("CODIGO_PRODUTO").toText());
    MainTable->fieldByName("QUANTIDADE").setDisplayFormat(FMT_QuantidadeItem);
  }
  // The auxiliary quantity panel shows only when it is required and the shipping mode is "B".
  pnlItemPedidoQtdeAuxiliar->setVisible(Detalhe.vExigeInfQtdeAuxiliar == 1 && Item("MODO_EMBARQUE").toText() == "B");
}

// --- billing criterion --------------------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalheProduto::CalculaValorFaturamento() {
  if (!Inserindo() && !ItemEditando()) return;
  // Billing total is unit value times quantity, e.g. 2.5 × 4 = 10, written only during insert or
  // edit.
  MainTable->fieldByName("VALOR_TOTAL_FATURAMENTO")
      .setValue(Value(numero(Item("VALOR_UNITARIO_FATURAMENTO")) * numero(Item("QUANTIDADE_FATURAMENTO"))));
}

void TF_DigitacaoPedidoDetalheProduto::b_DescFaturamentoClick(QObject*) {
  nexor::ui::runGuarded([&] { setActiveControl(DBEdit4); });
  // A cancelled search returns null and leaves the row untouched.
  const Value escolhido = F_PesquisaGlobal5->Open(SQL_PesquisaProdutoFaturamento, 2, 2, 3, pgStyle::pgWordSearch);
  if (escolhido.isNull()) return;
  if (!Inserindo() && !ItemEditando()) MainTable->edit();
  MainTable->fieldByName("CODIGO_PRODUTO_FATURAMENTO").setValue(escolhido);
  // Called directly so the product name is filled as soon as the code is chosen.
  DBEdit4Exit(DBEdit4);
}

bool TF_DigitacaoPedidoDetalheProduto::DBEdit4Exit(QObject*) {
  if (!Inserindo() && !ItemEditando()) return true;
  const Value codigo = Item("CODIGO_PRODUTO_FATURAMENTO");
  // An empty code clears the name; otherwise the description is read from nexor_ven.produto by
  // that code.
  MainTable->fieldByName("NOME_PRODUTO_FATURAMENTO")
      .setValue(vazio(codigo) ? Value() : BuscaValor("nexor_ven.produto", "descricao", "codigo_produto", "", codigo));
  return true;
}

void TF_DigitacaoPedidoDetalheProduto::btnUnidadeClick(QObject*) {
  nexor::ui::runGuarded([&] { setActiveControl(DBEdit6); });
  Value produto = Item("CODIGO_PRODUTO_FATURAMENTO");
  // The unit search is filtered by the billing product or, when that is empty, by the item's own
  // product.
  if (vazio(produto)) produto = Item("CODIGO_PRODUTO");
  const Value escolhido = F_PesquisaGlobal5->Open(SQL_PesquisaUnidadeFaturamento, {{"CODIGO_PRODUTO", produto}}, 2, 2,
                                                  1, pgStyle::pgSingle);
  if (escolhido.isNull()) return;
  if (!Inserindo() && !ItemEditando()) MainTable->edit();
  // Stored upper-cased, matching the upper-cased value DBEdit6Exit binds for the lookup.
  MainTable->fieldByName("UNIDADE_MEDIDA_FATURAMENTO").setAsString(nexor::text::upper(escolhido.toText()));
  DBEdit6Exit(DBEdit6);
}

bool TF_DigitacaoPedidoDetalheProduto::DBEdit6Exit(QObject*) {
  if (!Inserindo() && !ItemEditando()) return true;
  nexor::db::Field& descricao = MainTable->fieldByName("DESC_UNIDADE_FATURAMENTO");
  const std::string unidade = nexor::text::trim(Item("UNIDADE_MEDIDA_FATURAMENTO").toText());
  // An empty unit just clears its description, with no lookup.
  if (unidade.empty()) {
    descricao.clear();
    return true;
  }
  Value produto = Item("CODIGO_PRODUTO_FATURAMENTO");
  if (vazio(produto)) produto = Item("CODIGO_PRODUTO");
  // Looks the unit up with the upper-cased unit and trimmed product; no row clears the description
  // and refuses with MSG_UnidadeSemConversao.
  const auto q =
      AbreConsulta(SQL_UnidadeFaturamento, {{"CODIGO_UNIDADE_FATURAMENTO", Value(nexor::text::upper(unidade))},
                                            {"CODIGO_PRODUTO", Value(nexor::text::trim(produto.toText()))}});
  if (q->isEmpty()) {
    descricao.clear();
    Recusa(MSG_UnidadeSemConversao);
  }
  descricao.setValue(q->field(0).value());
  return true;
}

/*
 * Runs the store choice dialog. On show it lists the chain's stores for the order held in
 * Contexto.MainTable and counts the slots already taken. Each tick in the grid is then checked
 * against that count before it posts. Confirming reads every row's tick and former tick, lets
 * PlanejaGravacaoLojas choose the slots to free and to fill, writes that plan into the order's
 * distribution rows in one transaction, and closes the dialog. The slot map is read again from
 * Q_LocalizaColuna both on show and on confirm.
 */
#include "sales/orders/network/U_DigitacaoPedidoDetalhesRedeLojas.h"

#include <QBoxLayout>
#include <QHeaderView>

#include "core/U_DataModule_Library.h"
#include "framework/C_TransacaoGravacao.h"
#include "framework/U_Recusa.h"
#include "platform/db/field.h"
#include "platform/ui/components.h"
#include "sales/U_FormataDocumento.h"
#include "sales/U_ValoresCampos.h"
#include "sales/orders/network/U_DigitacaoPedidoDetalheDistribuicaoRedeSQL.h"
#include "sales/orders/network/U_DigitacaoPedidoDetalhesRedeLojasRegras.h"
#include "sales/orders/network/U_DigitacaoPedidoDetalhesRedeLojasSQL.h"

using nexor::db::FieldType;
using nexor::db::Value;

TF_DigitacaoPedidoDetalhesRedeLojas* F_DigitacaoPedidoDetalhesRedeLojas = nullptr;

TF_DigitacaoPedidoDetalhesRedeLojas::TF_DigitacaoPedidoDetalhesRedeLojas(TContextoPedido& Contexto, QWidget* parent)
    : TF_Single_Form5(parent, "F_DigitacaoPedidoDetalhesRedeLojas"),
      Contexto(Contexto),
      Q_RedesLojas(Data_Base()),
      Q_LocalizaColuna(Data_Base()) {
  using namespace nexor::ui;
  setWindowTitle("Redes Lojas");
  Q_RedesLojas.setName("Q_RedesLojas");
  Q_RedesLojas.sql().setText(SQL_RedesLojas());
  Q_RedesLojas.setCachedUpdates(true);
  Q_RedesLojas.setUpdateObject(&UPD_RedesLojas);
  // These fields are read through numero and compared with 0 and 1, so they are set as Float.
  for (const char* f : {"SELECIONADO", "OLD_SELECAO", "QTDE_ADICIONADA", "COLUNA", "CODIGO_CLIENTE"})
    Q_RedesLojas.setFieldType(f, FieldType::Float);
  Q_LocalizaColuna.setName("Q_LocalizaColuna");
  Q_LocalizaColuna.sql().setText(SQL_LocalizaColuna());

  // Toolbar from the left: the separator, "Confirmar", "Sair".
  auto* barra = static_cast<QBoxLayout*>(ToolBar1->layout());
  barra->removeWidget(B_Sair);
  ToolButton1 = Divisor(ToolBar1, "ToolButton1");
  barra->insertWidget(0, ToolButton1);
  B_Adicionar = speedButton(ToolBar1, "B_Adicionar", "&Confirmar", "Adicionar Lojas Selecionadas");
  B_Adicionar->setStyleSheet("color: navy; font-weight: bold");
  barra->insertWidget(1, B_Adicionar);
  barra->insertWidget(2, B_Sair);

  cxGridRedesLojasDBTV = new GridView(this, "cxGridRedesLojasDBTV");
  place(cxGridRedesLojasDBTV, "cxGridRedesLojasDBTV");
  GridView* g = cxGridRedesLojasDBTV;
  g->setDataset(&Q_RedesLojas);
  // The tick's column has no caption (a blank one, so the field's name does not show).
  g->addColumn("SELECIONADO", " ", 30);
  g->addColumn("OLD_SELECAO");
  g->addColumn("COLUNA");
  g->addColumn("CODIGO_CLIENTE", "Código", 70);
  g->addColumn("CGC", "CNPJ", 140);
  g->addColumn("NOME_FANTAZIA", "Fantasia", 230);
  g->addColumn("RAZAO_SOCIAL", "Razão Social", 230);
  g->addColumn("SITUACAO_CLIENTE");
  g->addColumn("DESCRICAO_SIT_CLIENTE", "Situação", 100);
  for (const char* f : {"OLD_SELECAO", "COLUNA", "SITUACAO_CLIENTE"}) g->setColumnVisible(f, false);
  g->setCheckColumn("SELECIONADO");
  // The tick is the only thing one edits here.
  for (const char* f : {"CODIGO_CLIENTE", "CGC", "NOME_FANTAZIA", "RAZAO_SOCIAL", "DESCRICAO_SIT_CLIENTE"})
    g->setColumnReadOnly(f, true);
  // Immediate post puts each tick into its record as soon as it is validated, so confirming reads
  // it without a pending edit.
  g->setImmediatePost(true);
  g->table()->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  // Every column stretches except the tick's, which keeps its 30 width.
  g->table()->horizontalHeader()->setSectionResizeMode(g->model()->columnOf("SELECIONADO"), QHeaderView::Fixed);
  g->setMinimumSize(1150, 380);
  g->onValidate = [this](const std::string& Campo, const QString& Texto, QString& Erro) {
    // Only the tick is validated; any other field passes.
    return Campo != "SELECIONADO" || cxGridRedesLojasDBTVSELECIONADOPropertiesChange(Texto, Erro);
  };
  g->onCellStyle() = [this](const CellContext& c, CellStyle& s) {
    if (c.row < 0 || !Q_RedesLojas.active()) return;
    // A blocked store (situation "B") shows in red. A selected row is drawn white on dark blue
    // whatever its situation.
    const bool bloqueada = Q_RedesLojas.valueAt(c.row, Q_RedesLojas.fieldByName("SITUACAO_CLIENTE")).toText() == "B";
    s.text = bloqueada ? QColor(Qt::red) : QColor(Qt::black);
    if (c.selected) {
      s.text = QColor(Qt::white);
      s.background = QColor(10, 36, 106);
    }
  };
  B_Adicionar->onClick = [this](QObject* s) { B_AdicionarClick(s); };
  onShow = [this](QObject* s) { FormShow(s); };
}

Value TF_DigitacaoPedidoDetalhesRedeLojas::Pedido() const {
  const nexor::db::Query* cabecalho = Contexto.MainTable;
  // A missing or closed header gives a NULL value, which gravaLojasSelecionadas takes as "no
  // order".
  return cabecalho && cabecalho->active() ? cabecalho->fieldByName("SEQUENCIAL_PEDIDO").value() : Value();
}

std::map<int, double> TF_DigitacaoPedidoDetalhesRedeLojas::SlotsPedido() {
  std::map<int, double> ocupados;
  // The query is closed and reopened so that each call reads the slots as the database holds them
  // now.
  Q_LocalizaColuna.close();
  Q_LocalizaColuna.paramByName("SEQUENCIAL_PEDIDO").setValue(Pedido());
  Q_LocalizaColuna.open();
  for (Q_LocalizaColuna.first(); !Q_LocalizaColuna.eof(); Q_LocalizaColuna.next())
    ocupados.emplace(static_cast<int>(numero(campo(Q_LocalizaColuna, "COLUNA"))),
                     numero(campo(Q_LocalizaColuna, "CODIGO_CLIENTE")));
  Q_LocalizaColuna.close();
  return ocupados;
}

void TF_DigitacaoPedidoDetalhesRedeLojas::FormShow(QObject*) {
  Q_RedesLojas.close();
  Q_RedesLojas.paramByName("SEQUENCIAL_PEDIDO").setValue(Pedido());
  Q_RedesLojas.open();
  MostraDocumentoFormatado(Q_RedesLojas.fieldByName("CGC"));
  // The listed stores holding a slot, and those the order still holds for stores that have left
  // the chain: fifty slots are all there are.
  const int listadas = Q_RedesLojas.isEmpty() ? 0 : static_cast<int>(numero(campo(Q_RedesLojas, "QTDE_ADICIONADA")));
  qtdeAdicionada = std::max(listadas, static_cast<int>(SlotsPedido().size()));
}

bool TF_DigitacaoPedidoDetalhesRedeLojas::cxGridRedesLojasDBTVSELECIONADOPropertiesChange(const QString& Valor,
                                                                                          QString& Erro) {
  // An untick ("0") lowers the count by one; any value other than "0" or "1" passes and leaves the
  // count unchanged.
  if (Valor != "1") {
    if (Valor == "0") --qtdeAdicionada;
    return true;
  }
  // The check uses the count before this tick: at 50, one more makes 51 and is refused.
  const std::string recusa = RecusaMarcacaoLoja(Texto(Q_RedesLojas, "SITUACAO_CLIENTE"), qtdeAdicionada);
  if (!recusa.empty()) {
    Erro = QString::fromStdString(recusa);
    return false;
  }
  ++qtdeAdicionada;
  return true;
}

void TF_DigitacaoPedidoDetalhesRedeLojas::B_AdicionarClick(QObject* Sender) {
  // Saves first, then closes through the base form's exit.
  gravaLojasSelecionadas();
  TF_Single_Form5::B_SairClick(Sender);
}

void TF_DigitacaoPedidoDetalhesRedeLojas::gravaLojasSelecionadas() {
  const Value pedido = Pedido();
  // With no order there is nothing to write, so no row is changed.
  if (pedido.isNull()) return;
  std::vector<TLojaRede> lojas;
  if (Q_RedesLojas.active()) {
    const nexor::db::Field& codigo = Q_RedesLojas.fieldByName("CODIGO_CLIENTE");
    const nexor::db::Field& selecionado = Q_RedesLojas.fieldByName("SELECIONADO");
    const nexor::db::Field& antes = Q_RedesLojas.fieldByName("OLD_SELECAO");
    for (int r = 0; r < Q_RedesLojas.recordCount(); ++r)
      lojas.push_back({numero(Q_RedesLojas.valueAt(r, codigo)),
                       static_cast<int>(numero(Q_RedesLojas.valueAt(r, selecionado))),
                       static_cast<int>(numero(Q_RedesLojas.valueAt(r, antes)))});
  }
  TGravacaoLojas g;
  try {
    // The slots are read again here rather than kept from FormShow, so the plan starts from what
    // the rows hold at confirm time.
    g = PlanejaGravacaoLojas(lojas, SlotsPedido(), qtdeAdicionada);
  } catch (const TSemSlotLivre&) {
    Recusa(MSG_LimiteLojas, nexor::ui::MessageKind::Error);
  }
  // SEQUENCIAL_PEDIDO is bound on every statement; CODIGO_CLIENTE only when a store is passed,
  // since only the slot copy takes it.
  auto executa = [&](const std::string& sql, const Value& loja = {}) {
    nexor::db::Query q(Data_Base());
    q.sql().setText(sql);
    q.paramByName("SEQUENCIAL_PEDIDO").setValue(pedido);
    if (!loja.isNull()) q.paramByName("CODIGO_CLIENTE").setValue(loja);
    q.execSql();
  };
  // The whole choice or nothing: a failure half-way leaves the rows as they were.
  TTransacaoGravacao transacao(*Data_Base());
  if (g.ExcluiTudo) {
    // A count of 0 or less means no store is left ticked, so every distribution row of the order
    // is deleted.
    executa(SQL_ExcluiDistribuicaoPedido);
  } else {
    // The rows are made first, so every item has one to receive the slots. The frees run before
    // the fills because a freed slot may be the one a new store takes; freeing it afterwards would
    // clear that store.
    executa(SQL_MergeDistribuicaoPedido);
    for (int slot : g.Libera) executa(SQL_LiberaSlotDistribuicao(slot));
    for (const auto& [slot, loja] : g.Ocupa) executa(SQL_CopiaSlotDistribuicao(slot), Value(loja));
  }
  // Nothing is committed until every statement has run.
  transacao.Confirma();
}

// The order detail's store-network distribution: the page "Distribuição Rede" with the items'
// quantities per store slot, the rows made for items without one, the store columns laid out from
// the order's slots, the check of each typed quantity against the item's, and "Destinos", which
// opens the store choice.

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <memory>

#include "framework/C_TransacaoGravacao.h"
#include "platform/db/error.h"
#include "platform/db/field.h"
#include "platform/text/text.h"
#include "platform/ui/components.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"
#include "sales/U_ValoresCampos.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalhe.h"
#include "sales/orders/network/U_DigitacaoPedidoDetalheDistribuicaoRedeRegras.h"
#include "sales/orders/network/U_DigitacaoPedidoDetalheDistribuicaoRedeSQL.h"
#include "sales/orders/network/U_DigitacaoPedidoDetalhesRedeLojas.h"

using nexor::db::DatasetState;
using nexor::db::FieldType;
using nexor::db::Value;

namespace {

// Band indexes of the grid: the product columns in band 0, the store quantity columns in band 1.
constexpr int BandaProduto = 0;
constexpr int BandaDistribuicao = 1;

// The slot of a quantity column ("QUANTIDADE_7" -> 7), 0 for any other column.
int SlotDoCampo(const std::string& Campo) {
  const std::string prefixo = "QUANTIDADE_";
  if (!nexor::text::startsWithIgnoreCase(Campo, prefixo)) return 0;
  const std::string resto = Campo.substr(prefixo.size());
  if (resto.empty() || resto.find_first_not_of("0123456789") != std::string::npos) return 0;
  const int n = std::stoi(resto);
  return n >= 1 && n <= QTDE_SLOTS_DISTRIBUICAO ? n : 0;
}

// Leaving the grid posts the row being edited.
class SaidaGrade : public QObject {
 public:
  // Parented to the grid, so the grid deletes it; the filter goes on the widgets that are the
  // grid's children at construction time.
  SaidaGrade(QWidget* grade, std::function<void()> sair) : QObject(grade), sair_(std::move(sair)) {
    for (QWidget* w : grade->findChildren<QWidget*>()) w->installEventFilter(this);
  }

 protected:
  // Runs sair_ only when focus lands on a widget outside the grid; moving between cells, or focus
  // going to no widget, does nothing. The event then carries on unchanged.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::FocusOut) {
      auto* grade = static_cast<QWidget*>(parent());
      QWidget* foco = QApplication::focusWidget();
      if (foco && !grade->isAncestorOf(foco)) nexor::ui::runGuarded(sair_);
    }
    return QObject::eventFilter(o, e);
  }

 private:
  std::function<void()> sair_;
};

}  // namespace

// Sets up the distribution dataset, its update object and event hooks, and the banded grid;
// AbreItemDistribuicaoRede and atualizaGradeDistribuicao use what is built here.
void TF_DigitacaoPedidoDetalhe::CriaDistribuicaoRede() {
  using namespace nexor::ui;
  Q_ItemDistribuicaoRede.setName("Q_ItemDistribuicaoRede");
  Q_ItemDistribuicaoRede.sql().setText(SQL_ItemDistribuicaoRede());
  // With cached updates, edits collect in the dataset until Q_ItemDistribuicaoRedeAfterPost
  // applies them through UPD_ItemDistribuicaoRede's modify statement.
  Q_ItemDistribuicaoRede.setCachedUpdates(true);
  UPD_ItemDistribuicaoRede.setModifySql(SQL_ModificaItemDistribuicaoRede());
  Q_ItemDistribuicaoRede.setUpdateObject(&UPD_ItemDistribuicaoRede);
  for (const char* f : {"ID_PEDIDO_DISTRIBUICAO_REDE", "TOTAL_DISTRIBUIDO", "PESO_ITEM", "QUANTIDADE_ITEM",
                        "QUANTIDADE", "SEQUENCIAL_ITEM_PEDIDO"})
    Q_ItemDistribuicaoRede.setFieldType(f, FieldType::Float);
  // Each slot has a quantity and a store client code column, both read as floats.
  for (int n = 1; n <= QTDE_SLOTS_DISTRIBUICAO; ++n) {
    Q_ItemDistribuicaoRede.setFieldType(CampoSlot("QUANTIDADE", n), FieldType::Float);
    Q_ItemDistribuicaoRede.setFieldType(CampoSlot("CODIGO_CLIENTE", n), FieldType::Float);
  }
  Q_ItemDistribuicaoRede.afterOpen = [this](nexor::db::Dataset& d) { Q_ItemDistribuicaoRedeAfterOpen(d); };
  Q_ItemDistribuicaoRede.beforePost = [this](nexor::db::Dataset& d) { Q_ItemDistribuicaoRedeBeforePost(d); };
  Q_ItemDistribuicaoRede.afterPost = [this](nexor::db::Dataset& d) { Q_ItemDistribuicaoRedeAfterPost(d); };
  Q_LocalizaColuna.setName("Q_LocalizaColuna");
  Q_LocalizaColuna.sql().setText(SQL_LocalizaColuna());

  pnlTopDistribuicaoRede = panel(tabDistribuicaoRede, "pnlTopDistribuicaoRede", Qt::Horizontal);
  btnDestinos = speedButton(pnlTopDistribuicaoRede, "btnDestinos", "Destinos", "Adicionar Clientes Distribuição");
  static_cast<QBoxLayout*>(pnlTopDistribuicaoRede->layout())->addStretch();
  btnDestinos->onClick = [this](QObject* s) { btnDestinosClick(s); };

  cxGridDistribuicaoRede = make<BandedView>(tabDistribuicaoRede, "cxGridDistribuicaoRedeDBBTV");
  BandedView* g = cxGridDistribuicaoRede;
  // Band 0 stays at the left while the store columns scroll.
  g->addFrozenBand("", BandFreeze::Left);
  g->addBand("Distribuição");
  g->addColumn(BandaProduto, "CODIGO_PRODUTO", "Produto", 70).focusable = false;
  g->addColumn(BandaProduto, "DESCRICAO", "Descrição", 220).focusable = false;
  g->addColumn(BandaProduto, "QUANTIDADE_ITEM", "Qtde", 60).focusable = false;
  g->addColumn(BandaProduto, "PESO_ITEM", "Peso", 70).focusable = false;
  g->addColumn(BandaProduto, "TIPO_UNIDADE_MEDIDA", "Und.", 40).focusable = false;
  g->addColumn(BandaProduto, "TOTAL_DISTRIBUIDO", "Total   Distribuido", 71);
  g->addColumn(BandaDistribuicao, "ID_PEDIDO_DISTRIBUICAO_REDE").visible = false;
  // Every slot column starts hidden, without caption and unfilterable; atualizaGradeDistribuicao
  // shows and names only those the order uses.
  for (int n = 1; n <= QTDE_SLOTS_DISTRIBUICAO; ++n) {
    BandedColumn& c = g->addColumn(BandaDistribuicao, CampoSlot("QUANTIDADE", n), {}, 100);
    c.minWidth = 100;
    c.visible = false;
    g->setColumnFilterable(c.fieldName, false);
  }
  for (const char* f :
       {"CODIGO_PRODUTO", "DESCRICAO", "QUANTIDADE_ITEM", "PESO_ITEM", "TIPO_UNIDADE_MEDIDA", "TOTAL_DISTRIBUIDO"})
    g->setColumnReadOnly(f, true);
  g->setDataset(&Q_ItemDistribuicaoRede);
  // Each edited cell posts at once, so the BeforePost check and the AfterPost write run per cell.
  g->setImmediatePost(true);
  g->setEnterMovesToNextCell(true);
  g->setFirstCellOnNewRecord(true);
  g->setHeaderHeight(32);
  g->setBandVisible(BandaDistribuicao, false);
  // Only slot quantity columns are validated; any other column passes.
  g->onValidate = [this](const std::string& Campo, const QString& Texto, QString& Erro) {
    const int n = SlotDoCampo(Campo);
    return n == 0 || cxGridDistribuicaoRedeDBBTVQUANTIDADE_PropertiesValidate(n, Texto, Erro);
  };
  new SaidaGrade(g, [this] { PostaDistribuicaoRede(); });

  // The check box sets the header's switch and shows or hides the page.
  QObject::connect(ckbDistribuicaoRede, &QCheckBox::clicked, this,
                   [this] { nexor::ui::runGuarded([&] { ckbDistribuicaoRedeClick(ckbDistribuicaoRede); }); });
}

// Closed first so the header's current SEQUENCIAL_PEDIDO takes effect when the query reopens.
void TF_DigitacaoPedidoDetalhe::AbreItemDistribuicaoRede() {
  Q_ItemDistribuicaoRede.close();
  Q_ItemDistribuicaoRede.paramByName("SEQUENCIAL_PEDIDO").setValue(Cabecalho("SEQUENCIAL_PEDIDO"));
  Q_ItemDistribuicaoRede.open();
}

// The header's DISTRIBUICAO_REDE is written only while the header is being edited; otherwise only
// the page and the dataset follow the box.
void TF_DigitacaoPedidoDetalhe::ckbDistribuicaoRedeClick(QObject*) {
  const bool marcado = ckbDistribuicaoRede->isChecked();
  if (CabecalhoEditando()) MainTable->fieldByName("DISTRIBUICAO_REDE").setValue(Value(marcado ? 1 : 0));
  PageControl1->setPageVisible(tabDistribuicaoRede, marcado);
  if (marcado) {
    AbreItemDistribuicaoRede();
  } else {
    Q_ItemDistribuicaoRede.close();
  }
}

// The item rows are generated first so the slot copies that follow have rows to fill. Each
// Q_LocalizaColuna row gives a slot number (COLUNA) and its store client, and the copy statement
// is built for that slot. An order whose SITUACAO is "C" gets the rows but no slot copies.
void TF_DigitacaoPedidoDetalhe::geraLinhasDistribuicao() {
  const Value pedido = Cabecalho("SEQUENCIAL_PEDIDO");
  // The rows and the copy of every slot go together: a failure half-way leaves none of it.
  TTransacaoGravacao transacao(*Data_Base());
  {
    nexor::db::Query gera(Data_Base());
    gera.sql().setText(SQL_GeraLinhasDistribuicao);
    gera.paramByName("SEQUENCIAL_PEDIDO").setValue(pedido);
    gera.execSql();
  }
  Q_LocalizaColuna.close();
  Q_LocalizaColuna.paramByName("SEQUENCIAL_PEDIDO").setValue(pedido);
  Q_LocalizaColuna.open();
  if (Cabecalho("SITUACAO").toText() != "C") {
    for (Q_LocalizaColuna.first(); !Q_LocalizaColuna.eof(); Q_LocalizaColuna.next()) {
      nexor::db::Query copia(Data_Base());
      copia.sql().setText(SQL_CopiaSlotDistribuicao(static_cast<int>(numero(campo(Q_LocalizaColuna, "COLUNA")))));
      copia.paramByName("CODIGO_CLIENTE").setValue(campo(Q_LocalizaColuna, "CODIGO_CLIENTE"));
      copia.paramByName("SEQUENCIAL_PEDIDO").setValue(pedido);
      copia.execSql();
    }
  }
  Q_LocalizaColuna.close();
  transacao.Confirma();
}

// Rebuilds the rows, reopens the dataset and resets the grid: every slot column hidden, product
// band 531 wide, distribution band hidden. Only the slots ColunasLojas finds in the reopened data
// are then named and shown; with none, the distribution band stays hidden.
void TF_DigitacaoPedidoDetalhe::atualizaGradeDistribuicao() {
  geraLinhasDistribuicao();
  AbreItemDistribuicaoRede();
  nexor::ui::BandedView* g = cxGridDistribuicaoRede;
  for (int n = 1; n <= QTDE_SLOTS_DISTRIBUICAO; ++n) g->setColumnVisible(CampoSlot("QUANTIDADE", n), false);
  g->setBandWidth(BandaProduto, 531);
  g->setBandVisible(BandaDistribuicao, false);
  // Quantities are typed only while the order is open.
  const bool aberto = numero(Cabecalho("FECHADO")) != 1;
  const std::vector<TColunaLoja> colunas = ColunasLojas(Q_ItemDistribuicaoRede);
  for (const TColunaLoja& c : colunas) {
    const std::string campo = CampoSlot("QUANTIDADE", c.Slot);
    g->setColumnCaption(campo, c.Titulo);
    g->setColumnVisible(campo, true);
    g->setColumnReadOnly(campo, !aberto);
  }
  if (colunas.empty()) return;
  g->setBandVisible(BandaDistribuicao, true);
  // The band's width follows the number of store columns shown.
  g->setBandWidth(BandaDistribuicao, LarguraBandaDistribuicao(static_cast<int>(colunas.size())));
}

// A text that is no number gives a total of 0 here.
double TF_DigitacaoPedidoDetalhe::calculaTotalDistribuido(const std::string& novoValor, int coluna) {
  return ::calculaTotalDistribuido(Q_ItemDistribuicaoRede, novoValor, coluna).value_or(0);
}

// Called from the grid's onValidate with the slot n: the row's total with DisplayValue in slot n
// must be allowed against the row's QUANTIDADE, or ErrorText is set and the value is refused.
bool TF_DigitacaoPedidoDetalhe::cxGridDistribuicaoRedeDBBTVQUANTIDADE_PropertiesValidate(int n,
                                                                                         const QString& DisplayValue,
                                                                                         QString& ErrorText) {
  const std::optional<double> total = ::calculaTotalDistribuido(Q_ItemDistribuicaoRede, DisplayValue.toStdString(), n);
  // A text that is no number is refused by the field itself, with its own message.
  if (!total) return true;
  if (TotalDistribuidoPermitido(*total, numero(campo(Q_ItemDistribuicaoRede, "QUANTIDADE")))) return true;
  ErrorText = MSG_QuantidadeDistribuidaExcedida;
  return false;
}

// findField skips any format column the opened query lacks.
void TF_DigitacaoPedidoDetalhe::Q_ItemDistribuicaoRedeAfterOpen(nexor::db::Dataset& DataSet) {
  auto formato = [&](const std::string& c, const char* mascara) {
    if (nexor::db::Field* f = DataSet.findField(c)) f->setDisplayFormat(mascara);
  };
  formato("TOTAL_DISTRIBUIDO", "###,###0.000");
  formato("QUANTIDADE_ITEM", "###,##0.#");
  formato("PESO_ITEM", "###,###0.000");
  // The quantity cells show their three decimals, as their editors have them.
  for (int n = 1; n <= QTDE_SLOTS_DISTRIBUICAO; ++n) formato(CampoSlot("QUANTIDADE", n), "###,##0.000");
}

// Recomputes the total from the row being posted. On excess it shows the message, steps the grid
// back one column and aborts, leaving the row in edit and TOTAL_DISTRIBUIDO untouched; only an
// allowed total is stored.
void TF_DigitacaoPedidoDetalhe::Q_ItemDistribuicaoRedeBeforePost(nexor::db::Dataset& DataSet) {
  const double total = TotalDistribuidoLinha(DataSet);
  if (!TotalDistribuidoPermitido(total, numero(DataSet.fieldByName("QUANTIDADE").value()))) {
    nexor::ui::messageDlg(MSG_QuantidadeDistribuidaExcedida, nexor::ui::MessageKind::Error, nexor::ui::buttons::Ok);
    cxGridDistribuicaoRede->moveToPreviousColumn();
    throw nexor::db::Abort();
  }
  DataSet.fieldByName("TOTAL_DISTRIBUIDO").setValue(Value(total));
}

void TF_DigitacaoPedidoDetalhe::Q_ItemDistribuicaoRedeAfterPost(nexor::db::Dataset&) {
  // Each posted row is written at once, in its own transaction unless a save's is open.
  if (!Q_ItemDistribuicaoRede.updatesPending()) return;
  {
    TTransacaoGravacao transacao(*Data_Base());
    Q_ItemDistribuicaoRede.applyUpdates();
    transacao.Confirma();
  }
  // Reached only when applyUpdates and Confirma returned without throwing, so the cache is cleared
  // only after a confirmed write; on a failure the pending updates remain.
  Q_ItemDistribuicaoRede.commitUpdates();
}

// Only a row in Edit is posted; an inactive dataset or a row in any other state is left alone.
void TF_DigitacaoPedidoDetalhe::PostaDistribuicaoRede() {
  if (Q_ItemDistribuicaoRede.active() && Q_ItemDistribuicaoRede.state() == DatasetState::Edit)
    Q_ItemDistribuicaoRede.post();
}

// The pending grid row and, when the header is in edit, the header are stored before the dialog
// opens; the header goes back into edit after Grava.
void TF_DigitacaoPedidoDetalhe::btnDestinosClick(QObject*) {
  PostaDistribuicaoRede();
  if (CabecalhoEditando()) {
    Grava();
    MainTable->edit();
  }
  // F_DigitacaoPedidoDetalhesRedeLojas points at the dialog only while it lives. Libera's
  // destructor runs both after showModal returns and when it throws: it clears the pointer,
  // deletes the dialog and rebuilds the grid, with runGuarded keeping a failure of that rebuild
  // from leaving the destructor.
  auto dialogo = std::make_unique<TF_DigitacaoPedidoDetalhesRedeLojas>(Contexto, this);
  F_DigitacaoPedidoDetalhesRedeLojas = dialogo.get();
  struct Libera {
    std::unique_ptr<TF_DigitacaoPedidoDetalhesRedeLojas>& d;
    TF_DigitacaoPedidoDetalhe& detalhe;
    ~Libera() {
      F_DigitacaoPedidoDetalhesRedeLojas = nullptr;
      d.reset();
      // The grid shows what the choice left, also after a failure.
      nexor::ui::runGuarded([&] { detalhe.atualizaGradeDistribuicao(); });
    }
  } libera{dialogo, *this};
  dialogo->showModal();
}

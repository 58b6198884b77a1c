// The order detail's items: the items dataset with its events, the items grid, the price list and
// the minimum-price column, and the item buttons.

#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QTableView>
#include <QToolTip>
#include <algorithm>

#include "core/U_DataModule_Library.h"
#include "core/U_FuncoesGlobais.h"
#include "framework/C_TransacaoGravacao.h"
#include "framework/U_Recusa.h"
#include "platform/db/error.h"
#include "platform/db/format.h"
#include "platform/db/rounding.h"
#include "platform/ui/components.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"
#include "sales/U_ValoresCampos.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalhe.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheItensSQL.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProduto.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoRegras.h"

using nexor::db::DatasetState;
using nexor::db::FieldType;
using nexor::db::Value;

namespace {

const char* const MSG_ClienteBloqueadoSefaz =
    "Operação não permitida! O Cliente está com a Situação Bloqueado na Sefaz";
const char* const MSG_SemQuantidadePrevista =
    "Operação não permitida, foi utilizado Tabela de Preço que possui Quantidade Negociada por Pedido (Mix de "
    "Produtos) e não foi informado a Quantidade Prevista!";
const char* const MSG_PrecoAbaixoMinimo = "* Preço unitário venda menor que o preço mínimo permitido";
const char* const MSG_DicaNumeroItens = "Base de calculo para variação de preços por unidade vendida";
const char* const MSG_ItensPendentes =
    "Existem alterações não gravadas em outros itens. Grave-as antes de excluir este item.";
const char* const FMT_PrecoMinimo = "###,##0.0000";

// The hint of the "Nº Itens" column: shown once per row the mouse enters, hidden when it leaves
// the column or the grid.
class DicaColuna : public QObject {
 public:
  DicaColuna(QTableView* tabela, std::function<int()> coluna, QString texto)
      : QObject(tabela), tabela_(tabela), coluna_(std::move(coluna)), texto_(std::move(texto)) {
    tabela->viewport()->setMouseTracking(true);
    tabela->viewport()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseMove) {
      auto* m = static_cast<QMouseEvent*>(event);
      const QModelIndex i = tabela_->indexAt(m->position().toPoint());
      if (i.isValid() && i.column() == coluna_()) {
        if (i.row() != linha_) {
          linha_ = i.row();
          QToolTip::showText(m->globalPosition().toPoint(), texto_, tabela_->viewport());
        }
        return false;
      }
      esconde();
    } else if (event->type() == QEvent::Leave) {
      esconde();
    }
    return false;
  }

 private:
  void esconde() {
    if (linha_ >= 0) QToolTip::hideText();
    linha_ = -1;
  }
  QTableView* tabela_;
  std::function<int()> coluna_;
  QString texto_;
  int linha_ = -1;
};

}  // namespace

// --- section -------------------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalhe::CriaItens() {
  using namespace nexor::ui;
  Q_Item_Pedido_.setName("Q_Item_Pedido");
  Q_Item_Pedido_.sql().setText(SQL_Item_Pedido);
  Q_Item_Pedido_.setCachedUpdates(true);
  UpdQ_Item_Pedido.setInsertSql(SQL_InsereItemPedido);
  UpdQ_Item_Pedido.setModifySql(SQL_ModificaItemPedido);
  UpdQ_Item_Pedido.setDeleteSql(SQL_ExcluiItemPedido);
  Q_Item_Pedido_.setUpdateObject(&UpdQ_Item_Pedido);
  for (const char* f : {"QUANTIDADE",
                        "QUANTIDADE_ORIGINAL",
                        "VALOR_UNITARIO",
                        "VALOR_TOTAL",
                        "QUANTIDADE_PESO",
                        "PESO_ITEM",
                        "QUANTIDADE_ITEM",
                        "QUANTIDADE_ITEM_FATOR",
                        "VALOR_TOTAL_GERAL_PEDIDO",
                        "TOTAL_QUANTIDADE_ITEM",
                        "PESO_BRUTO",
                        "PESO_MEDIO",
                        "PESO_UNIDADE",
                        "QV",
                        "VALOR_TOTAL_FATURAMENTO",
                        "EXPEDIDO",
                        "NUM_LINHA",
                        "DESATIVAR_CONTRATO",
                        "EXPEDIDO_ITEM",
                        "QUANTIDADE_CORTE",
                        "TRAVA_QTDE_ITEM_REFATURADO",
                        "ID_CAMPANHA_FIFO",
                        "SEQUENCIAL_TABELA_PRECO_EFETIVA"})
    Q_Item_Pedido_.setFieldType(f, FieldType::Float);
  // The minimum price is shown, never written: the refresh fills it on every open.
  Q_Item_Pedido_.addClientField("PRECO_MINIMO", FieldType::Text, 20);
  Q_Item_Pedido_.addClientField("PRECO_MINIMO_VALOR", FieldType::Float);
  Q_Item_Pedido_.beforeOpen = [this](nexor::db::Dataset& d) { Q_Item_PedidoBeforeOpen(d); };
  Q_Item_Pedido_.afterOpen = [this](nexor::db::Dataset& d) { Q_Item_PedidoAfterOpen(d); };
  Q_Item_Pedido_.beforeInsert = [this](nexor::db::Dataset& d) { Q_Item_PedidoBeforeInsert(d); };
  Q_Item_Pedido_.afterInsert = [this](nexor::db::Dataset& d) { Q_Item_PedidoAfterInsert(d); };
  Q_Item_Pedido_.afterPost = [this](nexor::db::Dataset& d) { Q_Item_PedidoAfterPost(d); };
  Q_Item_Pedido_.beforeDelete = [this](nexor::db::Dataset& d) { Q_Item_PedidoBeforeDelete(d); };
  Q_Item_Pedido_.afterDelete = [this](nexor::db::Dataset& d) { Q_Item_PedidoAfterDelete(d); };
  Q_Item_Pedido_.afterScroll = [this](nexor::db::Dataset& d) { Q_Item_PedidoAfterScroll(d); };
  Q_Peso.setName("Q_Peso");
  Q_Peso.sql().setText(SQL_Peso);
  Q_Peso.setFieldType("PESO_BRUTO", FieldType::Float);
  Q_Peso.afterOpen = [this](nexor::db::Dataset& d) { Q_PesoAfterOpen(d); };
  Q_PPL_TABELA_PRECO.setName("Q_PPL_TABELA_PRECO");
  Q_PPL_TABELA_PRECO.sql().setText(SQL_PPL_TABELA_PRECO);

  PageControl1 = pageControl(this, "PageControl1");
  Tab_Produto = tabSheet(PageControl1, "Tab_Produto", "&Produtos");
  QFrame* topo = panel(Tab_Produto, "pnlProdutoTopo", Qt::Horizontal);
  label(topo, "lblDataEmbarque", "Previsão Embarque");
  DBDataEmbarque = make<DbDateEdit>(topo, "DBDataEmbarque");
  DBDataEmbarque->setDataSource(Contexto.DS_MainTable);
  DBDataEmbarque->setDataField("DATA_EMBARQUE");
  DBDataEmbarque->setMaximumWidth(100);
  ckbDistribuicaoRede = checkBox(topo, "ckbDistribuicaoRede", "Distribuição Rede");
  qobject_cast<QHBoxLayout*>(topo->layout())->addStretch();
  label(topo, "lblPeso", "Peso Total");
  lblPesoTotal = label(topo, "lblPesoTotal", "0,000");

  GridItens = make<GridView>(Tab_Produto, "cxGridItens");
  GridItens->setDataSource(&DSQ_Item_Pedido);
  GridItens->setReadOnly(true);
  GridItens->addColumn("CODIGO_PRODUTO", "Produto", 70);
  GridItens->addColumn("NOME", "Descrição", 240);
  GridItens->addColumn("DATA_VALIDADE", "Validade", 80);
  GridItens->addColumn("QUANTIDADE_ITEM_FATOR", "Nº Itens", 70);
  GridItens->addColumn("QUANTIDADE_ITEM", "Quantidade", 80);
  GridItens->addColumn("PESO_ITEM", "Peso", 80);
  GridItens->addColumn("TIPO_UNIDADE_MEDIDA", "Und", 40);
  GridItens->addColumn("VALOR_UNITARIO", "Unitário", 90);
  GridItens->addColumn("PRECO_MINIMO", "Preço Mínimo", 90);
  GridItens->addColumn("VALOR_TOTAL", "Total", 100);
  GridItens->addColumn("QUANTIDADE_ORIGINAL", "Qtde Original", 90);
  GridItens->addColumn("QUANTIDADE_EXPEDIDO", "Unidade", 70);
  GridItens->addColumn("NUMERO_TABELA", "Código", 60);
  GridItens->addColumn("DESCRICAO_TABELA", "Tabela de Preço", 140);
  for (const char* f : {"SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PRODUTO", "TOTAL_QUANTIDADE_ITEM", "SEQUENCIAL_LINHA",
                        "ID_CAMPANHA_FIFO", "SEQUENCIAL_TABELA_PRECO"}) {
    GridItens->addColumn(f);
    GridItens->setColumnVisible(f, false);
  }
  GridItens->setColumnVisible("QUANTIDADE_ITEM_FATOR", false);
  GridItens->setColumnVisible("PRECO_MINIMO", false);
  GridItens->addSummary("PESO_ITEM", nexor::ui::SummaryKind::Sum, "###,##0.000");
  GridItens->addSummary("VALOR_TOTAL", nexor::ui::SummaryKind::Sum, "###,##0.00");
  GridItens->addSummary("QUANTIDADE_ORIGINAL", nexor::ui::SummaryKind::Sum, "###,##0.000");
  GridItens->addSummary("QUANTIDADE_ITEM_FATOR", nexor::ui::SummaryKind::Sum, ",##0");
  GridItens->setFooterVisible(true);
  GridItens->onCellStyle() = [this](const nexor::ui::CellContext& c, nexor::ui::CellStyle& s) {
    const nexor::db::Dataset& d = Q_Item_Pedido_;
    if (c.row < 0 || !d.active()) return;
    s.text = Qt::black;
    if (d.valueAt(c.row, d.fieldByName("ROTULO")).toText() == "CANCELADO") {
      s.text = Qt::red;
    } else if (numero(d.valueAt(c.row, d.fieldByName("QUANTIDADE"))) == 0 &&
               numero(d.valueAt(c.row, d.fieldByName("QUANTIDADE_CORTE"))) > 0) {
      s.text = QColor(Qt::darkGreen);
    }
    if (c.selected) {
      s.text = Qt::white;
      s.background = QColor(10, 36, 106);
    }
    // Compared as numbers, so prices of a thousand and more are checked too.
    if (vPERMITE_LIBERAR_PRECO_VENDA && d.state() == DatasetState::Browse) {
      const Value minimo = d.valueAt(c.row, d.fieldByName("PRECO_MINIMO_VALOR"));
      if (!minimo.isNull() && numero(d.valueAt(c.row, d.fieldByName("VALOR_UNITARIO"))) < minimo.toFloat()) {
        s.text = Qt::red;
        pnlMensagemGrid->show();
      }
    }
  };
  GridItens->onDblClick = [this](QObject* s) { cxGridItensDBTVDblClick(s); };
  new DicaColuna(
      GridItens->table(),
      [this] {
        const int logica = GridItens->model()->columnOf("QUANTIDADE_ITEM_FATOR");
        return logica;
      },
      MSG_DicaNumeroItens);

  pnlMensagemGrid = panel(Tab_Produto, "pnlMensagemGrid", Qt::Horizontal);
  QLabel* mensagem = label(pnlMensagemGrid, "lblMensagemGrid", MSG_PrecoAbaixoMinimo);
  mensagem->setStyleSheet("color: red");
  pnlMensagemGrid->hide();

  Panel2 = panel(Tab_Produto, "Panel2", Qt::Horizontal);
  B_Adiciona = speedButton(Panel2, "B_Adiciona", "&Adiciona", "Adicionar item");
  B_Altera = speedButton(Panel2, "B_Altera", "&Modifica", "Modificar item");
  B_Exclui = speedButton(Panel2, "B_Exclui", "&Exclui", "Excluir item");
  btnListaCortesProdutos = speedButton(Panel2, "btnListaCortesProdutos", "Lista Cortes", "Lista de cortes de produtos");
  btnCortarProdutoPedido = speedButton(Panel2, "btnCortarProdutoPedido", "Cortar Produto", "Cortar produto do pedido");
  btnLiberarPrecoVenda = speedButton(Panel2, "btnLiberarPrecoVenda", "Liberar Preço", "Liberar preço de venda");
  qobject_cast<QHBoxLayout*>(Panel2->layout())->addStretch();
  B_Adiciona->onClick = [this](QObject* s) { B_AdicionaClick(s); };
  B_Altera->onClick = [this](QObject* s) { B_AlteraClick(s); };
  B_Exclui->onClick = [this](QObject* s) { B_ExcluiClick(s); };
  PageControl1->onChange = [this](QObject* s) { PageControl1Change(s); };
}

// --- dataset events ------------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoBeforeOpen(nexor::db::Dataset&) {
  nexor::db::Param& indice = Q_Item_Pedido_.paramByName("V_INDICE_DOLAR");
  if (numero(RetornaConfiguracao("CODIGO_PAIS_EMPRESA")) != 5860) {
    Contexto.CodigoIndicePedido = 0;
    indice.clear();
  } else {
    indice.setValue(Value(Contexto.CodigoIndicePedido));
  }
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoAfterOpen(nexor::db::Dataset&) {
  auto formato = [this](const char* campo, const char* mascara) {
    if (nexor::db::Field* f = Q_Item_Pedido_.findField(campo)) f->setDisplayFormat(mascara);
  };
  formato("DESCONTO", "#,###,###,##0.00");
  formato("VALOR_UNITARIO", "###,##0.0000");
  formato("VALOR_UNITARIO_FATURAMENTO", "###,##0.0000");
  for (const char* f : {"PRECO_CUSTO", "PESO_MINIMO_EXPEDICAO", "VALOR_TOTAL_FATURAMENTO"}) formato(f, "###,##0.00");
  for (const char* f : {"QUANTIDADE_FATURAMENTO", "QUANTIDADE_AUXILIAR", "QUANTIDADE_EXPEDIDO", "PESO_ITEM"})
    formato(f, "###,###0.000");
  formato("QUANTIDADE_ITEM", "###,##0.#");
  formato("QUANTIDADE_ORIGINAL", "###,##0.000");
  const bool dolar = numero(RetornaConfiguracao("CODIGO_PAIS_EMPRESA")) == 5860 &&
                     numero(RetornaConfiguracao("MOEDA_ESTRANGEIRA1")) == Contexto.CodigoIndicePedido;
  formato("VALOR_TOTAL", dolar ? "###,###0.000" : "#,###,###,##0.00");
  formato("VALOR_TOTAL_GERAL_PEDIDO", dolar ? "###,##0.000" : "###,##0.00");
  if (Contexto.vExibirQtdeNegociadaMixProduto && Cabecalho("QUANTIDADE_PREVISTA").isNull() == false &&
      CabecalhoEditando() && MainTable->findField("RESTANTE_MIX_PRODUTO")) {
    const double total =
        Q_Item_Pedido_.isEmpty() ? 0 : numero(Q_Item_Pedido_.fieldByName("TOTAL_QUANTIDADE_ITEM").value());
    MainTable->fieldByName("RESTANTE_MIX_PRODUTO")
        .setValue(Value(std::max(0.0, numero(Cabecalho("QUANTIDADE_PREVISTA")) - nexor::db::roundHalfEven(total, 0))));
  }
  // The unit-variation tables price by the number of items.
  const bool variacao = numero(Cabecalho("VARIACAO_UNIDADE_VENDIDA")) > 0;
  GridItens->setColumnVisible("QUANTIDADE_ITEM_FATOR", variacao);
  GridItens->setColumnVisible("PRECO_MINIMO", variacao);
  atualizaPrecoMinimoGrid();
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoBeforeInsert(nexor::db::Dataset&) {
  if (Cabecalho("SITUACAO_SINTEGRA").toText() == "B") Recusa(MSG_ClienteBloqueadoSefaz, nexor::ui::MessageKind::Error);
  if (Contexto.vExibirQtdeNegociadaMixProduto && numero(Cabecalho("QUANTIDADE_PREVISTA")) <= 0)
    Recusa(MSG_SemQuantidadePrevista, nexor::ui::MessageKind::Error);
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoAfterInsert(nexor::db::Dataset& d) {
  d.fieldByName("SEQUENCIAL_ITEM_PEDIDO").setValue(Value(ProximoSequencial("nexor_ven.SQ_ITEM_PEDIDO")));
  d.fieldByName("SEQUENCIAL_PEDIDO").setValue(Cabecalho("SEQUENCIAL_PEDIDO"));
  d.fieldByName("TIPO_UNIDADE_MEDIDA").setAsString("U");
  d.fieldByName("DESCONTO").setValue(Value(0));
  const bool manual = Contexto.ProcessoSimplificadoExpedicaoManual || nexor::ui::visibleFlag(pnlNotaDevolucao);
  d.fieldByName("MODO_EMBARQUE").setAsString(manual ? "B" : "L");
  d.fieldByName("PRECO_CUSTO").setValue(Value(0));
  d.fieldByName("DESATIVAR_CONTRATO").setValue(Value(0));
  d.fieldByName("PERMITE_CARREGAR_PRODUCAO_DIA")
      .setValue(Value(RetornaConfiguracao("CALCULO_FATURAMENTO").toText() == "METODO_J" ? 1 : 0));
}

void TF_DigitacaoPedidoDetalhe::GravaComplementoItem() {
  if (numero(Cabecalho("DISTRIBUICAO_REDE")) != 1) return;
  nexor::db::Query q(Data_Base());
  q.sql().setText(SQL_DistribuicaoRedeItem);
  q.paramByName("SEQUENCIAL_ITEM_PEDIDO").setValue(Q_Item_Pedido_.fieldByName("SEQUENCIAL_ITEM_PEDIDO").value());
  q.paramByName("SEQUENCIAL_PEDIDO").setValue(Cabecalho("SEQUENCIAL_PEDIDO"));
  q.execSql();
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoAfterPost(nexor::db::Dataset&) {
  // Inside a save (the item form's) the save writes the item and its distribution row; a post of
  // its own is written at once, with its distribution row, or not at all.
  if (!Data_Base()->inTransaction() && Q_Item_Pedido_.updatesPending()) {
    {
      TTransacaoGravacao transacao(*Data_Base());
      Q_Item_Pedido_.applyUpdates();
      GravaComplementoItem();
      transacao.Confirma();
    }
    Q_Item_Pedido_.commitUpdates();
  }
  Q_Peso.close();
  Q_Peso.paramByName("SEQUENCIAL_PEDIDO").setValue(Cabecalho("SEQUENCIAL_PEDIDO"));
  Q_Peso.open();
  vExecutouAtualizacaoLimiteCredCliente = false;
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoBeforeDelete(nexor::db::Dataset& d) {
  old_sequencial_produto = numero(d.fieldByName("SEQUENCIAL_PRODUTO").value());
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoAfterDelete(nexor::db::Dataset&) {
  vExecutouAtualizacaoLimiteCredCliente = false;
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoAfterScroll(nexor::db::Dataset&) {
  if (!Q_Item_Pedido_.active() || atualizandoPrecoMinimo_) return;
  TSituacaoItens s;
  s.Fechado = numero(Cabecalho("FECHADO")) == 1;
  s.Derivado = !Cabecalho("SEQUENCIAL_PEDIDO_ORIGEM").isNull();
  s.CalculoFaturamento = RetornaConfiguracao("CALCULO_FATURAMENTO").toText();
  s.FormaFaturamento = RetornaConfiguracao("forma_faturamento").toText();
  s.Origem = Contexto.origem;
  s.CondicaoPedido = Cabecalho("CONDICAO_PEDIDO").toText();
  s.Refaturado = numero(Cabecalho("PEDIDO_REFATURADO")) == 1;
  s.LacreNulo = Cabecalho("NUMERO_LACRE").isNull();
  s.ModoEmbarque = numero(Cabecalho("MODO_EMBARQUE"));
  s.SituacaoPed = Cabecalho("SITUACAO_PED").toText();
  s.EmExpedicao = !Q_Item_Pedido_.isEmpty() && numero(Q_Item_Pedido_.fieldByName("EXPEDIDO").value()) > 0;
  s.MixNegociado = Contexto.vExibirQtdeNegociadaMixProduto;
  s.TemItens = !Q_Item_Pedido_.isEmpty();
  const TEstadoBotoesItens e = EstadoBotoesItens(s);
  if (e.Panel2.Definido) HabilitaControles(Panel2, e.Panel2.Valor);
  const std::pair<const TEstado*, QWidget*> botoes[] = {{&e.Adiciona, B_Adiciona},
                                                        {&e.Altera, B_Altera},
                                                        {&e.Exclui, B_Exclui},
                                                        {&e.ListaCortes, btnListaCortesProdutos},
                                                        {&e.Cortar, btnCortarProdutoPedido}};
  for (const auto& [estado, botao] : botoes)
    if (estado->Definido) botao->setEnabled(estado->Valor);
  if (auto* calcular = findChild<QWidget*>("btnCalcular"); calcular && e.Calcular.Definido)
    calcular->setEnabled(e.Calcular.Valor);
}

void TF_DigitacaoPedidoDetalhe::Q_PesoAfterOpen(nexor::db::Dataset& d) {
  const double peso = d.isEmpty() ? 0 : numero(d.field(0).value());
  lblPesoTotal->setText(QString::fromStdString(nexor::db::formatFloat("#,###,###,##0.000", peso)));
}

// --- price list ----------------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalhe::abrePrecoTabela(const Value& TabelaPreco, const Value& Produto, const Value& Empresa,
                                                const Value& Cliente, const Value& CondicaoPagamento, const Value& Data,
                                                const Value& Linha, const Value& Regiao, const Value& Representante,
                                                const Value& EspecieCobranca, const Value& Secao, double Peso,
                                                double QuantidadePrevista, const Value& ItemPedido,
                                                const Value& CampanhaFIFO) {
  nexor::db::Query& q = Q_PPL_TABELA_PRECO;
  q.close();
  q.paramByName("SEQ_TABELA_PRECO").setValue(TabelaPreco);
  q.paramByName("SEQ_PRODUTO").setValue(Produto);
  q.paramByName("CODIGO_EMPRESA").setValue(Empresa);
  q.paramByName("CODIGO_CLIENTE").setValue(Cliente);
  q.paramByName("SEQ_CONDICAO_PAGAMENTO").setValue(CondicaoPagamento);
  q.paramByName("DATA").setDataType(FieldType::DateTime);
  q.paramByName("DATA").setValue(Data);
  q.paramByName("SEQUENCIAL_LINHA").setValue(Linha);
  q.paramByName("SEQUENCIAL_REGIAO_VENDA").setValue(Regiao);
  q.paramByName("CODIGO_REPRESENTANTE").setValue(Representante);
  q.paramByName("SEQ_ESPECIE_COBRANCA").setValue(EspecieCobranca);
  q.paramByName("ID_SECAO_COMERCIAL").setValue(Secao);
  q.paramByName("PESO").setAsFloat(Peso);
  q.paramByName("QUANTIDADE_PREVISTA").setAsFloat(QuantidadePrevista);
  q.paramByName("SEQUENCIAL_ITEM_PEDIDO").setValue(ItemPedido);
  q.paramByName("ID_CAMPANHA_FIFO").setValue(CampanhaFIFO);
  q.open();
}

void TF_DigitacaoPedidoDetalhe::atualizaPrecoMinimoGrid() {
  nexor::db::Dataset& d = Q_Item_Pedido_;
  if (!d.active()) return;
  if (d.state() != DatasetState::Browse) return;
  const std::string zero = nexor::db::formatFloat("0.0000", 0);
  if (numero(Cabecalho("VARIACAO_UNIDADE_VENDIDA")) > 0) pnlMensagemGrid->hide();
  const bool aberto = numero(Cabecalho("FECHADO")) <= 0;
  const nexor::db::Bookmark onde = d.bookmark();
  atualizandoPrecoMinimo_ = true;
  d.disableControls();
  struct Fim {
    TF_DigitacaoPedidoDetalhe& f;
    nexor::db::Dataset& d;
    nexor::db::Bookmark onde;
    ~Fim() {
      if (!onde.empty() && d.bookmarkValid(onde)) d.gotoBookmark(onde);
      d.enableControls();
      f.atualizandoPrecoMinimo_ = false;
    }
  } fim{*this, d, onde};
  nexor::db::Field& precoMinimoValor = d.fieldByName("PRECO_MINIMO_VALOR");
  nexor::db::Field& texto = d.fieldByName("PRECO_MINIMO");
  for (d.first(); !d.eof(); d.next()) {
    texto.setValue(Value(zero));
    precoMinimoValor.clear();
    if (!aberto) continue;
    const double quantidade =
        Contexto.vExibirQtdeNegociadaMixProduto
            ? std::max(numero(Cabecalho("QUANTIDADE_PREVISTA")), numero(d.fieldByName("TOTAL_QUANTIDADE_ITEM").value()))
            : numero(d.fieldByName("QUANTIDADE_ITEM_FATOR").value());
    const Value tabela = d.fieldByName("SEQUENCIAL_TABELA_PRECO").isNull()
                             ? Cabecalho("SEQUENCIAL_TABELA_PRECO")
                             : d.fieldByName("SEQUENCIAL_TABELA_PRECO").value();
    abrePrecoTabela(tabela, d.fieldByName("SEQUENCIAL_PRODUTO").value(), Cabecalho("CODIGO_EMPRESA"),
                    Cabecalho("CODIGO_CLIENTE"), Cabecalho("SEQUENCIAL_CONDICAO_PAGAMENTO"), Cabecalho("DATA_EMISSAO"),
                    d.fieldByName("SEQUENCIAL_LINHA").value(), Cabecalho("SEQUENCIAL_REGIAO_VENDA"),
                    Cabecalho("CODIGO_REPRESENTANTE"), Cabecalho("ID_ESPECIE_COBRANCA"),
                    Cabecalho("ID_SECAO_COMERCIAL"), 0, quantidade, d.fieldByName("SEQUENCIAL_ITEM_PEDIDO").value(),
                    d.fieldByName("ID_CAMPANHA_FIFO").value());
    const double minimo =
        Q_PPL_TABELA_PRECO.isEmpty() ? 0 : numero(Q_PPL_TABELA_PRECO.fieldByName("PRECO_MINIMO").value());
    texto.setValue(Value(nexor::db::formatFloat(FMT_PrecoMinimo, minimo)));
    precoMinimoValor.setValue(Value(minimo));
  }
}

// --- item buttons --------------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalhe::cxGridItensDBTVDblClick(QObject*) { B_Altera->click(); }

void TF_DigitacaoPedidoDetalhe::B_AlteraClick(QObject*) {
  if (!Q_Item_Pedido_.active() || Q_Item_Pedido_.isEmpty()) return;
  if (!F_DigitacaoPedidoDetalheProduto)
    F_DigitacaoPedidoDetalheProduto = std::make_unique<TF_DigitacaoPedidoDetalheProduto>(Contexto, *this, this);
  modifica_item = true;
  struct Fim {
    bool& m;
    ~Fim() { m = false; }
  } fim{modifica_item};
  F_DigitacaoPedidoDetalheProduto->AlteraRegistro(Q_Item_Pedido_);
  // The item form's save wrote the item: the figures are read again.
  if (Q_Item_Pedido_.state() == DatasetState::Browse && !Q_Item_Pedido_.updatesPending()) ReabreItens();
}

void TF_DigitacaoPedidoDetalhe::B_ExcluiClick(QObject*) {
  if (!Q_Item_Pedido_.active() || Q_Item_Pedido_.isEmpty()) return;
  if (nexor::ui::messageDlg(siLang_F_DetailGrid5->message("IDS_0"), nexor::ui::MessageKind::Confirmation,
                            nexor::ui::buttons::YesNo) != nexor::ui::ModalResult::Yes)
    return;
  ExcluiItem();
}

void TF_DigitacaoPedidoDetalhe::ExcluiItem() {
  nexor::db::Query& itens = Q_Item_Pedido_;
  // A failure gives back exactly the deleted item only when nothing else is pending.
  if (itens.updatesPending()) Recusa(MSG_ItensPendentes);
  const Value item = itens.fieldByName("SEQUENCIAL_ITEM_PEDIDO").value();
  const double valorItem = numero(itens.fieldByName("VALOR_TOTAL").value());
  const bool cabecalho = CabecalhoEditando();
  nexor::db::Field* total = cabecalho ? MainTable->findField("VALOR_TOTAL") : nullptr;
  const Value totalAntes = total ? total->value() : Value();
  TTransacaoGravacao transacao(*Data_Base());
  try {
    // The lowered total goes with the header's save, in the delete's transaction.
    if (cabecalho) {
      if (total) total->setValue(Value(numero(totalAntes) - valorItem));
      MainTable->post();
      MainTable->applyUpdates();
      OnCommit(false);
    }
    nexor::db::Query exportacao(Data_Base());
    exportacao.sql().setText(SQL_ExcluiExportacaoItem);
    exportacao.paramByName("sequencial_item_pedido").setValue(item);
    exportacao.execSql();
    ExcluiExpedicaoItem(item);
    nexor::db::Query distribuicao(Data_Base());
    distribuicao.sql().setText(SQL_ExcluiDistribuicaoRedeItem);
    distribuicao.paramByName("SEQUENCIAL_ITEM_PEDIDO").setValue(item);
    distribuicao.execSql();
    itens.deleteRecord();
    itens.applyUpdates();
    transacao.Confirma();
  } catch (...) {
    transacao.Desfaz();
    itens.cancelUpdates();
    if (cabecalho) {
      if (MainTable->state() == DatasetState::Browse) MainTable->edit();
      if (total) total->setValue(totalAntes);
    }
    throw;
  }
  itens.commitUpdates();
  if (cabecalho) {
    MainTable->commitUpdates();
    MainTable->edit();
  }
  ReabreItens();
}

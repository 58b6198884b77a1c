// The item form's own price table, when an order may use several (the tables the order's customer
// or agent may use, of the order's unit variation), and the lookup of the item's FIFO campaign.

#include <QBoxLayout>

#include "core/U_DataModule_Library.h"
#include "core/U_FuncoesGlobais.h"
#include "core/U_Library.h"
#include "framework/U_PesquisaGlobal5.h"
#include "platform/ui/components.h"
#include "platform/ui/control_events.h"
#include "platform/ui/exceptions.h"
#include "sales/U_ValoresCampos.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalhe.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheAgenteCondicoes.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProduto.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoQuantidadesSQL.h"

using nexor::db::Value;

// Builds the price-table combo on pnlTabelaPreco. It lists dsTabelaPreco by
// SEQUENCIAL_TABELA_PRECO showing DESCRICAO, and it is bound to the item's field of the same name.
// Both a change and an exit go to TrocaTabelaPreco, the change with the product re-checked and the
// exit without. Q_TabelaPreco gets its SQL only in MostraTabelaPreco.
void TF_DigitacaoPedidoDetalheProduto::CriaTabelaPreco() {
  using namespace nexor::ui;
  Q_TabelaPreco.setDatabase(Data_Base());
  Q_TabelaPreco.setName("Q_TabelaPreco");
  label(pnlTabelaPreco, "lblTabelaPreco", "Tabela Preço");
  cmbTabelaPreco = make<DbLookupComboBox>(pnlTabelaPreco, "cmbTabelaPreco");
  cmbTabelaPreco->setMinimumWidth(260);
  cmbTabelaPreco->setListSource(&dsTabelaPreco, "SEQUENCIAL_TABELA_PRECO", "DESCRICAO");
  cmbTabelaPreco->setDataSource(&Detalhe.DSQ_Item_Pedido);
  cmbTabelaPreco->setDataField("SEQUENCIAL_TABELA_PRECO");
  cmbTabelaPreco->onChange = [this] { cmbTabelaPrecoCloseUp(cmbTabelaPreco); };
  events(cmbTabelaPreco).onExit = [this](QObject* s) { return cmbTabelaPrecoExit(s); };
  static_cast<QBoxLayout*>(pnlTabelaPreco->layout())->addStretch();
}

void TF_DigitacaoPedidoDetalheProduto::MostraTabelaPreco() {
  // vSequencialTabelaPreco starts as the order's table in every case, so TrocaTabelaPreco compares
  // against it. When the setting is not 1, the panel is hidden and nothing else runs.
  vMultiTabelaAppPedido = numero(RetornaConfiguracao("MULTI_TABELA_APP_PEDIDO")) == 1;
  pnlTabelaPreco->setVisible(vMultiTabelaAppPedido);
  vSequencialTabelaPreco = numero(Pedido("SEQUENCIAL_TABELA_PRECO"));
  if (!vMultiTabelaAppPedido) return;
  // The tables the order may use, of the order's unit variation (and negotiated-quantity kind).
  const TSqlTabelaPreco tabelas = ::alimentaSqlTabelaPreco(Detalhe.CabecalhoPedido, Detalhe.ParametrosCabecalho(), "P");
  const bool porVariacao = numero(Pedido("VARIACAO_UNIDADE_VENDIDA")) == 1;
  std::string sql = SubstituiTexto(SQL_TabelasPrecoItem, "%TABELAS%", tabelas.Sql);
  // The negotiated-quantity filter and its TIPO_QTDE_NEGOCIADA parameter go together; the
  // parameter is bound only when that text has been appended.
  if (porVariacao) sql += SQL_FiltroQtdeNegociada;
  Q_TabelaPreco.close();
  Q_TabelaPreco.sql().setText(sql);
  // Each parameter that alimentaSqlTabelaPreco produced for the %TABELAS% text is bound, then the
  // unit variation.
  for (const auto& [nome, valor] : tabelas.Parametros) Q_TabelaPreco.paramByName(nome).setValue(valor);
  Q_TabelaPreco.paramByName("VARIACAO_UNIDADE_VENDIDA").setValue(Value(numero(Pedido("VARIACAO_UNIDADE_VENDIDA"))));
  if (porVariacao) Q_TabelaPreco.paramByName("TIPO_QTDE_NEGOCIADA").setValue(Pedido("TIPO_QTDE_NEGOCIADA"));
  Q_TabelaPreco.open();
  cmbTabelaPreco->reloadList();
  // Only a new item may choose its table; an existing item shows its table locked.
  cmbTabelaPreco->setEnabled(Inserindo());
  if (Inserindo()) {
    // A new item starts in the order's table.
    MainTable->fieldByName("SEQUENCIAL_TABELA_PRECO").setValue(Pedido("SEQUENCIAL_TABELA_PRECO"));
    Q_TabelaPreco.locate("SEQUENCIAL_TABELA_PRECO", Pedido("SEQUENCIAL_TABELA_PRECO"));
  } else if (!Item("SEQUENCIAL_TABELA_PRECO").isNull()) {
    Q_TabelaPreco.locate("SEQUENCIAL_TABELA_PRECO", Item("SEQUENCIAL_TABELA_PRECO"));
  }
  // Afterwards vSequencialTabelaPreco holds the combo's key, else the item's saved table, else the
  // order's table. For an order in table 3 with an item saved in table 5, it becomes 5.
  const Value escolhida = cmbTabelaPreco->keyValue();
  if (!escolhida.isNull())
    vSequencialTabelaPreco = numero(escolhida);
  else if (!Item("SEQUENCIAL_TABELA_PRECO").isNull())
    vSequencialTabelaPreco = numero(Item("SEQUENCIAL_TABELA_PRECO"));
}

void TF_DigitacaoPedidoDetalheProduto::TrocaTabelaPreco(bool ComProduto) {
  const Value tabela = cmbTabelaPreco->keyValue();
  // A close-up followed by an exit on the same table runs only once: the close-up stores the new
  // key, and the exit then finds it equal and returns.
  if (tabela.isNull() || numero(tabela) == vSequencialTabelaPreco) return;
  vSequencialTabelaPreco = numero(tabela);
  Q_TabelaPreco.locate("SEQUENCIAL_TABELA_PRECO", tabela);
  // The product is chosen again in the new table.
  MainTable->fieldByName("CODIGO_PRODUTO").clear();
  MainTable->fieldByName("NOME").clear();
  if (ComProduto) Codigo_ProdutoExit(Codigo_Produto);
  validaTabelaPrecoItem();
}

void TF_DigitacaoPedidoDetalheProduto::cmbTabelaPrecoCloseUp(QObject*) { TrocaTabelaPreco(true); }

bool TF_DigitacaoPedidoDetalheProduto::cmbTabelaPrecoExit(QObject*) {
  TrocaTabelaPreco(false);
  return true;
}

void TF_DigitacaoPedidoDetalheProduto::B_CampanhaClick(QObject*) {
  // A disabled campaign button does nothing; otherwise focus goes to the campaign edit before the
  // search opens.
  if (!B_Campanha->isEnabled()) return;
  nexor::ui::runGuarded([&] { setActiveControl(edtI_CamanhaFIFO); });
  // The guard puts back the shared search window's title "Pesquisa" on every way out, including
  // the return on a null pick and an exception from Open.
  struct Titulo {
    ~Titulo() { F_PesquisaGlobal5->setWindowTitle("Pesquisa"); }
  } titulo;
  F_PesquisaGlobal5->setWindowTitle("Pesquisa Campanha FIFO");
  const Value escolhido = F_PesquisaGlobal5->Open(SQL_PesquisaCampanha,
                                                  {{"sequencial_produto", Value(sequencial_produto)},
                                                   {"data_emissao", Pedido("DATA_EMISSAO")},
                                                   {"codigo_empresa", Pedido("CODIGO_EMPRESA")}},
                                                  1, 2, 3, pgStyle::pgWordSearch);
  // A null pick leaves the item untouched.
  if (escolhido.isNull()) return;
  // The item is put into edit only when it is neither being inserted nor already being edited. The
  // campaign edit's exit then runs as if the value had been typed.
  if (!Inserindo() && !ItemEditando()) MainTable->edit();
  MainTable->fieldByName("ID_CAMPANHA_FIFO").setValue(escolhido);
  edtI_CamanhaFIFOExit(edtI_CamanhaFIFO);
}

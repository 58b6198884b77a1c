#pragma once
// The order item form: edits the current row of the order detail's items (its MainTable is the
// detail's Q_Item_Pedido) through the record editor's protocol. It chooses and checks the product,
// finds its price in the price list and proposes the agent's commission; the detail's item events
// write the side rows inside the same save.

#include <QFrame>
#include <QLabel>
#include <string>

#include "framework/C_DetailGrid5.h"
#include "platform/db/query.h"
#include "platform/ui/buttons.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/page_control.h"
#include "sales/orders/context/U_ContextoPedido.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoRegras.h"

class TF_DigitacaoPedidoDetalhe;

class TF_DigitacaoPedidoDetalheProduto : public TF_DetailGrid5 {
  Q_OBJECT
 public:
  TF_DigitacaoPedidoDetalheProduto(TContextoPedido& Contexto, TF_DigitacaoPedidoDetalhe& Detalhe,
                                   QWidget* parent = nullptr);
  ~TF_DigitacaoPedidoDetalheProduto() override;

  TContextoPedido& Contexto;
  TF_DigitacaoPedidoDetalhe& Detalhe;

  nexor::db::Query Q_Comissao;
  nexor::db::Query Q_Parametro_Funcionario;

  // --- components ----------------------------------------------------------------------------
  nexor::ui::PageControl* PageControl1;
  QWidget *TabSheet1, *TabSheet2, *TabSheet3, *tabObs, *TabSheetExport;
  QFrame* pnlTabelaPreco;
  QFrame* pnlProduto;
  nexor::ui::DbEdit* Codigo_Produto;
  nexor::ui::SpeedButton* B_Produto;
  nexor::ui::DbLabel* DBTextNome;
  nexor::ui::DbComboBox* dbRgTipoUnidadeMedida;
  nexor::ui::DbEdit* DBEdit2;  // quantity
  nexor::ui::DbEdit* DBEdit3;  // unit price
  nexor::ui::DbEdit* DBEdit5;  // discount
  nexor::ui::DbEdit* DBEdit1;  // commission
  QLabel *Label9, *Label12;
  QLabel* lb_descricao_preco;
  QLabel* lbMedia;
  nexor::ui::DbComboBox* AdrockDBRadioGroup2;  // shipment mode: L reader, B manual
  QFrame* PnlItemPedidoCampanhaFIFO;
  nexor::ui::DbEdit* edtI_CamanhaFIFO;
  nexor::ui::SpeedButton* B_Campanha;
  nexor::ui::DbLabel* DBTextCampanha;
  QFrame* pnlProdutoCliente;
  nexor::ui::DbEdit* edtItemPedidoCliente;
  nexor::ui::DbEdit* edtCodigoProdutoCliente;
  QFrame* pnlRefaturamento;
  nexor::ui::DbEdit* edtQtdeExpedido;
  QFrame* Panel5expindireta;
  nexor::ui::DbMemo* DBMemo1;

  // --- members -------------------------------------------------------------------------------
  double vSequencialTabelaPreco = 0;
  bool vMultiTabelaAppPedido = false;
  double sequencial_produto = 0;
  bool AlteraPreco = true;
  std::string Old_produto, New_produto;
  double v_preco_tabela = 0;
  double OldComissao = 0;
  bool Gravou = false;
  double Quantidade = 0;
  int vVisualizaCriterioFat = 0;
  int situacao_alteracao = 0;

  // --- rules the item events call ------------------------------------------------------------
  double RetornaPrecoItem(const std::string& CodigoProduto);
  bool validaTabelaPrecoItem();
  bool ValidaPermissaoUsuario(double Value);
  void FocaEditAposMensagem();
  void HabilitaFormaExpedicao();

  // --- handlers ------------------------------------------------------------------------------
  void FormShow(QObject* Sender) override;
  void FormClose(QObject* Sender, nexor::ui::CloseAction& Action) override;
  void B_NovoClick(QObject* Sender) override;
  void B_GravaClick(QObject* Sender) override;
  void Codigo_ProdutoEnter(QObject* Sender);
  bool Codigo_ProdutoExit(QObject* Sender);
  void B_ProdutoClick(QObject* Sender);
  bool edtI_CamanhaFIFOExit(QObject* Sender);
  bool DBEdit1Exit(QObject* Sender);

 private:
  nexor::db::Value Pedido(const char* Campo) const;
  nexor::db::Value Item(const char* Campo) const;
  bool Inserindo() const;
  void Comissao();
  void MostraComissao();
  bool ItemEditando() const;
  void AplicaEstadoControles();
  // Whether the user has the item's shipment mode free (the sales parameter and his row).
  bool FormaExpedicaoLiberada();
  bool PedidoRefaturado();
};

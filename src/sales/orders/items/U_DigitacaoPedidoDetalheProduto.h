#pragma once
// The order item form: edits the current row of the order detail's items (its MainTable is the
// detail's Q_Item_Pedido) through the record editor's protocol. It chooses and checks the product,
// finds its price in the price list and proposes the agent's commission; the detail's item events
// write the side rows inside the same save.

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <memory>
#include <string>

#include "framework/C_DetailGrid5.h"
#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "platform/ui/buttons.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/db_radio_group.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/page_control.h"
#include "sales/orders/context/U_ContextoPedido.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoGravacaoRegras.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoRegras.h"

class TF_DigitacaoPedidoDetalhe;
class TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao;
class TF_DigitacaoPedidoDetalheProdutoExportacao;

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
  nexor::ui::DbRadioGroup* dbRgTipoUnidadeMedida;  // "U" units, "P" kilos
  nexor::ui::DbEdit* DBEdit2;                      // quantity
  nexor::ui::DbEdit* DBEdit3;                      // unit price
  nexor::ui::DbEdit* DBEdit5;                      // discount
  nexor::ui::DbEdit* DBEdit1;                      // commission
  QLabel *Label9, *Label12;
  QLabel* lb_descricao_preco;
  QLabel* lbMedia;
  nexor::ui::DbRadioGroup* AdrockDBRadioGroup2;  // shipment mode: "L" reader, "B" manual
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

  // --- quantities, units, average weight, totals, stock displays and billing criterion ---------
  nexor::db::Query Q_Estoque_venda;
  nexor::db::DataSource DSQ_Estoque_venda{&Q_Estoque_venda};
  nexor::db::Query Q_Disponibilidade;
  nexor::db::DataSource DSQ_Disponibilidade{&Q_Disponibilidade};
  QLabel* lbDescMedia = nullptr;
  QLabel *Label5 = nullptr, *Label8 = nullptr;
  nexor::ui::DbLabel *DBText5 = nullptr, *DBText3 = nullptr, *DBText4 = nullptr, *DBText12 = nullptr;
  QFrame* pnlItemPedidoQtdeAuxiliar = nullptr;
  nexor::ui::DbEdit* DBEdit10 = nullptr;
  QGroupBox *gbEstoqueVirtual = nullptr, *gbEstoqueDisponibilidade = nullptr;
  nexor::ui::SpeedButton *btnAtualizaEstoque = nullptr, *SpeedButton1 = nullptr;
  nexor::ui::DbEdit *DBEdit4 = nullptr, *DBEdit6 = nullptr, *DBEdit7 = nullptr, *DBEdit8 = nullptr;
  nexor::ui::SpeedButton *b_DescFaturamento = nullptr, *btnUnidade = nullptr;
  nexor::ui::DbLabel *DBText6 = nullptr, *DBText7 = nullptr, *DBText8 = nullptr;
  // What the last CalculaPesoMedio found; the item's save rules read them.
  double xPeso = 0, MediaPeso = 0;
  int MediaQuantidade = 0;
  // The number lbMedia shows, kept as a number so that no caption is read back.
  double MediaExibida = 0;
  // The unit code of the item's kind of sale ("KG" or "UN"), which the billing unit must differ from.
  std::string vUnidadeMedida;
  double Old_quantidade = 0, New_quantidade = 0;
  double Codigo_Almoxarifado = 0;

  void CalculaPesoMedio();
  void Valor_Total();
  void VerificaExpedicao();
  void Estoque_Vendas(const std::string& Codigo_Produto);
  // Reopens the sales quota for the item's product and campaign.
  void AbreDisponibilidade();
  void CalculaValorFaturamento();
  void AvancaProximoItem();
  void DBEdit2Enter(QObject* Sender);
  bool DBEdit2Exit(QObject* Sender);
  void dbRgTipoUnidadeMedidaClick(QObject* Sender);
  bool dbRgTipoUnidadeMedidaExit(QObject* Sender);
  bool DBEdit3Exit(QObject* Sender);
  bool DBEdit5Exit(QObject* Sender);
  void DBEdit5KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
  void btnAtualizaEstoqueClick(QObject* Sender);
  void SpeedButton1Click(QObject* Sender);
  void AdrockDBRadioGroup2Click(QObject* Sender);
  void b_DescFaturamentoClick(QObject* Sender);
  bool DBEdit4Exit(QObject* Sender);
  void btnUnidadeClick(QObject* Sender);
  bool DBEdit6Exit(QObject* Sender);
  // The item's save: a save that closes the form checks the export lines first; the unsaved
  // reservations are written in its transaction and kept when it fails; once written, the order's
  // total takes the item's change.
  void Grava() override;
  // What the item's save rules read of the form while it is open.
  std::unique_ptr<IFormularioItem> FormularioGravacao();
  // The focus after a refusal of the item's save.
  void FocaRecusa(TFocoItem Foco);

  // --- the item's price tables (several per order) and the campaign lookup --------------------
  nexor::db::Query Q_TabelaPreco;
  nexor::db::DataSource dsTabelaPreco{&Q_TabelaPreco};
  nexor::ui::DbLookupComboBox* cmbTabelaPreco = nullptr;
  void cmbTabelaPrecoCloseUp(QObject* Sender);
  bool cmbTabelaPrecoExit(QObject* Sender);
  void B_CampanhaClick(QObject* Sender);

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

  // --- shipping: criteria, sales order, slaughter market, reservations ------------------------
 public:
  nexor::db::Query Q_CriterioExpedicao;
  nexor::db::UpdateSql Upd_CriterioExpedicao;
  nexor::db::DataSource DS_CriterioExpedicao{&Q_CriterioExpedicao};
  // The item's unit quantity through its product's composition.
  nexor::db::Query Q_Peso;
  // The item's reservations as stored, with the ones chosen since it was opened: the item's save
  // writes them (Upd_*), leaving the item without saving drops them.
  nexor::db::Query Q_ReservaCaixa;
  nexor::db::UpdateSql Upd_ReservaCaixa;
  nexor::db::DataSource DS_ReservaCaixa{&Q_ReservaCaixa};
  nexor::db::Query Q_ReservaPallet;
  nexor::db::UpdateSql Upd_ReservaPallet;
  nexor::db::DataSource DS_ReservaPallet{&Q_ReservaPallet};
  QFrame *pnlPermiteCarregarProducaoDia = nullptr, *pnlDesativarValidacaoOrdemVenda = nullptr;
  nexor::ui::DbCheckBox *DBCheckBox1 = nullptr, *DBCheckBox2 = nullptr;
  QLabel *Label18 = nullptr, *Label28 = nullptr;
  nexor::ui::DbEdit *DBEdit9 = nullptr, *dbedtDestinoAbate = nullptr;
  nexor::ui::SpeedButton *b_OrdemVenda = nullptr, *btnDestinoAbate = nullptr;
  nexor::ui::DbLabel *DBText9 = nullptr, *DBText15 = nullptr;
  QRadioButton *RBDataProducao = nullptr, *RbDataValidade = nullptr;
  nexor::ui::GridView* DBGrid1 = nullptr;
  nexor::ui::SpeedButton *B_Adiciona = nullptr, *B_Altera = nullptr, *B_Exclui = nullptr;
  nexor::ui::GridView *DBGridReservaCaixas = nullptr, *DBGridResrvaPallet = nullptr;
  nexor::ui::SpeedButton *btnReservaCaixa = nullptr, *btnExcluiReservaCaixa = nullptr, *btnReservaPallet = nullptr,
                         *btnExcluiReservaPallet = nullptr;
  QLabel *lblTotalDoITemValor = nullptr, *lblFaltamValor = nullptr;
  // The saved quantity of the criterion being changed, fraction included.
  double peso_anterior = 0;
  double quantidade_pedido = 0;
  // The criterion dialog while an add, change or delete has it open.
  TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao* F_DigitacaoPedidoDetalheProdutoCriterioExpedicao = nullptr;

  void AtualizaCriterioExpedicao();
  // Reads the stored reservations again (dropping unsaved ones) and writes the counters.
  void AtualizaDadosReserva();
  // The counters from the reservations shown, unsaved ones included.
  void MostraContadoresReserva();
  // Boxes count one, pallets their reserved quantity; cancelled reservations count nothing.
  double TotalReserva() const;
  double FaltamReservar() const;
  bool ReservasPendentes() const;
  // The criterion mode of the radio buttons.
  char CriterioMarcado() const;

  void DBCheckBox2Click(QObject* Sender);
  void b_OrdemVendaClick(QObject* Sender);
  bool DBEdit9Exit(QObject* Sender);
  void btnDestinoAbateClick(QObject* Sender);
  bool dbedtDestinoAbateExit(QObject* Sender);
  void RBDataProducaoClick(QObject* Sender);
  void RbDataValidadeClick(QObject* Sender);
  void b_adicionaClick(QObject* Sender);
  void b_alteraClick(QObject* Sender);
  void B_ExcluiClick(QObject* Sender);
  void DBGrid1DblClick(QObject* Sender);
  void Q_CriterioExpedicaoAfterInsert(nexor::db::Dataset& DataSet);
  void Q_CriterioExpedicaoBeforePost(nexor::db::Dataset& DataSet);
  void Q_CriterioExpedicaoAfterPost(nexor::db::Dataset& DataSet);
  void Q_CriterioExpedicaoAfterDelete(nexor::db::Dataset& DataSet);
  void btnReservaCaixaClick(QObject* Sender);
  void btnExcluiReservaCaixaClick(QObject* Sender);
  void btnReservaPalletClick(QObject* Sender);
  void btnExcluiReservaPalletClick(QObject* Sender);

  // --- export lines (indirect export) -----------------------------------------------------------
  nexor::db::Query Q_ItemPedidoExportacao;
  nexor::db::UpdateSql Upd_ItemPedidoExportacao;
  nexor::db::DataSource DS_ItemPedidoExportacao{&Q_ItemPedidoExportacao};
  std::unique_ptr<TF_DigitacaoPedidoDetalheProdutoExportacao> F_DigitacaoPedidoDetalheProdutoExportacao;
  nexor::ui::DbLabel* DBTextProdExpo = nullptr;
  nexor::ui::DbEdit* DBEditdrAWN = nullptr;
  QLabel *lblpesoexpr = nullptr, *lblQuantExpt = nullptr;
  QGroupBox* GroupBoxExp = nullptr;
  nexor::ui::GridView* cxGridExportacao = nullptr;
  nexor::ui::SpeedButton *btnincluiNEEXP = nullptr, *btnAlteraItemExp = nullptr, *btnexcluiItemExp = nullptr;

  void ConfiguraAbaExportacao();
  // Refuses (message, focus, abort) while the lines do not add up to the item's quantity.
  void validaQuantidadeExpIndireta();
  // The item's average weight for its export lines, 0 when unknown.
  double PesoMedioExportacao();
  void PageControl1Change(QObject* Sender);
  void btnincluiNEEXPClick(QObject* Sender);
  void btnAlteraItemExpClick(QObject* Sender);
  void btnexcluiItemExpClick(QObject* Sender);
  void Q_ItemPedidoExportacaoAfterInsert(nexor::db::Dataset& DataSet);
  void Q_ItemPedidoExportacaoBeforePost(nexor::db::Dataset& DataSet);
  void Q_ItemPedidoExportacaoAfterOpen(nexor::db::Dataset& DataSet);
  void FormActivate(QObject* Sender) override;

 private:
  void CriaCriterioExpedicao();
  void CriaExportacao();
  // The show's steps for the two pages, after the order's control states.
  void MostraExpedicaoExportacao();
  void MostraDestinoAbate(bool Visivel);
  void HabilitaOrdemVenda();
  void ColunasCriterio();
  // Saves the item under edit and puts it back into editing: its child rows need it stored.
  void GravaItemAntesDeFilho();
  void GravaReservas();
  // Before the base close: a close with only unsaved reservations asks as a changed item does; one
  // with nothing to save but unbalanced export lines says so and lets the person leave. False
  // keeps the form open.
  bool FechaExpedicaoExportacao(nexor::ui::CloseAction& Action);
  bool ExportacaoVisivel() const;
  // The refusal of the indirect-export check; empty when the lines add up or the check does not apply.
  std::string MensagemExportacao();
  bool FechandoItem = false;
  // After a failed save: the guard down and the commercial stock display refreshed.
  void RecusaGravacao();
  // The new item's product is a material of type "S": its shipment mode stays locked on "B".
  bool materialSemLeitura_ = false;
  // --- quantities and stock -----------------------------------------------------------------
  void CriaQuantidades(QFrame* Valores, QFrame* Informacoes);
  // The quantity controls' events, once every control exists.
  void LigaQuantidades();
  // What the show does for the quantities and the stock displays.
  void MostraQuantidades();
  // The stock displays the item shows.
  void MostraEstoque();
  // The price the quantity exit asks for again.
  void PrecoPelaQuantidade();
  // An advance to the next item is queued: the one that runs saves once.
  bool avancoPendente_ = false;
  // A save is running: a queued advance that a message box lets run does not save again.
  bool gravando_ = false;
  // --- price tables -------------------------------------------------------------------------
  void CriaTabelaPreco();
  // The price table and vSequencialTabelaPreco as the show sets them.
  void MostraTabelaPreco();
  // The table the item takes from the combo: product exit again, then the table's checks.
  void TrocaTabelaPreco(bool ComProduto);
};

// What an item's delete takes along besides the item: its criteria and reservations. Runs on the
// session, inside the caller's transaction.
void ExcluiExpedicaoItem(const nexor::db::Value& SequencialItemPedido);

#pragma once
// The order detail: the modal editor of one sales order. It has no header dataset of its own: the
// header controls edit the list's order record and the observation memos the list's observations
// record, both reached through the editing context. It owns the order's items, and registers
// itself in the context as the detail the list's header rules read while it lives.

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/U_DataModule_Library.h"
#include "framework/C_DetailGrid5.h"
#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "platform/ui/banded_view.h"
#include "platform/ui/buttons.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/page_control.h"
#include "sales/orders/context/U_ContextoPedido.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheCabecalhoRegras.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheCreditoRegras.h"

class TF_DigitacaoPedidoDetalheProduto;
class TF_LiberacaoPreco;

class TF_DigitacaoPedidoDetalhe : public TF_DetailGrid5, public IDetalhePedido {
  Q_OBJECT
 public:
  TF_DigitacaoPedidoDetalhe(TContextoPedido& Contexto, QWidget* parent = nullptr);
  ~TF_DigitacaoPedidoDetalhe() override;

  TContextoPedido& Contexto;

  // --- datasets ------------------------------------------------------------------------------
  nexor::db::Query Q_Item_Pedido_;
  nexor::db::UpdateSql UpdQ_Item_Pedido;
  nexor::db::DataSource DSQ_Item_Pedido;
  nexor::db::Query Q_Peso;
  // The price list of one product for the order (abrePrecoTabela).
  nexor::db::Query Q_PPL_TABELA_PRECO;
  nexor::db::Query Q_LocalEntrega_;
  nexor::db::DataSource DS_Observacoes;
  nexor::db::DataSource DS_Empresa;
  nexor::db::Query Q_HistoricoReentrega;
  nexor::db::DataSource DSQ_HistoricoReentrega;
  nexor::db::Query Q_ItemComissao;
  nexor::db::DataSource DSQ_ItemComissao;

  // --- toolbar and header --------------------------------------------------------------------
  nexor::ui::SpeedButton* B_FecharPedido;
  QFrame* Panel_Abaixo_DbEdits;
  nexor::ui::DbEdit* DBNumeroPedido;
  nexor::ui::DbEdit* DBSituacaoPed;
  nexor::ui::DbLabel* DBRazaoSocial;
  nexor::ui::DbEdit* DBDataEmissao;
  nexor::ui::DbEdit* DBRegiaoVenda;
  nexor::ui::DbEdit* DBCriacao;
  nexor::ui::DbEdit* DBEdit4;
  nexor::ui::SpeedButton* B_Cliente;
  nexor::ui::DbEdit* DBNomeCliente;
  nexor::ui::DbEdit* DBEdit1;
  nexor::ui::SpeedButton* b_representante;
  nexor::ui::DbEdit* DBNomeRepresentante;
  QFrame* Panel_EquipeVenda;
  nexor::ui::DbEdit* dbEquipeVenda;
  QFrame* Panel_Secao;
  nexor::ui::DbEdit* DBEdit9;
  nexor::ui::DbEdit* DBEdit3;
  nexor::ui::SpeedButton* B_Categoria;
  nexor::ui::DbEdit* DBEdit5;
  nexor::ui::SpeedButton* B_TabelaPreco;
  nexor::ui::DbEdit* DBEdit6;
  nexor::ui::SpeedButton* B_CondicaoPagamento;
  nexor::ui::DbEdit* DBEdit11;
  nexor::ui::SpeedButton* B_EspecieCobranca;
  QFrame* pnlNotaDevolucao;
  nexor::ui::DbEdit* DBNotaDevolucao;
  QFrame* pnlDataEntrega;
  QCheckBox* CheckBox1;
  nexor::ui::DbDateEdit* AdrockDBDateTimeEdit1;

  // --- pages ---------------------------------------------------------------------------------
  nexor::ui::PageControl* PageControl1;
  QWidget* Tab_Produto;
  nexor::ui::DbDateEdit* DBDataEmbarque;
  QCheckBox* ckbDistribuicaoRede;
  nexor::ui::GridView* GridItens;
  nexor::ui::SpeedButton* B_Adiciona;
  nexor::ui::SpeedButton* B_Altera;
  nexor::ui::SpeedButton* B_Exclui;
  nexor::ui::SpeedButton* btnListaCortesProdutos;
  nexor::ui::SpeedButton* btnCortarProdutoPedido;
  nexor::ui::SpeedButton* btnLiberarPrecoVenda;
  QFrame* Panel2;
  QFrame* pnlMensagemGrid;
  QLabel* lblPesoTotal;
  QWidget* TabSheet1;
  QWidget* Tab_LocalEntrega;
  QFrame* pnlOrdem;
  nexor::ui::DbEdit* DBOrdemCarregamento;
  nexor::ui::DbEdit* DBPedidoCliente;
  nexor::ui::DbEdit* DBObsCont;
  QFrame* pnlNumeroReservado;
  nexor::ui::PageControl* PageControlEntrega;
  QWidget* TabLocal;
  QWidget* TabHistoricoReentrega;
  nexor::ui::GridView* cxGridHistoricoReentrega;
  QWidget* TabFretes;
  nexor::ui::DbCheckBox* chkCobrarFrete;
  QLabel* lblValorFrete;
  nexor::ui::DbCurrencyEdit* edtValorFrete;
  QWidget* Tab_Exp;
  QWidget* tabRemessaContaOrdem;
  QWidget* tabDistribuicaoRede;
  QWidget* tabComissao;
  nexor::ui::GridView* cxGridComissao;

  // --- right-hand side -----------------------------------------------------------------------
  QGroupBox* gbSituacaoCliente;
  QLabel* Label20;
  nexor::ui::SpeedButton* B_SolicitaCredito;
  QFrame* pnlSituacaoPagamento;
  QGroupBox* gbConsultaSefaz;
  QLabel* txtSituacaoConsultaSefaz;
  nexor::ui::SpeedButton* btnHabilitaPedido;
  QFrame* pnlObservacoes;
  QGroupBox* gbObservacaoPedido;
  QGroupBox* gbObservacaoCorpoNota;
  QGroupBox* gbObservacaoExpedicao;
  QGroupBox* gbObservacaoFaturamento;
  nexor::ui::DbMemo* MemoObservacaoPedido;
  nexor::ui::DbMemo* MemoObservacaoCorpoNota;
  nexor::ui::DbMemo* MemoObservacao;
  nexor::ui::DbMemo* MemoObservacaoNota;

  // --- form state ----------------------------------------------------------------------------
  bool sair = true;
  bool GravandoPedido = false, FechandoPedido = false;
  bool permiteFechar = false;
  bool exibeMensagem = false;
  bool Agente_OK = false, Cliente_OK = false, Categoria_OK = false, TabelaPreco_OK = false,
       CondicaoPagamento_OK = false, EspeciePagamento_OK = false, Secao_OK = false;
  bool NotaDevolucao_Ok = false, QuantidadePrevista_OK = false, DataEntrega_OK = false;
  int especie_pagamento_cliente = 0;
  bool vRepresentanteDigitando = false;
  double vCodigoRepresentanteConectado = 0;
  std::string vTipoRepresentante;
  double vcodClienteAntigo = 0;
  std::string vUf_Cliente;
  int vFiltroCategoriaVenda = 0;
  std::string vFiltro_digitacao_pedido;
  std::string vCota_Estoque_Segmentar;
  int limite_itens_pedido = 0;
  double vUtilizaReplicacaoDados = 0;
  double vUtilizaLimiteCreditoRpl = 0;
  bool vExecutouAtualizacaoLimiteCredCliente = false;
  double v_codigo_pais_empresa = 0, v_total_itens_nota = 0;
  int vExigeInfPedidoCompraXML = 0, vExigeInfQtdeAuxiliar = 0;
  bool vPERMITE_LIBERAR_PRECO_VENDA = false;
  bool vValidarCotaEstoqueComercial = false;
  bool v_gerado_automatico_ordem_transferencia = false;
  int qtd_item_expedido = 0;
  bool modifica_item = false, inseriu = false;
  double promocional_ate = 0, especial_ate = 0, financeiro_ate = 0;
  bool realiza_consulta = false;
  // --- items ---------------------------------------------------------------------------------
  double old_sequencial_produto = 0;
  // Product line of the last product chosen in the item form; feeds the price list.
  double sequencial_linha = 0;
  // The user may alter the order (the close and reopen rules set it).
  bool alterarPedido = true;
  // The item form while the detail keeps it.
  std::unique_ptr<TF_DigitacaoPedidoDetalheProduto> F_DigitacaoPedidoDetalheProduto;
  // How many times the activation body ran in this session (once, after the show).
  int Ativacoes = 0;

  // --- operations ----------------------------------------------------------------------------
  void ValidaPedidoMinimo();
  void HabilitaDataEntrega();
  void VerificaOrdemTransferencia(double SequencialPedido);
  void BloqueiaPedidoOrdemTransferencia();
  void ExibeNumeracaoReservada();
  // A derived order whose invoice is not an authorised outbound document yet.
  bool notaPedidoOrigemNaoAutorizada() const;
  // The code of the agent's one sales team among the connected user's teams; empty when none or
  // several (agent 0: any agent).
  std::string buscaEquipeVendaAgente(double CodigoRepresentante);
  // The customer purchase-order check: refuses when the customer demands its order number.
  bool validaPedidoCliente();
  // An order that reached a load manifest while open is closed when the form saves or closes.
  void ValidaFecharAutomatico();
  // Fires the item entry once every header field of a new order was validated.
  void VerificaCabecalhoCompleto(bool ExigeSecao = false);
  // The items' total value, as the minimum-value check compares it.
  double VALOR_TOTAL_GERAL_PEDIDO() const;

  // The save: header, observations, items and a pending occurrence row in one transaction.
  void Grava() override;

  // --- handlers ------------------------------------------------------------------------------
  void FormShow(QObject* Sender) override;
  void FormActivate(QObject* Sender) override;
  bool FormCloseQuery(QObject* Sender);
  void FormClose(QObject* Sender, nexor::ui::CloseAction& Action) override;
  void B_GravaClick(QObject* Sender) override;
  void PageControl1Change(QObject* Sender);
  void btnHabilitaPedidoClick(QObject* Sender);
  void CheckBox1Click(QObject* Sender);
  void AdrockDBDateTimeEdit1Enter(QObject* Sender);
  bool AdrockDBDateTimeEdit1Exit(QObject* Sender);
  void B_AdicionaClick(QObject* Sender);
  void B_FecharPedidoClick(QObject* Sender);
  void Q_HistoricoReentregaBeforeOpen(nexor::db::Dataset& DataSet);
  void Q_ItemComissaoAfterOpen(nexor::db::Dataset& DataSet);

  // The close and reopen sequences of the order (validation block, closing, reopening) belong to
  // the close section; the close button stays disabled until they are set.
  std::function<void()> fechaPedido, reabrePedido;

  void B_AlteraClick(QObject* Sender);
  void B_ExcluiClick(QObject* Sender);

  // --- items ---------------------------------------------------------------------------------
  void Q_Item_PedidoBeforeOpen(nexor::db::Dataset& DataSet);
  void Q_Item_PedidoAfterOpen(nexor::db::Dataset& DataSet);
  void Q_Item_PedidoBeforeInsert(nexor::db::Dataset& DataSet);
  void Q_Item_PedidoAfterInsert(nexor::db::Dataset& DataSet);
  void Q_Item_PedidoAfterPost(nexor::db::Dataset& DataSet);
  void Q_Item_PedidoBeforeDelete(nexor::db::Dataset& DataSet);
  void Q_Item_PedidoAfterDelete(nexor::db::Dataset& DataSet);
  void Q_Item_PedidoAfterScroll(nexor::db::Dataset& DataSet);
  void Q_PesoAfterOpen(nexor::db::Dataset& DataSet);
  void cxGridItensDBTVDblClick(QObject* Sender);
  // Binds the fifteen arguments of the price list and opens it.
  void abrePrecoTabela(const nexor::db::Value& TabelaPreco, const nexor::db::Value& Produto,
                       const nexor::db::Value& Empresa, const nexor::db::Value& Cliente,
                       const nexor::db::Value& CondicaoPagamento, const nexor::db::Value& Data,
                       const nexor::db::Value& Linha, const nexor::db::Value& Regiao,
                       const nexor::db::Value& Representante, const nexor::db::Value& EspecieCobranca,
                       const nexor::db::Value& Secao, double Peso, double QuantidadePrevista,
                       const nexor::db::Value& ItemPedido, const nexor::db::Value& CampanhaFIFO);
  // Fills the minimum-price column of every row (display only).
  void atualizaPrecoMinimoGrid();
  // What an item's save writes besides the item, inside the save's transaction.
  void GravaComplementoItem();
  // Deletes the current item with its export line and distribution row, and saves the lowered
  // header total, all in one transaction.
  void ExcluiItem();

  // --- header fields: customer, agent and terms, section, port, remittance, return invoice ------
  nexor::ui::SpeedButton* b_EquipeVenda = nullptr;
  nexor::ui::SpeedButton* b_secao = nullptr;
  nexor::ui::SpeedButton* b_nota_dev = nullptr;
  nexor::ui::DbEdit* DBEdit14 = nullptr;
  nexor::ui::SpeedButton* b_porto = nullptr;
  nexor::ui::DbEdit* DBEdit15 = nullptr;
  nexor::ui::SpeedButton* SpeedButton4 = nullptr;
  // The delivery place: the customer's own address or another of its places.
  nexor::db::DataSource DS_LocalEntrega{&Q_LocalEntrega_};
  QCheckBox* check_enderecoprincipal = nullptr;
  QCheckBox* check_outro = nullptr;
  nexor::ui::DbLookupComboBox* DBLookupComboBox2 = nullptr;
  nexor::ui::SpeedButton* B_Local_Entrega = nullptr;
  QLabel *lblBairroLocal = nullptr, *lblCidadeLocal = nullptr, *lblCepLocal = nullptr, *lblUfLocal = nullptr;
  double vcodClienteNovo = 0;
  int especie_pagamento_cliente_padrao = 0;
  bool necessitaAprovacao = false;
  // The header as the header rules see it: the list's order record.
  TCabecalhoDataset CabecalhoPedido{[this]() -> nexor::db::Dataset* { return MainTable; }};
  TParametrosCabecalho ParametrosCabecalho() const;

  void B_ClienteClick(QObject* Sender);
  void DBEdit4Enter(QObject* Sender);
  void DBEdit4Exit(QObject* Sender);
  void PreencheClienteAgente();
  void b_representanteClick(QObject* Sender);
  void DBEdit1Exit(QObject* Sender);
  void b_EquipeVendaClick(QObject* Sender);
  void dbEquipeVendaExit(QObject* Sender);
  void B_CategoriaClick(QObject* Sender);
  void DBEdit3Exit(QObject* Sender);
  void B_TabelaPrecoClick(QObject* Sender);
  void DBEdit5Exit(QObject* Sender);
  void B_CondicaoPagamentoClick(QObject* Sender);
  void DBEdit6Exit(QObject* Sender);
  void HabilitaCondicaoPagamento();
  void B_EspeciePagamentoClick(QObject* Sender);
  void DBEdit11Exit(QObject* Sender);
  void b_secaoClick(QObject* Sender);
  void DBEdit9Exit(QObject* Sender);
  void b_portoClick(QObject* Sender);
  void DBEdit14Exit(QObject* Sender);
  void SpeedButton4Click(QObject* Sender);
  void DBEdit15Exit(QObject* Sender);
  void b_nota_devClick(QObject* Sender);
  void DBNotaDevolucaoExit(QObject* Sender);
  void DBEdit12Exit(QObject* Sender);
  void check_enderecoprincipalClick(QObject* Sender);
  void check_outroClick(QObject* Sender);
  void DBLookupComboBox2Exit(QObject* Sender);
  void B_Local_EntregaClick(QObject* Sender);
  // Q_LocalEntrega for the header's customer: one place (or 0, every place), with the place's
  // texts (LocalEntrega 1) or without (0).
  void ReabreLocalEntrega(const nexor::db::Value& Sequencial, int LocalEntrega);
  // The chosen place's district, city, postal code and state, or nothing.
  void MostraLocalEntrega();
  // The header's place as the show and the customer exit set it.
  void IniciaLocalEntrega();
  void ConfiguraAbasCategoria();
  void Visualiza_Descontos();
  void ValidaIndiceDolar();
  // The header-complete trigger as the header fields fire it.
  void GatilhoCabecalho(bool ExigeSecao = false);
  bool validandoCliente_ = false;
  // The show's customer of an existing order: its sections, purchase-order rule and limit label.
  void MostraClientePedido();
  // The company's default charging species (id_especie_cobranca_padrao of the sales parameters).
  nexor::db::Value EspeciePadraoEmpresa() const;
  // The first header field a new order still needs, in the order the header is filled; the form
  // itself when the header is incomplete but no such field can take the focus; null when complete.
  QWidget* CampoIncompleto() const;
  // An exit runs because the user moved the focus (not because code called it).
  bool saidaDoUsuario_ = false;
  // The item grid's "Nº Itens" and "Preço Mínimo" for a table that varies by the unit sold.
  void MostraColunasVariacao();
  // Whether the company prices its items by table (UTILIZA_TABELA_PRECO); false when it cannot tell.
  bool ValidaTabelaPreco() const;

  // --- IDetalhePedido ------------------------------------------------------------------------
  std::string Texto(const std::string& Componente) const override;
  nexor::db::Value Data(const std::string& Componente) const override;
  bool Marcado(const std::string& Componente) const override;
  bool Visivel(const std::string& Componente) const override;
  nexor::db::Value Valor(const std::string& Nome) const override;
  nexor::db::Dataset& Q_LocalEntrega() override { return Q_LocalEntrega_; }
  nexor::db::Dataset& Q_Item_Pedido() override { return Q_Item_Pedido_; }
  void DefineSituacaoConsultaSefaz(const std::string& Texto) override;
  void HabilitaPedido(bool Habilitado) override;
  void DefineCategoriaOK(bool OK) override { Categoria_OK = OK; }
  void HabilitaAgente() override { DBEdit1->setEnabled(true); }
  void DefineRealizaConsulta(bool Realiza) override { realiza_consulta = Realiza; }

  // --- credit figures and limits, defaults and freight, status and form state -------------------
  // The customer's credit: Q_Cliente, Q_Credito_Cliente, Q_Pedidos_Dia and the checks.
  TCreditoCliente Credito{CabecalhoPedido};
  nexor::db::DataSource DS_Credito_Cliente{&Credito.Q_Credito_Cliente};
  nexor::db::Query Q_LogoAnaliseCredito;
  nexor::db::Query Q_ModalidadePadrao;
  nexor::db::DataSource DS_ModalidadePadrao{&Q_ModalidadePadrao};
  nexor::db::Query Q_BuscaSituacao;
  // The figures, customer column ("C") and network column ("R").
  QLabel *dbLimiteCreditoC = nullptr, *dbLimiteCreditoR = nullptr, *dbTolLimiteCreditoC = nullptr,
         *dbTolLimiteCreditoR = nullptr, *dbDebitoC = nullptr, *dbDebitoR = nullptr, *dbPedPendenteC = nullptr,
         *dbPedPendenteR = nullptr, *dbSaldoC = nullptr, *dbSaldoR = nullptr, *dbLimitePedidoC = nullptr,
         *dbLimitePedidoR = nullptr, *dbSituacaoCliente = nullptr, *dbVencimentos = nullptr;
  QLabel* lblColunaRede = nullptr;
  QFrame* pnlVencimentos = nullptr;
  nexor::ui::DbLabel* dbMinimoParcela = nullptr;
  QFrame* pnlSituacao = nullptr;
  nexor::ui::SpeedButton* btnAtualizaLimiteCredito = nullptr;
  QFrame* pnlLogoAnaliseCredito = nullptr;
  QLabel* imgFoto = nullptr;
  QPlainTextEdit* dbObsAtualizacaoLimiteCredito = nullptr;
  nexor::ui::DbLookupComboBox* dblkModalidadeFrete = nullptr;

  void AtualizaCreditoCliente() override;
  void ExibeLimitesRede();
  // What a customer brings once chosen: its freight default (when it changed), its credit figures
  // and the network columns.
  void AplicaClienteNoCredito();
  void AjustaPainelSituacaoCliente();
  void Q_Credito_ClienteAfterOpen(nexor::db::Dataset& DataSet);
  void btnAtualizaLimiteCreditoClick(QObject* Sender);
  void B_SolicitaCreditoClick(QObject* Sender);
  double buscaEspecieCobrancaPadrao(double codigoEmpresa, double codigoCliente, double codigoCategoria,
                                    double sequencialCondicaoPagamento);
  void modalidadeFretePadrao();
  void dblkModalidadeFreteCloseUp(QObject* Sender);
  void cxDBCheckBox1PropertiesChange(QObject* Sender);
  void AdrockDBDateTimeEdit1PropertiesChange(QObject* Sender);
  void atualizaSituacao();
  void atualizaCorSituacaoPedido();
  void habilitaEdicaoPedido();
  void ajustaPaineisCabecalho();
  // What the show does for these sections: the credit panel, the freight and the status.
  void MostraCreditoSituacao();

  bool UltrapassouLimiteCredito(double valorPendente, bool atualizaItem) override;
  bool UltrapassouLimitePedido(double valorPendente) override;
  bool UltrapassouLimiteDia(double valorPendente) override;
  bool ativaConsultaSEFAZ(double categoriaPedido) override;
  // The registry-check group, shown for a category that checks.
  void MostraConsultaSefaz();
  bool Habilitado(const std::string& Componente) const override;
  void Foca(const std::vector<std::string>& Componentes) override;
  void MostraPagina(const std::string& Pagina) override;
  void HabilitaCampo(const std::string& Campo, bool Habilitado) override;
  void Marca(const std::string& Componente, bool Marcado) override;
  // The distribution grid's store columns made editable or read-only, once that grid exists.
  std::function<void(bool Editaveis)> LojasEditaveis;

 private:
  struct TSincronizaCredito;
  struct TReabreAposCorte;
  struct TControleTravado {
    QPointer<QWidget> Controle;
    bool Anterior = false;  // enabled, or for an edit read-only
  };
  void CriaCredito();
  std::vector<QLabel*> figurasCredito() const;
  // Locks every control of the form (edits read-only) and gives back exactly what it locked.
  void TravaFormulario(bool Trava);
  std::vector<TControleTravado> travados_;
  bool formularioTravado_ = false;

 public:
  // --- store-network distribution (page "Distribuição Rede") ---------------------------------
  nexor::db::Query Q_ItemDistribuicaoRede{Data_Base()};
  nexor::db::UpdateSql UPD_ItemDistribuicaoRede;
  nexor::db::Query Q_LocalizaColuna{Data_Base()};
  QFrame* pnlTopDistribuicaoRede = nullptr;
  nexor::ui::SpeedButton* btnDestinos = nullptr;
  nexor::ui::BandedView* cxGridDistribuicaoRede = nullptr;
  void CriaDistribuicaoRede();
  // Opens the items' distribution for the order (the page shows it while the order is distributed).
  void AbreItemDistribuicaoRede();
  void atualizaGradeDistribuicao();
  void geraLinhasDistribuicao();
  double calculaTotalDistribuido(const std::string& novoValor, int coluna);
  void btnDestinosClick(QObject* Sender);
  void ckbDistribuicaoRedeClick(QObject* Sender);
  void Q_ItemDistribuicaoRedeAfterOpen(nexor::db::Dataset& DataSet);
  void Q_ItemDistribuicaoRedeBeforePost(nexor::db::Dataset& DataSet);
  void Q_ItemDistribuicaoRedeAfterPost(nexor::db::Dataset& DataSet);
  // The validation of quantity column n (the fifty columns differ in nothing else).
  bool cxGridDistribuicaoRedeDBBTVQUANTIDADE_PropertiesValidate(int n, const QString& DisplayValue, QString& ErrorText);
  // A row being edited is posted (leaving the grid, saving and closing the order).
  void PostaDistribuicaoRede();
  // --- cuts and credit-limit requests --------------------------------------------------------
  void btnListaCortesProdutosClick(QObject* Sender);
  void btnCortarProdutoPedidoClick(QObject* Sender);
  // --- payment link, payment situation and price release (U_DigitacaoPedidoDetalhePagamento,
  // U_DigitacaoPedidoDetalheLiberacaoPreco) -------------------------------------------------------
  nexor::db::Query Q_EspecieCobranca;
  nexor::db::Query Q_LiberacaoPreco;
  QLabel* lblSituacaoPagamento = nullptr;
  nexor::ui::DbEdit* DBSituacaoPagamento = nullptr;
  nexor::ui::SpeedButton* btnSituacaoPagamento = nullptr;
  // The hidden price release list, from the detail's creation to its destruction.
  TF_LiberacaoPreco* F_LiberacaoPreco = nullptr;
  // Creates (or, while it awaits payment, updates) the card-payment link of an order charged by
  // this checkout's card species, after storing the header; raises "Erro ao comunicar com a Cielo"
  // and the checkout's text on failure. The close sequence calls it just before closing. True when
  // the acquirer was called.
  bool GeraSuperLinkCartao();
  // Deletes the order's link; refused once the pre-authorisation request was sent. Always false.
  bool ExcluiSuperLinkCartao();
  // Asks the acquirer for the payments made through the order's link and shows the status they
  // give; false when the order has no link of this checkout.
  bool ConsultaSuperLinkCartao();
  void btnSituacaoPagamentoClick(QObject* Sender);
  // Price release of the current item through the hidden list's record editor.
  void btnLiberarPrecoVendaClick(QObject* Sender);
  // The card status the checkout stored, shown on the header while it is being edited.
  void AtualizaSituacaoPagamento();
  void CriaPagamento();
  void CriaLiberacaoPreco();

  // --- adding and changing items: the item cycle, the negotiated mix, the item's save ----------
  QGroupBox* gbQtdeNegociadaMixProduto = nullptr;
  nexor::ui::DbEdit* edtQuantidadePrevista = nullptr;
  nexor::ui::DbLabel* DBTextRestanteMix = nullptr;
  nexor::ui::SpeedButton* btnCalcular = nullptr;
  QMenu* PopupMenu5 = nullptr;
  nexor::ui::MenuItem *Adiciona2 = nullptr, *Exclui2 = nullptr, *Modifica2 = nullptr;
  nexor::ui::MenuItem *ListadeCortesdeProdutos1 = nullptr, *CortarProduto1 = nullptr;
  void atualizaControlesMixProduto();
  bool edtQuantidadePrevistaExit(QObject* Sender);
  void btnCalcularClick(QObject* Sender);
  // False, after telling the user, when the item has shipped batches.
  bool verificaItemEmExpedicao(const std::string& Descricao, double Item);
  // The item's save rules.
  void Q_Item_PedidoBeforePost(nexor::db::Dataset& DataSet);
  // The item the last post accepted is written: the order's total takes its change (once), the
  // weight, payment condition and credit follow, and the stock notice shows.
  void ItemGravado();
  // The save of the item the last post accepted failed: nothing of it counts.
  void DescartaItemPendente();

  // --- saving, closing and reopening the order (U_DigitacaoPedidoDetalheFechamento) ------------
  void B_NovoClick(QObject* Sender) override;
  void B_SairClick(QObject* Sender) override;
  // Other orders were made from this one by the store-network distribution.
  bool possuiPedidosDistribuicao();
  // alterarPedido from the header as it now is.
  void atualizaAlterarPedido();
  // Whether the form holds anything for the order that the database does not: pending rows, the
  // remarks, or a header column the user changed (columns the form computes, and stored columns
  // equal to what is stored, do not count).
  bool CabecalhoComAlteracoes();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void CriaCabecalho();
  void CriaItens();
  void CriaDescontos();
  void CriaEntrega();
  void CriaPaginasComplementares();
  void CriaFinanceiro();
  void CriaObservacoes();
  void DispoePaineis();
  // The cut and credit-request buttons' handlers.
  void LigaCortesCredito();
  void CriaCamposCabecalho();
  void AtivaPedido();
  void gravaObservacoesPedido(bool Excluindo);
  // Deletes every item of the order after the user gave up a below-minimum order at closing.
  void ExcluiItensPedido();
  nexor::db::Value Cabecalho(const char* Campo) const;
  double ParametroVenda(const char* Campo) const;
  void ReabreItens();
  // Whether the header is being edited or inserted.
  bool CabecalhoEditando() const;

  std::unique_ptr<TRegistroDetalhePedido> registro_;
  // The occurrence row the next save writes inside its transaction (enabling without registry).
  struct TOcorrencia {
    std::string Historico;
    nexor::db::Value CodigoCliente;
  };
  std::optional<TOcorrencia> ocorrenciaPendente_;
  bool mostrado_ = false;
  // The minimum-price refresh walks the rows: the item buttons follow the row the user is on.
  bool atualizandoPrecoMinimo_ = false;
  // --- adding and changing items ----------------------------------------------------------------
  void CriaAdicaoItens();
  // One item form for one click: created, given to Corpo, freed, and the items read again, also on
  // error; a click while a cycle runs does nothing.
  void CicloItem(const std::function<void()>& Corpo);
  // Customer and agent are locked while the order has items.
  void TravaClienteAgente();
  // The header saved before an item changes, then back in edit; with SeAlteravel its changes are
  // cancelled instead when the order may no longer change.
  void GravaCabecalhoItem(bool ModificaItem, bool SeAlteravel);
  bool AvisoEstoqueItem() const;
  bool cicloItem_ = false;
  std::optional<double> totalItemPendente_;
  bool avisoEstoquePendente_ = false;
  double quantidadeAntigaItem_ = 0;
  // --- saving, closing and reopening ------------------------------------------------------------
  void CriaFechamento();
  void executaFechamento();
  void executaReabertura();
  // "Fechar o pedido?" when saving an order the close button could close; true on Yes.
  bool perguntaFechamento();
  // What became of the distribution of an order just closed: waiting for approval, or generated.
  void avisaDistribuicaoFechada();
  // The header takes the close state that the blocks stored.
  void sincronizaSituacaoGravada(const nexor::db::Query& Gravado);
};

// Installs the detail as the one the order list creates.
void InstalaDetalhePedido();

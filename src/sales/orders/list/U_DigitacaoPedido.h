#pragma once
// The sales order list: the orders of one company for a period, each with its items under it,
// coloured by status, filtered by the bar above the grid; it creates and changes orders through
// the order detail, cancels and moves them, and owns the order-editing context that every order
// form reads.

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/C_DetailGrid5.h"
#include "framework/C_EntryGrid5.h"
#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "platform/ui/banded_view.h"
#include "platform/ui/buttons.h"
#include "platform/ui/db_controls.h"
#include "sales/orders/context/U_ContextoPedido.h"
#include "sales/orders/list/U_DigitacaoPedidoRegras.h"

class TF_DigitacaoPedido;
class TF_SEFAZ;

// The order detail and the list's cancel and move dialogs, as the list creates them; their units
// install the makers. The detail registers itself in the list's context while it lives.
using TCriaDetalhePedido = std::function<std::unique_ptr<TF_DetailGrid5>(TF_DigitacaoPedido& Lista)>;
void DefineCriaDetalhePedido(TCriaDetalhePedido Cria);
// Shows the dialog modally for the order; the list frees it afterwards.
using TMostraDialogoPedido = std::function<void(TF_DigitacaoPedido& Lista, double SequencialPedido)>;
void DefineCancelamentoPedido(TMostraDialogoPedido Mostra);
void DefineMoverPedido(TMostraDialogoPedido Mostra);
// The print dialog of the ticked orders, as the list's "&Imprime" shows it.
using TImprimePedidos = std::function<void(TF_DigitacaoPedido& Lista)>;
void DefineImpressaoPedidos(TImprimePedidos Imprime);

// The route-planner rows of an order; both 0 when it was never sent.
struct TRetornoPedido {
  int idRoteirizador = 0;
  int idRoteirizadorPedido = 0;
};

class TF_DigitacaoPedido : public TF_EntryGrid5, public IListaPedidoRomaneio {
  Q_OBJECT
 public:
  explicit TF_DigitacaoPedido(QWidget* parent = nullptr);
  ~TF_DigitacaoPedido() override;

  // What the order forms share; its datasets are this list's.
  TContextoPedido Contexto;

  // --- datasets ----------------------------------------------------------------------------
  nexor::db::Query Q_ItemPedido;
  nexor::db::DataSource DS_ItemPedido;
  nexor::db::Query Q_Empresa;
  nexor::db::DataSource DS_Empresa;
  nexor::db::Query Q_Parametros;
  nexor::db::Query Q_VerificaPermissao;
  nexor::db::Query Q_Funcionario;
  nexor::db::Query Q_Observacoes;
  nexor::db::UpdateSql UPD_Observacoes;

  // The list's own taxpayer-registry lookup, from creation to destruction.
  TF_SEFAZ* F_SEFAZ() const { return F_SEFAZ_.get(); }

  // --- filter bar ----------------------------------------------------------------------------
  nexor::ui::DbLookupComboBox* ComboEmpresa;
  QComboBox* ComboTipoData;
  QLabel* lbPeriodo;
  QComboBox* ComboPeriodo;
  QFrame* pnData;
  QDateEdit* Data;
  QLabel* lbA;
  QDateEdit* DataFinal;
  QComboBox* ComboCampo;
  QComboBox* ComboOperador;
  QLineEdit* Word_Search;
  QFrame* pnPesqCliente;
  nexor::ui::SpeedButton* B_PesqCliente;
  QLabel* lbCliente;
  QFrame* pnPesqEquipeVendas;
  nexor::ui::SpeedButton* B_PesqEquipeVendas;
  QLabel* lbEquipeVendas;
  QFrame* pnPesqRegiaoVenda;
  nexor::ui::SpeedButton* B_PesqRegiaoVenda;
  QLabel* lbRegiaoVenda;
  QFrame* pnl_aguardando_liberacao_preco;
  QCheckBox* cb_somente_aguardando_liberacao;
  QGroupBox* gbSituacoes;
  QCheckBox* cbSituacoes;
  QCheckBox* cbIncompletos;
  QCheckBox* cbPendentes;
  QCheckBox* cbAprovados;
  QCheckBox* cbEmExpedicao;
  QCheckBox* cbFaturados;
  QCheckBox* cbCancelados;
  QCheckBox* cbReprovados;
  QCheckBox* cbExpedidos;
  // Never shown; the new-order defaults read the team label.
  QFrame* pnlEquipeVenda;
  QLabel* lblEqpVenda;
  QFrame* pnlRegiaoVenda;
  QLabel* lblRegVenda;
  // Saves the status boxes as the user's preference.
  nexor::ui::SpeedButton* B_SalvaFiltros;

  // --- grid and bars -------------------------------------------------------------------------
  QFrame* grd_Pedido;
  nexor::ui::BandedView* view_Pedido;
  nexor::ui::SpeedButton* B_SelecionarTodos;
  nexor::ui::SpeedButton* B_DesmarcarTodos;
  nexor::ui::SpeedButton* B_InverterSelecao;
  nexor::ui::SpeedButton* B_ExpandirItens;
  nexor::ui::SpeedButton* B_RetrairItens;
  nexor::ui::SpeedButton* B_ExportarExcel;
  nexor::ui::SpeedButton* B_Carregamento;
  nexor::ui::SpeedButton* B_Cancela;
  nexor::ui::SpeedButton* B_MoverPedido;
  // The context menu's search, first in the menu.
  nexor::ui::MenuItem* Localiza1;
  // The availability balance of the list's region or team ("Est&oque").
  nexor::ui::MenuItem* Estoque1;

  // --- the list's own values -------------------------------------------------------------------
  // "R" region mode, "E" sales-team mode (sales parameters at creation).
  std::string vFiltro_digitacao_pedido;
  // Configuration controla_numeracao_pedido, read when the list is shown.
  int v_controla_numeracao_pedido = 0;
  // The header rules run while it is true; nothing clears it.
  bool validarGravacaoPedido = false;
  // True while a selection tick is being posted.
  bool vSelecao = false;
  // True during the refresh that follows the detail or a manifest dialog.
  bool ChamadaTelaDetalhe = false;
  std::string SqlItemPedido;
  std::string MainTableOriginal;
  // The audit text of the last change.
  std::string Log;
  // Set by the new and alter actions, read by no operation.
  bool novo = false;
  bool altera = false;
  double codigo_agente = 0;
  // Read only by a branch of origin "BO", which no operation sets.
  double CODIGO_CLIENTE_REFATURAMENTO = 0;

  // --- operations ----------------------------------------------------------------------------
  void FormShow(QObject* Sender) override;
  void B_LocalizaClick(QObject* Sender) override;
  virtual void B_NovoClick(QObject* Sender);
  // The one road to changing an order: the button, a double click, Enter on a single order number
  // and the stock screen all come here, and the enabling rule is applied here too.
  void B_AlteraClick(QObject* Sender) override;
  virtual void B_CancelaClick(QObject* Sender);
  virtual void B_MoverPedidoClick(QObject* Sender);
  virtual void B_Pesquisa_PrincipalClick(QObject* Sender);
  // "&Gerar Romaneio": the listed orders go to the load-manifest screen the company uses.
  virtual void B_CarregamentoClick(QObject* Sender);
  bool ValidaTipoFretePedidoRomaneio(double pSequencialRomaneio) override;
  bool validaClienteInadimplenteRomaneio(double codigoCliente, double codigoEmpresa) override;
  void B_PrintClick(QObject* Sender) override;
  void Cancela_Pedido(double pedido);
  TRetornoPedido verificaPedidoTemRoteirizador(int codigoEmpresa, int pedido);
  void AtualizaPedidos();

  std::string EqpVenda() const;
  std::string RegVenda() const;
  void BuscaPermissaoUsuario();
  void verificaTodasSituacoes();
  void HabilitaFiltrosPeriodo(bool enable);

  void CarregaItensPedidos();
  void MarcaSelecao(int value);
  void InverteSelecao();
  int ContaSelecionados() const;
  // The orders ticked in the "Imprime" column, in view order.
  std::vector<double> PedidosSelecionados() const;

  void verificaPedidoPedentes();
  void verificaPedidoEntregaFutura();

  // The company of the filter bar; NULL without one.
  nexor::db::Value Empresa() const { return ComboEmpresa->keyValue(); }
  // Moves the company combo (and the company rows) to a company.
  void SelecionaEmpresa(const nexor::db::Value& Codigo);
  TFiltrosPesquisa FiltrosDaBarra() const;

  // --- handlers ------------------------------------------------------------------------------
  void MainTableAfterOpen(nexor::db::Dataset& DataSet) override;
  void MainTableAfterInsert(nexor::db::Dataset& DataSet);
  void MainTableNewRecord(nexor::db::Dataset& DataSet);
  void MainTableBeforeEdit(nexor::db::Dataset& DataSet);
  void MainTableAfterCancel(nexor::db::Dataset& DataSet);
  void MainTableBeforeDelete(nexor::db::Dataset& DataSet);
  void Q_ObservacoesAfterPost(nexor::db::Dataset& DataSet);
  void Q_EmpresaAfterOpen(nexor::db::Dataset& DataSet);
  void view_PedidoFocusedRecordChanged();
  void view_PedidoStylesGetContentStyle(const nexor::ui::CellContext& Cell, nexor::ui::CellStyle& Style);
  void ComboCampoCloseUp();
  void ComboPeriodoCloseUp();
  void ComboEmpresaCloseUp();
  void Word_SearchChange();
  // Enter or Tab in the search box.
  void Word_SearchKeyPress();
  void Word_SearchEnter();
  void Word_SearchExit();
  void cbSituacoesClick();
  void cbSituacaoClick(QCheckBox* Caixa);
  void cb_somente_aguardando_liberacaoClick();
  void B_SalvaFiltrosClick();
  void B_PesqClienteClick();
  void B_PesqEquipeVendasClick();
  void B_PesqRegiaoVendaClick();

  // --- header save rules ----------------------------------------------------------------------
  // The checks of every post of the order header (refusing with a message keeps the user in the
  // detail) and what the detail shows once it is posted.
  void MainTableBeforePost(nexor::db::Dataset& DataSet);
  void MainTableAfterPost(nexor::db::Dataset& DataSet) override;
  // "H", "B" or "N": the customer's registry situation, asked of the list's registry lookup.
  std::string ConsultaSituacaoCliente(double CodigoCliente, double CodigoEmpresa);
  nexor::db::DateTime SomaDiasUteis(int Dias, nexor::db::DateTime Data);

 private:
  void CriaDatasets();
  void CriaBarraFiltros();
  void CriaGrade();
  void CriaBotoes();
  void AbreParametros(const nexor::db::Value& Empresa);
  // The lookup of a field: its choice becomes the search text and the field's exit runs.
  void Pesquisa(const char* SQL);
  // The search's statement and values from the filter bar, the order query closed.
  void PreparaPesquisa();
  // Runs the detail on the current row (Novo: a new row), then refreshes and goes back to the
  // order; the detail is released whatever happened.
  void ExecutaDetalhe(bool Novo, bool Mostra);
  // The refresh after the detail: the listed orders read again, back on the order when it is
  // still listed.
  void AtualizaAposDetalhe(const nexor::db::Value& Pedido);
  // Makes the order current in the list and the grid when it is listed.
  void VoltaAoPedido(const nexor::db::Value& Pedido);
  void HabilitaCancela();
  // The status boxes in the order the search collects them.
  std::vector<QCheckBox*> CaixasSituacao() const;

  std::unique_ptr<TF_SEFAZ> F_SEFAZ_;
  std::unique_ptr<TF_DetailGrid5> detalhe_;
};

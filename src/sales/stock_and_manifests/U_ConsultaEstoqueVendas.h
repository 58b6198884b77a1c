#pragma once
// The stock-and-sales availability screen: per product, grouped by family and line, the stock and
// the orders that reserve it (physical basis) or the day's sales quota and what was sold of it
// (commercial basis), for the chosen warehouses and delivery horizon; below, the order items behind
// the focused product.

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSplitter>
#include <map>
#include <memory>
#include <string>

#include "framework/C_Consult_Form5.h"
#include "framework/U_NumEdit.h"
#include "framework/U_cxGridStatus.h"
#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "platform/report/report.h"
#include "platform/ui/banded_view.h"
#include "platform/ui/buttons.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/timer.h"
#include "sales/stock_and_manifests/U_ConsultaEstoqueVendasRegras.h"

class TF_ConsultaEstoqueVendas : public TF_Consult_Form5 {
  Q_OBJECT
 public:
  explicit TF_ConsultaEstoqueVendas(QWidget* parent = nullptr);
  ~TF_ConsultaEstoqueVendas() override;

  // Saved states of the two views across a re-query; empty between searches.
  std::unique_ptr<TcxGridStatus> LayoutConsulta;
  std::unique_ptr<TcxGridStatus> LayoutDetalhe;

  // --- warehouses -----------------------------------------------------------------------------
  QFrame* Pnl_Almoxarifado;
  QPlainTextEdit* Memo1;
  nexor::ui::SpeedButton* b_Almoxarifado;
  QLabel* LbAlmoxarifado;

  // --- filters: FIFO campaign, sales region or sector -------------------------------------------
  QFrame* Pn_Filtro;
  QFrame* Pnl_Campanha;
  nexor::ui::DbLookupComboBox* DBLkCB_Campanha;
  QFrame* Pnl_Regiao;
  QLabel* Lbl_Regiao;
  TNumEdit* NumEdit1;
  nexor::ui::SpeedButton* SpeedButton1;
  QLabel* l_DescVenda;

  // --- basis, automatic refresh, delivery horizon -----------------------------------------------
  QGroupBox* RG_BaseEstoque;
  QButtonGroup* RG_BaseEstoqueItens;
  QCheckBox* B_LigaTimer;
  QLabel* lblAtualizacaoAutomatica;
  QFrame* PnlDataEntrega;
  QDateEdit* cxDataEntrega;
  QCheckBox* ckbProducao_Disponivel;
  QLabel* Label1;
  QLabel* lbl_ultimaAtualizacaoJob;
  QLabel* lbl_UltimaConsulta;  // when the last search ran

  // --- toolbar and menu -----------------------------------------------------------------------
  nexor::ui::SpeedButton* B_DetalhePedido;
  nexor::ui::SpeedButton* b_AtualizarEstoque;
  QFrame* ToolButtonImprimir;
  nexor::ui::SpeedButton* B_Imprimir;
  QMenu* PopupMenu1;
  nexor::ui::MenuItem* Localizar1;
  nexor::ui::MenuItem* DetalhesPedido1;
  nexor::ui::MenuItem* Imprimir1;

  // --- grids ----------------------------------------------------------------------------------
  QSplitter* Splitter1;
  QFrame* grdFamiliaGrupo;
  nexor::ui::BandedView* DBTVConsulta;
  QFrame* grdPedidos;
  nexor::ui::BandedView* DBTVConsultaDetalhe;
  nexor::ui::Timer* TimerAtualiacaoAuto;

  // --- datasets -------------------------------------------------------------------------------
  nexor::db::Query Q_Funcionario;
  nexor::db::Query Q_ParametroVenda;
  nexor::db::Query QR_CampanhaFIFO;
  nexor::db::DataSource DS_CampanhaFIFO;
  // Rows can be corrected in memory: its update object writes nothing.
  nexor::db::Query Q_Consulta;
  nexor::db::UpdateSql UpdConsulta;
  nexor::db::DataSource DS_Consulta;
  nexor::db::Query Q_ConsultaDetalhe;
  nexor::db::DataSource DS_ConsultaDetalhe;
  // The stock report and its rows: the products the grid shows (IN-list key 99).
  nexor::db::Query Q_ConsultaRel;
  nexor::report::Report ppLayout;

  // --- handlers -------------------------------------------------------------------------------
  void FormShow(QObject* Sender);
  void B_LocalizaClick(QObject* Sender) override;
  void QR_CampanhaFIFOBeforeOpen(nexor::db::Dataset& DataSet);
  void Q_ConsultaAfterOpen(nexor::db::Dataset& DataSet);
  void Q_ConsultaDetalheAfterOpen(nexor::db::Dataset& DataSet);
  void DBTVConsultaCanFocusRecord(int Record);
  void DBTVConsultaDetalheCanFocusRecord(int Record);
  void DBTVConsultaStylesGetContentStyle(const nexor::ui::CellContext& Cell, nexor::ui::CellStyle& Style);
  void DBTVConsultaDetalheStylesGetContentStyle(const nexor::ui::CellContext& Cell, nexor::ui::CellStyle& Style);
  void FormClose(QObject* Sender, nexor::ui::CloseAction& Action);
  void RG_BaseEstoqueClick(QObject* Sender);
  void ckbProducao_DisponivelClick(QObject* Sender);
  void cxDataEntregaExit(QObject* Sender);
  void B_LigaTimerClick(QObject* Sender);
  void TimerAtualiacaoAutoTimer(QObject* Sender);
  void Memo1Change(QObject* Sender);
  bool NumEdit1Exit(QObject* Sender);
  void b_AtualizarEstoqueClick(QObject* Sender);
  void DBTVConsultaKeyUp(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
  void B_ImprimirClick(QObject* Sender);
  void ppLayoutBeforePrint(nexor::report::Report& Sender);
  void ppHeaderBand2BeforePrint(nexor::report::BandEvent& Event);
  void Q_ConsultaRelAfterOpen(nexor::db::Dataset& DataSet);
  void b_AlmoxarifadoClick(QObject* Sender);
  void Memo1KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
  void SpeedButton1Click(QObject* Sender);
  void DBTVConsultaDetalheRAZAO_SOCIAL_CLIENTEPropertiesStartClick(QObject* Sender);
  // Opens the order of the focused order item in an unseen order list and, when it returns,
  // re-reads the product rows the edit changed.
  void B_DetalhePedidoClick(QObject* Sender);

  // The search itself, without taking the focus off the active control (the automatic refresh
  // must not disturb typing).
  void Localiza();

  // Runs the stock job and shows its last run. A missing or failing job is told with the screen's
  // error message; returns whether the job ran.
  bool ExecutaAtualizacaoEstoque();
  // To be called when the order detail of `SequencialPedido` has closed: when that order's rows of
  // the focused product changed, re-reads the order items and the product row's figures (running
  // the stock job first unless the stock is kept on line) and keeps the grids where they were.
  // Returns true when it re-read.
  bool AtualizaAposPedido(const nexor::db::Value& SequencialPedido);
  // The rows of order `SequencialPedido` for the focused product, read again, differ from the
  // shown ones (also when some or all of them are gone).
  bool PedidoAlterado(const nexor::db::Value& SequencialPedido);
  // Re-reads the stock figures of the focused product row, in memory, when they no longer match its
  // order items. Never reports an error.
  void AtualizaLinhaProduto();

  // Held while an action of the screen runs (a question, a lookup, the order detail, the report):
  // the automatic refresh does not re-query under it.
  class TAcaoEmCurso {
   public:
    explicit TAcaoEmCurso(TF_ConsultaEstoqueVendas& Tela) : tela_(Tela) { ++tela_.acoesEmCurso_; }
    ~TAcaoEmCurso() { --tela_.acoesEmCurso_; }
    TAcaoEmCurso(const TAcaoEmCurso&) = delete;
    TAcaoEmCurso& operator=(const TAcaoEmCurso&) = delete;

   private:
    TF_ConsultaEstoqueVendas& tela_;
  };
  bool AcaoEmCurso() const;

  // Fills IN-list `Chave` with the known warehouse codes of the memo, each once; an empty memo
  // lists the code 0.
  void PreencheAlmoxarifados(int Chave);
  // The memo's codes; a line that is no number is refused naming the field.
  std::vector<double> AlmoxarifadosDoMemo();
  // The last run of the stock job as text; empty when there is none or it cannot be read.
  std::string UltimaAtualizacaoEstoque();

  TBaseEstoque BaseSelecionada() const;
  // The date of the delivery horizon; NULL while the edit is empty.
  nexor::db::Value DataEntrega() const;
  // Selects a basis; the selection's change runs the basis change as a click would.
  void SelecionaBase(TBaseEstoque Base);

 private:
  void CriaComponentes();
  void CriaGrades();
  void CriaDatasets();
  void CriaRelatorio();
  // The campaigns valid today, the combo on "Nenhuma": read once, when the screen first shows.
  void AbreCampanhas();
  // The layout of the selected basis, the production bands and the filter panel.
  void AplicaLayoutBase();
  // Stores the selected basis as the employee's preference.
  void GravaBaseEstoque();
  // Selects a basis and its layout without running the basis change.
  void MostraBase(TBaseEstoque Base);
  // The grids' states saved before the search's re-query, then freed.
  void RestauraLayouts();
  nexor::db::Value CotaEstoqueSegmentar() const;

  // Show sets the commercial basis before the warehouses and the date exist: the basis change then
  // applies its settings without the search that the show runs itself a moment later.
  bool mostrando_ = false;
  // The basis whose layout and rows the screen shows.
  TBaseEstoque baseMostrada_ = TBaseEstoque::Fisico;
  int acoesEmCurso_ = 0;
  // Product rows already re-read for the order-item totals they were compared with (by product and
  // company): a row whose figures differ from its items for good is not re-read at every key.
  std::map<std::pair<double, double>, std::pair<double, double>> linhasCorrigidas_;
  // The company logo of the report run, encoded; loaded once per run.
  QByteArray logotipo_;
};

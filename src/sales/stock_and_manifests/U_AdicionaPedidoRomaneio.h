#pragma once
// "Adiciona Pedido ao Romaneio": on the left the candidate orders, on the right the orders of the
// current load manifest; buttons move orders between the two, change the loading order and send the
// finished manifest to shipping. The loading-order variant (U_AdicionaPedidoRomaneioCarregamento)
// is this screen with the variant's values.
//
// The screen reads the order list through its editing context: the company, the period, the user's
// permission row and the list's two manifest checks (IListaPedidoRomaneio).

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/C_Single_Form5.h"
#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/db/value.h"
#include "platform/ui/buttons.h"
#include "platform/ui/grid_view.h"
#include "sales/orders/context/U_ContextoPedido.h"
#include "sales/stock_and_manifests/U_AdicionaPedidoRomaneioRegras.h"

class TF_DigitacaoPedidoSelecionaRomaneio;

class TF_AdicionaPedidoRomaneio : public TF_Single_Form5 {
  Q_OBJECT
 public:
  TF_AdicionaPedidoRomaneio(TContextoPedido& Contexto, QWidget* parent = nullptr);
  ~TF_AdicionaPedidoRomaneio() override;

  const TVarianteRomaneio& Variante() const { return variante_; }

  // --- components ------------------------------------------------------------------------------
  nexor::ui::SpeedButton* b_enviar;
  nexor::ui::SpeedButton* b_Romaneio;
  QCheckBox* chkMeusPedidos;
  QCheckBox* CHK_FiltroData;
  QDateEdit* EDT_DataInicial;
  QDateEdit* EDT_DataFinal;
  nexor::ui::SpeedButton* B_Filtrar;
  QGroupBox* rdgNomeSocialRazaoSocial;
  QButtonGroup* rdgNomeItens;
  QGroupBox* GroupBox1;  // "Pedidos"
  nexor::ui::GridView* DBGrid1;
  QGroupBox* GroupBox2;  // "Romaneio"
  nexor::ui::GridView* DBGrid2;
  nexor::ui::SpeedButton* b_Adiciona_Todos;
  nexor::ui::SpeedButton* b_Adiciona;
  nexor::ui::SpeedButton* b_Remove_Todos;
  nexor::ui::SpeedButton* b_Remove;
  nexor::ui::SpeedButton* b_Sobe;
  nexor::ui::SpeedButton* b_Desce;
  QLabel* Label4;    // the number of orders
  QLabel* Label5;    // the weight
  QLineEdit* Edit1;  // "Observações"

  // --- datasets ---------------------------------------------------------------------------------
  nexor::db::Query Q_Pedidos;
  nexor::db::DataSource DS_Pedidos;
  nexor::db::Query Q_Pedido_Romaneio;
  nexor::db::DataSource DS_Pedido_Romaneio;

  // --- fields -----------------------------------------------------------------------------------
  // The current manifest's number; empty when none.
  std::string sequencial_romaneio;
  double codigo_empresa = 0;
  // The current manifest was chosen rather than created in this session of the screen.
  bool existe_romaneio = false;
  double ordem_carregamento = 0;
  // The order list's filter kind: "R" region, anything else team; and its word-search values.
  std::string vFiltro_digitacao_pedido;
  std::string EqpVenda = "0";
  std::string RegVenda = "0";

  // The order list hands over its orders (IN-list key 2): the candidates keep to them.
  void restrictToInListKey(int Chave);

  // --- handlers ---------------------------------------------------------------------------------
  virtual void FormShow(QObject* Sender);
  bool FormCloseQuery(QObject* Sender);
  void Q_PedidosBeforeOpen(nexor::db::Dataset& DataSet);
  void Q_PedidosAfterOpen(nexor::db::Dataset& DataSet);
  void Q_Pedido_RomaneioAfterOpen(nexor::db::Dataset& DataSet);
  void Q_Pedido_RomaneioAfterScroll(nexor::db::Dataset& DataSet);
  void b_AdicionaClick(QObject* Sender);
  void b_Adiciona_TodosClick(QObject* Sender);
  void b_RemoveClick(QObject* Sender);
  void b_Remove_TodosClick(QObject* Sender);
  void b_SobeClick(QObject* Sender);
  void b_DesceClick(QObject* Sender);
  void b_RomaneioClick(QObject* Sender);
  void b_EnviarClick(QObject* Sender);
  void chkMeusPedidosClick();
  void CHK_FiltroDataClick();
  void B_FiltrarClick(QObject* Sender);
  void CliqueTitulo(nexor::db::Query& Query, const std::string& Campo);
  void rdgNomeSocialRazaoSocialPropertiesChange();

  // --- routines ---------------------------------------------------------------------------------
  void HabilitaBotaoRomaneio();
  // False, after its warning, when the manifest is in a route planner and the user may not change
  // routed loads.
  bool VerificaRoteirizacao(double Romaneio);
  void LiberaBotoesRoteirizacao(double Romaneio);
  void ParametrosPedidos();
  void ReposicionaRegistro(double Pedido);

 protected:
  TF_AdicionaPedidoRomaneio(TContextoPedido& Contexto, const TVarianteRomaneio& Variante, QWidget* parent,
                            const QString& Nome);

 private:
  void CriaComponentes();
  void CriaGrades();
  // The candidates again under the filters the user chose: the delivery dates of "Filtrar", the
  // own-orders box and the title sort survive every action that reopens them.
  void AbreCandidatos();
  void AbreRomaneio();
  void FechaRomaneio();
  void AtualizaRotulos();
  // CriaRomaneio: a new manifest for the current candidate (nothing written yet), or the one the
  // user chose (std::nullopt, the fields then point at it); ends the action silently on cancel.
  std::optional<TNovoRomaneio> CriaRomaneio();
  void EscolheRomaneio();
  // The overdue-customer check of each order; the accepted ones with who allowed them and when.
  std::vector<TInclusaoRomaneio> ValidaClientes(const std::vector<double>& Pedidos);
  void ValidaObjetoCusto(const std::vector<double>& Pedidos, double Romaneio);
  // The same against the cost object a manifest about to be created will take.
  void ValidaObjetoCustoNovo(const std::vector<double>& Pedidos, const std::string& ObjetoCusto);
  // Adds `Pedidos` (already sorted around Marchant orders) as the action's rules say; the loading
  // order of each comes from `Ordem` (its position among the accepted orders, from 1); `Renumera`:
  // the manifest is numbered 1..n afterwards.
  void Inclui(const std::vector<double>& Pedidos, std::optional<TNovoRomaneio> Novo,
              const std::function<std::optional<double>(int)>& Ordem, bool Renumera);
  void AdicionaPlano(const std::vector<int>& Linhas, bool Todos);
  void AdicionaCarregamento(const std::vector<int>& Linhas, bool Todos);
  void RemoveLinhas(const std::vector<int>& Linhas);
  std::vector<TCandidatoRomaneio> Candidatos(const std::vector<int>& Linhas);
  double Romaneio() const;
  bool RomaneioAberto() const;
  double MaiorOrdem(double Romaneio) const;
  void MostraTomados(const std::vector<double>& Tomados);
  // Runs the up or down block on the manifest's current order and goes back to it.
  void MoveOrdemCarregamento(const char* Bloco);

  TContextoPedido& contexto_;
  const TVarianteRomaneio& variante_;
  std::string FSQLRomaneio;
  bool FIsRegiao = false;
  bool FIsEquipe = false;
  bool filtroPedidos_ = false;
  // FILTRAR_DATA as the show decided it: 0 when the order list handed over its orders.
  int filtrarData_ = 1;
  // The delivery period "Filtrar" applied (start, end of the last day); none: the plain statement.
  std::optional<std::pair<nexor::db::Value, nexor::db::Value>> filtroEntrega_;
  // The field of the candidates' last title sort; empty: the statement's own order.
  std::string ordemCandidatos_;
  // Routed manifest the user may not change: view only.
  bool somenteVisualiza_ = false;
};

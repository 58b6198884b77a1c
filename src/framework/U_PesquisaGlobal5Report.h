#pragma once
// The lookup that can return several rows: the person ticks rows in a selection column (or
// selects all, none, or inverts) and may narrow the rows to active or inactive ones. The caller
// fills parametrosPesquisa and calls Open; the parameters are reset after every use.

#include <QCheckBox>
#include <memory>
#include <string>
#include <vector>

#include "framework/C_Global_Form5.h"
#include "framework/U_CriterioPesquisa.h"
#include "framework/U_PainelPesquisa.h"
#include "framework/U_PesquisaGlobal5.h"
#include "platform/db/query.h"
#include "platform/db/string_list.h"
#include "platform/db/update_sql.h"
#include "platform/ui/buttons.h"
#include "platform/ui/grid_view.h"

struct TParametrosPesquisa {
  std::string Sql;
  // With multiple selection the position counts after the SEL column.
  int ResultField = 1;
  // In the field list, without the SEL and the active columns.
  int DefaultField = 2;
  int DefaultOperator = 3;
  // The column that holds 1 for active rows; empty for none.
  std::string nomeCampoAtivo;
  pgStyle Style = pgStyle::pgWordSearch;
  // The statement then returns the tick (0 or 1) as its first column, named SEL.
  bool utilizaMultiplasSelecao = false;

  void Reset() { *this = TParametrosPesquisa(); }
};

inline constexpr const char* MSG_InformeSituacao = "Informe uma das situações, \"Ativo\" ou \"Inativo\" !";
inline constexpr const char* MSG_PesquisaSemInstrucao = "A pesquisa não recebeu a instrução SQL.";

class TF_PesquisaGlobal5Report : public TF_Global_Form5, public TPainelPesquisa {
  Q_OBJECT
 public:
  explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);

  TParametrosPesquisa parametrosPesquisa;

  nexor::db::Query Query;
  nexor::db::UpdateSql UpdateSQL1;  // writes nothing: ticks stay in memory
  nexor::ui::GridView* cxGrid1;
  QFrame* pnlAtivo;
  QCheckBox* chkAtivos;
  QCheckBox* chkInativos;
  QFrame* pnlMultiplasSelecao;
  nexor::ui::SpeedButton* b_SelecionarTodos;
  nexor::ui::SpeedButton* b_DesmarcarTodos;
  nexor::ui::SpeedButton* b_InverterSelecao;
  nexor::ui::SpeedButton* B_Localiza;

  // The chosen values as texts (ticked rows in their order; the only row when there is one);
  // nullptr when the person cancels. An empty statement or one that fails raises; the parameters
  // are reset in every case.
  std::unique_ptr<nexor::db::StringList> Open();

  void B_LocalizaClick(QObject* Sender);
  void Localizar1Click(QObject* Sender);
  void B_OKClick(QObject* Sender);
  void B_CancelaClick(QObject* Sender);
  void cxGrid1DblClick(QObject* Sender);
  void b_SelecionarTodosClick(QObject* Sender);
  void b_DesmarcarTodosClick(QObject* Sender);
  void b_InverterSelecaoClick(QObject* Sender);
  void FormShow(QObject* Sender);

  // The drawing colours: the focused row white on dark blue, inactive rows red, others black.
  static QColor CorSelecionada();
  void cxGrid1DBTableView1CustomDrawCell(const nexor::ui::CellContext& Celula, nexor::ui::CellStyle& Estilo);

 private:
  void MontaSQL();
  // Sets SEL on every row from the first: `regra` gets the current tick and gives the new one.
  void MarcaTodos(int (*regra)(int));
  std::unique_ptr<nexor::db::StringList> Resultado();

  std::string campoAtivo_;  // of this opening; the parameters are reset when it ends
  bool usaAtivo_ = false;
  bool multipla_ = false;
};

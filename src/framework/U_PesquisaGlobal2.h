#pragma once
// The older lookup, created and freed with the library; no screen of this system opens it. It is
// the search dialog without a sort at opening and without hiding ROWID columns; its operator list
// starts with "Contendo", its search never closes the dialog by itself, and Enter in the grid
// closes it with OK.

#include <string>
#include <vector>

#include "framework/C_Global_Form5.h"
#include "framework/U_CriterioPesquisa.h"
#include "framework/U_PainelPesquisa.h"
#include "framework/U_PesquisaGlobal5.h"
#include "platform/db/query.h"
#include "platform/ui/buttons.h"
#include "platform/ui/grid_view.h"

class TF_PesquisaGlobal2 : public TF_Global_Form5, public TPainelPesquisa {
  Q_OBJECT
 public:
  explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);

  nexor::db::Query Query;
  nexor::ui::GridView* DBGrid1;
  nexor::ui::SpeedButton* B_Pesquisa;

  int ResultField = 1;
  int Tag = 0;

  // "Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>".
  static const QStringList& Operadores();

  nexor::db::Value Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);

  void B_PesquisaClick(QObject* Sender);
  void B_OKClick(QObject* Sender);
  void B_CancelaClick(QObject* Sender);
  void FormShow(QObject* Sender);

 private:
};

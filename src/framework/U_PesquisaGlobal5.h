#pragma once
// The generic lookup: a screen hands it a select statement, the person narrows the rows with a
// word search and sorts them by a column title, and the dialog returns one column of the chosen
// row (NULL when cancelled). One instance serves every caller.

#include <string>
#include <utility>
#include <vector>

#include "framework/C_Global_Form5.h"
#include "framework/U_CriterioPesquisa.h"
#include "framework/U_PainelPesquisa.h"
#include "platform/db/query.h"
#include "platform/ui/buttons.h"
#include "platform/ui/grid_view.h"

enum class pgStyle { pgSingle, pgWordSearch };

class TF_PesquisaGlobal5 : public TF_Global_Form5, public TPainelPesquisa {
  Q_OBJECT
 public:
  explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);

  nexor::db::Query Query;
  nexor::ui::GridView* DBGrid1;
  nexor::ui::SpeedButton* B_Localiza;
  nexor::ui::SpeedButton* B_Tabela;

  int ResultField = 1;
  bool WordSearch = false;
  QWidget* TableForm = nullptr;
  // 1 when the last opening showed the word-search panel.
  int Tag = 0;

  // SQL: any select statement, wrapped and never changed. ResultField and DefaultField are
  // 1-based column positions (ROWID columns counted), DefaultOperator 1-based in the operator
  // list. Returns column ResultField of the chosen row, NULL when the person cancels. A statement
  // that fails to open raises.
  nexor::db::Value Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                        const std::string& OrderField = {});
  // The same on a statement with parameters: each (name, value) is bound, never pasted, and stays
  // bound through the searches and sorts of the opening.
  nexor::db::Value Open(const std::string& SQL, const std::vector<std::pair<std::string, nexor::db::Value>>& Parametros,
                        int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                        const std::string& OrderField = {});

  // The search; a failing statement raises and the dialog stays open.
  void B_LocalizaClick(QObject* Sender);
  void Localizar1Click(QObject* Sender);
  void B_OKClick(QObject* Sender);
  void B_CancelaClick(QObject* Sender);
  void Word_SearchChange();
  void DBGrid1TitleClick(const std::string& Campo);
  void FormShow(QObject* Sender);

 private:
  // The statement's columns, for the search and, but ROWID, for the grid.
  void LeColunas();
  // Columns as wide as their texts, up to a limit.
  void AjustaColunas();
};

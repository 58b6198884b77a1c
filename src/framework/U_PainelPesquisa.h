#pragma once
// What the word-search lookups share: the OK and Cancela buttons, the search strip (the text, the
// field, the operator and the case choice) and the two context menus, of the grid and of the
// search text. The lookups inherit the components by their names; each keeps its own handlers.

#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QStringList>
#include <vector>

#include "framework/U_CriterioPesquisa.h"
#include "platform/db/dataset.h"
#include "platform/ui/buttons.h"
#include "platform/ui/control_events.h"
#include "platform/ui/form.h"

class QComboBox;
class QFrame;

class TPainelPesquisa {
 public:
  nexor::ui::SpeedButton* B_OK = nullptr;
  nexor::ui::SpeedButton* B_Cancela = nullptr;
  QFrame* Panel1 = nullptr;
  QLineEdit* Word_Search = nullptr;
  QComboBox* ComboBox1 = nullptr;  // the search field
  QComboBox* ComboBox2 = nullptr;  // the operator
  QRadioButton* RadioMaiuscula = nullptr;
  QRadioButton* RadioMinuscula = nullptr;
  QRadioButton* RadioIdentico = nullptr;
  QMenu* PopupMenu1 = nullptr;  // of the grid
  nexor::ui::MenuItem* Pesquisar1 = nullptr;
  nexor::ui::MenuItem* OK1 = nullptr;
  nexor::ui::MenuItem* Cancela1 = nullptr;
  QMenu* PopupMenu2 = nullptr;  // of the search text
  nexor::ui::MenuItem* Localizar1 = nullptr;

  TModoCaixa ModoCaixa() const;

 protected:
  // B_OK and B_Cancela, first on `barra`.
  void MontaBotoesConfirmacao(QWidget* barra);
  // Panel1 and its controls, next in `form`; upper case is the case chosen.
  void MontaPainelPesquisa(QWidget* form, const QStringList& operadores);
  // PopupMenu1 on `grade`, its search item captioned `pesquisar`; PopupMenu2 on Word_Search, its
  // item captioned `localizar`.
  void MontaMenusPesquisa(QWidget* form, QWidget* grade, const QString& pesquisar, const QString& localizar);
  // OK and Cancela by button and by the grid's menu; Esc anywhere in `form` cancels.
  void LigaConfirmacao(nexor::ui::Form& form, const nexor::ui::NotifyHandler& ok,
                       const nexor::ui::NotifyHandler& cancela);
  // The operator of the search; without a field or an operator chosen, a warning and the search
  // stops (raises Abort).
  TOperadorPesquisa OperadorEscolhido() const;

  // The columns of the opened statement, kept for the search while the query is closed.
  void LeCampos(const nexor::db::Dataset& Query);
  // Selects the 1-based DefaultField and DefaultOperator; a position outside a list selects nothing
  // there, and a search then stops with its warning.
  void SelecionaPadroes(int DefaultField, int DefaultOperator);
  // The criterion the strip describes: the field and operator chosen, the case mode and the text.
  TCriterioPesquisa CriterioEscolhido() const;
  // What every word search ends with: one row found closes the dialog as OK (`Confirma`), more put
  // the cursor on the first, none leaves the grid empty.
  static void ConcluiPesquisa(nexor::db::Dataset& Query, const nexor::ui::NotifyHandler& Confirma);

  std::vector<nexor::db::ColumnInfo> campos_;
};

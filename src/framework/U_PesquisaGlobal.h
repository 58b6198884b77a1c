#pragma once
// The oldest lookup, created and freed with the library; no screen of this system opens it. The
// caller prepares it: the statement in Query (with a text parameter :WordSearch), ResultField and
// WordSearch, then calls Open; every field of the chosen row stays readable through GetResults.

#include <QLineEdit>
#include <QRadioButton>
#include <string>
#include <vector>

#include "framework/C_Global_Form5.h"
#include "platform/db/query.h"
#include "platform/ui/buttons.h"
#include "platform/ui/grid_view.h"

class QFrame;

inline constexpr const char* MSG_ErroNoFiltro = "Erro no filtro!";

class TF_PesquisaGlobal : public TF_Global_Form5 {
  Q_OBJECT
 public:
  explicit TF_PesquisaGlobal(QWidget* parent = nullptr);

  nexor::db::Query Query;
  nexor::ui::GridView* DBGrid1;
  QFrame* Panel1;
  QLineEdit* Word_Search;
  QRadioButton* RadioConteudo;
  QRadioButton* RadioIniciado;
  QRadioButton* RadioFinalizado;
  nexor::ui::SpeedButton* B_OK;
  nexor::ui::SpeedButton* B_Cancela;
  nexor::ui::SpeedButton* B_Pesquisa;

  int ResultField = 1;
  // Shows the search panel.
  bool WordSearch = false;

  // Field ResultField of the chosen row; NULL when cancelled.
  nexor::db::Value Open();
  // Field `index` (1-based) of the row chosen last; NULL outside the row.
  nexor::db::Value GetResults(int index) const;

  void B_PesquisaClick(QObject* Sender);
  void FormShow(QObject* Sender);
  // Re-sorts by rewriting the statement; a statement that then fails to open shows "Erro no
  // filtro!" and gets its previous text back.
  void DBGrid1TitleClick(const std::string& Campo);

  // The statement sorted by `Campo`: the part before its first "where" and its first "order by"
  // (found in any case), its where part, and " order by " with the quoted field ascending, or
  // descending when it was already sorted ascending by it.
  static std::string OrdenaInstrucao(const std::string& Sql, const std::string& Campo);

 private:
  std::vector<nexor::db::Value> resultados_;
};

#pragma once
// A query screen: search, detail, print and chart buttons, and sorting by a column title.

#include <string>

#include "framework/C_Single_Form5.h"
#include "platform/ui/grid_view.h"

class TF_Consult_Form5 : public TF_Single_Form5 {
  Q_OBJECT
 public:
  explicit TF_Consult_Form5(QWidget* parent = nullptr, const QString& name = "F_Consult_Form5");

  QFrame* ToolButton1;
  nexor::ui::SpeedButton* B_Localiza;
  nexor::ui::SpeedButton* b_detalhe;
  nexor::ui::SpeedButton* b_imprime;
  nexor::ui::SpeedButton* b_grafico;

  // Takes the focus off the active control, so that its exit handler runs before the
  // descendant's search (which calls this first). A refusing exit handler stops the search.
  virtual void B_LocalizaClick(QObject* Sender);
  // Sorts the query behind `Grid` by the column of `Campo`.
  void CliqueTitulo(nexor::ui::GridView& Grid, const std::string& Campo);
};

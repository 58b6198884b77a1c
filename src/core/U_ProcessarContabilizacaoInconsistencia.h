#pragma once
// The accounting-inconsistency list: what the accounting posting recorded as wrong, on screen and
// as a printed report.

#include <string>

#include "framework/C_Single_Form5.h"
#include "platform/db/query.h"
#include "platform/report/report.h"

namespace nexor::ui {
class GridView;
class SpeedButton;
}  // namespace nexor::ui

class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
  Q_OBJECT
 public:
  explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* parent = nullptr);

  void FormCreate(QObject* Sender);
  void B_ImprimeClick(QObject* Sender);
  void RelatorioBeforePrint(nexor::report::Report& Sender);

  nexor::db::Query Q_Inconsistencia;
  nexor::ui::GridView* cxGrid1;
  nexor::ui::SpeedButton* B_Imprime;
  nexor::report::Report Relatorio;

  std::string sEmpresaContabil;
  std::string sPeriodoContabil;
};

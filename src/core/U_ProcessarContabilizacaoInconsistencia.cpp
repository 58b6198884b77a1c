/*
 * A read-only screen that lists the accounting inconsistencies of Q_Inconsistencia in a grid with
 * a count summary, and prints them as an A4 report. The constructor builds the query, the print
 * button, the grid and the report layout, all from one column table. FormCreate then captures the
 * company name and period once, and RelatorioBeforePrint copies them into the header labels each
 * time the report prints.
 */
#include "core/U_ProcessarContabilizacaoInconsistencia.h"

#include "core/U_DataModule_Library.h"
#include "core/U_FuncoesGlobais.h"
#include "core/U_ProcessarContabilizacaoInconsistenciaSQL.h"
#include "platform/db/datetime.h"
#include "platform/report/printing.h"
#include "platform/ui/buttons.h"
#include "platform/ui/components.h"
#include "platform/ui/grid_view.h"

namespace {

// One column shared by the grid and the report; the width only affects the report.
struct Coluna {
  const char* campo;
  const char* titulo;
  double largura;  // mm on the report
};

// The widths add up to 16+20+30+25+25+74 = 190 mm, the width of the header title and rules.
// Changing one width means changing another to keep that total.
const Coluna kColunas[] = {
    {"CODIGO_EMPRESA", "Empresa", 16}, {"DATA", "Data", 20},           {"CHAVE", "Chave", 30},
    {"ESPECIE", "Espécie", 25},        {"DOCUMENTO", "Documento", 25}, {"DESCRICAO", "Descrição", 74}};

}  // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* parent)
    : TF_Single_Form5(parent, "F_ProcessarContabilizacaoInconsistencia") {
  setWindowTitle("Inconsistências Contábeis");
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
  resize(760, 420);

  Q_Inconsistencia.setName("Q_Inconsistencia");
  Q_Inconsistencia.setDatabase(Data_Base());
  Q_Inconsistencia.sql().setText(SQL_Inconsistencia);

  B_Imprime = nexor::ui::speedButton(ToolBar1, "B_Imprime", "&Imprime", "Imprimir o relatório");
  B_Imprime->onClick = [this](QObject* s) { B_ImprimeClick(s); };

  cxGrid1 = nexor::ui::make<nexor::ui::GridView>(this, "cxGrid1");
  cxGrid1->setReadOnly(true);
  for (const Coluna& c : kColunas) cxGrid1->addColumn(c.campo, QString::fromUtf8(c.titulo));
  cxGrid1->addSummary("CODIGO_EMPRESA", nexor::ui::SummaryKind::Count, "Total:,0");
  cxGrid1->setDataset(&Q_Inconsistencia);

  // The report: A4, a header with the company and the period, one line per inconsistency with the
  // whole description, and a footer with the issue time and page.
  using nexor::report::HAlign;
  Relatorio.title = "Relação Inconsistências Contabilização";
  Relatorio.dataset = &Q_Inconsistencia;
  Relatorio.pageHeader.height = 30;
  Relatorio.pageHeader.addText({0, 0, 190, 7}, "Relação Inconsistências Contabilização")
      .bold()
      .size(12)
      .align(HAlign::Center);
  Relatorio.pageHeader.addText({0, 9, 20, 5}, "Empresa:").bold();
  Relatorio.pageHeader.addText({20, 9, 170, 5}, "").named("pplbEmpresa");
  Relatorio.pageHeader.addText({0, 15, 20, 5}, "Período:").bold();
  Relatorio.pageHeader.addText({20, 15, 170, 5}, "").named("pplbPeriodo");
  // x accumulates the widths, so each column starts where the previous one ends; CHAVE starts at
  // 16+20 = 36 mm.
  double x = 0;
  for (const Coluna& c : kColunas) {
    Relatorio.pageHeader.addText({x, 23, c.largura, 5}, c.titulo).bold();
    x += c.largura;
  }
  Relatorio.pageHeader.addLine({0, 29}, {190, 29});
  Relatorio.detail.height = 5;
  x = 0;
  for (const Coluna& c : kColunas) {
    // Under the "Descrição" heading, the report prints DESCRICAO_ERRO, while the grid shows
    // DESCRICAO.
    const std::string campo = std::string(c.campo) == "DESCRICAO" ? "DESCRICAO_ERRO" : c.campo;
    auto& e = Relatorio.detail.addField({x, 0, c.largura, 5}, campo).size(8);
    // Only the description may grow taller than its 5 mm, so long texts print whole.
    if (campo == "DESCRICAO_ERRO") e.stretching();
    x += c.largura;
  }
  Relatorio.pageFooter.height = 8;
  Relatorio.pageFooter.addLine({0, 1}, {190, 1});
  Relatorio.pageFooter.addText({0, 2, 60, 5}, "Nexor").size(8);
  Relatorio.pageFooter
      .addComputed(
          {70, 2, 80, 5},
          [](const nexor::report::ReportContext& c) { return "Emissão: " + nexor::db::formatDateTime(c.printedAt); })
      .size(8);
  Relatorio.pageFooter.addPageNumber({150, 2, 40, 5}, "Pag.: {page}").size(8).align(HAlign::Right);
  Relatorio.beforePrint = [this](nexor::report::Report& r) { RelatorioBeforePrint(r); };

  // FormCreate runs once, here, so a screen left open past midnight keeps the date it had when it
  // was created.
  FormCreate(this);
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate(QObject*) {
  nexor::db::Value empresa = RetornaEmpresa();
  // A NULL company becomes 0, which RetornaNomeEmpresa turns into "<Todas>".
  sEmpresaContabil = RetornaNomeEmpresa(empresa.isNull() ? 0 : empresa.toFloat());
  const std::string hoje = nexor::db::formatDate(DataServidor());
  // The period is the server's date to itself; a date D gives "D a D".
  sPeriodoContabil = hoje + " a " + hoje;
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint(nexor::report::Report& Sender) {
  // These names must match the ones given to the empty header labels in the constructor.
  Sender.pageHeader.find("pplbEmpresa")->text = sEmpresaContabil;
  Sender.pageHeader.find("pplbPeriodo")->text = sPeriodoContabil;
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(QObject*) {
  // Straight to the printer, as the list always printed: the person chooses nothing.
  nexor::report::printStraight(Relatorio.layout());
}

#pragma once
// The base of report-parameter screens: "&Visualiza" previews, "&Imprime" prints, both guarded so
// that a second press while a report is still being produced does nothing. It also offers the
// descendants the preview and the exports of a report's data (a workbook, a PDF) with the small
// export dialog.

#include <QComboBox>
#include <QLineEdit>
#include <string>

#include "framework/C_Consult_Form5.h"
#include "framework/C_Global_Form5.h"
#include "platform/db/dataset.h"
#include "platform/report/report.h"
#include "platform/ui/buttons.h"
#include "platform/ui/translation.h"

inline constexpr const char* MSG_ExportacaoConcluidaVisualiza = "Exportação concluída! \nDeseja visualizar a planilha?";
inline constexpr const char* MSG_TituloProcessoConcluido = ".:: Processo Concluído ::.";
inline constexpr const char* MSG_ErroGerarArquivo = "Erro ao Gerar Arquivo! ";
inline constexpr const char* MSG_ArquivoExiste =
    "O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?";
inline constexpr const char* MSG_RelatorioExportado = "Relatório exportado com sucesso";
inline constexpr const char* MSG_PlanilhaNaoAbre =
    "Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\nVerifique se algum destes softwares estão "
    "instalado!";
inline constexpr const char* MSG_TituloAdvertencia = ".:: Advertência ::.";
inline constexpr const char* MSG_CaminhoNaoInformado =
    "Não foi informado o caminho para salvar o arquivo. Por favor, verifique!";

class TF_Print_Form5 : public TF_Global_Form5 {
  Q_OBJECT
 public:
  explicit TF_Print_Form5(QWidget* parent = nullptr, const QString& name = "F_Print_Form5");

  nexor::ui::SpeedButton* B_Visualiza;
  nexor::ui::SpeedButton* B_Imprime;
  nexor::ui::SpeedButton* B_Exportar;
  nexor::ui::SpeedButton* B_Envia;
  nexor::ui::SpeedButton* B_Sair;
  nexor::ui::Translation* siLang_F_Print_Form5;

  // A preview or print is running.
  bool BotaoClicado = false;

  // The descendant's preview and print; the base runs them guarded.
  virtual void B_VisualizaClick(QObject*) {}
  virtual void B_ImprimeClick(QObject*) {}
  virtual void B_SairClick(QObject* Sender);
  virtual void FormKeyPress(QObject* Sender, QChar& Key);

  void Preview(QObject* Sender, nexor::report::Report& Report);
  // The export dialog over the dataset and the report.
  void exportar_relatorio(nexor::db::Dataset& Q_Registro, nexor::report::Report& ppRelatorio, int NumeroTotalColunas);
  // A workbook of one sheet "Relatório": the field names, then one row per record; numbers and
  // dates by their field's type, every other field as its display text (codes keep their zeros).
  void exportar_excel2(nexor::db::Dataset& Q_Registro, const std::string& caminho);
  // The same workbook limited to the first NumeroTotalColunas fields (0: all), its columns as wide
  // as their texts, after asking before an existing file is replaced.
  void exportar_excel(nexor::db::Dataset& Q_Registro, const std::string& caminho, int NumeroTotalColunas);
  // The report as a PDF file, after asking before an existing file is replaced.
  void exportar_pdf(nexor::report::Report& ppRelatorio, const std::string& caminho);

 private:
  void Guardado(QObject* Sender, void (TF_Print_Form5::*Handler)(QObject*));
};

class TF_RelatorioExportar : public TF_Consult_Form5 {
  Q_OBJECT
 public:
  explicit TF_RelatorioExportar(QWidget* parent = nullptr);
  ~TF_RelatorioExportar() override;

  QComboBox* cxComboFormaExportar;
  QLineEdit* caminho;
  nexor::ui::SpeedButton* b_arquivo;

  nexor::db::Dataset* Q_Registro = nullptr;
  nexor::report::Report* ppRelatorio = nullptr;
  int NumeroTotalColunas = 0;

  virtual void FormShow(QObject* Sender);
  virtual void b_arquivoClick(QObject* Sender);
  void B_LocalizaClick(QObject* Sender) override;

 private:
  TF_Print_Form5* F_Print_Form5;
};

// "x" and "x.xlsx" become "x.pdf" and "x.xlsx.pdf"; "x.pdf" (any case) stays.
std::string CaminhoPdf(const std::string& caminho);

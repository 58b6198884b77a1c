/*
 * Tests the print form's guard against repeated presses and its exports to a workbook and a PDF,
 * using an in-memory dataset of two rows and a report with two fields. Each dialog the form raises
 * is answered from a script queued before the call, and done() checks that every queued answer was
 * used. Output goes to a temporary folder that is removed with the fixture. Planilhas intercepts
 * file URLs, so the opening of an exported sheet can be observed without starting a program.
 */
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include "framework/C_Print_Form5.h"
#include "pesquisa_fixture.h"
#include "platform/db/datetime.h"
#include "platform/db/mem_dataset.h"
#include "platform/report/readers.h"

namespace {

using nexor::ui::MessageKind;
using nexor::ui::ModalResult;

// A descendant whose print runs a modal step, during which a second press arrives.
class ImpressaoTeste : public TF_Print_Form5 {
 public:
  int impressoes = 0;
  std::function<void()> durante;
  // Counts the prints; `durante` runs inside the print step to stand for presses or failures
  // arriving meanwhile.
  void B_ImprimeClick(QObject*) override {
    ++impressoes;
    if (durante) durante();
  }
};

// Takes the place of the desktop's spreadsheet program: records the files it is asked to open.
class Planilhas : public QObject {
  Q_OBJECT
 public:
  // Routes every file URL opened through QDesktopServices to the `abre` slot, named as a string.
  // That is why the class needs Q_OBJECT and the moc include at the end. The destructor removes
  // the handler so later tests open files normally.
  Planilhas() { QDesktopServices::setUrlHandler("file", this, "abre"); }
  ~Planilhas() override { QDesktopServices::unsetUrlHandler("file"); }
  std::vector<std::string> abertas;
 public slots:
  void abre(const QUrl& url) { abertas.push_back(url.toLocalFile().toStdString()); }
};

class PrintForm5Test : public ::testing::Test {
 protected:
  void SetUp() override {
    dados.addFieldDef({"CODIGO", nexor::db::FieldType::Text, 10});
    dados.addFieldDef({"CNPJ", nexor::db::FieldType::Text, 20});
    dados.addFieldDef({"QUANTIDADE", nexor::db::FieldType::Float});
    dados.addFieldDef({"ITENS", nexor::db::FieldType::Integer});
    dados.addFieldDef({"ENTREGA", nexor::db::FieldType::DateTime});
    // The display format only changes the shown text; the workbook test expects the raw 12.5.
    dados.fieldByName("QUANTIDADE").setDisplayFormat(",0.000");
    dados.open();
    // "00123" and "1/2" could be read as a number or a date but must stay text.
    linha("00123", "01.234.567/0001-89", 12.5, 3, nexor::db::encodeDate(2024, 3, 5));
    linha("1/2", "", 0.25, 0, nexor::db::encodeDate(2024, 3, 6));
    relatorio.dataset = &dados;
    relatorio.detail.height = 6;
    relatorio.detail.addField({10, 0, 40, 5}, "CODIGO");
    relatorio.detail.addField({60, 0, 60, 5}, "CNPJ");
  }

  void linha(const char* codigo, const char* cnpj, double qtde, int itens, nexor::db::DateTime entrega) {
    dados.append();
    dados.fieldByName("CODIGO").setValue(codigo);
    // An empty CNPJ leaves the field unset, so the second row exports an empty cell.
    if (*cnpj) dados.fieldByName("CNPJ").setValue(cnpj);
    dados.fieldByName("QUANTIDADE").setValue(qtde);
    dados.fieldByName("ITENS").setValue(itens);
    dados.fieldByName("ENTREGA").setValue(entrega);
    dados.post();
  }

  std::string caminho(const std::string& nome) { return pasta.filePath(QString::fromStdString(nome)).toStdString(); }
  static bool existe(const std::string& c) { return QFile::exists(QString::fromStdString(c)); }

  QApplication& app = pesquisa_testing::aplicacao();
  QTemporaryDir pasta;
  nexor::db::MemDataset dados;
  nexor::report::Report relatorio;
  nexor::ui::ScriptedAnswerer respostas{[](const std::string& falha) { ADD_FAILURE() << falha; }};
};

// During the first print, nested presses of print and preview are ignored, so the count is 1 and
// the guard is cleared afterwards. An Abort thrown from the print still reaches the caller and
// releases the guard, so the last press runs, for 3 in total.
TEST_F(PrintForm5Test, ASecondPressWhileThePrintRunsDoesNothingAndAFailureReleasesTheGuard) {
  ImpressaoTeste f;
  f.durante = [&] {
    f.B_Imprime->click();
    f.B_Visualiza->click();
  };
  f.B_Imprime->click();
  EXPECT_EQ(f.impressoes, 1);
  EXPECT_FALSE(f.BotaoClicado);
  f.durante = [] { throw nexor::db::Abort(); };
  EXPECT_THROW(f.B_Imprime->click(), nexor::db::Abort);
  f.durante = nullptr;
  f.B_Imprime->click();
  EXPECT_EQ(f.impressoes, 3);
}

// The header row holds the field names. Text fields stay strings even when they look numeric,
// float and integer fields become numbers, the date becomes a date-time, and the null CNPJ becomes
// an empty cell. The single confirmation, answered No, has MSG_TituloProcessoConcluido as its
// caption.
TEST_F(PrintForm5Test, TheWorkbookKeepsCodesAsTextAndNumbersAndDatesByTheirFieldTypes) {
  TF_Print_Form5 f;
  respostas.answer(ModalResult::No, MessageKind::Confirmation, "Deseja visualizar a planilha?");
  f.exportar_excel2(dados, caminho("pedidos.xlsx"));
  const nlohmann::json folha = nexor::report::testing::readSheet(caminho("pedidos.xlsx"));
  EXPECT_EQ(folha["sheet"], "Relatório");
  const nlohmann::json esperado = nlohmann::json::parse(R"([
    [["s", "CODIGO"], ["s", "CNPJ"], ["s", "QUANTIDADE"], ["s", "ITENS"], ["s", "ENTREGA"]],
    [["s", "00123"], ["s", "01.234.567/0001-89"], ["n", 12.5], ["n", 3], ["d", "2024-03-05 00:00:00"]],
    [["s", "1/2"], ["", null], ["n", 0.25], ["n", 0], ["d", "2024-03-06 00:00:00"]]])");
  EXPECT_EQ(folha["rows"], esperado);
  ASSERT_EQ(respostas.messages().size(), 1u);
  EXPECT_EQ(respostas.messages()[0].caption, MSG_TituloProcessoConcluido);
}

// A limit of 2 keeps only CODIGO and CNPJ. The second call targets the existing file and asks
// first; No leaves it untouched, so its header still has 2 columns.
TEST_F(PrintForm5Test, TheLimitedWorkbookTakesTheFirstColumnsAndAsksBeforeReplacingAFile) {
  TF_Print_Form5 f;
  respostas.answer(ModalResult::Ok, MessageKind::Information, MSG_RelatorioExportado);
  f.exportar_excel(dados, caminho("dois.xlsx"), 2);
  const nlohmann::json folha = nexor::report::testing::readSheet(caminho("dois.xlsx"));
  EXPECT_EQ(folha["rows"][1], nlohmann::json::parse(R"([["s", "00123"], ["s", "01.234.567/0001-89"]])"));
  respostas.answer(ModalResult::No, MessageKind::Warning, "Deseja sobrescrever o arquivo existente?");
  f.exportar_excel(dados, caminho("dois.xlsx"), 0);
  EXPECT_EQ(nexor::report::testing::readSheet(caminho("dois.xlsx"))["rows"][0].size(), 2u);
  EXPECT_TRUE(respostas.done());
}

// "Yes" to the question after the export opens the written sheet; "No" opens nothing.
TEST_F(PrintForm5Test, YesAfterTheExportOpensTheSheet) {
  Planilhas planilhas;
  TF_Print_Form5 f;
  respostas.answer(ModalResult::No, MessageKind::Confirmation, MSG_ExportacaoConcluidaVisualiza);
  f.exportar_excel2(dados, caminho("nao.xlsx"));
  EXPECT_TRUE(planilhas.abertas.empty());
  respostas.answer(ModalResult::Yes, MessageKind::Confirmation, MSG_ExportacaoConcluidaVisualiza);
  f.exportar_excel2(dados, caminho("sim.xlsx"));
  EXPECT_EQ(planilhas.abertas, std::vector<std::string>{caminho("sim.xlsx")});
  EXPECT_TRUE(existe(caminho("sim.xlsx")));
  EXPECT_TRUE(respostas.done());
}

// The target folder does not exist. The message must be longer than MSG_ErroGerarArquivo, carrying
// the reason, must not mention "Office", and no file may be written.
TEST_F(PrintForm5Test, AFailedWriteSaysWhyAndNamesNoOfficeSuite) {
  TF_Print_Form5 f;
  const std::string semPasta = caminho("nao/existe/pedidos.xlsx");
  respostas.answer(ModalResult::Ok, MessageKind::Information, MSG_ErroGerarArquivo);
  f.exportar_excel2(dados, semPasta);
  ASSERT_EQ(respostas.messages().size(), 1u);
  const std::string texto = respostas.messages()[0].text;
  EXPECT_EQ(texto.find("Office"), std::string::npos);
  EXPECT_GT(texto.size(), std::string(MSG_ErroGerarArquivo).size());
  EXPECT_FALSE(existe(semPasta));
}

// The dialog opens on Excel and is switched to PDF before the button press. ".pdf" is added unless
// the path already ends in pdf in any case: "planilha.xlsx" becomes "planilha.xlsx.pdf", and
// "pronto.PDF" is kept. The PDF must contain the first row's CNPJ from the detail field, and the
// last check rules out a doubled extension.
TEST_F(PrintForm5Test, TheExportDialogAddsPdfOnlyWhenThePathLacksIt) {
  struct Caso {
    const char* digitado;
    const char* gravado;
  };
  for (const Caso& c :
       {Caso{"semext", "semext.pdf"}, Caso{"planilha.xlsx", "planilha.xlsx.pdf"}, Caso{"pronto.PDF", "pronto.PDF"}}) {
    SCOPED_TRACE(c.digitado);
    respostas.modal("F_RelatorioExportar", [&](QWidget& w) {
      auto& d = static_cast<TF_RelatorioExportar&>(w);
      EXPECT_EQ(d.cxComboFormaExportar->currentText(), "Excel");
      d.cxComboFormaExportar->setCurrentText("PDF");
      d.caminho->setText(QString::fromStdString(caminho(c.digitado)));
      d.B_Localiza->click();
      return ModalResult::Cancel;
    });
    respostas.answer(ModalResult::Ok, MessageKind::Information, MSG_RelatorioExportado);
    TF_Print_Form5 f;
    f.exportar_relatorio(dados, relatorio, 0);
    ASSERT_TRUE(existe(caminho(c.gravado)));
    EXPECT_NE(nexor::report::testing::pdfText(caminho(c.gravado)).find("01.234.567/0001-89"), std::string::npos);
  }
  EXPECT_FALSE(existe(caminho("pronto.PDF.pdf")));
}

// With no path typed, pressing the button shows MSG_CaminhoNaoInformado and the temporary folder
// stays empty.
TEST_F(PrintForm5Test, TheExportDialogWithoutAPathAsksForOneAndWritesNothing) {
  respostas.modal("F_RelatorioExportar", [&](QWidget& w) {
    auto& d = static_cast<TF_RelatorioExportar&>(w);
    d.B_Localiza->click();
    return ModalResult::Cancel;
  });
  respostas.answer(ModalResult::Ok, MessageKind::Information, MSG_CaminhoNaoInformado);
  TF_Print_Form5 f;
  f.exportar_relatorio(dados, relatorio, 0);
  EXPECT_TRUE(respostas.done());
  EXPECT_TRUE(QDir(pasta.path()).isEmpty());
}

}  // namespace

#include "print_form5_test.moc"

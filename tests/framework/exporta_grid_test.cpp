/*
 * Tests the export of a grid view to spreadsheet files. The fixture builds an in-memory dataset of
 * three rows with a formatted quantity, a date and a field hidden in the grid. A scripted answerer
 * stands in for the save dialog and the messages, in the order they are scripted, and reports any
 * unexpected dialog as a test failure. Each file written is read back and compared cell by cell,
 * while TabelaDoGrid is checked directly on a grouped banded view.
 */
#include <QFile>
#include <QTemporaryDir>

#include "framework/U_ExportaGrid.h"
#include "pesquisa_fixture.h"
#include "platform/db/datetime.h"
#include "platform/db/error.h"
#include "platform/db/mem_dataset.h"
#include "platform/report/readers.h"
#include "platform/ui/banded_view.h"
#include "platform/ui/grid_view.h"

namespace {

using nexor::ui::MessageKind;
using nexor::ui::ModalResult;

class ExportaGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dados.addFieldDef({"PRODUTO", nexor::db::FieldType::Text, 20});
    dados.addFieldDef({"QUANTIDADE", nexor::db::FieldType::Float});
    dados.addFieldDef({"ENTREGA", nexor::db::FieldType::DateTime});
    dados.addFieldDef({"OCULTO", nexor::db::FieldType::Text, 5});
    // The display format is passed on to the exported column, as
    // AGroupedViewIsWrittenWithItsGroupsExpanded checks.
    dados.fieldByName("QUANTIDADE").setDisplayFormat(",0.000");
    dados.open();
    linha("Costela", 12.5, nexor::db::encodeDate(2024, 3, 5));
    linha("Acém", 3, nexor::db::encodeDate(2024, 3, 6));
    linha("Costela", 1.25, nexor::db::encodeDate(2024, 3, 7));
    grid.setDataset(&dados);
    // The hidden column must not appear in any export.
    grid.setColumnVisible("OCULTO", false);
  }

  void linha(const char* produto, double quantidade, nexor::db::DateTime entrega) {
    dados.append();
    dados.fieldByName("PRODUTO").setValue(produto);
    dados.fieldByName("QUANTIDADE").setValue(quantidade);
    dados.fieldByName("ENTREGA").setValue(entrega);
    dados.fieldByName("OCULTO").setValue("x");
    dados.post();
  }

  std::string caminho(const std::string& nome) { return pasta.filePath(QString::fromStdString(nome)).toStdString(); }

  // Before any widget.
  QApplication& app = pesquisa_testing::aplicacao();
  // QTemporaryDir removes the folder and every file written into it when the fixture is destroyed.
  QTemporaryDir pasta;
  nexor::db::MemDataset dados;
  nexor::ui::GridView grid;
  nexor::ui::ScriptedAnswerer respostas{[](const std::string& falha) { ADD_FAILURE() << falha; }};
};

TEST_F(ExportaGridTest, VisibleColumnsAndEveryRowAreReadBackFromBothFormats) {
  // Both extensions are accepted, the upper-case one included. Each file has a header row plus the
  // three data rows, numbers and dates keep their cell types, and OCULTO is left out.
  for (const std::string nome : {"grid.xlsx", "grid.XLS"}) {
    SCOPED_TRACE(nome);
    respostas.saveFile(caminho(nome)).answer(ModalResult::Ok, MessageKind::Information, MSG_ExportacaoConcluida);
    ExportaGridExcel(grid);
    const nlohmann::json folha = nexor::report::testing::readSheet(caminho(nome));
    const nlohmann::json esperado = nlohmann::json::parse(R"([
      [["s", "PRODUTO"], ["s", "QUANTIDADE"], ["s", "ENTREGA"]],
      [["s", "Costela"], ["n", 12.5], ["d", "2024-03-05 00:00:00"]],
      [["s", "Acém"], ["n", 3], ["d", "2024-03-06 00:00:00"]],
      [["s", "Costela"], ["n", 1.25], ["d", "2024-03-07 00:00:00"]]])");
    EXPECT_EQ(folha["rows"], esperado);
  }
  EXPECT_TRUE(respostas.done());
}

TEST_F(ExportaGridTest, ANameWithoutExtensionIsWrittenAsTheTypeChosen) {
  struct Caso {
    const char* nome;
    int tipo;  // the filter's entry, -1 when the dialog does not tell
    const char* arquivo;
  };
  for (const Caso& c : {Caso{"sem_extensao", -1, "sem_extensao.xlsx"}, Caso{"como_xlsx", 0, "como_xlsx.xlsx"},
                        Caso{"como_xls", 1, "como_xls.xls"}}) {
    SCOPED_TRACE(c.nome);
    // tipo is the filter entry the dialog reports: -1 falls back to xlsx, 0 gives xlsx and 1 gives
    // xls.
    respostas.saveFile(caminho(c.nome), c.tipo).answer(ModalResult::Ok, MessageKind::Information);
    ExportaGridExcel(grid);
    EXPECT_EQ(nexor::report::testing::readSheet(caminho(c.arquivo))["rows"].size(), 4u);
  }
  // A name without an extension gets exactly one file, of the type chosen.
  EXPECT_FALSE(QFile::exists(QString::fromStdString(caminho("como_xls.xlsx"))));
}

TEST_F(ExportaGridTest, AnotherExtensionIsRefusedAndNothingIsWritten) {
  // No message is scripted, because the refusal is thrown as an error before anything is shown or
  // written.
  respostas.saveFile(caminho("grid.csv"));
  try {
    ExportaGridExcel(grid);
    ADD_FAILURE() << "a .csv was accepted";
  } catch (const nexor::db::Error& e) {
    EXPECT_STREQ(e.what(), nexor::report::kUnsupportedExtension);
  }
  EXPECT_FALSE(QFile::exists(QString::fromStdString(caminho("grid.csv"))));
}

TEST_F(ExportaGridTest, CancellingOrRefusingToReplaceEndsSilently) {
  // nullopt stands for a cancelled save dialog: nothing is asked and nothing is written.
  respostas.saveFile(std::nullopt);
  ExportaGridExcel(grid);
  {
    QFile existente(QString::fromStdString(caminho("velho.xlsx")));
    ASSERT_TRUE(existente.open(QIODevice::WriteOnly));
    existente.write("velho");
  }
  // Answering No to replacing an existing file ends the export, leaving the old contents
  // untouched.
  respostas.saveFile(caminho("velho.xlsx")).answer(ModalResult::No, MessageKind::Confirmation, MSG_ArquivoJaExiste);
  ExportaGridExcel(grid);
  QFile lido(QString::fromStdString(caminho("velho.xlsx")));
  ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
  EXPECT_EQ(lido.readAll(), "velho");
  EXPECT_TRUE(respostas.done());
}

TEST_F(ExportaGridTest, AGroupedViewIsWrittenWithItsGroupsExpanded) {
  nexor::ui::BandedView agrupado;
  const int banda = agrupado.addBand("Itens");
  agrupado.addColumn(banda, "PRODUTO", "Produto");
  agrupado.addColumn(banda, "QUANTIDADE", "Qtde");
  agrupado.setDataset(&dados);
  agrupado.setGroupLevels({{"PRODUTO", "Produto"}});
  agrupado.collapseAll();
  // Collapsing the groups does not hide rows from the export. Groups come in value order: row 0 is
  // the Acém group with no quantity, row 1 is its 3, row 2 is the Costela group, and rows 3 and 4
  // are 12.5 and 1.25, which add up to 13.75.
  const nexor::report::ExportTable tabela = TabelaDoGrid(agrupado);
  ASSERT_EQ(tabela.columns.size(), 2u);
  EXPECT_EQ(tabela.columns[1].caption, "Qtde");
  EXPECT_EQ(tabela.columns[1].format, ",0.000");
  // Two group rows, each followed by its rows.
  ASSERT_EQ(tabela.rows.size(), 5u);
  EXPECT_EQ(tabela.rows[0][1], nexor::db::Value());
  EXPECT_EQ(tabela.rows[1][1].toFloat(), 3);
  EXPECT_EQ(tabela.rows[3][1].toFloat() + tabela.rows[4][1].toFloat(), 13.75);
}

}  // namespace

#include "platform/report/grid_export.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "platform/db/datetime.h"
#include "platform/db/error.h"
#include "platform/report/compound_file.h"
#include "platform/report/dataset_table.h"
#include "platform/report/spreadsheet_cells.h"
#include "readers.h"
#include "report_fixture.h"

namespace nexor::report {
namespace {

using db::Value;
using nlohmann::json;

ExportTable orderTable() {
  ExportTable t;
  t.columns = {{"Código", ColumnKind::Text, "", 8},
               {"Descrição", ColumnKind::Text, "", 30},
               {"Quantidade", ColumnKind::Number, ",0.000", 12},
               {"Emissão", ColumnKind::Date, "dd/mm/yyyy", 12},
               {"Valor", ColumnKind::Number, "", 0}};
  t.rows = {
      {"000123", "Linguiça toscana", 12.5, db::encodeDate(2024, 3, 5), Value(7)},
      {"0045", "Presunto € 1kg", Value("1.234,5"), Value("06/03/2024"), Value(2.25)},
      {Value(), Value(), Value(), Value(), Value()},
      {"9", "Não é número", Value("abc"), Value("sem data"), Value(-3)},
  };
  return t;
}

class SpreadsheetExport : public ::testing::TestWithParam<std::string> {
 protected:
  QTemporaryDir dir;
  std::string path(const std::string& name) { return dir.filePath(QString::fromStdString(name)).toStdString(); }
};

TEST_P(SpreadsheetExport, CellsKeepTheirKindsInAnIndependentReader) {
  std::string file = path("grade." + GetParam());
  exportTable(file, orderTable());
  json sheet = testing::readSheet(file);

  EXPECT_EQ(sheet["sheet"], "Relatório");
  const json& rows = sheet["rows"];
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0],
            json::parse(R"([["s","Código"],["s","Descrição"],["s","Quantidade"],["s","Emissão"],["s","Valor"]])"));
  EXPECT_EQ(rows[1],
            json::parse(R"([["s","000123"],["s","Linguiça toscana"],["n",12.5],["d","2024-03-05 00:00:00"],["n",7]])"));
  EXPECT_EQ(
      rows[2],
      json::parse(R"([["s","0045"],["s","Presunto € 1kg"],["n",1234.5],["d","2024-03-06 00:00:00"],["n",2.25]])"));
  for (const json& cell : rows[3]) EXPECT_EQ(cell[0], "") << cell;
  // Values that do not read as their column's kind keep their text instead of vanishing.
  EXPECT_EQ(rows[4], json::parse(R"([["s","9"],["s","Não é número"],["s","abc"],["s","sem data"],["n",-3]])"));

  EXPECT_EQ(sheet["formats"][1][2], "#,##0.000");
  EXPECT_EQ(sheet["formats"][1][3], "dd/mm/yyyy");
}

TEST_P(SpreadsheetExport, LongAndManyStringsSurviveTheRecordLimits) {
  ExportTable t;
  t.columns = {{"Texto", ColumnKind::Text, "", 40}, {"Número", ColumnKind::Number, "", 0}};
  std::string longLatin(9000, 'a');
  std::string longWide;
  for (int i = 0; i < 5000; ++i) longWide += "ção€";
  t.rows.push_back({longLatin, 1});
  t.rows.push_back({longWide, 2});
  for (int i = 0; i < 3000; ++i) t.rows.push_back({"linha " + std::to_string(i) + " ç", i});
  t.rows.push_back({longLatin, 3});  // repeated: shared once
  std::string file = path("longo." + GetParam());
  exportTable(file, t);
  json rows = testing::readSheet(file)["rows"];
  ASSERT_EQ(rows.size(), t.rows.size() + 1);
  EXPECT_EQ(rows[1][0][1], longLatin);
  EXPECT_EQ(rows[2][0][1], longWide);
  EXPECT_EQ(rows[3002][0][1], "linha 2999 ç");
  EXPECT_EQ(rows[3002][1][1], 2999);
  EXPECT_EQ(rows.back()[0][1], longLatin);
}

INSTANTIATE_TEST_SUITE_P(Formats, SpreadsheetExport, ::testing::Values("xlsx", "xls", "XLS", "XlSx"));

TEST(GridExport, UnsupportedExtensionIsRefusedAndWritesNothing) {
  QTemporaryDir dir;
  for (const char* name : {"grade.csv", "grade", "grade.xlsx.bak", "grade.pdf"}) {
    std::string file = dir.filePath(name).toStdString();
    try {
      exportTable(file, orderTable());
      ADD_FAILURE() << name << " was accepted";
    } catch (const db::Error& e) {
      EXPECT_STREQ(e.what(), "Extensão de arquivo não suportada!");
    }
    EXPECT_FALSE(std::filesystem::exists(file)) << name;
  }
}

TEST(GridExport, XlsRefusesMoreRowsThanTheFormatHolds) {
  QTemporaryDir dir;
  ExportTable t;
  t.columns = {{"N", ColumnKind::Number, "", 0}};
  t.rows.assign(65536, {Value(1)});  // plus the caption row: one too many
  std::string file = dir.filePath("grande.xls").toStdString();
  EXPECT_THROW(writeXls(file, t), db::Error);
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(SpreadsheetFormat, GridMasksBecomeSpreadsheetFormats) {
  struct Case {
    ColumnKind kind;
    const char* mask;
    const char* expected;
  };
  const Case cases[] = {
      {ColumnKind::Number, ",0.00", "#,##0.00"},
      {ColumnKind::Number, "#,##0.00", "#,##0.00"},
      {ColumnKind::Number, "###,###,##0.00", "#,##0.00"},
      {ColumnKind::Number, "0.000", "0.000"},
      {ColumnKind::Number, ",0", "#,##0"},
      {ColumnKind::Number, "00000", "00000"},
      {ColumnKind::Number, "#.##", "#.##"},
      {ColumnKind::Number, "R$ ##,###,##0.0000", "\"R$ \"#,##0.0000"},
      {ColumnKind::Number, "#,##0.00;(#,##0.00)", "#,##0.00;\"(\"#,##0.00\")\""},
      {ColumnKind::Number, "0.00 'kg'", "0.00\" kg\""},
      {ColumnKind::Number, "", ""},
      {ColumnKind::Date, "", "dd/mm/yyyy"},
      {ColumnKind::Date, "dd/mm/yyyy hh:nn", "dd/mm/yyyy hh:mm"},
      {ColumnKind::Text, "0.00", ""},
  };
  for (const Case& c : cases) {
    ExportColumn column{"c", c.kind, c.mask, 0};
    EXPECT_EQ(spreadsheetFormat(column), c.expected) << c.mask;
  }
}

// A stream big enough that the allocation table needs more sectors than the header can list, read
// back by the compound-file reader of xlrd.
TEST(CompoundFile, LargeStreamsNeedExtraAllocationSectorsAndReadBack) {
  QTemporaryDir dir;
  std::vector<std::uint8_t> data(8'000'000);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>((i * 7919) >> 3);
  std::vector<std::uint8_t> file =
      buildCompoundFile({{u"Workbook", data}, {u"Second", {1, 2, 3}}, {u"Third", std::vector<std::uint8_t>(5000, 9)}});
  std::string path = dir.filePath("big.bin").toStdString();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());

  const char* script = R"PY(
import sys, hashlib, xlrd.compdoc as cd
doc = cd.CompDoc(open(sys.argv[1], "rb").read(), logfile=open("/dev/null", "w"))
for name in ("Workbook", "Second", "Third"):
    s = doc.get_named_stream(name)
    print(name, len(s), hashlib.sha256(s).hexdigest())
)PY";
  auto r = testing::runProgram(testing::kPython, {"-c", script, QString::fromStdString(path)});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto sha = [](const std::vector<std::uint8_t>& bytes) {
    QByteArray b(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    return QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex().toStdString();
  };
  std::vector<std::uint8_t> second(4096, 0);
  second[0] = 1, second[1] = 2, second[2] = 3;
  std::string expected = "Workbook 8000000 " + sha(data) + "\nSecond 4096 " + sha(second) + "\nThird 5000 " +
                         sha(std::vector<std::uint8_t>(5000, 9)) + "\n";
  EXPECT_EQ(r.out, expected);
}

TEST(DatasetTable, FieldsBecomeTypedColumnsAndTheCursorStays) {
  using db::FieldType;
  auto ds = testing::makeDataset({{"CODIGO", FieldType::Text, 6},
                                  {"PESO", FieldType::Float},
                                  {"CAIXAS", FieldType::Integer},
                                  {"EMISSAO", FieldType::DateTime},
                                  {"OCULTO", FieldType::Text, 5}},
                                 {{"000123", 12.5, Value(3), db::encodeDateTime({2024, 3, 5, 8, 15, 0}), "x"},
                                  {"0045", Value(), Value(4), Value(), "y"}});
  ds->fieldByName("CODIGO").setDisplayLabel("Código");
  ds->fieldByName("PESO").setDisplayFormat(",0.000");
  ds->fieldByName("OCULTO").setVisible(false);
  ds->last();

  ExportTable t = exportTableOf(*ds, true);
  EXPECT_EQ(ds->recNo(), 2);
  ASSERT_EQ(t.columns.size(), 4u);
  EXPECT_EQ(t.columns[0].caption, "Código");
  EXPECT_EQ(t.columns[1].kind, ColumnKind::Number);
  EXPECT_EQ(t.columns[1].format, ",0.000");
  EXPECT_EQ(t.columns[3].kind, ColumnKind::Date);
  EXPECT_EQ(t.columns[3].format, "dd/mm/yyyy hh:nn:ss");

  QTemporaryDir dir;
  std::string file = dir.filePath("dados.xls").toStdString();
  exportTable(file, t);
  json rows = testing::readSheet(file)["rows"];
  EXPECT_EQ(rows[1], json::parse(R"([["s","000123"],["n",12.5],["n",3],["d","2024-03-05 08:15:00"]])"));
  EXPECT_EQ(rows[2], json::parse(R"([["s","0045"],["",null],["n",4],["",null]])"));
  EXPECT_EQ(exportTableOf(*ds).columns.size(), 5u);
}

}  // namespace
}  // namespace nexor::report

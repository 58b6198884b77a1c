#include "platform/report/pdf_writer.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "platform/db/error.h"
#include "platform/report/report.h"
#include "readers.h"
#include "report_fixture.h"

namespace nexor::report {
namespace {

using db::FieldType;
using db::Value;

QByteArray photo() {
  // A photo-like picture (a gradient), stored as JPEG.
  QImage image(120, 80, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 2, y * 3, (x + y) % 256));
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 90);
  return jpeg;
}

TEST(PdfWriter, ReportTextsNumbersAndPagesReachTheFile) {
  std::vector<std::vector<Value>> rows;
  for (int i = 1; i <= 40; ++i)
    rows.push_back({Value(1000 + i), Value("Linguiça nº " + std::to_string(i)), Value(i * 1234.5)});
  auto ds = testing::makeDataset(
      {{"CODIGO", FieldType::Integer}, {"NOME", FieldType::Text, 40}, {"VALOR", FieldType::Float}}, rows);

  Report r;
  r.title = "Saldo Estoque";
  r.dataset = ds.get();
  r.pageHeader.height = 30;
  r.pageHeader.addImage({0, 0, 30, 20}, photo()).named("logo");
  r.pageHeader.addText({40, 0, 150, 8}, "Saldo Estoque").size(14).bold();
  r.detail.height = 8;
  r.detail.addField({0, 0, 20, 5}, "CODIGO");
  r.detail.addField({25, 0, 80, 5}, "NOME");
  r.detail.addField({120, 0, 40, 5}, "VALOR", ",0.00").align(HAlign::Right);
  r.summary.height = 8;
  r.summary.addSum({120, 0, 40, 5}, "VALOR", ",0.00").align(HAlign::Right);
  r.pageFooter.height = 8;
  r.pageFooter.addPageNumber({140, 0, 50, 5}, "Pag.: {page}").align(HAlign::Right);
  Document doc = r.layout();

  QTemporaryDir dir;
  std::string path = dir.filePath("saldo.pdf").toStdString();
  writePdf(doc, path);

  std::string text = testing::pdfText(path);
  for (const char* expected : {"Saldo Estoque", "1001", "Linguiça nº 1", "1.234,50", "1040", "49.380,00", "Pag.: 1",
                               "Pag.: 2", "1.012.290,00"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected;

  std::string info = testing::pdfInfo(path);
  EXPECT_NE(info.find("Pages:           " + std::to_string(doc.pages.size())), std::string::npos) << info;
  EXPECT_NE(info.find("595 x 842 pts (A4)"), std::string::npos) << info;
  EXPECT_NE(info.find("Saldo Estoque"), std::string::npos) << info;

  QFile file(QString::fromStdString(path));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QByteArray bytes = file.readAll();
  EXPECT_TRUE(bytes.contains("/FlateDecode"));
  EXPECT_TRUE(bytes.contains("/DCTDecode"));
}

TEST(PdfWriter, LandscapePagesAndUnwritablePaths) {
  Document doc;
  doc.setup.orientation = Orientation::Landscape;
  doc.pages.resize(1);
  PageElement e;
  e.rect = {10, 10, 100, 10};
  e.text = "Relatório de Estoque de Vendas";
  doc.pages[0].elements.push_back(e);
  QTemporaryDir dir;
  std::string path = dir.filePath("estoque.pdf").toStdString();
  writePdf(doc, path);
  std::string info = testing::pdfInfo(path);
  EXPECT_NE(info.find("842 x 595 pts (A4)"), std::string::npos) << info;
  EXPECT_NE(testing::pdfText(path).find("Relatório de Estoque de Vendas"), std::string::npos);

  EXPECT_THROW(writePdf(doc, dir.filePath("no/such/dir/x.pdf").toStdString()), db::Error);
}

}  // namespace
}  // namespace nexor::report

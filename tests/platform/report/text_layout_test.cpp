#include "platform/report/text_layout.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <sstream>

#include "platform/db/error.h"

namespace nexor::report {
namespace {

std::string fixture(const std::string& name) {
  std::ifstream in(std::string(NEXOR_SOURCE_DIR) + "/tests/platform/report/fixtures/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// An order in the matrix layout: header, rules, columns at fixed places, right-aligned figures,
// a continuation onto a second page.
TextLayout orderLayout() {
  TextLayout t(80, 12);
  t.write(1, 2, "PEDIDO 4711");
  t.writeRight(1, 80, "DATA 05/03/2024");
  t.rule(2);
  t.write(3, 2, "CLIENTE    000123 - AÇOUGUE SÃO JOÃO LTDA");
  t.write(3, 50, "VENDEDOR MARIA DA CONCEIÇÃO DAS GRAÇAS E SILVA");  // cut at column 80
  t.write(4, 2, "PRODUTO");
  t.write(4, 10, "DESCRIÇÃO");
  t.write(4, 52, "UNID.");
  t.write(4, 60, "QTDE");
  t.writeRight(4, 80, "UNITÁRIO");
  t.rule(5);
  t.write(6, 2, "1001");
  t.write(6, 10, "LINGUIÇA TOSCANA RESFRIADA");
  t.write(6, 52, "KG");
  t.write(6, 60, "12,50");
  t.writeRight(6, 80, "18,90");
  t.writeRight(11, 80, "**Continua**");
  t.newPage();
  t.write(1, 2, "1002");
  t.write(1, 10, "PRESUNTO COZIDO");
  t.writeRight(1, 80, "1.234,567");
  t.write(3, 3, "FAVOR CONFERIR A MERCADORIA NO ATO DA ENTREGA");
  return t;
}

TEST(TextLayout, OrderPagesMatchTheFixture) {
  TextLayout t = orderLayout();
  EXPECT_EQ(t.pageCount(), 2);
  TextOutputOptions plain;
  plain.lineEnd = "\n";
  EXPECT_EQ(t.text(plain), fixture("text_layout_order.txt"));
}

TEST(TextLayout, OutputOptions) {
  TextLayout t(10, 3);
  t.write(1, 1, "Ação");
  t.write(3, 9, "xyz");  // cut at the last column

  TextOutputOptions full;
  full.formFeed = false;
  full.transliterate = false;
  EXPECT_EQ(t.text(full), "Ação\r\n\r\n        xy\r\n");

  TextOutputOptions feed;
  EXPECT_EQ(t.text(feed), "Acao\r\n\r\n        xy\r\n\f");
  EXPECT_EQ(t.line(3), "        xy");
}

TEST(TextLayout, WritesToARawQueuePathAndReportsAFailingOne) {
  QTemporaryDir dir;
  std::string path = dir.filePath("lpt1").toStdString();
  TextLayout t(20, 2);
  t.write(2, 3, "fim");
  t.writeTo(path);
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, "\r\n  fim\r\n\f");

  EXPECT_THROW(t.writeTo(dir.filePath("no/such/dir/lpt1").toStdString()), db::Error);
}

TEST(TextLayout, PreviewDocumentPlacesLinesOnTheirGrid) {
  TextLayout t = orderLayout();
  Document doc = t.document("Impressão de Pedidos");
  ASSERT_EQ(doc.pages.size(), 2u);
  EXPECT_EQ(doc.title, "Impressão de Pedidos");
  auto lines = doc.pages[0].findAll("line");
  ASSERT_EQ(lines.size(), 7u);  // blank lines are not drawn
  EXPECT_EQ(lines[3]->text, " PRODUTO DESCRICAO                                 UNID.   QTDE         UNITARIO");
  EXPECT_NEAR(lines[3]->rect.top() - lines[0]->rect.top(), 3 * 25.4 / 6, 1e-9);
  EXPECT_NEAR(lines.back()->rect.top() - lines[0]->rect.top(), 10 * 25.4 / 6, 1e-9);  // "**Continua**" on line 11
  EXPECT_EQ(lines[0]->style.family, "Courier New");
  EXPECT_LE(lines[0]->rect.right(), doc.setup.size().width());
}

TEST(TextLayout, LinesOutsideThePageAreRefused) {
  TextLayout t(80, 33);
  EXPECT_THROW(t.write(0, 1, "x"), std::out_of_range);
  EXPECT_THROW(t.write(34, 1, "x"), std::out_of_range);
  EXPECT_NO_THROW(t.write(33, 1, "x"));
  t.setLinesPerPage(66);
  EXPECT_NO_THROW(t.write(66, 1, "x"));
}

TEST(TextLayout, TransliterationKeepsPlainLetters) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {{"DESCRIÇÃO", "DESCRICAO"},
                        {"Página nº 3", "Pagina no 3"},
                        {"ÀÉÎÕÜ àéîõü ñ", "AEIOU aeiou n"},
                        {"preço: R$ 1,00", "preco: R$ 1,00"},
                        {"€ 5", "? 5"},
                        {"straße", "strasse"}};
  for (const Case& c : cases) EXPECT_EQ(transliterate(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace nexor::report

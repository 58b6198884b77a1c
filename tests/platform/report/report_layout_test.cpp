#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "platform/db/datetime.h"
#include "platform/report/report.h"
#include "report_fixture.h"

namespace nexor::report {
namespace {

using db::FieldDef;
using db::FieldType;
using db::Value;
using testing::makeDataset;

// Texts of the elements named `name` on a page, top to bottom.
std::vector<std::string> texts(const Page& page, std::string_view name) {
  std::vector<std::string> out;
  for (const PageElement* e : page.findAll(name)) out.push_back(e->text);
  return out;
}

std::unique_ptr<db::MemDataset> products(int count) {
  std::vector<std::vector<Value>> rows;
  for (int i = 1; i <= count; ++i)
    rows.push_back(
        {Value(i), Value("Produto " + std::to_string(i)), Value(i * 1.5), Value(i <= count / 2 ? "A" : "B")});
  return makeDataset({{"CODIGO", FieldType::Integer},
                      {"NOME", FieldType::Text, 40},
                      {"PESO", FieldType::Float},
                      {"FAMILIA", FieldType::Text, 10}},
                     rows);
}

// A4 portrait, margins of 10 mm: 277 mm of height; header 20, footer 10, rows of 10 mm leave 24
// rows per page.
Report listing(db::Dataset& ds) {
  Report r;
  r.dataset = &ds;
  r.printedAt = db::encodeDateTime({2024, 3, 5, 14, 30, 0});
  r.pageHeader.height = 20;
  r.pageHeader.addText({0, 0, 150, 8}, "Relatório de Produtos").named("title").size(14);
  r.pageHeader.addLine({0, 19}, {190, 19});
  r.detail.height = 10;
  r.detail.addField({0, 0, 20, 5}, "CODIGO");
  r.detail.addField({25, 0, 80, 5}, "NOME");
  r.detail.addField({110, 0, 30, 5}, "PESO", ",0.000").align(HAlign::Right);
  r.pageFooter.height = 10;
  r.pageFooter
      .addComputed({0, 2, 80, 5}, [](const ReportContext& c) { return "Emissão: " + db::formatDateTime(c.printedAt); })
      .named("issued");
  r.pageFooter.addPageNumber({140, 2, 50, 5}).named("page").align(HAlign::Right);
  return r;
}

TEST(ReportLayout, DetailRowsFlowOverPagesBetweenHeaderAndFooter) {
  auto ds = products(30);
  Report r = listing(*ds);
  r.pageFooter.addSum({90, 2, 40, 5}, "PESO", ",0.000").named("pageWeight");
  Document doc = r.layout();

  ASSERT_EQ(doc.pages.size(), 2u);
  EXPECT_EQ(texts(doc.pages[0], "CODIGO").size(), 24u);
  EXPECT_EQ(texts(doc.pages[1], "CODIGO").size(), 6u);
  EXPECT_EQ(texts(doc.pages[1], "CODIGO").front(), "25");

  for (const Page& page : doc.pages) {
    const PageElement* title = page.find("title");
    ASSERT_TRUE(title);
    EXPECT_DOUBLE_EQ(title->rect.top(), 10);
    EXPECT_DOUBLE_EQ(title->rect.left(), 10);
    // The footer sits on the bottom margin, whatever the body filled.
    EXPECT_DOUBLE_EQ(page.find("page")->rect.top(), 297 - 10 - 10 + 2);
    EXPECT_EQ(page.find("issued")->text, "Emissão: 05/03/2024 14:30:00");
  }
  EXPECT_EQ(doc.pages[0].find("page")->text, "Página 1 de 2");
  EXPECT_EQ(doc.pages[1].find("page")->text, "Página 2 de 2");
  // The row that opens page 2 counts there, not on page 1.
  EXPECT_EQ(doc.pages[0].find("pageWeight")->text, "450,000");
  EXPECT_EQ(doc.pages[1].find("pageWeight")->text, "247,500");

  // Rows stack under the header; the last row of a page ends above the footer.
  auto rows = doc.pages[0].findAll("NOME");
  EXPECT_DOUBLE_EQ(rows[0]->rect.top(), 30);
  EXPECT_DOUBLE_EQ(rows[1]->rect.top(), 40);
  EXPECT_LE(rows.back()->rect.top() + 10, 297 - 10 - 10);
  EXPECT_DOUBLE_EQ(rows[0]->rect.left(), 35);
  EXPECT_EQ(doc.pages[0].findAll("PESO")[1]->text, "3,000");
  EXPECT_EQ(doc.pages[1].findAll("NOME").back()->text, "Produto 30");
}

TEST(ReportLayout, LandscapeAndMarginsMovePositions) {
  auto ds = products(20);
  Report r = listing(*ds);
  r.page.orientation = Orientation::Landscape;
  r.page.margins = {6.35, 6.35, 6.35, 6.35};
  Document doc = r.layout();
  // 210 - 12.7 = 197.3 mm of height: header 20 and footer 10 leave 16 rows.
  ASSERT_EQ(doc.pages.size(), 2u);
  EXPECT_EQ(texts(doc.pages[0], "CODIGO").size(), 16u);
  EXPECT_DOUBLE_EQ(doc.pages[0].find("title")->rect.left(), 6.35);
  EXPECT_NEAR(doc.pages[0].find("page")->rect.top(), 210 - 6.35 - 10 + 2, 1e-9);
  EXPECT_EQ(doc.setup.size(), QSizeF(297, 210));
}

TEST(ReportLayout, GroupsPrintHeadersFootersAndSumsPerGroup) {
  auto ds = products(6);
  Report r = listing(*ds);
  Group& family = r.addGroup("FAMILIA");
  family.header.height = 8;
  family.header.addField({0, 0, 50, 5}, "FAMILIA").named("familyHeader");
  family.footer.height = 8;
  family.footer.addSum({110, 0, 30, 5}, "PESO", ",0.000").named("familyWeight");
  family.footer.addCount({150, 0, 20, 5}).named("familyCount");
  r.summary.height = 8;
  r.summary.addSum({110, 0, 30, 5}, "PESO", ",0.000").named("totalWeight");

  Document doc = r.layout();
  ASSERT_EQ(doc.pages.size(), 1u);
  const Page& p = doc.pages[0];
  EXPECT_EQ(texts(p, "familyHeader"), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(texts(p, "familyWeight"), (std::vector<std::string>{"9,000", "22,500"}));
  EXPECT_EQ(texts(p, "familyCount"), (std::vector<std::string>{"3", "3"}));
  EXPECT_EQ(texts(p, "totalWeight"), (std::vector<std::string>{"31,500"}));

  // Order on the page: header A, rows 1-3, footer A, header B, rows 4-6, footer B, summary.
  auto top = [&](std::string_view name, int i) { return p.findAll(name)[static_cast<std::size_t>(i)]->rect.top(); };
  EXPECT_DOUBLE_EQ(top("familyHeader", 0), 30);
  EXPECT_DOUBLE_EQ(top("CODIGO", 0), 38);
  EXPECT_DOUBLE_EQ(top("familyWeight", 0), 68);
  EXPECT_DOUBLE_EQ(top("familyHeader", 1), 76);
  EXPECT_DOUBLE_EQ(top("totalWeight", 0), 76 + 8 + 30 + 8);
}

TEST(ReportLayout, PageBreakHooksAndGroupsOnNewPages) {
  auto ds = products(6);
  {
    Report r = listing(*ds);
    Group& g = r.addGroup("FAMILIA");
    g.newPage = true;
    g.header.height = 8;
    g.header.addField({0, 0, 50, 5}, "FAMILIA").named("familyHeader");
    Document doc = r.layout();
    ASSERT_EQ(doc.pages.size(), 2u);
    EXPECT_EQ(texts(doc.pages[1], "familyHeader"), std::vector<std::string>{"B"});
    EXPECT_EQ(doc.pages[1].find("page")->text, "Página 2 de 2");
  }
  {
    // Two groups per page, decided by the header's hook, with a counter reset on each page.
    Report r = listing(*ds);
    Group& g = r.addGroup([](const db::Dataset& d, int row) { return d.valueAt(row, d.fieldByName("CODIGO")); });
    g.header.height = 8;
    g.header.addField({0, 0, 50, 5}, "CODIGO").named("orderHeader");
    int onPage = 0;
    std::vector<int> startedPages;
    r.onNewPage = [&](int page) { startedPages.push_back(page); };
    g.header.beforePrint = [&](BandEvent& e) {
      if (++onPage == 3) {
        e.newPageBefore = true;
        onPage = 1;
      }
    };
    Document doc = r.layout();
    ASSERT_EQ(doc.pages.size(), 3u);
    EXPECT_EQ(startedPages, (std::vector<int>{1, 2, 3}));
    for (const Page& page : doc.pages) EXPECT_EQ(texts(page, "orderHeader").size(), 2u);
  }
}

TEST(ReportLayout, BandHooksShadeAndSkip) {
  auto ds = products(4);
  Report r = listing(*ds);
  r.detail.name = "strip";
  r.detail.background = Qt::white;
  r.detail.beforePrint = [](BandEvent& e) {
    e.band.background = e.band.background == QColor(219, 219, 219) ? QColor(Qt::white) : QColor(219, 219, 219);
    e.print = e.context.dataset->fieldByName("CODIGO").asInteger() != 3;
  };
  Document doc = r.layout();
  auto strips = doc.pages[0].findAll("strip");
  ASSERT_EQ(strips.size(), 3u);
  EXPECT_EQ(strips[0]->fill, QColor(219, 219, 219));
  EXPECT_EQ(strips[1]->fill, QColor(Qt::white));
  EXPECT_EQ(strips[2]->fill, QColor(Qt::white));  // row 3 swapped the colour too, then was skipped
  EXPECT_EQ(texts(doc.pages[0], "CODIGO"), (std::vector<std::string>{"1", "2", "4"}));
  EXPECT_DOUBLE_EQ(strips[0]->rect.width(), 190);
  EXPECT_DOUBLE_EQ(strips[2]->rect.top(), 50);
}

TEST(ReportLayout, StretchingTextGrowsItsBand) {
  std::string longText;
  for (int i = 0; i < 40; ++i) longText += "descrição longa do erro contábil ";
  auto ds = makeDataset({{"ID", FieldType::Integer}, {"DESCRICAO", FieldType::Text, 4000}},
                        {{Value(1), Value(longText)}, {Value(2), Value("curta")}});
  Report r;
  r.dataset = ds.get();
  r.detail.height = 6;
  r.detail.addField({0, 0, 20, 5}, "ID");
  r.detail.addField({20, 0, 100, 5}, "DESCRICAO").stretching();
  Document doc = r.layout();
  auto descriptions = doc.pages[0].findAll("DESCRICAO");
  ASSERT_EQ(descriptions.size(), 2u);
  EXPECT_GT(descriptions[0]->rect.height(), 20);
  EXPECT_DOUBLE_EQ(descriptions[1]->rect.top(), descriptions[0]->rect.bottom());
  EXPECT_DOUBLE_EQ(descriptions[1]->rect.height(), 5);  // short text keeps its height
}

TEST(ReportLayout, EmptyDatasetsPrintTheFrameOrNothing) {
  auto ds = products(0);
  Report r = listing(*ds);
  r.summary.height = 5;
  r.summary.addText({0, 0, 50, 5}, "Fim").named("end");
  Document doc = r.layout();
  ASSERT_EQ(doc.pages.size(), 1u);
  EXPECT_TRUE(doc.pages[0].find("title"));
  EXPECT_TRUE(doc.pages[0].find("end"));
  EXPECT_FALSE(doc.pages[0].find("CODIGO"));
  EXPECT_EQ(doc.pages[0].find("page")->text, "Página 1 de 1");

  r.printWhenEmpty = false;
  EXPECT_TRUE(r.layout().pages.empty());

  Report noData;
  noData.pageHeader.height = 10;
  noData.pageHeader.addText({0, 0, 50, 5}, "Visualização").named("title");
  EXPECT_EQ(noData.layout().pages.size(), 1u);
}

TEST(ReportLayout, SubReportPrintsEachMastersItemsAndTheCursorReturns) {
  auto orders = makeDataset({{"NUMERO", FieldType::Integer}, {"CLIENTE", FieldType::Text, 40}},
                            {{Value(10), Value("Mercado Sol")}, {Value(11), Value("Empório Lua")}});
  auto allItems = std::vector<std::vector<Value>>{{Value(10), Value("Linguiça"), Value(2.0)},
                                                  {Value(10), Value("Presunto"), Value(3.0)},
                                                  {Value(11), Value("Bacon"), Value(4.5)}};
  db::MemDataset items({{"NUMERO", FieldType::Integer}, {"PRODUTO", FieldType::Text, 40}, {"QTDE", FieldType::Float}});

  Report itemsReport;
  itemsReport.dataset = &items;
  // Reopened for the order being printed, as a detail query would be.
  itemsReport.beforePrint = [&](Report&) {
    items.close();
    items.open();
    for (const auto& row : allItems) {
      if (row[0] != orders->fieldByName("NUMERO").value()) continue;
      items.append();
      for (int i = 0; i < 3; ++i) items.field(i).setValue(row[static_cast<std::size_t>(i)]);
      items.post();
    }
  };
  itemsReport.columnHeader.height = 6;
  itemsReport.columnHeader.addText({10, 0, 40, 5}, "Produto").named("itemsCaption");
  itemsReport.detail.height = 6;
  itemsReport.detail.addField({10, 0, 40, 5}, "PRODUTO");
  itemsReport.summary.height = 6;
  itemsReport.summary.addSum({60, 0, 30, 5}, "QTDE", ",0.00").named("itemsTotal");

  Report r;
  r.dataset = orders.get();
  Group& g = r.addGroup("NUMERO");
  g.header.height = 8;
  g.header.addField({0, 0, 30, 5}, "NUMERO").named("orderNumber");
  g.header.addSubReport(itemsReport);

  orders->last();
  Document doc = r.layout();
  EXPECT_EQ(orders->fieldByName("NUMERO").asInteger(), 11);

  const Page& p = doc.pages.at(0);
  EXPECT_EQ(texts(p, "orderNumber"), (std::vector<std::string>{"10", "11"}));
  EXPECT_EQ(texts(p, "PRODUTO"), (std::vector<std::string>{"Linguiça", "Presunto", "Bacon"}));
  EXPECT_EQ(texts(p, "itemsTotal"), (std::vector<std::string>{"5,00", "4,50"}));
  EXPECT_EQ(texts(p, "itemsCaption").size(), 2u);
  // Items follow their order's header: 10 at 10, caption 18, items 24 and 30, total 36, order 11 at 42.
  EXPECT_DOUBLE_EQ(p.findAll("orderNumber")[1]->rect.top(), 42);
  EXPECT_DOUBLE_EQ(p.findAll("PRODUTO")[2]->rect.top(), 56);
}

TEST(ReportLayout, SubReportColumnHeaderRepeatsOnTheNextPage) {
  auto orders = products(1);
  std::vector<std::vector<Value>> rows;
  for (int i = 1; i <= 60; ++i) rows.push_back({Value("Item " + std::to_string(i))});
  auto items = makeDataset({{"PRODUTO", FieldType::Text, 20}}, rows);
  Report itemsReport;
  itemsReport.dataset = items.get();
  itemsReport.columnHeader.height = 7;
  itemsReport.columnHeader.addText({0, 0, 40, 5}, "Produto").named("itemsCaption");
  itemsReport.detail.height = 6;
  itemsReport.detail.addField({0, 0, 40, 5}, "PRODUTO");

  Report r = listing(*orders);
  r.detail.addSubReport(itemsReport);
  Document doc = r.layout();
  ASSERT_EQ(doc.pages.size(), 2u);
  // Page 1: header to 30, the order row to 40, caption to 47, then 38 items of 6 mm to 275.
  EXPECT_EQ(texts(doc.pages[0], "PRODUTO").size(), 38u);
  const PageElement* caption = doc.pages[1].find("itemsCaption");
  ASSERT_TRUE(caption);
  EXPECT_DOUBLE_EQ(caption->rect.top(), 30);
  EXPECT_DOUBLE_EQ(doc.pages[1].find("PRODUTO")->rect.top(), 37);
  EXPECT_EQ(doc.pages[1].find("PRODUTO")->text, "Item 39");
  EXPECT_EQ(texts(doc.pages[1], "CODIGO").size(), 0u);
}

TEST(ReportLayout, ImagesComeFromBytesBlobsOrFiles) {
  QImage logo(20, 10, QImage::Format_RGB32);
  logo.fill(Qt::red);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  logo.save(&buffer, "PNG");
  db::Blob blob(png.begin(), png.end());
  auto ds = makeDataset({{"FOTO", FieldType::Blob}}, {{Value(blob)}});

  Report r;
  r.dataset = ds.get();
  r.pageHeader.height = 20;
  r.pageHeader.addImage({0, 0, 40, 20}, png).named("logo");
  r.pageHeader.addImageFile({50, 0, 40, 20}, "/no/such/logo.jpg").named("missing");
  r.detail.height = 20;
  r.detail.addImageField({0, 0, 40, 20}, "FOTO").named("photo");
  Document doc = r.layout();
  const Page& p = doc.pages[0];
  EXPECT_EQ(p.find("logo")->image, png);
  EXPECT_EQ(p.find("photo")->image, png);
  EXPECT_TRUE(p.find("missing")->image.isEmpty());
  EXPECT_EQ(p.find("photo")->kind, ElementKind::Image);
}

}  // namespace
}  // namespace nexor::report

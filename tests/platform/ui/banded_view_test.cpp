// The banded, grouped view: bands and columns at run time, groups with summaries, and the row API
// the grid-state keeper uses.

#include "platform/ui/banded_view.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTreeView>

#include "model_tester.h"
#include "platform/db/engine_test_support.h"
#include "platform/db/field.h"
#include "platform/db/mem_dataset.h"
#include "platform/db/query.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "ui_test_support.h"

namespace nexor::ui {
namespace {

using db::FieldType;

struct Stock : test::UiTest {
  Stock() {
    stock.addFieldDef({"DESCRICAO_FAMILIA", FieldType::Text, 30});
    stock.addFieldDef({"DESCRICAO_LINHA", FieldType::Text, 30});
    stock.addFieldDef({"CODIGO_PRODUTO", FieldType::Text, 10});
    stock.addFieldDef({"ESTOQUE_PESO", FieldType::Float});
    stock.addFieldDef({"PEDIDO_CAIXA", FieldType::Float});
    stock.addFieldDef({"COTA_PESO", FieldType::Float});
    fill();
    view.resize(800, 600);
    fisico = view.addBand("Estoque Físico");
    cota = view.addBand("Cota de Estoque");
    produto = view.addBand("", true);
    view.addColumn(produto, "CODIGO_PRODUTO", "Produto");
    view.addColumn(fisico, "ESTOQUE_PESO", "Quantidade");
    view.addColumn(fisico, "PEDIDO_CAIXA", "Volumes");
    view.addColumn(cota, "COTA_PESO", "Quantidade");
    view.setDataset(&stock);
    view.setGroupLevels({{"DESCRICAO_FAMILIA", "Família"}, {"DESCRICAO_LINHA", "Linha"}});
    view.addSummary("ESTOQUE_PESO", SummaryKind::Sum, ",0.000");
    view.addSummary("PEDIDO_CAIXA", SummaryKind::Sum, ",0");
  }
  void fill() {
    stock.open();
    // Dataset order is not group order: groups come out ascending.
    add("SUINOS", "CORTES", "S1", 10.5, 2);
    add("BOVINOS", "MIUDOS", "B2", -3, 0);
    add("BOVINOS", "CORTES", "B1", 1000, 5);
    add("SUINOS", "CORTES", "S2", 0.25, 1);
    stock.first();
  }
  void add(const char* fam, const char* line, const char* code, double weight, double boxes) {
    stock.append();
    stock.fieldByName("DESCRICAO_FAMILIA").setValue(fam);
    stock.fieldByName("DESCRICAO_LINHA").setValue(line);
    stock.fieldByName("CODIGO_PRODUTO").setValue(code);
    stock.fieldByName("ESTOQUE_PESO").setValue(weight);
    stock.fieldByName("PEDIDO_CAIXA").setValue(boxes);
    stock.fieldByName("COTA_PESO").setValue(weight * 2);
    stock.post();
  }
  std::vector<std::string> rowsShown() {
    std::vector<std::string> out;
    for (int i = 0; i < view.viewRowCount(); ++i) {
      ViewRow r = view.viewRow(i);
      out.push_back(r.group ? std::to_string(r.level) + ":" + view.cellText(i, "CODIGO_PRODUTO").toStdString()
                            : stock.displayTextAt(r.record, stock.fieldByName("CODIGO_PRODUTO")));
    }
    return out;
  }
  db::MemDataset stock;
  BandedView view{nullptr, "DBTVConsulta"};
  int fisico, cota, produto;
};

TEST_F(Stock, GroupsComeAscendingWithTheirSummariesAndExpandByCode) {
  test::ModelChecker checker(view.grouping());
  EXPECT_EQ(rowsShown(), (std::vector<std::string>{"0:Família: BOVINOS", "0:Família: SUINOS"}));
  view.expandAll();
  EXPECT_EQ(rowsShown(), (std::vector<std::string>{"0:Família: BOVINOS", "1:Linha: CORTES", "B1", "1:Linha: MIUDOS",
                                                   "B2", "0:Família: SUINOS", "1:Linha: CORTES", "S1", "S2"}));
  EXPECT_EQ(view.cellText(0, "ESTOQUE_PESO"), "997,000");
  EXPECT_EQ(view.cellText(6, "PEDIDO_CAIXA"), "3");
  EXPECT_EQ(view.footerText("ESTOQUE_PESO"), "1.007,750");
  ViewRow line = view.viewRow(6);
  EXPECT_TRUE(line.group);
  EXPECT_EQ(line.level, 1);
  EXPECT_EQ(line.records, (std::vector<int>{0, 3}));
  EXPECT_EQ(view.viewRow(7).level, 2);

  view.collapseAll();
  view.setExpanded(1, true);
  EXPECT_EQ(rowsShown(), (std::vector<std::string>{"0:Família: BOVINOS", "0:Família: SUINOS", "1:Linha: CORTES"}));
  EXPECT_TRUE(view.isExpanded(1));
}

TEST_F(Stock, ExpandedGroupsSurviveAReQueryAndNewRowsJoinTheirGroups) {
  test::ModelChecker checker(view.grouping());
  view.setExpanded(1, true);
  view.setExpanded(2, true);  // SUINOS / CORTES
  const auto kept = view.expandedGroups();
  EXPECT_EQ(kept, (std::vector<QStringList>{{"SUINOS"}, {"SUINOS", "CORTES"}}));
  stock.close();
  fill();
  EXPECT_EQ(view.expandedGroups(), kept);
  add("BOVINOS", "MIUDOS", "B3", 1, 1);
  EXPECT_EQ(view.expandedGroups(), kept);
  EXPECT_EQ(view.footerText("PEDIDO_CAIXA"), "9");
}

TEST_F(Stock, FocusSelectionAndTopRowFollowTheDatasetAndTheApi) {
  view.setFocusedRecord(3);  // S2, inside collapsed groups
  EXPECT_EQ(view.focusedRecord(), 3);
  EXPECT_EQ(stock.recNo(), 4);
  EXPECT_GE(view.viewRowOfRecord(3), 0);
  stock.setRecNo(3);  // B1
  EXPECT_EQ(view.focusedRecord(), 2);

  view.setSelectedRecords({0, 2});
  EXPECT_EQ(view.selectedRecords(), (std::vector<int>{0, 2}));
  view.setSelectedRecords({});
  EXPECT_TRUE(view.selectedRecords().empty());

  view.expandAll();
  view.resize(400, 150);
  view.show();
  QApplication::processEvents();
  view.setTopViewRow(2);
  EXPECT_EQ(view.topViewRow(), 2);

  std::vector<int> focused;
  view.onFocusRecord = [&](int record) { focused.push_back(record); };
  view.tree()->setCurrentIndex(view.grouping()->indexOfRecord(1));
  EXPECT_EQ(focused, (std::vector<int>{1}));
  EXPECT_EQ(stock.recNo(), 2);
}

TEST_F(Stock, BandsFollowTheirColumnsWhenShownOrHiddenAtRunTime) {
  EXPECT_EQ(view.visibleBandCaptions(), (QStringList{"Estoque Físico", "Cota de Estoque"}));
  view.setBandVisible(cota, false);
  EXPECT_FALSE(view.columnVisible("COTA_PESO"));
  EXPECT_EQ(view.visibleBandCaptions(), (QStringList{"Estoque Físico"}));
  view.setColumnVisible("ESTOQUE_PESO", false);
  view.setColumnVisible("PEDIDO_CAIXA", false);
  EXPECT_TRUE(view.visibleBandCaptions().isEmpty());  // a band without columns shows nothing
  view.setBandVisible(cota, true);
  EXPECT_TRUE(view.columnVisible("COTA_PESO"));
  EXPECT_FALSE(view.columnVisible("ESTOQUE_PESO"));  // its own flag stays
  // The fixed band's column comes first, whatever the order of the bands.
  EXPECT_EQ(view.model()->columnField(0), "CODIGO_PRODUTO");

  view.setColumnCaption("COTA_PESO", "4512\rMERCADO CENT");
  EXPECT_EQ(view.columnCaption("COTA_PESO"), "4512\nMERCADO CENT");
}

TEST_F(Stock, CellStylesComeFromTheDrawCallback) {
  view.onCellStyle() = [](const CellContext& cell, CellStyle& style) {
    if (cell.fieldName == "ESTOQUE_PESO" && !cell.value.isNull() && cell.value.toFloat() < 0) style.text = Qt::red;
  };
  view.expandAll();
  const QModelIndex negative = view.grouping()->indexOfRecord(1, view.model()->columnOf("ESTOQUE_PESO"));
  const QModelIndex positive = view.grouping()->indexOfRecord(0, view.model()->columnOf("ESTOQUE_PESO"));
  auto* delegate = qobject_cast<GridDelegate*>(view.tree()->itemDelegate());
  ASSERT_NE(delegate, nullptr);
  auto colourOf = [&](const QModelIndex& index) {
    QStyleOptionViewItem o;
    delegate->initStyleOption(&o, index);
    return o.palette.color(QPalette::Text);
  };
  EXPECT_EQ(colourOf(negative), QColor(Qt::red));
  EXPECT_NE(colourOf(positive), QColor(Qt::red));
}

TEST_F(Stock, GroupFootersCarryTheSumsAndStayInViewWhileTheirGroupIsClosed) {
  test::ModelChecker checker(view.grouping());
  view.setGroupFooters(true);
  auto shown = [&] {
    std::vector<std::string> out;
    for (int i = 0; i < view.viewRowCount(); ++i) {
      const ViewRow r = view.viewRow(i);
      if (r.footer)
        out.push_back("=" + view.cellText(i, "ESTOQUE_PESO").toStdString());
      else
        out.push_back(r.group ? view.cellText(i, "CODIGO_PRODUTO").toStdString()
                              : stock.displayTextAt(r.record, stock.fieldByName("CODIGO_PRODUTO")));
    }
    return out;
  };
  EXPECT_EQ(shown(), (std::vector<std::string>{"Família: BOVINOS", "=997,000", "Família: SUINOS", "=10,750"}));
  EXPECT_EQ(view.cellText(0, "ESTOQUE_PESO"), "") << "the group row leaves the sums to its footer";
  view.expandAll();
  EXPECT_EQ(shown(), (std::vector<std::string>{"Família: BOVINOS", "Linha: CORTES", "B1", "=1.000,000", "Linha: MIUDOS",
                                               "B2", "=-3,000", "=997,000", "Família: SUINOS", "Linha: CORTES", "S1",
                                               "S2", "=10,750", "=10,750"}));
  const ViewRow footer = view.viewRow(3);
  EXPECT_FALSE(footer.group);
  EXPECT_FALSE(footer.detail);
  EXPECT_EQ(footer.level, 1);
  EXPECT_EQ(view.grouping()->flags(view.grouping()->index(1, 0)), Qt::NoItemFlags) << "no row to stand on";

  // A changed figure reaches the footers of every group above it.
  stock.setRecNo(4);  // S2
  stock.edit();
  stock.fieldByName("ESTOQUE_PESO").setValue(1.25);
  stock.post();
  EXPECT_EQ(view.cellText(12, "ESTOQUE_PESO"), "11,750");
  EXPECT_EQ(view.cellText(13, "ESTOQUE_PESO"), "11,750");
  EXPECT_EQ(view.footerText("ESTOQUE_PESO"), "1.008,750");
}

TEST_F(Stock, AHyperlinkCellRunsItsHandlerOnOneClickOnARecord) {
  view.expandAll();
  view.setHyperlinkColumn("CODIGO_PRODUTO");
  EXPECT_TRUE(view.isHyperlinkColumn("codigo_produto"));
  std::vector<std::string> clicks;
  view.onHyperlinkClick = [&](const std::string& field) {
    clicks.push_back(field + "@" + std::to_string(view.focusedRecord()));
  };
  view.onCellStyle() = [](const CellContext&, CellStyle& style) { style.text = Qt::black; };
  view.show();
  QApplication::processEvents();
  QTreeView* tree = view.tree();
  auto* delegate = qobject_cast<GridDelegate*>(tree->itemDelegate());
  ASSERT_NE(delegate, nullptr);
  auto release = [&](const QModelIndex& index) {
    QStyleOptionViewItem option;
    option.rect = tree->visualRect(index);
    const QPointF at = option.rect.center();
    QMouseEvent up(QEvent::MouseButtonRelease, at, tree->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    return delegate->editorEvent(&up, view.grouping(), option, index);
  };
  const int codigo = view.model()->columnOf("CODIGO_PRODUTO");
  EXPECT_TRUE(release(view.grouping()->indexOfRecord(3, codigo)));
  EXPECT_EQ(clicks, (std::vector<std::string>{"CODIGO_PRODUTO@3"})) << "the row is focused first";
  EXPECT_FALSE(release(view.grouping()->indexOfRecord(2, view.model()->columnOf("ESTOQUE_PESO"))));
  EXPECT_FALSE(release(view.grouping()->index(0, codigo))) << "a group caption is no link";
  EXPECT_EQ(clicks.size(), 1u);

  QStyleOptionViewItem link, plain;
  delegate->initStyleOption(&link, view.grouping()->indexOfRecord(0, codigo));
  delegate->initStyleOption(&plain, view.grouping()->indexOfRecord(0, view.model()->columnOf("ESTOQUE_PESO")));
  EXPECT_TRUE(link.font.underline());
  EXPECT_EQ(link.palette.color(QPalette::Text), link.palette.color(QPalette::Link)) << "over the row's black";
  EXPECT_FALSE(plain.font.underline());
  EXPECT_EQ(plain.palette.color(QPalette::Text), QColor(Qt::black));
}

// A caption wider than its column runs on over the empty cells after it and stops at the first
// summary, which keeps its own text.
struct Caption : test::UiTest {};

TEST_F(Caption, GroupCaptionRunsOverTheEmptyCellsUpToTheFirstSummary) {
  db::MemDataset rows;
  rows.addFieldDef({"DESCRICAO_FAMILIA", FieldType::Text, 40});
  rows.addFieldDef({"CODIGO_PRODUTO", FieldType::Text, 10});
  rows.addFieldDef({"DESCRICAO_PRODUTO", FieldType::Text, 40});
  rows.addFieldDef({"ESTOQUE_PESO", FieldType::Float});
  rows.open();
  rows.append();
  rows.fieldByName("DESCRICAO_FAMILIA").setValue("Congelados Industrializados");
  rows.fieldByName("CODIGO_PRODUTO").setValue("1");
  rows.fieldByName("DESCRICAO_PRODUTO").setValue("x");
  rows.fieldByName("ESTOQUE_PESO").setValue(5.0);
  rows.post();
  BandedView view;
  view.resize(600, 200);
  const int band = view.addBand("", true);
  view.addColumn(band, "CODIGO_PRODUTO", "Produto", 60);
  view.addColumn(band, "DESCRICAO_PRODUTO", "Descrição", 300);
  view.addColumn(band, "ESTOQUE_PESO", "Quantidade", 100);
  view.setDataset(&rows);
  view.setGroupLevels({{"DESCRICAO_FAMILIA", "Família"}});
  view.addSummary("ESTOQUE_PESO", SummaryKind::Sum, ",0.000");
  view.show();
  QApplication::processEvents();

  QTreeView* tree = view.tree();
  const QModelIndex group = view.grouping()->index(0, 0);
  ASSERT_TRUE(view.grouping()->isGroup(group));
  const QImage image = tree->viewport()->grab().toImage();
  // Dark pixels of text inside a cell of the group row.
  auto inked = [&](int column) {
    const QRect cell = tree->visualRect(group.siblingAtColumn(column)).intersected(image.rect());
    int dark = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
      for (int x = cell.left(); x <= cell.right(); ++x) dark += qGray(image.pixel(x, y)) < 100;
    return dark;
  };
  const int descricao = view.model()->columnOf("DESCRICAO_PRODUTO");
  const int peso = view.model()->columnOf("ESTOQUE_PESO");
  EXPECT_GT(inked(0), 0);
  EXPECT_GT(inked(descricao), 0) << "the caption goes on past its column";
  EXPECT_GT(inked(peso), 0) << "the summary is drawn";
  EXPECT_EQ(view.cellText(0, "ESTOQUE_PESO"), "5,000");
}

// The automatic refresh reopens the query under disabled controls: rows it reused, unchanged since,
// leave the grid's tree and its open groups alone; rows read again rebuild it.
struct Refresh : test::UiTest {};

TEST_F(Refresh, AReusedResultKeepsTheGridAndAChangedOneRebuildsIt) {
  engine_test::TempDatabase file;
  auto c = db::sqlite::SqliteConnection::open(file.path());
  c->executeNative("CREATE TABLE T (FAMILIA TEXT, PRODUTO TEXT, PESO NUMBER)");
  c->executeNative("INSERT INTO T VALUES ('SUINOS', 'S1', 1), ('SUINOS', 'S2', 2), ('BOVINOS', 'B1', 4)");
  db::Query q(c);
  q.sql().setText("SELECT FAMILIA, PRODUTO, PESO FROM T ORDER BY PRODUTO");
  q.setReuseWhileUnchanged(true);
  BandedView view{nullptr, "DBTVConsulta"};
  const int band = view.addBand("", true);
  view.addColumn(band, "PRODUTO", "Produto");
  view.addColumn(band, "PESO", "Peso");
  view.setDataset(&q);
  view.setGroupLevels({{"FAMILIA", "Família"}});
  view.addSummary("PESO", SummaryKind::Sum, ",0.000");
  auto reabre = [&] {
    q.disableControls();
    q.close();
    q.open();
    q.enableControls();
    view.expandAll();
  };
  reabre();
  ASSERT_EQ(view.viewRowCount(), 5);
  q.last();
  QSignalSpy resets(view.grouping(), &QAbstractItemModel::modelReset);

  reabre();
  EXPECT_EQ(resets.count(), 0) << "the same rows";
  EXPECT_EQ(view.viewRowCount(), 5);
  EXPECT_EQ(q.recNo(), 1);
  EXPECT_EQ(view.focusedRecord(), 0) << "the grid follows the cursor to the first row";

  c->executeNative("UPDATE T SET PESO = 8 WHERE PRODUTO = 'B1'");
  reabre();
  EXPECT_EQ(resets.count(), 1) << "rows read again";
  EXPECT_EQ(view.viewRowCount(), 5) << "opened again after the rebuild";
  EXPECT_EQ(view.footerText("PESO"), "11,000");

  // Rows edited since they were loaded are no longer the reused ones.
  q.edit();
  q.fieldByName("PESO").setValue(3.0);
  q.post();
  const int editada = resets.count();
  reabre();
  EXPECT_EQ(resets.count(), editada + 1);
  EXPECT_EQ(view.footerText("PESO"), "11,000");
}

}  // namespace
}  // namespace nexor::ui

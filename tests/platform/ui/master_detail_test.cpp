// The banded grid with a detail level, frozen parts, client-only ticks, the user's sort and
// filter, and footers that follow what the view shows.

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QScrollBar>

#include "model_tester.h"
#include "platform/db/field.h"
#include "platform/db/mem_dataset.h"
#include "platform/ui/banded_view.h"
#include "platform/ui/column_filter_popup.h"
#include "platform/ui/grid_header.h"
#include "ui_test_support.h"

namespace nexor::ui {
namespace {

using db::FieldType;

// Fixture with two in-memory datasets, orders and items, linked by SEQUENCIAL_PEDIDO, and a
// BandedView over them with three bands, a tick column, two footers and an item level. Each test
// starts with four orders and four items, every cursor on its first record and every order
// collapsed.
struct OrderList : test::UiTest {
  OrderList() {
    orders.addFieldDef({"SEQUENCIAL_PEDIDO", FieldType::Float});
    orders.addFieldDef({"CODIGO_EMPRESA", FieldType::Float});
    orders.addFieldDef({"NUMERO_PEDIDO", FieldType::Text, 10});
    orders.addFieldDef({"SITUACAO_PED", FieldType::Text, 20});
    orders.addFieldDef({"NOME_CLIENTE", FieldType::Text, 60});
    orders.addFieldDef({"VALOR_TOTAL_GRID", FieldType::Float});
    orders.addFieldDef({"QTD_PEDIDOS", FieldType::Float});
    orders.addFieldDef({"SELECIONA", FieldType::Float});
    // With cached updates, appended orders stay pending until fillOrders commits them, so
    // updatesPending() is false at the start of each test and the tick tests can use it.
    orders.setCachedUpdates(true);
    items.addFieldDef({"SEQUENCIAL_PEDIDO", FieldType::Float});
    items.addFieldDef({"CODIGO_PRODUTO", FieldType::Text, 10});
    items.addFieldDef({"QUANTIDADE", FieldType::Float});
    items.addFieldDef({"VALOR_TOTAL", FieldType::Float});
    fillOrders();
    fillItems();

    view.resize(700, 400);
    view.setKeyFieldNames("SEQUENCIAL_PEDIDO");
    // Bands are placed left frozen, scrolling "Pedido", right frozen. Columns added later go to
    // the band whose index they name, so SELECIONA still appears last on screen even though it is
    // added first.
    const int left = view.addFrozenBand("", BandFreeze::Left);
    const int pedido = view.addBand("Pedido");
    const int right = view.addFrozenBand("", BandFreeze::Right);
    view.addColumn(right, "SELECIONA", "Imprime", 60);
    view.addColumn(left, "CODIGO_EMPRESA", "Emp.", 40);
    view.addColumn(left, "NUMERO_PEDIDO", "Nº Pedido", 90);
    view.addColumn(left, "SITUACAO_PED", "Situação", 90);
    view.addColumn(pedido, "NOME_CLIENTE", "Nome", 220);
    // The "\r" splits the caption into two lines, which makes every part's header taller than two
    // lines of text.
    view.addColumn(pedido, "VALOR_TOTAL_GRID", "Valor\rTotal", 100);
    view.setReadOnly(true);
    // SELECIONA is both the tick column and client-only, so ticking never edits or posts the
    // dataset; the tick test checks for no pending updates and the Browse state.
    view.setCheckColumn("SELECIONA");
    view.setClientOnly("SELECIONA");
    view.setDataset(&orders);
    // Sums QTD_PEDIDOS, which every order sets to 1, so the sum is the number of orders shown.
    // footerText("NUMERO_PEDIDO") reads this summary's text.
    Summary count{"QTD_PEDIDOS", SummaryKind::Sum, ",0", "NUMERO_PEDIDO"};
    // countTexts counts each time the footer text is worked out, which the last test uses. An
    // empty or "0" sum becomes empty, and any other sum such as "4" becomes "4 Pedidos".
    count.onGetText = [this](std::optional<double>, QString& text) {
      ++countTexts;
      text = text.isEmpty() || text == "0" ? QString() : text + " Pedidos";
    };
    view.addSummary(count);
    // The tests expect dot-grouped, comma-decimal text: 1500 + 990.1 + 0 + 300 gives "2.790,10".
    view.addSummary("VALOR_TOTAL_GRID", SummaryKind::Sum, ",0.00");
    // An order's items are the item rows whose SEQUENCIAL_PEDIDO equals that order's own value.
    view.setDetailDataset(&items, "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PEDIDO");
    view.addDetailColumn("CODIGO_PRODUTO", "Produto", 80);
    view.addDetailColumn("QUANTIDADE", "Quantidade", 90);
    view.addDetailColumn("VALOR_TOTAL", "Total", 90);
    // Sums VALOR_TOTAL over one order's items only: order 101 has 500 + 1000, so its detail footer
    // is "1.500,00".
    view.addDetailSummary("VALOR_TOTAL", SummaryKind::Sum, ",0.00");
  }
  // Records 0 to 3 hold orders 101 to 104. Order 103 has total 0 and no items. Tests close orders
  // and call this again to stand for a new search.
  void fillOrders() {
    orders.open();
    order(101, "101", "Pendente", "Zebu Carnes", 1500);
    order(102, "102", "Aprovado", "Boi Gordo", 990.1);
    order(103, "103", "Pendente", "Ávila Frios", 0);
    order(104, "104", "Faturado", "Açougue Central", 300);
    orders.commitUpdates();
    orders.first();
  }
  // Appends and posts one order with QTD_PEDIDOS 1 and SELECIONA 0, but does not commit it.
  void order(double seq, const char* number, const char* status, const char* name, double total) {
    orders.append();
    orders.fieldByName("SEQUENCIAL_PEDIDO").setValue(seq);
    orders.fieldByName("CODIGO_EMPRESA").setValue(1.0);
    orders.fieldByName("NUMERO_PEDIDO").setValue(number);
    orders.fieldByName("SITUACAO_PED").setValue(status);
    orders.fieldByName("NOME_CLIENTE").setValue(name);
    orders.fieldByName("VALOR_TOTAL_GRID").setValue(total);
    orders.fieldByName("QTD_PEDIDOS").setValue(1.0);
    orders.fieldByName("SELECIONA").setValue(0.0);
    orders.post();
  }
  // Items are appended out of order: record 0 is P1 of 101, 1 is P3 of 102, 2 is P2 of 101 and 3
  // is P4 of 104. Order 101 therefore owns records {0, 2}.
  void fillItems() {
    items.open();
    item(101, "P1", 10, 500);
    item(102, "P3", 5, 990.1);
    item(101, "P2", 20, 1000);
    item(104, "P4", 1, 300);
    items.first();
  }
  void item(double order, const char* product, double quantity, double total) {
    items.append();
    items.fieldByName("SEQUENCIAL_PEDIDO").setValue(order);
    items.fieldByName("CODIGO_PRODUTO").setValue(product);
    items.fieldByName("QUANTIDADE").setValue(quantity);
    items.fieldByName("VALOR_TOTAL").setValue(total);
    items.post();
  }
  // Each view row as "number" for an order and "kind:product" for the rows of the item level.
  std::vector<std::string> rowsShown() {
    std::vector<std::string> out;
    for (int i = 0; i < view.viewRowCount(); ++i) {
      const ViewRow r = view.viewRow(i);
      // A row that is not in the item level is an order row.
      if (!r.detail) {
        out.push_back(orders.displayTextAt(r.record, orders.fieldByName("NUMERO_PEDIDO")));
      } else if (r.detailRecord >= 0) {
        out.push_back("item:" + items.displayTextAt(r.detailRecord, items.fieldByName("CODIGO_PRODUTO")));
      } else {
        // A captions row is followed by more item-level rows. A totals row is followed by the next
        // order instead.
        out.push_back(view.viewRow(i + 1).detail ? "captions" : "totals");
      }
    }
    return out;
  }
  // Turns record indexes into order numbers; for example {2, 0} gives {"103", "101"}.
  std::vector<std::string> numbers(const std::vector<int>& records) {
    std::vector<std::string> out;
    for (int r : records) out.push_back(orders.displayTextAt(r, orders.fieldByName("NUMERO_PEDIDO")));
    return out;
  }
  db::MemDataset orders, items;
  // The view has no parent widget and has the object name "grd_Pedido".
  BandedView view{nullptr, "grd_Pedido"};
  // Counts calls to the count footer's onGetText.
  int countTexts = 0;
};

// The model checker watches the grouping model for the whole test.
TEST_F(OrderList, OrdersCarryTheirItemsBetweenCaptionsAndTotals) {
  test::ModelChecker checker(view.grouping());
  // Orders start collapsed, so only the four order rows show.
  EXPECT_EQ(rowsShown(), (std::vector<std::string>{"101", "102", "103", "104"}));
  // An order without items has no expand button.
  EXPECT_FALSE(view.grouping()->hasChildren(view.grouping()->indexOfRecord(2)));
  // Record 0, order 101, has items P1 and P2.
  EXPECT_TRUE(view.grouping()->hasChildren(view.grouping()->indexOfRecord(0)));
  // Each order with items opens as captions, its items in record order, then totals. Order 103
  // stays a single row.
  view.expandAll();
  EXPECT_EQ(rowsShown(),
            (std::vector<std::string>{"101", "captions", "item:P1", "item:P2", "totals", "102", "captions", "item:P3",
                                      "totals", "103", "104", "captions", "item:P4", "totals"}));
  // Rows 0 to 7 are 101, captions, P1, P2, totals, 102, captions, P3. So row 7 is item record 1
  // under order record 1.
  const ViewRow p3 = view.viewRow(7);
  EXPECT_TRUE(p3.detail);
  EXPECT_EQ(p3.record, 1) << "an item row stands for its order";
  EXPECT_EQ(p3.detailRecord, 1);
  EXPECT_EQ(p3.level, 1);
  EXPECT_EQ(view.detailFooterText(0, "VALOR_TOTAL"), "1.500,00");
  EXPECT_EQ(view.detailFooterText(1, "VALOR_TOTAL"), "990,10");
  // P1 and P2 are item records 0 and 2.
  EXPECT_EQ(view.detailRecordsOf(0), (std::vector<int>{0, 2}));

  // The items read again (the list reloads them after every search) keep their orders open.
  view.collapseAll();
  // Expansion is kept per order, so reopening 102 alone must survive the items being closed and
  // refilled below.
  view.setExpanded(1, true);  // 102
  items.close();
  fillItems();
  EXPECT_EQ(rowsShown(), (std::vector<std::string>{"101", "102", "captions", "item:P3", "totals", "103", "104"}));
  EXPECT_TRUE(view.isExpanded(1));

  // An item changed in place changes its order's totals.
  items.setRecNo(2);
  // setRecNo counts from 1, so this edits item record 1, P3 of order 102. Its total goes from
  // 990.1 to 1000.5.
  items.edit();
  items.fieldByName("VALOR_TOTAL").setValue(1000.5);
  items.post();
  EXPECT_EQ(view.detailFooterText(1, "VALOR_TOTAL"), "1.000,50");
}

// Covers ticking through the model and through the view, the order of ticked records, ticking
// through a filter, and how reloads treat ticks.
TEST_F(OrderList, TicksStayInTheGridAndNeverMarkAnOrderForTheUpdateStatements) {
  test::ModelChecker checker(view.grouping());
  // A click on the box of the frozen "Imprime" column.
  const QModelIndex box = view.grouping()->indexOfRecord(2, view.model()->columnOf("SELECIONA"));
  ASSERT_TRUE(view.grouping()->flags(box) & Qt::ItemIsUserCheckable);
  int rebuilds = 0;
  // Counts model resets to show that ticking does not rebuild the tree.
  QObject::connect(view.grouping(), &QAbstractItemModel::modelReset, [&] { ++rebuilds; });
  EXPECT_TRUE(view.grouping()->setData(box, Qt::Checked, Qt::CheckStateRole));
  EXPECT_TRUE(view.setChecked(0, "SELECIONA", true));
  EXPECT_EQ(rebuilds, 0) << "a tick repaints its cell; it does not rebuild the tree";
  EXPECT_TRUE(view.isChecked(2, "SELECIONA"));
  // Ticks leave the orders dataset untouched: nothing pending, still browsing, and the cursor
  // still on the first record.
  EXPECT_FALSE(orders.updatesPending());
  EXPECT_EQ(orders.state(), db::DatasetState::Browse);
  EXPECT_EQ(orders.recNo(), 1);

  // Ticks are listed in view order.
  view.setSortColumn("NOME_CLIENTE", Qt::AscendingOrder);
  EXPECT_EQ(numbers(view.checkedRecords("SELECIONA")), (std::vector<std::string>{"103", "101"}));

  // "Select all" ticks what the grid shows after the user's filter.
  view.setColumnFilter("SITUACAO_PED", {"Aprovado", "Faturado"});
  // Only 102 and 104 pass the filter, so only they get ticked. After clearing the filter all four
  // are ticked, listed in name order.
  for (int record : view.recordsInViewOrder()) view.setChecked(record, "SELECIONA", true);
  view.clearColumnFilters();
  EXPECT_EQ(numbers(view.checkedRecords("SELECIONA")), (std::vector<std::string>{"104", "103", "102", "101"}));
  // Unticks 102, leaving three ticks, again without marking anything for update.
  view.setChecked(1, "SELECIONA", false);
  EXPECT_FALSE(orders.updatesPending());

  // Reloading the items keeps the ticks; the next search clears them.
  items.close();
  fillItems();
  EXPECT_EQ(view.checkedRecords("SELECIONA").size(), 3u);
  // Refilling orders stands for a new search, which drops every tick.
  orders.close();
  fillOrders();
  EXPECT_TRUE(view.checkedRecords("SELECIONA").empty());
}

TEST_F(OrderList, TheUserSortsByATitleAndFiltersAColumnAndTheFooterFollows) {
  test::ModelChecker checker(view.grouping());
  // Title clicks sort only when sorting is enabled.
  view.setSortingEnabled(true);
  QHeaderView* middle = view.tree()->header();
  const int nome = view.model()->columnOf("NOME_CLIENTE");
  std::string clicked;
  view.onTitleClick = [&](const std::string& field) { clicked = field; };
  // The first click on the NOME_CLIENTE title reports the field and sorts by name in ascending
  // order.
  emit middle->sectionClicked(nome);
  EXPECT_EQ(clicked, "NOME_CLIENTE");
  // Accented names sort where a reader looks for them.
  EXPECT_EQ(numbers(view.recordsInViewOrder()), (std::vector<std::string>{"104", "103", "102", "101"}));
  // A second click on the same title reverses the order: Zebu, Boi, Ávila, Açougue.
  emit middle->sectionClicked(nome);
  EXPECT_EQ(numbers(view.recordsInViewOrder()), (std::vector<std::string>{"101", "102", "103", "104"}));
  EXPECT_EQ(middle->sortIndicatorSection(), nome);
  EXPECT_EQ(middle->sortIndicatorOrder(), Qt::DescendingOrder);

  EXPECT_EQ(view.footerText("NUMERO_PEDIDO"), "4 Pedidos");
  EXPECT_EQ(view.footerText("VALOR_TOTAL_GRID"), "2.790,10");
  // The filter offers each distinct SITUACAO_PED value once, in sorted order.
  EXPECT_EQ(view.grouping()->filterValues("SITUACAO_PED"), (QStringList{"Aprovado", "Faturado", "Pendente"}));
  // Only 101 and 103 are Pendente, so the count is 2 and the total is 1500 + 0.
  view.setColumnFilter("SITUACAO_PED", {"Pendente"});
  EXPECT_EQ(numbers(view.recordsInViewOrder()), (std::vector<std::string>{"101", "103"}));
  EXPECT_EQ(view.footerText("NUMERO_PEDIDO"), "2 Pedidos");
  EXPECT_EQ(view.footerText("VALOR_TOTAL_GRID"), "1.500,00");
  // A filtered-out record has no view row, so viewRowOfRecord returns -1.
  EXPECT_EQ(view.viewRowOfRecord(1), -1);
  // No order is Cancelado, so the sum comes to nothing and onGetText blanks it.
  view.setColumnFilter("SITUACAO_PED", {"Cancelado"});
  EXPECT_EQ(view.footerText("NUMERO_PEDIDO"), "") << "no order: no count";
  view.clearColumnFilters();
  EXPECT_EQ(view.viewRowCount(), 4);
}

TEST_F(OrderList, TheFilterButtonDropsDownTheColumnsValues) {
  view.setColumnFilteringEnabled(true);
  view.setColumnFilterable("NOME_CLIENTE", false);
  // SITUACAO_PED lies in the left frozen band, so its filter button is on that part's header.
  auto* header = static_cast<GridHeader*>(view.frozenTree(BandFreeze::Left)->header());
  const int situacao = view.model()->columnOf("SITUACAO_PED");
  EXPECT_TRUE(header->filterable(situacao));
  EXPECT_FALSE(header->filterable(view.model()->columnOf("NOME_CLIENTE")));
  emit header->filterButtonClicked(situacao, QPoint(10, 10));
  // The popup is found by the object name "filtro_" followed by the field name.
  auto* popup = view.findChild<ColumnFilterPopup*>("filtro_SITUACAO_PED");
  ASSERT_NE(popup, nullptr);
  QListWidget* list = popup->list();
  // The list holds kFilterAll followed by the three distinct values.
  ASSERT_EQ(list->count(), 4);
  EXPECT_EQ(list->item(0)->text(), kFilterAll);
  emit list->itemClicked(list->item(1));  // unticks "Aprovado"
  EXPECT_EQ(view.columnFilter("SITUACAO_PED"), (QStringList{"Faturado", "Pendente"}));
  EXPECT_TRUE(header->filtering(situacao));
  // With no sort set, the rows follow record order: 101, 103, 104.
  EXPECT_EQ(numbers(view.recordsInViewOrder()), (std::vector<std::string>{"101", "103", "104"}));
  emit list->itemClicked(list->item(0));  // "(Todos)" ticks every value: no filter
  EXPECT_TRUE(view.columnFilter("SITUACAO_PED").isEmpty());
  EXPECT_EQ(view.recordsInViewOrder().size(), 4u);
  emit list->itemClicked(list->item(0));  // and unticks them: nothing passes
  EXPECT_TRUE(view.recordsInViewOrder().empty());
  popup->close();
}

TEST_F(OrderList, FrozenPartsHoldTheirBandsAndKeepInStepWithTheMiddle) {
  // Sixty more orders without items give 64 rows, enough to scroll.
  for (int i = 0; i < 60; ++i) order(200 + i, "X", "Aprovado", "Cliente", 1);
  test::activate(view);
  QTreeView* left = view.frozenTree(BandFreeze::Left);
  QTreeView* right = view.frozenTree(BandFreeze::Right);
  QTreeView* middle = view.tree();
  // Each part hides the header sections of columns outside its bands, so a column counts as shown
  // in a part when its section there is not hidden.
  auto shows = [](QTreeView* tree, const char* field, BandedView& v) {
    return !tree->header()->isSectionHidden(v.model()->columnOf(field));
  };
  EXPECT_TRUE(left->isVisible());
  EXPECT_TRUE(right->isVisible());
  EXPECT_TRUE(shows(left, "NUMERO_PEDIDO", view));
  EXPECT_FALSE(shows(middle, "NUMERO_PEDIDO", view));
  EXPECT_TRUE(shows(middle, "NOME_CLIENTE", view));
  EXPECT_TRUE(shows(right, "SELECIONA", view));
  EXPECT_FALSE(shows(middle, "SELECIONA", view));
  std::vector<std::string> screen;
  // Lists the logical columns as they appear across left, middle and right.
  for (int logical : view.columnsOnScreen()) screen.push_back(view.model()->columnField(logical));
  EXPECT_EQ(screen, (std::vector<std::string>{"CODIGO_EMPRESA", "NUMERO_PEDIDO", "SITUACAO_PED", "NOME_CLIENTE",
                                              "VALOR_TOTAL_GRID", "SELECIONA"}));
  EXPECT_EQ(view.visibleBandCaptions(), QStringList{"Pedido"});
  // One caption of two lines makes every part's header as tall.
  EXPECT_EQ(left->header()->height(), middle->header()->height());
  EXPECT_EQ(right->header()->height(), middle->header()->height());
  // The two-line caption needs more than two lines of font height in the header.
  EXPECT_GT(middle->header()->height(), middle->fontMetrics().height() * 2);

  // Scrolling any part scrolls the others.
  middle->verticalScrollBar()->setValue(20);
  EXPECT_EQ(left->verticalScrollBar()->value(), 20);
  EXPECT_EQ(right->verticalScrollBar()->value(), 20);
  left->verticalScrollBar()->setValue(5);
  EXPECT_EQ(middle->verticalScrollBar()->value(), 5);
  // Scrolls back to the top so row positions can be compared below.
  middle->verticalScrollBar()->setValue(0);
  // Opening a record in one part opens it in all.
  left->setExpanded(view.grouping()->indexOfRecord(0), true);
  EXPECT_TRUE(middle->isExpanded(view.grouping()->indexOfRecord(0)));
  EXPECT_TRUE(right->isExpanded(view.grouping()->indexOfRecord(0)));
  // 64 orders plus order 101's captions, P1, P2 and totals rows gives 68.
  EXPECT_EQ(view.viewRowCount(), 64 + 4);
  // Rows sit at the same height in every part.
  auto top = [&](QTreeView* tree, const char* field) {
    // Gives the top edge of order record 1's cell in the given part.
    return tree->visualRect(view.grouping()->indexOfRecord(1, view.model()->columnOf(field))).top();
  };
  // Order 102 sits below 101's opened items, so its top is above 0.
  EXPECT_GT(top(middle, "NOME_CLIENTE"), 0);
  EXPECT_EQ(top(left, "NUMERO_PEDIDO"), top(middle, "NOME_CLIENTE"));
  EXPECT_EQ(top(right, "SELECIONA"), top(middle, "NOME_CLIENTE"));

  // Hiding the only frozen column of a side hides that part.
  view.setColumnVisible("SELECIONA", false);
  // SELECIONA is the only column in the right band.
  EXPECT_FALSE(right->isVisible());
}

TEST_F(OrderList, FocusOnAnItemMovesTheOrderAndTheItemCursors) {
  std::vector<int> focusedOrders, focusedItems;
  view.onFocusRecord = [&](int r) { focusedOrders.push_back(r); };
  view.onFocusDetailRecord = [&](int r) { focusedItems.push_back(r); };
  int opened = 0;
  view.onDblClick = [&](QObject*) { ++opened; };
  // Focusing an item also moves the focus and cursor to its order.
  view.setFocusedDetailRecord(3);  // P4 of order 104
  EXPECT_EQ(view.focusedDetailRecord(), 3);
  EXPECT_EQ(view.focusedRecord(), 3);
  // recNo counts from 1, so record 3 reads as 4 in both datasets.
  EXPECT_EQ(orders.recNo(), 4);
  EXPECT_EQ(items.recNo(), 4);
  // Each focus callback fires once, with the record index.
  EXPECT_EQ(focusedOrders, (std::vector<int>{3}));
  EXPECT_EQ(focusedItems, (std::vector<int>{3}));
  EXPECT_TRUE(view.isExpanded(view.viewRowOfRecord(3))) << "its order opened to show it";

  // A double-click on an item row and on an order row each fire onDblClick.
  emit view.tree()->doubleClicked(view.grouping()->indexOfDetailRecord(3));
  emit view.tree()->doubleClicked(view.grouping()->indexOfRecord(0));
  EXPECT_EQ(opened, 2);
  // Focusing an order clears the focused item.
  view.setFocusedRecord(1);
  EXPECT_EQ(view.focusedDetailRecord(), -1);
  EXPECT_EQ(orders.recNo(), 2);
}

// Status colours come from the draw callback with the row's place in view order, and the item
// level is painted under its order in the scrolling part, cut at the frozen bands and moved with
// the scroll like the orders' cells.
TEST_F(OrderList, CellsArePaintedWithTheCallbacksColoursAndTheItemLevelShows) {
  view.onCellStyle() = [](const CellContext& cell, CellStyle& style) {
    // Odd view rows get a grey background; Pendente status text is drawn in red.
    if (cell.viewRow % 2 == 1) style.background = QColor(244, 244, 244);
    if (cell.fieldName == "SITUACAO_PED" && cell.value.toText() == "Pendente") style.text = Qt::red;
  };
  view.onDetailCellStyle() = [](const CellContext& cell, CellStyle& style) {
    // Only P2, with quantity 20, passes the over-15 rule.
    if (cell.fieldName == "QUANTIDADE" && cell.value.toFloat() > 15) style.background = Qt::green;
  };
  // Descending by number gives 104, 103, 102, 101, so record 0 is at view row 3, which is odd.
  view.setSortColumn("NUMERO_PEDIDO", Qt::DescendingOrder);
  view.expandAll();
  test::activate(view);
  QTreeView* left = view.frozenTree(BandFreeze::Left);
  // The left part's delegate applies the style callbacks through initStyleOption.
  auto* delegate = qobject_cast<GridDelegate*>(left->itemDelegate());
  ASSERT_NE(delegate, nullptr);
  auto styleOf = [&](int record) {
    QStyleOptionViewItem o;
    delegate->initStyleOption(&o, view.grouping()->indexOfRecord(record, view.model()->columnOf("SITUACAO_PED")));
    return o;
  };
  EXPECT_EQ(styleOf(0).palette.color(QPalette::Text), QColor(Qt::red));  // 101 Pendente, last shown
  EXPECT_EQ(styleOf(0).backgroundBrush.color(), QColor(244, 244, 244));  // fourth row in view order
  EXPECT_NE(styleOf(3).backgroundBrush.color(), QColor(244, 244, 244));  // 104 comes first

  // The items' row of 20 (green) lies under order 101: none of it in the frozen left part.
  QTreeView* middle = view.tree();
  // Grabs the part's viewport and returns the x of every green pixel on the horizontal line
  // through the middle of P2's cell.
  auto greenOf = [&](QTreeView* tree, const char* field) {
    const QModelIndex p2 = view.grouping()->indexOfDetailRecord(2, view.model()->columnOf(field));
    const QImage image = tree->viewport()->grab().toImage();
    const int y = tree->visualRect(p2).center().y();
    std::vector<int> xs;
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) == QColor(Qt::green)) xs.push_back(x);
    return xs;
  };
  EXPECT_TRUE(greenOf(left, "NUMERO_PEDIDO").empty());
  const std::vector<int> before = greenOf(middle, "NOME_CLIENTE");
  // More than 20 green pixels shows that the item row is painted in the middle part.
  ASSERT_GT(before.size(), 20u);
  // A narrower view makes the middle part scroll horizontally.
  view.resize(420, 400);
  test::activate(view);
  ASSERT_GT(middle->horizontalScrollBar()->maximum(), 40);
  middle->horizontalScrollBar()->setValue(40);
  const std::vector<int> after = greenOf(middle, "NOME_CLIENTE");
  ASSERT_FALSE(after.empty());
  // A 40-pixel scroll moves the green run 40 pixels left, cut off at 0.
  EXPECT_EQ(after.front(), std::max(0, before.front() - 40));
  EXPECT_TRUE(greenOf(left, "NUMERO_PEDIDO").empty());
}

// Scrolling and painting read what the footers show from what was worked out after the last
// change; they never sum the rows again.
TEST_F(OrderList, FootersAreWorkedOutOncePerChangeNotAtEveryPaint) {
  orders.disableControls();  // the rows arrive as a search brings them: the grid hears once
  // Adds 3000 orders, making 3004.
  for (int i = 0; i < 3000; ++i) order(1000 + i, "N", "Aprovado", "Cliente", 2);
  orders.enableControls();
  view.resize(700, 300);
  test::activate(view);
  // grab forces a paint, which must already have worked out the footers.
  view.grab();
  const int once = countTexts;
  EXPECT_GE(once, 1);
  // Scrolls to 0, 400, 800, 1200 and 1600 and paints at each position.
  for (int step = 0; step < 5; ++step) {
    view.tree()->verticalScrollBar()->setValue(step * 400);
    view.grab();
  }
  EXPECT_EQ(countTexts, once);
  // A tick is a change: it costs exactly one more count text, however many paints follow.
  view.setChecked(5, "SELECIONA", true);
  view.grab();
  view.grab();
  EXPECT_EQ(countTexts, once + 1);
  // 3004 orders at 1 each.
  EXPECT_EQ(view.footerText("NUMERO_PEDIDO"), "3.004 Pedidos");
}

}  // namespace
}  // namespace nexor::ui

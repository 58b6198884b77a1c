// The editable banded grid: columns made from data (store slots) and laid out at run time, a
// frozen band of columns one cannot stand on, validation that keeps the editor, Enter to the next
// cell across the frozen part, edits posted through the dataset, ticks the validator may refuse,
// and the new-item row.

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <stdexcept>

#include "platform/db/field.h"
#include "platform/db/mem_dataset.h"
#include "platform/ui/banded_view.h"
#include "ui_test_support.h"

namespace nexor::ui {
namespace {

using db::FieldType;

// Builds a slot field name, e.g. slot("QUANTIDADE", 2) gives "QUANTIDADE_2".
std::string slot(const char* name, int n) { return std::string(name) + "_" + std::to_string(n); }

// Fixture with a distribution grid: two products, and 50 slots of customer code, name and quantity
// on each row. Both rows hold stores in slots 2 (4512) and 5 (4513).
struct Distribution : test::UiTest {
  Distribution() {
    rows.addFieldDef({"CODIGO_PRODUTO", FieldType::Text, 10});
    rows.addFieldDef({"DESCRICAO", FieldType::Text, 40});
    rows.addFieldDef({"QUANTIDADE", FieldType::Float});
    rows.addFieldDef({"TOTAL_DISTRIBUIDO", FieldType::Float});
    for (int n = 1; n <= 50; ++n) {
      rows.addFieldDef({slot("CODIGO_CLIENTE", n), FieldType::Float});
      rows.addFieldDef({slot("NOME_FANTASIA", n), FieldType::Text, 40});
      rows.addFieldDef({slot("QUANTIDADE", n), FieldType::Float});
    }
    rows.setCachedUpdates(true);
    rows.open();
    item("P1", "Costela", 10);
    item("P2", "Picanha", 4);
    rows.commitUpdates();
    rows.first();

    view.resize(900, 300);
    // The frozen left band has an empty caption. The distribution band holds the slot columns.
    const int fixed = view.addFrozenBand("", BandFreeze::Left);
    distribution = view.addBand("Distribuição");
    // Product, description and quantity cannot be stood on. The total can be stood on but is
    // read-only.
    view.addColumn(fixed, "CODIGO_PRODUTO", "Produto", 80).focusable = false;
    view.addColumn(fixed, "DESCRICAO", "Descrição", 200).focusable = false;
    view.addColumn(fixed, "QUANTIDADE", "Qtde", 60).focusable = false;
    view.addColumn(fixed, "TOTAL_DISTRIBUIDO", "Total   Distribuido", 90);
    view.setColumnReadOnly("TOTAL_DISTRIBUIDO", true);
    // Fifty slot columns made from the data's columns, hidden until a store holds the slot.
    for (int n = 1; n <= 50; ++n) view.addColumn(distribution, slot("QUANTIDADE", n), {}, 100).visible = false;
    view.setDataset(&rows);
    // Immediate post: an accepted edit is posted to the dataset at once.
    view.setImmediatePost(true);
    view.setEnterMovesToNextCell(true);
    view.setHeaderHeight(32);
    // Sums all 50 slot quantities, reading the edited slot from the typed text with the pt-BR
    // locale and the others from the row. The edit is refused when the sum exceeds the row's
    // QUANTIDADE. With the other slots empty, "10,001" against 10 is refused and "10" is accepted.
    view.onValidate = [this](const std::string& field, const QString& text, QString& error) {
      double total = 0;
      for (int n = 1; n <= 50; ++n) {
        total += slot("QUANTIDADE", n) == field ? QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(text)
                                                : rows.fieldByName(slot("QUANTIDADE", n)).asFloat();
      }
      if (total <= rows.fieldByName("QUANTIDADE").asFloat()) return true;
      error = "Operação não permitida! A quantidade total distribuída não pode ultrapassar a quantidade do pedido.";
      return false;
    };
  }
  void item(const char* code, const char* name, double quantity) {
    rows.append();
    rows.fieldByName("CODIGO_PRODUTO").setValue(code);
    rows.fieldByName("DESCRICAO").setValue(name);
    rows.fieldByName("QUANTIDADE").setValue(quantity);
    rows.fieldByName(slot("CODIGO_CLIENTE", 2)).setValue(4512.0);
    rows.fieldByName(slot("NOME_FANTASIA", 2)).setValue("MERCADO CENTRAL");
    rows.fieldByName(slot("CODIGO_CLIENTE", 5)).setValue(4513.0);
    rows.fieldByName(slot("NOME_FANTASIA", 5)).setValue("SUPER BOM");
    rows.post();
  }
  // The store columns of the slots that hold a store, read from the first row.
  void layOutStores() {
    // Counts the visible slot columns, for the band width below.
    int shown = 0;
    for (int n = 1; n <= 50; ++n) {
      const db::Value store = rows.valueAt(0, rows.fieldByName(slot("CODIGO_CLIENTE", n)));
      if (store.isNull()) continue;
      // Keeps the first 11 characters of the name, e.g. "MERCADO CENTRAL" becomes "MERCADO CEN".
      const std::string name = rows.valueAt(0, rows.fieldByName(slot("NOME_FANTASIA", n))).toText().substr(0, 11);
      // The caption is the store code, a "\r" and the short name. The test expects the "\r" to
      // read back as a line break.
      view.setColumnCaption(slot("QUANTIDADE", n), QString::fromStdString(store.toText() + "\r" + name));
      view.setColumnVisible(slot("QUANTIDADE", n), true);
      ++shown;
    }
    // With slots 2 and 5 shown, the band is 2 × 80 = 160 wide.
    view.setBandWidth(distribution, 80 * shown);
  }
  QLineEdit* editAt(int record, const std::string& field) {
    // Maps a record and a field to the grouping model's index, makes it current and opens its
    // editor. Returns the QLineEdit found in the viewport, or nullptr if there is none.
    const QModelIndex index = view.grouping()->indexOfRecord(record, view.model()->columnOf(field));
    view.tree()->setCurrentIndex(index);
    view.tree()->edit(index);
    return view.tree()->viewport()->findChild<QLineEdit*>();
  }
  db::MemDataset rows;
  BandedView view{nullptr, "cxGridDistribuicaoRedeDBBTV"};
  int distribution = 0;
};

TEST_F(Distribution, StoreColumnsAreMadeFromTheDataAndLaidOutAtRunTime) {
  layOutStores();
  EXPECT_TRUE(view.columnVisible("QUANTIDADE_2"));
  EXPECT_TRUE(view.columnVisible("QUANTIDADE_5"));
  EXPECT_FALSE(view.columnVisible("QUANTIDADE_1"));
  EXPECT_EQ(view.columnCaption("QUANTIDADE_2"), "4512\nMERCADO CEN");
  EXPECT_EQ(view.bandWidth(distribution), 160);
  // The test expects each visible slot column at 80, not the 100 it was added with.
  EXPECT_EQ(view.columnWidth("QUANTIDADE_5"), 80);
  // The frozen band has no caption, so only the distribution band is listed.
  EXPECT_EQ(view.visibleBandCaptions(), QStringList{"Distribuição"});
  test::activate(view);
  EXPECT_GE(view.tree()->header()->height(), 32);
  // The frozen tree's header is expected to match the main header's height.
  EXPECT_EQ(view.frozenTree(BandFreeze::Left)->header()->height(), view.tree()->header()->height());
}

TEST_F(Distribution, EnterWalksTheCellsOneMayStandOnAcrossTheFrozenBand) {
  layOutStores();
  test::activate(view);
  QTreeView* fixed = view.frozenTree(BandFreeze::Left);
  test::focus(*fixed);
  view.setFocusedField("TOTAL_DISTRIBUIDO");
  std::vector<std::string> path;
  // Presses Return four times and records the field and record that gain the focus each time.
  for (int i = 0; i < 4; ++i) {
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    test::pressKey(*focused, Qt::Key_Return, "\r");
    path.push_back(view.focusedField() + "@" + std::to_string(view.focusedRecord()));
  }
  EXPECT_EQ(path,
            (std::vector<std::string>{"QUANTIDADE_2@0", "QUANTIDADE_5@0", "TOTAL_DISTRIBUIDO@1", "QUANTIDADE_2@1"}));
  EXPECT_EQ(QApplication::focusWidget(), view.tree()) << "the keyboard follows into the middle";
  // The 1-based recNo 2 is record index 1, so the dataset cursor follows the grid.
  EXPECT_EQ(rows.recNo(), 2);
  // Moving back from QUANTIDADE_2 crosses into the frozen part, and the keyboard focus goes with
  // it.
  view.moveToPreviousColumn();
  EXPECT_EQ(view.focusedField(), "TOTAL_DISTRIBUIDO");
  EXPECT_EQ(QApplication::focusWidget(), fixed);
}

TEST_F(Distribution, ARefusedQuantityKeepsTheEditorAndAnAcceptedOneIsPostedThroughTheDataset) {
  auto answers = test::scripted();
  layOutStores();
  test::activate(view);
  QLineEdit* editor = editAt(0, "QUANTIDADE_2");
  ASSERT_NE(editor, nullptr);
  // 10.001 exceeds the row's quantity of 10, so the validator refuses it.
  editor->setText("10,001");
  answers->answer(ModalResult::Ok, MessageKind::Error, "não pode ultrapassar");
  test::pressKey(*editor, Qt::Key_Return, "\r");
  EXPECT_TRUE(editor->isVisible());
  EXPECT_TRUE(rows.fieldByName("QUANTIDADE_2").isNull());
  // The refused value leaves the field null and nothing pending.
  EXPECT_FALSE(rows.updatesPending());

  editor->setText("10");
  test::pressKey(*editor, Qt::Key_Return, "\r");
  // Events are processed before the checks, so any work queued by Return has run.
  QApplication::processEvents();
  EXPECT_DOUBLE_EQ(rows.fieldByName("QUANTIDADE_2").asFloat(), 10);
  EXPECT_EQ(rows.state(), db::DatasetState::Browse) << "posted at once";
  EXPECT_EQ(rows.updateStatusAt(0), db::UpdateStatus::Modified);
  // Only the refusal showed a message.
  EXPECT_EQ(answers->messages().size(), 1u);
}

TEST_F(Distribution, ButtonCellsAndF3RunTheirHandlerInAnyPart) {
  layOutStores();
  view.setButtonColumn("TOTAL_DISTRIBUIDO");
  std::vector<std::string> clicks;
  view.onButtonClick = [&](const std::string& field) { clicks.push_back(field); };
  test::activate(view);
  QTreeView* fixed = view.frozenTree(BandFreeze::Left);
  test::focus(*fixed);
  view.setFocusedField("TOTAL_DISTRIBUIDO");
  // F3 on the button column in the frozen part runs the handler once.
  test::pressKey(*fixed, Qt::Key_F3);
  view.setFocusedField("QUANTIDADE_2");
  // F3 on a column with no button runs nothing.
  test::pressKey(*view.tree(), Qt::Key_F3);  // no button there
  auto* delegate = qobject_cast<GridDelegate*>(fixed->itemDelegate());
  ASSERT_NE(delegate, nullptr);
  const QModelIndex total = view.grouping()->indexOfRecord(1, view.model()->columnOf("TOTAL_DISTRIBUIDO"));
  QStyleOptionViewItem option;
  option.rect = fixed->visualRect(total);
  // The press lands at the centre of the button area of record 1's total cell.
  const QPointF onButton = GridDelegate::buttonRect(option.rect).center();
  QMouseEvent press(QEvent::MouseButtonPress, onButton, fixed->viewport()->mapToGlobal(onButton), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  EXPECT_TRUE(delegate->editorEvent(&press, view.grouping(), option, total));
  // One click comes from F3 and one from the mouse.
  EXPECT_EQ(clicks, (std::vector<std::string>{"TOTAL_DISTRIBUIDO", "TOTAL_DISTRIBUIDO"}));
  EXPECT_EQ(view.focusedRecord(), 1) << "the button's row is focused";
}

TEST_F(Distribution, ARefusedPostKeepsTheRowEditingAndTheFocusOnIt) {
  auto answers = test::scripted();
  layOutStores();
  view.setImmediatePost(false);
  // Every post is refused from here on.
  rows.beforePost = [](db::Dataset&) { throw std::runtime_error("Operação não permitida!"); };
  test::activate(view);
  // With immediate post off, the cell edit leaves record 0 in Edit.
  EXPECT_TRUE(view.model()->setCellText(0, view.model()->columnOf("QUANTIDADE_5"), "3"));
  EXPECT_EQ(rows.state(), db::DatasetState::Edit);
  answers->answer(ModalResult::Ok, MessageKind::Error, "Operação não permitida!");
  // Leaving the row would post it. The post fails, so the cursor stays on the first record (recNo
  // 1) in Edit and the grid's focus stays on record 0.
  view.tree()->setCurrentIndex(view.grouping()->indexOfRecord(1, view.model()->columnOf("QUANTIDADE_5")));
  EXPECT_EQ(rows.recNo(), 1);
  EXPECT_EQ(rows.state(), db::DatasetState::Edit);
  EXPECT_EQ(view.focusedRecord(), 0);
  // The hook is removed and the edit cancelled, so the row's pending edit ends here.
  rows.beforePost = nullptr;
  rows.cancel();
}

// A price sheet: a code typed or looked up, a price, a tick; rows are added through the grid.
struct Sheet : test::UiTest {
  // Fixture with a price sheet of two committed products, 0101 and 0202, each with VENDA_LIBERADA
  // "0". DESCRICAO cannot be stood on and is read-only, and VENDA_LIBERADA is a tick column.
  Sheet() {
    rows.addFieldDef({"CODIGO_PRODUTO", FieldType::Text, 10});
    rows.addFieldDef({"DESCRICAO", FieldType::Text, 40});
    rows.addFieldDef({"PRECO_LIBERADO", FieldType::Float});
    rows.addFieldDef({"VENDA_LIBERADA", FieldType::Text, 1});
    rows.setCachedUpdates(true);
    rows.open();
    for (const char* code : {"0101", "0202"}) {
      rows.append();
      rows.fieldByName("CODIGO_PRODUTO").setValue(code);
      rows.fieldByName("VENDA_LIBERADA").setValue("0");
      rows.post();
    }
    rows.commitUpdates();
    rows.first();
    view.resize(700, 300);
    const int band = view.addBand("Produtos");
    view.addColumn(band, "CODIGO_PRODUTO", "Código", 80);
    view.addColumn(band, "DESCRICAO", "Descrição", 200).focusable = false;
    view.setColumnReadOnly("DESCRICAO", true);
    view.addColumn(band, "PRECO_LIBERADO", "Preço Liberado", 100);
    view.addColumn(band, "VENDA_LIBERADA", "Forçar Venda Liberada", 60);
    view.setCheckColumn("VENDA_LIBERADA");
    view.setDataset(&rows);
  }
  QModelIndex cell(int viewRow, const char* field) {
    // Indexes the grouping model by view row. With the new-item row on, view row 0 is the prompt.
    return view.grouping()->index(viewRow, view.model()->columnOf(field));
  }
  db::MemDataset rows;
  BandedView view{nullptr, "DTVProduto"};
};

TEST_F(Sheet, TheNewItemRowAppendsARecordTypedOnTopThatTakesItsPlaceWhenPosted) {
  view.setNewItemRow(true);
  view.setFirstCellOnNewRecord(true);
  test::activate(view);
  // The prompt row and two records make 3 rows.
  ASSERT_EQ(view.grouping()->rowCount(), 3);
  EXPECT_EQ(cell(0, "CODIGO_PRODUTO").data().toString(), "Clique aqui para incluir um novo registro");
  EXPECT_EQ(view.grouping()->kind(cell(0, "CODIGO_PRODUTO")), GroupingModel::RowKind::NewItem);
  EXPECT_EQ(view.grouping()->record(cell(1, "CODIGO_PRODUTO")), 0);

  // Standing on the prompt appends record 2 and types it in the top row. The focus is moved to the
  // first cell even though PRECO_LIBERADO was chosen.
  view.tree()->setCurrentIndex(cell(0, "PRECO_LIBERADO"));
  ASSERT_EQ(rows.state(), db::DatasetState::Insert);
  EXPECT_EQ(view.focusedRecord(), 2) << "the appended record is typed in the top row";
  EXPECT_EQ(view.viewRowOfRecord(2), 0);
  EXPECT_EQ(view.focusedField(), "CODIGO_PRODUTO") << "a new record starts on its first cell";
  EXPECT_TRUE(view.model()->setCellText(2, view.model()->columnOf("CODIGO_PRODUTO"), "0303"));
  EXPECT_EQ(cell(0, "CODIGO_PRODUTO").data().toString(), "0303");

  rows.post();
  EXPECT_EQ(cell(0, "CODIGO_PRODUTO").data().toString(), "Clique aqui para incluir um novo registro");
  // After the post, the prompt is back in row 0 and record 2 sits in view row 3, after the two
  // others.
  EXPECT_EQ(view.viewRowOfRecord(2), 3) << "posted, the record joins the others";
  EXPECT_EQ(cell(3, "CODIGO_PRODUTO").data().toString(), "0303");

  view.tree()->setCurrentIndex(cell(0, "CODIGO_PRODUTO"));
  ASSERT_EQ(rows.state(), db::DatasetState::Insert);
  rows.cancel();
  // The cancelled record is gone, leaving the prompt and three records.
  EXPECT_EQ(view.grouping()->rowCount(), 4) << "a cancelled record leaves only the prompt";
  EXPECT_EQ(view.grouping()->kind(cell(0, "CODIGO_PRODUTO")), GroupingModel::RowKind::NewItem);
}

TEST_F(Sheet, ARefusedPostOfTheRowBeingLeftKeepsItAndAppendsNothing) {
  auto answers = test::scripted();
  view.setNewItemRow(true);
  test::activate(view);
  // Record 0 is left in Edit with a price of 12.5.
  EXPECT_TRUE(view.model()->setCellText(0, view.model()->columnOf("PRECO_LIBERADO"), "12,5"));
  rows.beforePost = [](db::Dataset&) { throw std::runtime_error("Preço não permitido"); };
  answers->answer(ModalResult::Ok, MessageKind::Error, "Preço não permitido");
  // Standing on the prompt would first post record 0. The post is refused, so nothing is appended,
  // record 0 stays in Edit and keeps the focus.
  view.tree()->setCurrentIndex(cell(0, "CODIGO_PRODUTO"));
  EXPECT_EQ(rows.state(), db::DatasetState::Edit);
  EXPECT_EQ(rows.recordCount(), 2);
  EXPECT_EQ(view.focusedRecord(), 0);
  rows.beforePost = nullptr;
  rows.cancel();
}

// Ticks are user edits the validator sees with the dataset on the ticked row; a refusal writes
// nothing and a change made in code asks nothing, so a count kept by the validator stays true.
TEST_F(Sheet, TicksGoThroughTheValidatorOnTheirOwnRow) {
  auto answers = test::scripted();
  std::vector<std::string> asked;
  view.onValidate = [&](const std::string& field, const QString& text, QString& error) {
    asked.push_back(field + "=" + text.toStdString() + "@" + rows.fieldByName("CODIGO_PRODUTO").asString());
    // Refuses any value while the dataset stands on product 0202.
    if (rows.fieldByName("CODIGO_PRODUTO").asString() != "0202") return true;
    error = "ATENÇÃO! O Cliente está Bloqueado. Por favor verifique.";
    return false;
  };
  test::activate(view);
  answers->answer(ModalResult::Ok, MessageKind::Error, "Bloqueado");
  // Record 1 is 0202, so the tick is refused and writes nothing.
  EXPECT_FALSE(view.setChecked(1, "VENDA_LIBERADA", true));
  EXPECT_FALSE(view.isChecked(1, "VENDA_LIBERADA"));
  EXPECT_FALSE(rows.updatesPending());
  EXPECT_TRUE(view.setChecked(0, "VENDA_LIBERADA", true));
  // The accepted tick stores "1".
  EXPECT_EQ(rows.valueAt(0, rows.fieldByName("VENDA_LIBERADA")).toText(), "1");

  rows.setRecNo(1);
  rows.edit();
  rows.fieldByName("VENDA_LIBERADA").setValue("1");
  rows.post();
  // Each entry shows the product the dataset stood on when asked, so each tick was asked on its
  // own row. The code change on record 1 is not among them.
  EXPECT_EQ(asked, (std::vector<std::string>{"VENDA_LIBERADA=1@0202", "VENDA_LIBERADA=1@0101"}));
  // Only the refused tick showed a message.
  EXPECT_EQ(answers->messages().size(), 1u);
}

// A validator that deals with the value itself (a code that loads the row, or refuses it and gives
// the row its values back) leaves nothing for the view to write into the record.
TEST_F(Sheet, AValidatorThatHandledTheValueHasNothingWrittenAfterIt) {
  view.onValidate = [&](const std::string& field, const QString& text, QString&) {
    if (field != "CODIGO_PRODUTO") return true;
    // Tells the view that the validator has dealt with the value, so the view writes nothing after
    // it.
    view.markCellHandled();
    // Cancelling drops the price of 3.0 set below, as well as the typed code.
    if (text == "9999") rows.cancel();  // unknown: the row gets its values back
    return true;
  };
  test::activate(view);
  const QModelIndex code = cell(0, "CODIGO_PRODUTO");
  view.tree()->setCurrentIndex(code);
  rows.edit();
  rows.fieldByName("PRECO_LIBERADO").setValue(3.0);
  view.tree()->edit(code);
  auto* editor = view.tree()->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->setText("9999");
  test::pressKey(*editor, Qt::Key_Return, "\r");
  // After the cancel the row is back to code 0101 with a null price, in Browse, with nothing
  // pending.
  EXPECT_EQ(rows.state(), db::DatasetState::Browse);
  EXPECT_EQ(rows.valueAt(0, rows.fieldByName("CODIGO_PRODUTO")).toText(), "0101");
  EXPECT_TRUE(rows.valueAt(0, rows.fieldByName("PRECO_LIBERADO")).isNull());
  EXPECT_FALSE(rows.updatesPending());
}

// Enter and Tab walk the cells one may stand on; a record typed in the new-item row keeps the
// focus on its last cell, and leaving it for another record posts it and lands on that record.
TEST_F(Sheet, EnterAndTabWalkTheCellsAndANewRecordKeepsItsLastCell) {
  view.setNewItemRow(true);
  view.setFirstCellOnNewRecord(true);
  view.setEnterMovesToNextCell(true);
  std::vector<std::string> focused;
  view.onFocusedFieldChanged = [&](const std::string& field) { focused.push_back(field); };
  test::activate(view);
  test::focus(*view.tree());
  // Standing on the prompt appends a record, which then starts on its first cell.
  view.tree()->setCurrentIndex(cell(0, "PRECO_LIBERADO"));
  ASSERT_EQ(rows.state(), db::DatasetState::Insert);
  view.tree()->edit(cell(0, "CODIGO_PRODUTO"));
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  editor->setText("0303");
  EXPECT_EQ(view.focusedField(), "CODIGO_PRODUTO") << "a new record starts on its first cell";
  focused.clear();
  // Tab skips DESCRICAO, which cannot be stood on.
  test::pressKey(*editor, Qt::Key_Tab, "\t");
  EXPECT_EQ(view.focusedField(), "PRECO_LIBERADO") << "the read-only description is passed by";
  test::pressKey(*view.tree(), Qt::Key_Backtab);
  EXPECT_EQ(view.focusedField(), "CODIGO_PRODUTO");
  test::pressKey(*view.tree(), Qt::Key_Tab, "\t");
  // Tab goes to PRECO_LIBERADO and Enter moves on to VENDA_LIBERADA.
  test::pressKey(*view.tree(), Qt::Key_Return, "\r");
  EXPECT_EQ(view.focusedField(), "VENDA_LIBERADA");
  test::pressKey(*view.tree(), Qt::Key_Return, "\r");
  // Enter and Tab on the new record's last cell both keep the focus there, in Insert.
  test::pressKey(*view.tree(), Qt::Key_Tab, "\t");
  EXPECT_EQ(view.focusedField(), "VENDA_LIBERADA") << "the new record's last cell keeps the focus";
  EXPECT_EQ(view.focusedRecord(), 2);
  EXPECT_EQ(rows.state(), db::DatasetState::Insert);
  // Four focus changes were recorded after the clear, and the presses on the last cell added none.
  EXPECT_EQ(focused,
            (std::vector<std::string>{"PRECO_LIBERADO", "CODIGO_PRODUTO", "PRECO_LIBERADO", "VENDA_LIBERADA"}));

  // View row 2 is record 1. Choosing it posts the new record (3 records, Browse), and the focus
  // lands on record 1.
  view.tree()->setCurrentIndex(cell(2, "PRECO_LIBERADO"));
  EXPECT_EQ(rows.state(), db::DatasetState::Browse);
  EXPECT_EQ(rows.recordCount(), 3);
  EXPECT_EQ(view.focusedRecord(), 1) << "the record chosen, not the one posted";
}

}  // namespace
}  // namespace nexor::ui

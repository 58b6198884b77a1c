// The dataset model and the table view over an in-memory dataset.

#include "platform/ui/grid_view.h"

#include <QHeaderView>
#include <QLineEdit>
#include <stdexcept>

#include "platform/db/field.h"
#include "platform/db/mem_dataset.h"
#include "ui_test_support.h"

namespace nexor::ui {
namespace {

using db::FieldType;

// Fixture dataset Q_Item holds three posted records A, B and C with the cursor on the first. The
// expected texts use a comma for decimals and a dot for grouping: with "###,##0.00", 1000.1 shows
// as "1.000,10".
struct Items : test::UiTest {
  Items() {
    items.setName("Q_Item");
    items.addFieldDef({"CODIGO", FieldType::Text, 10});
    items.addFieldDef({"QUANTIDADE", FieldType::Float});
    items.addFieldDef({"VALOR_TOTAL", FieldType::Float});
    items.addFieldDef({"ATIVO", FieldType::Text, 1});
    items.open();
    add("A", 1.5, 10.25, "1");
    add("B", 2, 20.5, "0");
    add("C", 3.25, 1000.1, "1");
    // The appends leave the cursor on C; first() puts it back on record 1.
    items.first();
    items.fieldByName("VALOR_TOTAL").setDisplayFormat("###,##0.00");
  }
  // Appends and posts one record, so the dataset ends in Browse with the cursor on the new record,
  // which a grid already bound to it follows.
  void add(const char* code, double qty, double total, const char* active) {
    items.append();
    items.fieldByName("CODIGO").setValue(code);
    items.fieldByName("QUANTIDADE").setValue(qty);
    items.fieldByName("VALOR_TOTAL").setValue(total);
    items.fieldByName("ATIVO").setValue(active);
    items.post();
  }
  // Reads the display role, so the text comes out formatted, not as the raw field value.
  QString cell(GridView& grid, int row, int col) {
    return grid.model()->data(grid.model()->index(row, col), Qt::DisplayRole).toString();
  }
  // Code and quantity columns, with the editor open on the first quantity.
  QLineEdit* editFirstQuantity(GridView& grid) {
    grid.addColumn("CODIGO");
    grid.addColumn("QUANTIDADE");
    grid.setDataset(&items);
    test::activate(grid);
    // Only two columns were added, so column 1 is QUANTIDADE. The editor found under the viewport
    // may be null, which is why callers assert on it.
    const QModelIndex index = grid.model()->index(0, 1);
    grid.table()->setCurrentIndex(index);
    grid.table()->edit(index);
    return grid.table()->viewport()->findChild<QLineEdit*>();
  }
  db::MemDataset items;
};

TEST_F(Items, ModelShowsDisplayTextsAndFollowsAppendsDeletesAndTheCursor) {
  GridView grid(nullptr, "cxGridItens");
  // Only the added columns appear, with the given captions as header texts.
  grid.addColumn("CODIGO", "Produto");
  grid.addColumn("VALOR_TOTAL", "Total");
  grid.setDataset(&items);
  EXPECT_EQ(grid.model()->rowCount(), 3);
  EXPECT_EQ(cell(grid, 2, 1), "1.000,10");
  EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Total");

  add("D", 1, 2, "0");
  EXPECT_EQ(grid.model()->rowCount(), 4);
  EXPECT_EQ(grid.table()->currentIndex().row(), 3);
  // recNo is 1-based: record 2 is model row 1. Deleting it removes B, so row 1 then shows C.
  items.setRecNo(2);
  EXPECT_EQ(grid.table()->currentIndex().row(), 1);
  items.deleteRecord();
  EXPECT_EQ(grid.model()->rowCount(), 3);
  EXPECT_EQ(cell(grid, 1, 0), "C");
  items.close();
  EXPECT_EQ(grid.model()->rowCount(), 0);
}

TEST_F(Items, ClickingARowMovesTheDatasetCursor) {
  GridView grid(nullptr, "grid");
  grid.setDataset(&items);
  grid.table()->setCurrentIndex(grid.model()->index(2, 0));
  // Selecting row 2 moves the dataset to record 3, C.
  EXPECT_EQ(items.recNo(), 3);
  EXPECT_EQ(items.fieldByName("CODIGO").asString(), "C");
}

TEST_F(Items, CellEditsGoThroughTheDatasetAndRefusalsKeepTheRowEditing) {
  GridView grid(nullptr, "grid");
  grid.setDataset(&items);
  items.fieldByName("QUANTIDADE").onValidate = [](db::Field& f) {
    if (f.asFloat() < 0) throw std::runtime_error("Quantidade inválida");
  };
  DatasetModel& model = *grid.model();
  // "4,5" is parsed with a comma decimal into 4.5. The write moves the cursor to the row's record
  // (recNo 2) and leaves the dataset in Edit, not posted.
  EXPECT_TRUE(model.setData(model.index(1, 1), "4,5", Qt::EditRole));
  EXPECT_EQ(items.recNo(), 2);
  EXPECT_EQ(items.state(), db::DatasetState::Edit);
  EXPECT_DOUBLE_EQ(items.fieldByName("QUANTIDADE").asFloat(), 4.5);
  // The field's onValidate throws for -1, so setData fails, lastError holds the exception text,
  // and the field keeps 4.5.
  EXPECT_FALSE(model.setData(model.index(1, 1), "-1", Qt::EditRole));
  EXPECT_EQ(model.lastError(), "Quantidade inválida");
  EXPECT_DOUBLE_EQ(items.fieldByName("QUANTIDADE").asFloat(), 4.5);
  // A text the column cannot hold is worded for the person, naming the column's caption.
  model.setColumnCaption("QUANTIDADE", "Qtde");
  EXPECT_FALSE(model.setData(model.index(1, 1), "abc", Qt::EditRole));
  EXPECT_EQ(model.lastError(), "'abc' não é um número válido para o campo Qtde.");
  // Posting ends the edit started by the cell writes before the grid turns read-only, which clears
  // ItemIsEditable.
  items.post();

  grid.setReadOnly(true);
  EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
}

TEST_F(Items, CheckBoxColumnsReadAndWriteTheirCheckedAndUncheckedValues) {
  GridView grid(nullptr, "grid");
  grid.setDataset(&items);
  // The check column shows "1" as Checked and "0" as Unchecked. Found with "ativo", the lookup
  // ignores case. With immediate post, checking row 1 writes "1" and posts, leaving the dataset in
  // Browse.
  grid.setCheckColumn("ATIVO");
  grid.setImmediatePost(true);
  DatasetModel& model = *grid.model();
  const int col = model.columnOf("ativo");
  EXPECT_EQ(model.data(model.index(0, col), Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_EQ(model.data(model.index(1, col), Qt::CheckStateRole).toInt(), Qt::Unchecked);
  EXPECT_TRUE(model.flags(model.index(0, col)) & Qt::ItemIsUserCheckable);
  EXPECT_TRUE(model.setData(model.index(1, col), Qt::Checked, Qt::CheckStateRole));
  EXPECT_EQ(items.state(), db::DatasetState::Browse);
  EXPECT_EQ(items.fieldByName("ATIVO").asString(), "1");

  // A read-only column loses ItemIsUserCheckable, so the box can no longer be toggled.
  grid.setColumnReadOnly("ATIVO", true);
  EXPECT_FALSE(model.flags(model.index(0, col)) & Qt::ItemIsUserCheckable);
}

TEST_F(Items, FooterSummariesFollowTheRows) {
  GridView grid(nullptr, "grid");
  grid.setDataset(&items);
  struct Case {
    SummaryKind kind;
    const char* field;
    const char* format;
    const char* expected;
  };
  const Case cases[] = {
      {SummaryKind::Sum, "VALOR_TOTAL", "", "1.030,85"},  // the field's own display format
      {SummaryKind::Sum, "QUANTIDADE", "###,##0.000", "6,750"},
      {SummaryKind::Count, "CODIGO", ",0", "3"},
      {SummaryKind::Average, "QUANTIDADE", "0.00", "2,25"},
      {SummaryKind::Min, "QUANTIDADE", "0.0", "1,5"},
      {SummaryKind::Max, "VALOR_TOTAL", "R$ ##,###,##0.0000", "R$ 1.000,1000"},
  };
  // Each case gets its own grid so only one summary is active. An empty format falls back to the
  // field's display format: 10.25 + 20.5 + 1000.1 = 1030.85 shows as "1.030,85", and the
  // quantities sum to 6.75, averaging 6.75 / 3 = 2.25.
  for (const Case& c : cases) {
    GridView one(nullptr, "grid");
    one.setDataset(&items);
    one.addSummary(c.field, c.kind, c.format);
    EXPECT_EQ(one.footerText(c.field).toStdString(), c.expected) << c.field;
  }
  grid.addSummary("VALOR_TOTAL", SummaryKind::Sum, "###,##0.00");
  // The footer follows the new row: 1030.85 + 1 = 1031.85. A field without a summary has an empty
  // footer.
  add("D", 1, 1, "0");
  EXPECT_EQ(grid.footerText("VALOR_TOTAL"), "1.031,85");
  EXPECT_EQ(grid.footerText("CODIGO"), "");
  // A record being inserted ahead of the others leaves none of them out.
  items.first();
  // The new record is still empty, so the total stays 1031.85; cancel discards it.
  items.insert();
  EXPECT_EQ(grid.footerText("VALOR_TOTAL"), "1.031,85");
  items.cancel();
}

TEST_F(Items, TitleClickReportsTheFieldAndHiddenColumnsAreSkippedByEnter) {
  GridView grid(nullptr, "grid");
  grid.addColumn("CODIGO");
  grid.addColumn("QUANTIDADE");
  grid.addColumn("VALOR_TOTAL");
  grid.addColumn("ATIVO");
  grid.setDataset(&items);
  std::string clicked;
  grid.onTitleClick = [&](const std::string& f) { clicked = f; };
  // The header section is emitted directly, and section 2 maps to the third added field.
  emit grid.table()->horizontalHeader()->sectionClicked(2);
  EXPECT_EQ(clicked, "VALOR_TOTAL");

  grid.setColumnVisible("VALOR_TOTAL", false);
  EXPECT_FALSE(grid.columnVisible("VALOR_TOTAL"));
  grid.setColumnFocusable("CODIGO", false);
  grid.setEnterMovesToNextCell(true);
  grid.show();
  grid.setFocusedField("QUANTIDADE");
  std::vector<std::string> path;
  // With VALOR_TOTAL hidden and CODIGO not focusable, Enter stops only on QUANTIDADE and ATIVO,
  // going down a row after ATIVO. Four presses from QUANTIDADE@0 end on row 2, record 3.
  for (int i = 0; i < 4; ++i) {
    test::pressKey(*grid.table(), Qt::Key_Return, "\r");
    path.push_back(grid.focusedField() + "@" + std::to_string(grid.table()->currentIndex().row()));
  }
  // From the last column to the first focusable one of the next row; the last cell stays put.
  EXPECT_EQ(path, (std::vector<std::string>{"ATIVO@0", "QUANTIDADE@1", "ATIVO@1", "QUANTIDADE@2"}));
  EXPECT_EQ(items.recNo(), 3);

  grid.setFocusedField("ATIVO");
  // With false, the focus goes from ATIVO back to QUANTIDADE and stays on row 2.
  grid.moveToNextColumn(false);
  EXPECT_EQ(grid.focusedField(), "QUANTIDADE");
  EXPECT_EQ(grid.table()->currentIndex().row(), 2);
}

TEST_F(Items, ARefusedCellValueKeepsTheEditorAndShowsTheMessageOnce) {
  auto answers = test::scripted();
  GridView grid(nullptr, "grid");
  // Refuses quantities over 100, so 500 is rejected and 7 is accepted.
  grid.onValidate = [](const std::string& field, const QString& text, QString& error) {
    if (field == "QUANTIDADE" && text.toDouble() > 100) {
      error = "A quantidade total distribuída não pode ultrapassar a quantidade do pedido.";
      return false;
    }
    return true;
  };
  QLineEdit* editor = editFirstQuantity(grid);
  ASSERT_NE(editor, nullptr);
  editor->setText("500");
  answers->answer(ModalResult::Ok, MessageKind::Error, "não pode ultrapassar");
  // The refusal shows the scripted error once and keeps the editor open; the field still holds A's
  // 1.5.
  test::pressKey(*editor, Qt::Key_Return, "\r");
  EXPECT_TRUE(editor->isVisible());
  EXPECT_DOUBLE_EQ(items.fieldByName("QUANTIDADE").asFloat(), 1.5);

  editor->setText("7");
  test::pressKey(*editor, Qt::Key_Return, "\r");
  // Lets queued events run before the field is read, so the committed 7 is visible.
  QApplication::processEvents();
  EXPECT_DOUBLE_EQ(items.fieldByName("QUANTIDADE").asFloat(), 7);
  EXPECT_EQ(answers->messages().size(), 1u);
}

TEST_F(Items, AValidatorThatThrowsKeepsTheValueOutOfTheField) {
  auto answers = test::scripted();
  GridView grid(nullptr, "grid");
  // A validator that throws acts like a refusal: its message is shown, the editor stays open and
  // the field keeps 1.5.
  grid.onValidate = [](const std::string&, const QString&, QString&) -> bool {
    throw std::runtime_error("Produto bloqueado");
  };
  QLineEdit* editor = editFirstQuantity(grid);
  ASSERT_NE(editor, nullptr);
  editor->setText("9");
  answers->answer(ModalResult::Ok, MessageKind::Error, "Produto bloqueado");
  test::pressKey(*editor, Qt::Key_Return, "\r");
  EXPECT_TRUE(editor->isVisible());
  EXPECT_DOUBLE_EQ(items.fieldByName("QUANTIDADE").asFloat(), 1.5);
  EXPECT_EQ(answers->messages().size(), 1u);
  grid.onValidate = nullptr;  // the editor still open commits once more when the grid goes
}

// The bulk price grid's ways of adding and choosing: a new-item row on top, a button cell with
// F3, and several rows chosen at once.
TEST_F(Items, TheNewItemRowAppendsARecordTypedOnTopThatTakesItsPlaceWhenPosted) {
  GridView grid(nullptr, "DTVProduto");
  grid.addColumn("CODIGO", "Código");
  grid.addColumn("QUANTIDADE", "Qtde");
  grid.addColumn("VALOR_TOTAL", "Total");
  grid.setColumnFocusable("CODIGO", false);
  // Row 0 becomes a prompt spanning all three columns, so each record shifts down a row: model row
  // n shows record n.
  grid.setNewItemRow(true);
  grid.setEnterMovesToNextCell(true);
  grid.setDataset(&items);
  // Runs on every insert, so the record started from the prompt already holds "0" in ATIVO.
  items.afterInsert = [](db::Dataset& d) { d.fieldByName("ATIVO").setValue("0"); };
  DatasetModel& model = *grid.model();
  EXPECT_EQ(cell(grid, 0, 0), GridView::kNewItemPrompt);
  EXPECT_EQ(grid.table()->columnSpan(0, 0), 3) << "the prompt reads across the row";
  test::activate(grid);

  // Selecting the prompt starts an Insert. The focus lands on QUANTIDADE because CODIGO is not
  // focusable, and the span drops to 1 so each cell can be edited.
  grid.table()->setCurrentIndex(model.index(0, 0));  // a click on the prompt
  EXPECT_EQ(items.state(), db::DatasetState::Insert);
  EXPECT_EQ(items.fieldByName("ATIVO").asString(), "0");
  EXPECT_EQ(grid.focusedField(), "QUANTIDADE") << "the first cell one may stand on";
  EXPECT_EQ(grid.table()->columnSpan(0, 0), 1);
  EXPECT_TRUE(model.setData(model.index(0, 1), "2,5", Qt::EditRole));
  test::pressKey(*grid.table(), Qt::Key_Return, "\r");
  EXPECT_EQ(grid.focusedField(), "VALOR_TOTAL");
  EXPECT_TRUE(model.setData(model.index(0, 2), "7", Qt::EditRole));
  EXPECT_EQ(cell(grid, 0, 1), "2,5");

  // Leaving the row posts the new record. Five rows follow: the prompt plus four records, with the
  // new one shown last at row 4. Row 1 is record 1 because of the prompt row.
  grid.table()->setCurrentIndex(model.index(1, 1));  // leaving the row posts it
  EXPECT_EQ(items.state(), db::DatasetState::Browse);
  EXPECT_EQ(model.rowCount(), 5);
  EXPECT_EQ(cell(grid, 0, 0), GridView::kNewItemPrompt);
  EXPECT_EQ(cell(grid, 4, 1), "2,5");
  EXPECT_EQ(items.recNo(), 1);

  // A record appended by code ("&Incluir") starts on its first cell too.
  grid.setFirstCellOnNewRecord(true);
  grid.setFocusedField("VALOR_TOTAL");
  // With first cell on new record set, an append by code moves the current row to 0 and the focus
  // to QUANTIDADE even though VALOR_TOTAL was focused; cancel then drops the record.
  items.append();
  EXPECT_EQ(grid.table()->currentIndex().row(), 0);
  EXPECT_EQ(grid.focusedField(), "QUANTIDADE");
  items.cancel();
}

TEST_F(Items, AButtonCellAndF3RunTheLookUpAndSeveralRowsCanBeChosen) {
  GridView grid(nullptr, "grid");
  grid.addColumn("CODIGO");
  grid.addColumn("QUANTIDADE");
  grid.setDataset(&items);
  grid.setButtonColumn("CODIGO");
  std::vector<std::string> lookups, focusedFields;
  grid.onButtonClick = [&](const std::string& field) {
    lookups.push_back(field + "@" + std::to_string(items.recNo()));
  };
  grid.onFocusedFieldChanged = [&](const std::string& field) { focusedFields.push_back(field); };
  test::activate(grid);

  auto* delegate = qobject_cast<GridDelegate*>(grid.table()->itemDelegate());
  ASSERT_NE(delegate, nullptr);
  // The press lands on the centre of the button area of row 1's CODIGO cell. The lookup sees recNo
  // 2, the record of that row.
  const QModelIndex code = grid.model()->index(1, 0);
  QStyleOptionViewItem option;
  option.rect = grid.table()->visualRect(code);
  const QPointF onButton = GridDelegate::buttonRect(option.rect).center();
  QMouseEvent press(QEvent::MouseButtonPress, onButton, grid.table()->viewport()->mapToGlobal(onButton), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  EXPECT_TRUE(delegate->editorEvent(&press, grid.model(), option, code));
  grid.setFocusedField("QUANTIDADE");
  // F3 runs the lookup only on a button column. On CODIGO it repeats the lookup with the cursor
  // still on record 2.
  test::pressKey(*grid.table(), Qt::Key_F3);  // not a button column: nothing
  grid.setFocusedField("CODIGO");
  test::pressKey(*grid.table(), Qt::Key_F3);
  EXPECT_EQ(lookups, (std::vector<std::string>{"CODIGO@2", "CODIGO@2"}));
  // Each setFocusedField that changes the field fires onFocusedFieldChanged once, in call order.
  EXPECT_EQ(focusedFields, (std::vector<std::string>{"QUANTIDADE", "CODIGO"}));

  grid.setMultiSelect(true);
  // The chosen records come back sorted, {0, 2}, whatever order they were given in.
  grid.setSelectedRecords({2, 0});
  EXPECT_EQ(grid.selectedRecords(), (std::vector<int>{0, 2}));
}

}  // namespace
}  // namespace nexor::ui

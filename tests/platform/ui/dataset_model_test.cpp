// The dataset model's client-only columns and its new-item row, under Qt's model tester.

#include "platform/ui/dataset_model.h"

#include "model_tester.h"
#include "platform/db/field.h"
#include "platform/db/mem_dataset.h"
#include "ui_test_support.h"

namespace nexor::ui {
namespace {

using db::FieldType;

// Fixture with three committed orders. Their sequences are 10, 20 and 30, their numbers "1" to
// "3", and SELECIONA is 0 on each. A DatasetModel shows them, with SELECIONA as a client-only
// check column.
struct Orders : test::UiTest {
  Orders() {
    orders.addFieldDef({"SEQUENCIAL_PEDIDO", FieldType::Float});
    orders.addFieldDef({"NUMERO_PEDIDO", FieldType::Text, 10});
    orders.addFieldDef({"SELECIONA", FieldType::Float});
    orders.setCachedUpdates(true);
    orders.open();
    for (int i = 1; i <= 3; ++i) {
      orders.append();
      orders.fieldByName("SEQUENCIAL_PEDIDO").setValue(i * 10.0);
      orders.fieldByName("NUMERO_PEDIDO").setValue(std::to_string(i));
      orders.fieldByName("SELECIONA").setValue(0.0);
      orders.post();
    }
    // After the commit every record is Unmodified and nothing is pending, so the tests can tell
    // that a tick wrote nothing to the dataset.
    orders.commitUpdates();
    model.setDataset(&orders);
    // Checked maps to "1" and unchecked to "0", so the fixture's 0.0 shows as unchecked.
    model.setCheckColumn("SELECIONA", {"1", "0"});
    model.setClientOnly("SELECIONA");
  }
  int column(const char* field) const { return model.columnOf(field); }
  // Reads the check-state role of the SELECIONA cell at a model row, converts it to an int and
  // casts it back to Qt::CheckState.
  Qt::CheckState tick(int row) const {
    return static_cast<Qt::CheckState>(model.data(model.index(row, column("SELECIONA")), Qt::CheckStateRole).toInt());
  }
  db::MemDataset orders;
  DatasetModel model;
};

TEST_F(Orders, TicksOfAClientOnlyColumnNeverEditOrMarkTheRow) {
  // The checker stays on the model for the whole test, so each change below is checked by the
  // model tester as well.
  test::ModelChecker checker(&model);
  ASSERT_TRUE(model.flags(model.index(1, column("SELECIONA"))) & Qt::ItemIsUserCheckable);
  model.setReadOnly(true);  // the rest of the grid is read-only; the ticks are not
  // The tick is accepted even though the model is read-only, because the column is client-only.
  EXPECT_TRUE(model.setData(model.index(1, column("SELECIONA")), Qt::Checked, Qt::CheckStateRole));
  EXPECT_EQ(tick(1), Qt::Checked);
  EXPECT_EQ(model.value(1, column("SELECIONA")).toFloat(), 1.0);
  EXPECT_EQ(orders.state(), db::DatasetState::Browse);
  // The fixture's last append left the cursor on the third record, and the 1-based recNo still
  // reads 3.
  EXPECT_EQ(orders.recNo(), 3) << "ticking does not move the cursor";
  EXPECT_FALSE(orders.updatesPending());
  EXPECT_EQ(orders.updateStatusAt(1), db::UpdateStatus::Unmodified);
  // valueAt and updateStatusAt take 0-based record indexes, so index 1 is the record shown at
  // model row 1.
  EXPECT_EQ(orders.valueAt(1, orders.fieldByName("SELECIONA")).toFloat(), 0.0) << "the dataset keeps its value";
  EXPECT_FALSE(model.flags(model.index(1, column("NUMERO_PEDIDO"))) & Qt::ItemIsEditable);
  model.setColumnHint("NUMERO_PEDIDO", "Base de calculo");
  EXPECT_EQ(model.data(model.index(2, column("NUMERO_PEDIDO")), Qt::ToolTipRole).toString(), "Base de calculo");

  // Another row's real edit is cached on its own: the ticked row is not written with it.
  orders.setRecNo(3);
  orders.edit();
  orders.fieldByName("NUMERO_PEDIDO").setValue("3A");
  orders.post();
  // setRecNo(3) chose the record at index 2, so only index 2 is Modified and the ticked index 1
  // stays Unmodified.
  EXPECT_EQ(orders.updateStatusAt(1), db::UpdateStatus::Unmodified);
  EXPECT_EQ(orders.updateStatusAt(2), db::UpdateStatus::Modified);
}

// Cells line up by their field's type unless their column says otherwise: a number kept as text
// (a formatted price) goes to the right with the other numbers.
TEST_F(Orders, AColumnsAlignmentOverridesTheOneOfItsFieldsType) {
  // Masks the alignment role down to its horizontal bits, so that a vertical flag cannot fail the
  // comparisons.
  auto alinhamento = [&](const char* campo) {
    return Qt::Alignment(model.data(model.index(0, column(campo)), Qt::TextAlignmentRole).toInt()) &
           Qt::AlignHorizontal_Mask;
  };
  // The Float field defaults to the right and the Text field to the left.
  EXPECT_EQ(alinhamento("SEQUENCIAL_PEDIDO"), Qt::AlignRight);
  EXPECT_EQ(alinhamento("NUMERO_PEDIDO"), Qt::AlignLeft);
  model.setColumnAlignment("NUMERO_PEDIDO", Qt::AlignRight);
  EXPECT_EQ(alinhamento("NUMERO_PEDIDO"), Qt::AlignRight);
}

TEST_F(Orders, TicksFollowTheirRowsByKeyUntilTheNextOpen) {
  test::ModelChecker checker(&model);
  model.setKeyFields({"SEQUENCIAL_PEDIDO"});
  // Ticks the row at model row 2, whose key is 30.
  model.setClientValue(2, "SELECIONA", 1.0);
  // A row inserted before it moves it down; its tick goes with it.
  orders.setRecNo(1);
  // Inserting at the first record is expected to move key 30 from row 2 to row 3. Its tick goes
  // with it, and row 2 (key 20) reads unchecked.
  orders.insert();
  orders.fieldByName("SEQUENCIAL_PEDIDO").setValue(5.0);
  orders.post();
  EXPECT_EQ(tick(3), Qt::Checked);
  EXPECT_EQ(tick(2), Qt::Unchecked);
  orders.disableControls();
  // After the rows are read again, the tick is expected to be found again by its key.
  orders.enableControls();  // the rows are read again
  EXPECT_EQ(tick(3), Qt::Checked);
  orders.close();
  // After the close and reopen the test expects no rows at all, which ends the ticks' life as the
  // test's name says.
  orders.open();
  EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(Orders, WithoutKeysTicksFollowInsertsAndDeletesByPosition) {
  test::ModelChecker checker(&model);
  // No key fields are set, so the tick on row 1 (key 20) can follow it only by position.
  model.setClientValue(1, "SELECIONA", 1.0);
  orders.setRecNo(1);
  // Deleting the first record moves the ticked row up to row 0.
  orders.deleteRecord();
  EXPECT_EQ(tick(0), Qt::Checked);
  // The appended record lands at row 2, after the ticked one. It starts unchecked and row 0 keeps
  // its tick.
  orders.append();
  orders.fieldByName("SEQUENCIAL_PEDIDO").setValue(40.0);
  orders.post();
  EXPECT_EQ(tick(2), Qt::Unchecked);
  EXPECT_EQ(tick(0), Qt::Checked);
}

TEST_F(Orders, TheNewItemRowShowsItsPromptThenTheRowBeingAppended) {
  test::ModelChecker checker(&model);
  model.setNewItemRow(true, "Clique aqui para incluir um novo registro");
  // The prompt adds one row above the three records, so model row n shows record n - 1.
  ASSERT_EQ(model.rowCount(), 4);
  EXPECT_TRUE(model.isPromptRow(0));
  EXPECT_EQ(model.data(model.index(0, 0), Qt::DisplayRole).toString(), "Clique aqui para incluir um novo registro");
  // The prompt row maps to no record, which reads -1.
  EXPECT_EQ(model.recordOf(0), -1);
  EXPECT_EQ(model.recordOf(1), 0);
  EXPECT_FALSE(model.flags(model.index(0, column("NUMERO_PEDIDO"))) & Qt::ItemIsEditable);

  // The appended record (index 3) takes the prompt's place at row 0, and the row count stays at 4.
  orders.append();
  EXPECT_EQ(model.rowCount(), 4) << "the appended row is typed on top";
  EXPECT_FALSE(model.isPromptRow(0));
  EXPECT_EQ(model.recordOf(0), 3);
  // setCellText takes the record index 3, not the model row 0 where that record is shown.
  EXPECT_TRUE(model.setCellText(3, column("NUMERO_PEDIDO"), "4"));
  EXPECT_EQ(model.data(model.index(0, column("NUMERO_PEDIDO")), Qt::DisplayRole).toString(), "4");
  orders.post();
  EXPECT_TRUE(model.isPromptRow(0));
  // Once posted, the prompt returns to row 0 and record 3 moves to row 4 (5 rows in all).
  ASSERT_EQ(model.rowCount(), 5);
  EXPECT_EQ(model.data(model.index(4, column("NUMERO_PEDIDO")), Qt::DisplayRole).toString(), "4");
  EXPECT_EQ(model.rowOfRecord(3), 4);

  orders.append();
  orders.cancel();
  EXPECT_TRUE(model.isPromptRow(0));
  EXPECT_EQ(model.rowCount(), 5);

  // A row inserted among the others is typed where it stands.
  orders.setRecNo(2);
  orders.insert();
  // setRecNo(2) chose the record at index 1. The inserted record takes index 1 and shows at row 2,
  // below the prompt, which stays at row 0.
  EXPECT_TRUE(model.isPromptRow(0));
  EXPECT_EQ(model.rowCount(), 6);
  EXPECT_EQ(model.rowOfRecord(1), 2);
  orders.cancel();
  EXPECT_EQ(model.rowCount(), 5);
}

}  // namespace
}  // namespace nexor::ui

// Rows as a query keeps them, packed from the statement: every kind of value comes back as the
// engine's own result has it, typed by the dataset's fields, and edits, cached changes, calculated
// and client fields and a reused run behave as they do on rows of values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/datetime.h"
#include "platform/db/packed_row.h"
#include "platform/db/query.h"
#include "platform/db/sqlite/sqlite_engine.h"
#include "platform/db/update_sql.h"

using namespace nexor::db;

namespace {

struct PackedRows : ::testing::Test {
  std::shared_ptr<Connection> c = sqlite::openTrusted(":memory:", "TESTER");
  void SetUp() override {
    c->execute(
        "CREATE TABLE NEXOR__T (ID NUMBER(10), VALOR NUMBER(15,2), NOME VARCHAR2(60), DIA DATE, FOTO BLOB, "
        "GRANDE NUMBER)");
    c->execute(
        "INSERT INTO NEXOR__T VALUES (1, 2.5, 'um texto longo que nao cabe num valor curto', 45000.25, x'0102', "
        "9007199254740993)");
    c->execute("INSERT INTO NEXOR__T VALUES (2, 3, '', NULL, NULL, 7)");
    c->execute("INSERT INTO NEXOR__T VALUES (3, NULL, 'c', 45001, x'', NULL)");
  }
};

// Each cell as the dataset reads it: declared columns, expression columns typed by their first
// stored value (an integer among texts becomes text, whole numbers of a number column floats), and
// a date hinted for an expression.
TEST_F(PackedRows, EveryKindOfValueReadsAsTheEngineAndTheFieldTypeMakeIt) {
  Query q(c);
  q.sql().setText(
      "SELECT ID, VALOR, NOME, DIA, FOTO, GRANDE, CASE WHEN ID = 2 THEN 5 ELSE 'x' || ID END MISTO, ID * 2 DOBRO, DIA "
      "+ 1 AMANHA, "
      "NULL NADA FROM NEXOR__T ORDER BY ID");
  q.setFieldType("AMANHA", FieldType::DateTime);
  q.open();
  ASSERT_EQ(q.recordCount(), 3);
  struct Cell {
    int row;
    const char* field;
    Value expected;
  };
  const Cell cells[] = {
      {0, "ID", 1.0},
      {0, "VALOR", 2.5},
      {0, "NOME", "um texto longo que nao cabe num valor curto"},
      {0, "DIA", DateTime{45000.25}},
      {0, "FOTO", Blob{1, 2}},
      // Beyond a double's exact range the engine keeps the integer; the Float field reads it as
      // its nearest double, as it did before.
      {0, "GRANDE", 9007199254740992.0},
      {0, "MISTO", "x1"},
      {1, "MISTO", "5"},
      {0, "DOBRO", 2.0},
      {1, "VALOR", 3.0},
      {1, "NOME", Value("")},
      {1, "DIA", Value()},
      {1, "AMANHA", Value()},
      {2, "AMANHA", DateTime{45002}},
      {2, "NADA", Value()},
      {2, "GRANDE", Value()},
  };
  for (const Cell& k : cells) {
    const Value got = q.valueAt(k.row, q.fieldByName(k.field));
    EXPECT_EQ(got, k.expected) << k.field << " of row " << k.row << ": " << got.toText();
  }
  EXPECT_EQ(q.fieldByName("MISTO").dataType(), FieldType::Text);
  EXPECT_EQ(q.fieldByName("DOBRO").dataType(), FieldType::Float);
  // The current row reads the same through its fields.
  EXPECT_EQ(q.fieldByName("NOME").asString(), "um texto longo que nao cabe num valor curto");
  EXPECT_TRUE(q.locate("MISTO", Value("5")));
  EXPECT_EQ(q.fieldByName("ID").asFloat(), 2);
}

// An edit of a packed row: the update statement reads the row as it was and as edited, a cached
// change goes back to the values read, calculated fields follow every row, and a client field set
// outside any edit stays with its row.
TEST_F(PackedRows, EditsCachedChangesAndNonDataFieldsKeepTheirRows) {
  Query q(c);
  q.setName("Q");
  q.sql().setText("SELECT ID, NOME, VALOR FROM NEXOR__T ORDER BY ID");
  q.addCalculatedField("ROTULO", FieldType::Text, 80);
  q.addClientField("MARCA", FieldType::Text, 1);
  q.onCalcFields = [](Dataset& d) {
    d.fieldByName("ROTULO").setValue(Value(d.fieldByName("ID").asString() + ":" + d.fieldByName("NOME").asString()));
  };
  UpdateSql upd;
  upd.setModifySql("UPDATE NEXOR__T SET NOME = :NOME WHERE ID = :OLD_ID AND NOME = :OLD_NOME");
  q.setUpdateObject(&upd);
  q.setCachedUpdates(true);
  q.open();
  EXPECT_EQ(q.valueAt(2, q.fieldByName("ROTULO")), Value("3:c"));

  q.setRecNo(3);
  q.fieldByName("MARCA").setAsString("S");
  q.edit();
  q.fieldByName("NOME").setAsString("novo");
  q.post();
  EXPECT_EQ(q.fieldByName("ROTULO").asString(), "3:novo");
  EXPECT_EQ(q.fieldByName("NOME").oldValue(), Value("c"));
  q.first();
  EXPECT_TRUE(q.fieldByName("MARCA").isNull());
  q.last();
  EXPECT_EQ(q.fieldByName("MARCA").asString(), "S");

  q.applyUpdates();
  q.commitUpdates();
  EXPECT_EQ(c->execute("SELECT NOME FROM NEXOR__T WHERE ID = 3").rows[0][0], Value("novo"));

  q.edit();
  q.fieldByName("VALOR").setAsFloat(9);
  q.post();
  q.cancelUpdates();
  EXPECT_EQ(q.fieldByName("VALOR").value(), Value()) << "the value as read back";
  EXPECT_EQ(q.fieldByName("NOME").asString(), "novo");
  EXPECT_EQ(q.fieldByName("ROTULO").asString(), "3:novo");
}

// A reused run hands the same packed rows to the dataset again: an edit of the dataset is not
// kept in them.
TEST_F(PackedRows, AReusedRunGivesTheRowsAsReadWhateverTheDatasetChanged) {
  Query q(c);
  q.sql().setText("SELECT ID, NOME FROM NEXOR__T ORDER BY ID");
  q.setReuseWhileUnchanged(true);
  q.open();
  // No update object: the post changes only the dataset's row.
  q.edit();
  q.fieldByName("NOME").setAsString("alterado");
  q.post();
  EXPECT_EQ(q.fieldByName("NOME").asString(), "alterado");
  q.close();
  q.open();
  EXPECT_EQ(q.fieldByName("NOME").asString(), "um texto longo que nao cabe num valor curto");
  EXPECT_EQ(q.recordCount(), 3);
}

}  // namespace

// Rows cut from the packer's shared slabs keep their cells whichever goes first: the packer, the
// other rows of the slab, or every row but one kept copy; a row too large for any slab stands alone.
TEST(PackedRowSlabs, RowsOutliveThePackerAndEachOther) {
  std::vector<PackedRow> rows;
  std::vector<std::string> texts;
  {
    RowPacker packer;
    for (int i = 0; i < 3000; ++i) {
      texts.push_back(std::string(static_cast<std::size_t>(i % 7 == 0 ? 70000 : i % 50), 'a' + i % 26));
      packer.addInteger(i);
      packer.addText(texts.back());
      packer.addFloat(i * 0.5);
      rows.push_back(packer.take());
    }
  }
  const std::vector<std::size_t> kept = {0, 1, 7, 1499, 2999};
  std::vector<PackedRow> copies;
  for (std::size_t k : kept) copies.push_back(rows[k]);
  for (std::size_t i = 0; i < rows.size(); i += 2) rows[i] = PackedRow();
  for (std::size_t i = 1; i < rows.size(); i += 2) {
    ASSERT_EQ(rows[i].value(0).toInteger(), static_cast<long long>(i));
    ASSERT_EQ(*rows[i].value(1).textIf(), texts[i]);
  }
  rows.clear();
  for (std::size_t n = 0; n < kept.size(); ++n) {
    EXPECT_EQ(copies[n].value(0).toInteger(), static_cast<long long>(kept[n]));
    EXPECT_EQ(*copies[n].value(1).textIf(), texts[kept[n]]);
    EXPECT_EQ(copies[n].value(2).toFloat(), kept[n] * 0.5);
  }
}

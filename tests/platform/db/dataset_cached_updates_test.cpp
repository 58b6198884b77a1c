#include <gtest/gtest.h>

#include "dataset_test_support.h"
#include "platform/db/query.h"
#include "platform/db/sqlite/sqlite_engine.h"
#include "platform/db/update_sql.h"

using namespace nexor::db;
using namespace dataset_test;

namespace {

// What ApplyUpdates hands a screen's own writer, one line per row.
std::vector<std::string> applyAll(Dataset& d) {
  std::vector<std::string> written;
  d.onUpdateRecord = [&](Dataset& ds, UpdateKind kind) {
    const char* k = kind == UpdateKind::Insert ? "insert" : kind == UpdateKind::Modify ? "modify" : "delete";
    written.push_back(std::string(k) + " " + ds.fieldByName("NAME").newValue().toText() + " old " +
                      ds.fieldByName("NAME").oldValue().toText());
  };
  d.applyUpdates();
  return written;
}

// A table of orders and a cached query over it with its update object.
struct Orders : ::testing::Test {
  std::shared_ptr<Connection> c = sqlite::openTrusted(":memory:", "TESTER");
  Query q{c};
  UpdateSql upd;

  void SetUp() override {
    c->execute("CREATE TABLE NEXOR_VEN__PEDIDO (ID NUMBER(10) PRIMARY KEY, NAME VARCHAR2(20) NOT NULL)");
    c->execute("INSERT INTO NEXOR_VEN__PEDIDO VALUES (1, 'a')");
    c->execute("INSERT INTO NEXOR_VEN__PEDIDO VALUES (2, 'b')");
    q.setName("Q_Pedido");
    q.sql().add("SELECT ID, NAME FROM NEXOR_VEN__PEDIDO ORDER BY ID");
    upd.setInsertSql("INSERT INTO NEXOR_VEN__PEDIDO (ID, NAME) VALUES (:ID, :NAME)");
    upd.setModifySql("UPDATE NEXOR_VEN__PEDIDO SET ID = :ID, NAME = :NAME WHERE ID = :OLD_ID");
    upd.setDeleteSql("DELETE FROM NEXOR_VEN__PEDIDO WHERE ID = :OLD_ID");
    q.setUpdateObject(&upd);
    q.setCachedUpdates(true);
    q.open();
  }

  std::vector<std::string> table() {
    std::vector<std::string> out;
    for (const auto& row : c->execute("SELECT ID, NAME FROM NEXOR_VEN__PEDIDO ORDER BY ID").rows)
      out.push_back(row[0].toText() + " " + (row[1].isNull() ? "null" : row[1].toText()));
    return out;
  }

  // Two edits, an insert and a delete, all cached.
  void changeEverything() {
    q.first();
    q.edit();
    q.fieldByName("ID").setAsInteger(10);
    q.fieldByName("NAME").setAsString("a2");
    q.post();
    q.append();
    q.fieldByName("ID").setAsInteger(3);
    q.fieldByName("NAME").setAsString("c");
    q.post();
    q.setRecNo(2);
    q.deleteRecord();
  }
};

}  // namespace

TEST(DatasetCachedUpdates, RowsKeepTheirStatusAndTheWriterSeesNewAndOldValues) {
  auto d = people({{1, "a"}, {2, "b"}, {3, "c"}});
  d->setCachedUpdates(true);
  d->first();
  d->edit();
  d->fieldByName("NAME").setAsString("a2");
  d->post();
  d->edit();
  d->fieldByName("NAME").setAsString("a3");
  d->post();
  d->next();
  d->deleteRecord();
  d->append();
  d->fieldByName("NAME").setAsString("d");
  d->post();
  d->append();
  d->fieldByName("NAME").setAsString("gone");
  d->post();
  d->deleteRecord();  // an insert deleted in the cache never reaches the database
  EXPECT_EQ(names(*d), (std::vector<std::string>{"a3", "c", "d"}));
  EXPECT_EQ(d->updateStatusAt(0), UpdateStatus::Modified);
  EXPECT_EQ(d->updateStatusAt(1), UpdateStatus::Unmodified);
  EXPECT_EQ(d->updateStatusAt(2), UpdateStatus::Inserted);
  EXPECT_EQ(d->recordCount(), 3);

  EXPECT_EQ(applyAll(*d), (std::vector<std::string>{"modify a3 old a", "delete b old b", "insert d old "}));
  EXPECT_TRUE(d->updatesPending()) << "applying writes; only committing empties the cache";
  d->commitUpdates();
  EXPECT_FALSE(d->updatesPending());
  EXPECT_EQ(applyAll(*d), std::vector<std::string>{});
}

TEST(DatasetCachedUpdates, CancelUpdatesRestoresEveryRowAsRead) {
  auto d = people({{1, "a"}, {2, "b"}});
  d->setCachedUpdates(true);
  d->first();
  d->edit();
  d->fieldByName("NAME").setAsString("changed");
  d->post();
  d->next();
  d->deleteRecord();
  d->append();
  d->fieldByName("NAME").setAsString("new");
  d->post();
  d->edit();
  d->fieldByName("NAME").setAsString("editing");
  ObserverLog log;
  d->addObserver(&log);
  d->cancelUpdates();
  EXPECT_EQ(names(*d), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(d->state(), DatasetState::Browse);
  EXPECT_FALSE(d->updatesPending());
  EXPECT_EQ(log.calls.back(), "reset");
  d->removeObserver(&log);
}

TEST(DatasetCachedUpdates, CancelUpdatesWithNothingPendingKeepsTheRows) {
  auto d = people({{1, "a"}, {2, "b"}});
  d->setCachedUpdates(true);
  d->cancelUpdates();
  EXPECT_EQ(names(*d), (std::vector<std::string>{"a", "b"}));
}

TEST(DatasetCachedUpdates, RevertRecordUndoesOnlyTheCurrentRowsChange) {
  auto d = people({{1, "a"}, {2, "b"}, {3, "c"}});
  d->setCachedUpdates(true);
  d->first();
  d->edit();
  d->fieldByName("NAME").setAsString("a2");
  d->post();
  d->next();
  d->edit();
  d->fieldByName("NAME").setAsString("b2");
  d->post();
  d->last();
  d->deleteRecord();
  d->append();
  d->fieldByName("NAME").setAsString("new");
  d->post();

  d->revertRecord();  // the cached insert goes
  EXPECT_EQ(names(*d), (std::vector<std::string>{"a2", "b2"}));
  d->setRecNo(2);
  d->edit();
  d->fieldByName("NAME").setAsString("b3");
  d->revertRecord();  // the edit in progress and the posted change both go
  EXPECT_EQ(d->state(), DatasetState::Browse);
  EXPECT_EQ(d->fieldByName("NAME").asString(), "b");
  EXPECT_EQ(d->updateStatus(), UpdateStatus::Unmodified);
  d->insert();
  d->revertRecord();  // only the new row goes; the row it stood before keeps its value
  EXPECT_EQ(names(*d), (std::vector<std::string>{"a2", "b"}));

  EXPECT_EQ(applyAll(*d), (std::vector<std::string>{"modify a2 old a", "delete c old c"}));
}

// A value the database took by a write of its own becomes the row's stored one: cancelling the
// edit, or reverting the row's cached change, comes back to it, and the apply writes it as old.
TEST(DatasetCachedUpdates, AnAcceptedStoredValueIsWhatCancelAndRevertComeBackTo) {
  auto d = people({{1, "a"}, {2, "b"}});
  d->setCachedUpdates(true);
  Field& name = d->fieldByName("NAME");
  d->first();
  d->edit();
  name.setAsString("a2");
  d->acceptStoredValue(name, Value("a2"));
  d->fieldByName("ID").setValue(Value(10));
  d->cancel();
  EXPECT_EQ(name.asString(), "a2");
  EXPECT_EQ(d->fieldByName("ID").asInteger(), 1) << "the other fields keep their own stored values";
  EXPECT_EQ(d->updateStatus(), UpdateStatus::Unmodified);

  d->next();
  d->edit();
  name.setAsString("b2");
  d->post();  // a cached change, then the database takes another value itself
  d->acceptStoredValue(name, Value("b3"));
  EXPECT_EQ(name.asString(), "b3");
  d->revertRecord();
  EXPECT_EQ(name.asString(), "b3");

  d->append();
  d->fieldByName("ID").setValue(Value(3));
  d->acceptStoredValue(name, Value("c"));  // a new row: its buffer only
  EXPECT_EQ(name.asString(), "c");
  d->cancel();
  EXPECT_EQ(names(*d), (std::vector<std::string>{"a2", "b3"}));
  EXPECT_FALSE(d->updatesPending());
}

TEST(DatasetCachedUpdates, ApplyWithoutAWriterRefusesInsteadOfDroppingTheRows) {
  auto d = people({{1, "a"}});
  d->setCachedUpdates(true);
  d->edit();
  d->fieldByName("NAME").setAsString("b");
  d->post();
  EXPECT_THROW(d->applyUpdates(), Error);
  EXPECT_TRUE(d->updatesPending());
  EXPECT_THROW(d->setCachedUpdates(false), Error);
}

TEST_F(Orders, ApplyWritesEveryRowInOrderAndCommitEmptiesTheCache) {
  changeEverything();
  EXPECT_EQ(table(), (std::vector<std::string>{"1 a", "2 b"})) << "nothing is written before the apply";
  q.applyUpdates();
  q.commitUpdates();
  EXPECT_EQ(table(), (std::vector<std::string>{"3 c", "10 a2"}));
  EXPECT_FALSE(q.updatesPending());
}

TEST_F(Orders, AFailedApplyLeavesTheCacheExactlyAsItWasAndASecondApplyAfterTheFixWritesAll) {
  changeEverything();
  q.last();
  q.edit();
  q.fieldByName("NAME").clear();  // NOT NULL in the table: the insert of this row fails
  q.post();
  c->startTransaction();
  EXPECT_THROW(q.applyUpdates(), Error);
  c->rollback();
  EXPECT_EQ(table(), (std::vector<std::string>{"1 a", "2 b"}));
  EXPECT_TRUE(q.updatesPending());
  EXPECT_EQ(q.updateStatusAt(0), UpdateStatus::Modified) << "rows written before the failure stay pending";
  EXPECT_EQ(q.updateStatusAt(1), UpdateStatus::Inserted);
  q.first();
  EXPECT_EQ(q.fieldByName("ID").oldValue(), Value(1.0));

  q.last();
  q.edit();
  q.fieldByName("NAME").setAsString("c");
  q.post();
  c->startTransaction();
  q.applyUpdates();
  c->commit();
  q.commitUpdates();
  EXPECT_EQ(table(), (std::vector<std::string>{"3 c", "10 a2"}));
}

TEST_F(Orders, WithoutCachedUpdatesPostAndDeleteWriteAtOnceAndAFailureKeepsTheEdit) {
  q.close();
  q.setCachedUpdates(false);
  q.open();
  q.edit();
  q.fieldByName("NAME").setAsString("now");
  q.post();
  EXPECT_EQ(table(), (std::vector<std::string>{"1 now", "2 b"}));
  q.append();
  q.fieldByName("ID").setAsInteger(1);  // a duplicate key
  q.fieldByName("NAME").setAsString("dup");
  EXPECT_THROW(q.post(), Error);
  EXPECT_EQ(q.state(), DatasetState::Insert);
  q.fieldByName("ID").setAsInteger(5);
  q.post();
  q.first();
  q.deleteRecord();
  EXPECT_EQ(table(), (std::vector<std::string>{"2 b", "5 dup"}));
  EXPECT_EQ(names(q), (std::vector<std::string>{"b", "dup"}));
}

TEST_F(Orders, CommentOnlyStatementsWriteNothingAndUnknownMarkersRaise) {
  EXPECT_TRUE(UpdateSql::isInert("  /* nothing */ -- at all\n"));
  EXPECT_TRUE(UpdateSql::isInert(""));
  EXPECT_FALSE(UpdateSql::isInert("/* x */ DELETE FROM T"));
  upd.setModifySql("/* the criteria rows are kept in memory only */");
  changeEverything();
  upd.setInsertSql("-- nowhere");
  upd.setDeleteSql("DELETE FROM NEXOR_VEN__PEDIDO WHERE ID = :OLD_CODIGO");
  EXPECT_THROW(q.applyUpdates(), Error);
  upd.setDeleteSql("");
  q.applyUpdates();
  EXPECT_EQ(table(), (std::vector<std::string>{"1 a", "2 b"}));
}

// --- fields whose names are no identifiers ---------------------------------------------------------

TEST_F(Orders, MappedParametersWriteFieldsWhoseNamesAreNoIdentifiers) {
  q.close();
  q.sql().clear();
  q.sql().add("SELECT ID, NAME \"Nome do Pedido\" FROM NEXOR_VEN__PEDIDO ORDER BY ID");
  upd.setModifySql("UPDATE NEXOR_VEN__PEDIDO SET NAME = :NOME WHERE ID = :OLD_ID AND NAME = :OLD_NOME");
  upd.mapParam("nome", "Nome do Pedido");
  q.open();
  q.edit();
  q.fieldByName("Nome do Pedido").setAsString("a2");
  q.post();
  q.applyUpdates();
  EXPECT_EQ(table(), (std::vector<std::string>{"1 a2", "2 b"}));
}

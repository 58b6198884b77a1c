#include <gtest/gtest.h>

#include <functional>

#include "dataset_test_support.h"

using namespace nexor::db;
using namespace dataset_test;

namespace {

struct Step {
  const char* what;
  std::function<void(Dataset&)> run;
  std::vector<std::string> events;
};

}  // namespace

TEST(DatasetEvents, RunInTheOriginalOrder) {
  MemDataset d({{"ID", FieldType::Float}, {"NAME", FieldType::Text, 20}});
  Trace trace;
  trace.attach(d);
  const Step steps[] = {
      {"open", [](Dataset& d) { d.open(); }, {"BeforeOpen", "AfterOpen"}},
      {"append",
       [](Dataset& d) { d.append(); },
       {"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll"}},
      {"post", [](Dataset& d) { d.fieldByName("ID").setAsFloat(1), d.post(); }, {"BeforePost", "AfterPost"}},
      {"post in browse", [](Dataset& d) { d.post(); }, {}},
      {"append and post",
       [](Dataset& d) { d.append(), d.fieldByName("ID").setAsFloat(2), d.post(); },
       {"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll", "BeforePost", "AfterPost"}},
      {"edit", [](Dataset& d) { d.edit(); }, {"BeforeEdit", "AfterEdit"}},
      {"cancel an edit", [](Dataset& d) { d.cancel(); }, {"BeforeCancel", "AfterCancel"}},
      {"cancel an insert",
       [](Dataset& d) { d.insert(), d.cancel(); },
       {"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll", "BeforeCancel", "BeforeScroll",
        "AfterCancel", "AfterScroll"}},
      {"first", [](Dataset& d) { d.first(); }, {"BeforeScroll", "AfterScroll"}},
      {"next", [](Dataset& d) { d.next(); }, {"BeforeScroll", "AfterScroll"}},
      {"next at the end", [](Dataset& d) { d.next(); }, {"BeforeScroll", "AfterScroll"}},
      {"next past the end", [](Dataset& d) { d.next(); }, {"BeforeScroll"}},
      {"moving a modified edit posts it",
       [](Dataset& d) { d.edit(), d.fieldByName("NAME").setAsString("x"), d.first(); },
       {"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost", "BeforeScroll", "AfterScroll"}},
      {"moving an untouched edit cancels it",
       [](Dataset& d) { d.edit(), d.last(); },
       {"BeforeEdit", "AfterEdit", "BeforeCancel", "AfterCancel", "BeforeScroll", "AfterScroll"}},
      {"delete", [](Dataset& d) { d.deleteRecord(); }, {"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"}},
      {"close", [](Dataset& d) { d.close(); }, {"BeforeClose", "AfterClose"}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.run(d);
    EXPECT_EQ(trace.take(), s.events);
  }
}

TEST(DatasetEvents, AbortInAHandlerEndsTheOperationAndKeepsTheStateBeforeIt) {
  struct Case {
    const char* what;
    Dataset::Event Dataset::*handler;
    std::function<void(Dataset&)> run;
    DatasetState state;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"before post",
       &Dataset::beforePost,
       [](Dataset& d) { d.edit(), d.fieldByName("NAME").setAsString("z"), d.post(); },
       DatasetState::Edit,
       {"a", "b"}},
      {"before edit", &Dataset::beforeEdit, [](Dataset& d) { d.edit(); }, DatasetState::Browse, {"a", "b"}},
      {"before insert", &Dataset::beforeInsert, [](Dataset& d) { d.append(); }, DatasetState::Browse, {"a", "b"}},
      {"on new record", &Dataset::onNewRecord, [](Dataset& d) { d.insert(); }, DatasetState::Browse, {"a", "b"}},
      {"before delete", &Dataset::beforeDelete, [](Dataset& d) { d.deleteRecord(); }, DatasetState::Browse, {"a", "b"}},
      {"before cancel",
       &Dataset::beforeCancel,
       [](Dataset& d) { d.edit(), d.cancel(); },
       DatasetState::Edit,
       {"a", "b"}},
      {"before scroll", &Dataset::beforeScroll, [](Dataset& d) { d.next(); }, DatasetState::Browse, {"a", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto d = people({{1, "a"}, {2, "b"}});
    d->first();
    (*d).*c.handler = [](Dataset&) { throw Abort(); };
    EXPECT_THROW(c.run(*d), Abort);
    EXPECT_EQ(d->state(), c.state);
    EXPECT_EQ(d->recNo(), 1);
    (*d).*c.handler = nullptr;
    d->cancel();
    EXPECT_EQ(names(*d), c.rows);
  }
}

TEST(DatasetEvents, NewRecordDefaultsAreNoModificationAndAnUntouchedInsertVanishesOnMove) {
  auto d = people({{1, "a"}});
  d->onNewRecord = [](Dataset& ds) { ds.fieldByName("NAME").setAsString("default"); };
  d->append();
  EXPECT_EQ(d->fieldByName("NAME").asString(), "default");
  EXPECT_FALSE(d->modified());
  EXPECT_EQ(d->recordCount(), 1);  // the row being inserted is not counted yet
  EXPECT_EQ(d->rowCount(), 2);
  d->first();
  EXPECT_EQ(names(*d), std::vector<std::string>{"a"});

  d->append();
  d->fieldByName("ID").setAsFloat(2);
  EXPECT_TRUE(d->modified());
  d->first();
  EXPECT_EQ(names(*d), (std::vector<std::string>{"a", "default"}));
}

TEST(DatasetEvents, EditAndWritesNeedARowAndAnEditState) {
  auto d = people();
  EXPECT_THROW(d->edit(), Error);
  EXPECT_THROW(d->deleteRecord(), Error);
  fill(*d, {{1, "a"}});
  try {
    d->fieldByName("NAME").setAsString("b");
    FAIL() << "a write in browse state was taken";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "People: Dataset not in edit or insert mode");
  }
  d->close();
  EXPECT_THROW(d->first(), Error);
  EXPECT_THROW(d->fieldByName("NAME").value(), Error);
}

TEST(DatasetEvents, PostRefusesARequiredFieldLeftEmpty) {
  MemDataset d({{"ID", FieldType::Float, 0, true}, {"NAME", FieldType::Text, 10}});
  d.fieldByName("ID").setDisplayLabel("Código");
  d.open();
  d.append();
  d.fieldByName("NAME").setAsString("x");
  try {
    d.post();
    FAIL() << "posted without the required field";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Field 'Código' must have a value");
  }
  EXPECT_EQ(d.state(), DatasetState::Insert);
  d.fieldByName("ID").setAsInteger(1);
  d.post();
  EXPECT_EQ(d.recordCount(), 1);
}

TEST(DatasetEvents, InsertGoesBeforeTheCurrentRowAndAppendAfterTheLast) {
  auto d = people({{1, "a"}, {2, "b"}, {3, "c"}});
  d->setRecNo(2);
  d->insert();
  EXPECT_EQ(d->recNo(), 2);
  d->fieldByName("NAME").setAsString("new");
  d->post();
  d->first();
  d->append();
  d->fieldByName("NAME").setAsString("end");
  d->post();
  EXPECT_EQ(names(*d), (std::vector<std::string>{"a", "new", "b", "c", "end"}));
  EXPECT_EQ(d->recNo(), 5);
}

#include <gtest/gtest.h>

#include "dataset_test_support.h"

using namespace nexor::db;
using namespace dataset_test;

TEST(DatasetObservers, HearRowsByIndexAsTheyChange) {
  auto d = people({{1, "a"}, {2, "b"}});
  d->first();
  ObserverLog log;
  d->addObserver(&log);
  d->insert();
  EXPECT_EQ(log.take(), (std::vector<std::string>{"inserted 0", "state 3", "current 0"}));
  d->fieldByName("NAME").setAsString("x");
  d->post();
  EXPECT_EQ(log.take(), (std::vector<std::string>{"changed 0 NAME", "updating", "state 1", "changed 0"}));
  d->next();
  d->deleteRecord();
  EXPECT_EQ(log.take(), (std::vector<std::string>{"current 1", "removed 1", "current 1"}));
  d->close();
  d->open();
  EXPECT_EQ(log.take(), (std::vector<std::string>{"closed", "opened"}));
  d->removeObserver(&log);
}

TEST(DatasetObservers, DisabledControlsHearOnceWhenTheLastEnableComes) {
  auto d = people({{1, "a"}, {2, "b"}, {3, "c"}});
  ObserverLog log;
  d->addObserver(&log);
  d->disableControls();
  d->disableControls();
  for (d->first(); !d->eof(); d->next()) {
    d->edit();
    d->fieldByName("NAME").setAsString(d->fieldByName("NAME").asString() + "!");
    d->post();
  }
  d->enableControls();
  EXPECT_TRUE(d->controlsDisabled());
  EXPECT_TRUE(log.calls.empty());
  d->enableControls();
  EXPECT_EQ(log.take(), std::vector<std::string>{"reset"});
  d->enableControls();  // one too many changes nothing
  EXPECT_FALSE(d->controlsDisabled());

  d->disableControls();
  d->close();
  d->open();
  d->enableControls();
  EXPECT_EQ(log.take(), std::vector<std::string>{"opened"}) << "the fields may be others after a reopen";
  d->disableControls();
  d->enableControls();
  EXPECT_TRUE(log.calls.empty()) << "nothing happened, nothing to tell";
  d->removeObserver(&log);  // the log dies before the dataset
}

TEST(DatasetObservers, DataSourceTellsItsLinksAndCanBeSwitchedOff) {
  auto d = people({{1, "a"}, {2, "b"}});
  d->first();
  DataSource source(d.get());
  std::vector<std::string> events;
  source.onDataChange = [&](DataSource&, const Field* f) { events.push_back(f ? "data " + f->fieldName() : "data"); };
  source.onStateChange = [&](DataSource& s) {
    events.push_back("state " + std::to_string(static_cast<int>(s.state())));
  };
  source.onUpdateData = [&](DataSource&) { events.push_back("update"); };

  d->next();
  d->edit();
  d->fieldByName("NAME").setAsString("z");
  d->post();
  EXPECT_EQ(events, (std::vector<std::string>{"data", "state 2", "data NAME", "update", "state 1", "data"}));
  events.clear();

  source.setEnabled(false);
  EXPECT_EQ(source.state(), DatasetState::Inactive);
  events.clear();
  d->first();
  EXPECT_TRUE(events.empty());
  source.setEnabled(true);
  EXPECT_EQ(events, (std::vector<std::string>{"state 1", "data"}));
}

TEST(DatasetObservers, FieldLinkWritesPendingTextBeforeThePostAndARefusalStopsIt) {
  auto d = people({{1, "a"}});
  DataSource source(d.get());
  FieldDataLink link;
  std::string shown, typed;
  link.onDataChange = [&] { shown = link.field() ? link.field()->displayText() : "<none>"; };
  link.onUpdateData = [&] { link.field()->setAsString(typed); };
  link.setFieldName("NAME");
  link.setDataSource(&source);
  EXPECT_EQ(shown, "a");

  ASSERT_TRUE(link.edit());
  typed = "typed";
  link.setModified();
  d->post();
  EXPECT_EQ(d->fieldByName("NAME").asString(), "typed");
  EXPECT_EQ(shown, "typed");

  d->fieldByName("ID").setDisplayFormat("0.00");
  link.setFieldName("ID");
  EXPECT_EQ(shown, "1,00");
  link.edit();
  typed = "not a number";
  link.setModified();
  EXPECT_THROW(d->post(), Error);
  EXPECT_EQ(d->state(), DatasetState::Edit);
  EXPECT_TRUE(link.modified()) << "the control keeps the text it could not write";

  link.field()->setReadOnly(true);
  EXPECT_FALSE(link.canModify());
  d->cancel();
  d->close();
  EXPECT_EQ(shown, "<none>");
  EXPECT_EQ(link.field(), nullptr);
}

TEST(DatasetObservers, NothingDanglesWhenADatasetOrSourceGoesFirst) {
  FieldDataLink link;
  {
    auto d = people({{1, "a"}});
    auto source = std::make_unique<DataSource>(d.get());
    link.setFieldName("NAME");
    link.setDataSource(source.get());
    EXPECT_TRUE(link.active());
    d.reset();
    EXPECT_FALSE(link.active());
    EXPECT_EQ(source->dataset(), nullptr);
  }
  EXPECT_EQ(link.dataSource(), nullptr);
}

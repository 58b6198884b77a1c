#pragma once
// Helpers of the dataset tests: a small in-memory dataset, an event trace and an observer log.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/data_source.h"
#include "platform/db/error.h"
#include "platform/db/mem_dataset.h"

namespace dataset_test {

using namespace nexor::db;

// ID (float), NAME (text 20), DATA (date), opened, with the given rows posted.
inline void fill(Dataset& d, const std::vector<std::vector<Value>>& rows) {
  for (const auto& row : rows) {
    d.append();
    for (std::size_t i = 0; i < row.size(); ++i) d.field(static_cast<int>(i)).setValue(row[i]);
    d.post();
  }
}

inline std::unique_ptr<MemDataset> people(const std::vector<std::vector<Value>>& rows = {}) {
  auto d = std::make_unique<MemDataset>(
      std::vector<FieldDef>{{"ID", FieldType::Float}, {"NAME", FieldType::Text, 20}, {"DATA", FieldType::DateTime}});
  d->setName("People");
  d->open();
  fill(*d, rows);
  return d;
}

// Records the dataset's events by name, in order.
struct Trace {
  std::vector<std::string> events;

  void attach(Dataset& d) {
    auto on = [this](const char* name) { return [this, name](Dataset&) { events.push_back(name); }; };
    d.beforeOpen = on("BeforeOpen");
    d.afterOpen = on("AfterOpen");
    d.beforeClose = on("BeforeClose");
    d.afterClose = on("AfterClose");
    d.beforeInsert = on("BeforeInsert");
    d.onNewRecord = on("OnNewRecord");
    d.afterInsert = on("AfterInsert");
    d.beforeEdit = on("BeforeEdit");
    d.afterEdit = on("AfterEdit");
    d.beforePost = on("BeforePost");
    d.afterPost = on("AfterPost");
    d.beforeCancel = on("BeforeCancel");
    d.afterCancel = on("AfterCancel");
    d.beforeDelete = on("BeforeDelete");
    d.afterDelete = on("AfterDelete");
    d.beforeScroll = on("BeforeScroll");
    d.afterScroll = on("AfterScroll");
  }
  std::vector<std::string> take() { return std::exchange(events, {}); }
};

// Records what a DatasetObserver hears, one text per call.
struct ObserverLog : DatasetObserver {
  std::vector<std::string> calls;
  void datasetOpened(Dataset&) override { calls.push_back("opened"); }
  void datasetClosed(Dataset&) override { calls.push_back("closed"); }
  void rowsReset(Dataset&) override { calls.push_back("reset"); }
  void rowInserted(Dataset&, int row) override { calls.push_back("inserted " + std::to_string(row)); }
  void rowRemoved(Dataset&, int row) override { calls.push_back("removed " + std::to_string(row)); }
  void rowChanged(Dataset&, int row, const Field* f) override {
    calls.push_back("changed " + std::to_string(row) + (f ? " " + f->fieldName() : ""));
  }
  void currentRowChanged(Dataset&, int row) override { calls.push_back("current " + std::to_string(row)); }
  void stateChanged(Dataset& d) override { calls.push_back("state " + std::to_string(static_cast<int>(d.state()))); }
  void updatingRecord(Dataset&) override { calls.push_back("updating"); }
  std::vector<std::string> take() { return std::exchange(calls, {}); }
};

inline std::vector<std::string> names(Dataset& d, const char* field = "NAME") {
  std::vector<std::string> out;
  for (int r = 0; r < d.rowCount(); ++r) out.push_back(d.valueAt(r, d.fieldByName(field)).toText());
  return out;
}

}  // namespace dataset_test

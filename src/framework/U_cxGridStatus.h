#pragma once
// Keeps a banded grid view's expanded groups, selection, focused row and top row across a
// re-query of its dataset, finding the rows again by their key values rather than by position.
// Made right before the dataset closes, restored right after it reopened.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/db/value.h"

namespace nexor::ui {
class BandedView;
}

// One grid row, independent of its position: its record's key values (a group row: those of the
// record it stands on) and its level (0 the first grouping level; data rows the level below the
// last one).
struct TRecordInfo {
  std::vector<nexor::db::Value> KeyValues;
  int ALevel = 0;
};

// Owns its items.
class TRecordInfos {
 public:
  void Add(std::unique_ptr<TRecordInfo> Item) { itens_.push_back(std::move(Item)); }
  int Count() const { return static_cast<int>(itens_.size()); }
  // 0-based.
  const TRecordInfo& GetItem(int Index) const { return *itens_.at(Index); }

 private:
  std::vector<std::unique_ptr<TRecordInfo>> itens_;
};

class TcxGridStatus {
 public:
  // Records the state of `AGridView`, whose records are told apart by `KeyFieldNames` ("A;B"):
  // selection, expanded rows, then focus and top row.
  TcxGridStatus(nexor::ui::BandedView& AGridView, std::string KeyFieldNames);

  // Re-applies the recorded state to a view (normally the same one, after its dataset was
  // reopened), with its painting suspended meanwhile. Rows whose keys are gone are skipped.
  void Restore(nexor::ui::BandedView& AGridView);

  TRecordInfos GroupRecords;
  TRecordInfos SelectedRecords;
  // The first and last column of a cell selection; both -1 when the view selects whole rows or
  // nothing is selected.
  int SelStartItem = -1;
  int SelEndItem = -1;
  std::unique_ptr<TRecordInfo> AFocusedRow;
  std::unique_ptr<TRecordInfo> TopRow;

  // The view row that matches `Info`, expanding on the way the groups above it that were
  // collapsed; -1 when none does.
  int LocateRow(nexor::ui::BandedView& AGridView, const TRecordInfo& Info) const;

 private:
  // The first record of each key, by the key's text.
  using TIndiceChaves = std::unordered_map<std::string, int>;
  TIndiceChaves IndexKeys(const nexor::ui::BandedView& AGridView) const;
  int LocateRow(nexor::ui::BandedView& AGridView, const TRecordInfo& Info, const TIndiceChaves& Indice) const;
  std::vector<nexor::db::Value> KeyValuesOf(const nexor::ui::BandedView& AGridView, int Record) const;
  std::unique_ptr<TRecordInfo> DescribeRecord(const nexor::ui::BandedView& AGridView, int ViewRow) const;
  std::unique_ptr<TRecordInfo> DescribeData(nexor::ui::BandedView& AGridView, int Record) const;
  void KeepSelection(nexor::ui::BandedView& AGridView);
  void KeepExpandedGroups(nexor::ui::BandedView& AGridView);
  void KeepFocus(nexor::ui::BandedView& AGridView);
  void ReexpandGroups(nexor::ui::BandedView& AGridView, const TIndiceChaves& Indice);
  void ReselectRecords(nexor::ui::BandedView& AGridView, const TIndiceChaves& Indice);
  void RefocusRows(nexor::ui::BandedView& AGridView, const TIndiceChaves& Indice);

  std::vector<std::string> keyFields_;
};

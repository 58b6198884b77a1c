#include "framework/U_cxGridStatus.h"

#include <QItemSelectionModel>
#include <QStringList>
#include <QTreeView>
#include <algorithm>

#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/ui/banded_view.h"

namespace {

bool MesmoValor(const nexor::db::Value& a, const nexor::db::Value& b) {
  if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
  if (a.isNumber() && b.isNumber()) return a.toFloat() == b.toFloat();
  return a == b;
}

}  // namespace

bool MesmasChaves(const std::vector<nexor::db::Value>& A, const std::vector<nexor::db::Value>& B) {
  return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), MesmoValor);
}

TcxGridStatus::TcxGridStatus(nexor::ui::BandedView& AGridView, std::string KeyFieldNames) {
  for (const QString& nome : QString::fromStdString(KeyFieldNames).split(';', Qt::SkipEmptyParts))
    keyFields_.push_back(nome.trimmed().toStdString());
  KeepSelection(AGridView);
  KeepExpandedGroups(AGridView);
  KeepFocus(AGridView);
}

std::vector<nexor::db::Value> TcxGridStatus::KeyValuesOf(const nexor::ui::BandedView& AGridView, int Record) const {
  std::vector<nexor::db::Value> chaves;
  const nexor::db::Dataset* dados = AGridView.dataset();
  for (const std::string& nome : keyFields_) chaves.push_back(dados->valueAt(Record, dados->fieldByName(nome)));
  return chaves;
}

std::unique_ptr<TRecordInfo> TcxGridStatus::DescribeRecord(const nexor::ui::BandedView& AGridView, int ViewRow) const {
  const nexor::ui::ViewRow linha = AGridView.viewRow(ViewRow);
  auto info = std::make_unique<TRecordInfo>();
  info->KeyValues = KeyValuesOf(AGridView, linha.record);
  info->ALevel = linha.level;
  return info;
}

std::unique_ptr<TRecordInfo> TcxGridStatus::DescribeData(nexor::ui::BandedView& AGridView, int Record) const {
  auto info = std::make_unique<TRecordInfo>();
  info->KeyValues = KeyValuesOf(AGridView, Record);
  // Data rows sit below the last grouping level.
  info->ALevel = AGridView.grouping()->groupLevelCount();
  return info;
}

void TcxGridStatus::KeepSelection(nexor::ui::BandedView& AGridView) {
  const QTreeView& arvore = *AGridView.tree();
  if (arvore.selectionBehavior() == QAbstractItemView::SelectRows) {
    for (int registro : AGridView.selectedRecords()) SelectedRecords.Add(DescribeData(AGridView, registro));
    return;
  }
  // A view that selects cells: the records of the selected cells and the columns they cover.
  const nexor::ui::GroupingModel& grupos = *AGridView.grouping();
  std::vector<int> registros;
  for (const QModelIndex& celula : arvore.selectionModel()->selectedIndexes()) {
    if (SelStartItem == -1 || celula.column() < SelStartItem) SelStartItem = celula.column();
    SelEndItem = std::max(SelEndItem, celula.column());
    if (!grupos.isGroup(celula)) registros.push_back(grupos.record(celula));
  }
  std::sort(registros.begin(), registros.end());
  registros.erase(std::unique(registros.begin(), registros.end()), registros.end());
  for (int registro : registros) SelectedRecords.Add(DescribeData(AGridView, registro));
}

void TcxGridStatus::KeepExpandedGroups(nexor::ui::BandedView& AGridView) {
  for (int i = 0; i < AGridView.viewRowCount(); ++i)
    if (AGridView.isExpanded(i)) GroupRecords.Add(DescribeRecord(AGridView, i));
}

void TcxGridStatus::KeepFocus(nexor::ui::BandedView& AGridView) {
  const int focado = AGridView.focusedRecord();
  if (focado >= 0) AFocusedRow = DescribeData(AGridView, focado);
  const int topo = AGridView.topViewRow();
  if (topo != -1 && topo < AGridView.viewRowCount()) TopRow = DescribeRecord(AGridView, topo);
}

int TcxGridStatus::LocateRow(nexor::ui::BandedView& AGridView, const TRecordInfo& Info) const {
  const nexor::db::Dataset* dados = AGridView.dataset();
  if (!dados || !dados->active()) return -1;
  int registro = -1;
  for (int r = 0; r < dados->rowCount() && registro < 0; ++r)
    if (MesmasChaves(KeyValuesOf(AGridView, r), Info.KeyValues)) registro = r;
  if (registro < 0) return -1;
  // The count is read at every step: expanding a group adds its rows after it.
  for (int i = 0; i < AGridView.viewRowCount(); ++i) {
    const nexor::ui::ViewRow linha = AGridView.viewRow(i);
    if (linha.footer) continue;
    if (linha.group) {
      if (std::find(linha.records.begin(), linha.records.end(), registro) == linha.records.end()) continue;
      if (linha.level >= Info.ALevel) return i;
      AGridView.setExpanded(i, true);
    } else if (MesmasChaves(KeyValuesOf(AGridView, linha.record), Info.KeyValues)) {
      return i;
    }
  }
  return -1;
}

void TcxGridStatus::ReexpandGroups(nexor::ui::BandedView& AGridView) {
  for (int i = 0; i < GroupRecords.Count(); ++i) {
    const int linha = LocateRow(AGridView, GroupRecords.GetItem(i));
    if (linha >= 0) AGridView.setExpanded(linha, true);
  }
}

void TcxGridStatus::ReselectRecords(nexor::ui::BandedView& AGridView) {
  std::vector<int> registros;
  for (int i = 0; i < SelectedRecords.Count(); ++i) {
    const int linha = LocateRow(AGridView, SelectedRecords.GetItem(i));
    if (linha >= 0) registros.push_back(AGridView.viewRow(linha).record);
  }
  const nexor::ui::GroupingModel& grupos = *AGridView.grouping();
  const int ultima = std::min(SelEndItem, grupos.columnCount() - 1);
  if (SelStartItem == -1 || SelStartItem > ultima) {
    AGridView.setSelectedRecords(registros);
    return;
  }
  QItemSelection celulas;
  for (int registro : registros)
    celulas.select(grupos.indexOfRecord(registro, SelStartItem), grupos.indexOfRecord(registro, ultima));
  AGridView.tree()->selectionModel()->select(celulas, QItemSelectionModel::ClearAndSelect);
}

void TcxGridStatus::RefocusRows(nexor::ui::BandedView& AGridView) {
  // Focus first: focusing may scroll, and the top row then puts the view where it was.
  if (AFocusedRow) {
    const int linha = LocateRow(AGridView, *AFocusedRow);
    if (linha >= 0) AGridView.setFocusedRecord(AGridView.viewRow(linha).record);
  }
  if (TopRow) {
    const int linha = LocateRow(AGridView, *TopRow);
    if (linha >= 0) AGridView.setTopViewRow(linha);
  }
}

void TcxGridStatus::Restore(nexor::ui::BandedView& AGridView) {
  AGridView.setUpdatesEnabled(false);
  struct Religa {
    nexor::ui::BandedView& v;
    ~Religa() {
      v.setUpdatesEnabled(true);
      v.repaint();
    }
  } religa{AGridView};
  AGridView.collapseAll();
  ReexpandGroups(AGridView);
  ReselectRecords(AGridView);
  RefocusRows(AGridView);
}

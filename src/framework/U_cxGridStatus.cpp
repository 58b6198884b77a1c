#include "framework/U_cxGridStatus.h"

#include <QItemSelectionModel>
#include <QStringList>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/ui/banded_view.h"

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

namespace {

// Key values as one text, equal exactly when db::sameValue holds for every key: numbers by
// value, other values by type and text.
std::string TextoChave(const std::vector<nexor::db::Value>& Chaves) {
  std::string texto;
  for (const nexor::db::Value& v : Chaves) {
    if (v.isNull()) {
      texto += 'N';
    } else if (v.isNumber() || v.type() == nexor::db::ValueType::DateTime) {
      // A date by its day number, which its text rounds to the second.
      const double numero = v.isNumber() ? v.toFloat() : v.toDateTime().days;
      char escrito[40];
      std::snprintf(escrito, sizeof escrito, v.isNumber() ? "#%.17g" : "D%.17g", numero == 0 ? 0.0 : numero);
      texto += escrito;
    } else {
      texto += std::to_string(static_cast<int>(v.type())) + ':' + v.toText();
    }
    texto += '\x1f';
  }
  return texto;
}

}  // namespace

TcxGridStatus::TIndiceChaves TcxGridStatus::IndexKeys(const nexor::ui::BandedView& AGridView) const {
  TIndiceChaves indice;
  const nexor::db::Dataset* dados = AGridView.dataset();
  if (!dados || !dados->active()) return indice;
  std::vector<const nexor::db::Field*> campos;
  for (const std::string& nome : keyFields_) campos.push_back(&dados->fieldByName(nome));
  indice.reserve(static_cast<std::size_t>(dados->rowCount()));
  std::vector<nexor::db::Value> chaves(campos.size());
  for (int r = 0; r < dados->rowCount(); ++r) {
    for (std::size_t c = 0; c < campos.size(); ++c) chaves[c] = dados->valueAt(r, *campos[c]);
    indice.try_emplace(TextoChave(chaves), r);  // the first record of a key, as a scan finds it
  }
  return indice;
}

int TcxGridStatus::LocateRow(nexor::ui::BandedView& AGridView, const TRecordInfo& Info) const {
  return LocateRow(AGridView, Info, IndexKeys(AGridView));
}

int TcxGridStatus::LocateRow(nexor::ui::BandedView& AGridView, const TRecordInfo& Info,
                             const TIndiceChaves& Indice) const {
  const auto achado = Indice.find(TextoChave(Info.KeyValues));
  if (achado == Indice.end()) return -1;
  return AGridView.viewRowOfRecordAtLevel(achado->second, Info.ALevel);
}

void TcxGridStatus::ReexpandGroups(nexor::ui::BandedView& AGridView, const TIndiceChaves& Indice) {
  for (int i = 0; i < GroupRecords.Count(); ++i) {
    const int linha = LocateRow(AGridView, GroupRecords.GetItem(i), Indice);
    if (linha >= 0) AGridView.setExpanded(linha, true);
  }
}

void TcxGridStatus::ReselectRecords(nexor::ui::BandedView& AGridView, const TIndiceChaves& Indice) {
  std::vector<int> registros;
  for (int i = 0; i < SelectedRecords.Count(); ++i) {
    const int linha = LocateRow(AGridView, SelectedRecords.GetItem(i), Indice);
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

void TcxGridStatus::RefocusRows(nexor::ui::BandedView& AGridView, const TIndiceChaves& Indice) {
  // Focus first: focusing may scroll, and the top row then puts the view where it was.
  if (AFocusedRow) {
    const int linha = LocateRow(AGridView, *AFocusedRow, Indice);
    if (linha >= 0) AGridView.setFocusedRecord(AGridView.viewRow(linha).record);
  }
  if (TopRow) {
    const int linha = LocateRow(AGridView, *TopRow, Indice);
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
  // Every row is found through one index of the keys, not a scan of the records per row.
  const TIndiceChaves indice = IndexKeys(AGridView);
  ReexpandGroups(AGridView, indice);
  ReselectRecords(AGridView, indice);
  RefocusRows(AGridView, indice);
}

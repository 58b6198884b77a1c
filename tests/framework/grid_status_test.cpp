#include <gtest/gtest.h>

#include <QApplication>
#include <QItemSelectionModel>
#include <QTreeView>
#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

#include "base_forms_fixture.h"
#include "framework/U_cxGridStatus.h"
#include "platform/db/mem_dataset.h"
#include "platform/ui/banded_view.h"

namespace {

using Linha = std::tuple<int, const char*, const char*>;  // SEQUENCIAL_PRODUTO, GRUPO, SUBGRUPO

// The product view's shape: two grouping levels over rows keyed by SEQUENCIAL_PRODUTO.
class GridStatusTest : public ::testing::Test {
 protected:
  GridStatusTest() {
    dados.addFieldDef({"SEQUENCIAL_PRODUTO", nexor::db::FieldType::Float});
    dados.addFieldDef({"GRUPO", nexor::db::FieldType::Text, 20});
    dados.addFieldDef({"SUBGRUPO", nexor::db::FieldType::Text, 20});
    const int banda = view.addBand("Produtos");
    view.addColumn(banda, "SEQUENCIAL_PRODUTO");
    view.addColumn(banda, "GRUPO");
    view.addColumn(banda, "SUBGRUPO");
    view.setGroupLevels({{"GRUPO", "Grupo"}, {"SUBGRUPO", "Subgrupo"}});
    view.setDataset(&dados);
    view.resize(400, 110);
    view.show();
  }

  // The screen's re-query: the dataset closes and opens with the rows the database gives now.
  void reabre(const std::vector<Linha>& linhas) {
    dados.close();
    dados.open();
    for (auto [seq, grupo, subgrupo] : linhas) {
      dados.append();
      dados.fieldByName("SEQUENCIAL_PRODUTO").setValue(seq);
      dados.fieldByName("GRUPO").setValue(grupo);
      dados.fieldByName("SUBGRUPO").setValue(subgrupo);
      dados.post();
    }
  }

  int registro(int seq) {
    for (int r = 0; r < dados.rowCount(); ++r)
      if (dados.valueAt(r, dados.fieldByName("SEQUENCIAL_PRODUTO")).toInteger() == seq) return r;
    return -1;
  }
  int seqDoRegistro(int r) {
    return static_cast<int>(dados.valueAt(r, dados.fieldByName("SEQUENCIAL_PRODUTO")).toInteger());
  }
  std::vector<int> selecionados() {
    std::vector<int> r;
    for (int reg : view.selectedRecords()) r.push_back(seqDoRegistro(reg));
    std::sort(r.begin(), r.end());
    return r;
  }
  // The expanded group rows as "GRUPO/SUBGRUPO" of the records they stand on, in view order.
  std::vector<std::string> abertos() {
    std::vector<std::string> r;
    for (int i = 0; i < view.viewRowCount(); ++i) {
      if (!view.isExpanded(i)) continue;
      const nexor::ui::ViewRow linha = view.viewRow(i);
      std::string nome = dados.valueAt(linha.record, dados.fieldByName("GRUPO")).toText();
      if (linha.level == 1) nome += "/" + dados.valueAt(linha.record, dados.fieldByName("SUBGRUPO")).toText();
      r.push_back(nome);
    }
    return r;
  }

  QApplication& app = framework_testing::aplicacao();
  nexor::db::MemDataset dados;
  nexor::ui::BandedView view;
};

const std::vector<Linha> kInicio = {{1, "Bovinos", "Cortes"}, {2, "Bovinos", "Cortes"},   {3, "Bovinos", "Miúdos"},
                                    {4, "Suínos", "Cortes"},  {5, "Suínos", "Embutidos"}, {6, "Aves", "Inteiros"},
                                    {7, "Aves", "Cortes"},    {8, "Aves", "Cortes"}};

TEST_F(GridStatusTest, ExpandedGroupsSelectionFocusAndTopRowSurviveAReopenThatMovedTheRows) {
  reabre(kInicio);
  view.collapseAll();
  view.setFocusedRecord(registro(5));  // opens Suínos/Embutidos on the way
  view.setFocusedRecord(registro(2));  // and Bovinos/Cortes
  view.setSelectedRecords({registro(2), registro(5)});
  const int topo = view.viewRowOfRecord(registro(1));
  view.setTopViewRow(topo);
  const std::vector<std::string> antes = abertos();

  TcxGridStatus status(view, "SEQUENCIAL_PRODUTO");
  EXPECT_EQ(status.SelectedRecords.Count(), 2);
  EXPECT_EQ(status.GroupRecords.Count(), 4);
  ASSERT_TRUE(status.AFocusedRow && status.TopRow);
  EXPECT_EQ(status.AFocusedRow->ALevel, 2);

  // Other products arrive and the order changes; the kept rows are found by key.
  reabre({{9, "Aves", "Cortes"},
          {5, "Suínos", "Embutidos"},
          {8, "Aves", "Cortes"},
          {2, "Bovinos", "Cortes"},
          {1, "Bovinos", "Cortes"},
          {4, "Suínos", "Cortes"},
          {3, "Bovinos", "Miúdos"}});
  view.expandAll();
  status.Restore(view);

  EXPECT_EQ(abertos(), antes);
  EXPECT_EQ(selecionados(), (std::vector<int>{2, 5}));
  EXPECT_EQ(view.focusedRecord(), registro(2));
  EXPECT_EQ(view.topViewRow(), view.viewRowOfRecord(registro(1)));
  EXPECT_TRUE(view.updatesEnabled());
}

TEST_F(GridStatusTest, ACellSelectionKeepsItsRangeOfColumnsAcrossAReopen) {
  reabre(kInicio);
  view.expandAll();
  QTreeView& arvore = *view.tree();
  arvore.setSelectionBehavior(QAbstractItemView::SelectItems);
  view.setSelectedRecords({registro(2), registro(5)});
  QItemSelection celulas;
  for (const QModelIndex& linha : arvore.selectionModel()->selectedRows())
    celulas.select(linha.siblingAtColumn(1), linha.siblingAtColumn(2));
  arvore.selectionModel()->select(celulas, QItemSelectionModel::ClearAndSelect);

  TcxGridStatus status(view, "SEQUENCIAL_PRODUTO");
  EXPECT_EQ(status.SelectedRecords.Count(), 2);
  EXPECT_EQ(status.SelStartItem, 1);
  EXPECT_EQ(status.SelEndItem, 2);

  reabre({{5, "Suínos", "Embutidos"}, {1, "Bovinos", "Cortes"}, {2, "Bovinos", "Cortes"}});
  status.Restore(view);
  std::set<int> produtos, colunas;
  for (const QModelIndex& celula : arvore.selectionModel()->selectedIndexes()) {
    produtos.insert(seqDoRegistro(view.grouping()->record(celula)));
    colunas.insert(celula.column());
  }
  EXPECT_EQ(produtos, (std::set<int>{2, 5}));
  EXPECT_EQ(colunas, (std::set<int>{1, 2}));
}

TEST_F(GridStatusTest, AReopenThatRemovedTheFocusedRowRestoresTheRest) {
  reabre(kInicio);
  view.collapseAll();
  view.setFocusedRecord(registro(7));
  view.setSelectedRecords({registro(7), registro(8)});
  TcxGridStatus status(view, "SEQUENCIAL_PRODUTO");

  std::vector<Linha> sem7 = kInicio;
  sem7.erase(sem7.begin() + 6);
  reabre(sem7);
  status.Restore(view);

  EXPECT_EQ(abertos(), (std::vector<std::string>{"Aves", "Aves/Cortes"}));
  EXPECT_EQ(selecionados(), (std::vector<int>{8}));
  // Restoring the same keeper twice gives the same state.
  status.Restore(view);
  EXPECT_EQ(abertos(), (std::vector<std::string>{"Aves", "Aves/Cortes"}));
}

TEST_F(GridStatusTest, LocateRowExpandsTheCollapsedFirstLevelOnItsWay) {
  reabre(kInicio);
  view.collapseAll();
  const TcxGridStatus status(view, "SEQUENCIAL_PRODUTO");
  const int linha = status.LocateRow(view, TRecordInfo{{nexor::db::Value(3.0)}, 1});
  ASSERT_GE(linha, 0);
  EXPECT_TRUE(view.viewRow(linha).group);
  EXPECT_EQ(view.viewRow(linha).level, 1);
  EXPECT_EQ(abertos(), (std::vector<std::string>{"Bovinos"}));
  // Integer and float key values are the same number; a missing key locates nothing.
  EXPECT_GE(status.LocateRow(view, TRecordInfo{{nexor::db::Value(4)}, 2}), 0);
  EXPECT_EQ(status.LocateRow(view, TRecordInfo{{nexor::db::Value(99)}, 2}), -1);
}

TEST_F(GridStatusTest, RowsWithTheSameKeyMatchTheFirstOfThem) {
  reabre({{1, "Bovinos", "Cortes"}, {1, "Bovinos", "Cortes"}, {2, "Bovinos", "Miúdos"}});
  view.expandAll();
  const TcxGridStatus status(view, "SEQUENCIAL_PRODUTO");
  const int linha = status.LocateRow(view, TRecordInfo{{nexor::db::Value(1)}, 2});
  EXPECT_EQ(view.viewRow(linha).record, 0);
}

TEST_F(GridStatusTest, NoFocusedRecordAndAVanishedTopRowRestoreNothingOfThem) {
  reabre(kInicio);
  view.collapseAll();
  view.setTopViewRow(2);
  // A group row has the focus: no record does.
  view.tree()->setCurrentIndex(view.tree()->model()->index(2, 0));
  ASSERT_EQ(view.focusedRecord(), -1);
  TcxGridStatus status(view, "SEQUENCIAL_PRODUTO");
  EXPECT_FALSE(status.AFocusedRow);
  EXPECT_EQ(status.SelStartItem, -1);
  ASSERT_TRUE(status.TopRow);

  reabre({{1, "Bovinos", "Cortes"}});
  status.Restore(view);
  EXPECT_EQ(view.topViewRow(), 0);
  EXPECT_TRUE(view.selectedRecords().empty());
}

}  // namespace

#include "framework/U_ExportaGrid.h"

#include <QAbstractItemModel>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>
#include <QTreeView>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/db/error.h"
#include "platform/db/field.h"
#include "platform/ui/banded_view.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/messages.h"
#include "platform/ui/modal.h"

namespace {

using nexor::report::ColumnKind;
using nexor::report::ExportColumn;
using nexor::report::ExportTable;

nexor::report::ColumnKind TipoDaColuna(const nexor::db::Field* f) {
  if (!f) return ColumnKind::Text;
  return nexor::report::columnKindOf(f->dataType());
}

// The columns the grid shows, in screen order, with the model's titles.
struct TColunas {
  std::vector<int> logicas;
  std::vector<const nexor::db::Field*> campos;
};

std::vector<int> ColunasDoTitulo(const QHeaderView& titulos) {
  std::vector<int> logicas;
  for (int visual = 0; visual < titulos.count(); ++visual) {
    const int logica = titulos.logicalIndex(visual);
    if (!titulos.isSectionHidden(logica)) logicas.push_back(logica);
  }
  return logicas;
}

TColunas ColunasVisiveis(const std::vector<int>& mostradas, nexor::ui::DatasetModel& modelo, ExportTable& tabela,
                         const QAbstractItemModel& mostrado) {
  TColunas c;
  for (const int logica : mostradas) {
    if (logica >= modelo.columnCount()) continue;
    const nexor::db::Field* f = modelo.field(logica);
    ExportColumn coluna;
    coluna.caption = mostrado.headerData(logica, Qt::Horizontal, Qt::DisplayRole).toString().toStdString();
    coluna.kind = TipoDaColuna(f);
    if (f) coluna.format = f->displayFormat();
    coluna.width = f ? f->displayWidth() : 0;
    tabela.columns.push_back(coluna);
    c.logicas.push_back(logica);
    c.campos.push_back(f);
  }
  return c;
}

// A data row: numbers and dates keep their values, other fields their display text.
std::vector<nexor::db::Value> LinhaDeDados(const nexor::db::Dataset& dados, const TColunas& c, int registro) {
  std::vector<nexor::db::Value> linha;
  for (const nexor::db::Field* f : c.campos) {
    if (!f) {
      linha.emplace_back();
      continue;
    }
    nexor::db::Value v = dados.valueAt(registro, *f);
    if (TipoDaColuna(f) == ColumnKind::Text && !v.isNull()) v = dados.displayTextAt(registro, *f);
    linha.push_back(std::move(v));
  }
  return linha;
}

// Dates with a time of day keep it in the sheet.
void FormatosDeData(ExportTable& tabela) {
  for (std::size_t i = 0; i < tabela.columns.size(); ++i) {
    ExportColumn& coluna = tabela.columns[i];
    if (coluna.kind != ColumnKind::Date || !coluna.format.empty()) continue;
    bool hora = false;
    for (const auto& linha : tabela.rows) {
      const nexor::db::Value& v = linha[i];
      if (v.type() == nexor::db::ValueType::DateTime) hora |= v.toDateTime().days != std::floor(v.toDateTime().days);
    }
    coluna.format = hora ? "dd/mm/yyyy hh:nn:ss" : "dd/mm/yyyy";
  }
}

void Exporta(const std::function<ExportTable()>& Tabela) {
  const std::string arquivo = SelecionaArquivoExportacao();
  if (arquivo.empty()) return;
  const std::string extensao = QFileInfo(QString::fromStdString(arquivo)).suffix().toUpper().toStdString();
  if (extensao == "XLS")
    nexor::report::writeXls(arquivo, Tabela());
  else if (extensao == "XLSX")
    nexor::report::writeXlsx(arquivo, Tabela());
  else
    throw nexor::db::Error(0, nexor::report::kUnsupportedExtension);
  nexor::ui::messageDlg(MSG_ExportacaoConcluida, nexor::ui::MessageKind::Information, nexor::ui::buttons::Ok);
}

}  // namespace

std::string SelecionaArquivoExportacao() {
  nexor::ui::FileQuestion pergunta;
  pergunta.caption = "Exportar dados do grid";
  pergunta.filter = "Excel XLSX (*.xlsx *.XLSX);;Excel XLS (*.xls *.XLS)";
  pergunta.defaultSuffix = "xlsx";
  const std::optional<nexor::ui::FileChoice> escolhido = nexor::ui::chooseSaveFile(pergunta);
  if (!escolhido || escolhido->path.empty()) return {};
  std::string arquivo = escolhido->path;
  // A name typed without an extension is of the type chosen; XLSX when the dialog does not say.
  if (QFileInfo(QString::fromStdString(arquivo)).suffix().isEmpty()) {
    const std::string tipo = nexor::ui::filterSuffix(escolhido->filter);
    arquivo += "." + (tipo.empty() ? std::string("xlsx") : tipo);
  }
  if (QFileInfo::exists(QString::fromStdString(arquivo)) &&
      nexor::ui::messageDlg(MSG_ArquivoJaExiste, nexor::ui::MessageKind::Confirmation, nexor::ui::buttons::YesNo) !=
          nexor::ui::ModalResult::Yes)
    return {};
  return arquivo;
}

ExportTable TabelaDoGrid(nexor::ui::GridView& Grid) {
  ExportTable tabela;
  nexor::ui::DatasetModel& modelo = *Grid.model();
  const TColunas colunas = ColunasVisiveis(ColunasDoTitulo(*Grid.table()->horizontalHeader()), modelo, tabela, modelo);
  if (const nexor::db::Dataset* dados = Grid.dataset(); dados && dados->active()) {
    for (int r = 0; r < dados->rowCount(); ++r) tabela.rows.push_back(LinhaDeDados(*dados, colunas, r));
  }
  FormatosDeData(tabela);
  return tabela;
}

ExportTable TabelaDoGrid(nexor::ui::BandedView& Grid) {
  ExportTable tabela;
  nexor::ui::GroupingModel& grupos = *Grid.grouping();
  // The frozen bands' columns too, where they stand on screen.
  const TColunas colunas = ColunasVisiveis(Grid.columnsOnScreen(), *Grid.model(), tabela, grupos);
  const nexor::db::Dataset* dados = Grid.dataset();
  if (!dados || !dados->active()) return tabela;
  // Every group open: a group row carries its caption in the first column, then its rows follow.
  std::function<void(const QModelIndex&)> percorre = [&](const QModelIndex& pai) {
    for (int i = 0; i < grupos.rowCount(pai); ++i) {
      const QModelIndex linha = grupos.index(i, 0, pai);
      if (grupos.isGroup(linha)) {
        std::vector<nexor::db::Value> titulo(tabela.columns.size());
        if (!titulo.empty()) titulo[0] = grupos.data(linha, Qt::DisplayRole).toString().toStdString();
        tabela.rows.push_back(std::move(titulo));
        percorre(linha);
      } else {
        tabela.rows.push_back(LinhaDeDados(*dados, colunas, grupos.record(linha)));
      }
    }
  };
  percorre(QModelIndex());
  FormatosDeData(tabela);
  return tabela;
}

void ExportaGridExcel(nexor::ui::GridView& Grid) {
  Exporta([&] { return TabelaDoGrid(Grid); });
}

void ExportaGridExcel(nexor::ui::BandedView& Grid) {
  Exporta([&] { return TabelaDoGrid(Grid); });
}

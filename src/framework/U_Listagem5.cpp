/*
 * Lays a grid's columns out as report items, measured in millimetres. Each CriaRelatorio overload
 * reads a grid's columns in the order the screen shows them, as field, caption, pixel width and
 * alignment. It hands them to Monta, which places each column to the right of the last placed one.
 * Monta may switch the page from portrait to landscape once, re-placing the footer. The
 * constructor sets fonts and bands before any column is added, and Colunas reads the captions back
 * in the order they were added.
 */
#include "framework/U_Listagem5.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTableView>

#include "platform/db/field.h"
#include "platform/ui/banded_view.h"
#include "platform/ui/grid_view.h"

namespace {

constexpr double kAlturaLinha = 5;
// Between two columns, as the report pack spaces a new item from the rightmost one.
constexpr double kEspaco = 1;

// Uses the primary screen's logical DPI, or 96 when there is no screen or the DPI is not positive.
// For example, 100 px at 96 dpi gives 100 × 25.4 / 96 ≈ 26.46 mm.
double PixelsEmMm(int pixels) {
  const QScreen* tela = QGuiApplication::primaryScreen();
  const double dpi = tela ? tela->logicalDotsPerInchX() : 96.0;
  return pixels * 25.4 / (dpi > 0 ? dpi : 96.0);
}

bool Numerico(const nexor::db::Field* f) {
  return f && (f->dataType() == nexor::db::FieldType::Integer || f->dataType() == nexor::db::FieldType::Float);
}

}  // namespace

// Works on the page header and footer items inherited from the default report: it resizes their
// fonts and hides two shapes.
TF_Listagem5::TF_Listagem5() {
  QuickRep.pageHeader.find("QRLabel1")->size(14);
  for (const char* nome : {"QRLabel4", "QRLabel5", "QRSysData1", "QRLabel6", "QRSysData2"})
    QuickRep.pageFooter.find(nome)->size(10);
  QuickRep.pageHeader.find("QRShape2")->visible = false;
  QuickRep.pageFooter.find("ShapeRodape")->visible = false;
  QuickRep.columnHeader.name = "ColumnHeaderBand1";
  QuickRep.columnHeader.background = QColor(192, 192, 192);
  QuickRep.columnHeader.height = kAlturaLinha + 1;
  QuickRep.detail.name = "DetailBand1";
  QuickRep.detail.background = Qt::white;
  QuickRep.detail.height = kAlturaLinha;
}

void TF_Listagem5::Monta(nexor::db::Dataset* Dados, const std::vector<TColuna>& Colunas) {
  QuickRep.dataset = Dados;
  // The dataset is assigned even when null; with no data, no column is laid out.
  if (!Dados) return;
  using nexor::report::HAlign;
  double direita = 0;  // where the rightmost item ends
  for (const TColuna& c : Colunas) {
    // The first column starts at 0, and each later one at the previous right edge plus kEspaco.
    // Two 26.46 mm columns span 0–26.46 and 27.46–53.92.
    const double esquerda = direita > 0 ? direita + kEspaco : 0;
    // A column the view sizes by itself prints at the view's default width.
    const double largura = PixelsEmMm(c.larguraPixels > 0 ? c.larguraPixels : 100);
    const HAlign alinhamento = c.direita ? HAlign::Right : HAlign::Left;
    // Turns the page only while it is still portrait, so this happens at most once. Columns
    // already placed keep their positions, and the same column is then checked again against the
    // landscape width.
    if (esquerda + largura > QuickRep.page.printable().width() &&
        QuickRep.page.orientation == nexor::report::Orientation::Portrait) {
      QuickRep.page.orientation = nexor::report::Orientation::Landscape;
      PosicionaRodape();
    }
    // A column that still does not fit leaves direita unchanged, so the next column is tried at
    // the same left edge.
    if (esquerda + largura > QuickRep.page.printable().width()) continue;
    QuickRep.columnHeader.addText({esquerda, 0.5, largura, kAlturaLinha}, c.titulo)
        .bold()
        .align(alinhamento)
        .named("titulo");
    QuickRep.detail.addField({esquerda, 0, largura, kAlturaLinha}, c.campo).align(alinhamento).named(c.campo);
    direita = esquerda + largura;
  }
}

void TF_Listagem5::CriaRelatorio(nexor::ui::GridView& Grade) {
  std::vector<TColuna> colunas;
  nexor::ui::DatasetModel& modelo = *Grade.model();
  const QHeaderView& titulos = *Grade.table()->horizontalHeader();
  // Walks the header's visual order so the report follows any column reordering; logicalIndex maps
  // each position back to the model column. Sections beyond the model's columns are skipped.
  for (int visual = 0; visual < titulos.count(); ++visual) {
    const int logica = titulos.logicalIndex(visual);
    if (titulos.isSectionHidden(logica) || logica >= modelo.columnCount()) continue;
    const nexor::db::Field* f = modelo.field(logica);
    if (!f) continue;
    colunas.push_back({f->fieldName(),
                       modelo.headerData(logica, Qt::Horizontal, Qt::DisplayRole).toString().toStdString(),
                       Grade.table()->columnWidth(logica), Numerico(f)});
  }
  Monta(Grade.dataset(), colunas);
}

void TF_Listagem5::CriaRelatorio(nexor::ui::BandedView& Grade) {
  std::vector<TColuna> colunas;
  nexor::ui::DatasetModel& modelo = *Grade.model();
  for (const int c : Grade.columnsOnScreen()) {
    const nexor::db::Field* f = modelo.field(c);
    if (!f) continue;
    const auto tipo = f->dataType();
    // The banded view right-aligns text and dates as well as numbers.
    const bool direita = Numerico(f) || tipo == nexor::db::FieldType::Text || tipo == nexor::db::FieldType::DateTime;
    colunas.push_back({f->fieldName(), Grade.columnCaption(f->fieldName()).toStdString(),
                       Grade.columnWidth(f->fieldName()), direita});
  }
  Monta(Grade.dataset(), colunas);
}

// Header elements are in the order Monta added them, which is left to right.
std::vector<std::string> TF_Listagem5::Colunas() const {
  std::vector<std::string> r;
  for (const auto& e : QuickRep.columnHeader.elements) r.push_back(e.text);
  return r;
}

void InstalaListagem5() {
  DefineCriaListagem5([]() -> std::unique_ptr<IListagem5> { return std::make_unique<TF_Listagem5>(); });
}

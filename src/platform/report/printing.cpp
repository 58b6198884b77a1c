#include "platform/report/printing.h"

#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include "platform/db/error.h"
#include "platform/report/page_painter.h"
#include "platform/ui/modal.h"

namespace nexor::report {

QPageLayout pageLayoutOf(const PageSetup& setup) {
  QPageSize size(setup.paper, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
  return QPageLayout(size, setup.orientation == Orientation::Portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

PrintedPages printDocument(const Document& document, QPrinter& printer) {
  printer.setFullPage(true);
  printer.setPageLayout(pageLayoutOf(document.setup));
  printer.setDocName(QString::fromStdString(document.title));
  int count = static_cast<int>(document.pages.size());
  int from = 1, to = count;
  if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
    from = std::max(1, printer.fromPage());
    to = std::min(count, printer.toPage() > 0 ? printer.toPage() : count);
  }
  if (from > to) return {};
  QPainter painter;
  if (!painter.begin(&printer)) throw db::Error(0, "Não foi possível iniciar a impressão.");
  double pixelsPerMm = printer.resolution() / 25.4;
  for (int page = from; page <= to; ++page) {
    if (page > from) printer.newPage();
    paintPage(painter, document.pages[page - 1], pixelsPerMm);
  }
  painter.end();
  return {from, to};
}

std::optional<PrintedPages> printWithDialog(const Document& document) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageLayout(pageLayoutOf(document.setup));
  printer.setFromTo(1, static_cast<int>(document.pages.size()));
  if (!ui::printDialog(printer)) return std::nullopt;
  return printDocument(document, printer);
}

void printStraight(const Document& document) {
  QPrinter printer(QPrinter::HighResolution);
  if (!ui::defaultPrinter(printer)) throw db::Error(0, "Nenhuma impressora padrão instalada.");
  printDocument(document, printer);
}

}  // namespace nexor::report

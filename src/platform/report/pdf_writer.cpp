#include "platform/report/pdf_writer.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include "platform/db/error.h"
#include "platform/report/page_painter.h"
#include "platform/report/printing.h"

namespace nexor::report {

void writePdf(const Document& document, const std::string& path) {
  QPdfWriter writer(QString::fromStdString(path));
  writer.setResolution(600);
  writer.setTitle(QString::fromStdString(document.title));
  writer.setCreator(QStringLiteral("nexor"));
  writer.setPageLayout(pageLayoutOf(document.setup));
  QPainter painter;
  if (!painter.begin(&writer)) throw db::Error(0, "Não foi possível gravar o arquivo " + path);
  double pixelsPerMm = writer.resolution() / 25.4;
  for (std::size_t i = 0; i < document.pages.size(); ++i) {
    if (i > 0) writer.newPage();
    paintPage(painter, document.pages[i], pixelsPerMm);
  }
  if (!painter.end()) throw db::Error(0, "Não foi possível gravar o arquivo " + path);
}

}  // namespace nexor::report

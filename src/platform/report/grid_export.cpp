#include "platform/report/grid_export.h"

#include <QFileInfo>
#include <QString>

#include "platform/db/error.h"

namespace nexor::report {

void exportTable(const std::string& path, const ExportTable& table) {
  QString suffix = QFileInfo(QString::fromStdString(path)).suffix().toUpper();
  if (suffix == QLatin1String("XLSX"))
    writeXlsx(path, table);
  else if (suffix == QLatin1String("XLS"))
    writeXls(path, table);
  else
    throw db::Error(0, kUnsupportedExtension);
}

}  // namespace nexor::report

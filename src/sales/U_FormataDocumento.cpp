#include "sales/U_FormataDocumento.h"

#include <QString>

#include "platform/db/field.h"

std::string FormataCnpjCpf(const std::string& Documento) {
  QString d;
  for (QChar c : QString::fromStdString(Documento))
    if (c.isDigit()) d += c;
  if (d.size() == 14)
    return QString("%1.%2.%3/%4-%5")
        .arg(d.mid(0, 2), d.mid(2, 3), d.mid(5, 3), d.mid(8, 4), d.mid(12, 2))
        .toStdString();
  if (d.size() == 11)
    return QString("%1.%2.%3-%4").arg(d.mid(0, 3), d.mid(3, 3), d.mid(6, 3), d.mid(9, 2)).toStdString();
  return Documento;
}

void MostraDocumentoFormatado(nexor::db::Field& Campo) {
  Campo.onGetText = [&Campo](const nexor::db::Value& v) { return FormataCnpjCpf(Campo.asStringOf(v)); };
}

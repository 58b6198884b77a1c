#include "platform/ui/invalid_value.h"

#include <QLabel>
#include <QWidget>

#include "platform/db/error.h"
#include "platform/db/field.h"
#include "platform/ui/messages.h"

namespace nexor::ui {

QString captionOf(const QWidget* control) {
  if (!control) return {};
  for (const QLabel* label : control->window()->findChildren<QLabel*>()) {
    if (label->buddy() != control) continue;
    QString caption = label->text();
    caption.remove('&');
    caption = caption.trimmed();
    while (caption.endsWith(':')) caption = caption.chopped(1).trimmed();
    return caption;
  }
  return {};
}

std::string invalidValueMessage(const db::ValueError& error, const QString& caption) {
  const char* what = "um número válido";
  switch (error.kind()) {
    case db::ValueError::Kind::Integer:
      what = "um número inteiro válido";
      break;
    case db::ValueError::Kind::Number:
      break;
    case db::ValueError::Kind::Date:
      what = "uma data válida";
      break;
  }
  const std::string name = caption.isEmpty() ? error.fieldName() : caption.toStdString();
  return "'" + error.text() + "' não é " + what + " para o campo " + name + ".";
}

void refuseInvalidValue(const db::ValueError& error, QWidget* control, const db::Field* field) {
  QString caption = captionOf(control);
  if (caption.isEmpty() && field) caption = QString::fromStdString(field->displayLabel());
  messageDlg(invalidValueMessage(error, caption), MessageKind::Warning, buttons::Ok);
  if (control && control->isVisible() && control->isEnabled()) control->setFocus(Qt::OtherFocusReason);
  throw db::Abort();
}

}  // namespace nexor::ui

#pragma once
// A value typed into a field that its type cannot hold is told in the person's words, naming the
// caption they read beside the control, instead of the dataset's technical text.

#include <QString>
#include <string>

class QWidget;

namespace nexor::db {
class Field;
class ValueError;
}  // namespace nexor::db

namespace nexor::ui {

// The caption of the label that names `control` (its buddy), without '&' and a trailing ':';
// empty when no label names it.
QString captionOf(const QWidget* control);

// "'abc' não é um número válido para o campo Quantidade."
std::string invalidValueMessage(const db::ValueError& error, const QString& caption);

// Warns about the value, puts the focus back on `control` and ends the operation silently.
[[noreturn]] void refuseInvalidValue(const db::ValueError& error, QWidget* control, const db::Field* field);

}  // namespace nexor::ui

#include "framework/U_Maiusculas.h"

QValidator::State TMaiusculas::validate(QString& texto, int&) const {
  texto = texto.toUpper();
  return Acceptable;
}

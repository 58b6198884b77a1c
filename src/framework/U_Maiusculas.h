#pragma once
// Typed text in upper case, as user names, codes and addresses are stored.

#include <QValidator>

class TMaiusculas : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& texto, int& posicao) const override;
};

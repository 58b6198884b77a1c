#pragma once
// An edit box for one number with a fixed number of decimals. While it has the focus it shows the
// plain number for typing and keeps the text valid: digits, one decimal separator, at most
// `Decimals` decimals and a leading minus sign; pasted text is taken only when it is a number in
// the company's format that fits. Without the focus it shows the number formatted, with thousand
// separators if wished. Inside a form it can refuse to lose the focus while its value is outside a
// range (the form's exit rules apply: a message box or another window taking the focus is no exit).

#include <QLineEdit>
#include <QString>

#include "platform/ui/control_events.h"

class TNumEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit TNumEdit(QWidget* parent = nullptr, const QString& name = {});

  Qt::Alignment Alignment() const { return alignment(); }
  void SetAlignment(Qt::Alignment Alinhamento);
  int Decimals() const { return decimals_; }
  void SetDecimals(int Decimais);
  // Both 0: no range.
  double MaxValue() const { return max_; }
  void SetMaxValue(double Valor) { max_ = Valor; }
  double MinValue() const { return min_; }
  void SetMinValue(double Valor) { min_ = Valor; }
  bool ShowSeparator() const { return showSeparator_; }
  void SetShowSeparator(bool Mostra);

  // Read from the text: its digits and first decimal separator; negative when the text begins with
  // "-" and the number is not 0.
  double Value() const;
  void SetValue(double Valor);
  bool ForaDaFaixa() const;

  // Called when the value is outside the range as the focus leaves; without it the edit beeps.
  nexor::ui::NotifyHandler OnOutOfRange;

  // What the edit shows without the focus, and while typing.
  QString TextoFormatado() const;
  QString TextoSimples() const;
  // Pastes the clipboard's text, when it is a number that fits.
  void Cola();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void mostraValor(double valor);
  void digita(QChar tecla);
  // The text `candidato` is what typing may leave in the edit.
  bool textoValido(const QString& candidato) const;
  // Refuses leaving while out of range (the form's exit rules call it).
  void confereFaixa();

  int decimals_ = 2;
  double max_ = 0, min_ = 0;
  bool showSeparator_ = true;
  bool entrouPorClique_ = false;
};

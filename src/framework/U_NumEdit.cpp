#include "framework/U_NumEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QValidator>
#include <charconv>
#include <string>

#include "platform/db/error.h"
#include "platform/db/format.h"

namespace {

QChar separadorDecimal() { return QChar(nexor::db::formatSettings().decimalSeparator); }
QChar separadorMilhar() { return QChar(nexor::db::formatSettings().thousandSeparator); }

std::string mascara(int decimais, bool milhares) {
  std::string m = milhares ? "#,##0" : "0";
  if (decimais > 0) m += "." + std::string(static_cast<std::size_t>(decimais), '0');
  return m;
}

// Keeps whatever reaches the text by other paths than the edit's own keys (drops, a middle-click
// paste) to what typing may leave.
class ValidadorNumero : public QValidator {
 public:
  explicit ValidadorNumero(const TNumEdit& edit) : QValidator(const_cast<TNumEdit*>(&edit)), edit_(edit) {}
  State validate(QString& texto, int&) const override {
    if (!edit_.hasFocus()) return Acceptable;
    QString sep = QRegularExpression::escape(QString(separadorDecimal()));
    QString padrao =
        edit_.Decimals() > 0 ? QString("^-?\\d*(%1\\d{0,%2})?$").arg(sep).arg(edit_.Decimals()) : QString("^-?\\d*$");
    return QRegularExpression(padrao).match(texto).hasMatch() ? Acceptable : Invalid;
  }

 private:
  const TNumEdit& edit_;
};

}  // namespace

TNumEdit::TNumEdit(QWidget* parent, const QString& name) : QLineEdit(parent) {
  if (!name.isEmpty()) setObjectName(name);
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  setValidator(new ValidadorNumero(*this));
  setAcceptDrops(false);
  mostraValor(0);
  nexor::ui::events(this).commit = [this] { confereFaixa(); };
}

void TNumEdit::SetAlignment(Qt::Alignment Alinhamento) {
  setAlignment(Alinhamento);
  if (hasFocus()) selectAll();
}

void TNumEdit::SetDecimals(int Decimais) {
  const double v = Value();
  decimals_ = Decimais < 0 ? 0 : Decimais;
  mostraValor(v);
}

void TNumEdit::SetShowSeparator(bool Mostra) {
  showSeparator_ = Mostra;
  if (!hasFocus()) setText(TextoFormatado());
}

double TNumEdit::Value() const {
  const QString t = text();
  const QChar sep = separadorDecimal();
  std::string mantido = "0";
  bool temSeparador = false;
  for (QChar c : t) {
    if (c.isDigit()) {
      mantido += static_cast<char>(c.unicode());
    } else if (c == sep && !temSeparador) {
      temSeparador = true;
      mantido += '.';
    }
  }
  double v = 0;
  std::from_chars(mantido.data(), mantido.data() + mantido.size(), v);
  return t.startsWith('-') && v != 0 ? -v : v;
}

void TNumEdit::SetValue(double Valor) { mostraValor(Valor); }

bool TNumEdit::ForaDaFaixa() const {
  if (max_ == 0 && min_ == 0) return false;
  const double v = Value();
  return v > max_ || v < min_;
}

QString TNumEdit::TextoFormatado() const {
  return QString::fromStdString(nexor::db::formatFloat(mascara(decimals_, showSeparator_), Value()));
}

QString TNumEdit::TextoSimples() const {
  return QString::fromStdString(nexor::db::formatFloat(mascara(decimals_, false), Value()));
}

void TNumEdit::mostraValor(double valor) {
  const QString t =
      QString::fromStdString(nexor::db::formatFloat(mascara(decimals_, showSeparator_ && !hasFocus()), valor));
  setText(t);
  if (hasFocus()) selectAll();
}

bool TNumEdit::textoValido(const QString& candidato) const {
  QString c = candidato;
  int pos = 0;
  return validator()->validate(c, pos) == QValidator::Acceptable;
}

void TNumEdit::confereFaixa() {
  if (!ForaDaFaixa()) return;
  if (OnOutOfRange) {
    OnOutOfRange(this);
  } else {
    QApplication::beep();
  }
  selectAll();
  throw nexor::db::Abort();
}

void TNumEdit::focusInEvent(QFocusEvent* event) {
  setText(TextoSimples());
  QLineEdit::focusInEvent(event);
  selectAll();
  entrouPorClique_ = event->reason() == Qt::MouseFocusReason;
}

void TNumEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // A popup (the context menu) takes the focus only for a moment: the number stays as typed.
  if (event->reason() != Qt::PopupFocusReason) setText(TextoFormatado());
}

void TNumEdit::mousePressEvent(QMouseEvent* event) {
  QLineEdit::mousePressEvent(event);
  if (entrouPorClique_) selectAll();
  entrouPorClique_ = false;
}

void TNumEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  if (QAction* colar = menu->findChild<QAction*>("edit-paste")) {
    disconnect(colar, &QAction::triggered, nullptr, nullptr);
    connect(colar, &QAction::triggered, this, &TNumEdit::Cola);
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void TNumEdit::Cola() {
  if (isReadOnly()) return;
  const QString colado = QApplication::clipboard()->text().trimmed();
  const auto numero = nexor::db::strToFloat(colado.toStdString());
  QString simples = colado;
  simples.remove(separadorMilhar());
  const QString candidato = text().left(selectionStart() < 0 ? cursorPosition() : selectionStart()) + simples +
                            text().mid(selectionStart() < 0 ? cursorPosition() : selectionEnd());
  if (!numero || colado.isEmpty() || !textoValido(candidato)) {
    QApplication::beep();
    return;
  }
  insert(simples);
}

void TNumEdit::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {
    Cola();
    return;
  }
  const QString t = event->text();
  const Qt::KeyboardModifiers atalho = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  if (t.size() != 1 || atalho || t[0].unicode() < 0x20 || t[0].unicode() == 0x7f || isReadOnly()) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  digita(t[0]);
}

void TNumEdit::digita(QChar tecla) {
  const QChar sep = separadorDecimal();
  if (tecla == '.' || tecla == ',') tecla = sep;
  const QString t = text();
  const bool aceita = tecla.isDigit() || tecla == sep || tecla == '-';
  const bool semSelecao = !hasSelectedText();
  // Nothing goes before the minus sign.
  const bool antesDoSinal = Value() < 0 && cursorPosition() == 0 && semSelecao && tecla != '-';
  if (!aceita || antesDoSinal || (tecla == sep && decimals_ == 0)) {
    QApplication::beep();
    return;
  }
  const bool tudo = !t.isEmpty() && selectedText().size() == t.size();

  if (tecla == '-' && !tudo) {
    const int cursor = cursorPosition();
    const double v = Value();
    if (v < 0) {
      setText(t.mid(1));
      setCursorPosition(cursor > 0 ? cursor - 1 : 0);
    } else if (v > 0) {
      setText("-" + t);
      setCursorPosition(cursor + 1);
    }
    return;
  }

  const int posSep = t.indexOf(sep);
  if (tecla == sep) {
    if (posSep >= 0 && !tudo) {
      deselect();
      setCursorPosition(posSep + 1);
      return;
    }
    if (!tudo && semSelecao && t.size() - cursorPosition() > decimals_) {
      const int cursor = cursorPosition();
      setText(t.left(cursor + decimals_));
      setCursorPosition(cursor);
    }
    insert(QString(sep));
    return;
  }

  if (tecla.isDigit() && semSelecao && posSep >= 0 && cursorPosition() > posSep && t.size() - posSep - 1 >= decimals_) {
    if (cursorPosition() >= t.size()) {
      QApplication::beep();
      return;
    }
    const int cursor = cursorPosition();
    setText(t.left(t.size() - 1));
    setCursorPosition(cursor);
  }
  insert(QString(tecla));
}

// The numeric edit: formatting with and without the focus, reading the value, the typing rules,
// validated pastes and the range veto at leaving.

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>

#include "base_forms_fixture.h"
#include "framework/U_NumEdit.h"
#include "platform/ui/components.h"
#include "platform/ui/form.h"

namespace framework_testing {
namespace {

class NumEditTest : public AplicacaoTest {
 protected:
  NumEditTest() {
    edit = new TNumEdit(&form, "Valor");
    nexor::ui::place(edit, "Valor");
    outro = nexor::ui::edit(&form, "Outro");
  }
  // Focused, with `texto` typed and the cursor at `cursor` (-1: the end), nothing selected.
  void digitando(const QString& texto, int cursor = -1) {
    ativa(form);
    foca(*edit);
    edit->setText(texto);
    edit->setCursorPosition(cursor < 0 ? static_cast<int>(texto.size()) : cursor);
  }
  void digita(const QString& teclas) {
    for (QChar c : teclas) tecla(*edit, c == '-' ? Qt::Key_Minus : Qt::Key_0, QString(c));
  }

  nexor::ui::Form form;
  TNumEdit* edit;
  QLineEdit* outro;
};

TEST_F(NumEditTest, FormatsWithAndWithoutTheFocus) {
  struct Caso {
    double valor;
    int decimais;
    bool separador;
    const char* semFoco;
    const char* comFoco;
  };
  const Caso casos[] = {
      {1234.5, 2, true, "1.234,50", "1234,50"},
      {1234.5, 2, false, "1234,50", "1234,50"},
      {-1234567.891, 2, true, "-1.234.567,89", "-1234567,89"},
      {0, 2, true, "0,00", "0,00"},
      {1000, 3, true, "1.000,000", "1000,000"},
      {12.5, 0, true, "13", "13"},
      {999.999, 2, true, "1.000,00", "1000,00"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.valor);
    outro->setFocus();
    edit->SetDecimals(c.decimais);
    edit->SetShowSeparator(c.separador);
    edit->SetValue(c.valor);
    EXPECT_EQ(edit->text().toStdString(), c.semFoco);
    ativa(form);
    foca(*edit);
    EXPECT_EQ(edit->text().toStdString(), c.comFoco);
    EXPECT_EQ(edit->selectedText(), edit->text()) << "entering selects the whole text";
    foca(*outro);
    EXPECT_EQ(edit->text().toStdString(), c.semFoco);
  }
  EXPECT_EQ(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

TEST_F(NumEditTest, ValueIsReadFromTheText) {
  const std::pair<const char*, double> casos[] = {
      {"12.345,67", 12345.67}, {"-45,00", -45}, {"-", 0}, {"-0", 0}, {",5", 0.5}, {"", 0}, {"1,2,3", 1.23},
  };
  for (auto [texto, valor] : casos) {
    SCOPED_TRACE(texto);
    edit->setText(texto);
    EXPECT_DOUBLE_EQ(edit->Value(), valor);
    EXPECT_FALSE(std::signbit(edit->Value()) && valor == 0);
  }
}

TEST_F(NumEditTest, TypingKeepsTheNumberValid) {
  struct Caso {
    const char* nome;
    int decimais;
    const char* antes;
    int cursor;
    const char* teclas;
    const char* depois;
  };
  const Caso casos[] = {
      {"third decimal refused", 2, "", -1, "1,234", "1,23"},
      {"dot types the decimal separator", 2, "", -1, "1.5", "1,5"},
      {"letters dropped", 2, "", -1, "1a2", "12"},
      {"no separator without decimals", 0, "", -1, "1,2", "12"},
      {"minus toggles the sign", 2, "45,00", -1, "-", "-45,00"},
      {"minus toggles back", 2, "-45,00", -1, "-", "45,00"},
      {"minus leaves zero alone", 2, "0,00", 2, "-", "0,00"},
      {"nothing before the minus", 2, "-5", 0, "3", "-5"},
      {"second separator jumps past the first", 2, "12,34", 1, ",5", "12,53"},
      {"separator cuts what would be too many decimals", 2, "12345", 1, ",", "1,23"},
      {"full decimals: digit takes the last one's place", 2, "1,23", 2, "9", "1,92"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    edit->SetDecimals(c.decimais);
    digitando(c.antes, c.cursor);
    digita(c.teclas);
    EXPECT_EQ(edit->text().toStdString(), c.depois);
  }
}

TEST_F(NumEditTest, MinusOnTheWholeTextIsTypedNormally) {
  digitando("45,00");
  edit->selectAll();
  digita("-7");
  EXPECT_EQ(edit->text().toStdString(), "-7");
  EXPECT_DOUBLE_EQ(edit->Value(), -7);
}

TEST_F(NumEditTest, PasteTakesOnlyNumbersThatFit) {
  struct Caso {
    const char* colado;
    const char* antes;
    bool tudo;  // the whole text selected
    const char* depois;
  };
  const Caso casos[] = {
      {"1.234,5", "99", true, "1234,5"}, {" 7 ", "12", false, "127"}, {"1a2", "99", true, "99"},
      {"1,234", "99", true, "99"},       {"-5", "12", false, "12"},   {"abc", "", false, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.colado);
    digitando(c.antes);
    if (c.tudo) edit->selectAll();
    QApplication::clipboard()->setText(c.colado);
    tecla(*edit, Qt::Key_V, "\x16", Qt::ControlModifier);
    EXPECT_EQ(edit->text().toStdString(), c.depois);
  }
}

TEST_F(NumEditTest, ClickIntoTheEditSelectsTheWholeNumber) {
  edit->SetValue(1234.5);
  ativa(form);
  foca(*outro);
  const QPointF meio(edit->width() / 2.0, edit->height() / 2.0);
  edit->setFocus(Qt::MouseFocusReason);  // what a real click does before the press reaches the edit
  QMouseEvent aperta(QEvent::MouseButtonPress, meio, edit->mapToGlobal(meio), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
  QApplication::sendEvent(edit, &aperta);
  QMouseEvent solta(QEvent::MouseButtonRelease, meio, edit->mapToGlobal(meio), Qt::LeftButton, Qt::NoButton,
                    Qt::NoModifier);
  QApplication::sendEvent(edit, &solta);
  EXPECT_EQ(QApplication::focusWidget(), edit);
  EXPECT_EQ(edit->selectedText().toStdString(), "1234,50");
}

TEST_F(NumEditTest, OtherInsertionsOfInvalidTextAreRefused) {
  digitando("12");
  edit->insert("a");
  EXPECT_EQ(edit->text().toStdString(), "12");
}

TEST_F(NumEditTest, OutOfRangeKeepsTheFocusAndCallsTheHandler) {
  int chamadas = 0;
  edit->OnOutOfRange = [&](QObject*) { ++chamadas; };
  edit->SetMinValue(1);
  edit->SetMaxValue(10);
  digitando("11");
  foca(*outro);
  EXPECT_EQ(QApplication::focusWidget(), edit);
  EXPECT_EQ(chamadas, 1);
  EXPECT_EQ(edit->selectedText(), edit->text());

  edit->setText("10");
  foca(*outro);
  EXPECT_EQ(QApplication::focusWidget(), outro);
  EXPECT_EQ(chamadas, 1);
  EXPECT_EQ(edit->text().toStdString(), "10,00");

  edit->SetMinValue(0);
  edit->SetMaxValue(0);
  digitando("99999");
  foca(*outro);
  EXPECT_EQ(QApplication::focusWidget(), outro) << "without a range any value may leave";
}

}  // namespace
}  // namespace framework_testing

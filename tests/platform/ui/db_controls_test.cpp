// Data-aware controls bound to a header dataset through a data source.

#include "platform/ui/db_controls.h"

#include <QBuffer>
#include <QFrame>
#include <QImage>
#include <stdexcept>

#include "platform/db/field.h"
#include "platform/db/mem_dataset.h"
#include "platform/ui/components.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/form.h"
#include "ui_test_support.h"

namespace nexor::ui {
namespace {

using db::DatasetState;
using db::FieldType;

// Simulates typing into a control. It focuses the control and sends a backspace, then one key
// event per character. An empty text only sends the backspace.
void typeInto(QWidget& w, const QString& text) {
  w.setFocus();
  // Only a QLineEdit has its text selected first, so that the backspace clears the whole text.
  if (auto* line = qobject_cast<QLineEdit*>(&w)) line->selectAll();
  test::pressKey(w, Qt::Key_Backspace, "\b");
  for (QChar c : text) test::pressKey(w, 0, QString(c));
}

// Fixture with two header rows, A1/S/10/campaign 1 and B2/N/20/campaign 2, with the cursor on the
// first. It also has a campaign lookup list keyed 0 to 2 and six data-aware controls on one form.
// Two of the edits share the CODIGO field.
struct Header : test::UiTest {
  Header() {
    header.addFieldDef({"CODIGO", FieldType::Text, 10});
    header.addFieldDef({"ATIVO", FieldType::Text, 1});
    header.addFieldDef({"VALOR", FieldType::Float});
    header.addFieldDef({"DATA_ENTREGA", FieldType::DateTime});
    header.addFieldDef({"ID_CAMPANHA", FieldType::Integer});
    header.open();
    // DATA_ENTREGA is never set, so it stays null and the date edit starts empty.
    addRow("A1", "S", 10, 1);
    addRow("B2", "N", 20, 2);
    header.first();

    campanhas.addFieldDef({"ID_CAMPANHA_FIFO", FieldType::Integer});
    campanhas.addFieldDef({"DESCRICAO", FieldType::Text, 40});
    campanhas.open();
    for (auto [id, text] : {std::pair{0, "Nenhuma"}, {1, "(1) Verão"}, {2, "(2) Inverno"}}) {
      campanhas.append();
      campanhas.fieldByName("ID_CAMPANHA_FIFO").setValue(id);
      campanhas.fieldByName("DESCRICAO").setValue(text);
      campanhas.post();
    }

    codigo = new DbEdit(&form, "DBEdit4");
    other = new DbEdit(&form, "DBEdit1");
    ativo = new DbCheckBox(&form, "DBCheckBox1", "Ativo", "S", "N");
    valor = new DbCurrencyEdit(&form, "DBValor", 2);
    entrega = new DbDateEdit(&form, "AdrockDBDateTimeEdit1");
    campanha = new DbLookupComboBox(&form, "DBLkCB_Campanha");
    for (QWidget* w : std::initializer_list<QWidget*>{codigo, other, ativo, valor, entrega, campanha})
      place(w, w->objectName());
    codigo->setDataSource(&source);
    codigo->setDataField("CODIGO");
    other->setDataSource(&source);
    other->setDataField("CODIGO");
    ativo->setDataSource(&source);
    ativo->setDataField("ATIVO");
    valor->setDataSource(&source);
    valor->setDataField("VALOR");
    entrega->setDataSource(&source);
    entrega->setDataField("DATA_ENTREGA");
    // The combo lists DESCRICAO from the campaign rows and writes the chosen row's
    // ID_CAMPANHA_FIFO into the header's ID_CAMPANHA.
    campanha->setListSource(&campanhaSource, "ID_CAMPANHA_FIFO", "DESCRICAO");
    campanha->setDataSource(&source);
    campanha->setDataField("ID_CAMPANHA");
    test::activate(form);
    // Focus starts on the second CODIGO edit, so a test leaves a control by focusing `other`.
    test::focus(*other);
  }
  void addRow(const char* code, const char* active, double value, int campaign) {
    header.append();
    header.fieldByName("CODIGO").setValue(code);
    header.fieldByName("ATIVO").setValue(active);
    header.fieldByName("VALOR").setValue(value);
    header.fieldByName("ID_CAMPANHA").setValue(campaign);
    header.post();
  }
  db::MemDataset header, campanhas;
  db::DataSource source{&header}, campanhaSource{&campanhas};
  Form form{nullptr, "F_Detalhe"};
  DbEdit *codigo, *other;
  DbCheckBox* ativo;
  DbCurrencyEdit* valor;
  DbDateEdit* entrega;
  DbLookupComboBox* campanha;
};

TEST_F(Header, ControlsShowTheCurrentRowAndFollowTheCursor) {
  EXPECT_EQ(codigo->text(), "A1");
  EXPECT_TRUE(ativo->isChecked());
  // VALOR 10 shows with the edit's two decimals and a comma as the decimal separator.
  EXPECT_EQ(valor->text(), "10,00");
  // ID_CAMPANHA 1 finds the list row keyed 1 and shows its description.
  EXPECT_EQ(campanha->currentText(), "(1) Verão");
  EXPECT_EQ(entrega->text(), "");
  header.next();
  EXPECT_EQ(codigo->text(), "B2");
  EXPECT_FALSE(ativo->isChecked());
  EXPECT_EQ(campanha->currentText(), "(2) Inverno");
  header.close();
  // With the dataset closed, the edit shows an empty text.
  EXPECT_EQ(codigo->text(), "");
}

TEST_F(Header, TypingStartsTheEditAndLeavingWritesTheField) {
  // Typing alone puts the dataset into Edit, but the field keeps A1 until the focus leaves the
  // control.
  typeInto(*codigo, "Z9");
  EXPECT_EQ(header.state(), DatasetState::Edit);
  EXPECT_EQ(header.fieldByName("CODIGO").asString(), "A1");  // not yet: still in the control
  test::focus(*other);
  EXPECT_EQ(header.fieldByName("CODIGO").asString(), "Z9");
  // The second edit bound to CODIGO shows the written value without being touched.
  EXPECT_EQ(other->text(), "Z9");  // another control on the same field follows
}

TEST_F(Header, ARefusedValueKeepsTheFocusAndShowsItsMessageOnce) {
  auto answers = test::scripted();
  // Scripts the reply to the single error box expected, whose text is the validator's exception
  // message.
  answers->answer(ModalResult::Ok, MessageKind::Error, "Código inválido");
  // The field's validator throws only for "XX", so leaving the control with that text is refused.
  header.fieldByName("CODIGO").onValidate = [](db::Field& f) {
    if (f.asString() == "XX") throw std::runtime_error("Código inválido");
  };
  typeInto(*codigo, "XX");
  test::focus(*other);
  // After the refusal, the focus and the typed text stay in the control and the field keeps A1.
  EXPECT_EQ(QApplication::focusWidget(), codigo);
  EXPECT_EQ(codigo->text(), "XX");
  EXPECT_EQ(header.fieldByName("CODIGO").asString(), "A1");
}

TEST_F(Header, PostingWritesTextStillPendingInAControl) {
  typeInto(*codigo, "P7");
  // The post happens while the focus is still in the edit, and the text not yet written is
  // expected to be posted too.
  header.post();
  EXPECT_EQ(header.fieldByName("CODIGO").asString(), "P7");
}

TEST_F(Header, CheckBoxWritesItsCheckedAndUncheckedValues) {
  // The row starts with "S", so the box is checked. Unchecking it writes "N" at once and puts the
  // dataset into Edit.
  ativo->setChecked(false);
  EXPECT_EQ(header.fieldByName("ATIVO").asString(), "N");
  ativo->setChecked(true);
  EXPECT_EQ(header.fieldByName("ATIVO").asString(), "S");
  EXPECT_EQ(header.state(), DatasetState::Edit);
}

TEST_F(Header, LookupComboStoresTheKeyOfTheChosenRowAndWorksUnboundAsASelector) {
  // Index 2 is "(2) Inverno", so its key 2 is stored.
  campanha->setCurrentIndex(2);
  EXPECT_EQ(header.fieldByName("ID_CAMPANHA").asInteger(), 2);

  // With no data source, the combo works only over its list, to pick and report a key.
  DbLookupComboBox selector(nullptr, "DBLkCB_Selector");
  selector.setListSource(&campanhaSource, "ID_CAMPANHA_FIFO", "DESCRICAO");
  selector.setKeyValue(0);
  EXPECT_EQ(selector.currentText(), "Nenhuma");
  // No list row is keyed 5, so the combo's key reads null.
  selector.setKeyValue(5);
  EXPECT_TRUE(selector.keyValue().isNull());
}

TEST_F(Header, DateEditIsNullableAndRefusesATextThatIsNoDate) {
  // Only the invalid date is expected to bring a warning. The message quotes the text and names
  // the field, which has no caption.
  auto answers = test::scripted();
  answers->answer(ModalResult::Ok, MessageKind::Warning,
                  "'31/02/2024' não é uma data válida para o campo DATA_ENTREGA.");
  typeInto(*entrega, "25/12/2024");
  test::focus(*other);
  EXPECT_EQ(entrega->text(), "25/12/2024");
  EXPECT_EQ(header.fieldByName("DATA_ENTREGA").asString(), "25/12/2024");
  // Clearing the text writes null, not an empty date.
  typeInto(*entrega, "");
  test::focus(*other);
  EXPECT_TRUE(header.fieldByName("DATA_ENTREGA").isNull());
  typeInto(*entrega, "31/02/2024");
  test::focus(*other);
  EXPECT_EQ(QApplication::focusWidget(), entrega);
  // One message in all: the valid date and the empty text asked nothing.
  EXPECT_EQ(answers->messages().size(), 1u);
}

// What the person reads beside a control names it in the message, on leaving and on posting alike.
struct InvalidValues : test::UiTest {};

TEST_F(InvalidValues, AreToldInPortugueseNamingTheCaptionAndKeepTheFocus) {
  db::MemDataset item;
  item.addFieldDef({"QUANTIDADE", FieldType::Float});
  item.addFieldDef({"VOLUMES", FieldType::Integer});
  item.addFieldDef({"OBS", FieldType::Text, 10});
  item.open();
  item.append();
  db::DataSource source{&item};
  Form form{nullptr, "F_Item"};
  // Each of the first two edits has a label just before it in the same horizontal panel. The
  // message is expected to name that label, and "Quantidade:" appears without its colon.
  QFrame* linha = panel(&form, "pnlValores", Qt::Horizontal);
  label(linha, "lblQuantidade", "Quantidade:");
  auto* quantidade = make<DbEdit>(linha, "DBEdit2");
  label(linha, "lblVolumes", "Volumes");
  auto* volumes = make<DbEdit>(linha, "DBEdit3");
  auto* obs = make<DbEdit>(linha, "DBEdit4");
  // The currency edit has no label right before it and is bound to QUANTIDADE. Its message is
  // expected to use the field name instead.
  auto* valor = make<DbCurrencyEdit>(linha, "DBEdit5");
  for (auto [edit, field] :
       {std::pair{quantidade, "QUANTIDADE"}, {volumes, "VOLUMES"}, {obs, "OBS"}, {valor, "QUANTIDADE"}}) {
    edit->setDataSource(&source);
    edit->setDataField(field);
  }
  test::activate(form);
  test::focus(*obs);

  auto answers = test::scripted();
  // The three replies are listed in the order the messages are expected to appear.
  answers->answer(ModalResult::Ok, MessageKind::Warning, "'abc' não é um número válido para o campo Quantidade.")
      .answer(ModalResult::Ok, MessageKind::Warning, "'1,5' não é um número inteiro válido para o campo Volumes.")
      .answer(ModalResult::Ok, MessageKind::Warning, "'x' não é um número válido para o campo QUANTIDADE.");
  // "abc" is no number, so the field stays null and the focus stays in the edit.
  typeInto(*quantidade, "abc");
  test::focus(*obs);
  EXPECT_EQ(QApplication::focusWidget(), quantidade);
  EXPECT_TRUE(item.fieldByName("QUANTIDADE").isNull());

  // "2,5" uses the comma decimal and is accepted. "1,5" is no integer for VOLUMES, but nothing is
  // reported while the focus stays in the edit.
  typeInto(*quantidade, "2,5");
  typeInto(*volumes, "1,5");
  // The post writes the pending "1,5". It shows the warning, throws db::Abort, moves the focus to
  // that edit and leaves the record in Insert.
  EXPECT_THROW(item.post(), db::Abort);
  EXPECT_EQ(QApplication::focusWidget(), volumes);
  EXPECT_EQ(item.state(), DatasetState::Insert);

  typeInto(*volumes, "3");
  // The currency edit writes the same QUANTIDADE field, and "x" is refused in it too.
  typeInto(*valor, "x");
  test::focus(*obs);
  EXPECT_EQ(QApplication::focusWidget(), valor);
  // Exactly the three scripted warnings were shown, with no repeats.
  EXPECT_EQ(answers->messages().size(), 3u);
}

TEST_F(Header, CurrencyEditShowsItsMaskAndReadsThousands) {
  // "1.234,5" reads the dot as a thousands separator and gives 1234.5. It is shown back with two
  // decimals as "1.234,50".
  typeInto(*valor, "1.234,5");
  test::focus(*other);
  EXPECT_DOUBLE_EQ(header.fieldByName("VALOR").asFloat(), 1234.5);
  EXPECT_EQ(valor->text(), "1.234,50");
  // With this mask, the second row's 20 is expected to show as "R$ 20,0000": four decimals after a
  // comma.
  valor->setDisplayMask("R$ ##,###,##0.0000");
  header.next();
  EXPECT_EQ(valor->text(), "R$ 20,0000");
}

TEST_F(Header, ReadOnlyControlsNeverStartAnEdit) {
  // Typing into a read-only control leaves the dataset in Browse and the text at A1.
  codigo->setReadOnly(true);
  typeInto(*codigo, "Q");
  EXPECT_EQ(header.state(), DatasetState::Browse);
  EXPECT_EQ(codigo->text(), "A1");
  // With the field itself read-only, unchecking the box is expected to do nothing: the box stays
  // checked and the dataset stays in Browse.
  header.fieldByName("ATIVO").setReadOnly(true);
  ativo->setDataField("ATIVO");
  ativo->setChecked(false);
  EXPECT_EQ(header.state(), DatasetState::Browse);
  EXPECT_TRUE(ativo->isChecked());
}

// Memo, label, combo box and image over a second dataset of their own.
struct Notes : test::UiTest {
  // Fixture with a single row holding an observation and "CIF", with FOTO left null. A memo, a
  // label and an edit all show OBSERVACAO.
  Notes() {
    notes.addFieldDef({"OBSERVACAO", FieldType::Text, 200});
    notes.addFieldDef({"TIPO_FRETE", FieldType::Text, 3});
    notes.addFieldDef({"FOTO", FieldType::Blob});
    notes.open();
    notes.append();
    notes.fieldByName("OBSERVACAO").setValue("primeira linha");
    notes.fieldByName("TIPO_FRETE").setValue("CIF");
    notes.post();
    memo = new DbMemo(&form, "DBMemo1");
    tipo = new DbComboBox(&form, "DBCB_TipoFrete");
    // The combo's items are fixed, and the field's text selects the matching item.
    tipo->addItems({"CIF", "FOB"});
    shown = new DbLabel(&form, "DBText1");
    foto = new DbImage(&form, "DBImage1");
    edit = new DbEdit(&form, "DBEdit1");
    for (QWidget* w : std::initializer_list<QWidget*>{memo, tipo, shown, foto, edit}) place(w, w->objectName());
    memo->setDataSource(&source);
    memo->setDataField("OBSERVACAO");
    tipo->setDataSource(&source);
    tipo->setDataField("TIPO_FRETE");
    shown->setDataSource(&source);
    shown->setDataField("OBSERVACAO");
    foto->setDataSource(&source);
    foto->setDataField("FOTO");
    edit->setDataSource(&source);
    edit->setDataField("OBSERVACAO");
    test::activate(form);
    // Focus starts on the edit, so focusing the memo is a real move into it.
    test::focus(*edit);
  }
  db::MemDataset notes;
  db::DataSource source{&notes};
  Form form{nullptr, "F_Notas"};
  DbMemo* memo;
  DbComboBox* tipo;
  DbLabel* shown;
  DbImage* foto;
  DbEdit* edit;
};

TEST_F(Notes, MemoAndComboWriteOnExitAndTheLabelFollows) {
  EXPECT_EQ(memo->toPlainText(), "primeira linha");
  EXPECT_EQ(tipo->currentText(), "CIF");
  EXPECT_EQ(shown->text(), "primeira linha");
  test::focus(*memo);
  // Changing the memo's text starts the edit, but the field is written only when the focus moves
  // to the combo.
  memo->setPlainText("linha 1\nlinha 2");
  EXPECT_EQ(notes.state(), DatasetState::Edit);
  test::focus(*tipo);
  EXPECT_EQ(notes.fieldByName("OBSERVACAO").asString(), "linha 1\nlinha 2");
  EXPECT_EQ(shown->text(), "linha 1\nlinha 2");
  // Index 1 is "FOB", which is written when the focus leaves the combo.
  tipo->setCurrentIndex(1);
  test::focus(*edit);
  EXPECT_EQ(notes.fieldByName("TIPO_FRETE").asString(), "FOB");
}

TEST_F(Notes, ImageShowsTheJpegOfItsBlobAndNothingForNull) {
  EXPECT_FALSE(foto->hasImage());
  // Builds an 8×6 red JPEG in memory to store as the blob's bytes.
  QImage picture(8, 6, QImage::Format_RGB32);
  picture.fill(Qt::red);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(picture.save(&buffer, "JPG"));
  const QByteArray& bytes = buffer.data();
  // Setting the image data puts the dataset into Edit. After the post, the image shows at its 8×6
  // size.
  foto->setImageData(db::Blob(bytes.begin(), bytes.end()));
  EXPECT_EQ(notes.state(), DatasetState::Edit);
  notes.post();
  EXPECT_TRUE(foto->hasImage());
  EXPECT_EQ(foto->pixmap().size(), QSize(8, 6));
  notes.edit();
  // Clearing the blob to null removes the picture.
  notes.fieldByName("FOTO").clear();
  EXPECT_FALSE(foto->hasImage());
}

}  // namespace
}  // namespace nexor::ui

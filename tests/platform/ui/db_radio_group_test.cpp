// The data-aware radio group: captions over stored values, other spellings of a value, a click
// that writes at once.

#include "platform/ui/db_radio_group.h"

#include "platform/db/field.h"
#include "platform/db/mem_dataset.h"
#include "platform/ui/form.h"
#include "ui_test_support.h"

namespace nexor::ui {
namespace {

using db::DatasetState;
using db::FieldType;

// Fixture with three rows of shipping mode and unit type: L/UN, B/P and X/U. The mode group offers
// L and B. The type group offers U, which also accepts "UN", and P, which also accepts "KG".
// Clicks on the type group are counted.
struct RadioGroup : test::UiTest {
  RadioGroup() {
    itens.addFieldDef({"MODO_EMBARQUE", FieldType::Text, 1});
    itens.addFieldDef({"TIPO", FieldType::Text, 2});
    itens.open();
    for (auto [modo, tipo] : {std::pair{"L", "UN"}, {"B", "P"}, {"X", "U"}}) {
      itens.append();
      itens.fieldByName("MODO_EMBARQUE").setValue(modo);
      itens.fieldByName("TIPO").setValue(tipo);
      itens.post();
    }
    itens.first();
    modo = new DbRadioGroup(&form, "AdrockDBRadioGroup2", "Forma de Expedição");
    modo->addItem("Leitor", "L");
    modo->addItem("Manual", "B");
    modo->setDataSource(&source);
    modo->setDataField("MODO_EMBARQUE");
    tipo = new DbRadioGroup(&form, "dbRgTipoUnidadeMedida", "Tipo de Medida");
    // The list holds other spellings the field may hold for this choice.
    tipo->addItem("Unidade", "U", {"UN"});
    tipo->addItem("Quilos", "P", {"KG"});
    tipo->setDataSource(&source);
    tipo->setDataField("TIPO");
    tipo->onClick = [this](QObject*) { ++cliques; };
    test::activate(form);
  }
  db::MemDataset itens;
  db::DataSource source{&itens};
  Form form{nullptr, "F_Item"};
  DbRadioGroup *modo, *tipo;
  int cliques = 0;
};

TEST_F(RadioGroup, ShowsTheCaptionOfTheStoredValueOrOfItsOtherSpelling) {
  EXPECT_EQ(modo->itemIndex(), 0);
  EXPECT_EQ(modo->button(0)->text(), "Leitor");
  EXPECT_EQ(tipo->itemIndex(), 0);
  // On the second row, "B" selects the second mode and "P" the second type.
  itens.next();
  EXPECT_EQ(modo->itemIndex(), 1);
  EXPECT_EQ(tipo->itemIndex(), 1);
  itens.next();
  // A value of no choice checks none.
  EXPECT_EQ(modo->itemIndex(), -1);
  // "U" on the third row selects the first type directly.
  EXPECT_EQ(tipo->itemIndex(), 0);
}

TEST_F(RadioGroup, AClickWritesTheChoicesValueAtOnceAndAKeptChoiceKeepsItsSpelling) {
  // Clicking the choice that already matches "UN" keeps that spelling rather than writing "U".
  test::clickMouse(*tipo->button(0));
  EXPECT_EQ(itens.fieldByName("TIPO").asString(), "UN");
  EXPECT_EQ(tipo->itemIndex(), 0);
  // Clicking another choice writes its value "P" at once and puts the dataset into Edit.
  test::clickMouse(*tipo->button(1));
  EXPECT_EQ(itens.state(), DatasetState::Edit);
  EXPECT_EQ(itens.fieldByName("TIPO").asString(), "P");
  EXPECT_EQ(tipo->itemIndex(), 1);
  // Both clicks reach the handler, including the one that changed nothing.
  EXPECT_EQ(cliques, 2);
  test::clickMouse(*modo->button(1));
  EXPECT_EQ(itens.fieldByName("MODO_EMBARQUE").asString(), "B");
  EXPECT_FALSE(modo->button(0)->isChecked());
}

TEST_F(RadioGroup, AReadOnlyFieldKeepsItsValue) {
  // With the group read-only, the click writes nothing and the dataset stays in Browse.
  modo->setReadOnly(true);
  test::clickMouse(*modo->button(1));
  EXPECT_EQ(itens.fieldByName("MODO_EMBARQUE").asString(), "L");
  EXPECT_EQ(itens.state(), DatasetState::Browse);
}

}  // namespace
}  // namespace nexor::ui

// Registration numbers punctuated for the screens, and left alone when they are not one.

#include <gtest/gtest.h>

#include "platform/db/mem_dataset.h"
#include "sales/U_FormataDocumento.h"

namespace {

// Each pair is an input and the text expected back. The 14 digits get the 2.3.3/4-2 punctuation
// and the 11 digits get 3.3.3-2. A text that is already punctuated, 7 digits long, not digits at
// all or empty comes back unchanged.
TEST(FormataDocumento, PunctuatesCnpjAndCpfDigitsAndLeavesOtherTextsAlone) {
  const std::pair<const char*, const char*> casos[] = {
      {"12345678000199", "12.345.678/0001-99"},
      {"12.345.678/0001-99", "12.345.678/0001-99"},
      {"12345678901", "123.456.789-01"},
      {"1234567", "1234567"},
      {"ISENTO", "ISENTO"},
      {"", ""},
  };
  // Streaming the input labels whichever case fails.
  for (const auto& [documento, esperado] : casos) EXPECT_EQ(FormataCnpjCpf(documento), esperado) << documento;
}

TEST(FormataDocumento, TheFieldShowsItPunctuatedAndKeepsItsDigits) {
  nexor::db::MemDataset d;
  d.addFieldDef({"CGC", nexor::db::FieldType::Text, 20});
  d.open();
  // The display rule is set on the field before any row exists, so it has to cover rows appended
  // later. The second row is posted with no value and must display as empty.
  MostraDocumentoFormatado(d.fieldByName("CGC"));
  d.append();
  d.fieldByName("CGC").setValue("12345678000199");
  d.post();
  d.append();
  d.post();
  EXPECT_EQ(d.displayTextAt(0, d.fieldByName("CGC")), "12.345.678/0001-99");
  EXPECT_EQ(d.displayTextAt(1, d.fieldByName("CGC")), "");
  d.first();
  // asString reads the stored value, which keeps the bare digits. Only the display text is
  // punctuated.
  EXPECT_EQ(d.fieldByName("CGC").asString(), "12345678000199");
}

}  // namespace

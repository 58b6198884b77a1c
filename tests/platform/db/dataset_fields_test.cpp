#include <gtest/gtest.h>

#include "dataset_test_support.h"
#include "platform/db/datetime.h"

using namespace nexor::db;
using namespace dataset_test;

namespace {

std::unique_ptr<MemDataset> typed() {
  auto d = std::make_unique<MemDataset>(std::vector<FieldDef>{
      {"F", FieldType::Float}, {"I", FieldType::Integer}, {"T", FieldType::Text, 10}, {"D", FieldType::DateTime}});
  d->open();
  d->append();
  return d;
}

}  // namespace

TEST(DatasetFields, TextFormsFollowTheCompanySettingsBothWays) {
  struct Case {
    const char* field;
    Value value;
    const char* text;
  };
  const Case cases[] = {
      {"F", 12.5, "12,5"},
      {"F", 3.0, "3"},
      {"F", Value(), ""},
      {"I", 42, "42"},
      {"T", "abc", "abc"},
      {"D", encodeDate(2024, 2, 29), "29/02/2024"},
      {"D", encodeDateTime({2024, 2, 29, 8, 5, 0}), "29/02/2024 08:05:00"},
  };
  auto d = typed();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Field& f = d->fieldByName(c.field);
    f.setValue(c.value);
    EXPECT_EQ(f.asString(), c.text);
    f.setAsString(c.text);
    EXPECT_EQ(f.value(), c.value);
  }
  d->fieldByName("F").setAsFloat(0.1 + 0.2);
  EXPECT_EQ(d->fieldByName("F").asString(), "0,3");
}

TEST(DatasetFields, TextThatIsNotOfTheFieldsTypeIsRefusedAndChangesNothing) {
  struct Case {
    const char* field;
    const char* good;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"F", "1", "12.5", "'12.5' is not a valid floating point value"},
      {"F", "1", "abc", "'abc' is not a valid floating point value"},
      {"I", "1", "1,5", "'1,5' is not a valid integer value"},
      {"D", "28/02/2024", "31/02/2024", "'31/02/2024' is not a valid date and time"},
  };
  auto d = typed();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Field& f = d->fieldByName(c.field);
    f.setAsString(c.good);
    Value before = f.value();
    try {
      f.setAsString(c.text);
      ADD_FAILURE() << "taken";
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_EQ(f.value(), before);
  }
  // An empty text is NULL in every type, as Oracle has it.
  for (const char* name : {"F", "I", "T", "D"}) {
    d->fieldByName(name).setAsString("  ");
    EXPECT_TRUE(d->fieldByName(name).isNull()) << name;
  }
}

TEST(DatasetFields, ConversionsBetweenTypes) {
  auto d = typed();
  Field& f = d->fieldByName("F");
  Field& i = d->fieldByName("I");
  f.setValue(5);
  EXPECT_EQ(f.value().type(), ValueType::Float);
  f.setAsFloat(2.5);
  EXPECT_EQ(f.asInteger(), 2);  // half to even
  f.setAsFloat(3.5);
  EXPECT_EQ(f.asInteger(), 4);
  i.setAsFloat(7.5);
  EXPECT_EQ(i.value(), Value(8));
  d->fieldByName("D").setAsFloat(45351.5);
  EXPECT_EQ(d->fieldByName("D").asString(), "29/02/2024 12:00:00");
  d->fieldByName("T").setAsFloat(1.25);
  EXPECT_EQ(d->fieldByName("T").asString(), "1,25");
  d->fieldByName("T").setAsString("abc");
  EXPECT_THROW(d->fieldByName("T").asFloat(), Error) << "text that is no number";
}

TEST(DatasetFields, ValidateSeesTheNewValueAndARefusalKeepsTheOldOne) {
  auto d = people({{1, "a"}});
  Field& name = d->fieldByName("NAME");
  std::vector<std::string> seen;
  name.onValidate = [&](Field& f) {
    seen.push_back("validate " + f.asString());
    if (f.asString() == "bad") throw Error(0, "refused");
  };
  name.onChange = [&](Field& f) { seen.push_back("change " + f.asString()); };
  d->edit();
  name.setAsString("good");
  EXPECT_THROW(name.setAsString("bad"), Error);
  EXPECT_EQ(name.asString(), "good");
  EXPECT_EQ(seen, (std::vector<std::string>{"validate good", "change good", "validate bad"}));
}

TEST(DatasetFields, OldValueIsTheValueBeforeTheEditAndNullWhileInserting) {
  auto d = people({{1, "a"}});
  d->edit();
  d->fieldByName("NAME").setAsString("b");
  EXPECT_EQ(d->fieldByName("NAME").oldValue(), Value("a"));
  EXPECT_EQ(d->fieldByName("NAME").newValue(), Value("b"));
  d->post();
  EXPECT_EQ(d->fieldByName("NAME").oldValue(), Value("b"));
  d->append();
  EXPECT_TRUE(d->fieldByName("NAME").oldValue().isNull());
}

TEST(DatasetFields, DisplayAndEditTextsUseTheirMasks) {
  auto d = typed();
  Field& f = d->fieldByName("F");
  f.setAsFloat(1234.5);
  EXPECT_EQ(f.displayText(), "1234,5");
  f.setDisplayFormat("###,###,##0.00");
  EXPECT_EQ(f.displayText(), "1.234,50");
  EXPECT_EQ(f.text(), "1234,5");
  f.setEditFormat("0.000");
  EXPECT_EQ(f.text(), "1234,500");
  f.setText("1.234,5");
  EXPECT_EQ(f.asFloat(), 1234.5);
  Field& dt = d->fieldByName("D");
  dt.setAsDateTime(encodeDateTime({2024, 3, 5, 14, 7, 0}));
  dt.setDisplayFormat("dd/mm/yyyy hh:nn");
  EXPECT_EQ(dt.displayText(), "05/03/2024 14:07");
  f.clear();
  EXPECT_EQ(f.displayText(), "");
}

TEST(DatasetFields, ReadOnlyFieldsRefuseWrites) {
  auto d = people({{1, "a"}});
  d->fieldByName("NAME").setReadOnly(true);
  d->edit();
  EXPECT_THROW(d->fieldByName("NAME").setAsString("b"), Error);
  EXPECT_EQ(d->fieldByName("NAME").asString(), "a");
}

TEST(DatasetFields, CalculatedFieldsFollowTheRowAndClientFieldsChangeNothingPending) {
  MemDataset d({{"QTD", FieldType::Float}, {"PRECO", FieldType::Float}});
  Field& total = d.addCalculatedField("TOTAL", FieldType::Float);
  Field& mark = d.addClientField("MARCA", FieldType::Text, 1);
  d.onCalcFields = [](Dataset& ds) {
    ds.fieldByName("TOTAL").setAsFloat(ds.fieldByName("QTD").asFloat() * ds.fieldByName("PRECO").asFloat());
  };
  d.setCachedUpdates(true);
  d.open();
  fill(d, {{2, 1.5}, {3, 2}});
  d.commitUpdates();
  EXPECT_EQ(d.valueAt(0, total), Value(3.0));
  EXPECT_EQ(d.valueAt(1, total), Value(6.0));

  d.first();
  d.edit();
  d.fieldByName("QTD").setAsFloat(10);
  EXPECT_EQ(total.asFloat(), 15);  // recalculated as the edit goes
  d.cancel();
  EXPECT_EQ(total.asFloat(), 3);

  mark.setAsString("S");  // in browse state: client fields take values at any time
  EXPECT_EQ(mark.asString(), "S");
  EXPECT_FALSE(d.updatesPending());
  d.edit();
  mark.setAsString("N");
  EXPECT_FALSE(d.modified());
  EXPECT_THROW(total.setAsFloat(1), Error) << "only OnCalcFields writes calculated fields";
}

#include <gtest/gtest.h>

#include <clocale>

#include "platform/db/datetime.h"
#include "platform/db/format.h"

using namespace nexor::db;

namespace {

struct FloatCase {
  const char* mask;
  double value;
  const char* text;
};

struct DateCase {
  const char* mask;
  const char* text;
};

}  // namespace

TEST(FormatFloat, FollowsMasksSectionsAndRoundsHalfAwayOnTheDecimalValue) {
  const FloatCase cases[] = {
      {"###,###,##0.00", 1234.5, "1.234,50"},
      {"###,###,##0.00", 0, "0,00"},
      {"###,###,##0.00", -1234.567, "-1.234,57"},
      {"###,###,##0.00", 2.675, "2,68"},
      {"###,###,##0.00", 2.665, "2,67"},
      {"###,###,##0.00", 1e15, "1.000.000.000.000.000,00"},
      {"R$ ##,###,##0.0000", 12.5, "R$ 12,5000"},
      {"R$ ##,###,##0.0000", 1234567.12345, "R$ 1.234.567,1235"},
      {"R$ ##,###,##0.0000", -3, "-R$ 3,0000"},
      {"0.000", 0.1 + 0.2, "0,300"},
      {"#,##0", 1234567, "1.234.567"},
      {"#,##0", 0.5, "1"},
      {"#,##0", -0.4, "0"},
      {"###,###0.00", 1234.5, "1.234,50"},
      {",0.000000", 1234.5, "1.234,500000"},
      {"#.##", 0.5, ",5"},
      {"#.##", 5, "5"},
      {"#", 0, ""},
      {"0.#0", 1.5, "1,50"},
      {"00000", 42, "00042"},
      {"0.0 'kg'", 3.25, "3,3 kg"},
      {"\"Total: \"0", 7, "Total: 7"},
      {"0.00;(0.00)", -5, "(5,00)"},
      {"0.00;(0.00);zero", 0, "zero"},
      {"0.00;;zero", -0.001, "zero"},
      {"0.00;(0.00)", 5, "5,00"},
      {"", 12.5, "12,5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mask) + " " + std::to_string(c.value));
    EXPECT_EQ(formatFloat(c.mask, c.value), c.text);
  }
}

TEST(FloatToStr, GivesFifteenSignificantDigitsWithTheDecimalComma) {
  const std::pair<double, const char*> cases[] = {
      {12.5, "12,5"},
      {0.1 + 0.2, "0,3"},
      {3.0, "3"},
      {-0.5, "-0,5"},
      {0, "0"},
      {1.0 / 3, "0,333333333333333"},
      {2.675, "2,675"},
      {1234567.891, "1234567,891"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E15"},
      {0.00001, "0,00001"},
      {0.000001, "1E-6"},
      {-1.5e-7, "-1,5E-7"},
  };
  for (const auto& [value, text] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(floatToStr(value), text);
  }
}

TEST(StrToFloat, ReadsTheCompanyFormAndRefusesTheRest) {
  const std::pair<const char*, std::optional<double>> cases[] = {
      {"12,5", 12.5},        {" 1.234,5 ", 1234.5},   {"-0,25", -0.25},
      {"1,5E3", 1500.0},     {"1.234.567", 1234567},  {"+7", 7.0},
      {"1.5", std::nullopt}, {"12.34", std::nullopt}, {"abc", std::nullopt},
      {"", std::nullopt},    {",", std::nullopt},     {"1,2,3", std::nullopt},
      {"1E", std::nullopt},  {".123", std::nullopt},
  };
  for (const auto& [text, value] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(strToFloat(text), value);
  }
}

TEST(FormatDateTime, FollowsMasksWithPortugueseNames) {
  const DateTime value = encodeDateTime({2024, 3, 5, 14, 7, 9, 45});  // a Tuesday
  const DateCase cases[] = {
      {"dd/mm/yyyy", "05/03/2024"},
      {"d/m/yy", "5/3/24"},
      {"hh:nn", "14:07"},
      {"hh:mm", "14:07"},
      {"dd/mm/yyyy hh:nn:ss", "05/03/2024 14:07:09"},
      {"ddd", "ter"},
      {"dddd", "terça-feira"},
      {"mmm/yyyy", "mar/2024"},
      {"d 'de' mmmm", "5 de março"},
      {"yyyymmdd", "20240305"},
      {"h:nn am/pm", "2:07 PM"},
      {"ss.zzz", "09.045"},
      {"ddddd", "05/03/2024"},
      {"c", "05/03/2024 14:07:09"},
      {"", "05/03/2024 14:07:09"},
      {"t", "14:07"},
      {"tt", "14:07:09"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    EXPECT_EQ(formatDateTime(c.mask, value), c.text);
  }
  EXPECT_EQ(formatDateTime("c", encodeDate(2024, 3, 5)), "05/03/2024");
  EXPECT_EQ(formatDateTime("dddd", encodeDate(1899, 12, 30)), "sábado");
}

TEST(FormatFloat, IgnoresTheMachineLocale) {
  // Qt sets the process locale from the environment; the company's settings must still hold.
  const char* previous = std::setlocale(LC_ALL, nullptr);
  std::string saved = previous ? previous : "C";
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "pt_BR.UTF-8"))
    GTEST_SKIP() << "no locale with a decimal comma installed";
  EXPECT_EQ(formatFloat("#,##0.00", 1234.5), "1.234,50");
  EXPECT_EQ(floatToStr(0.25), "0,25");
  EXPECT_EQ(strToFloat("0,25"), 0.25);
  std::setlocale(LC_ALL, saved.c_str());
}

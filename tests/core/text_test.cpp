// The platform's small text helpers (src/platform/text/text.h), which every layer uses.

#include "platform/text/text.h"

#include <gtest/gtest.h>

namespace {

using namespace nexor::text;

// Trimming strips spaces, tabs, CR and LF from both ends only; text that is all blanks comes back
// as an empty string, the same as empty input.
TEST(TextoPlataforma, TrimAndCaseTouchOnlyBlanksAndAsciiLetters) {
  EXPECT_EQ(trim(" \t SQ_CIDADE \r\n"), "SQ_CIDADE");
  EXPECT_EQ(trim(" \n "), "");
  EXPECT_EQ(trim(""), "");
  // Only ASCII letters change case, so the UTF-8 bytes of "ç" and "ã" pass through and "ação"
  // becomes "AçãO".
  EXPECT_EQ(upper("nexor_fin.sq_cidade ação"), "NEXOR_FIN.SQ_CIDADE AçãO");
  EXPECT_EQ(lower("Text/XML; Charset=ISO-8859-1"), "text/xml; charset=iso-8859-1");
  EXPECT_TRUE(equalsIgnoreCase("Codigo_Empresa", "CODIGO_EMPRESA"));
  EXPECT_FALSE(equalsIgnoreCase("CODIGO", "CODIGO_EMPRESA"));
  EXPECT_FALSE(equalsIgnoreCase("ação", "AÇÃO")) << "accented letters are compared exactly";
  // A prefix longer than the text never matches, as "EXC" against "exception" shows.
  EXPECT_TRUE(startsWithIgnoreCase("EXCEPTION: falha", "exception"));
  EXPECT_FALSE(startsWithIgnoreCase("EXC", "exception"));
}

TEST(TextoPlataforma, PercentEncodingKeepsTheUnreservedOrTheGivenCharacters) {
  // Letters, digits and '-', '_', '.', '~' stay as they are; any other byte becomes '%' and two
  // upper-case hex digits.
  EXPECT_EQ(percentEncode("ON-77_a.b~"), "ON-77_a.b~");
  EXPECT_EQ(percentEncode("../x?y=1&z"), "..%2Fx%3Fy%3D1%26z");
  // Encoding goes byte by byte over UTF-8, so the two bytes of "ã" give "%C3%A3".
  EXPECT_EQ(percentEncode("São Paulo"), "S%C3%A3o%20Paulo");
  // The second argument adds characters to keep, here '/' (the others are unreserved anyway); '&'
  // and the blank are still encoded.
  EXPECT_EQ(percentEncode("10.000.000/0001-00 &x", "./-"), "10.000.000/0001-00%20%26x");
  EXPECT_EQ(percentEncode("a b", " "), "a%20b") << "a blank is never kept";
}

}  // namespace

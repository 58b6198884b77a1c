#include "readers.h"

#include <gtest/gtest.h>

namespace nexor::report::testing {
namespace {

// The export tests read files back with these; a machine without them must fail, not pass on
// empty output.
TEST(IndependentReaders, AreInstalledWhereTheTestsLookForThem) {
  EXPECT_NO_THROW(outputOf(kPython, {"-c", "import openpyxl, xlrd"}));
  EXPECT_NO_THROW(outputOf(kPdfToText, {"-v"}));
  EXPECT_NO_THROW(outputOf(kPdfInfo, {"-v"}));
}

TEST(IndependentReaders, AMissingOrFailingReaderRaisesItsReason) {
  try {
    outputOf("/no/such/reader", {});
    ADD_FAILURE() << "a missing program answered";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("cannot start /no/such/reader"), std::string::npos) << e.what();
  }
  try {
    outputOf(kPython, {"-c", "import no_such_reader_module"});
    ADD_FAILURE() << "a failing reader answered";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("no_such_reader_module"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace nexor::report::testing

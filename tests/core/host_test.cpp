// The demo host end to end: a fresh data folder, the plug-in loaded and synchronised, the stock
// screen on screen (the UI layer's screenshot mode ends the program).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/db/sqlite/sqlite_connection.h"

namespace {

namespace fs = std::filesystem;

int run(const std::string& command) {
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(host)) GTEST_SKIP() << "nexor-host is not built";
    fs::remove_all(pasta);
  }
  void TearDown() override {
    fs::remove_all(pasta);
    fs::remove(pasta.string() + ".log");
  }

  std::string comando(const std::string& opcoes, const std::string& ambiente = {}) {
    return "cd " + fs::temp_directory_path().string() + " && " + ambiente +
           " QT_QPA_PLATFORM=offscreen NEXOR_DEMO_PASSWORD=teste-host NEXOR_SCREENSHOT=" +
           (pasta / "tela.png").string() + " NEXOR_SCREENSHOT_DELAY=300 timeout 120 " + host + " --data " +
           pasta.string() + " " + opcoes + " > " + (pasta.string() + ".log") + " 2>&1";
  }

  const std::string host = NEXOR_BINARY_DIR "/host/nexor-host";
  // One folder per test and process: ctest runs the cases of this suite side by side.
  const fs::path pasta =
      fs::temp_directory_path() /
      ("nexor-host-test-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
       std::to_string(::getpid()));
};

TEST_F(HostTest, FirstRunCreatesTheDatabaseAndHandsTheSessionOver) {
  ASSERT_EQ(run(comando("--non-modal --language 2")), 0);
  EXPECT_TRUE(fs::exists(pasta / "nexor.db"));
  EXPECT_TRUE(fs::exists(pasta / "tela.png"));
  // DBSync took the handover rows.
  auto db = nexor::db::sqlite::SqliteConnection::open((pasta / "nexor.db").string());
  EXPECT_EQ(
      db->executeNative("SELECT COUNT(*) FROM NEXOR__NEXOR_SESSION WHERE NAME LIKE '*BDE*%'").rows[0][0].toInteger(),
      0);
  EXPECT_GT(db->executeNative("SELECT COUNT(*) FROM NEXOR_FIS__EMPRESA").rows[0][0].toInteger(), 0);
}

TEST_F(HostTest, BadOptionsAreRefusedBeforeAnythingIsCreated) {
  for (const char* opcoes : {"--language 4", "--company x", "--user", "--bogus"}) {
    EXPECT_EQ(run(comando(opcoes)), 2) << opcoes;
    EXPECT_FALSE(fs::exists(pasta)) << opcoes;
  }
}

TEST_F(HostTest, WrongPasswordOfAnAccountIsRefused) {
  ASSERT_EQ(run(comando("--non-modal")), 0);
  fs::remove(pasta / "tela.png");
  EXPECT_EQ(run(comando("--non-modal", "NEXOR_PASSWORD=errada")), 1);
  EXPECT_FALSE(fs::exists(pasta / "tela.png"));
}

}  // namespace

// The host's handover rows (user, server and, when a setting gives it, the password) are each
// session's own on both engines: two workstations starting at once never read or remove each
// other's.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/U_DataModule_LibrarySQL.h"
#include "platform/db/connection.h"
#include "support/engine_database.h"
#include "support/server_test_support.h"

namespace {

using namespace nexor;

class SessionHandover : public test::OnEachEngine {
 protected:
  static void handOver(db::Connection& c, const std::string& user, const std::string& password) {
    int n = 0;
    for (const auto& [name, value] : {std::pair{"*BDE*USER NAME", user}, std::pair{"*BDE*PASSWORD", password}})
      c.execute("insert into nexor.nexor_session (name, c_value, n_value) values (:name, :value, :n)",
                {{"NAME", db::Value(name)}, {"VALUE", db::Value(value)}, {"N", db::Value(++n)}});
  }
  static std::string rows(db::Connection& c) {
    std::string text;
    for (const auto& row : c.execute(SQL_LeSessaoBDE).rows) text += row[0].toText() + "=" + row[1].toText() + ";";
    return text;
  }
};

TEST_P(SessionHandover, EachSessionReadsAndRemovesOnlyItsOwnRows) {
  db::Connection& a = connection();
  std::shared_ptr<db::Connection> b = database->connect();
  handOver(a, "DEMO", "senha-de-a");
  handOver(*b, "VENDEDOR", "senha-de-b");
  EXPECT_EQ(rows(a), "*BDE*USER NAME=DEMO;*BDE*PASSWORD=senha-de-a;");
  EXPECT_EQ(rows(*b), "*BDE*USER NAME=VENDEDOR;*BDE*PASSWORD=senha-de-b;");
  b->execute(SQL_ApagaSessaoBDE);
  EXPECT_EQ(rows(*b), "");
  EXPECT_EQ(rows(a), "*BDE*USER NAME=DEMO;*BDE*PASSWORD=senha-de-a;");
  EXPECT_EQ(rows(*database->connect()), "");
}

NEXOR_ON_EACH_ENGINE(SessionHandover);

}  // namespace

// The server's failures in the Oracle form the screens read.

#include "platform/db/postgres/postgres_errors.h"

#include <gtest/gtest.h>

namespace {

using namespace nexor::db;
using namespace nexor::db::postgres;

TEST(PostgresErrors, StatementFailuresMapFromSqlState) {
  struct Case {
    ServerError error;
    int code;
    const char* text;
  };
  const Case cases[] = {
      {{"23505", "duplicate key", "nexor_ven", "pedido", "", "pk_pedido", "INSERT"},
       1,
       "ORA-00001: unique constraint (NEXOR_VEN.PK_PEDIDO) violated"},
      {{"23502", "null value", "nexor_ven", "pedido", "id_cliente", "", "INSERT"},
       1400,
       "ORA-01400: cannot insert NULL into (\"NEXOR_VEN\".\"PEDIDO\".\"ID_CLIENTE\")"},
      {{"23502", "null value", "nexor_ven", "pedido", "id_cliente", "", "UPDATE"},
       1407,
       "ORA-01407: cannot update (\"NEXOR_VEN\".\"PEDIDO\".\"ID_CLIENTE\") to NULL"},
      {{"23503", "insert or update on table \"item\" violates foreign key constraint", "nexor_ven", "item", "",
        "fk_item_pedido", "INSERT"},
       2291,
       "ORA-02291: integrity constraint (NEXOR_VEN.FK_ITEM_PEDIDO) violated - parent key not found"},
      {{"23503", "update or delete on table \"pedido\" violates foreign key constraint", "nexor_ven", "pedido", "",
        "fk_item_pedido", "DELETE"},
       2292,
       "ORA-02292: integrity constraint (NEXOR_VEN.FK_ITEM_PEDIDO) violated - child record found"},
      {{"23514", "check", "nexor", "t", "", "ck_t", "INSERT"},
       2290,
       "ORA-02290: check constraint (NEXOR.CK_T) violated"},
      {{"22012", "division by zero", "", "", "", "", "SELECT"}, 1476, "ORA-01476: divisor is equal to zero"},
      {{"22P02", "invalid input syntax for type numeric", "", "", "", "", "SELECT"}, 1722, "ORA-01722: invalid number"},
      {{"55P03", "could not obtain lock", "", "", "", "", "UPDATE"},
       54,
       "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired"},
      {{"P0001", "ORA-20001: Pedido fechado", "", "", "", "", "SELECT"}, 20001, "ORA-20001: Pedido fechado"},
      {{"42P01", "relation \"x\" does not exist", "", "", "", "", "SELECT"},
       942,
       "ORA-00942: table or view does not exist"},
      {{"42703", "column \"qtd\" does not exist", "", "", "", "", "SELECT"},
       904,
       "ORA-00904: \"QTD\": invalid identifier"},
  };
  for (const Case& c : cases) {
    Error e = oracleError(c.error);
    EXPECT_EQ(e.code(), c.code) << c.error.sqlState;
    EXPECT_EQ(e.message(), c.text) << c.error.sqlState;
  }
  EXPECT_EQ(oracleError({"XX000", "odd", "", "", "", "", ""}).code(), 600);
}

TEST(PostgresErrors, FailedLoginsNameTheServerAndNeverThePassword) {
  const std::string target = "server /tmp/pg port 5439, database nexor, user clerk";
  struct Case {
    const char* said;
    int code;
  };
  const Case cases[] = {
      {"connection to server on socket \"/tmp/pg/.s.PGSQL.5439\" failed: FATAL:  password authentication failed for "
       "user \"clerk\"\n",
       1017},
      {"connection to server on socket \"/tmp/pg/.s.PGSQL.5439\" failed: No such file or directory\n\tIs the server "
       "running locally?\n",
       12541},
      {"connection to server at \"db\" (10.0.0.5), port 5432 failed: Connection refused\n", 12541},
      {"connection to server on socket failed: FATAL:  database \"nexor\" does not exist\n", 12514},
      {"connection to server at \"db\" failed: timeout expired\n", 12170},
      {"invalid address: invalid integer value \"s3cret\" for connection option \"port\"\n", 12154},
  };
  for (const Case& c : cases) {
    Error e = connectError(c.said, target, {"", "s3cret"});
    EXPECT_EQ(e.code(), c.code) << c.said;
    EXPECT_NE(e.message().find(target), std::string::npos) << e.message();
    EXPECT_EQ(e.message().find("s3cret"), std::string::npos) << e.message();
  }
}

}  // namespace

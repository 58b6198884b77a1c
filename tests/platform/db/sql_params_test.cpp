#include "platform/db/sql_params.h"

#include <gtest/gtest.h>

using namespace nexor::db;

TEST(SqlParams, FindsNamesOutsideTextsAndCommentsAndKeepsOneSlotPerName) {
  struct Case {
    const char* sql;
    std::vector<std::string> names;
    const char* substituted;
  };
  const Case cases[] = {
      {"select * from t where a = :Codigo and b = :CODIGO", {"CODIGO"}, "select * from t where a = ?1 and b = ?1"},
      {"select to_char(d, 'DD/MM/YYYY HH24:mi:ss'), 'SR:' from t where x = :1",
       {"1"},
       "select to_char(d, 'DD/MM/YYYY HH24:mi:ss'), 'SR:' from t where x = ?1"},
      {"BEGIN V_ERRO ::= F(:SEQ); END;", {"SEQ"}, "BEGIN V_ERRO := F(?1); END;"},
      {"select 1 /* :nao */ from t -- :tampouco\n where a = :b",
       {"B"},
       "select 1 /* :nao */ from t -- :tampouco\n where a = ?1"},
      {"select \"A:B\", 'it''s :x' from t where c = :c2 and d = :D_1",
       {"C2", "D_1"},
       "select \"A:B\", 'it''s :x' from t where c = ?1 and d = ?2"},
      {"update t set a = :x, b = :y, c = :x", {"X", "Y"}, "update t set a = ?1, b = ?2, c = ?1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    ScannedSql scanned = scanParams(c.sql);
    EXPECT_EQ(scanned.names, c.names);
    EXPECT_EQ(substituteParams(c.sql, scanned), c.substituted);
  }
}

TEST(SqlParams, NamesCompareWithoutCase) {
  EXPECT_TRUE(sameName("Sequencial_Pedido", "SEQUENCIAL_PEDIDO"));
  EXPECT_FALSE(sameName("SEQUENCIAL", "SEQUENCIAL_PEDIDO"));
}

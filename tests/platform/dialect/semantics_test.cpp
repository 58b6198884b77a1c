// Printed SQL run on SQLite gives Oracle's rows: outer joins, ROWNUM, NULL rules, subqueries, DML.
#include <gtest/gtest.h>

#include "dialect_fixture.h"

namespace nexor::db::dialect::testing {
namespace {

using Rows = std::vector<std::string>;

class SemanticsTest : public DialectTest {
 protected:
  SemanticsTest() {
    exec("INSERT INTO NEXOR_VEN__ENTIDADE VALUES (1, 10, 'A', '111'), (2, 20, 'B', '222'), (3, 30, 'C', NULL)");
    exec("INSERT INTO NEXOR__CEP VALUES ('111', 100), ('222', 999)");  // 999: a city that is missing
    exec("INSERT INTO NEXOR__CIDADE VALUES (100, 'Cidade100')");
    exec("INSERT INTO NEXOR__NEXOR_SESSION VALUES ('b', NULL, 2), ('a', NULL, NULL), ('c', NULL, 1)");
  }
};

TEST_F(SemanticsTest, OuterJoinChainsKeepRowsWithMissingMiddleRowsInAnyFromOrder) {
  const Rows expected = {"A|Cidade100", "B|NULL", "C|NULL"};
  for (const char* from :
       {"NEXOR_VEN.ENTIDADE E, NEXOR.CEP CE, NEXOR.CIDADE CI", "NEXOR.CIDADE CI, NEXOR.CEP CE, NEXOR_VEN.ENTIDADE E"}) {
    SCOPED_TRACE(from);
    EXPECT_EQ(run(std::string("SELECT E.NOME, CI.NOME CIDADE FROM ") + from +
                  " WHERE E.CEP = CE.CEP(+) AND CE.CODIGO_CIDADE = CI.ID_CIDADE (+) ORDER BY E.NOME"),
              expected);
  }
}

TEST_F(SemanticsTest, OuterJoinConditionsWithoutMarkerStayInWhereAndMarkedConstantsJoin) {
  EXPECT_EQ(run("SELECT E.NOME FROM NEXOR_VEN.ENTIDADE E, NEXOR.CEP CE, NEXOR.CIDADE CI WHERE E.CEP = CE.CEP(+) "
                "AND CE.CODIGO_CIDADE = CI.ID_CIDADE(+) AND CI.NOME IS NULL ORDER BY 1"),
            (Rows{"B", "C"}));
  EXPECT_EQ(run("SELECT E.NOME, CE.CODIGO_CIDADE FROM NEXOR_VEN.ENTIDADE E, NEXOR.CEP CE "
                "WHERE CE.CEP (+) = E.CEP AND CE.CEP(+) = '111' ORDER BY E.NOME"),
            (Rows{"A|100", "B|NULL", "C|NULL"}));
}

TEST_F(SemanticsTest, RownumLimitsBeforeSortingAndInEachUnionMember) {
  // Oracle numbers the rows as they come (b, a, c here) and sorts the first two.
  EXPECT_EQ(run("SELECT NAME FROM NEXOR.NEXOR_SESSION WHERE ROWNUM <= 2 ORDER BY NAME DESC"), (Rows{"b", "a"}));
  EXPECT_EQ(run("SELECT NAME FROM NEXOR.NEXOR_SESSION WHERE ROWNUM < 2"), (Rows{"b"}));
  EXPECT_EQ(run("SELECT NAME FROM NEXOR.NEXOR_SESSION WHERE ROWNUM = 2"), Rows{});
  EXPECT_EQ(run("SELECT NAME FROM NEXOR.NEXOR_SESSION WHERE N_VALUE = 1 AND ROWNUM = 1 UNION ALL "
                "SELECT NAME FROM NEXOR.NEXOR_SESSION WHERE ROWNUM = 1 UNION ALL "
                "SELECT NAME FROM NEXOR.NEXOR_SESSION WHERE N_VALUE IS NULL AND ROWNUM = 1"),
            (Rows{"c", "b", "a"}));
  EXPECT_EQ(run("SELECT COUNT(*) FROM NEXOR.NEXOR_SESSION WHERE NAME <> 'x' AND ROWNUM = 1"), (Rows{"1"}));
  EXPECT_EQ(run("SELECT rownum - 1 N, S.NAME FROM (SELECT NAME FROM NEXOR.NEXOR_SESSION ORDER BY NAME) S"),
            (Rows{"0|a", "1|b", "2|c"}));
}

TEST_F(SemanticsTest, InlineViewOrderReachesTheClientThroughAnalyticLevels) {
  EXPECT_EQ(run("SELECT X.NAME, X.TOTAL FROM (SELECT TMP.NAME, COUNT(*) OVER () TOTAL FROM (SELECT NAME FROM "
                "NEXOR.NEXOR_SESSION ORDER BY NAME DESC) TMP) X"),
            (Rows{"c|3", "b|3", "a|3"}));
  EXPECT_EQ(run("select * from( SELECT NAME FROM NEXOR.NEXOR_SESSION )order by name"), (Rows{"a", "b", "c"}));
}

TEST_F(SemanticsTest, NullsSortLastAscendingAndFirstDescending) {
  EXPECT_EQ(run("SELECT NAME FROM NEXOR.NEXOR_SESSION ORDER BY N_VALUE"), (Rows{"c", "b", "a"}));
  EXPECT_EQ(run("SELECT NAME FROM NEXOR.NEXOR_SESSION ORDER BY N_VALUE DESC"), (Rows{"a", "b", "c"}));
  EXPECT_EQ(run("SELECT NAME, ROW_NUMBER() OVER (ORDER BY N_VALUE) R FROM NEXOR.NEXOR_SESSION ORDER BY NAME"),
            (Rows{"a|3", "b|2", "c|1"}));
}

TEST_F(SemanticsTest, DecodeMatchesNullAndEvaluatesOnlyTheChosenBranchWhileNvlEvaluatesBoth) {
  std::vector<BoundValue> nullBind = {{"A", FieldType::Float, ""}};
  EXPECT_EQ(run("SELECT DECODE(:A, NULL, 'nulo', 'valor') FROM DUAL", nullBind), (Rows{"nulo"}));
  std::vector<BoundValue> zero = {{"A", FieldType::Float, "0"}};
  EXPECT_EQ(run("SELECT DECODE(:A, 0, 0, 1 / :A) FROM DUAL", zero), (Rows{"0"}));
  EXPECT_THROW(run("SELECT NVL(1, 1 / :A) FROM DUAL", zero), std::runtime_error);
  EXPECT_EQ(run("SELECT 5 / 2, 'a' || NULL || 'b', NVL('', 'vazio') FROM DUAL WHERE '' IS NULL"),
            (Rows{"2.5|ab|vazio"}));
}

TEST_F(SemanticsTest, TextComparedWithNumberConvertsTheTextSide) {
  exec("INSERT INTO NEXOR_VEN__PEDIDO (SEQUENCIAL_PEDIDO, VALOR_TOTAL) VALUES (5, 1234.5)");
  std::vector<BoundValue> text = {{"S", FieldType::Text, "5"}, {"V", FieldType::Text, "1234,5"}};
  EXPECT_EQ(
      run("SELECT SEQUENCIAL_PEDIDO FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :S AND VALOR_TOTAL = :V", text),
      (Rows{"5"}));
  EXPECT_EQ(run("SELECT 1 FROM NEXOR_VEN.PEDIDO WHERE VALOR_TOTAL IN ('1234,5', '7')"), (Rows{"1"}));
}

TEST_F(SemanticsTest, CountDistinctOverCountsDistinctValuesWithoutNulls) {
  exec(
      "INSERT INTO NEXOR_FIN__CLIENTE VALUES (1, 10, 'X', ''), (2, 10, 'X', ''), (3, NULL, 'X', ''), "
      "(4, 20, 'X', ''), (5, 7, 'Y', '')");
  EXPECT_EQ(run("SELECT CODIGO_CLIENTE, COUNT(DISTINCT ID_ENTIDADE) OVER (PARTITION BY NOME_FANTAZIA) N "
                "FROM NEXOR_FIN.CLIENTE ORDER BY CODIGO_CLIENTE"),
            (Rows{"1|2", "2|2", "3|2", "4|2", "5|1"}));
}

TEST_F(SemanticsTest, ScalarSubqueryWithSeveralRowsRaisesInsteadOfTakingTheFirst) {
  exec("INSERT INTO NEXOR__CIDADE VALUES (200, 'Outra')");
  EXPECT_EQ(run("SELECT (SELECT NOME FROM NEXOR.CIDADE WHERE ID_CIDADE = 200) FROM DUAL"), (Rows{"Outra"}));
  EXPECT_EQ(run("SELECT (SELECT NOME FROM NEXOR.CIDADE WHERE ID_CIDADE = 0) FROM DUAL"), (Rows{"NULL"}));
  try {
    run("SELECT (SELECT NOME FROM NEXOR.CIDADE) FROM DUAL");
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "ORA-01427: single-row subquery returns more than one row");
  }
}

TEST_F(SemanticsTest, MergeInsertsOnlySourceRowsWithoutMatchAndNextvalIsPerRow) {
  exec("INSERT INTO NEXOR_VEN__ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO) VALUES (1, 5), (2, 5), (3, 5)");
  exec("INSERT INTO NEXOR_VEN__PEDIDO_DISTRIBUICAO_REDE VALUES (100, 1, NULL, NULL)");
  std::vector<BoundValue> binds = {{"SEQUENCIAL_PEDIDO", FieldType::Float, "5"}};
  run("MERGE INTO NEXOR_VEN.PEDIDO_DISTRIBUICAO_REDE PDR USING (SELECT IP.SEQUENCIAL_ITEM_PEDIDO FROM "
      "NEXOR_VEN.ITEM_PEDIDO IP WHERE IP.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO) IT ON (PDR.SEQUENCIAL_ITEM_PEDIDO = "
      "IT.SEQUENCIAL_ITEM_PEDIDO) WHEN NOT MATCHED THEN INSERT (ID_PEDIDO_DISTRIBUICAO_REDE, SEQUENCIAL_ITEM_PEDIDO) "
      "VALUES (NEXOR_VEN.SQ_PEDIDO_DISTRIBUICAO_REDE.NEXTVAL, IT.SEQUENCIAL_ITEM_PEDIDO)",
      binds);
  Rows rows = run("SELECT SEQUENCIAL_ITEM_PEDIDO FROM NEXOR_VEN.PEDIDO_DISTRIBUICAO_REDE ORDER BY 1");
  EXPECT_EQ(rows, (Rows{"1", "2", "3"}));
  EXPECT_EQ(run("SELECT COUNT(DISTINCT ID_PEDIDO_DISTRIBUICAO_REDE) FROM NEXOR_VEN.PEDIDO_DISTRIBUICAO_REDE"),
            (Rows{"3"}));
}

TEST_F(SemanticsTest, AliasedDeleteAndUpdateWithQualifiedTargetsTouchTheRightRows) {
  exec("INSERT INTO NEXOR_VEN__ROMANEIO VALUES (1, NULL, 'TESTER'), (2, NULL, 'OUTRO'), (3, NULL, 'TESTER')");
  exec("INSERT INTO NEXOR_VEN__PEDIDO (SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO) VALUES (9, 3)");
  run("delete /*PRG# 0231*/ from nexor_ven.romaneio r where not exists (select 1 from nexor_ven.pedido where "
      "sequencial_romaneio = r.sequencial_romaneio) and usuario_visto = user");
  EXPECT_EQ(run("SELECT SEQUENCIAL_ROMANEIO FROM NEXOR_VEN.ROMANEIO ORDER BY 1"), (Rows{"2", "3"}));
  run("UPDATE NEXOR_VEN.ROMANEIO R SET R.CODIGO_OBJETO_CUSTO = 12 WHERE R.SEQUENCIAL_ROMANEIO = 3");
  EXPECT_EQ(run("SELECT CODIGO_OBJETO_CUSTO FROM NEXOR_VEN.ROMANEIO WHERE CODIGO_OBJETO_CUSTO IS NOT NULL"),
            (Rows{"12"}));
  run("DELETE NEXOR_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 2");
  EXPECT_EQ(run("SELECT COUNT(*) FROM NEXOR_VEN.ROMANEIO"), (Rows{"1"}));
}

}  // namespace
}  // namespace nexor::db::dialect::testing

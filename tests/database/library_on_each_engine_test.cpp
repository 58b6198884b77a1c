// The library fixture on each engine: what a test seeds through the embedded engine's own SQL and
// through Oracle SQL is what the code under test then reads on the engine under test, and what the
// test writes after that reaches the same engine.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/db/error.h"
#include "support/library_fixture.h"
#include "support/server_test_support.h"

namespace {

using nexor::db::DateTime;
using nexor::db::Value;

class LibraryOnEachEngine : public nexor::test::EmCadaMotor<nexor::test::LibraryFixture> {};

TEST_P(LibraryOnEachEngine, SeededRowsReachTheEngineUnderTestWithTheirTypes) {
  nativo("INSERT INTO NEXOR_FIS__EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO) VALUES (1, 'Frigorífico', x'00ff')");
  // A date written as the embedded engine keeps it, a day number.
  nativo(
      "INSERT INTO NEXOR_FIN__TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, VALOR, DATA_BAIXA) VALUES "
      "(7, '123', 10.1, 46000.5)");
  sql("INSERT INTO NEXOR_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, VALOR, DATA_VENCIMENTO) VALUES (8, 0.3, :D)",
      {{"D", Value(DateTime{45000}), nexor::db::FieldType::DateTime}});

  const auto titulos = conexao->execute(
      "SELECT SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, VALOR, DATA_BAIXA, DATA_VENCIMENTO FROM "
      "NEXOR_FIN.TITULO_RECEBER "
      "ORDER BY 1");
  ASSERT_EQ(titulos.rows.size(), 2u);
  EXPECT_EQ(titulos.rows[0][1].toText(), "123");
  EXPECT_DOUBLE_EQ(titulos.rows[0][2].toFloat(), 10.1);
  EXPECT_DOUBLE_EQ(titulos.rows[0][3].toDateTime().days, 46000.5);
  EXPECT_TRUE(titulos.rows[1][1].isNull());
  EXPECT_DOUBLE_EQ(titulos.rows[1][2].toFloat(), 0.3);
  EXPECT_DOUBLE_EQ(titulos.rows[1][4].toDateTime().days, 45000);
  const auto empresa = conexao->execute("SELECT RAZAO_SOCIAL, LOGOTIPO FROM NEXOR_FIS.EMPRESA");
  EXPECT_EQ(empresa.rows.at(0)[0].toText(), "Frigorífico");
  EXPECT_EQ(empresa.rows.at(0)[1].toBlob(), (nexor::db::Blob{0x00, 0xff}));
}

TEST_P(LibraryOnEachEngine, SequencesGoOnFromWhatTheSeedingDrew) {
  EXPECT_EQ(valor("SELECT NEXOR_FIN.SQ_CIDADE.NEXTVAL FROM DUAL").toInteger(), 1);
  EXPECT_EQ(valor("SELECT NEXOR_FIN.SQ_CIDADE.NEXTVAL FROM DUAL").toInteger(), 2);
  EXPECT_EQ(conexao->execute("SELECT NEXOR_FIN.SQ_CIDADE.NEXTVAL FROM DUAL").rows[0][0].toInteger(), 3);
}

TEST_P(LibraryOnEachEngine, WhatTheTestWritesOnceTheCodeRanReachesTheEngineUnderTest) {
  nativo("INSERT INTO NEXOR_FIS__EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Frigorífico'), (2, 'Outra')");
  EXPECT_EQ(conexao->execute("SELECT COUNT(*) FROM NEXOR_FIS.EMPRESA").rows[0][0].toInteger(), 2);
  nativo("UPDATE NEXOR_FIS__EMPRESA SET RAZAO_SOCIAL = 'Nova' WHERE CODIGO_EMPRESA = 2");
  sql("DELETE FROM NEXOR_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1");
  EXPECT_EQ(conta("NEXOR_FIS__EMPRESA"), 1);
  EXPECT_EQ(conexao->execute("SELECT RAZAO_SOCIAL FROM NEXOR_FIS.EMPRESA").rows.at(0)[0].toText(), "Nova");
}

// Two workstations: the other session reads the seeded rows and what the first one commits, and
// meets the row it holds as "resource busy".
class LibraryTwoSessions : public nexor::test::EmCadaMotor<nexor::test::LibraryFixture> {
 protected:
  std::string arquivoBanco() override { return pasta.filePath("nexor.db").toStdString(); }
  QTemporaryDir pasta;
};

TEST_P(LibraryTwoSessions, AnotherSessionSeesTheSeedAndWhatTheFirstCommits) {
  nativo("INSERT INTO NEXOR_FIS__EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Frigorífico')");
  auto outra = outraConexao();
  EXPECT_EQ(outra->execute("SELECT RAZAO_SOCIAL FROM NEXOR_FIS.EMPRESA").rows.at(0)[0].toText(), "Frigorífico");

  conexao->startTransaction();
  conexao->execute("UPDATE NEXOR_FIS.EMPRESA SET RAZAO_SOCIAL = 'Nova'");
  outra->startTransaction();
  try {
    outra->execute("UPDATE NEXOR_FIS.EMPRESA SET RAZAO_SOCIAL = 'Outra'");
    ADD_FAILURE() << "the row the first session holds was written";
  } catch (const nexor::db::Error& e) {
    EXPECT_EQ(e.code(), 54) << e.what();
  }
  outra->rollback();
  conexao->commit();
  EXPECT_EQ(outra->execute("SELECT RAZAO_SOCIAL FROM NEXOR_FIS.EMPRESA").rows.at(0)[0].toText(), "Nova");
}

// The server only: the embedded engine is the seed itself.
class LibraryOnTheServer : public LibraryOnEachEngine {};

TEST_P(LibraryOnTheServer, ASeededTableTheServerLacksIsNamed) {
  nativo("CREATE TABLE NEXOR__TESTE_LOCAL (N NUMBER)");
  nativo("INSERT INTO NEXOR__TESTE_LOCAL (N) VALUES (1)");
  try {
    semeia();
    ADD_FAILURE() << "rows of a table of the embedded engine only were dropped unseen";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("nexor.teste_local"), std::string::npos) << e.what();
  }
}

NEXOR_ON_EACH_ENGINE(LibraryOnEachEngine);
NEXOR_ON_EACH_ENGINE(LibraryTwoSessions);
INSTANTIATE_TEST_SUITE_P(Engines, LibraryOnTheServer, ::testing::Values("postgres"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

#pragma once
// The library loaded in the test program, a host session on an in-memory database with the few
// tables the helpers read, the Oracle dialect installed, and scripted answers for every message.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <optional>
#include <string>

#include "core/U_DataModule_Library.h"
#include "core/U_Library.h"
#include "database/schema_builder.h"
#include "platform/db/connection.h"
#include "platform/db/datetime.h"
#include "platform/db/server_clock.h"
#include "platform/db/sqlite/dialect/oracle_dialect.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "platform/db/sqlite/sqlite_engine.h"
#include "platform/ui/scripted.h"
#include "platform/ui/translation.h"

namespace core_testing {

inline QApplication& aplicacao() {
  static int argc = 1;
  static char nome[] = "test_core";
  static char* argv[] = {nome, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// The tables the helpers, the data module and the error form read, as the schema declares them.
inline const char* const kTabelas[] = {
    "CREATE TABLE NEXOR__NEXOR_SESSION (NAME VARCHAR2(100) NOT NULL, C_VALUE VARCHAR2(4000), N_VALUE NUMBER)",
    "CREATE TABLE NEXOR__CONFIG_NEXOR (GERAR_ROMANEIO_PEDIDO NUMBER(1), CALCULO_FATURAMENTO VARCHAR2(10))",
    "CREATE TABLE NEXOR__MENSAGEM_ERRO (CODIGO_ERRO NUMBER(5) NOT NULL, MENSAGEM VARCHAR2(4000) NOT NULL, "
    "CONSTRAINT PK_MENSAGEM_ERRO PRIMARY KEY (CODIGO_ERRO))",
    "INSERT INTO NEXOR__MENSAGEM_ERRO (CODIGO_ERRO, MENSAGEM) VALUES (1, 'Registro já cadastrado')",
    "CREATE TABLE NEXOR_FIS__EMPRESA (CODIGO_EMPRESA NUMBER(10) NOT NULL, RAZAO_SOCIAL VARCHAR2(100) NOT NULL, "
    "LOGOTIPO BLOB, RAMO_ATIVIDADE VARCHAR2(10), CONSTRAINT PK_EMPRESA PRIMARY KEY (CODIGO_EMPRESA))",
    "CREATE TABLE NEXOR_FIS__INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA NUMBER(10), DATA DATE, CHAVE VARCHAR2(60), "
    "ESPECIE VARCHAR2(60), DOCUMENTO VARCHAR2(60), DESCRICAO_ERRO VARCHAR2(4000))",
    "CREATE TABLE NEXOR_VEN__CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO NUMBER(10) NOT NULL, ATIVA NUMBER(1), "
    "CONSTRAINT PK_CATEGORIA_PEDIDO PRIMARY KEY (SEQUENCIAL_CATEGORIA_PEDIDO))",
    "CREATE TABLE NEXOR_VEN__ENTIDADE (ID_ENTIDADE NUMBER(10) NOT NULL, CODIGO_ENTIDADE NUMBER(10), "
    "NOME VARCHAR2(100), ATIVA NUMBER(1), LIMITE NUMBER(15,2), CADASTRO DATE, "
    "CONSTRAINT PK_ENTIDADE PRIMARY KEY (ID_ENTIDADE))",
};

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    aplicacao();
    nexor::db::dialect::installOracleDialect();
    nexor::db::ServerClock::setFixed(agora);
    DefineRelogioLocal([this] { return agora; });
    conexao = nexor::db::sqlite::SqliteConnection::open(":memory:");
    conexao->session().user = "VENDAS";
    conexao->session().uid = 42;
    if (esquemaCompleto()) {
      nexor::database::createSchema(*conexao);
    } else {
      for (const char* ddl : kTabelas) conexao->executeNative(ddl);
    }
    IniciaBiblioteca();
  }

  void TearDown() override {
    LibExit();
    DefineRelogioLocal({});
    nexor::db::ServerClock::setFixed(std::nullopt);
  }

  // Tests that open screens need every table those screens read.
  virtual bool esquemaCompleto() const { return false; }

  // The session rows and the library on the host's connection, as the host does.
  void sincroniza() { DBSync(nullptr, conexao.get(), nullptr); }

  nexor::db::Result sql(const std::string& texto, const nexor::db::BindList& binds = {}) {
    return conexao->execute(texto, binds);
  }
  static int idioma() { return static_cast<int>(nexor::ui::LanguageDispatcher::instance().language()); }
  long long conta(const std::string& tabela) {
    return conexao->executeNative("SELECT COUNT(*) FROM " + tabela).rows[0][0].toInteger();
  }

  // 16/12/2024 10:30:00, a whole second as SYSDATE holds it.
  nexor::db::DateTime agora = nexor::db::encodeDateTime({2024, 12, 16, 10, 30, 0, 0});
  std::shared_ptr<nexor::db::sqlite::SqliteConnection> conexao;
  nexor::ui::ScriptedAnswerer respostas{[](const std::string& falha) { ADD_FAILURE() << falha; }};
};

}  // namespace core_testing

/*
 * Checks that createSchema builds, from nothing, an in-memory SQLite database holding every table,
 * view and sequence under its mapped Oracle name. It also checks the Oracle column types the
 * catalog reports, that constraints are named, that violations are reported, the defaults, a
 * cascade, two views and the indexes the stock queries use. Each test gets a fresh database from
 * SetUp, with the session user "TESTE". The helpers run native SQL, so statements use the
 * double-underscore names (NEXOR_VEN__PEDIDO), while the catalog and ora_nextval take the dotted
 * Oracle names. TearDown undoes the fixed server clock that one test sets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/schema_builder.h"
#include "platform/db/error.h"
#include "platform/db/server_clock.h"
#include "platform/db/sqlite/object_names.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "platform/db/sqlite/sqlite_engine.h"

using namespace nexor;
using db::sqlite::mappedName;

namespace {

// Fixture shared by every test here; no state survives from one test to the next because each
// SetUp opens a new ":memory:" database.
class SchemaTest : public ::testing::Test {
 protected:
  // The user "TESTE" becomes the session user that the creation defaults record and that the
  // permitted-companies view filters on. The ASSERT stops the test before createSchema if the
  // opened connection is not a SqliteConnection.
  void SetUp() override {
    connection = std::dynamic_pointer_cast<db::sqlite::SqliteConnection>(db::sqlite::openTrusted(":memory:", "TESTE"));
    ASSERT_TRUE(connection);
    database::createSchema(*connection);
  }
  // ServerClock::setFixed is called statically, so a time fixed by one test would stay in force
  // for later tests unless it is cleared here.
  void TearDown() override { db::ServerClock::setFixed(std::nullopt); }

  // Runs the text as SQLite sees it, with native table names; a failing statement throws
  // db::Error, which the violation test catches.
  db::Result sql(const std::string& text, const db::BindList& binds = {}) {
    return connection->executeNative(text, binds);
  }
  // Returns the first column of the first row, or an empty Value when the query yields no rows, so
  // callers never index an empty result.
  db::Value scalar(const std::string& text) {
    auto result = sql(text);
    if (result.rows.empty()) return {};
    return result.rows[0][0];
  }
  // The table name is pasted into the text, so callers pass the native double-underscore name;
  // COUNT(*) always yields one row, so scalar never falls back to the empty Value here.
  std::int64_t count(const std::string& table) { return scalar("SELECT COUNT(*) FROM " + table).toInteger(); }

  // Set afresh by each SetUp and used by every helper and test.
  std::shared_ptr<db::sqlite::SqliteConnection> connection;
};

// Every table and view the system names, by its Oracle name.
const std::vector<std::string> kInventoryTables = {
    "NEXOR.NEXOR_SESSION",
    "NEXOR.CONFIG_NEXOR",
    "NEXOR.CLAUSULA_IN",
    "NEXOR.PREFERENCIA_USUARIO",
    "NEXOR.CACHE_CADASTRO",
    "NEXOR.LOG_NEXOR",
    "NEXOR_VEN.PEDIDO",
    "NEXOR_VEN.ITEM_PEDIDO",
    "NEXOR_VEN.PRODUTO",
    "NEXOR_VEN.ENTIDADE",
    "NEXOR_VEN.PARAMETROS",
    "NEXOR_VEN.CATEGORIA_PEDIDO",
    "NEXOR_VEN.CATEGORIA_PEDIDO_EMPRESA",
    "NEXOR_VEN.CATEGORIA_PEDIDO_REPRESENTANTE",
    "NEXOR_VEN.CATEGORIA_PEDIDO_CLIENTE",
    "NEXOR_VEN.TABELA_PRECO",
    "NEXOR_VEN.TIPO_TABELA",
    "NEXOR_VEN.TABELA_PRECO_CONDICAO",
    "NEXOR_VEN.TABELA_PRECO_REPRESENTANTE",
    "NEXOR_VEN.ITEM_PRECO",
    "NEXOR_VEN.OCORRENCIA_TABELA_PRECO",
    "NEXOR_VEN.CONDICAO_PAGAMENTO",
    "NEXOR_VEN.PARCELA_CONDICAO",
    "NEXOR_VEN.CONDICAO_DESCONTO",
    "NEXOR_VEN.EQUIPE_VENDA",
    "NEXOR_VEN.EQUIPE_VENDA_USUARIO",
    "NEXOR_VEN.EQUIPE_VENDA_MEMBRO",
    "NEXOR_VEN.SECAO_COMERCIAL",
    "NEXOR_VEN.SECAO_COMERCIAL_CLIENTE",
    "NEXOR_VEN.PORTO",
    "NEXOR_VEN.ROMANEIO",
    "NEXOR_VEN.ITEM_ROMANEIO",
    "NEXOR_VEN.CONTAINER",
    "NEXOR_VEN.MOTIVO_CANCELAMENTO",
    "NEXOR_VEN.OCORRENCIA_PEDIDO",
    "NEXOR_VEN.PARAMETROS_EXCECAO_AGENTE_CAN",
    "NEXOR_VEN.RETORNO_ROTEIRIZADOR_PEDIDO",
    "NEXOR_VEN.PEDIDO_INTEGRACAO",
    "NEXOR_VEN.BOLETIM_OCORRENCIA_DEV",
    "NEXOR_VEN.BOLETIM_PEDIDO_REFATURADO",
    "NEXOR_VEN.MOTIVO_DEVOLUCAO_VENDA",
    "NEXOR_VEN.CONTROLE_PEDIDO_ENTREGAS",
    "NEXOR_VEN.DEVOLUCAO_PEDIDO",
    "NEXOR_VEN.DEVOLUCAO_PEDIDO_REFATURADO",
    "NEXOR_VEN.HISTORICO_TRANSACAO_CARTAO",
    "NEXOR_VEN.MOTIVO_AUTORIZACAO_PAGAMENTO",
    "NEXOR_VEN.HISTORICO_LIMITE_CREDITO_RPL",
    "NEXOR_VEN.PERMISSAO_ANALISE_CREDITO",
    "NEXOR_VEN.PEDIDO_DISTRIBUICAO_REDE",
    "NEXOR_VEN.DISTRIBUICAO_PEDIDO",
    "NEXOR_VEN.ITEM_DISTRIBUICAO_PEDIDO",
    "NEXOR_VEN.LIBERACAO_PRECO",
    "NEXOR_VEN.LIBERACAO_PRECO_PRODUTO",
    "NEXOR_VEN.FAIXA_LIBERACAO_PRECO",
    "NEXOR_VEN.FAIXA_LIBERACAO_PRECO_USER",
    "NEXOR_VEN.ITEM_PEDIDO_LOTE",
    "NEXOR_VEN.ITEM_PEDIDO_EXPORTACAO",
    "NEXOR_VEN.ITEM_GRUPO_ICMS",
    "NEXOR_VEN.COMPOSICAO",
    "NEXOR_VEN.LINHA",
    "NEXOR_VEN.LINHA_REPRESENTANTE",
    "NEXOR_VEN.CAMPANHA_FIFO",
    "NEXOR_VEN.CAMPANHA_FIFO_ITEM",
    "NEXOR_VEN.CAMPANHA_FIFO_REPRESENTANTE",
    "NEXOR_VEN.CAMPANHA_FIFO_TABELA_PRECO",
    "NEXOR_VEN.CRITERIO_EXPEDICAO",
    "NEXOR_VEN.ITEM_RESERVA_CAIXA",
    "NEXOR_VEN.ITEM_RESERVA_PALLET",
    "NEXOR_VEN.LOTE_SEPARACAO_OCORRENCIA",
    "NEXOR_VEN.ORDEM_VENDA",
    "NEXOR_VEN.ORDEM_VENDA_ITEM",
    "NEXOR_VEN.USUARIO_FORMA_EXPEDICAO",
    "NEXOR_VEN.ESTOQUE_RESERVADO",
    "NEXOR_VEN.DISPONIBILIDADE_VENDA",
    "NEXOR_VEN.DISPONIBILIDADE_PRODUTO",
    "NEXOR_VEN.DISPONIBILIDADE_REGIAO",
    "NEXOR_VEN.DISPONIBILIDADE_SETOR",
    "NEXOR_VEN.DISPONIBILIDADE_EQUIPE_VENDA",
    "NEXOR_VEN.DISPONIBILIDADE_VENDIDA",
    "NEXOR_FIN.CLIENTE",
    "NEXOR_FIN.REPRESENTANTE",
    "NEXOR_FIN.TIPO_COMISSAO",
    "NEXOR_FIN.CIDADE",
    "NEXOR_FIN.CEP",
    "NEXOR_FIN.REGIAO_VENDA",
    "NEXOR_FIN.SETOR_VENDA",
    "NEXOR_FIN.REGIAO_USUARIO",
    "NEXOR_FIN.REGIAO_REPRESENTANTE",
    "NEXOR_FIN.REGIAO_ESPECIE_COBRANCA",
    "NEXOR_FIN.CLIENTE_REPRESENTANTE",
    "NEXOR_FIN.CLIENTE_TABELA_PRECO",
    "NEXOR_FIN.SITUACAO_CLIENTE",
    "NEXOR_FIN.CONDICAO_SITUACAO",
    "NEXOR_FIN.ESPECIE_COBRANCA",
    "NEXOR_FIN.ESPECIE_COBRANCA_CLIENTE",
    "NEXOR_FIN.ESPECIE_COBRANCA_REPRES",
    "NEXOR_FIN.INDICE",
    "NEXOR_FIN.OCORRENCIA_CLIENTE",
    "NEXOR_FIN.HISTORICO_BLOQUEIO_CLIENTE",
    "NEXOR_FIN.LIMITE_SOLICITACAO",
    "NEXOR_FIN.LOCAL_ENTREGA",
    "NEXOR_FIN.TIPO_ANALISE_CREDITO",
    "NEXOR_FIN.TITULO_RECEBER",
    "NEXOR_FIN.RELACIONAMENTO_TITULO_RECEBER",
    "NEXOR_FIN.CHEQUE_PRE",
    "NEXOR_FIN.MOVIMENTO_CHEQUE_PRE",
    "NEXOR_FIN.MOTIVO_DEVOLUCAO",
    "NEXOR_FIN.CONTA_CORRENTE_AGENTE",
    "NEXOR_FIN.ESPECIE_COMISSAO",
    "NEXOR_MAT.INTEGRACAO_API",
    "NEXOR_MAT.INTEGRACAO_RECURSO",
    "NEXOR_MAT.INTEGRACAO_LOG",
    "NEXOR_MAT.NOTA_SAIDA",
    "NEXOR_MAT.NOTA_ENTRADA",
    "NEXOR_MAT.CATEGORIA_NOTA_ENTRADA",
    "NEXOR_MAT.ITEM_ENTRADA",
    "NEXOR_MAT.ITEM_NOTA_EXPORTACAO",
    "NEXOR_MAT.ITEM_NOTA_SERVICO",
    "NEXOR_MAT.FORNECEDOR",
    "NEXOR_MAT.ESTADO",
    "NEXOR_MAT.INUTILIZACAO_NFE",
    "NEXOR_MAT.ALMOXARIFADO",
    "NEXOR_MAT.MATERIAL",
    "NEXOR_MAT.FAMILIA",
    "NEXOR_MAT.UNIDADE_MEDIDA",
    "NEXOR_MAT.CONVERSAO_UNIDADE",
    "NEXOR_MAT.HISTORICO_BLOQUEIO_MATERIAL",
    "NEXOR_MAT.ENDERECO_ALMOXARIFADO",
    "NEXOR_MAT.CAMARA",
    "NEXOR_RH.FUNCIONARIO",
    "NEXOR_FIS.EMPRESA",
    "NEXOR_FIS.INCONSISTENCIA_CONTABILIZACAO",
    "NEXOR_FIS.MODALIDADE_FRETE_NFE",
    "NEXOR_FIS.MODELO_DOCUMENTO_EFD",
    "NEXOR_NFE.PARAMETROS",
    "NEXOR_NFE.NOTA_FISCAL",
    "NEXOR_PCP.ORDEM_TRANSFERENCIA",
    "NEXOR_PCP.LOTE_ENTRADA",
    "NEXOR_PCP.PALLET",
    "NEXOR_PEC.DESTINO_ABATE",
    "DBA_JOBS",
};

// Views are checked both by their type in sqlite_master and by running them once, since a broken
// view only fails when queried.
const std::vector<std::string> kInventoryViews = {"NEXOR.EMPRESAS_PERMITIDAS", "NEXOR_VEN.V_ENTIDADE",
                                                  "NEXOR_VEN.V_TABELA_PRECO_VARIACAO", "NEXOR_MAT.V_ALMOXARIFADO"};

// Each of these should exist in the catalog and draw 1 on its first use in a new database.
const std::vector<std::string> kSequences = {"NEXOR.SQ_PREFERENCIA_USUARIO",
                                             "NEXOR_FIN.SQ_CIDADE",
                                             "NEXOR_FIN.SQ_OCORRENCIA_CLIENTE",
                                             "NEXOR_FIN.SQ_HISTORICO_BLOQUEIO_CLIENTE",
                                             "NEXOR_FIN.SQ_LIMITE_SOLICITACAO",
                                             "NEXOR_MAT.SQ_INTEGRACAO_LOG",
                                             "NEXOR_MAT.SQ_INUTILIZACAO_NFE",
                                             "NEXOR_VEN.SQ_PEDIDO",
                                             "NEXOR_VEN.SQ_ITEM_PEDIDO",
                                             "NEXOR_VEN.SQ_OCORRENCIA_PEDIDO",
                                             "NEXOR_VEN.SQ_PEDIDO_DISTRIBUICAO_REDE",
                                             "NEXOR_VEN.SQ_HISTORICO_TRANSACAO_CARTAO",
                                             "NEXOR_VEN.SQ_LIBERACAO_PRECO",
                                             "NEXOR_VEN.SQ_LIBERACAO_PRECO_PRODUTO",
                                             "NEXOR_VEN.SQ_CRITERIO_EXPEDICAO",
                                             "NEXOR_VEN.SQ_ITEM_PEDIDO_EXPORTACAO",
                                             "NEXOR_VEN.SQ_ROMANEIO",
                                             "NEXOR_VEN.SQ_BOLETIM_PEDIDO_REFATURADO"};

// Building from nothing must land directly on the latest version, not on an earlier one waiting
// for an upgrade.
TEST_F(SchemaTest, CreatesEveryTableViewAndSequenceFromNothing) {
  EXPECT_EQ(database::schemaVersion(*connection), database::latestSchemaVersion());
  // Gives "missing" for an absent object so the failure message shows a readable value instead of
  // reading a row that is not there.
  auto kindOf = [&](const std::string& oracle) {
    auto result = sql("SELECT type FROM sqlite_master WHERE name = :N", {{"N", db::Value(mappedName(oracle))}});
    return result.rows.empty() ? std::string("missing") : result.rows[0][0].toText();
  };
  for (const auto& name : kInventoryTables) EXPECT_EQ(kindOf(name), "table") << name;
  for (const auto& name : kInventoryViews) {
    EXPECT_EQ(kindOf(name), "view") << name;
    // SQLite checks a view's text only when it runs.
    EXPECT_NO_THROW(sql("SELECT * FROM " + mappedName(name) + " LIMIT 0")) << name;
  }
  // Sequences are not objects in sqlite_master; they are found through the catalog, and
  // ora_nextval takes the Oracle name, not the mapped one.
  for (const auto& name : kSequences) {
    EXPECT_TRUE(connection->catalog().hasSequence(name)) << name;
    EXPECT_EQ(scalar("SELECT ora_nextval('" + name + "')").toInteger(), 1) << name;
  }
}

// Each case pairs the declared Oracle type kept in the catalog with the engine type derived from
// it. Every NUMBER reads as Float, whatever its precision or scale. VARCHAR2 and CHAR give their
// length as size, and CLOB, BLOB, DATE and NUMBER give size 0. The last case shows that a view's
// columns carry types as well.
TEST_F(SchemaTest, ColumnsCarryTheirOracleTypesAndTheEngineReadsThem) {
  struct Case {
    const char* table;
    const char* column;
    const char* declared;
    db::FieldType type;
    int size;
    bool notNull;
  };
  using db::FieldType;
  const Case cases[] = {
      {"NEXOR_VEN.PEDIDO", "SEQUENCIAL_PEDIDO", "NUMBER(10)", FieldType::Float, 0, true},
      {"NEXOR_VEN.PEDIDO", "PEDIDO_CLIENTE", "VARCHAR2(15)", FieldType::Text, 15, false},
      {"NEXOR_VEN.PEDIDO", "DATA_ENTREGA", "DATE", FieldType::DateTime, 0, false},
      {"NEXOR_VEN.PEDIDO", "DESCONTO_PROMOCIONAL", "NUMBER(12,6)", FieldType::Float, 0, false},
      {"NEXOR_VEN.PEDIDO", "VALOR_FRETE", "NUMBER(15,2)", FieldType::Float, 0, false},
      {"NEXOR_VEN.ITEM_PEDIDO", "QUANTIDADE", "NUMBER(15,3)", FieldType::Float, 0, false},
      {"NEXOR_VEN.ITEM_PEDIDO", "QUANTIDADE_EXPEDIDO", "NUMBER(15)", FieldType::Float, 0, false},
      {"NEXOR_VEN.ITEM_PEDIDO", "VALOR_UNITARIO", "NUMBER(15,4)", FieldType::Float, 0, false},
      {"NEXOR_VEN.ITEM_PEDIDO", "JUSTIFICATIVA_CORTE", "VARCHAR2(100)", FieldType::Text, 100, false},
      {"NEXOR_VEN.CATEGORIA_PEDIDO_CLIENTE", "DEFAULT", "NUMBER(1)", FieldType::Float, 0, false},
      {"NEXOR_VEN.CRITERIO_EXPEDICAO", "CRITERIO", "CHAR(1)", FieldType::Text, 1, false},
      {"NEXOR.PREFERENCIA_USUARIO", "PREFERENCIA", "BLOB", FieldType::Blob, 0, false},
      {"NEXOR.LOG_NEXOR", "ACTION", "VARCHAR2(100)", FieldType::Text, 100, false},
      {"NEXOR.CACHE_CADASTRO", "XML", "VARCHAR2(4000)", FieldType::Text, 4000, false},
      {"NEXOR_FIN.OCORRENCIA_CLIENTE", "ARQUIVO", "CLOB", FieldType::Text, 0, false},
      {"NEXOR_FIN.CLIENTE", "NOME_FANTAZIA", "VARCHAR2(100)", FieldType::Text, 100, false},
      {"NEXOR_MAT.ITEM_ENTRADA", "CODIGO_NATUREZA_OPERACAO", "NUMBER(6,2)", FieldType::Float, 0, false},
      {"NEXOR_MAT.INTEGRACAO_API", "ID_INTEGRACAO_API", "NUMBER(10)", FieldType::Float, 0, true},
      {"NEXOR_RH.FUNCIONARIO", "USERNAME", "VARCHAR2(30)", FieldType::Text, 30, true},
      {"NEXOR_FIS.EMPRESA", "LOGOTIPO", "BLOB", FieldType::Blob, 0, false},
      {"DBA_JOBS", "LAST_DATE", "DATE", FieldType::DateTime, 0, false},
      {"NEXOR_VEN.V_TABELA_PRECO_VARIACAO", "VARIACAO_UNIDADE_VENDIDA", "NUMBER(1)", FieldType::Float, 0, false},
  };
  // SCOPED_TRACE labels any failure with the table and column. An ASSERT here ends the whole test
  // at the first missing object or column.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.table) + "." + c.column);
    const auto* object = connection->catalog().find(c.table);
    ASSERT_NE(object, nullptr);
    const auto* column = object->column(c.column);
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->declaredType, c.declared);
    EXPECT_EQ(column->type, c.type);
    EXPECT_EQ(column->size, c.size);
    EXPECT_EQ(column->notNull, c.notNull);
  }
}

// Walks every object in the catalog and requires each of its constraints to carry a name.
TEST_F(SchemaTest, EveryKeyAndUniqueConstraintHasAName) {
  // Error texts quote the constraint: an unnamed one would leave them without it.
  int constraints = 0;
  for (const auto& name : connection->catalog().objectNames()) {
    const auto* object = connection->catalog().find(name);
    ASSERT_NE(object, nullptr) << name;
    for (const auto& constraint : object->constraints) {
      EXPECT_FALSE(constraint.name.empty()) << name;
      ++constraints;
    }
  }
  // The lower bound keeps the test from passing with nothing checked if the catalog came back
  // without constraints.
  EXPECT_GT(constraints, 140);
}

TEST_F(SchemaTest, NumberColumnsStoreTextAsNumbersAndTextColumnsKeepIt) {
  // Keys bound as text (ID_INTEGRACAO_API) must still compare as numbers; codes typed as text
  // (NUMERO_TABELA) keep their leading zeros.
  sql("INSERT INTO NEXOR_MAT__INTEGRACAO_API (ID_INTEGRACAO_API, NOME) VALUES ('7', 'Checkout')");
  // Both values are bound as quoted text: '3' and '7' go into NUMBER keys, '007' into a text code.
  sql("INSERT INTO NEXOR_VEN__TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA) VALUES ('3', '007')");
  // typeof reports integer, so the NUMBER column stored '7' as a number, and the next lookup with
  // the numeric literal 7 finds the row.
  EXPECT_EQ(scalar("SELECT typeof(ID_INTEGRACAO_API) FROM NEXOR_MAT__INTEGRACAO_API"), db::Value("integer"));
  EXPECT_EQ(scalar("SELECT NOME FROM NEXOR_MAT__INTEGRACAO_API WHERE ID_INTEGRACAO_API = 7"), db::Value("Checkout"));
  // Concatenating typeof with the value shows both that the column kept text and that the leading
  // zeros survived.
  EXPECT_EQ(scalar("SELECT typeof(NUMERO_TABELA) || ':' || NUMERO_TABELA FROM NEXOR_VEN__TABELA_PRECO"),
            db::Value("text:007"));
}

// The seed rows give each case something to clash with. Order 1 is the duplicate key and the
// parent of the card history row. Product code '100' and the TESTE/F preference are the unique
// values to repeat. The void record takes order 1 for itself.
TEST_F(SchemaTest, ConstraintViolationsFailInOracleFormNamingTheConstraintAndChangeNothing) {
  sql("INSERT INTO NEXOR_VEN__PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO) "
      "VALUES (1, '1', 1, 'A')");
  sql("INSERT INTO NEXOR_VEN__HISTORICO_TRANSACAO_CARTAO (ID_HISTORICO_TRANSACAO_CARTAO, SEQUENCIAL_PEDIDO) "
      "VALUES (1, 1)");
  sql("INSERT INTO NEXOR_VEN__PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO) VALUES (1, '100')");
  sql("INSERT INTO NEXOR__PREFERENCIA_USUARIO (ID_PREFERENCIA_USUARIO, USERNAME, FORM) VALUES (1, 'TESTE', 'F')");
  sql("INSERT INTO NEXOR_MAT__INUTILIZACAO_NFE (ID_INUTILIZACAO_NFE, SEQUENCIAL_PEDIDO) VALUES (1, 1)");
  struct Case {
    const char* statement;
    const char* table;
    int code;
    const char* message;
  };
  // One case each for the primary key, three unique keys, NOT NULL (SITUACAO left out), a missing
  // parent (order 99) and a delete blocked by a child row. The expected text names the constraint
  // in dotted Oracle form even though the statement uses native names.
  const Case cases[] = {
      {"INSERT INTO NEXOR_VEN__PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO) "
       "VALUES (1, '1', 2, 'A')",
       "NEXOR_VEN__PEDIDO", 1, "ORA-00001: unique constraint (NEXOR_VEN.PK_PEDIDO) violated"},
      {"INSERT INTO NEXOR_VEN__PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO) VALUES (2, '100')", "NEXOR_VEN__PRODUTO", 1,
       "ORA-00001: unique constraint (NEXOR_VEN.UK_PRODUTO_CODIGO) violated"},
      {"INSERT INTO NEXOR__PREFERENCIA_USUARIO (ID_PREFERENCIA_USUARIO, USERNAME, FORM) VALUES (2, 'TESTE', 'F')",
       "NEXOR__PREFERENCIA_USUARIO", 1, "ORA-00001: unique constraint (NEXOR.UK_PREFERENCIA_USUARIO) violated"},
      {"INSERT INTO NEXOR_MAT__INUTILIZACAO_NFE (ID_INUTILIZACAO_NFE, SEQUENCIAL_PEDIDO) VALUES (2, 1)",
       "NEXOR_MAT__INUTILIZACAO_NFE", 1,
       "ORA-00001: unique constraint (NEXOR_MAT.UK_INUTILIZACAO_NFE_PEDIDO) violated"},
      {"INSERT INTO NEXOR_VEN__PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA) VALUES (2, '2', 1)",
       "NEXOR_VEN__PEDIDO", 1400, "ORA-01400: cannot insert NULL into (\"NEXOR_VEN\".\"PEDIDO\".\"SITUACAO\")"},
      {"INSERT INTO NEXOR_VEN__ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO) "
       "VALUES (1, 99, 1)",
       "NEXOR_VEN__ITEM_PEDIDO", 2291,
       "ORA-02291: integrity constraint (NEXOR_VEN.FK_ITEM_PEDIDO_PEDIDO) violated - parent key not found"},
      {"DELETE FROM NEXOR_VEN__PEDIDO WHERE SEQUENCIAL_PEDIDO = 1", "NEXOR_VEN__PEDIDO", 2292,
       "ORA-02292: integrity constraint (NEXOR_VEN.FK_HISTORICO_TRANSACAO_PEDIDO) violated - child record found"},
  };
  // The statement must throw db::Error with the ORA number as its code and the full message. The
  // row count taken before it must still hold afterwards, so a failing statement leaves no partial
  // change behind. ADD_FAILURE marks a statement that ran without error.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statement);
    auto before = count(c.table);
    try {
      sql(c.statement);
      ADD_FAILURE() << "no error";
    } catch (const db::Error& error) {
      EXPECT_EQ(error.code(), c.code);
      EXPECT_EQ(error.message(), c.message);
    }
    EXPECT_EQ(count(c.table), before);
  }
}

// Fixing the clock lets the DATE defaults be compared exactly with now.days instead of within a
// time window.
TEST_F(SchemaTest, DefaultsFillWhatTheInsertsLeaveOut) {
  const db::DateTime now{45366.5};
  db::ServerClock::setFixed(now);
  // The insert leaves DATA out, so the default fills it from the server clock.
  sql("INSERT INTO NEXOR__CACHE_CADASTRO (CNPJ, UF, XML) VALUES ('123', 'SP', '<r/>')");
  EXPECT_EQ(scalar("SELECT DATA FROM NEXOR__CACHE_CADASTRO").toFloat(), now.days);

  // On insert the order records its creator (the session user "TESTE") and the fixed time, while
  // both alteration columns stay null until an update.
  sql("INSERT INTO NEXOR_VEN__PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO) "
      "VALUES (1, '1', 1, 'A')");
  auto order = sql("SELECT USUARIO_CRIACAO, DATA_CRIACAO, USUARIO_ALTERACAO, DATA_ALTERACAO FROM NEXOR_VEN__PEDIDO");
  EXPECT_EQ(order.rows[0][0], db::Value("TESTE"));
  EXPECT_EQ(order.rows[0][1].toFloat(), now.days);
  EXPECT_TRUE(order.rows[0][2].isNull());
  EXPECT_TRUE(order.rows[0][3].isNull());

  // The reservations' inserts name no key: the database draws it.
  for (int i = 0; i < 2; ++i) {
    sql("INSERT INTO NEXOR_VEN__ITEM_RESERVA_CAIXA (SEQUENCIAL_ITEM_PEDIDO, ID_LOTE_ENTRADA) VALUES (10, 20)");
    sql("INSERT INTO NEXOR_VEN__ITEM_RESERVA_PALLET (SEQUENCIAL_ITEM_PEDIDO, ID_PALLET) VALUES (10, 30)");
  }
  // Each table draws its own keys, so two inserts give 1 then 2 in both, whatever the other table
  // drew.
  EXPECT_EQ(scalar("SELECT group_concat(ID_ITEM_RESERVA_CAIXA) FROM NEXOR_VEN__ITEM_RESERVA_CAIXA"), db::Value("1,2"));
  EXPECT_EQ(scalar("SELECT group_concat(ID_ITEM_RESERVA_PALLET) FROM NEXOR_VEN__ITEM_RESERVA_PALLET"),
            db::Value("1,2"));

  // The freight mode that the insert leaves out comes back as the text "0".
  sql("INSERT INTO NEXOR_VEN__ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA) VALUES (1, 1)");
  EXPECT_EQ(scalar("SELECT CODIGO_MODALIDADE_FRETE FROM NEXOR_VEN__ROMANEIO"), db::Value("0"));
}

// Items 1 and 2 of order 1 each get a distribution row keyed by the item number, so both rows
// depend on one delete.
TEST_F(SchemaTest, DeletingAnItemTakesItsDistributionRowWithIt) {
  sql("INSERT INTO NEXOR_VEN__PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO) "
      "VALUES (1, '1', 1, 'A')");
  for (int item : {1, 2}) {
    sql("INSERT INTO NEXOR_VEN__ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO) "
        "VALUES (" +
        std::to_string(item) + ", 1, 1)");
    sql("INSERT INTO NEXOR_VEN__PEDIDO_DISTRIBUICAO_REDE (ID_PEDIDO_DISTRIBUICAO_REDE, SEQUENCIAL_ITEM_PEDIDO) "
        "VALUES (" +
        std::to_string(item) + ", " + std::to_string(item) + ")");
  }
  // The items of an order are deleted in one statement, slots or not.
  sql("DELETE FROM NEXOR_VEN__ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 1");
  // No distribution row may outlive its item after the single DELETE.
  EXPECT_EQ(count("NEXOR_VEN__PEDIDO_DISTRIBUICAO_REDE"), 0);
}

// Price table 1 carries VARIACAO_UNIDADE_VENDIDA 1, which the view must pass on to each of its
// rows.
TEST_F(SchemaTest, PriceVariationViewGivesOneRowPerTableAndProduct) {
  sql("INSERT INTO NEXOR_VEN__TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, TIPO_PRECO, VARIACAO_UNIDADE_VENDIDA) "
      "VALUES (1, 'CO', 1)");
  // Product 1 has a price for every condition and one for condition 5; product 2 only the latter.
  sql("INSERT INTO NEXOR_VEN__ITEM_PRECO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, PRECO) VALUES (1, 1, 10)");
  sql("INSERT INTO NEXOR_VEN__ITEM_PRECO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, SEQUENCIAL_CONDICAO_PAGAMENTO, "
      "PRECO) VALUES (1, 1, 5, 11)");
  sql("INSERT INTO NEXOR_VEN__ITEM_PRECO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, SEQUENCIAL_CONDICAO_PAGAMENTO, "
      "PRECO) VALUES (1, 2, 5, 20)");
  auto rows = sql("SELECT SEQUENCIAL_PRODUTO, PRECO, VARIACAO_UNIDADE_VENDIDA FROM NEXOR_VEN__V_TABELA_PRECO_VARIACAO "
                  "ORDER BY SEQUENCIAL_PRODUTO")
                  .rows;
  // Three price rows must give two view rows, one per product; the ASSERT keeps the index reads
  // below from running on a shorter result.
  ASSERT_EQ(rows.size(), 2u);
  // Product 1 shows 10, the price without a condition, rather than 11, its condition 5 price.
  EXPECT_EQ(rows[0][1].toFloat(), 10);
  // Product 2 has only a condition 5 price, so that one is used.
  EXPECT_EQ(rows[1][1].toFloat(), 20);
  EXPECT_EQ(rows[1][2].toFloat(), 1);
}

// Companies 1 and 2 belong to TESTE, the user from SetUp, and company 3 to OUTRO.
TEST_F(SchemaTest, PermittedCompaniesAreTheSessionUsers) {
  sql("INSERT INTO NEXOR__EMPRESA_USUARIO (USERNAME, CODIGO_EMPRESA) VALUES ('TESTE', 1), ('TESTE', 2), ('OUTRO', 3)");
  // The inner ORDER BY fixes the order that group_concat joins the two codes in; the one-row query
  // below needs none.
  EXPECT_EQ(scalar("SELECT group_concat(CODIGO_EMPRESA) FROM (SELECT CODIGO_EMPRESA FROM NEXOR__EMPRESAS_PERMITIDAS "
                   "ORDER BY 1)"),
            db::Value("1,2"));
  // The session user is changed on the open connection, and the next query already sees only
  // OUTRO's company, so the view reads the user each time it runs.
  connection->session().user = "OUTRO";
  EXPECT_EQ(scalar("SELECT group_concat(CODIGO_EMPRESA) FROM NEXOR__EMPRESAS_PERMITIDAS"), db::Value("3"));
}

// Each lookup the stock screen makes must name its index in the query plan, so a dropped or
// renamed index fails here instead of only slowing the screen.
TEST_F(SchemaTest, StockScreenLookupsUseAnIndex) {
  struct Case {
    const char* query;
    const char* index;
  };
  const Case cases[] = {
      {"SELECT * FROM NEXOR_VEN__PRODUTO WHERE CODIGO_MATERIAL = 5", "NEXOR_VEN__IX_PRODUTO_MATERIAL"},
      {"SELECT * FROM NEXOR_VEN__PEDIDO WHERE CODIGO_EMPRESA = 1 AND DATA_ENTREGA BETWEEN 45000 AND 45010",
       "NEXOR_VEN__IX_PEDIDO_EMPRESA_ENTREGA"},
      {"SELECT * FROM NEXOR_VEN__ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 1", "NEXOR_VEN__IX_ITEM_PEDIDO_PEDIDO"},
      {"SELECT * FROM NEXOR_VEN__ITEM_PEDIDO WHERE SEQUENCIAL_PRODUTO = 1", "NEXOR_VEN__IX_ITEM_PEDIDO_PRODUTO"},
      {"SELECT * FROM NEXOR_MAT__SALDO WHERE CODIGO_ALMOXARIFADO = 1 AND CODIGO_MATERIAL = 5",
       "NEXOR_MAT__IX_SALDO_ALMOXARIFADO_MATERIAL"},
      {"SELECT * FROM NEXOR__CLAUSULA_IN WHERE CHAVE = 99", "NEXOR__IX_CLAUSULA_IN_CHAVE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    std::string plan;
    // The plan's detail text is the last column of each row; the rows are joined with line ends so
    // that a failure prints the whole plan.
    for (const auto& row : sql(std::string("EXPLAIN QUERY PLAN ") + c.query).rows) plan += row.back().toText() + "\n";
    EXPECT_NE(plan.find(c.index), std::string::npos) << plan;
  }
}

}  // namespace

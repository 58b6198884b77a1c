// Blocks in the system's own Oracle SQL, on a connection whose statements go through the Oracle
// rewriter and the dialect's functions: what the runner sends (variables as binds, column lookups,
// expressions through DUAL, savepoints) must be what the dialect accepts.

#include <gtest/gtest.h>

#include "platform/db/dialect/plsql/block_runner.h"
#include "platform/db/dialect/rewriter.h"
#include "platform/db/error.h"
#include "platform/db/routines.h"
#include "platform/db/sqlite/dialect/functions/oracle_functions.h"
#include "platform/db/sqlite/dialect/memory_catalog.h"
#include "platform/db/sqlite/dialect/oracle_dialect.h"
#include "platform/db/sqlite/dialect/sqlite_printer.h"
#include "platform/db/sqlite/sqlite_engine.h"
#include "platform/db/sqlite/statement_translator.h"

namespace nexor::db::dialect::testing {
namespace {

// The engine's bind list is turned into BindSpecs, and the Oracle text is rewritten through the
// Rewriter and its SQLite printer before the engine sees it.
class OracleTranslator : public sqlite::StatementTranslator {
 public:
  explicit OracleTranslator(const Catalog& catalog) : rewriter_(catalog, printer_) {}

  sqlite::TranslatedStatement translate(std::string_view text, const std::vector<sqlite::BindType>& binds) override {
    std::vector<BindSpec> specs;
    for (const auto& b : binds) specs.push_back({b.name, b.type});
    return engineStatement(rewriter_.rewrite(text, specs));
  }

 private:
  // printer_ must stay declared before rewriter_: members are built in declaration order, and
  // rewriter_ is constructed with printer_.
  SqlitePrinter printer_;
  Rewriter rewriter_;
};

class OracleBlockTest : public ::testing::Test {
 protected:
  static MemoryCatalog& catalog() {
    // The catalog is built once and shared by every test and translator. It names the Oracle
    // tables, and SetUp creates them natively under the names with the schema dot turned into a
    // double underscore, such as NEXOR__CACHE_CADASTRO.
    static MemoryCatalog c = [] {
      using C = MemoryCatalog::ColumnSpec;
      MemoryCatalog m;
      m.addTable("NEXOR.CACHE_CADASTRO",
                 {C{"CNPJ", "VARCHAR2(14)"}, C{"UF", "VARCHAR2(2)"}, C{"XML", "CLOB"}, C{"DATA", "DATE"}});
      m.addTable("NEXOR_FIS.INCONSISTENCIA_CONTABILIZACAO", {C{"ID", "NUMBER(10)"}});
      m.addTable("NEXOR_VEN.PEDIDO", {C{"SEQUENCIAL_PEDIDO", "NUMBER(10)"}, C{"SITUACAO", "VARCHAR2(1)"},
                                      C{"ORDEM_CARREGAMENTO", "NUMBER(5)"}, C{"SEQUENCIAL_ROMANEIO", "NUMBER(10)"}});
      m.addTable("DBA_JOBS", {C{"JOB", "NUMBER"}, C{"WHAT", "VARCHAR2(4000)"}, C{"LAST_DATE", "DATE"}});
      return m;
    }();
    return c;
  }

  // Holds the JOB argument of each SYS.DBMS_IJOB.RUN call, in call order.
  static std::vector<Value>& jobRuns() {
    static std::vector<Value> runs;
    return runs;
  }

  void SetUp() override {
    // All three hooks are set before openTrusted. TearDown resets the translator factory and the
    // setup hook only after the connection is dropped.
    sqlite::setBlockRunner(runBlock);
    sqlite::setTranslatorFactory([](const sqlite::Catalog&) -> std::unique_ptr<sqlite::StatementTranslator> {
      return std::make_unique<OracleTranslator>(catalog());
    });
    sqlite::setConnectionSetup([](sqlite::SqliteConnection& c) { registerOracleFunctions(c.handle(), &c.session()); });
    RoutineRegistry::global().add(Routine{
        "SYS.DBMS_IJOB.RUN",
        RoutineKind::Procedure,
        {{"JOB", FieldType::Float, ParamMode::In, false, {}}, {"FORCE", FieldType::Integer, ParamMode::In, false, {}}},
        FieldType::Unknown,
        {},
        {},
        [](CallContext&, std::vector<Value>& args) { jobRuns().push_back(args[0]); },
        {}});
    jobRuns().clear();
    db = sqlite::openTrusted(":memory:", "tester");
    // The reference dynamic_cast throws std::bad_cast if the connection is not SQLite.
    // executeNative creates the tables under SQLite names without going through the translator.
    auto& native = dynamic_cast<sqlite::SqliteConnection&>(*db);
    native.executeNative("CREATE TABLE NEXOR__CACHE_CADASTRO (CNPJ VARCHAR2(14), UF VARCHAR2(2), XML CLOB, DATA DATE)");
    native.executeNative("CREATE TABLE NEXOR_FIS__INCONSISTENCIA_CONTABILIZACAO (ID NUMBER(10))");
    native.executeNative(
        "CREATE TABLE NEXOR_VEN__PEDIDO (SEQUENCIAL_PEDIDO NUMBER(10) PRIMARY KEY, SITUACAO VARCHAR2(1), "
        "ORDEM_CARREGAMENTO NUMBER(5), SEQUENCIAL_ROMANEIO NUMBER(10))");
    native.executeNative("CREATE TABLE IF NOT EXISTS DBA_JOBS (JOB NUMBER, WHAT VARCHAR2(4000), LAST_DATE DATE)");
  }

  void TearDown() override {
    db.reset();
    sqlite::setTranslatorFactory(nullptr);
    sqlite::setConnectionSetup(nullptr);
  }

  std::shared_ptr<Connection> db;
};

// Row 1 is five days old, so the date delete removes it. Row 2 matches the CNPJ and UF, so the
// second delete removes it. Only the inserted row is left. The bare form "delete TABLE where"
// without FROM must be accepted.
TEST_F(OracleBlockTest, CacheBlockReplacesTheEntryAndDropsOldOnes) {
  db->execute("INSERT INTO NEXOR.CACHE_CADASTRO (CNPJ, UF, XML, DATA) VALUES ('1', 'SP', 'velho', SYSDATE - 5)");
  db->execute("INSERT INTO NEXOR.CACHE_CADASTRO (CNPJ, UF, XML, DATA) VALUES ('2', 'RS', 'antigo', SYSDATE)");
  const BindList binds = {{"pCNPJ", Value("2"), FieldType::Text},
                          {"pUF", Value("RS"), FieldType::Text},
                          {"pXML", Value("<novo/>"), FieldType::Text}};
  db->execute(
      "begin delete NEXOR.CACHE_CADASTRO where data <= trunc(sysdate-2); delete NEXOR.CACHE_CADASTRO where cnpj = "
      ":pCNPJ and uf= :pUF; insert into NEXOR.CACHE_CADASTRO(cnpj, uf, xml) values (:pCNPJ, :pUF, :pXML); end;",
      binds);
  Result rows = db->execute("SELECT CNPJ, XML FROM NEXOR.CACHE_CADASTRO");
  ASSERT_EQ(rows.rows.size(), 1u);
  EXPECT_EQ(rows.rows[0][1], Value("<novo/>"));
}

TEST_F(OracleBlockTest, StockUpdateJobBlockRunsTheJobOrSwallowsItsAbsence) {
  // The inner block's WHEN OTHERS swallows whatever the SELECT INTO or the call raises.
  const char* text =
      "DECLARE JOB_NUM NUMBER; BEGIN BEGIN SELECT JOB INTO JOB_NUM FROM DBA_JOBS WHERE UPPER(WHAT) LIKE "
      "'%NEXOR_PCP.PKG_CONTA_CORRENTE_LOTE.ATUALIZA_ESTOQUE_AUTOMATICO%' AND rownum <= 1; SYS.DBMS_IJOB.RUN(JOB_NUM, "
      "TRUE); EXCEPTION WHEN OTHERS THEN NULL; END; END;";
  // DBA_JOBS is empty, so SELECT INTO raises NO_DATA_FOUND and the job is never run.
  db->execute(text);
  EXPECT_TRUE(jobRuns().empty());
  db->execute(
      "INSERT INTO DBA_JOBS (JOB, WHAT) VALUES (41, 'nexor_pcp.pkg_conta_corrente_lote.atualiza_estoque_automatico;')");
  db->execute(
      "INSERT INTO DBA_JOBS (JOB, WHAT) VALUES (42, 'nexor_pcp.pkg_conta_corrente_lote.atualiza_estoque_automatico;')");
  // Both rows match once UPPER is applied, but rownum <= 1 keeps one of them, so TOO_MANY_ROWS is
  // not raised. The test expects the first-inserted job, 41.
  db->execute(text);
  ASSERT_EQ(jobRuns().size(), 1u);
  EXPECT_EQ(jobRuns()[0].toFloat(), 41);
}

TEST_F(OracleBlockTest, VariablesRecordFieldsAndAnchoredTypesThroughTheRewriter) {
  for (int i = 1; i <= 3; ++i) {
    db->execute("INSERT INTO NEXOR_VEN.PEDIDO (SEQUENCIAL_PEDIDO, ORDEM_CARREGAMENTO, SEQUENCIAL_ROMANEIO) VALUES (" +
                std::to_string(i) + ", " + std::to_string(i) + ", 7)");
  }
  // The loop reads orders 3, 2, 1 and numbers them 1, 2, 3, so V_ORDEM ends at 3. Then 3 / 2
  // prints as "1,5", and TRUNC(SYSDATE - SYSDATE) adds "0", giving "1,50".
  Result r = db->execute(
      "DECLARE V_ORDEM NUMBER := 0; BEGIN "
      "FOR R IN (SELECT SEQUENCIAL_PEDIDO FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = :p_sequencial_romaneio "
      "ORDER BY ORDEM_CARREGAMENTO DESC) LOOP V_ORDEM := V_ORDEM + 1; UPDATE NEXOR_VEN.PEDIDO SET ORDEM_CARREGAMENTO "
      "= V_ORDEM WHERE SEQUENCIAL_PEDIDO = R.SEQUENCIAL_PEDIDO; END LOOP; "
      ":TEXTO := NVL(TO_CHAR(V_ORDEM / 2), 'x') || TRUNC(SYSDATE - SYSDATE); END;",
      {{"p_sequencial_romaneio", Value(7.0), FieldType::Float}, {"TEXTO", Value(), FieldType::Text}});
  // Only TEXTO comes back. The IN bind p_sequencial_romaneio is not an output.
  ASSERT_EQ(r.outputs.size(), 1u);
  EXPECT_EQ(r.outputs[0].value, Value("1,50"));
  Result order = db->execute("SELECT ORDEM_CARREGAMENTO FROM NEXOR_VEN.PEDIDO ORDER BY SEQUENCIAL_PEDIDO");
  ASSERT_EQ(order.rows.size(), 3u);
  EXPECT_EQ(order.rows[0][0].toFloat(), 3);
  EXPECT_EQ(order.rows[2][0].toFloat(), 1);

  // %TYPE takes VARCHAR2(1) from the catalog, so a two-character value raises 6502.
  try {
    db->execute("DECLARE V_SITUACAO NEXOR_VEN.PEDIDO.SITUACAO%TYPE; BEGIN V_SITUACAO := 'AB'; END;");
    ADD_FAILURE() << "a two-character text fits VARCHAR2(1)";
  } catch (const Error& error) {
    EXPECT_EQ(error.code(), 6502);
  }
}

}  // namespace
}  // namespace nexor::db::dialect::testing

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "platform/db/datetime.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/sqlite/sqlite_engine.h"

using namespace nexor::db;

namespace {

struct QueryParams : ::testing::Test {
  std::shared_ptr<Connection> c = sqlite::openTrusted(":memory:", "TESTER");
  Query q{c};
};

// Hands back what it was asked and the outputs a block would assign.
class RecordingConnection : public Connection {
 public:
  std::string sql;
  BindList binds;
  BindList outputs;
  Result execute(std::string_view text, const BindList& b) override {
    sql = text;
    binds = b;
    Result r;
    r.rowsAffected = 3;
    r.outputs = outputs;
    return r;
  }
  void startTransaction() override {}
  void commit() override {}
  void rollback() override {}
  bool inTransaction() const override { return false; }
  SessionState& session() override { return session_; }
  std::string databaseName() const override { return "fake"; }

 private:
  SessionState session_;
};

}  // namespace

TEST_F(QueryParams, NamesAreCaseInsensitiveAndARepeatedNameIsOneParameter) {
  q.sql().add("SELECT :Valor + :VALOR AS S, :outro AS O");
  q.sql().add("  FROM DUAL");
  ASSERT_EQ(q.paramCount(), 2);
  EXPECT_EQ(q.param(0).name(), "VALOR");
  q.paramByName("valor").setAsFloat(2.5);
  q.paramByName(":OUTRO").setAsString("x");
  q.open();
  EXPECT_EQ(q.fieldByName("S").asFloat(), 5.0);
  EXPECT_EQ(q.fieldByName("o").asString(), "x");
  EXPECT_THROW(q.paramByName("NONE"), Error);
  EXPECT_EQ(q.findParam("NONE"), nullptr);
}

TEST_F(QueryParams, EmptyTextBindsNullAndPositionalMarkersWork) {
  q.sql().setText("SELECT CASE WHEN :P IS NULL THEN 'null' ELSE 'set' END AS R, :1 AS POS FROM DUAL");
  q.paramByName("P").setAsString("");
  EXPECT_TRUE(q.paramByName("P").isNull());
  q.paramByName("1").setAsInteger(7);
  q.open();
  EXPECT_EQ(q.fieldByName("R").asString(), "null");
  EXPECT_EQ(q.fieldByName("POS").asInteger(), 7);
}

TEST_F(QueryParams, DoubleColonsQuotesAndCommentsAreNoParameters) {
  q.sql().setText("SELECT 'a:b' AS T, \"X:Y\" ::Z, :REAL /* :NOT */ -- :NEITHER\nFROM DUAL");
  ASSERT_EQ(q.paramCount(), 1);
  EXPECT_EQ(q.param(0).name(), "REAL");
}

TEST_F(QueryParams, ChangingTheTextClosesTheQueryAndKeepsValuesByName) {
  q.sql().setText("SELECT :A AS A, :B AS B FROM DUAL");
  q.paramByName("A").setAsInteger(1);
  q.paramByName("B").setAsString("two");
  q.open();
  q.sql().setLine(0, "SELECT :A AS A, :C AS C FROM DUAL");
  EXPECT_FALSE(q.active());
  ASSERT_EQ(q.paramCount(), 2);
  EXPECT_EQ(q.paramByName("A").asInteger(), 1);
  EXPECT_TRUE(q.paramByName("C").isNull());
  EXPECT_EQ(q.findParam("B"), nullptr);
  q.open();
  EXPECT_EQ(q.fieldByName("A").asInteger(), 1);
}

TEST_F(QueryParams, TypedValuesReachTheEngineAndComeBack) {
  c->execute("CREATE TABLE NEXOR_VEN__PEDIDO (ID NUMBER(10), OBS VARCHAR2(30), DATA DATE, FOTO BLOB)");
  q.sql().setText("INSERT INTO NEXOR_VEN__PEDIDO VALUES (:ID, :OBS, :DATA, :FOTO)");
  q.paramByName("ID").setAsInteger(1);
  q.paramByName("OBS").setAsString("texto");
  q.paramByName("DATA").setAsDateTime(encodeDateTime({2024, 5, 1, 10, 30, 0}));
  q.paramByName("FOTO").setAsBlob(Blob{0xFF, 0xD8, 0x00});
  q.execSql();
  EXPECT_EQ(q.rowsAffected(), 1);

  q.sql().setText("SELECT ID, OBS, DATA, FOTO, DATA + 1 AS AMANHA FROM NEXOR_VEN__PEDIDO");
  q.setFieldType("AMANHA", FieldType::DateTime);
  q.open();
  EXPECT_EQ(q.fieldByName("ID").dataType(), FieldType::Float) << "NUMBER arrives as float";
  EXPECT_EQ(q.fieldByName("ID").value().type(), ValueType::Float);
  EXPECT_EQ(q.fieldByName("OBS").dataType(), FieldType::Text);
  EXPECT_EQ(q.fieldByName("OBS").size(), 30);
  EXPECT_EQ(q.fieldByName("DATA").dataType(), FieldType::DateTime);
  EXPECT_EQ(q.fieldByName("DATA").asString(), "01/05/2024 10:30:00");
  EXPECT_EQ(q.fieldByName("AMANHA").asString(), "02/05/2024 10:30:00");
  EXPECT_EQ(q.fieldByName("FOTO").asBlob(), (Blob{0xFF, 0xD8, 0x00}));
}

TEST_F(QueryParams, FieldsOfTheResultWithDeclaredOnesKeptAcrossOpens) {
  c->execute("CREATE TABLE NEXOR_VEN__PEDIDO (ID NUMBER(10), OBS VARCHAR2(30))");
  c->execute("INSERT INTO NEXOR_VEN__PEDIDO VALUES (1, 'x')");
  Field& obs = q.addField("OBS", FieldType::Text, 30);
  obs.setDisplayLabel("Observação");
  q.sql().setText("SELECT P.ID, P.OBS, Q.ID FROM NEXOR_VEN__PEDIDO P, NEXOR_VEN__PEDIDO Q");
  q.open();
  EXPECT_EQ(&q.fieldByName("OBS"), &obs);
  EXPECT_EQ(q.fieldByName("ID_1").asInteger(), 1) << "a second column of one name gets a suffix";
  q.close();
  q.open();
  EXPECT_EQ(q.fieldByName("obs").displayLabel(), "Observação");
  q.sql().setText("SELECT ID FROM NEXOR_VEN__PEDIDO");
  EXPECT_THROW(q.open(), Error) << "a declared field the statement lacks";
  EXPECT_FALSE(q.active());
}

TEST_F(QueryParams, StatementsWithoutRowsAndMissingConnectionsRaise) {
  c->execute("CREATE TABLE NEXOR_VEN__PEDIDO (ID NUMBER(10))");
  q.sql().setText("SELECT ID FROM NEXOR_VEN__PEDIDO");
  q.open();
  EXPECT_TRUE(q.isEmpty());
  EXPECT_EQ(q.fieldCount(), 1);
  q.close();
  q.sql().setText("DELETE FROM NEXOR_VEN__PEDIDO");
  EXPECT_THROW(q.open(), Error);
  Query none;
  none.sql().add("SELECT 1 FROM DUAL");
  EXPECT_THROW(none.open(), Error);
  Query empty{c};
  EXPECT_THROW(empty.open(), Error);
  EXPECT_THROW(empty.prepare(), Error);
}

TEST(QueryOutputs, BlockOutputsComeBackIntoTheParameters) {
  auto fake = std::make_shared<RecordingConnection>();
  fake->outputs = {Bind{"V_ERRO", Value("falhou"), FieldType::Text}};
  Query q{fake};
  q.sql().add("BEGIN");
  q.sql().add("  PROC(:ENTRADA, :V_ERRO);");
  q.sql().add("END;");
  q.paramByName("ENTRADA").setAsFloat(1.5);
  q.execSql();
  EXPECT_EQ(fake->sql, "BEGIN\n  PROC(:ENTRADA, :V_ERRO);\nEND;\n");
  ASSERT_EQ(fake->binds.size(), 2u);
  EXPECT_EQ(fake->binds[0].type, FieldType::Float);
  EXPECT_EQ(q.paramByName("V_ERRO").asString(), "falhou");
  EXPECT_EQ(q.rowsAffected(), 3);
}

TEST(QuerySqlLines, EditByIndexAndAsWholeText) {
  Query q;
  q.sql().setText("SELECT *\r\nFROM T\n");
  ASSERT_EQ(q.sql().count(), 2);
  q.sql().add("/* Clausula WHERE */");
  q.sql().insert(2, "WHERE 1 = 1");
  q.sql().remove(0);
  q.sql().insert(0, "SELECT A");
  EXPECT_EQ(q.sql().text(), "SELECT A\nFROM T\nWHERE 1 = 1\n/* Clausula WHERE */\n");
  EXPECT_EQ(q.sql().indexOf("FROM T"), 1);
  EXPECT_THROW(q.sql().line(4), Error);
  EXPECT_THROW(q.sql().insert(6, "x"), Error);

  StringList params;
  params.setText("SERVER NAME=nexor.db\nUSER NAME=ana\nPASSWORD=a=b");
  EXPECT_EQ(params.value("user name"), "ana");
  EXPECT_EQ(params.value("PASSWORD"), "a=b");
  EXPECT_EQ(params.value("LANGUAGE"), "");
  params.setValue("User Name", "bia");
  params.setValue("LANGUAGE", "2");
  params.setValue("PASSWORD", "");
  EXPECT_EQ(params.text(), "SERVER NAME=nexor.db\nUser Name=bia\nLANGUAGE=2\n");
}

namespace {

// Counts the statements it runs; its change mark is set by the test.
class MarkedConnection : public RecordingConnection {
 public:
  int runs = 0;
  std::optional<ChangeMark> mark = ChangeMark{};
  Result execute(std::string_view text, const BindList& b) override {
    ++runs;
    RecordingConnection::execute(text, b);
    Result r;
    r.columns = {{"N", FieldType::Float, 0}};
    r.rows = {{Value(static_cast<double>(runs))}};
    return r;
  }
  std::optional<ChangeMark> changeMark() override { return mark; }
};

}  // namespace

// The rows read last are loaded again only while the statement, its parameters, the session and
// the data are all as they were; anything else runs the statement again.
TEST(QueryReuse, RowsAreReusedOnlyWhileNothingTheyDependOnChanged) {
  auto c = std::make_shared<MarkedConnection>();
  Query q(c);
  q.sql().setText("SELECT :P AS N FROM DUAL");
  q.paramByName("P").setAsFloat(1);
  q.setReuseWhileUnchanged(true);
  auto open = [&] {
    q.close();
    q.open();
    return q.fieldByName("N").asFloat();
  };
  ASSERT_EQ(open(), 1);
  EXPECT_EQ(open(), 1) << "nothing changed";
  EXPECT_EQ(c->runs, 1);

  struct Case {
    const char* change;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"a parameter's value", [&] { q.paramByName("P").setAsFloat(2); }},
      {"a parameter's type", [&] { q.paramByName("P").setAsString("2"); }},
      {"the data", [&] { c->mark->dataVersion++; }},
      {"a write of the connection's", [&] { c->mark->ownChanges++; }},
      {"the user", [&] { c->session().user = "OUTRO"; }},
      {"the company", [&] { c->session().company = Value(2); }},
      {"the statement", [&] { q.sql().setText("SELECT :P AS N FROM DUAL WHERE 1 = 1"); }},
  };
  for (const Case& k : cases) {
    k.make();
    const int before = c->runs;
    open();
    EXPECT_EQ(c->runs, before + 1) << k.change;
    open();
    EXPECT_EQ(c->runs, before + 1) << "then reused again after " << k.change;
  }

  c->mark.reset();
  const int before = c->runs;
  open();
  open();
  EXPECT_EQ(c->runs, before + 2) << "no mark: every open runs";
  c->mark = ChangeMark{};
  q.setReuseWhileUnchanged(false);
  open();
  open();
  EXPECT_EQ(c->runs, before + 4) << "reuse off";
}

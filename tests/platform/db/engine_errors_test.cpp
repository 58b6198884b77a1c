#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "engine_test_support.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "support/another_user.h"

using namespace nexor::db;
using namespace engine_test;

namespace {

// Parent and child tables across two schemas, with named and unnamed constraints and a child
// holding two foreign keys, so that the name in a message shows which one failed.
const char* schema[] = {
    "CREATE TABLE NEXOR_VEN__PEDIDO (SEQUENCIAL_PEDIDO NUMBER(10) NOT NULL, NUMERO VARCHAR2(10), "
    "SITUACAO CHAR(1) NOT NULL, VALOR NUMBER(15,2), "
    "CONSTRAINT PK_PEDIDO PRIMARY KEY (SEQUENCIAL_PEDIDO), CONSTRAINT UK_PEDIDO_NUMERO UNIQUE (NUMERO), "
    "CONSTRAINT CK_PEDIDO_VALOR CHECK (VALOR >= 0))",
    "CREATE TABLE NEXOR_MAT__PRODUTO (CODIGO NUMBER(10) NOT NULL CONSTRAINT PK_PRODUTO PRIMARY KEY, "
    "DESCRICAO VARCHAR2(60))",
    "CREATE UNIQUE INDEX UX_PRODUTO_DESCRICAO ON NEXOR_MAT__PRODUTO (DESCRICAO)",
    "CREATE UNIQUE INDEX UX_PEDIDO_SITUACAO ON NEXOR_VEN__PEDIDO (upper(NUMERO), SITUACAO)",
    "CREATE TABLE NEXOR_VEN__ITEM_PEDIDO (SEQUENCIAL_ITEM NUMBER(10) NOT NULL CONSTRAINT PK_ITEM_PEDIDO PRIMARY KEY, "
    "SEQUENCIAL_PEDIDO NUMBER(10) NOT NULL, CODIGO_PRODUTO NUMBER(10), "
    "CONSTRAINT FK_ITEM_PEDIDO_PEDIDO FOREIGN KEY (SEQUENCIAL_PEDIDO) REFERENCES NEXOR_VEN__PEDIDO "
    "(SEQUENCIAL_PEDIDO), "
    "CONSTRAINT FK_ITEM_PEDIDO_PRODUTO FOREIGN KEY (CODIGO_PRODUTO) REFERENCES NEXOR_MAT__PRODUTO (CODIGO))",
    "CREATE TRIGGER TR_PEDIDO_FECHADO BEFORE DELETE ON NEXOR_VEN__PEDIDO WHEN OLD.SITUACAO = 'F' BEGIN "
    "SELECT RAISE(ABORT, 'ORA-20001: Pedido fechado não pode ser excluído'); END",
    "INSERT INTO NEXOR_VEN__PEDIDO VALUES (1, 'A1', 'A', 10)",
    "INSERT INTO NEXOR_VEN__PEDIDO VALUES (2, 'A2', 'F', 10)",
    "INSERT INTO NEXOR_MAT__PRODUTO VALUES (7, 'Frango')",
    "INSERT INTO NEXOR_VEN__ITEM_PEDIDO VALUES (100, 1, 7)",
};

class EngineErrors : public EngineTest {
 protected:
  void SetUp() override {
    for (const char* ddl : schema) c->execute(ddl);
  }
  std::shared_ptr<Connection> c = sqlite::openTrusted(":memory:", "tester");
};

}  // namespace

TEST_F(EngineErrors, ConstraintFailuresArriveInOracleFormWithTheirNames) {
  struct Case {
    const char* sql;
    int code;
    const char* message;
  };
  const Case cases[] = {
      {"INSERT INTO NEXOR_VEN__PEDIDO VALUES (1, 'B', 'A', 1)", 1,
       "ORA-00001: unique constraint (NEXOR_VEN.PK_PEDIDO) violated"},
      {"INSERT INTO NEXOR_VEN__PEDIDO VALUES (3, 'A1', 'B', 1)", 1,
       "ORA-00001: unique constraint (NEXOR_VEN.UK_PEDIDO_NUMERO) violated"},
      {"INSERT INTO NEXOR_MAT__PRODUTO VALUES (8, 'Frango')", 1,
       "ORA-00001: unique constraint (NEXOR_MAT.UX_PRODUTO_DESCRICAO) violated"},
      {"INSERT INTO NEXOR_VEN__PEDIDO VALUES (3, 'a1', 'A', 1)", 1,
       "ORA-00001: unique constraint (NEXOR_VEN.UX_PEDIDO_SITUACAO) violated"},
      {"INSERT INTO NEXOR_VEN__PEDIDO (SEQUENCIAL_PEDIDO, NUMERO) VALUES (4, 'C')", 1400,
       "ORA-01400: cannot insert NULL into (\"NEXOR_VEN\".\"PEDIDO\".\"SITUACAO\")"},
      {"UPDATE NEXOR_VEN__PEDIDO SET SITUACAO = NULL WHERE SEQUENCIAL_PEDIDO = 1", 1407,
       "ORA-01407: cannot update (\"NEXOR_VEN\".\"PEDIDO\".\"SITUACAO\") to NULL"},
      {"INSERT INTO NEXOR_VEN__ITEM_PEDIDO VALUES (101, 1, 99)", 2291,
       "ORA-02291: integrity constraint (NEXOR_VEN.FK_ITEM_PEDIDO_PRODUTO) violated - parent key not found"},
      {"INSERT INTO NEXOR_VEN__ITEM_PEDIDO VALUES (101, 99, 7)", 2291,
       "ORA-02291: integrity constraint (NEXOR_VEN.FK_ITEM_PEDIDO_PEDIDO) violated - parent key not found"},
      {"UPDATE NEXOR_VEN__ITEM_PEDIDO SET CODIGO_PRODUTO = 98", 2291,
       "ORA-02291: integrity constraint (NEXOR_VEN.FK_ITEM_PEDIDO_PRODUTO) violated - parent key not found"},
      {"DELETE FROM NEXOR_MAT__PRODUTO WHERE CODIGO = 7", 2292,
       "ORA-02292: integrity constraint (NEXOR_VEN.FK_ITEM_PEDIDO_PRODUTO) violated - child record found"},
      {"UPDATE NEXOR_VEN__PEDIDO SET SEQUENCIAL_PEDIDO = 50 WHERE SEQUENCIAL_PEDIDO = 1", 2292,
       "ORA-02292: integrity constraint (NEXOR_VEN.FK_ITEM_PEDIDO_PEDIDO) violated - child record found"},
      {"DELETE FROM NEXOR_VEN__PEDIDO WHERE SEQUENCIAL_PEDIDO = 2", 20001,
       "ORA-20001: Pedido fechado não pode ser excluído"},
      {"UPDATE NEXOR_VEN__PEDIDO SET VALOR = -1", 2290,
       "ORA-02290: check constraint (NEXOR_VEN.CK_PEDIDO_VALOR) violated"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.sql);
    Error e = errorOf([&] { c->execute(k.sql); });
    EXPECT_EQ(e.code(), k.code);
    EXPECT_EQ(e.message(), k.message);
  }
  // The diagnosis of a foreign key runs the statement again and undoes it: nothing stays behind.
  EXPECT_EQ(scalar(*c, "SELECT count(*) FROM NEXOR_VEN__ITEM_PEDIDO").toInteger(), 1);
  EXPECT_EQ(scalar(*c, "SELECT CODIGO_PRODUTO FROM NEXOR_VEN__ITEM_PEDIDO").toInteger(), 7);
  EXPECT_FALSE(c->inTransaction());
}

TEST_F(EngineErrors, ForeignKeyDiagnosisInsideATransactionKeepsEarlierWork) {
  c->startTransaction();
  c->execute("INSERT INTO NEXOR_VEN__PEDIDO VALUES (3, 'A3', 'A', 1)");
  EXPECT_EQ(errorOf([&] { c->execute("INSERT INTO NEXOR_VEN__ITEM_PEDIDO VALUES (101, 3, 99)"); }).code(), 2291);
  EXPECT_TRUE(c->inTransaction());
  EXPECT_EQ(scalar(*c, "SELECT count(*) FROM NEXOR_VEN__PEDIDO WHERE SEQUENCIAL_PEDIDO = 3").toInteger(), 1);
  c->rollback();
  EXPECT_EQ(scalar(*c, "SELECT count(*) FROM NEXOR_VEN__PEDIDO WHERE SEQUENCIAL_PEDIDO = 3").toInteger(), 0);
}

TEST_F(EngineErrors, StatementLevelFailuresHaveTheirOwnCodes) {
  struct Case {
    const char* sql;
    BindList binds;
    int code;
    const char* message;
  };
  const Case cases[] = {
      {"SELECT * FROM NEXOR_VEN__PEDIDO WHERE SEQUENCIAL_PEDIDO = :SEQ AND NUMERO = :NUM",
       {{"seq", 1}},
       1008,
       "ORA-01008: not all variables bound"},
      {"BEGIN NULL; END;", {}, 900, "ORA-00900: invalid SQL statement"},
      {"SELECT * FROM NEXOR_VEN__NADA", {}, 942, "ORA-00942: table or view does not exist"},
      {"SELECT NADA FROM NEXOR_VEN__PEDIDO", {}, 904, "ORA-00904: \"NADA\": invalid identifier"},
      {"SELECT ora_sys_context('USERENV', 'TERMINAL') FROM DUAL", {}, 2003, "ORA-02003: invalid USERENV parameter"},
      {"SELEC 1", {}, 600, "ORA-00600: internal error code, arguments: [sqlite 1], [near \"SELEC\": syntax error]"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.sql);
    Error e = errorOf([&] { c->execute(k.sql, k.binds); });
    EXPECT_EQ(e.code(), k.code);
    EXPECT_EQ(e.message(), k.message);
  }
}

TEST_F(EngineErrors, DoubleQuotedTextIsANameNotAString) {
  // With DQS off an unknown quoted name fails instead of turning into a constant.
  EXPECT_EQ(errorOf([&] { c->execute("SELECT * FROM NEXOR_VEN__PEDIDO ORDER BY \"zzz\""); }).code(), 904);
}

namespace {

using sqlite::OpenError;
using sqlite::SqliteConnection;

class EngineOpen : public EngineTest {};

// Why a file could not be opened, with the Oracle-form text kept for whoever shows it as it is.
TEST_F(EngineOpen, OpenFailuresSayTheirReasonAndPath) {
  TempDatabase temp;
  const std::string path = temp.path();
  std::shared_ptr<SqliteConnection> holder;
  struct Case {
    const char* name;
    std::function<void()> prepare;
    OpenError::Reason reason;
    int code;
  };
  const std::vector<Case> cases = {
      {"text file", [&] { std::ofstream(path) << "not a database\n"; }, OpenError::Reason::NotADatabase, 600},
      {"exclusive lock",
       [&] {
         holder = SqliteConnection::open(path);
         holder->executeNative("PRAGMA locking_mode = EXCLUSIVE");
         holder->executeNative("BEGIN EXCLUSIVE");
       },
       OpenError::Reason::InUse, 54},
      {"folder in the file's place", [&] { std::filesystem::create_directory(path); }, OpenError::Reason::CannotOpen,
       1157},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare();
    try {
      SqliteConnection::open(path);
      ADD_FAILURE() << "opened";
    } catch (const OpenError& e) {
      EXPECT_EQ(e.reason(), c.reason);
      EXPECT_EQ(e.path(), path);
      EXPECT_EQ(e.code(), c.code) << e.what();
    }
    holder.reset();
    std::filesystem::remove_all(path);
  }
}

TEST_F(EngineOpen, AFileThatCannotBeWrittenOpensForReading) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
  TempDatabase temp;
  SqliteConnection::open(temp.path())->executeNative("CREATE TABLE T (X NUMBER)");
  ::chmod(temp.path().c_str(), 0444);
  auto c = SqliteConnection::open(temp.path());
  EXPECT_TRUE(c->readOnly());
  EXPECT_EQ(c->executeNative("SELECT COUNT(*) FROM T").rows[0][0].toInteger(), 0);
  EXPECT_EQ(errorOf([&] { c->executeNative("INSERT INTO T VALUES (1)"); }).code(), 16000);
}

// A read-only medium: no log or index can be made beside the file.
TEST_F(EngineOpen, AFileInAFolderThatCannotBeWrittenOpensForReadingAsItStands) {
  TempDatabase temp;
  {
    auto c = SqliteConnection::open(temp.path());
    c->executeNative("CREATE TABLE T (X NUMBER)");
    c->executeNative("INSERT INTO T VALUES (1)");
  }
  const std::string folder = std::filesystem::path(temp.path()).parent_path().string();
  ::chmod(folder.c_str(), 0555);
  {
    nexor::test::AsAnotherUser other;
    auto c = SqliteConnection::open(temp.path());
    EXPECT_TRUE(c->readOnly());
    EXPECT_EQ(c->executeNative("SELECT COUNT(*) FROM T").rows[0][0].toInteger(), 1);
    EXPECT_EQ(errorOf([&] { c->executeNative("INSERT INTO T VALUES (2)"); }).code(), 16000);
  }
  ::chmod(folder.c_str(), 0700);
}

// Opened for reading, a file keeps every byte, its journal mode included, and gains no log.
TEST_F(EngineOpen, AFileOpenedForReadingIsLeftByteForByteAsItWas) {
  TempDatabase temp;
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(temp.path().c_str(), &other), SQLITE_OK);
  sqlite3_exec(other, "CREATE TABLE CLIENTES (NOME TEXT); INSERT INTO CLIENTES VALUES ('Ana')", nullptr, nullptr,
               nullptr);
  sqlite3_close(other);
  auto bytes = [&] {
    std::ifstream in(temp.path(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string before = bytes();
  {
    auto c = SqliteConnection::open(temp.path(), SqliteConnection::Access::ReadOnly);
    EXPECT_TRUE(c->readOnly());
    EXPECT_EQ(c->executeNative("SELECT COUNT(*) FROM CLIENTES").rows[0][0].toInteger(), 1);
  }
  EXPECT_TRUE(bytes() == before);
  EXPECT_FALSE(std::filesystem::exists(temp.path() + "-wal"));
}

// What befalls the file is said in plain words with its path; the Oracle code and the engine's stay.
TEST_F(EngineOpen, FileFailuresSayWhatHappenedToWhichFileAndWhatToDo) {
  TempDatabase temp;
  {
    auto c = SqliteConnection::open(temp.path());
    c->executeNative("CREATE TABLE T (X TEXT)");
  }
  auto full = SqliteConnection::open(temp.path());
  full->executeNative("PRAGMA max_page_count = " +
                      std::to_string(full->executeNative("PRAGMA page_count").rows[0][0].toInteger()));
  const Error noRoom = errorOf([&] { full->executeNative("INSERT INTO T VALUES (hex(randomblob(20000)))"); });
  EXPECT_EQ(noRoom.message(), "ORA-01653: Não há espaço no disco para gravar no banco de dados " + temp.path() +
                                  ": a alteração não foi gravada. Libere espaço no disco e tente de novo. [sqlite 13]");
  auto reader = SqliteConnection::open(temp.path(), SqliteConnection::Access::ReadOnly);
  const Error readOnly = errorOf([&] { reader->executeNative("INSERT INTO T VALUES ('x')"); });
  EXPECT_EQ(readOnly.message(), "ORA-16000: O banco de dados " + temp.path() +
                                    " está aberto só para leitura: a alteração não foi gravada. Para alterar dados, "
                                    "peça permissão de escrita no arquivo e na sua pasta. [sqlite 8]");
  const std::string missing = temp.path() + ".pasta-que-falta/nexor.db";
  try {
    SqliteConnection::open(missing);
    ADD_FAILURE() << "opened";
  } catch (const OpenError& e) {
    EXPECT_EQ(e.message(), "ORA-01157: O banco de dados " + missing +
                               " não pode ser aberto: verifique se o arquivo e a sua pasta existem e podem ser lidos "
                               "e gravados. [sqlite 14]");
  }
}

TEST_F(EngineOpen, DeletedRowsLeaveNoBytesInTheFileOrTheLogOnceCheckpointed) {
  TempDatabase temp;
  auto c = SqliteConnection::open(temp.path());
  auto bytes = [&](const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  c->executeNative("CREATE TABLE T (NAME TEXT, VALUE TEXT)");
  c->executeNative("INSERT INTO T VALUES ('OTHER', 'kept'), ('*BDE*PASSWORD', 'segredo-unico-do-teste')");
  c->executeNative("DELETE FROM T WHERE NAME = '*BDE*PASSWORD'");
  EXPECT_NE(bytes(temp.path() + "-wal").find("segredo-unico-do-teste"), std::string::npos)
      << "the log holds the row until a checkpoint";
  EXPECT_TRUE(c->checkpoint());
  for (const char* suffix : {"", "-wal", "-shm"})
    EXPECT_EQ(bytes(temp.path() + suffix).find("segredo-unico-do-teste"), std::string::npos) << suffix;
  // Another connection reading keeps the log in use.
  auto reader = SqliteConnection::open(temp.path());
  reader->startTransaction();
  reader->executeNative("SELECT COUNT(*) FROM T");
  c->executeNative("INSERT INTO T VALUES ('X', 'y')");
  EXPECT_FALSE(c->checkpoint());
  reader->rollback();
  EXPECT_TRUE(c->checkpoint());
}

}  // namespace

// The session package on both engines: NLS, the current company, the session's prohibitions, the
// error wording and the accounting inconsistencies kept as package state.

#include "database/routine_cases.h"

namespace nexor::test {
namespace {

using db::Bind;
using db::FieldType;
using db::Value;

class SessionRoutineCases : public RoutineCases {};

NEXOR_ON_EACH_ENGINE(SessionRoutineCases);

const char* const kPendingRows =
    "SELECT CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO "
    "FROM NEXOR_FIS.INCONSISTENCIA_CONTABILIZACAO ORDER BY CHAVE";

// Each case reads as a description, statements run first, the statement checked, its binds and the
// rows expected from it. The second case binds R as an output Float, so the expected "7" is the
// value GET_EMPRESA left in it within the same block.
TEST_P(SessionRoutineCases, CompanyAndProhibitionsAreTheSessionsPackageState) {
  // The cases run in list order on one connection, and none of them clears the company. The first
  // case expects NULL, so it has to stay ahead of every case that calls SET_EMPRESA. The later
  // cases each set the company they read back, so they do not depend on one another.
  // SET_PERMISSOES(1, 0, NULL) reads back as "1", "0", "NULL", so a NULL argument is kept as NULL
  // and not turned into 0.
  const std::vector<RoutineCase> cases = {
      {"no company before one is set", {}, "SELECT NEXOR.PKG_NEXOR.GET_EMPRESA FROM DUAL", {}, {{"NULL"}}},
      {"the company set is the one read, in one block",
       {},
       "BEGIN NEXOR.PKG_NEXOR.SET_EMPRESA(:E); :R := NEXOR.PKG_NEXOR.GET_EMPRESA; END;",
       {Bind{"E", Value(7.0), FieldType::Float}, Bind{"R", Value(), FieldType::Float}},
       {{"7"}}},
      // Package state is no part of the transaction: a rollback keeps it, as in Oracle.
      {"the company survives the rollback of the work around it",
       {"SAVEPOINT ANTES", "BEGIN NEXOR.PKG_NEXOR.SET_EMPRESA(3); END;", "ROLLBACK TO ANTES"},
       "SELECT NEXOR.PKG_NEXOR.GET_EMPRESA FROM DUAL",
       {},
       {{"3"}}},
      {"the company in a WHERE clause",
       {"BEGIN NEXOR.PKG_NEXOR.SET_EMPRESA(2); END;"},
       "SELECT COUNT(*) FROM DUAL WHERE NEXOR.PKG_NEXOR.GET_EMPRESA = 2",
       {},
       {{"1"}}},
      {"prohibitions read back as set, NULL where none was given",
       {"BEGIN NEXOR.PKG_NEXOR.SET_PERMISSOES(1, 0, NULL); END;"},
       "SELECT NEXOR.PKG_NEXOR.GET_NO_INSERT, NEXOR.PKG_NEXOR.GET_NO_UPDATE, NEXOR.PKG_NEXOR.GET_NO_DELETE FROM DUAL",
       {},
       {{"1", "0", "NULL"}}},
  };
  // A case that fails does not stop the loop, because the later cases do not rely on its outcome.
  for (const RoutineCase& c : cases) checkRoutineCase(connection(), c);
}

// SET_NLS_PARAMETERS switches the numeric characters to a decimal comma and a dot as group
// separator. The test checks both the engine's formatting and the session the client keeps.
TEST_P(SessionRoutineCases, NlsParametersTakeTheInstallationsConventions) {
  // Starting from a decimal point means that "2,5" below can only come from the procedure.
  connection().session().nls["NLS_NUMERIC_CHARACTERS"] = ".,";
  // With a decimal comma, '1,25' is read as 1.25, and 1.25 * 4 gives 5. TO_CHAR(2.5) gives "2,5".
  checkRoutineCase(connection(), {"numbers read and written with a decimal comma",
                                  {"BEGIN NEXOR.SET_NLS_PARAMETERS; END;"},
                                  "SELECT TO_CHAR(2.5), TO_NUMBER('1,25') * 4 FROM DUAL",
                                  {},
                                  {{"2,5", "5"}}});
  // The session the client keeps says so too, so that its next statement does not undo it.
  EXPECT_EQ(connection().session().nls["NLS_NUMERIC_CHARACTERS"], ",.");
}

// MENSAGEM_ERRO turns an error text into the message shown to the user.
TEST_P(SessionRoutineCases, ErrorWordingOfEngineErrors) {
  const char* const call = "SELECT NEXOR.PKG_ERRO.MENSAGEM_ERRO(:M) FROM DUAL";
  // Every case binds its message as the single Text bind M, which is why the lambda builds it.
  auto text = [](const char* message) { return db::BindList{Bind{"M", Value(message), FieldType::Text}}; };
  // ORA-20001 keeps only the text after its prefix, up to the first line break. ORA-00001 is
  // replaced by the wording from the table. ORA-01400, which the table lacks, is cut to its first
  // line. "ORA-1" has no five-digit code, so even its second line is kept.
  const std::vector<RoutineCase> cases = {
      {"an application error keeps its raiser's text",
       {},
       call,
       text("ORA-20001: Pedido sem itens\nORA-06512: at line 1"),
       {{"Pedido sem itens"}}},
      {"an error of the wording table takes its wording",
       {},
       call,
       text("ORA-00001: unique constraint (NEXOR_VEN.PK_PEDIDO) violated"),
       {{"Registro já cadastrado"}}},
      {"an error the table lacks keeps its first line",
       {},
       call,
       text("ORA-01400: cannot insert NULL into (\"X\")\nORA-06512: at line 3"),
       {{"ORA-01400: cannot insert NULL into (\"X\")"}}},
      {"a text that is no Oracle error stays whole", {}, call, text("ORA-1: curto\nmais"), {{"ORA-1: curto\nmais"}}},
      {"NULL stays NULL", {}, call, {Bind{"M", Value(), FieldType::Text}}, {{"NULL"}}},
  };
  for (const RoutineCase& c : cases) checkRoutineCase(connection(), c);
}

// ADICIONA_INCONSISTENCIA queues a row in package state. GRAVA_INCONSISTENCIA writes the queue to
// INCONSISTENCIA_CONTABILIZACAO. ZERA_INCONSISTENCIA empties the queue.
TEST_P(SessionRoutineCases, InconsistenciesAreQueuedUntilWrittenOrForgotten) {
  // This is an open prefix: each use appends the arguments and "); END;".
  const std::string add = "BEGIN NEXOR_FIS.PKG_INCONSISTENCIA_CONTABIL.ADICIONA_INCONSISTENCIA(";
  const std::string write = "BEGIN NEXOR_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA; END;";
  const std::string forget = "BEGIN NEXOR_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA; END;";
  // Here the statement checked is the write. It returns no rows, and kPendingRows with the rows
  // after it is what is compared. The second case starts with forget so that the queue holds only
  // key C before the savepoint. The third case queues a row, forgets it, and then expects an empty
  // table.
  const std::vector<RoutineCase> cases = {
      {"both queued rows are written, in order",
       {add + "1, TO_DATE('15/03/2024 10:30:00', 'DD/MM/YYYY HH24:MI:SS'), 'A', 'NF', '123', 'sem conta'); END;",
        add + "2, NULL, 'B', NULL, NULL, 'sem centro'); END;"},
       write,
       {},
       {},
       kPendingRows,
       {{"1", "15/03/2024 10:30:00", "A", "NF", "123", "sem conta"}, {"2", "NULL", "B", "NULL", "NULL", "sem centro"}}},
      {"the queue survives the rollback of the failed posting",
       {forget, "SAVEPOINT POSTING", add + "3, NULL, 'C', 'E', 'D', 'falhou'); END;", "ROLLBACK TO POSTING"},
       write,
       {},
       {},
       kPendingRows,
       {{"3", "NULL", "C", "E", "D", "falhou"}}},
      {"a forgotten queue writes nothing",
       {add + "4, NULL, 'D', 'E', 'D', 'x'); END;", forget},
       write,
       {},
       {},
       kPendingRows,
       {}},
  };
  for (const RoutineCase& c : cases) checkRoutineCase(connection(), c);
}

}  // namespace
}  // namespace nexor::test

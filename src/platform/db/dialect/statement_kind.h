#pragma once
// What the Oracle text path accepts: queries, DML (MERGE too), PL/SQL blocks, SET ROLE, and the
// transaction control the system's own code sends (COMMIT, ROLLBACK and savepoints). Anything else
// (DDL, an engine's own statements, PRAGMA and the like) is refused here, so no text a user can
// type reaches the engine unparsed; the schema's and the engine's own statements go by the
// engine's native path instead.

#include <string>
#include <string_view>

namespace nexor::db::dialect {

enum class StatementKind { Query, Dml, Block, NoOp, Commit, Rollback, Savepoint };

enum class SavepointAction { Set, RollbackTo, Release };

struct SavepointStatement {
  SavepointAction action = SavepointAction::Set;
  std::string name;  // folded: upper case unless quoted
};

// Kind by the first keywords, comments skipped. Refuses other kinds in Oracle's form: ORA-01031
// for Oracle's DDL, ORA-00900 for the rest.
StatementKind statementKind(std::string_view oracleSql);

// SAVEPOINT n, ROLLBACK [WORK] TO [SAVEPOINT] n, RELEASE [SAVEPOINT] n; raises in Oracle's form for
// any other shape.
SavepointStatement parseSavepoint(std::string_view oracleSql);

// COMMIT [WORK] and ROLLBACK [WORK] take nothing else.
void checkTransactionEnd(std::string_view oracleSql);

// Bytes no statement may hold: a NUL (ORA-00911) or text that is not UTF-8 (ORA-29275).
void checkStatementText(std::string_view oracleSql);

}  // namespace nexor::db::dialect

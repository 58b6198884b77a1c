#pragma once
// Turns the server's failures into Oracle's codes and texts, which screens and the error form read.
// Statements map by SQLSTATE; a failed login or a lost server maps by what libpq says.

#include <string>
#include <vector>

#include "platform/db/error.h"

namespace nexor::db::postgres {

// What the server reported about a failed statement (libpq's PQresultErrorField).
struct ServerError {
  std::string sqlState;  // five characters, "23505"
  std::string message;   // the primary message
  std::string schema, table, column, constraint;
  std::string statementKeyword;  // INSERT, UPDATE, DELETE ... of the statement that failed
};

Error oracleError(const ServerError& error);

// A connection that could not be made. `target` names the server and database; both it and
// `libpqMessage` (what libpq said) are scrubbed of every one of `secrets` before they show.
Error connectError(const std::string& libpqMessage, const std::string& target, const std::vector<std::string>& secrets);

// The server went away during a statement (ORA-03113), or a statement came after that (ORA-03114).
Error lostConnection(const std::string& target);
Error notConnected(const std::string& target);

}  // namespace nexor::db::postgres

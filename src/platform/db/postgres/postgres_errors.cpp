/*
 * Translates the server's and libpq's failures into Oracle-coded Error values. oracleError first
 * keeps any Oracle code that oracleCodeOf finds in the message. Otherwise it maps the SQLSTATE to
 * a fixed Oracle code and text, filling in upper-cased schema, table, column or constraint names,
 * and falls back to ORA-00600 carrying the raw state. connectError classifies only the first line
 * of libpq's message, by substring and in a fixed order, after every secret has been scrubbed from
 * that line and from the target. The helpers below hold no state and serve only these mappings.
 */
#include "platform/db/postgres/postgres_errors.h"

#include "platform/db/sql_params.h"

namespace nexor::db::postgres {

namespace {

// Gives SCHEMA.NAME for constraint texts; when the server reports no schema the prefix is SYS, so
// constraint fk_item with an empty schema reads SYS.FK_ITEM.
std::string qualified(const ServerError& e, const std::string& name) {
  return upperAscii(e.schema.empty() ? "SYS" : e.schema) + "." + upperAscii(name);
}

// rfind starting at position 0 can only match at the very start, so this tests a prefix without
// searching the rest of the text.
bool startsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

std::string scrubbed(std::string text, const std::vector<std::string>& secrets) {
  for (const std::string& secret : secrets) {
    // An empty secret would be found at position 0 on every pass, so the replacing loop below
    // would never end.
    if (secret.empty()) continue;
    for (std::size_t at; (at = text.find(secret)) != std::string::npos;) text.replace(at, secret.size(), "***");
  }
  return text;
}

// libpq's messages end with a newline and may run over several lines.
std::string firstLine(const std::string& text) {
  // With no newline, find gives npos and substr(0, npos) keeps the whole text; trailing spaces and
  // a carriage return are then trimmed.
  std::string line = text.substr(0, text.find('\n'));
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
  return line;
}

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

}  // namespace

Error oracleError(const ServerError& e) {
  // A routine's RAISE of an application error carries Oracle's code and text as its message.
  if (int code = oracleCodeOf(e.message)) return Error(code, e.message);
  const std::string& s = e.sqlState;
  // 23505 is the server's unique violation, Oracle's ORA-00001.
  if (s == "23505") return Error::oracle(1, "unique constraint (" + qualified(e, e.constraint) + ") violated");
  // Not-null violation: an UPDATE statement gives ORA-01407, any other statement ORA-01400, both
  // naming the quoted schema, table and column.
  if (s == "23502") {
    const std::string target =
        "(\"" + upperAscii(e.schema) + "\".\"" + upperAscii(e.table) + "\".\"" + upperAscii(e.column) + "\")";
    if (e.statementKeyword == "UPDATE") return Error::oracle(1407, "cannot update " + target + " to NULL");
    return Error::oracle(1400, "cannot insert NULL into " + target);
  }
  if (s == "23503") {
    // The server words the parent's side "update or delete on table ... violates foreign key".
    const bool parentSide = startsWith(e.message, "update or delete on");
    // Deleting or updating a referenced parent row gives ORA-02292 (child record found); writing a
    // child whose key has no parent gives ORA-02291.
    return Error::oracle(parentSide ? 2292 : 2291, "integrity constraint (" + qualified(e, e.constraint) +
                                                       ") violated - " +
                                                       (parentSide ? "child record found" : "parent key not found"));
  }
  if (s == "23514") return Error::oracle(2290, "check constraint (" + qualified(e, e.constraint) + ") violated");
  if (s == "22012") return Error::oracle(1476, "divisor is equal to zero");
  if (s == "22P02") return Error::oracle(1722, "invalid number");
  if (s == "22003") return Error::oracle(1426, "numeric overflow");
  if (s == "22001") return Error::oracle(12899, "value too large for column");
  if (s == "55P03") return Error::oracle(54, "resource busy and acquire with NOWAIT specified or timeout expired");
  if (s == "40P01") return Error::oracle(60, "deadlock detected while waiting for resource");
  if (s == "57014") return Error::oracle(1013, "user requested cancel of current operation");
  if (s == "42P01") return Error::oracle(942, "table or view does not exist");
  if (s == "42703") {
    // "column \"x\" does not exist" names the column the statement could not resolve.
    std::size_t open = e.message.find('"'), close = e.message.rfind('"');
    // Takes the text between the first and the last double quote: for column "qty" does not exist
    // this is qty, shown as "QTY". With fewer than two quotes, open equals close or is npos, and
    // the name is empty.
    std::string name = open != std::string::npos && close > open ? e.message.substr(open + 1, close - open - 1) : "";
    return Error::oracle(904, "\"" + upperAscii(name) + "\": invalid identifier");
  }
  if (s == "42883") return Error::oracle(904, "invalid identifier: " + e.message);
  if (s == "42601") return Error::oracle(900, "invalid SQL statement: " + e.message);
  if (s == "3B001") return Error::oracle(1086, "savepoint never established in this session or is invalid");
  if (s == "42501") return Error::oracle(1031, "insufficient privileges");
  // Every class 08 state (connection exceptions) and the shutdown states 57P01, 57P02 and 57P03
  // count as a lost channel, ORA-03113.
  if (startsWith(s, "08") || s == "57P01" || s == "57P02" || s == "57P03")
    return Error::oracle(3113, "end-of-file on communication channel: " + e.message);
  // Any state not mapped above still gets a code: ORA-00600 with the raw SQLSTATE and message as
  // its arguments.
  return Error::oracle(600, "internal error code, arguments: [postgres " + s + "], [" + e.message + "]");
}

Error connectError(const std::string& libpqMessage, const std::string& target,
                   const std::vector<std::string>& secrets) {
  const std::string said = scrubbed(firstLine(libpqMessage), secrets);
  // What libpq made of a malformed address may hold the password too.
  const std::string where = " (" + scrubbed(target, secrets) + ")";
  // The checks run in order and the first match wins; an unknown role or a missing pg_hba.conf
  // entry is reported as a refused logon, like a wrong password.
  if (contains(said, "password authentication failed") || contains(said, "no password supplied") ||
      contains(said, "password is required") || contains(said, "role \"") || contains(said, "no pg_hba.conf entry"))
    return Error::oracle(1017, "invalid username/password; logon denied" + where);
  // A named database that does not exist reads as an unknown service, ORA-12514.
  if (contains(said, "database \"") && contains(said, "does not exist"))
    return Error::oracle(12514, "TNS:listener does not currently know of service requested" + where);
  if (contains(said, "timeout expired")) return Error::oracle(12170, "TNS:Connect timeout occurred" + where);
  if (contains(said, "Connection refused") || contains(said, "No such file or directory") ||
      contains(said, "could not translate host name") || contains(said, "Network is unreachable"))
    return Error::oracle(12541, "TNS:no listener" + where + ": " + said);
  // The broad words invalid, missing and unexpected are tested only after the specific cases, so a
  // message matched above never lands here.
  if (contains(said, "invalid") || contains(said, "missing") || contains(said, "unexpected"))
    return Error::oracle(12154, "TNS:could not resolve the connect identifier specified" + where + ": " + said);
  return Error::oracle(12560, "TNS:protocol adapter error" + where + ": " + said);
}

Error lostConnection(const std::string& target) {
  return Error::oracle(3113, "end-of-file on communication channel (" + target + ")");
}

Error notConnected(const std::string& target) {
  return Error::oracle(3114, "not connected to ORACLE (" + target + ")");
}

}  // namespace nexor::db::postgres

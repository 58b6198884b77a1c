/*
 * Turns each statement of the embedded schema's numbered changes into the server's SQL and applies
 * it. A small tokenizer splits a statement into words, quoted names, literals and single
 * characters, each keeping the blanks and line comments before it. convertStatement rewrites those
 * tokens one by one (mapped names, column types, CHAR domains, engine calls, sequence rows) and
 * drops trigger statements. serverChanges runs every change through it, puts the schemas up front
 * and places each change's sequences first. Both createServerSchema and serverSchemaText read that
 * one list, so the text compared for staleness follows what is applied.
 */
#include "database/postgres/server_schema.h"

#include <cctype>
#include <iterator>
#include <optional>

#include "database/schema_builder.h"
#include "platform/db/error.h"
#include "platform/db/postgres/oracle_library.h"
#include "platform/db/postgres/postgres_catalog.h"
#include "platform/db/sql_params.h"

namespace nexor::database::postgres {

namespace {

// kind decides how convertStatement treats the text. Only Word tokens are renamed or mapped, a
// QuotedName is lowercased inside its quotes, and Text and Other tokens are copied as they stand.
struct Token {
  enum Kind { Word, QuotedName, Text, Other } kind;
  std::string text;
  std::string space;  // blanks and line breaks before it
};

// A line comment goes into space up to its line break, so the converted SQL keeps it as layout. A
// digit does not start a word, so 10 yields the two Other tokens 1 and 0. A doubled quote stays
// inside its literal or quoted name: 'it''s' is one Text token with its outer quotes, and an
// unclosed one runs to the end of the statement.
std::vector<Token> tokenize(std::string_view sql) {
  std::vector<Token> tokens;
  std::string space;
  for (std::size_t i = 0; i < sql.size();) {
    const char c = sql[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      space += c;
      ++i;
      continue;
    }
    if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
      const std::size_t end = sql.find('\n', i);
      space += sql.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i);
      i = end == std::string_view::npos ? sql.size() : end;
      continue;
    }
    // The token takes the gathered space, and the clear below empties it for the next token;
    // std::move alone leaves the string in an unspecified state.
    Token token{Token::Other, std::string(1, c), std::move(space)};
    space.clear();
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      std::size_t end = i;
      while (end < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[end])) || sql[end] == '_' ||
                                  sql[end] == '$' || sql[end] == '#'))
        ++end;
      token = {Token::Word, std::string(sql.substr(i, end - i)), std::move(token.space)};
      i = end;
    } else if (c == '\'' || c == '"') {
      std::size_t end = i + 1;
      for (; end < sql.size(); ++end) {
        if (sql[end] != c) continue;
        if (end + 1 < sql.size() && sql[end + 1] == c) {
          ++end;
          continue;
        }
        break;
      }
      token = {c == '"' ? Token::QuotedName : Token::Text, std::string(sql.substr(i, end + 1 - i)),
               std::move(token.space)};
      i = end + 1;
    } else {
      ++i;
    }
    tokens.push_back(std::move(token));
  }
  return tokens;
}

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool is(const Token& t, std::string_view word) { return t.kind == Token::Word && db::sameName(t.text, word); }

constexpr std::string_view separator = "__";

// NEXOR_VEN__PEDIDO -> nexor_ven.pedido; a name of no schema stays in the default one.
std::string serverName(std::string_view mapped, bool qualified = true) {
  // Only the first __ splits the name. The schema is what comes before it, and the rest, including
  // any further __, is the object.
  const std::size_t at = mapped.find(separator);
  if (at == std::string_view::npos) return lower(mapped);
  const std::string object = lower(mapped.substr(at + separator.size()));
  // The unqualified form is for names the server places by itself, such as an index or trigger
  // name.
  return qualified ? lower(mapped.substr(0, at)) + "." + object : object;
}

// Drops the outer quotes and turns each doubled quote into one, so 'O''B' becomes O'B.
std::string unquoted(const std::string& literal) {
  std::string out;
  for (std::size_t i = 1; i + 1 < literal.size(); ++i) {
    out += literal[i];
    if (literal[i] == '\'' && literal[i + 1] == '\'') ++i;
  }
  return out;
}

// The engine functions a default or view may call, as the server writes them.
std::string serverCall(const std::vector<Token>& t, std::size_t& i) {
  // i points at the ORA_ word. On success it is left on the call's closing parenthesis, so the
  // caller's ++i moves past the whole call.
  const std::string name = db::upperAscii(t[i].text);
  auto expect = [&](std::size_t at, std::string_view text) {
    if (at >= t.size() || t[at].text != text) throw db::Error(0, "Unexpected text after " + t[i].text);
  };
  expect(i + 1, "(");
  if (name == "ORA_SYSDATE" || name == "ORA_USER") {
    expect(i + 2, ")");
    i += 2;
    // The session's user and clock, as the statements' USER and SYSDATE read them.
    return name == "ORA_SYSDATE" ? "nexor_oracle.ora_sysdate()" : "nexor_oracle.ora_user()";
  }
  // Only a literal sequence name is handled: ORA_NEXTVAL('A.B') becomes nextval('a.b'). Any other
  // argument falls through to the error below.
  if (name == "ORA_NEXTVAL" && i + 3 < t.size() && t[i + 2].kind == Token::Text) {
    expect(i + 3, ")");
    const std::string sequence = lower(unquoted(t[i + 2].text));
    i += 3;
    return "nextval('" + sequence + "')";
  }
  throw db::Error(0, "The server schema has no counterpart of " + t[i].text);
}

// An empty result means the word is not a type and is written as it stands.
std::string typeName(const std::string& word) {
  const std::string upper = db::upperAscii(word);
  if (upper == "NUMBER") return "numeric";
  if (upper == "VARCHAR2") return "varchar";
  if (upper == "DATE") return "timestamp(0)";
  if (upper == "CLOB") return "text";
  if (upper == "BLOB") return "bytea";
  return {};
}

// INSERT INTO SYS__SEQUENCES (NAME, LAST_NUMBER, INCREMENT_BY) VALUES ('S.N', start, step)
bool sequenceRow(const std::vector<Token>& t, std::string& out) {
  // t[1] is not checked; the only requirement is that the third token names the sequence table.
  if (t.size() < 3 || !is(t[0], "INSERT") || !is(t[2], "SYS__SEQUENCES")) return false;
  std::vector<std::string> values;
  std::size_t at = 3;
  while (at < t.size() && !is(t[at], "VALUES")) ++at;
  std::string current;
  // Tokens between separators are joined without their blanks; '(' is skipped and every ',' or ')'
  // closes a value. For example, VALUES ('A.S', 1, 1) yields 'A.S', 1 and 1, which become CREATE
  // SEQUENCE a.s START WITH 1 INCREMENT BY 1.
  for (++at; at < t.size(); ++at) {
    if (t[at].text == "(") continue;
    if (t[at].text == "," || t[at].text == ")") {
      values.push_back(current);
      current.clear();
      continue;
    }
    current += t[at].text;
  }
  if (values.size() != 3 || values[0].size() < 2 || values[0][0] != '\'')
    throw db::Error(0, "A sequence row of another shape than (NAME, LAST_NUMBER, INCREMENT_BY)");
  // The start and step go into the statement unquoted, so only digits and '-' may pass.
  for (const std::string& number : {values[1], values[2]})
    for (char c : number)
      if (!std::isdigit(static_cast<unsigned char>(c)) && c != '-')
        throw db::Error(0, "A sequence row with a start or step that is no number: " + number);
  out = "CREATE SEQUENCE " + lower(unquoted(values[0])) + " START WITH " + values[1] + " INCREMENT BY " + values[2];
  return true;
}

// CREATE TRIGGER [IF NOT EXISTS] name ... ON table, DROP TRIGGER [IF EXISTS] name: the trigger's
// server name and, when created, its table's; nullopt for any other statement.
struct TriggerStatement {
  bool created = false;
  std::string name, table;
};

std::optional<TriggerStatement> triggerStatement(const std::vector<Token>& t) {
  if (t.size() < 3 || !(is(t[0], "CREATE") || is(t[0], "DROP")) || !is(t[1], "TRIGGER")) return std::nullopt;
  TriggerStatement out;
  out.created = is(t[0], "CREATE");
  std::size_t at = 2;
  while (at < t.size() && (is(t[at], "IF") || is(t[at], "NOT") || is(t[at], "EXISTS"))) ++at;
  if (at >= t.size()) throw db::Error(0, "A trigger statement without a name");
  // The trigger name is kept unqualified, matching pg_trigger.tgname, which carries no schema.
  out.name = serverName(t[at].text, false);
  if (!out.created) return out;
  while (at < t.size() && !is(t[at], "ON")) ++at;
  if (at + 1 >= t.size()) throw db::Error(0, "A trigger without its table: " + out.name);
  // The first ON after the name is taken as the table, so in CREATE TRIGGER T AFTER UPDATE ON A__B
  // the table is a.b.
  out.table = serverName(t[at + 1].text);
  return out;
}

}  // namespace

std::string serverObjectName(std::string_view mappedName) { return serverName(mappedName); }

// Replays every change in order, so the set holds what the last version leaves. A CREATE adds
// "table name". A DROP names no table, so it removes every entry with that trigger name, whatever
// its table.
std::set<std::string> embeddedTriggers() {
  std::set<std::string> out;
  for (const SchemaChange& change : schemaChanges())
    for (const SchemaScript& script : change.scripts)
      for (const std::string& statement : splitSqlScript(script.text)) {
        const std::optional<TriggerStatement> trigger = triggerStatement(tokenize(statement));
        if (!trigger) continue;
        if (trigger->created) {
          out.insert(trigger->table + " " + trigger->name);
          continue;
        }
        for (auto it = out.begin(); it != out.end();)
          it = it->ends_with(" " + trigger->name) ? out.erase(it) : std::next(it);
      }
  return out;
}

void checkServerTriggers(db::postgres::PostgresConnection& connection) {
  std::set<std::string> missing = embeddedTriggers();
  // Internal triggers, such as those behind foreign keys, are left out. Each row is built in the
  // same "schema.table trigger" form the set uses.
  for (const auto& row : connection
                             .executeNative("SELECT n.nspname || '.' || c.relname || ' ' || t.tgname FROM pg_trigger t "
                                            "JOIN pg_class c ON c.oid = t.tgrelid "
                                            "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE NOT t.tgisinternal")
                             .rows)
    missing.erase(row[0].toText());
  // Triggers the server has beyond the embedded ones are not reported; only missing ones raise the
  // error, listed in the set's sorted order.
  if (missing.empty()) return;
  std::string list;
  for (const std::string& trigger : missing) list += (list.empty() ? "" : ", ") + trigger;
  throw db::Error(0, "The server lacks triggers of the embedded schema (table and trigger): " + list +
                         "; database/postgres/routines/90_triggers.sql makes each");
}

ConvertedStatement convertStatement(std::string_view statement) {
  const std::vector<Token> t = tokenize(statement);
  ConvertedStatement out;
  if (t.empty()) return out;
  // The server's triggers are PL/pgSQL routines (installServerRoutines), checked by checkServerTriggers.
  if (triggerStatement(t)) return out;
  std::string sequence;
  if (sequenceRow(t, sequence)) {
    out.sql.push_back(sequence);
    return out;
  }
  // CREATE [UNIQUE] INDEX name ON ...: an index lives in its table's schema and is named bare.
  std::size_t indexName = t.size();
  // indexName is the position of the index name: 2 in CREATE INDEX X ON ..., 3 in CREATE UNIQUE
  // INDEX X ON .... Any other statement gets t.size(), which no token reaches. PostgreSQL refuses
  // a schema on an index name, so only that token is written bare.
  if (t.size() > 3 && is(t[0], "CREATE")) indexName = is(t[1], "INDEX") ? 2 : is(t[2], "INDEX") ? 3 : t.size();
  // Types and CHAR domains are converted only inside CREATE TABLE; in any other statement a type
  // word is written as it stands.
  const bool table = t.size() > 1 && is(t[0], "CREATE") && is(t[1], "TABLE");
  // This is a set, so a table with two CHAR columns of the same length creates their domain once.
  std::set<std::string> charDomains;
  std::string sql;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const Token& token = t[i];
    sql += i == 0 ? "" : (token.space.empty() ? "" : token.space);
    if (token.kind == Token::QuotedName) {
      sql += "\"" + lower(token.text.substr(1, token.text.size() - 2)) + "\"";
      continue;
    }
    if (token.kind != Token::Word) {
      sql += token.text;
      continue;
    }
    // Any word starting with ORA_ is treated as an engine call and must have a server counterpart,
    // or serverCall raises an error.
    if (db::upperAscii(token.text).rfind("ORA_", 0) == 0) {
      sql += serverCall(t, i);
      continue;
    }
    if (table) {
      // CHAR(n): the server's own char(n) drops the pads when read as text and compares without
      // them; a varchar domain keeps what the store wrapper padded, and its name tells the
      // catalog the column is CHAR.
      if (is(token, "CHAR") && i + 3 < t.size() && t[i + 1].text == "(" && t[i + 3].text == ")" &&
          t[i + 2].text.find_first_not_of("0123456789") == std::string::npos) {
        const std::string domain = std::string(db::postgres::kCharDomainPrefix) + t[i + 2].text;
        sql += "nexor_oracle." + domain;
        charDomains.insert("DO $$ BEGIN CREATE DOMAIN nexor_oracle." + domain + " AS varchar(" + t[i + 2].text +
                           "); EXCEPTION WHEN duplicate_object THEN NULL; END $$");
        // This moves i onto the closing parenthesis, and the loop's ++i then passes it; the length
        // is carried in the domain's name.
        i += 3;
        continue;
      }
      if (std::string type = typeName(token.text); !type.empty()) {
        sql += type;
        continue;
      }
    }
    if (token.text.find(separator) != std::string::npos) {
      sql += serverName(token.text, i != indexName);
      continue;
    }
    sql += token.text;
  }
  // The domains go before the table, since its columns use them.
  out.sql.assign(charDomains.begin(), charDomains.end());
  out.sql.push_back(std::move(sql));
  return out;
}

namespace {

// One converted statement with where it comes from, for the message when the server refuses it.
struct ServerStatement {
  std::string sql;
  std::string origin;
};

struct ServerChange {
  int version = 0;
  std::string description;
  std::vector<ServerStatement> statements;
};

// Every change as the server receives it: the schemas the statements name with the first, and a
// change's sequences before its tables, whose defaults name them.
std::vector<ServerChange> serverChanges() {
  // sys is always included, since every change is recorded in sys.schema_version.
  std::set<std::string> schemas = {"sys"};
  // A first pass over all changes collects every schema prefix, so a schema first named by a later
  // change is still created with the first change.
  for (const SchemaChange& change : schemaChanges())
    for (const SchemaScript& script : change.scripts)
      for (const std::string& statement : splitSqlScript(script.text))
        for (const Token& token : tokenize(statement))
          if (token.kind == Token::Word)
            if (std::size_t at = token.text.find(separator); at != std::string::npos)
              schemas.insert(lower(token.text.substr(0, at)));

  std::vector<ServerChange> out;
  for (const SchemaChange& change : schemaChanges()) {
    ServerChange converted{change.version, change.description, {}};
    // CREATE SCHEMA is sent without IF NOT EXISTS, so the target must not hold these schemas yet.
    // These statements carry no origin.
    if (out.empty())
      for (const std::string& schema : schemas) converted.statements.push_back({"CREATE SCHEMA " + schema, {}});
    std::vector<ServerStatement> sequences, others;
    for (const SchemaScript& script : change.scripts) {
      for (const std::string& statement : splitSqlScript(script.text)) {
        // The server's text alone does not say which of the hundreds of statements failed.
        const std::string origin = "schema version " + std::to_string(change.version) + ", " +
                                   std::string(script.name) + ": " + statement.substr(0, statement.find('\n'));
        try {
          // Statements are sorted by their opening words: each CREATE SEQUENCE goes ahead, and
          // everything else, domains included, keeps its order behind them.
          for (std::string& sql : convertStatement(statement).sql)
            (sql.rfind("CREATE SEQUENCE ", 0) == 0 ? sequences : others).push_back({std::move(sql), origin});
        } catch (const db::Error& e) {
          // The error code is kept and the origin appended, so the caller sees both the
          // converter's message and where the statement came from.
          throw db::Error(e.code(), e.message() + "\n(" + origin + ")");
        }
      }
    }
    converted.statements.insert(converted.statements.end(), sequences.begin(), sequences.end());
    converted.statements.insert(converted.statements.end(), others.begin(), others.end());
    out.push_back(std::move(converted));
  }
  return out;
}

}  // namespace

std::string serverSchemaText() {
  // Produces the same pieces in the same order as createServerSchema sends them, each statement
  // ended by ';' and a line break. The sys.schema_version rows are not part of the text.
  std::string text = db::postgres::oracleLibraryText();
  for (const ServerChange& change : serverChanges()) {
    // A change renumbered with the same text is another schema: the server records the number.
    text += "-- version " + std::to_string(change.version) + "\n";
    for (const ServerStatement& statement : change.statements) text += statement.sql + ";\n";
  }
  for (const SchemaScript& script : serverRoutineScripts()) text += std::string(script.text) + "\n";
  return text;
}

void createServerSchema(db::postgres::PostgresConnection& connection) {
  // The library goes in before any change, matching the order serverSchemaText lists it in.
  db::postgres::installOracleLibrary(connection);
  for (const ServerChange& change : serverChanges()) {
    // Each change commits on its own, so a failure rolls back only that change and leaves earlier
    // versions applied and recorded.
    connection.startTransaction();
    try {
      for (const ServerStatement& statement : change.statements) {
        try {
          connection.executeNative(statement.sql);
        } catch (const db::Error& e) {
          // The CREATE SCHEMA statements have no origin, so their errors propagate unchanged.
          if (statement.origin.empty()) throw;
          throw db::Error(e.code(), e.message() + "\n(" + statement.origin + ")");
        }
      }
      // The version row is written inside the change's transaction, so it commits together with
      // the change's statements or not at all.
      connection.executeNative("INSERT INTO sys.schema_version (version, descricao) VALUES (:VERSION, :DESCRICAO)",
                               {{"VERSION", db::Value(change.version)}, {"DESCRICAO", db::Value(change.description)}});
      connection.commit();
    } catch (...) {
      connection.rollback();
      throw;
    }
  }
  // Routines follow the last change, since the triggers they create need its tables.
  // checkServerTriggers runs only once the routines are in.
  installServerRoutines(connection);
  checkServerTriggers(connection);
  connection.attachSessionTables();
}

void installServerRoutines(db::postgres::PostgresConnection& connection) {
  // All routine scripts share one transaction, so one failing script rolls back the others, and
  // the error names that script.
  connection.startTransaction();
  try {
    for (const SchemaScript& script : serverRoutineScripts()) {
      try {
        connection.executeScript(std::string(script.text));
      } catch (const db::Error& e) {
        throw db::Error(e.code(), e.message() + "\n(" + std::string(script.name) + ")");
      }
    }
    connection.commit();
  } catch (...) {
    connection.rollback();
    throw;
  }
}

}  // namespace nexor::database::postgres

#include "database/schema_builder.h"

#include <cctype>
#include <regex>
#include <set>

#include "database/schema_scripts.h"
#include "platform/db/error.h"
#include "platform/db/sql_params.h"
#include "platform/db/sqlite/sqlite_connection.h"

namespace nexor::database {

namespace {

constexpr std::string_view kVersionTable = "SYS__SCHEMA_VERSION";

// The stock screen joins every reservation to its order and product: indexes that answer those
// joins without reading the tables, and the planner's statistics of the data already there.
constexpr SchemaScript kStockIndexes{"stock_indexes.sql", R"(
DROP INDEX NEXOR_VEN__IX_ESTOQUE_RESERVADO_PRODUTO;
CREATE INDEX NEXOR_VEN__IX_ESTOQUE_RESERVADO_PRODUTO ON NEXOR_VEN__ESTOQUE_RESERVADO
  (SEQUENCIAL_PRODUTO_PRINCIPAL, SEQUENCIAL_PEDIDO, QUANTIDADE_RESERVADA, QUANTIDADE_RESERVADA_PESO);
CREATE INDEX NEXOR_VEN__IX_PEDIDO_ENTREGA ON NEXOR_VEN__PEDIDO (SEQUENCIAL_PEDIDO, DATA_ENTREGA, DATA_EMISSAO);
ANALYZE;
)"};

// The open orders' reservations read from the orders: the open ones found by their situation
// without reading the orders' rows, and their reservations by order.
constexpr SchemaScript kReservationIndexes{"reservation_indexes.sql", R"(
CREATE INDEX NEXOR_VEN__IX_ESTOQUE_RESERVADO_PEDIDO ON NEXOR_VEN__ESTOQUE_RESERVADO
  (SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO_PRINCIPAL, QUANTIDADE_RESERVADA, QUANTIDADE_RESERVADA_PESO);
CREATE INDEX NEXOR_VEN__IX_PEDIDO_SITUACAO ON NEXOR_VEN__PEDIDO
  (SITUACAO, SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, DATA_ENTREGA, DATA_EMISSAO);
ANALYZE;
)"};

// An order's reservations follow its items: a changed quantity changes what the item holds in the
// same proportion (boxes whole, weight to the gram), and a deleted item holds nothing. The stock
// screen reads what the open orders hold from here.
constexpr SchemaScript kReservationsFollowItems{"reservations_follow_items.sql", R"(
CREATE TRIGGER NEXOR_VEN__TG_ITEM_PEDIDO_RESERVA AFTER UPDATE OF QUANTIDADE ON NEXOR_VEN__ITEM_PEDIDO
WHEN COALESCE(OLD.QUANTIDADE, 0) <> 0 AND NEW.QUANTIDADE IS NOT OLD.QUANTIDADE
BEGIN
  UPDATE NEXOR_VEN__ESTOQUE_RESERVADO
     SET QUANTIDADE_RESERVADA = ROUND(QUANTIDADE_RESERVADA * COALESCE(NEW.QUANTIDADE, 0) / OLD.QUANTIDADE, 0),
         QUANTIDADE_RESERVADA_PESO = ROUND(QUANTIDADE_RESERVADA_PESO * COALESCE(NEW.QUANTIDADE, 0) / OLD.QUANTIDADE, 3)
   WHERE SEQUENCIAL_ITEM_PEDIDO = NEW.SEQUENCIAL_ITEM_PEDIDO;
END;
CREATE TRIGGER NEXOR_VEN__TG_ITEM_PEDIDO_RESERVA_EXCLUSAO AFTER DELETE ON NEXOR_VEN__ITEM_PEDIDO
BEGIN
  DELETE FROM NEXOR_VEN__ESTOQUE_RESERVADO WHERE SEQUENCIAL_ITEM_PEDIDO = OLD.SEQUENCIAL_ITEM_PEDIDO;
END;
)"};

// What an open item reserves: a product sold by weight holds the weight and the whole boxes of its
// net weight; one sold by the unit or by the box holds its quantity, each weighing the product's net
// weight, as the stock screen counts and weighs the item below. Open orders are
// those the stock screen counts: waiting ('E') and approved ('A'), closed or not. A quantity from
// nothing or another product is reserved anew; the open items that older versions left without a
// reservation get theirs.
constexpr SchemaScript kReservationsFollowOpenItems{"reservations_follow_open_items.sql", R"(
CREATE VIEW NEXOR_VEN__V_RESERVA_ITEM_ABERTO AS
SELECT I.SEQUENCIAL_PRODUTO AS SEQUENCIAL_PRODUTO_PRINCIPAL, I.SEQUENCIAL_PEDIDO, I.SEQUENCIAL_ITEM_PEDIDO,
       CASE WHEN COALESCE(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG' THEN
              CASE WHEN PR.PESO_LIQUIDO > 0 THEN ROUND(I.QUANTIDADE * 1.0 / PR.PESO_LIQUIDO, 0) ELSE 0 END
            ELSE I.QUANTIDADE END AS QUANTIDADE_RESERVADA,
       CASE WHEN COALESCE(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG' THEN ROUND(I.QUANTIDADE, 3)
            ELSE ROUND(I.QUANTIDADE * COALESCE(PR.PESO_LIQUIDO, 0), 3) END AS QUANTIDADE_RESERVADA_PESO
FROM NEXOR_VEN__ITEM_PEDIDO I
JOIN NEXOR_VEN__PEDIDO P ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO
LEFT JOIN NEXOR_VEN__PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
WHERE P.SITUACAO IN ('A', 'E') AND COALESCE(I.QUANTIDADE, 0) <> 0;
CREATE TRIGGER NEXOR_VEN__TG_ITEM_PEDIDO_RESERVA_INCLUSAO AFTER INSERT ON NEXOR_VEN__ITEM_PEDIDO
BEGIN
  INSERT INTO NEXOR_VEN__ESTOQUE_RESERVADO (SEQUENCIAL_PRODUTO_PRINCIPAL, SEQUENCIAL_PEDIDO, SEQUENCIAL_ITEM_PEDIDO,
                                            QUANTIDADE_RESERVADA, QUANTIDADE_RESERVADA_PESO)
  SELECT * FROM NEXOR_VEN__V_RESERVA_ITEM_ABERTO WHERE SEQUENCIAL_ITEM_PEDIDO = NEW.SEQUENCIAL_ITEM_PEDIDO;
END;
CREATE TRIGGER NEXOR_VEN__TG_ITEM_PEDIDO_RESERVA_REFEITA AFTER UPDATE OF QUANTIDADE, SEQUENCIAL_PRODUTO
ON NEXOR_VEN__ITEM_PEDIDO
WHEN (COALESCE(OLD.QUANTIDADE, 0) = 0 AND COALESCE(NEW.QUANTIDADE, 0) <> 0)
  OR NEW.SEQUENCIAL_PRODUTO IS NOT OLD.SEQUENCIAL_PRODUTO
BEGIN
  DELETE FROM NEXOR_VEN__ESTOQUE_RESERVADO WHERE SEQUENCIAL_ITEM_PEDIDO = NEW.SEQUENCIAL_ITEM_PEDIDO;
  INSERT INTO NEXOR_VEN__ESTOQUE_RESERVADO (SEQUENCIAL_PRODUTO_PRINCIPAL, SEQUENCIAL_PEDIDO, SEQUENCIAL_ITEM_PEDIDO,
                                            QUANTIDADE_RESERVADA, QUANTIDADE_RESERVADA_PESO)
  SELECT * FROM NEXOR_VEN__V_RESERVA_ITEM_ABERTO WHERE SEQUENCIAL_ITEM_PEDIDO = NEW.SEQUENCIAL_ITEM_PEDIDO;
END;
CREATE TRIGGER NEXOR_VEN__TG_PEDIDO_RESERVA_SITUACAO AFTER UPDATE OF SITUACAO ON NEXOR_VEN__PEDIDO
WHEN (COALESCE(OLD.SITUACAO, ' ') IN ('A', 'E')) <> (COALESCE(NEW.SITUACAO, ' ') IN ('A', 'E'))
BEGIN
  DELETE FROM NEXOR_VEN__ESTOQUE_RESERVADO WHERE SEQUENCIAL_PEDIDO = NEW.SEQUENCIAL_PEDIDO;
  INSERT INTO NEXOR_VEN__ESTOQUE_RESERVADO (SEQUENCIAL_PRODUTO_PRINCIPAL, SEQUENCIAL_PEDIDO, SEQUENCIAL_ITEM_PEDIDO,
                                            QUANTIDADE_RESERVADA, QUANTIDADE_RESERVADA_PESO)
  SELECT * FROM NEXOR_VEN__V_RESERVA_ITEM_ABERTO WHERE SEQUENCIAL_PEDIDO = NEW.SEQUENCIAL_PEDIDO;
END;
CREATE TRIGGER NEXOR_VEN__TG_PEDIDO_RESERVA_EXCLUSAO AFTER DELETE ON NEXOR_VEN__PEDIDO
BEGIN
  DELETE FROM NEXOR_VEN__ESTOQUE_RESERVADO WHERE SEQUENCIAL_PEDIDO = OLD.SEQUENCIAL_PEDIDO;
END;
INSERT INTO NEXOR_VEN__ESTOQUE_RESERVADO (SEQUENCIAL_PRODUTO_PRINCIPAL, SEQUENCIAL_PEDIDO, SEQUENCIAL_ITEM_PEDIDO,
                                          QUANTIDADE_RESERVADA, QUANTIDADE_RESERVADA_PESO)
SELECT * FROM NEXOR_VEN__V_RESERVA_ITEM_ABERTO V
WHERE NOT EXISTS (SELECT 1 FROM NEXOR_VEN__ESTOQUE_RESERVADO E WHERE E.SEQUENCIAL_ITEM_PEDIDO = V.SEQUENCIAL_ITEM_PEDIDO);
)"};

// The IN-lists belong to the session that fills them, as a global temporary table's rows do: two
// users listing orders at once must not read or clear each other's. What the shared table still
// holds from before meant nothing to anyone.
constexpr SchemaScript kSessionInLists{"session_in_lists.sql", R"(
CREATE TABLE SYS__SESSION_TABLES (NAME VARCHAR2(128) NOT NULL CONSTRAINT PK_SESSION_TABLES PRIMARY KEY);
INSERT INTO SYS__SESSION_TABLES (NAME) VALUES ('NEXOR__CLAUSULA_IN');
DELETE FROM NEXOR__CLAUSULA_IN;
)"};

// The host's handover rows (the user, the server and, when a setting gives it, the password) belong
// to the session that wrote them: on a server several workstations write theirs at once, and no
// other session may read them. Rows an earlier version left in the shared table go.
constexpr SchemaScript kSessionHandover{"session_handover.sql", R"(
INSERT INTO SYS__SESSION_TABLES (NAME) VALUES ('NEXOR__NEXOR_SESSION');
DELETE FROM NEXOR__NEXOR_SESSION;
)"};

// A new order is not shipped: the list's insert names no EXPEDIDO, and the stock screen lists an
// order's items only while it is 0. Orders typed before get their 0 with the trigger that stamps
// an alteration off, so that their last change keeps its user and time.
constexpr SchemaScript kNewOrdersNotShipped{"new_orders_not_shipped.sql", R"(
ALTER TABLE NEXOR_VEN__PEDIDO ALTER COLUMN EXPEDIDO SET DEFAULT 0;
DROP TRIGGER NEXOR_VEN__TG_PEDIDO_ALTERACAO;
UPDATE NEXOR_VEN__PEDIDO SET EXPEDIDO = 0 WHERE EXPEDIDO IS NULL;
CREATE TRIGGER NEXOR_VEN__TG_PEDIDO_ALTERACAO AFTER UPDATE ON NEXOR_VEN__PEDIDO
FOR EACH ROW WHEN NEW.DATA_ALTERACAO IS OLD.DATA_ALTERACAO
BEGIN
  UPDATE NEXOR_VEN__PEDIDO SET USUARIO_ALTERACAO = ora_user(), DATA_ALTERACAO = ora_sysdate()
  WHERE rowid = NEW.rowid;
END;
)"};

// The order list searches a period by emission or by invoicing date: each date found by its
// index within the company.
constexpr SchemaScript kInvoicingDateIndexes{"invoicing_date_indexes.sql", R"(
CREATE INDEX NEXOR_VEN__IX_PEDIDO_EMPRESA_FATURAMENTO ON NEXOR_VEN__PEDIDO (CODIGO_EMPRESA, DATA_FATURAMENTO);
ANALYZE;
)"};

// A changed quantity keeps the proportion of a reservation made otherwise (a pallet's), but one
// that holds what its open item gave is worked out again from the new quantity: scaling whole boxes
// drifts (a 5 kg item's 0 boxes stayed 0 at 500 kg). A product change is the reservation made anew.
constexpr SchemaScript kReservationsRecomputed{"reservations_recomputed.sql", R"(
DROP TRIGGER NEXOR_VEN__TG_ITEM_PEDIDO_RESERVA;
CREATE TRIGGER NEXOR_VEN__TG_ITEM_PEDIDO_RESERVA AFTER UPDATE OF QUANTIDADE ON NEXOR_VEN__ITEM_PEDIDO
WHEN COALESCE(OLD.QUANTIDADE, 0) <> 0 AND NEW.QUANTIDADE IS NOT OLD.QUANTIDADE
  AND NEW.SEQUENCIAL_PRODUTO IS OLD.SEQUENCIAL_PRODUTO
BEGIN
  UPDATE NEXOR_VEN__ESTOQUE_RESERVADO
     SET (QUANTIDADE_RESERVADA, QUANTIDADE_RESERVADA_PESO) = (
           SELECT CASE WHEN F.GIVEN THEN F.NEW_BOXES
                       ELSE ROUND(NEXOR_VEN__ESTOQUE_RESERVADO.QUANTIDADE_RESERVADA * F.RATIO, 0) END,
                  CASE WHEN F.GIVEN THEN F.NEW_WEIGHT
                       ELSE ROUND(NEXOR_VEN__ESTOQUE_RESERVADO.QUANTIDADE_RESERVADA_PESO * F.RATIO, 3) END
             FROM (SELECT NEXOR_VEN__ESTOQUE_RESERVADO.QUANTIDADE_RESERVADA = G.OLD_BOXES
                          AND NEXOR_VEN__ESTOQUE_RESERVADO.QUANTIDADE_RESERVADA_PESO = G.OLD_WEIGHT AS GIVEN,
                          G.NEW_BOXES, G.NEW_WEIGHT, COALESCE(NEW.QUANTIDADE, 0) * 1.0 / OLD.QUANTIDADE AS RATIO
                     FROM (SELECT CASE WHEN W.KG THEN CASE WHEN W.NET > 0 THEN ROUND(OLD.QUANTIDADE * 1.0 / W.NET, 0)
                                                          ELSE 0 END ELSE OLD.QUANTIDADE END AS OLD_BOXES,
                                  CASE WHEN W.KG THEN ROUND(OLD.QUANTIDADE, 3)
                                       ELSE ROUND(OLD.QUANTIDADE * COALESCE(W.NET, 0), 3) END AS OLD_WEIGHT,
                                  CASE WHEN W.KG THEN CASE WHEN W.NET > 0 THEN ROUND(NEW.QUANTIDADE * 1.0 / W.NET, 0)
                                                          ELSE 0 END ELSE NEW.QUANTIDADE END AS NEW_BOXES,
                                  CASE WHEN W.KG THEN ROUND(NEW.QUANTIDADE, 3)
                                       ELSE ROUND(NEW.QUANTIDADE * COALESCE(W.NET, 0), 3) END AS NEW_WEIGHT
                             FROM (SELECT COALESCE(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG' AS KG,
                                          PR.PESO_LIQUIDO AS NET
                                     FROM (SELECT 1) LEFT JOIN NEXOR_VEN__PRODUTO PR
                                       ON PR.SEQUENCIAL_PRODUTO = NEW.SEQUENCIAL_PRODUTO) W) G) F)
   WHERE SEQUENCIAL_ITEM_PEDIDO = NEW.SEQUENCIAL_ITEM_PEDIDO;
END;
)"};

std::string_view trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

bool isTrigger(std::string_view statement) {
  // "CREATE TRIGGER" or "CREATE TRIGGER IF NOT EXISTS", whatever the spacing and case.
  std::string head;
  for (char c : statement.substr(0, 40)) {
    if (!std::isspace(static_cast<unsigned char>(c)))
      head += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return head.starts_with("CREATETRIGGER");
}

// SQLite has no ALTER COLUMN ... SET DEFAULT: a default lives only in the table's CREATE text,
// which SQLite lets be rewritten in place (no stored row changes), the schema's cookie moved so
// that every connection reads the new text.
bool setColumnDefault(db::sqlite::SqliteConnection& connection, std::string_view statement) {
  static const std::regex alter(R"(^\s*ALTER\s+TABLE\s+(\w+)\s+ALTER\s+COLUMN\s+(\w+)\s+SET\s+DEFAULT\s+(.+?)\s*$)",
                                std::regex::icase);
  std::cmatch m;
  if (!std::regex_match(statement.begin(), statement.end(), m, alter)) return false;
  const std::string table = m[1], column = m[2], value = m[3];
  db::Result created = connection.executeNative("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = :T",
                                                {{"T", db::Value(table)}});
  if (created.rows.empty()) throw db::Error(0, "No table " + table + " to set a default of " + column + " in");
  std::string sql = created.rows[0][0].toText();
  std::smatch at;
  if (!std::regex_search(sql, at, std::regex("[(,]\\s*" + column + "\\b", std::regex::icase)))
    throw db::Error(0, "No column " + column + " in " + table);
  std::size_t end = static_cast<std::size_t>(at.position(0) + at.length(0));
  for (int depth = 0; end < sql.size() && !(depth == 0 && (sql[end] == ',' || sql[end] == ')')); ++end)
    depth += sql[end] == '(' ? 1 : sql[end] == ')' ? -1 : 0;
  if (std::regex_search(sql.substr(0, end).substr(static_cast<std::size_t>(at.position(0))),
                        std::regex("\\bDEFAULT\\b", std::regex::icase)))
    throw db::Error(0, "The column " + column + " of " + table + " has a default already");
  sql.insert(end, " DEFAULT " + value);
  const long long cookie = connection.executeNative("PRAGMA schema_version").rows.at(0).at(0).toInteger();
  connection.executeNative("PRAGMA writable_schema = ON");
  connection.executeNative("UPDATE sqlite_master SET sql = :SQL WHERE type = 'table' AND name = :T",
                           {{"SQL", db::Value(sql)}, {"T", db::Value(table)}});
  connection.executeNative("PRAGMA schema_version = " + std::to_string(cookie + 1));
  connection.executeNative("PRAGMA writable_schema = OFF");
  return true;
}

// The scripts are SQLite text on mapped names: on the SQLite engine they go past the Oracle
// translator, which would read the INSERTs of the sequence rows as Oracle SQL.
db::Result run(db::Connection& connection, std::string_view sql, const db::BindList& binds = {}) {
  if (auto* sqlite = dynamic_cast<db::sqlite::SqliteConnection*>(&connection)) {
    if (setColumnDefault(*sqlite, sql)) return {};
    return sqlite->executeNative(sql, binds);
  }
  return connection.execute(sql, binds);
}

std::string firstLine(std::string_view statement) {
  auto end = statement.find('\n');
  return std::string(statement.substr(0, end));
}

void runChange(db::Connection& connection, const SchemaChange& change) {
  for (const auto& script : change.scripts) {
    for (const auto& statement : splitSqlScript(script.text)) {
      try {
        run(connection, statement);
      } catch (const db::Error& error) {
        // The engine's text alone does not say which of the hundreds of statements failed.
        throw db::Error(error.code(), error.message() + "\n(schema version " + std::to_string(change.version) + ", " +
                                          std::string(script.name) + ": " + firstLine(statement) + ")");
      }
    }
  }
  run(connection, "INSERT INTO SYS__SCHEMA_VERSION (VERSION, DESCRICAO) VALUES (:VERSION, :DESCRICAO)",
      {{"VERSION", db::Value(change.version)}, {"DESCRICAO", db::Value(change.description)}});
}

}  // namespace

std::vector<std::string> splitSqlScript(std::string_view script) {
  std::vector<std::string> statements;
  std::string current;
  auto finish = [&] {
    std::string_view text = trim(current);
    if (text.ends_with(';')) text.remove_suffix(1);
    text = trim(text);
    if (!text.empty()) statements.emplace_back(text);
    current.clear();
  };
  while (!script.empty()) {
    auto end = script.find('\n');
    std::string_view line = script.substr(0, end);
    script.remove_prefix(end == std::string_view::npos ? script.size() : end + 1);
    std::string_view trimmed = trim(line);
    if (trimmed.starts_with("--") || (trimmed.empty() && trim(current).empty())) continue;
    current.append(line);
    current.push_back('\n');
    bool ends = isTrigger(trim(current)) ? db::upperAscii(trimmed) == "END;" : trimmed.ends_with(';');
    if (ends) finish();
  }
  finish();
  return statements;
}

const std::vector<SchemaChange>& schemaChanges() {
  static const std::vector<SchemaChange> changes = [] {
    std::vector<SchemaChange> list;
    list.push_back({1, "Esquema inicial", schemaScripts()});
    list.push_back({2, "Índices da consulta de estoque", {kStockIndexes}});
    list.push_back({3, "Índices das reservas por pedido", {kReservationIndexes}});
    list.push_back({4, "Índice dos pedidos por data de faturamento", {kInvoicingDateIndexes}});
    list.push_back({5, "Reservas acompanham os itens do pedido", {kReservationsFollowItems}});
    list.push_back({6, "Listas IN de cada sessão", {kSessionInLists}});
    list.push_back({7, "Reservas acompanham os itens abertos e a situação do pedido", {kReservationsFollowOpenItems}});
    list.push_back({8, "Reservas refeitas pela nova quantidade do item", {kReservationsRecomputed}});
    list.push_back({9, "Linhas de passagem de cada sessão", {kSessionHandover}});
    list.push_back({10, "Pedidos novos não expedidos", {kNewOrdersNotShipped}});
    return list;
  }();
  return changes;
}

int latestSchemaVersion() { return schemaChanges().back().version; }

int schemaVersion(db::Connection& connection) {
  auto found = run(connection, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = :NAME",
                   {{"NAME", db::Value(std::string(kVersionTable))}});
  if (found.rows.empty() || found.rows[0][0].toInteger() == 0) return 0;
  auto version = run(connection, "SELECT MAX(VERSION) FROM SYS__SCHEMA_VERSION");
  if (version.rows.empty() || version.rows[0][0].isNull()) return 0;
  return static_cast<int>(version.rows[0][0].toInteger());
}

bool holdsOnlySchemaRows(std::string_view table) {
  static const std::set<std::string> tables = {"DUAL",
                                               "SYS__SEQUENCES",
                                               std::string(kVersionTable),
                                               "SYS__SESSION_TABLES",
                                               "NEXOR__MENSAGEM_ERRO",
                                               "NEXOR__NEXOR_SESSION",
                                               "NEXOR__CLAUSULA_IN"};
  return tables.count(db::upperAscii(table)) > 0;
}

bool holdsData(db::Connection& connection) {
  const auto tables =
      run(connection, "SELECT name FROM sqlite_master WHERE type = 'table' AND substr(name, 1, 7) <> 'sqlite_'");
  for (const auto& table : tables.rows) {
    if (holdsOnlySchemaRows(table[0].toText())) continue;
    std::string quoted = "\"";
    for (char c : table[0].toText()) quoted.append(c == '"' ? 2 : 1, c);
    quoted += '"';
    if (!run(connection, "SELECT 1 FROM " + quoted + " LIMIT 1").rows.empty()) return true;
  }
  return false;
}

int applySchemaChanges(db::Connection& connection, const std::vector<SchemaChange>& changes) {
  if (connection.inTransaction()) {
    throw db::Error(0, "The schema is changed in transactions of its own: commit or roll back the open one first");
  }
  int version = schemaVersion(connection);
  for (const auto& change : changes) {
    if (change.version <= version) continue;
    connection.startTransaction();
    try {
      runChange(connection, change);
      connection.commit();
    } catch (...) {
      connection.rollback();
      throw;
    }
    version = change.version;
  }
  // A change may have named a table whose rows are the session's: this connection's as well.
  if (auto* sqlite = dynamic_cast<db::sqlite::SqliteConnection*>(&connection)) sqlite->attachSessionTables();
  return version;
}

void createSchema(db::Connection& connection) {
  int version = schemaVersion(connection);
  if (version != 0) {
    throw db::Error(0, "The database already has a schema (version " + std::to_string(version) +
                           "); upgrade it instead of creating it again");
  }
  applySchemaChanges(connection, schemaChanges());
}

int upgradeSchema(db::Connection& connection) { return applySchemaChanges(connection, schemaChanges()); }

}  // namespace nexor::database

/*
 * Tests the demo company that generateDemoCompany writes into an empty in-memory embedded database
 * for a given DemoScale and reference day. SetUp fixes the server clock at 09:00 of that day, sets
 * the minimal password hash cost and clears the demo password variable, and TearDown restores the
 * clock and clears the variable again. Most cases work on a private copy of one small demo that is
 * generated the first time it is asked for. Cases that call stored routines first register that
 * routine family in the global registry, then call it through a CallContext on their copy.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "database/demo/demo_company.h"
#include "database/demo/demo_settings.h"
#include "database/routines/credit_routines.h"
#include "database/routines/discount_routines.h"
#include "database/routines/stock_routines.h"
#include "database/schema_builder.h"
#include "platform/db/datetime.h"
#include "platform/db/error.h"
#include "platform/db/routines.h"
#include "platform/db/server_clock.h"
#include "platform/db/sqlite/credential_store.h"
#include "platform/db/sqlite/sequences.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "platform/db/sqlite/sqlite_engine.h"
#include "support/schema_database.h"

using namespace nexor;

namespace {

// The same day is the clock's day and the scale's referenceDate, so dates the demo places relative
// to today stay fixed from run to run.
const db::DateTime kHoje = db::encodeDate(2024, 3, 15);

class DemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A DateTime counts days, so 9.0/24 of a day past kHoje is 09:00.
    db::ServerClock::setFixed(db::DateTime{kHoje.days + 9.0 / 24});
    // Each case starts at the minimal cost; AChosenPasswordGetsTheFullHashCost raises it itself.
    // Clearing the variable makes each demo take the default password unless a case sets one.
    db::sqlite::setPasswordHashCost(db::sqlite::PasswordHashCost::Minimal);
    unsetenv(std::string(database::kDemoPasswordVariable).c_str());
  }
  void TearDown() override {
    db::ServerClock::setFixed(std::nullopt);
    unsetenv(std::string(database::kDemoPasswordVariable).c_str());
  }

  // Three warehouses; RefusesBadScalesAndFilledDatabasesWithoutChangingThem shows that one is
  // refused.
  static database::DemoScale small() {
    database::DemoScale scale;
    scale.products = 40;
    scale.customers = 60;
    scale.agents = 6;
    scale.orders = 300;
    scale.warehouses = 3;
    scale.referenceDate = kHoje;
    return scale;
  }

  static std::shared_ptr<db::sqlite::SqliteConnection> open() {
    // Each call gives a new, empty in-memory database opened as DEMO.
    return std::dynamic_pointer_cast<db::sqlite::SqliteConnection>(db::sqlite::openTrusted(":memory:", "DEMO"));
  }
  static std::shared_ptr<db::sqlite::SqliteConnection> demo(const database::DemoScale& scale) {
    auto connection = open();
    database::generateDemoCompany(*connection, scale);
    return connection;
  }

  // The small demo with the default password, generated once per program; each case gets a copy.
  static std::shared_ptr<db::sqlite::SqliteConnection> smallDemo() {
    // The function-local static is built on the first call, after that case's SetUp, so with the
    // default password. Copying it gives each case a database it may change without touching the
    // others.
    static const std::shared_ptr<db::sqlite::SqliteConnection> modelo = demo(small());
    auto c = open();
    test::copyDatabase(*modelo, *c);
    return c;
  }

  static std::vector<std::string> tables(db::sqlite::SqliteConnection& c) {
    std::vector<std::string> out;
    for (const auto& row :
         c.executeNative("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY 1")
             .rows)
      out.push_back(row[0].toText());
    return out;
  }

  // Every row of every table, in key order; the credential store by user (its hashes are salted).
  static std::size_t contentHash(db::sqlite::SqliteConnection& c, const std::string& only = "") {
    std::string text;
    for (const auto& table : tables(c)) {
      if (!only.empty() && table != only) continue;
      // SYS__CREDENTIALS is reduced to user name and id, because two demos' hashes differ even for
      // the same password.
      std::string select = table == "SYS__CREDENTIALS" ? "SELECT USERNAME, USER_ID FROM SYS__CREDENTIALS ORDER BY 1"
                                                       : "SELECT * FROM " + table + " ORDER BY rowid";
      text += table + "\n";
      for (const auto& row : c.executeNative(select).rows) {
        for (const auto& v : row) text += v.toText() + "|";
        text += "\n";
      }
    }
    return std::hash<std::string>{}(text);
  }

  static std::int64_t scalar(db::sqlite::SqliteConnection& c, const std::string& sql) {
    return c.executeNative(sql).rows[0][0].toInteger();
  }
};

TEST_F(DemoTest, SameScaleAndDayGiveTheSameDatabase) {
  auto first = demo(small());
  auto second = demo(small());
  EXPECT_EQ(contentHash(*first), contentHash(*second));
  // One more order must change the content, so the hash does not ignore the scale.
  auto other = small();
  other.orders = 301;
  EXPECT_NE(contentHash(*first), contentHash(*demo(other)));
}

// For each table column the case builds a condition matching bad values and expects no row to meet
// it. NUMBER must hold an integer or real and, with a precision, fit it; VARCHAR2 and CHAR must
// hold text no longer than the size; DATE must hold a number. Other types are skipped.
TEST_F(DemoTest, EveryValueFitsItsColumn) {
  auto c = smallDemo();
  EXPECT_EQ(c->executeNative("PRAGMA integrity_check").rows[0][0].toText(), "ok");
  EXPECT_TRUE(c->executeNative("PRAGMA foreign_key_check").rows.empty());
  const auto& catalog = c->catalog();
  for (const auto& name : catalog.objectNames()) {
    const auto* object = catalog.find(name);
    if (!object || object->kind != db::sqlite::ObjectKind::Table) continue;
    for (const auto& column : object->columns) {
      const std::string col = "\"" + column.name + "\"";
      const std::string from = " FROM " + object->mappedName + " WHERE " + col + " IS NOT NULL AND ";
      std::string bad;
      if (column.declaredType.starts_with("NUMBER")) {
        bad = "typeof(" + col + ") NOT IN ('integer', 'real')";
        // With precision p and scale s, a value must be below 10^(p−s) and unchanged by rounding
        // to s places: for NUMBER(5,2), 999.99 passes, while 1000 and 1.234 are counted.
        if (column.precision > 0)
          bad += " OR abs(" + col + ") >= " + std::to_string(std::pow(10.0, column.precision - column.scale)) +
                 " OR round(" + col + ", " + std::to_string(column.scale) + ") <> " + col;
      } else if (column.declaredType.starts_with("VARCHAR2") || column.declaredType.starts_with("CHAR")) {
        bad = "typeof(" + col + ") <> 'text' OR length(" + col + ") > " + std::to_string(column.size);
      } else if (column.declaredType == "DATE") {
        bad = "typeof(" + col + ") NOT IN ('integer', 'real')";
      } else {
        continue;
      }
      EXPECT_EQ(scalar(*c, "SELECT COUNT(*)" + from + "(" + bad + ")"), 0)
          << name << "." << column.name << " " << column.declaredType;
    }
  }
}

TEST_F(DemoTest, DemoHoldsWhatTheScreensOpenOn) {
  auto c = smallDemo();
  EXPECT_EQ(
      c->executeNative("SELECT RAMO_ATIVIDADE FROM NEXOR_FIS__EMPRESA WHERE CODIGO_EMPRESA = 1").rows[0][0].toText(),
      "FRIG");
  EXPECT_EQ(scalar(*c, "SELECT COUNT(*) FROM NEXOR__CONFIG_NEXOR"), 1);
  EXPECT_EQ(scalar(*c, "SELECT COUNT(*) FROM NEXOR_VEN__PARAMETROS"), 2);
  EXPECT_EQ(scalar(*c, "SELECT COUNT(*) FROM NEXOR_NFE__PARAMETROS"), 2);
  EXPECT_EQ(scalar(*c,
                   "SELECT COUNT(*) FROM DBA_JOBS WHERE UPPER(WHAT) LIKE "
                   "'%NEXOR_PCP.PKG_CONTA_CORRENTE_LOTE.ATUALIZA_ESTOQUE_AUTOMATICO%'"),
            1);
  EXPECT_EQ(scalar(*c, "SELECT COUNT(*) FROM NEXOR_VEN__PRODUTO"), 40);
  EXPECT_EQ(scalar(*c, "SELECT COUNT(*) FROM NEXOR_VEN__PEDIDO"), 300);
  // Warehouses belong to exactly two companies.
  EXPECT_EQ(scalar(*c, "SELECT COUNT(DISTINCT CODIGO_EMPRESA) FROM NEXOR_MAT__ALMOXARIFADO"), 2);
  EXPECT_EQ(scalar(*c,
                   "SELECT COUNT(*) FROM NEXOR_VEN__PEDIDO P WHERE NOT EXISTS "
                   "(SELECT 1 FROM NEXOR_VEN__ITEM_PEDIDO I WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)"),
            0);
  // Orders still open and due after the fixed day must exist, along with invoiced ones ('F').
  db::BindList hoje = {{"D", kHoje}};
  EXPECT_GT(c->executeNative(
                 "SELECT COUNT(*) FROM NEXOR_VEN__PEDIDO WHERE SITUACAO IN ('A', 'E') AND DATA_ENTREGA > :D", hoje)
                .rows[0][0]
                .toInteger(),
            0);
  EXPECT_GT(scalar(*c, "SELECT COUNT(*) FROM NEXOR_VEN__PEDIDO WHERE SITUACAO = 'F'"), 0);
  // Open orders reserve what they sell; invoiced ones shipped it in batches.
  EXPECT_EQ(scalar(*c,
                   "SELECT COUNT(*) FROM NEXOR_VEN__ITEM_PEDIDO I JOIN NEXOR_VEN__PEDIDO P "
                   "ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO WHERE P.SITUACAO IN ('A', 'E') AND NOT EXISTS "
                   "(SELECT 1 FROM NEXOR_VEN__ESTOQUE_RESERVADO E WHERE E.SEQUENCIAL_ITEM_PEDIDO = "
                   "I.SEQUENCIAL_ITEM_PEDIDO)"),
            0);
  EXPECT_GT(scalar(*c, "SELECT COUNT(*) FROM NEXOR_VEN__ITEM_PEDIDO_LOTE"), 0);
  // Every customer's agent serves it and every order's agent is the customer's.
  EXPECT_EQ(scalar(*c,
                   "SELECT COUNT(*) FROM NEXOR_VEN__PEDIDO P WHERE NOT EXISTS (SELECT 1 FROM "
                   "NEXOR_FIN__CLIENTE_REPRESENTANTE CR WHERE CR.CODIGO_CLIENTE = P.CODIGO_CLIENTE AND "
                   "CR.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE)"),
            0);
  // Every demo user signs in with the default password and matches exactly one employee row by
  // user name.
  for (const char* user : database::kDemoUsers) {
    EXPECT_TRUE(db::sqlite::verify(*c, user, database::kDefaultDemoPassword).has_value()) << user;
    EXPECT_EQ(c->executeNative("SELECT COUNT(*) FROM NEXOR_RH__FUNCIONARIO WHERE USERNAME = :U", {{"U", user}})
                  .rows[0][0]
                  .toInteger(),
              1)
        << user;
  }
}

TEST_F(DemoTest, TheOrderDetailsNamedCasesAreThere) {
  auto c = smallDemo();
  // A customer freight unlike the company's default ('0', not charged).
  EXPECT_EQ(scalar(*c,
                   "SELECT COUNT(*) FROM NEXOR_FIN__CLIENTE WHERE CODIGO_MODALIDADE_FRETE = '3' AND "
                   "COBRAR_FRETE_VENDA = 1"),
            1);
  // Suframa in force, expired and without expiry, with the rate of their state's region.
  EXPECT_EQ(scalar(*c,
                   "SELECT COUNT(DISTINCT CASE WHEN DATA_VALIDADE_SUFRAMA IS NULL THEN 'sem' WHEN "
                   "DATA_VALIDADE_SUFRAMA >= (SELECT MAX(DATA_EMISSAO) FROM NEXOR_VEN__PEDIDO) THEN 'vigente' ELSE "
                   "'vencido' END) FROM NEXOR_FIN__CLIENTE WHERE SUFRAMA IS NOT NULL AND UF = 'AM'"),
            3);
  EXPECT_GT(scalar(*c,
                   "SELECT COUNT(*) FROM NEXOR_VEN__ITEM_GRUPO_ICMS G JOIN NEXOR_MAT__ESTADO E ON "
                   "E.CODIGO_REGIAO_UF = G.CODIGO_REGIAO_UF WHERE E.UF = 'AM' AND G.DESCONTO_SUFRAMA > 0"),
            0);
  // Orders with cancelled items, one of them below its species' minimum without them, of a customer
  // charged by its agent's species (the only one the minimum binds).
  EXPECT_GE(scalar(*c,
                   "SELECT COUNT(DISTINCT SEQUENCIAL_PEDIDO) FROM NEXOR_VEN__ITEM_PEDIDO WHERE ROTULO = "
                   "'CANCELADO'"),
            2);
  // Exactly one order is below its agent's species minimum once cancelled items are left out, has
  // a cancelled item, and belongs to a customer with no species of its own.
  EXPECT_EQ(scalar(*c,
                   "SELECT COUNT(*) FROM NEXOR_VEN__PEDIDO P JOIN NEXOR_FIN__ESPECIE_COBRANCA_REPRES R ON "
                   "R.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA AND R.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE "
                   "WHERE (SELECT SUM(I.QUANTIDADE * I.VALOR_UNITARIO) FROM NEXOR_VEN__ITEM_PEDIDO I WHERE "
                   "I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND COALESCE(I.ROTULO, '') <> 'CANCELADO') < "
                   "R.PEDIDO_MINIMO AND EXISTS (SELECT 1 FROM NEXOR_VEN__ITEM_PEDIDO I WHERE I.SEQUENCIAL_PEDIDO = "
                   "P.SEQUENCIAL_PEDIDO AND I.ROTULO = 'CANCELADO') AND NOT EXISTS (SELECT 1 FROM "
                   "NEXOR_FIN__ESPECIE_COBRANCA_CLIENTE E WHERE E.CODIGO_CLIENTE = P.CODIGO_CLIENTE)"),
            1);
  // A direct-export category beside the indirect one, allowed for the company, with an open order
  // that takes new items.
  EXPECT_EQ(scalar(*c,
                   "SELECT COUNT(*) FROM NEXOR_VEN__CATEGORIA_PEDIDO C WHERE C.SUB_OPERACAO = 'EXP' AND "
                   "C.VENDA_EXPORTACAO_INDIRETA = 0 AND EXISTS (SELECT 1 FROM NEXOR_VEN__PEDIDO P WHERE "
                   "P.SEQUENCIAL_CATEGORIA_PEDIDO = C.SEQUENCIAL_CATEGORIA_PEDIDO AND P.SITUACAO IN ('A', 'E') AND "
                   "COALESCE(P.FECHADO, 0) = 0) AND (COALESCE(C.PERMISSAO_EMPRESA, 0) = 0 OR EXISTS (SELECT 1 FROM "
                   "NEXOR_VEN__CATEGORIA_PEDIDO_EMPRESA E WHERE E.SEQUENCIAL_CATEGORIA_PEDIDO = "
                   "C.SEQUENCIAL_CATEGORIA_PEDIDO AND E.CODIGO_EMPRESA = 1))"),
            1);
}

// The Suframa rate goes into the order's promotional discount, which its agreement's ceiling then
// checks on saving: the ceiling that applies to each Suframa customer's open orders lets the rate
// through, or none of them could be saved.
TEST_F(DemoTest, TheSuframaRateFitsUnderThePromotionalCeilingOfItsCustomersOrders) {
  // Registering the discount routines lets callFunction resolve the package name.
  database::registerDiscountRoutines(db::RoutineRegistry::global());
  auto c = smallDemo();
  db::CallContext context{*c};
  // For each open order of a Suframa customer, the sixth column is the highest Suframa rate for
  // the customer's state and the order's category.
  const auto pedidos = c->executeNative(
                            "SELECT P.CODIGO_EMPRESA, P.CODIGO_REPRESENTANTE, P.CODIGO_CLIENTE, P.ID_ESPECIE_COBRANCA, "
                            "P.SEQUENCIAL_CONDICAO_PAGAMENTO, (SELECT MAX(G.DESCONTO_SUFRAMA) FROM "
                            "NEXOR_VEN__ITEM_GRUPO_ICMS G JOIN NEXOR_MAT__ESTADO E ON E.CODIGO_REGIAO_UF = "
                            "G.CODIGO_REGIAO_UF WHERE E.UF = CL.UF AND G.SEQUENCIAL_CATEGORIA_PEDIDO = "
                            "P.SEQUENCIAL_CATEGORIA_PEDIDO) FROM NEXOR_VEN__PEDIDO P JOIN NEXOR_FIN__CLIENTE CL ON "
                            "CL.CODIGO_CLIENTE = P.CODIGO_CLIENTE WHERE CL.SUFRAMA IS NOT NULL AND P.SITUACAO IN "
                            "('A', 'E')")
                           .rows;
  ASSERT_FALSE(pedidos.empty());
  for (const auto& p : pedidos) {
    // The ceiling is looked up by company, agent, customer, species and payment condition, the
    // first five columns.
    const double teto = db::callFunction(context, "NEXOR_VEN.PKG_CONDICAO_DESCONTO.DESCONTO_PROMOCIONAL_ATE",
                                         {p[0], p[1], p[2], p[3], p[4]})
                            .toFloat();
    ASSERT_GT(p[5].toFloat(), 0);
    // A ceiling of 0 is accepted, as is one at or above the rate.
    EXPECT_TRUE(teto == 0 || teto >= p[5].toFloat()) << "customer " << p[2].toText() << ": ceiling " << teto;
  }
}

// The availability balance reads the day's quota by region in a company whose order list works by
// regions and by sales team in one that works by teams: each has shares to show.
TEST_F(DemoTest, EachCompanysQuotaIsSharedTheWayItsOrderListWorks) {
  auto c = smallDemo();
  // Each mode code of the order list is paired with the table of shares it reads: 'R' with
  // regions, 'E' with sales teams.
  const char* partes[][2] = {{"R", "NEXOR_VEN__DISPONIBILIDADE_REGIAO"},
                             {"E", "NEXOR_VEN__DISPONIBILIDADE_EQUIPE_VENDA"}};
  for (auto [modo, tabela] : partes) {
    // The shares are joined up to their company's parameters, and only shares of a company in that
    // mode with a positive starting quantity count.
    EXPECT_GT(
        scalar(*c, std::string("SELECT COUNT(*) FROM ") + tabela +
                       " S JOIN NEXOR_VEN__DISPONIBILIDADE_PRODUTO DP ON DP.ID_DISPONIBILIDADE_PRODUTO = "
                       "S.ID_DISPONIBILIDADE_PRODUTO JOIN NEXOR_VEN__DISPONIBILIDADE_VENDA DV ON "
                       "DV.ID_DISPONIBILIDADE_VENDA = DP.ID_DISPONIBILIDADE_VENDA JOIN NEXOR_VEN__PARAMETROS PR ON "
                       "PR.CODIGO_EMPRESA = DV.CODIGO_EMPRESA WHERE PR.FILTRO_DIGITACAO_PEDIDO = '" +
                       modo + "' AND S.QUANTIDADE_INICIAL > 0"),
        0)
        << modo;
  }
}

TEST_F(DemoTest, SequencesStartAboveTheSeededKeys) {
  auto c = smallDemo();
  struct Case {
    const char* sequence;
    const char* table;
    const char* key;
  };
  // Each case pairs a sequence with the table and key it numbers.
  for (const Case& s :
       {Case{"NEXOR_VEN.SQ_PEDIDO", "NEXOR_VEN__PEDIDO", "SEQUENCIAL_PEDIDO"},
        Case{"NEXOR_VEN.SQ_ITEM_PEDIDO", "NEXOR_VEN__ITEM_PEDIDO", "SEQUENCIAL_ITEM_PEDIDO"},
        Case{"NEXOR_VEN.SQ_ROMANEIO", "NEXOR_VEN__ROMANEIO", "SEQUENCIAL_ROMANEIO"},
        Case{"NEXOR_FIN.SQ_CIDADE", "NEXOR_FIN__CIDADE", "ID_CIDADE"},
        Case{"NEXOR_FIN.SQ_HISTORICO_BLOQUEIO_CLIENTE", "NEXOR_FIN__HISTORICO_BLOQUEIO_CLIENTE",
             "ID_HISTORICO_BLOQUEIO"},
        Case{"NEXOR_VEN.SQ_OCORRENCIA_PEDIDO", "NEXOR_VEN__OCORRENCIA_PEDIDO", "ID_OCORRENCIA_PEDIDO"}}) {
    // COALESCE turns an empty table into 0, which the next check then rejects.
    std::int64_t highest = scalar(*c, std::string("SELECT COALESCE(MAX(") + s.key + "), 0) FROM " + s.table);
    EXPECT_GT(highest, 0) << s.table;
    // The next value must be exactly one above the highest seeded key, so the next insert through
    // the sequence cannot collide. The value is drawn on this case's copy only.
    EXPECT_EQ(db::sqlite::nextValue(*c, s.sequence), highest + 1) << s.sequence;
  }
}

TEST_F(DemoTest, StockJobFindsTheBalancesTheDemoWrote) {
  database::registerStockRoutines(db::RoutineRegistry::global());
  auto c = smallDemo();
  // The hash of the balances alone is taken before the job; running the job must leave it
  // unchanged, so the demo already holds what the job would write.
  const auto before = contentHash(*c, "NEXOR_MAT__SALDO");
  // Balances for the day and blocked quantities must both exist, so an unchanged hash does not
  // just mean there was nothing to recompute.
  EXPECT_GT(scalar(*c, "SELECT COUNT(*) FROM NEXOR_MAT__SALDO WHERE QUANTIDADE_DIA > 0"), 0);
  EXPECT_GT(scalar(*c, "SELECT COUNT(*) FROM NEXOR_MAT__SALDO WHERE QUANTIDADE_BLOQUEADA > 0"), 0);
  db::CallContext context{*c};
  std::vector<db::Value> none;
  db::callProcedure(context, "NEXOR_PCP.PKG_CONTA_CORRENTE_LOTE.ATUALIZA_ESTOQUE_AUTOMATICO", none);
  EXPECT_EQ(contentHash(*c, "NEXOR_MAT__SALDO"), before);
}

TEST_F(DemoTest, PasswordComesFromTheSetting) {
  // The last argument overwrites any value already set; TearDown clears it again.
  setenv(std::string(database::kDemoPasswordVariable).c_str(), "s3gredo-local", 1);
  auto c = demo(small());
  EXPECT_TRUE(db::sqlite::verify(*c, "DEMO", "s3gredo-local").has_value());
  EXPECT_FALSE(db::sqlite::verify(*c, "DEMO", database::kDefaultDemoPassword).has_value());
}

// Only the published password, which protects nothing, gets the cheapest hash.
TEST_F(DemoTest, AChosenPasswordGetsTheFullHashCost) {
  // Takes from each stored hash the text between "$m=" and the next comma, starting from the 'm':
  // a hash holding "$m=65536," yields "m=65536". The set gathers the distinct costs found.
  auto costs = [](db::sqlite::SqliteConnection& c) {
    std::set<std::string> found;
    for (const auto& row : c.executeNative("SELECT PASSWORD_HASH FROM SYS__CREDENTIALS").rows) {
      const std::string hash = row[0].toText();
      const auto from = hash.find("$m=");
      found.insert(hash.substr(from + 1, hash.find(',', from) - from - 1));
    }
    return found;
  };
  // Even at the Interactive cost, the default-password demo keeps m=8, while a demo with a chosen
  // password gets m=65536.
  db::sqlite::setPasswordHashCost(db::sqlite::PasswordHashCost::Interactive);
  EXPECT_EQ(costs(*smallDemo()), std::set<std::string>{"m=8"});
  setenv(std::string(database::kDemoPasswordVariable).c_str(), "s3gredo-local", 1);
  EXPECT_EQ(costs(*demo(small())), std::set<std::string>{"m=65536"});
}

TEST_F(DemoTest, RefusesBadScalesAndFilledDatabasesWithoutChangingThem) {
  auto empty = open();
  auto bad = small();
  // One warehouse is refused before anything is written, so the schema version stays 0.
  bad.warehouses = 1;
  EXPECT_THROW(database::generateDemoCompany(*empty, bad), db::Error);
  EXPECT_EQ(database::schemaVersion(*empty), 0) << "nothing was created";

  auto filled = smallDemo();
  // Generating again on a filled copy must throw with "already holds companies" and leave every
  // table's content as it was.
  const auto before = contentHash(*filled);
  try {
    database::generateDemoCompany(*filled, small());
    FAIL() << "filled a database twice";
  } catch (const db::Error& error) {
    EXPECT_NE(error.message().find("already holds companies"), std::string::npos) << error.message();
  }
  EXPECT_EQ(contentHash(*filled), before);
}

}  // namespace

TEST_F(DemoTest, StockCoversTheOpenOrdersAsAPlantsDoes) {
  // Built directly rather than copied from the shared small demo.
  auto c = demo(small());
  // Per product of the slaughterhouse: its boxes in stock today and those its open orders reserve.
  const auto rows = c->executeNative(
                         "SELECT P.SEQUENCIAL_PRODUTO, "
                         "(SELECT COALESCE(SUM(S.QUANTIDADE_ESTOQUE), 0) FROM NEXOR_MAT__SALDO S "
                         "  WHERE S.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO AND S.CODIGO_EMPRESA = 1), "
                         "(SELECT COALESCE(SUM(E.QUANTIDADE_RESERVADA), 0) FROM NEXOR_VEN__ESTOQUE_RESERVADO E "
                         "  JOIN NEXOR_VEN__PEDIDO PE ON PE.SEQUENCIAL_PEDIDO = E.SEQUENCIAL_PEDIDO "
                         "  WHERE E.SEQUENCIAL_PRODUTO_PRINCIPAL = P.SEQUENCIAL_PRODUTO AND PE.CODIGO_EMPRESA = 1) "
                         "FROM NEXOR_VEN__PRODUTO P")
                        .rows;
  ASSERT_FALSE(rows.empty());
  // The totals must leave some stock to spare: the ratio lies between 1.1 and 2.5. A product is
  // short when its reservations exceed its stock. With 40 products, 40 * 3 / 10 is 12 in integer
  // arithmetic, so between 1 and 11 products may be short.
  double estoque = 0, reservado = 0;
  int curtos = 0;
  for (const auto& row : rows) {
    estoque += row[1].toFloat();
    reservado += row[2].toFloat();
    if (row[2].toFloat() > row[1].toFloat()) ++curtos;
  }
  ASSERT_GT(reservado, 0);
  EXPECT_GT(estoque / reservado, 1.1) << "the stock covers the open orders with some to spare";
  EXPECT_LT(estoque / reservado, 2.5);
  EXPECT_GT(curtos, 0) << "a few products are short";
  EXPECT_LT(curtos, static_cast<int>(rows.size()) * 3 / 10);
}

// The stock screen counts a unit item's quantity as its volumes and weighs it by its average weight;
// the reservations it sums above must say the same of the same items (trays sold by the unit too).
TEST_F(DemoTest, ReservationsCountAndWeighTheItemsAsTheItemsDo) {
  database::DemoScale scale = small();
  // With 140 products the demo includes tray variants, which the loop below must meet.
  scale.products = 140;  // the third variant of each base is its tray sold by the unit
  auto c = demo(scale);
  const auto rows =
      c->executeNative(
           "SELECT PR.CODIGO_UNIDADE_MEDIDA, I.QUANTIDADE, ROUND(I.QUANTIDADE * I.PESO_MEDIO_ESTOQUE, 3), "
           "E.QUANTIDADE_RESERVADA, E.QUANTIDADE_RESERVADA_PESO FROM NEXOR_VEN__ESTOQUE_RESERVADO E "
           "JOIN NEXOR_VEN__ITEM_PEDIDO I ON I.SEQUENCIAL_ITEM_PEDIDO = E.SEQUENCIAL_ITEM_PEDIDO "
           "JOIN NEXOR_VEN__PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO "
           "WHERE I.TIPO_UNIDADE_MEDIDA = 'U'")
          .rows;
  ASSERT_FALSE(rows.empty());
  bool bandeja = false;
  // Only items sold by the unit ('U') are read; bandeja turns true once any of their products has
  // the unit "UN".
  for (const auto& r : rows) {
    bandeja = bandeja || r[0].toText() == "UN";
    // The reserved quantity must equal the item's quantity, and the reserved weight must equal
    // quantity times average weight, rounded to three places in the query, within 0.001.
    EXPECT_DOUBLE_EQ(r[1].toFloat(), r[3].toFloat()) << r[0].toText();
    EXPECT_NEAR(r[2].toFloat(), r[4].toFloat(), 0.001) << r[0].toText();
  }
  EXPECT_TRUE(bandeja) << "the demo reserves tray products";
}

TEST_F(DemoTest, ThreeCustomersAreOverNearAndUnderTheirCreditLimits) {
  database::registerCreditRoutines(db::RoutineRegistry::global());
  auto c = smallDemo();
  db::CallContext context{*c};
  // Puts the customer before any further arguments and calls NEXOR_FIN.PKG_CLIENTE.<funcao>; a
  // NULL result counts as 0.
  auto figura = [&](const char* funcao, const db::Value& cliente, std::vector<db::Value> mais = {}) {
    mais.insert(mais.begin(), cliente);
    const db::Value v = db::callFunction(context, std::string("NEXOR_FIN.PKG_CLIENTE.") + funcao, mais);
    return v.isNull() ? 0.0 : v.toFloat();
  };
  const auto historico =
      c->executeNative(
           "SELECT CODIGO_CLIENTE, VALOR_CREDITO_TOTAL FROM NEXOR_VEN__HISTORICO_LIMITE_CREDITO_RPL ORDER BY 1")
          .rows;
  // Exactly three history rows, ordered by customer code, so positions 0, 1 and 2 are the over,
  // near and under customers.
  ASSERT_EQ(historico.size(), 3u);
  // The amount still available as the order detail's credit panel computes it, with the tolerance.
  std::vector<double> disponivel;
  for (const auto& h : historico) {
    const double limite = figura("LIMITE_CREDITO", h[0]);
    EXPECT_EQ(h[1].toFloat(), limite) << "the history row agrees with the limit of " << h[0].toText();
    // Available = limit × 1.1 − debit − pending orders. With limit 10000, debit 9500 and pending
    // 1400, that is 11000 − 10900 = 100, which counts as near.
    disponivel.push_back(limite * 1.1 - figura("VALOR_DEBITO", h[0]) -
                         figura("PEDIDOS_PENDENTES", h[0], {db::Value(0), db::Value(0)}));
  }
  EXPECT_LT(disponivel[0], -1000) << "well over";
  EXPECT_GT(disponivel[1], 0) << "near";
  EXPECT_LT(disponivel[1], 300) << "near";
  EXPECT_GT(disponivel[2], 10000) << "well under";
}

// --- the orders to close ---
// Open, not yet closed, of the product the stock screen opens on: two ready and one failing each
// check the database's validation makes.
TEST_F(DemoTest, OrdersToCloseAreReadyOrFailOneCheckEach) {
  auto c = smallDemo();
  // Only company 1's open, unclosed demonstration orders with an item of the lowest product number
  // are read, by their observation text.
  const auto rows = c->executeNative(
                         "SELECT P.OBSERVACAO_PEDIDO FROM NEXOR_VEN__PEDIDO P WHERE P.CODIGO_EMPRESA = 1 "
                         "AND P.FECHADO = 0 AND P.SITUACAO IN ('A', 'E') AND P.OBSERVACAO_PEDIDO LIKE "
                         "'Pedido de demonstração:%' AND EXISTS (SELECT 1 FROM NEXOR_VEN__ITEM_PEDIDO I "
                         "WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND I.SEQUENCIAL_PRODUTO = "
                         "(SELECT MIN(SEQUENCIAL_PRODUTO) FROM NEXOR_VEN__PRODUTO))")
                        .rows;
  std::vector<std::string> textos;
  for (const auto& r : rows) textos.push_back(r[0].toText());
  // Counts the observations containing a fragment; two must read as ready and each failing check
  // must appear once.
  const auto quantos = [&](const std::string& parte) {
    return std::count_if(textos.begin(), textos.end(),
                         [&](const std::string& t) { return t.find(parte) != std::string::npos; });
  };
  EXPECT_EQ(quantos("pronto para fechar"), 2);
  for (const char* falha : {"categoria foi desativada", "Sefaz", "sem preço", "sem quantidade"})
    EXPECT_EQ(quantos(falha), 1) << falha;
}

// The order detail takes a customer by its entity code and relies on it being the customer's code;
// an item is proposed its price and stores the table price its minimum was measured against.
TEST_F(DemoTest, CustomersAreTypedByTheirCodeAndItemsKeepTheTablePrice) {
  auto c = smallDemo();
  EXPECT_EQ(scalar(*c,
                   "SELECT COUNT(*) FROM NEXOR_FIN__CLIENTE C JOIN NEXOR_VEN__ENTIDADE E ON E.ID_ENTIDADE = "
                   "C.ID_ENTIDADE WHERE E.CODIGO_ENTIDADE <> C.CODIGO_CLIENTE"),
            0);
  // No price table may be of a type that allows changing the price; an unset flag counts as
  // allowing it, so it fails the check too.
  EXPECT_EQ(scalar(*c,
                   "SELECT COUNT(*) FROM NEXOR_VEN__TABELA_PRECO T JOIN NEXOR_VEN__TIPO_TABELA TT ON "
                   "TT.ID_TIPO_TABELA = T.ID_TIPO_TABELA WHERE COALESCE(TT.PERMITIR_ALTERAR_PRECO, 1) = 1"),
            0);
  // Every item's stored table price must equal the price in its table for that product.
  EXPECT_EQ(scalar(*c,
                   "SELECT COUNT(*) FROM NEXOR_VEN__PRECO R JOIN NEXOR_VEN__ITEM_PRECO I ON "
                   "I.SEQUENCIAL_TABELA_PRECO = R.SEQUENCIAL_TABELA_PRECO AND I.SEQUENCIAL_PRODUTO = "
                   "R.SEQUENCIAL_PRODUTO WHERE R.PRECO_MINIMO_TABELA <> I.PRECO"),
            0);
}

// Opening an order and leaving it must change nothing: the demo's orders hold what the header's
// save rules would write. A region-mode list clears the team; the chains' agreement gives its
// financial discount.
TEST_F(DemoTest, OrdersHoldWhatTheirSaveRulesWrite) {
  auto c = smallDemo();
  // The comparison of two truths holds only when an order has a team exactly when its company's
  // list works by teams ('E').
  EXPECT_EQ(scalar(*c,
                   "SELECT COUNT(*) FROM NEXOR_VEN__PEDIDO P JOIN NEXOR_VEN__PARAMETROS PR ON PR.CODIGO_EMPRESA = "
                   "P.CODIGO_EMPRESA WHERE (PR.FILTRO_DIGITACAO_PEDIDO = 'E') <> (P.ID_EQUIPE_VENDA IS NOT NULL)"),
            0);
  // The discounts page writes the agreement's promotional and financial discounts into every order
  // not yet invoiced.
  database::registerDiscountRoutines(db::RoutineRegistry::global());
  db::CallContext context{*c};
  // Every order not yet invoiced is read, with NULL discounts as 0.
  const auto abertos = c->executeNative(
                            "SELECT NUMERO_PEDIDO, CODIGO_EMPRESA, CODIGO_REPRESENTANTE, CODIGO_CLIENTE, "
                            "ID_ESPECIE_COBRANCA, SEQUENCIAL_CONDICAO_PAGAMENTO, COALESCE(DESCONTO_PROMOCIONAL, 0), "
                            "COALESCE(DESCONTO_DUPLICATA, 0) FROM NEXOR_VEN__PEDIDO WHERE SITUACAO <> 'F'")
                           .rows;
  ASSERT_FALSE(abertos.empty());
  for (const auto& p : abertos) {
    // The key passed to the routines is columns 1 to 5 (company, agent, customer, species, payment
    // condition); the order number stays out and serves the messages.
    const std::vector<db::Value> chave(p.begin() + 1, p.begin() + 6);
    auto acordo = [&](const char* coluna) {
      return db::callFunction(context, std::string("NEXOR_VEN.PKG_CONDICAO_DESCONTO.") + coluna, chave).toFloat();
    };
    EXPECT_EQ(p[6].toFloat(), acordo("DESCONTO_PROMOCIONAL")) << "order " << p[0].toText();
    EXPECT_EQ(p[7].toFloat(), acordo("DESCONTO_FINANCEIRO")) << "order " << p[0].toText();
  }
  // The section is one the customer buys under: another is refused at the first save.
  EXPECT_EQ(scalar(*c,
                   "SELECT COUNT(*) FROM NEXOR_VEN__PEDIDO P WHERE NOT EXISTS (SELECT 1 FROM "
                   "NEXOR_VEN__SECAO_COMERCIAL_CLIENTE S WHERE S.CODIGO_CLIENTE = P.CODIGO_CLIENTE AND "
                   "S.ID_SECAO_COMERCIAL = P.ID_SECAO_COMERCIAL)"),
            0);
}

// An order the registry could not confirm is of a category that asks the registry: only then does
// the detail offer to enable it.
TEST_F(DemoTest, TheOrderTheRegistryStoppedCanBeEnabled) {
  auto c = smallDemo();
  // The shared query prefix: orders the registry left at 'N', joined to their category; an unset
  // registry flag counts as 1, so as asking.
  const char* const parado =
      "SELECT COUNT(*) FROM NEXOR_VEN__PEDIDO P JOIN NEXOR_VEN__CATEGORIA_PEDIDO C ON "
      "C.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO WHERE P.SITUACAO_SINTEGRA = 'N' AND "
      "COALESCE(C.CONSULTA_SIT_CLIENTE_SEFAZ, 1) ";
  // Such orders exist, and none of them is of a category that does not ask the registry.
  EXPECT_GT(scalar(*c, std::string(parado) + "= 1"), 0);
  EXPECT_EQ(scalar(*c, std::string(parado) + "<> 1"), 0);
}

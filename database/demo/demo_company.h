#pragma once
// The demo company: a meat processor with its warehouses, products, customers and retail chains,
// sales teams, agents and price tables, stock and reservations, orders over the past weeks and
// the coming ones, employees with their permissions, the configuration rows, the stock job and
// the database users. The same scale and reference date give the same database, row for row.

#include <optional>

#include "platform/db/connection.h"

namespace nexor::database {

struct DemoScale {
  int products = 120;
  int customers = 240;
  int agents = 12;
  int orders = 1200;
  int warehouses = 4;  // over both companies; at least 2
  // The day the demo is "today" (orders are dated around it, stock is counted on it); the
  // server's today when not given.
  std::optional<db::DateTime> referenceDate;

  // The benchmarks' size: 5,000 products, 50,000 orders, 20 warehouses.
  static DemoScale large();
};

// The database users it creates, all with the demo password (demoPassword(), demo_settings.h).
inline constexpr const char* kDemoUsers[] = {"DEMO", "VENDEDOR", "SUPERVISOR", "EXPEDICAO", "CONSULTA"};

// Fills an empty database on the SQLite engine, creating or upgrading its schema first, in one
// transaction. A database that already holds companies, a scale out of range or another engine is
// refused with an error before anything is written.
void generateDemoCompany(db::Connection& connection, const DemoScale& scale = {});

}  // namespace nexor::database

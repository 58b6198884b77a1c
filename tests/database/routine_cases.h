#pragma once
// The routine cases: each stored routine called through Oracle SQL on both engines, against the
// same fixture rows, with the same expected answer, so the embedded engine's C++ bodies and the
// server's PL/pgSQL bodies cannot drift apart. Each area keeps its table in
// routine_cases_<area>.cpp and runs it with RoutineCases and checkRoutineCase.

#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "support/engine_database.h"
#include "support/server_test_support.h"

namespace nexor::test {

struct RoutineCase {
  std::string name;                // what the case shows
  std::vector<std::string> setup;  // Oracle statements writing the fixture rows
  std::string call;                // a query, a DML statement or a block
  db::BindList binds;
  // The query's rows, or the block's output parameters (one row, in bind order), each value as
  // renderValue writes it; or a single row holding "ORA-NNNNN" when the call must fail with it
  // (and, as a second cell, the error's first line when its text matters too).
  std::vector<std::vector<std::string>> expected;
  // Read after the call (the rows it wrote), with their expected rows; optional.
  std::string check = {};
  std::vector<std::vector<std::string>> checked = {};
};

// NULL as "NULL", numbers to 15 significant digits ("1", "2.5", "-0.125"), dates as
// "dd/mm/yyyy hh:nn:ss", text as it stands: the same on both engines whatever type they read.
std::string renderValue(const db::Value& value);

// Runs the case on `connection` in a transaction of its own, rolled back at the end.
void checkRoutineCase(db::Connection& connection, const RoutineCase& routineCase);

// A suite of routine cases: TEST_P(RoutineCasesOfArea, ...) over a table, instantiated once per
// engine.
class RoutineCases : public OnEachEngine {};

}  // namespace nexor::test

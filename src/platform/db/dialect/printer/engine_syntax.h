#pragma once
// The places where the printed SQL differs between engines, while names, types and Oracle's rules
// are resolved the same way for all: how objects and names are written, bind markers, the row
// address behind ROWID, null-safe equality and integer casts.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/dialect/catalog.h"

namespace nexor::db::dialect {

class EngineSyntax {
 public:
  virtual ~EngineSyntax() = default;
  // A catalog table or view in FROM, INTO, UPDATE, DELETE and MERGE.
  virtual std::string object(const CatalogObject& object) const = 0;
  // A table function of the routine library, by its Oracle name ("SCHEMA.PACKAGE.NAME").
  virtual std::string tableFunction(std::string_view routineName) const = 0;
  // A call of a function of the routine library in an expression, its arguments already printed.
  virtual std::string functionCall(std::string_view routineName, const std::vector<std::string>& args) const = 0;
  // A column, alias or common table name as Oracle spells it (upper case unless it was quoted).
  virtual std::string identifier(std::string_view name) const = 0;
  // The marker of the statement's n-th distinct bind, counting from 1.
  virtual std::string bindMarker(std::size_t position) const = 0;
  // The engine's physical address of a table row, for ROWID and for choosing rows first.
  virtual std::string_view rowAddress() const = 0;
  // True when both sides are equal or both NULL (DECODE's match).
  virtual std::string sameValue(const std::string& a, const std::string& b) const = 0;
  // A number cut to a whole number, for row counts.
  virtual std::string integerCast(const std::string& value) const = 0;
  // A DATE as its day number (days since 1899-12-30, the time as a fraction), for date arithmetic:
  // the library's ora_seconds and ora_date_seconds take the sum of day numbers.
  virtual std::string dayNumber(const std::string& date) const = 0;
  // The engine's lazy two-argument NVL, for operands that cannot raise.
  virtual std::string_view plainNvl() const = 0;
  // Between FROM items written with commas. A LEFT JOIN printed for (+) follows them, and its ON
  // may name any table before it: the separator must not bind looser than the JOIN.
  virtual std::string_view commaJoin() const = 0;
  // What follows a subquery in FROM that has no alias of its own (" AS x" where the engine wants one).
  virtual std::string_view derivedAlias() const = 0;
  // Whether comparisons with a DECODE are printed as the plain conditions they amount to, which a
  // planner can estimate where it takes a CASE compared with something for a rare match:
  // `DECODE(x, NULL, a, b) = k` (a, b, k numbers, or <>) as the null test of x (and an outer join
  // it guards can be dropped), and `NVL(c, n) = DECODE(k, m, NVL(c, n), v)` as
  // `k = m OR NVL(c, n) = v` (an optional filter, true for every row when k is m).
  virtual bool foldsDecodeComparisons() const { return false; }
};

}  // namespace nexor::db::dialect

#pragma once
// Whether a part of an UPDATE or DELETE may read the table the statement changes. Oracle decides
// the rows such a statement touches, and the values it sets, from the data as the statement found
// it; an engine that works row by row must then decide every row before it changes one.

#include "platform/db/dialect/ast.h"
#include "platform/db/dialect/catalog.h"

namespace nexor::db::dialect {

// True for a subquery naming `table`, any view (its text may name it), a table function or a
// stored routine (their bodies may query it).
bool mayReadTable(const Expr& expr, const CatalogObject& table, const Catalog& catalog);

// True for any subquery at all.
bool readsQuery(const Expr& expr);

}  // namespace nexor::db::dialect

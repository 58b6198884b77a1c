/*
 * Decides whether an expression from an UPDATE or DELETE may read the table being changed, by
 * walking the expression tree and the queries nested in it. anyPart visits an expression, its
 * arguments and its window's partition and order expressions, but never enters a subquery by
 * itself. TargetReads supplies the predicate that does, recursing through each query's WITH parts,
 * terms, FROM items and clauses. The answer leans toward true: any view, table function or dotted
 * routine call counts as a read.
 */
#include "platform/db/dialect/target_reads.h"

namespace nexor::db::dialect {

namespace {

std::string joinedName(const NamePath& path) {
  std::string name;
  // Joins the parts with dots, e.g. {"HR", "EMP"} gives "HR.EMP".
  for (const auto& part : path) name += (name.empty() ? "" : ".") + part;
  return name;
}

// Whether `e` or an expression inside it (not inside its subqueries) is one `found` accepts.
template <typename Found>
bool anyPart(const Expr& e, const Found& found) {
  if (found(e)) return true;
  for (const auto& a : e.args)
    if (anyPart(*a, found)) return true;
  if (e.over) {
    for (const auto& p : e.over->partitionBy)
      if (anyPart(*p, found)) return true;
    for (const auto& o : e.over->orderBy)
      if (anyPart(*o.expr, found)) return true;
  }
  return false;
}

class TargetReads {
 public:
  TargetReads(const CatalogObject& table, const Catalog& catalog) : table_(table), catalog_(catalog) {}

  bool expr(const Expr& e) const {
    return anyPart(e, [&](const Expr& part) {
      // A dotted call such as PKG.F(x) counts as a possible read without any catalog lookup; a
      // one-part call does not.
      if (part.kind == ExprKind::Call && part.path.size() > 1) return true;
      // A routine called without parentheses is a dotted name.
      if (part.kind == ExprKind::Name && part.path.size() > 1 && catalog_.findRoutine(joinedName(part.path)))
        return true;
      // This is the only place the walk enters a subquery.
      return part.query && query(*part.query);
    });
  }

 private:
  bool query(const Query& q) const {
    for (const auto& w : q.with)
      if (query(*w.query)) return true;
    for (const auto& term : q.terms) {
      if (term.nested && query(*term.nested)) return true;
      if (term.select && select(*term.select)) return true;
    }
    for (const auto& o : q.orderBy)
      if (expr(*o.expr)) return true;
    return false;
  }

  bool select(const Select& s) const {
    for (const auto& item : s.from) {
      switch (item.kind) {
        case FromItem::Kind::Table:
          if (readsObject(item.table)) return true;
          break;
        case FromItem::Kind::Subquery:
          if (query(*item.query)) return true;
          break;
        case FromItem::Kind::TableFunction:
          // A table function's result cannot be inspected, so the rest of the SELECT need not be
          // checked.
          return true;
      }
      // Each join condition is checked after its own source.
      if (item.on && expr(*item.on)) return true;
    }
    for (const auto& item : s.items)
      if (item.expr && expr(*item.expr)) return true;
    if (s.where && expr(*s.where)) return true;
    for (const auto& g : s.groupBy)
      if (expr(*g)) return true;
    return s.having && expr(*s.having);
  }

  // Names the catalog does not know are the query's own common tables.
  bool readsObject(const NamePath& path) const {
    const CatalogObject* object = catalog_.findObject(joinedName(path));
    // Compared by mapped name, so two catalog names that map to the same table both count as the
    // target; names the catalog does not know give false.
    return object && (object->kind == ObjectKind::View || object->mappedName == table_.mappedName);
  }

  const CatalogObject& table_;
  const Catalog& catalog_;
};

}  // namespace

bool mayReadTable(const Expr& expr, const CatalogObject& table, const Catalog& catalog) {
  return TargetReads(table, catalog).expr(expr);
}

bool readsQuery(const Expr& expr) {
  // Any part holding a query counts, whatever it reads, including one inside a window's PARTITION
  // BY or ORDER BY.
  return anyPart(expr, [](const Expr& part) { return part.query != nullptr; });
}

}  // namespace nexor::db::dialect

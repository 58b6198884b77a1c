// Oracle refuses a grouped query whose select list, HAVING or ORDER BY names a column that is
// neither grouped nor inside an aggregate; SQLite would answer with the value of some row.
#include "platform/db/dialect/printer/printer.h"
#include "platform/db/sql_params.h"

namespace nexor::db::dialect {

namespace {

bool isAggregateCall(const Expr& e) {
  return e.kind == ExprKind::Call && !e.over && e.path.size() == 1 && isAggregate(e.path[0]);
}

class GroupingCheck {
 public:
  GroupingCheck(const Printer& p, const Select& s, const Scope& scope) : p_(p), s_(s), scope_(scope) {}

  void item(const Expr& e) const {
    if (!grouped(e))
      refuse(s_.groupBy.empty() ? 937 : 979,
             s_.groupBy.empty() ? "not a single-group group function" : "not a GROUP BY expression");
  }

 private:
  bool grouped(const Expr& e) const {
    for (const auto& g : s_.groupBy)
      if (same(e, *g)) return true;
    switch (e.kind) {
      case ExprKind::Number:
      case ExprKind::String:
      case ExprKind::Null:
      case ExprKind::Bind:
      case ExprKind::Exists:
      case ExprKind::Subquery:
        return true;
      case ExprKind::Name: {
        // Columns of enclosing queries are constants here; other names are no columns at all.
        std::optional<ColumnRef> ref = p_.locate(e.path, scope_);
        return !ref || ref->scope != &scope_;
      }
      case ExprKind::Call:
        if (isAggregateCall(e)) return true;
        if (e.over) {
          for (const auto& a : e.over->partitionBy)
            if (!grouped(*a)) return false;
          for (const auto& o : e.over->orderBy)
            if (!grouped(*o.expr)) return false;
        }
        break;
      default:
        break;
    }
    for (const auto& a : e.args)
      if (!grouped(*a)) return false;
    return true;
  }

  // The same expression as written in GROUP BY: names compared by the column they reach.
  bool same(const Expr& a, const Expr& b) const {
    if (a.kind != b.kind || a.text != b.text || a.ops != b.ops || a.args.size() != b.args.size() ||
        a.negated != b.negated || a.distinct != b.distinct || a.star != b.star || a.hasOperand != b.hasOperand ||
        a.hasElse != b.hasElse || a.query || b.query || a.over || b.over)
      return false;
    if (a.kind == ExprKind::Name) {
      std::optional<ColumnRef> x = p_.locate(a.path, scope_), y = p_.locate(b.path, scope_);
      if (x || y) return x && y && x->scope == y->scope && x->source == y->source && x->column == y->column;
    }
    if (a.path.size() != b.path.size()) return false;
    for (std::size_t i = 0; i < a.path.size(); ++i)
      if (!sameName(a.path[i], b.path[i])) return false;
    for (std::size_t i = 0; i < a.args.size(); ++i)
      if (!same(*a.args[i], *b.args[i])) return false;
    return true;
  }

  const Printer& p_;
  const Select& s_;
  const Scope& scope_;
};

}  // namespace

void checkGrouping(const Printer& p, const Select& s, const Scope& scope, const std::vector<OrderItem>* orderBy) {
  GroupingCheck check(p, s, scope);
  for (const SelectItem& item : s.items) {
    if (item.expr) {
      check.item(*item.expr);
      continue;
    }
    // A star stands for every column of its tables.
    for (std::size_t i = 0; i < scope.sources.size(); ++i) {
      const Source& src = scope.sources[i];
      if (!item.starOf.empty() && !sameName(src.alias, item.starOf)) continue;
      for (const Column& c : src.columns) {
        Expr column(ExprKind::Name);
        column.path = src.alias.empty() ? NamePath{c.name} : NamePath{src.alias, c.name};
        check.item(column);
      }
    }
  }
  if (s.having) check.item(*s.having);
  if (!orderBy) return;
  for (const OrderItem& o : *orderBy) {
    const Expr& e = *o.expr;
    if (e.kind == ExprKind::Number) continue;  // a select-list position
    bool alias = false;
    if (e.kind == ExprKind::Name && e.path.size() == 1)
      for (const SelectItem& item : s.items) alias = alias || (!item.alias.empty() && sameName(item.alias, e.path[0]));
    if (!alias) check.item(e);
  }
}

}  // namespace nexor::db::dialect

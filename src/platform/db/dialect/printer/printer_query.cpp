/*
 * Prints an Oracle query tree as the engine's SQL. Printer::query handles the WITH list and
 * compound operators, and hands each plain SELECT to a BlockPrinter. BlockPrinter::print works in
 * a fixed order: buildSources fills the Scope from the FROM items, WHERE conjuncts marked with (+)
 * move into LEFT JOIN ON clauses, and joinOrder reorders the tables. Top-level ROWNUM bounds then
 * become a LIMIT, and the select list, joins, WHERE, GROUP BY and HAVING are printed against that
 * Scope. Common tables are pushed onto the printer's commonTables while a query prints and are
 * trimmed back when it ends.
 */
#include <set>

#include "platform/db/dialect/number_literal.h"
#include "platform/db/dialect/printer/printer.h"
#include "platform/db/sql_params.h"

namespace nexor::db::dialect {

namespace {

// Flattens nested ANDs into their leaf conditions, left to right; a null expression adds nothing.
// Example: (a AND (b AND c)) gives [a, b, c], while (a OR b) stays one entry.
void conjuncts(const Expr* e, std::vector<const Expr*>& out) {
  if (!e) return;
  if (e->kind == ExprKind::And) {
    for (const auto& a : e->args) conjuncts(a.get(), out);
  } else {
    out.push_back(e);
  }
}

// The FROM items of this block that a condition names, and those it marks with (+).
struct References {
  // Indexes into this block's FROM list; names resolved in an enclosing block are not recorded
  // here.
  std::set<std::size_t> sources;
  std::set<std::size_t> outer;
  // Set when any (+) name sits inside an OR or an IN list, at any depth.
  bool outerUnderOr = false;
  // Set when a (+) name resolves outside this block or nowhere.
  bool outerElsewhere = false;
};

// Records which FROM items of this block the names of an expression resolve to. Once underOr turns
// true below an OR or IN list, it stays true for the whole subtree, window PARTITION BY and ORDER
// BY included.
void collect(const Printer& p, const Expr& e, const Scope& scope, References& refs, bool underOr) {
  if (e.kind == ExprKind::Name) {
    std::optional<ColumnRef> ref = p.locate(e.path, scope);
    // Only a name found in this very scope counts; a match in a parent scope is a correlation.
    bool here = ref && ref->scope == &scope;
    if (here) refs.sources.insert(ref->source);
    if (e.outer) {
      if (here)
        refs.outer.insert(ref->source);
      else
        refs.outerElsewhere = true;
      refs.outerUnderOr = refs.outerUnderOr || underOr;
    }
    return;
  }
  bool nested = underOr || e.kind == ExprKind::Or || e.kind == ExprKind::InList;
  for (const auto& a : e.args) collect(p, *a, scope, refs, nested);
  if (e.over) {
    for (const auto& a : e.over->partitionBy) collect(p, *a, scope, refs, nested);
    for (const auto& o : e.over->orderBy) collect(p, *o.expr, scope, refs, nested);
  }
}

// A bare ROWNUM counts as the pseudocolumn only when no column in scope and no bind is named
// ROWNUM.
bool isRownum(const Printer& p, const Expr& e, const Scope& scope) {
  return e.kind == ExprKind::Name && e.path.size() == 1 && e.path[0] == "ROWNUM" && !p.locate(e.path, scope) &&
         !p.findBind("ROWNUM");
}

// MINUS is written as EXCEPT; the spaces around each keyword let callers concatenate branches
// directly.
const char* setOpText(SetOp op) {
  switch (op) {
    case SetOp::Union:
      return " UNION ";
    case SetOp::UnionAll:
      return " UNION ALL ";
    case SetOp::Minus:
      return " EXCEPT ";
    case SetOp::Intersect:
      return " INTERSECT ";
  }
  return " ";
}

// NULL and untyped values join any branch; otherwise numbers, texts, dates and BLOBs stay apart.
bool sameTypeFamily(SqlType a, SqlType b) {
  auto known = [](SqlType t) { return t != SqlType::Null && t != SqlType::Unknown; };
  return !known(a) || !known(b) || a == b;
}

// With the default setting, NULLs go first exactly when descending, so every item spells its NULLS
// placement out. Example: DESC with Default gives " DESC NULLS FIRST", and ASC with Default gives
// " NULLS LAST".
std::string nullsText(const OrderItem& item) {
  bool nullsFirst = item.nulls == OrderItem::Nulls::Default ? item.descending : item.nulls == OrderItem::Nulls::First;
  return std::string(item.descending ? " DESC" : "") + (nullsFirst ? " NULLS FIRST" : " NULLS LAST");
}

}  // namespace

// Prints one SELECT block, with the ORDER BY of its query when it is the only member.
struct BlockPrinter {
  // order is the query's ORDER BY only when this block is the query's sole term. forcedNames
  // renames output columns by position, and compoundMember marks a branch of a set operation.
  BlockPrinter(Printer& printer, const Select& select, const Scope* parentScope, const std::vector<OrderItem>* order,
               const std::vector<std::string>* forcedNames, bool compoundMember)
      : p(printer), s(select), parent(parentScope), orderBy(order), names(forcedNames), member(compoundMember) {}

  Printer& p;
  const Select& s;
  const Scope* parent;
  const std::vector<OrderItem>* orderBy;
  const std::vector<std::string>* names;
  bool member;

  // Filled by buildSources in FROM order, so its source indexes match s.from and fromSql.
  Scope scope;
  std::vector<std::string> fromSql;  // per FROM item, in written order
  // deps[i] holds the FROM items that item i must follow: the tables named by its (+) conditions
  // or by its table function arguments.
  std::vector<std::set<std::size_t>> deps;

  QueryOut print() {
    // The parent link lets names resolve in enclosing blocks. buildSources must run before any
    // collect or expr call, since both look names up in scope.
    scope.parent = parent;
    buildSources();

    // (+) conditions move into the ON of the table they mark; the rest stays in WHERE.
    std::vector<const Expr*> where;
    conjuncts(s.where.get(), where);
    std::vector<std::vector<const Expr*>> ons(s.from.size());
    std::vector<bool> outer(s.from.size(), false);
    std::vector<const Expr*> kept;
    bool ansi = false;
    // The first FROM item has no join of its own, so only the items after it decide whether ANSI
    // joins are in use.
    for (std::size_t i = 1; i < s.from.size(); ++i) ansi = ansi || s.from[i].join != JoinKind::Comma;
    for (const Expr* c : where) {
      References refs;
      collect(p, *c, scope, refs, false);
      // Conditions without a (+) marker stay in WHERE unchanged.
      if (refs.outer.empty() && !refs.outerElsewhere) {
        kept.push_back(c);
        continue;
      }
      if (ansi) refuse(25156, "old style outer join (+) cannot be used with ANSI joins");
      if (refs.outerUnderOr) refuse(1719, "outer join operator (+) not allowed in operand of OR or IN");
      if (refs.outerElsewhere) refuse(1705, "an outer join cannot be specified on a correlation column");
      if (refs.outer.size() > 1) refuse(1468, "a predicate may reference only one outer-joined table");
      std::size_t t = *refs.outer.begin();
      if (s.from.size() == 1) {
        kept.push_back(c);  // nothing to join to: the marker has no effect
        continue;
      }
      // Example: in FROM a, b WHERE a.x = b.x(+) the condition goes to ons[1], outer[1] is set and
      // deps[1] = {0}, so b is printed after a as LEFT JOIN b ON a.x = b.x.
      ons[t].push_back(c);
      outer[t] = true;
      for (std::size_t r : refs.sources)
        if (r != t) deps[t].insert(r);
    }
    std::vector<std::size_t> order = joinOrder(outer);

    // ROWNUM <= n, < n and = 1 at the top of WHERE become a LIMIT.
    std::string limit;
    // erase returns the following iterator, so the loop advances by hand only when nothing was
    // removed.
    for (auto it = kept.begin(); it != kept.end();) {
      std::optional<std::string> l = rownumLimit(**it);
      if (!l) {
        ++it;
        continue;
      }
      if (!limit.empty()) unimplementedConstruct("two ROWNUM conditions");
      limit = *l;
      it = kept.erase(it);
    }

    std::vector<Column> columns;
    std::vector<std::string> items = selectList(columns);
    bool aggregate = false;
    // The block aggregates when any select item contains an aggregate; HAVING can still set it
    // below.
    for (const auto& i : itemAggregates) aggregate = aggregate || i;

    std::string from;
    for (std::size_t k = 0; k < order.size(); ++k) {
      std::size_t i = order[k];
      std::string lead = p.comments(s.from[i].begin);
      // The first table in join order opens the FROM clause with no join keyword.
      if (k == 0) {
        from = lead + fromSql[i];
      } else if (outer[i]) {
        // (+) markers are accepted only while the ON built from them prints; everywhere else the
        // flag stays false.
        scope.outerAllowed = true;
        std::string on;
        for (const Expr* c : ons[i]) on += (on.empty() ? "" : " AND ") + p.expr(*c, scope).sql;
        scope.outerAllowed = false;
        from += " LEFT JOIN " + lead + fromSql[i] + " ON " + on;
      } else {
        // Comma joins take the engine's spelling; explicit joins keep their kind and their own ON.
        from += (s.from[i].join == JoinKind::Comma ? std::string(p.syntax.commaJoin()) : joinText(s.from[i].join)) +
                lead + fromSql[i];
        if (s.from[i].on) from += " ON " + p.expr(*s.from[i].on, scope).sql;
      }
    }

    std::string whereSql;
    for (const Expr* c : kept) whereSql += (whereSql.empty() ? "" : " AND ") + p.expr(*c, scope).sql;
    std::string tail;
    if (!s.groupBy.empty()) {
      tail += " GROUP BY ";
      for (std::size_t i = 0; i < s.groupBy.size(); ++i) tail += (i ? ", " : "") + p.expr(*s.groupBy[i], scope).sql;
    }
    if (s.having) {
      Typed having = p.expr(*s.having, scope);
      tail += " HAVING " + having.sql;
      aggregate = aggregate || having.aggregate;
    }
    // Grouping rules are checked only when the block groups or aggregates, and the query's ORDER
    // BY is checked along with them.
    if (aggregate || !s.groupBy.empty()) checkGrouping(p, s, scope, orderBy);

    QueryOut out;
    out.columns = columns;
    // Only an aggregate without GROUP BY is known to yield one row.
    out.singleRow = aggregate && s.groupBy.empty();
    std::string head = std::string("SELECT ") + (s.distinct ? "DISTINCT " : "") + joinList(items);
    std::string body = " FROM " + from + (whereSql.empty() ? "" : " WHERE " + whereSql) + tail;

    // Example: SELECT COUNT(*) FROM t x WHERE ROWNUM <= 10 counts the rows of (SELECT * FROM t AS
    // x LIMIT 10 OFFSET 0) AS x. The limit is then cleared, so no outer LIMIT is added.
    if (!limit.empty() && (aggregate || s.distinct || !s.groupBy.empty())) {
      // Oracle numbers rows before grouping: limit the rows of the one table, then aggregate.
      if (s.from.size() != 1 || scope.sources[0].alias.empty())
        unimplementedConstruct("ROWNUM with GROUP BY, DISTINCT or aggregates over a join");
      body = " FROM (SELECT * FROM " + from + (whereSql.empty() ? "" : " WHERE " + whereSql) + " LIMIT " + limit +
             " OFFSET 0) AS " + p.ident(scope.sources[0].alias) + tail;
      limit.clear();
    }

    // From here on, ORDER BY names may resolve to select-list aliases.
    scope.selectColumns = &out.columns;
    // With both ROWNUM and ORDER BY the rows are limited first and sorted afterwards; otherwise
    // ORDER BY and LIMIT are appended in the usual order.
    if (orderBy && !orderBy->empty() && !limit.empty()) {
      out.sql = limitedThenOrdered(head, body, limit, out.columns);
    } else {
      out.sql = head + body;
      if (orderBy && !orderBy->empty()) out.sql += " ORDER BY " + p.orderList(*orderBy, scope);
      if (!limit.empty()) out.sql += " LIMIT " + limit;
    }
    // A compound member may have no LIMIT or ORDER BY of its own in SQLite.
    if (member && !limit.empty()) out.sql = "SELECT * FROM (" + out.sql + ")" + std::string(p.syntax.derivedAlias());
    return out;
  }

  std::vector<bool> itemAggregates;

  // Prints each FROM item and builds its Source, so fromSql[i], scope.sources[i] and deps[i] all
  // describe the same item.
  void buildSources() {
    deps.resize(s.from.size());
    for (std::size_t i = 0; i < s.from.size(); ++i) {
      const FromItem& item = s.from[i];
      Printer::CommentRange range(p, item.begin, item.end);
      Source src;
      std::string text;
      switch (item.kind) {
        case FromItem::Kind::Table: {
          // A one-part name matching a common table wins over catalog objects; the alias defaults
          // to the common table's name.
          if (const Printer::CommonTableDef* cte = commonTable(item.table)) {
            src.alias = item.alias.empty() ? cte->name : item.alias;
            src.columns = cte->columns;
            text = p.ident(cte->name) + " AS " + p.ident(src.alias);
          } else {
            const CatalogObject& obj = p.object(item.table);
            src = p.source(obj, item.alias);
            text = p.syntax.object(obj) + " AS " + p.ident(src.alias);
          }
          break;
        }
        case FromItem::Kind::Subquery: {
          // A FROM subquery resolves names only in the enclosing blocks' scopes, not in this
          // block's earlier FROM items.
          QueryOut sub = p.query(*item.query, parent);
          src.alias = item.alias;
          src.columns = sub.columns;
          text = "(" + sub.sql + ")" +
                 (item.alias.empty() ? std::string(p.syntax.derivedAlias()) : " AS " + p.ident(item.alias));
          break;
        }
        case FromItem::Kind::TableFunction:
          text = tableFunction(item, src, deps[i]);
          break;
      }
      fromSql.push_back(std::move(text));
      scope.sources.push_back(std::move(src));
    }
  }

  // Searched newest first, so the most recently defined common table of that name is found;
  // multi-part names never match.
  const Printer::CommonTableDef* commonTable(const NamePath& path) const {
    if (path.size() != 1) return nullptr;
    for (auto it = p.commonTables.rbegin(); it != p.commonTables.rend(); ++it)
      if (sameName(it->name, path[0])) return &*it;
    return nullptr;
  }

  // TABLE(pkg.fn(args)) T is the eponymous virtual table of the routine, arguments as hidden
  // columns; the arguments may name the tables before it.
  std::string tableFunction(const FromItem& item, Source& src, std::set<std::size_t>& dependsOn) {
    const Expr& call = *item.call;
    const Routine* routine = p.catalog.findRoutine(joined(call.path));
    if (!routine || routine->kind != RoutineKind::TableFunction) invalidIdentifier(call.path);
    // required is one past the last parameter without a default. Example: parameters (a, b
    // DEFAULT, c DEFAULT) need 1 argument, while (a DEFAULT, b) need 2, so a defaulted parameter
    // before a required one must still be passed.
    std::size_t required = 0;
    for (std::size_t i = 0; i < routine->params.size(); ++i)
      if (!routine->params[i].hasDefault) required = i + 1;
    if (call.args.size() < required || call.args.size() > routine->params.size())
      refuse(6553, "PLS-306: wrong number or types of arguments in call to '" + routine->name + "'");
    std::string args;
    for (std::size_t i = 0; i < call.args.size(); ++i) {
      References refs;
      // Tables named by the arguments become dependencies, so joinOrder places this item after
      // them.
      collect(p, *call.args[i], scope, refs, false);
      dependsOn.insert(refs.sources.begin(), refs.sources.end());
      // Each argument is converted to its parameter's declared type before it is printed.
      Typed arg = convertedTo(p.expr(*call.args[i], scope), sqlType(routine->params[i].type));
      args += (i ? ", " : "") + arg.sql;
    }
    src.alias = item.alias;
    for (const auto& c : routine->columns) src.columns.push_back(Column{c.name, sqlType(c.type), c.size});
    p.calledRoutine(routine->name);
    return p.syntax.tableFunction(routine->name) + "(" + args + ")" +
           (item.alias.empty() ? "" : " AS " + p.ident(item.alias));
  }

  // Each LEFT JOIN must follow every table its ON names; otherwise the written order stays.
  std::vector<std::size_t> joinOrder(const std::vector<bool>& outer) const {
    // Each pass places the first unplaced item, in written order, whose dependencies are all
    // placed, then starts over from the first item. An outer-joined item may not lead. When a pass
    // places nothing, the block is refused: either the dependencies form a cycle, or only outer
    // items remain to lead, as in FROM a, b WHERE a.x(+) = 1 AND b.y(+) = 2.
    const std::size_t n = s.from.size();
    std::vector<std::size_t> order;
    std::vector<bool> placed(n, false);
    while (order.size() < n) {
      bool progress = false;
      for (std::size_t i = 0; i < n && !progress; ++i) {
        if (placed[i] || (outer[i] && order.empty())) continue;
        bool ready = true;
        for (std::size_t d : deps[i]) ready = ready && placed[d];
        if (!ready) continue;
        placed[i] = true;
        order.push_back(i);
        progress = true;
      }
      if (!progress) refuse(1416, "two tables cannot be outer-joined to each other");
    }
    return order;
  }

  static const char* joinText(JoinKind kind) {
    switch (kind) {
      case JoinKind::Comma:
        return ", ";
      case JoinKind::Inner:
        return " JOIN ";
      case JoinKind::Left:
        return " LEFT JOIN ";
      case JoinKind::Right:
        return " RIGHT JOIN ";
      case JoinKind::Full:
        return " FULL JOIN ";
      case JoinKind::Cross:
        return " CROSS JOIN ";
    }
    return ", ";
  }

  // Turns a top-level ROWNUM comparison into a LIMIT count, or returns nothing when the condition
  // is not one. The bound must be an all-digit literal or a bind. When ROWNUM is on the right, the
  // operator is mirrored, so 5 >= ROWNUM is read as ROWNUM <= 5.
  std::optional<std::string> rownumLimit(const Expr& c) {
    if (c.kind != ExprKind::Compare) return std::nullopt;
    const Expr* bound = nullptr;
    std::string op = c.text;
    if (isRownum(p, *c.args[0], scope)) {
      bound = c.args[1].get();
    } else if (isRownum(p, *c.args[1], scope)) {
      bound = c.args[0].get();
      op = op == "<" ? ">" : op == ">" ? "<" : op == "<=" ? ">=" : op == ">=" ? "<=" : op;
    } else {
      return std::nullopt;
    }
    const bool literal =
        bound->kind == ExprKind::Number && bound->text.find_first_not_of("0123456789") == std::string::npos;
    if (!literal && bound->kind != ExprKind::Bind) return std::nullopt;
    if (op == "=") {
      // ROWNUM = :b is not turned into a LIMIT and stays in WHERE.
      if (!literal) return std::nullopt;
      return std::string(bound->text == "1" ? "1" : "0");  // ROWNUM = k > 1 never holds
    }
    // Lower bounds such as ROWNUM > n stay in WHERE.
    if (op != "<=" && op != "<") return std::nullopt;
    if (literal) {
      long long n = readNumberLiteral(bound->text).integer;
      // Example: ROWNUM < 5 gives 4, ROWNUM <= 5 gives 5, and ROWNUM < 0 gives 0 rather than -1.
      return std::to_string(op == "<" ? std::max(0LL, n - 1) : n);
    }
    // A bind bound is printed as an integer cast of its numeric value; for <, one is subtracted in
    // the SQL itself.
    std::string value = p.syntax.integerCast(asNumber(p.expr(*bound, scope)).sql);
    return op == "<" ? "(" + value + " - 1)" : value;
  }

  // outName hands out forced names by output position, star-expanded columns included, so forced
  // name k renames the k-th output column; positions past the list keep their own names.
  std::vector<std::string> selectList(std::vector<Column>& columns) {
    std::vector<std::string> items;
    std::size_t index = 0;
    auto outName = [&](std::string n) {
      if (names && index < names->size()) n = (*names)[index];
      ++index;
      return n;
    };
    scope.inSelectList = true;
    for (const SelectItem& item : s.items) {
      if (item.star) {
        std::string lead = p.comments(item.begin);
        bool found = false;
        // An unqualified * expands every source in FROM order; T.* expands only the sources whose
        // alias matches.
        for (const Source& src : scope.sources) {
          if (!item.starOf.empty() && !sameName(src.alias, item.starOf)) continue;
          found = true;
          for (const Column& c : src.columns) {
            std::string n = outName(c.name);
            std::string qualifier = src.alias.empty() ? "" : p.ident(src.alias) + ".";
            items.push_back(lead + qualifier + p.ident(c.name) + " AS " + p.ident(n));
            // Leading comments go before the first expanded column only.
            lead.clear();
            columns.push_back(Column{n, c.type, c.size});
            itemAggregates.push_back(false);
          }
        }
        if (!found) invalidIdentifier({item.starOf});
        continue;
      }
      Typed t = p.expr(*item.expr, scope);
      std::string n = item.alias;
      // Without an alias, a plain column reference is named by its last path part; other
      // expressions take the printer's result name.
      if (n.empty()) n = item.expr->kind == ExprKind::Name ? item.expr->path.back() : p.resultName(*item.expr);
      n = outName(n);
      items.push_back(t.sql + " AS " + p.ident(n));
      columns.push_back(Column{n, t.type, t.size, t.blankPadded});
      itemAggregates.push_back(t.aggregate);
    }
    scope.inSelectList = false;
    return items;
  }

  static std::string joinList(const std::vector<std::string>& parts) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? ", " : "") + parts[i];
    return out;
  }

  // Oracle applies ROWNUM before ORDER BY: limit the rows, then sort them.
  std::string limitedThenOrdered(const std::string& head, const std::string& body, const std::string& limit,
                                 const std::vector<Column>& columns) {
    // An ORDER BY item that is a position number or a bare output column name sorts by that column
    // directly. Any other expression is computed inside as a hidden ORDER$n column and sorted by
    // outside. Example: a second item UPPER(name) adds UPPER(...) AS ORDER$2 to the inner select
    // list.
    std::string hidden, terms;
    for (std::size_t i = 0; i < orderBy->size(); ++i) {
      const OrderItem& item = (*orderBy)[i];
      const Expr& e = *item.expr;
      std::string term;
      if (e.kind == ExprKind::Number) {
        term = e.text;
      } else if (e.kind == ExprKind::Name && e.path.size() == 1) {
        for (const auto& c : columns)
          if (sameName(c.name, e.path[0])) term = p.ident(c.name);
      }
      if (term.empty()) {
        std::string key = "ORDER$" + std::to_string(i + 1);
        // Hidden keys resolve against the FROM sources, not the select-list aliases.
        scope.selectColumns = nullptr;
        hidden += ", " + p.expr(e, scope).sql + " AS " + p.ident(key);
        term = p.ident(key);
      }
      terms += (i ? ", " : "") + term + nullsText(item);
    }
    std::string visible;
    // The outer select lists only the visible columns, so hidden keys never reach the result.
    for (std::size_t i = 0; i < columns.size(); ++i) visible += (i ? ", " : "") + p.ident(columns[i].name);
    // OFFSET 0 keeps SQLite from flattening the limited rows into the sorted query.
    return "SELECT " + visible + " FROM (" + head + hidden + body + " LIMIT " + limit + " OFFSET 0)" +
           std::string(p.syntax.derivedAlias()) + " ORDER BY " + terms;
  }
};

// Each common table is printed in turn and can see those defined before it, but not itself. A
// single SELECT term takes the query's ORDER BY itself; otherwise the terms are joined by set
// operators and sorted by result column.
QueryOut Printer::query(const Query& q, const Scope* parent, const std::vector<std::string>* names) {
  CommentRange range(*this, q.begin, q.end);
  const std::size_t visibleTables = commonTables.size();
  std::string with;
  for (std::size_t i = 0; i < q.with.size(); ++i) {
    const CommonTable& cte = q.with[i];
    // A CTE's column list becomes the forced output names of its query.
    QueryOut sub = query(*cte.query, parent, cte.columns.empty() ? nullptr : &cte.columns);
    if (!cte.columns.empty() && cte.columns.size() != sub.columns.size())
      refuse(32038, "number of WITH clause column names does not match number of elements in select list");
    with += (i ? ", " : "WITH ") + ident(cte.name) + " AS (" + sub.sql + ")";
    commonTables.push_back(CommonTableDef{cte.name, sub.columns});
  }
  if (!with.empty()) with += " ";

  QueryOut out;
  if (q.terms.size() == 1 && q.terms[0].select) {
    out = BlockPrinter(*this, *q.terms[0].select, parent, &q.orderBy, names, false).print();
  } else {
    for (std::size_t i = 0; i < q.terms.size(); ++i) {
      const QueryTerm& term = q.terms[i];
      const bool compound = q.terms.size() > 1;
      QueryOut part;
      if (term.select) {
        // Only the first term receives forced names, because the compound result takes its columns
        // from that first branch.
        part = BlockPrinter(*this, *term.select, parent, nullptr, i == 0 ? names : nullptr, compound).print();
      } else {
        part = query(*term.nested, parent, i == 0 ? names : nullptr);
        // A nested query term is wrapped as a derived table so it can stand as one branch.
        part.sql = "SELECT * FROM (" + part.sql + ")" + std::string(syntax.derivedAlias());
      }
      if (i == 0) {
        out.columns = part.columns;
        // A compound result is never marked single-row.
        out.singleRow = !compound && part.singleRow;
      } else {
        if (part.columns.size() != out.columns.size())
          refuse(1789, "query block has incorrect number of result columns");
        for (std::size_t k = 0; k < out.columns.size(); ++k) {
          Column& c = out.columns[k];
          if (!sameTypeFamily(c.type, part.columns[k].type))
            refuse(1790, "expression must have same datatype as corresponding expression");
          // Example: a NULL column in the first branch takes a later branch's type; CHAR(3)
          // against CHAR(5) becomes size 5 and is no longer blank-padded.
          if (c.type == SqlType::Null || c.type == SqlType::Unknown) c.type = part.columns[k].type;
          c.size = std::max(c.size, part.columns[k].size);
          c.blankPadded = c.blankPadded && part.columns[k].blankPadded && c.size == part.columns[k].size;
        }
        out.sql += setOpText(q.ops[i - 1]);
      }
      out.sql += part.sql;
    }
    if (!q.orderBy.empty()) {
      // A compound query sorts by its result columns, named or numbered.
      std::string terms;
      for (std::size_t i = 0; i < q.orderBy.size(); ++i) {
        const OrderItem& item = q.orderBy[i];
        const Expr& e = *item.expr;
        std::string term;
        if (e.kind == ExprKind::Number) {
          term = e.text;
        } else if (e.kind == ExprKind::Name) {
          for (const auto& c : out.columns)
            if (sameName(c.name, e.path.back())) term = ident(c.name);
        }
        if (term.empty()) refuse(1785, "ORDER BY item must be the number of a SELECT-list expression");
        terms += (i ? ", " : "") + comments(e.begin) + term + nullsText(item);
      }
      out.sql += " ORDER BY " + terms;
    }
  }
  // Drops this query's common tables and keeps those of the enclosing queries.
  commonTables.resize(visibleTables);
  out.sql = with + out.sql + comments(q.end);
  return out;
}

}  // namespace nexor::db::dialect

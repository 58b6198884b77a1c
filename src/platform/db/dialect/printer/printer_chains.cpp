// Operator chains (a || b || c, a + b - c, a * b / c), folded from the left as Oracle evaluates
// them. Each run of one kind prints as one call or one flat sum, so a long sum never nests in the
// printed SQL: SQLite's parser gives up after a few dozen levels.
#include <algorithm>
#include <utility>

#include "platform/db/dialect/printer/printer.h"

namespace nexor::db::dialect {

namespace {

// SQLite takes at most 127 arguments in a call and 1000 levels in an expression tree.
constexpr std::size_t kPerGroup = 100;

enum class Run { Concat, Sum, Product, Quotient };

Run runOf(const std::string& op) {
  if (op == "||") return Run::Concat;
  if (op == "+" || op == "-") return Run::Sum;
  if (op == "*") return Run::Product;
  return Run::Quotient;
}

// A parenthesised chain of the same run changes nothing: (a || b) || c is a || b || c, and
// a - (b - c) is a - b + c.
bool flattens(const Expr& e, Run run) {
  if (e.kind != ExprKind::Binary || (run != Run::Concat && run != Run::Sum)) return false;
  return std::all_of(e.ops.begin(), e.ops.end(), [&](const std::string& op) { return runOf(op) == run; });
}

// fn(a1, ..., an) in calls of at most kPerGroup arguments.
std::string groupedCall(const char* fn, std::vector<std::string> args) {
  do {
    std::vector<std::string> groups;
    for (std::size_t i = 0; i < args.size(); i += kPerGroup) {
      std::string call = std::string(fn) + "(";
      for (std::size_t k = i; k < std::min(args.size(), i + kPerGroup); ++k) call += (k > i ? ", " : "") + args[k];
      groups.push_back(call + ")");
    }
    args = std::move(groups);
  } while (args.size() > 1);
  return args[0];
}

// t1 + t2 - t3 ... as plain SQL, in parenthesised groups of at most kPerGroup terms.
std::string flatSum(std::vector<std::string> terms, std::vector<bool> negative) {
  do {
    std::vector<std::string> groups;
    for (std::size_t i = 0; i < terms.size(); i += kPerGroup) {
      std::string group = "(";
      for (std::size_t k = i; k < std::min(terms.size(), i + kPerGroup); ++k)
        group += (negative[k] ? (k > i ? " - " : "- ") : (k > i ? " + " : "")) + terms[k];
      groups.push_back(group + ")");
    }
    terms = std::move(groups);
    negative.assign(terms.size(), false);
  } while (terms.size() > 1);
  return terms[0];
}

bool anyAggregate(const std::vector<Typed>& parts) {
  return std::any_of(parts.begin(), parts.end(), [](const Typed& t) { return t.aggregate; });
}

Typed concatenation(std::vector<Typed> parts) {
  // NULL counts as '', an empty result is NULL.
  Typed t;
  t.type = SqlType::Text;
  std::vector<std::string> args;
  for (auto& part : parts) {
    part = asText(std::move(part));
    args.push_back(part.sql);
    t.size += part.size;
  }
  t.size = std::min(t.size, 4000);
  t.sql = groupedCall("ora_concat", std::move(args));
  t.aggregate = anyAggregate(parts);
  return t;
}

Typed sum(const EngineSyntax& syntax, std::vector<Typed> terms, const std::vector<bool>& negative) {
  Typed t;
  t.aggregate = anyAggregate(terms);
  // A date plus days is a date and a date minus a date is days: what the dates add up to decides.
  int dates = 0;
  bool anyDate = false;
  for (std::size_t k = 0; k < terms.size(); ++k)
    if (terms[k].type == SqlType::Date) {
      anyDate = true;
      dates += negative[k] ? -1 : 1;
    }
  std::vector<std::string> sqls;
  if (anyDate) {
    // Day numbers make date arithmetic plain arithmetic; only text operands convert.
    for (auto& term : terms) {
      if (term.type == SqlType::Text) term = asNumber(std::move(term));
      sqls.push_back(term.type == SqlType::Date ? syntax.dayNumber(term.sql) : term.sql);
    }
    t.type = dates == 0 ? SqlType::Number : SqlType::Date;
    t.sql = std::string(dates == 0 ? "ora_seconds(" : "ora_date_seconds(") + flatSum(sqls, negative) + ")";
    return t;
  }
  // Oracle adds decimals: 0.1 + 0.2 is 0.3, never the double 0.30000000000000004.
  std::vector<std::string> args, totals;
  for (std::size_t k = 0; k < terms.size(); ++k) {
    terms[k] = asNumber(std::move(terms[k]));
    args.push_back(negative[k] ? "(- " + terms[k].sql + ")" : terms[k].sql);
    totals.push_back(forTotal(terms[k]));
  }
  t.type = SqlType::Number;
  t.sql = groupedCall("ora_add", std::move(args));
  if (terms.size() <= kPerGroup) {
    t.unrounded = flatSum(std::move(totals), negative);
    t.roundedSql = t.sql;
  }
  return t;
}

Typed product(std::vector<Typed> factors) {
  Typed t;
  t.type = SqlType::Number;
  t.aggregate = anyAggregate(factors);
  std::vector<std::string> args;
  std::string totals = "(";
  for (std::size_t k = 0; k < factors.size(); ++k) {
    factors[k] = asNumber(std::move(factors[k]));
    args.push_back(factors[k].sql);
    totals += (k ? " * " : "") + forTotal(factors[k]);
  }
  t.sql = groupedCall("ora_mul", std::move(args));
  if (factors.size() <= kPerGroup) {
    t.unrounded = totals + ")";
    t.roundedSql = t.sql;
  }
  return t;
}

Typed quotient(Typed a, Typed b) {
  // Oracle divides exactly; SQLite would divide integers as integers and give NULL for zero.
  a = asNumber(std::move(a));
  b = asNumber(std::move(b));
  Typed t;
  t.type = SqlType::Number;
  t.aggregate = a.aggregate || b.aggregate;
  t.sql = "ora_div(" + a.sql + ", " + b.sql + ")";
  return t;
}

}  // namespace

Typed Printer::operatorChain(const Expr& e, Scope& scope) {
  std::optional<Typed> done;  // the runs folded so far
  for (std::size_t first = 0; first < e.ops.size();) {
    const Run run = runOf(e.ops[first]);
    std::size_t last = first;
    while (last < e.ops.size() && runOf(e.ops[last]) == run) ++last;
    // The run joins operand `first` (or what came before it) to the operands up to `last`, and
    // takes in parenthesised chains of its own kind, in written order.
    std::vector<Typed> operands;
    std::vector<bool> negative;
    if (done) {
      operands.push_back(std::move(*done));
      negative.push_back(false);
    }
    std::vector<std::pair<const Expr*, bool>> pending;
    for (std::size_t k = last + 1; k-- > first;)
      if (k > first || !done) pending.emplace_back(e.args[k].get(), k > first && e.ops[k - 1] == "-");
    while (!pending.empty()) {
      auto [x, minus] = pending.back();
      pending.pop_back();
      if (flattens(*x, run)) {
        for (std::size_t k = x->args.size(); k-- > 0;)
          pending.emplace_back(x->args[k].get(), minus != (k > 0 && x->ops[k - 1] == "-"));
        continue;
      }
      operands.push_back(expr(*x, scope));
      negative.push_back(minus);
    }
    switch (run) {
      case Run::Concat:
        done = concatenation(std::move(operands));
        break;
      case Run::Sum:
        done = sum(syntax, std::move(operands), negative);
        break;
      case Run::Product:
        done = product(std::move(operands));
        break;
      case Run::Quotient: {
        Typed t = std::move(operands[0]);
        for (std::size_t k = 1; k < operands.size(); ++k) t = quotient(std::move(t), std::move(operands[k]));
        done = std::move(t);
        break;
      }
    }
    first = last;
  }
  return std::move(*done);
}

}  // namespace nexor::db::dialect

/*
 * Prints Oracle function calls as SQLite SQL. Printer::call sends one-part names to builtin and
 * dotted names to catalog routines. builtin checks the use of *, DISTINCT and OVER, then handles
 * aggregates, ranking and offset window functions, DECODE, the NVL family, string, number and date
 * functions with their own sizing rules, and finally a table of one-to-one mappings. Each branch
 * converts its arguments with asNumber, asText, asDate or convertedTo and sets the result's type,
 * size and aggregate flag. DECODE is printed as a CASE, and COUNT(DISTINCT) OVER is built from
 * dense ranks.
 */
#include <algorithm>
#include <cstdlib>

#include "platform/db/dialect/printer/printer.h"
#include "platform/db/sql_params.h"

namespace nexor::db::dialect {

namespace {

// The kind an argument is converted to; Any leaves the argument as printed.
enum class Arg { Any, Number, Text, Date };

Typed converted(Typed t, Arg kind) {
  switch (kind) {
    case Arg::Number:
      return asNumber(std::move(t));
    case Arg::Text:
      return asText(std::move(t));
    case Arg::Date:
      return asDate(std::move(t));
    case Arg::Any:
      break;
  }
  return t;
}

// A function printed as one call whose arguments convert to fixed types.
struct Simple {
  const char* oracle;
  const char* function;  // the library function of the same meaning, on every engine
  // argCount enforces these bounds, raising ORA-00938 below the minimum and ORA-00939 above the
  // maximum.
  std::size_t minArgs, maxArgs;
  std::vector<Arg> args;  // the last kind repeats
  SqlType result;
};

const std::vector<Simple>& simpleFunctions() {
  // Example: MOD lists one kind, so both of its arguments convert to numbers. TO_DATE's optional
  // format repeats Text.
  static const std::vector<Simple> table = {
      {"INSTR", "ora_instr", 2, 4, {Arg::Text, Arg::Text, Arg::Number, Arg::Number}, SqlType::Number},
      {"LENGTH", "ora_length", 1, 1, {Arg::Text}, SqlType::Number},
      {"CHR", "ora_chr", 1, 1, {Arg::Number}, SqlType::Text},
      {"TO_DATE", "ora_to_date", 1, 2, {Arg::Text}, SqlType::Date},
      {"ADD_MONTHS", "ora_add_months", 2, 2, {Arg::Date, Arg::Number}, SqlType::Date},
      {"LAST_DAY", "ora_last_day", 1, 1, {Arg::Date}, SqlType::Date},
      {"MONTHS_BETWEEN", "ora_months_between", 2, 2, {Arg::Date}, SqlType::Number},
      {"MOD", "ora_mod", 2, 2, {Arg::Number}, SqlType::Number},
      {"POWER", "ora_power", 2, 2, {Arg::Number}, SqlType::Number},
      {"FLOOR", "ora_floor", 1, 1, {Arg::Number}, SqlType::Number},
      {"CEIL", "ora_ceil", 1, 1, {Arg::Number}, SqlType::Number},
      {"SIGN", "ora_sign", 1, 1, {Arg::Number}, SqlType::Number},
      {"ABS", "ora_abs", 1, 1, {Arg::Number}, SqlType::Number},
      {"SYS_CONTEXT", "ora_sys_context", 2, 2, {Arg::Text}, SqlType::Text},
      {"CONCAT", "ora_concat", 2, 2, {Arg::Text}, SqlType::Text},
      {"TRANSLATE", "ora_translate", 3, 3, {Arg::Text}, SqlType::Text},
  };
  return table;
}

// The lookup is an exact, case-sensitive match against the oracle names, which are written in
// upper case.
const Simple* findSimple(std::string_view name) {
  for (const auto& f : simpleFunctions())
    if (name == f.oracle) return &f;
  return nullptr;
}

bool isRanking(std::string_view name) { return name == "ROW_NUMBER" || name == "RANK" || name == "DENSE_RANK"; }

bool isOffsetWindow(std::string_view name) {
  return name == "LAG" || name == "LEAD" || name == "FIRST_VALUE" || name == "LAST_VALUE";
}

std::string lowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The number a literal argument stands for (an LPAD width, a SUBSTR length), when it is one.
std::optional<int> literalInt(const Expr& e) {
  // Only a plain digit string of at most 6 digits is read, which keeps atoi within int. "10" gives
  // 10, while "1.5" and "-3" give nothing.
  if (e.kind != ExprKind::Number || e.text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  if (e.text.size() > 6) return std::nullopt;
  return std::atoi(e.text.c_str());
}

}  // namespace

bool isAggregate(std::string_view name) {
  return name == "COUNT" || name == "SUM" || name == "AVG" || name == "MIN" || name == "MAX";
}

Typed Printer::call(const Expr& e, Scope& scope) {
  if (e.path.size() == 1) return builtin(e, scope);
  if (const Routine* routine = catalog.findRoutine(joined(e.path))) {
    // A routine call cannot take *, DISTINCT or OVER.
    if (e.over || e.star || e.distinct) invalidIdentifier(e.path);
    return routineCall(e, *routine, scope);
  }
  invalidIdentifier(e.path);
}

Typed Printer::builtin(const Expr& e, Scope& scope) {
  const std::string& fn = e.path[0];
  auto argCount = [&](std::size_t low, std::size_t high) {
    if (e.args.size() < low) refuse(938, "not enough arguments for function");
    if (e.args.size() > high) refuse(939, "too many arguments for function");
  };
  auto arg = [&](std::size_t i) { return expr(*e.args[i], scope); };
  auto callText = [](const std::string& name, const std::vector<Typed>& args) {
    std::string out = name + "(";
    for (std::size_t i = 0; i < args.size(); ++i) out += (i ? ", " : "") + args[i].sql;
    return out + ")";
  };
  auto anyAggregate = [](const std::vector<Typed>& args) {
    return std::any_of(args.begin(), args.end(), [](const Typed& t) { return t.aggregate; });
  };
  // * and DISTINCT are accepted only on aggregates, and OVER only on aggregates, ranking and
  // offset window functions.
  if ((e.star || e.distinct) && !isAggregate(fn)) refuse(936, "missing expression");
  if (e.over && !isAggregate(fn) && !isRanking(fn) && !isOffsetWindow(fn))
    unimplementedConstruct(fn + " as an analytic function");

  Typed t;
  if (isAggregate(fn)) {
    // Of the aggregates, only COUNT supports DISTINCT with OVER.
    if (e.distinct && e.over) {
      if (fn != "COUNT") unimplementedConstruct(fn + "(DISTINCT) OVER");
      return countDistinctOver(e, scope);
    }
    std::string inner;
    if (e.star) {
      if (fn != "COUNT") refuse(936, "missing expression");
      inner = "*";
      t.type = SqlType::Number;
    } else {
      argCount(1, 1);
      Typed x = arg(0);
      // SUM and AVG read their argument as a number. MIN and MAX keep the argument's type.
      if (fn == "SUM" || fn == "AVG") x = asNumber(std::move(x));
      t.type = fn == "MIN" || fn == "MAX" ? x.type : SqlType::Number;
      t.size = x.size;
      // The total is rounded once, so each row's sums and products need not be.
      const bool roundOnce = (fn == "SUM" || fn == "AVG") && !e.distinct;
      // DISTINCT sums keep the plain expression, because rounding each value could merge values
      // that differ.
      inner = (e.distinct ? "DISTINCT " : "") + (roundOnce ? forTotal(x) : x.sql);
    }
    t.sql = lowerAscii(fn) + "(" + inner + ")";
    // A windowed aggregate gives one value per row, so it does not mark the expression as an
    // aggregate.
    if (e.over)
      t.sql += " " + window(*e.over, scope);
    else
      t.aggregate = true;
    // A sum of decimals is decimal in Oracle; the doubles SQLite adds carry binary noise.
    if (fn == "SUM" || fn == "AVG") t.sql = "ora_dec(" + t.sql + ")";
    return t;
  }
  if (isRanking(fn)) {
    if (!e.over) refuse(30484, "missing OVER clause for this function");
    // Ranking functions take no arguments.
    argCount(0, 0);
    t.sql = lowerAscii(fn) + "() " + window(*e.over, scope);
    t.type = SqlType::Number;
    return t;
  }
  if (isOffsetWindow(fn)) {
    if (!e.over) refuse(30484, "missing OVER clause for this function");
    bool offset = fn == "LAG" || fn == "LEAD";
    // LAG and LEAD accept up to three arguments. The offset becomes a number, and the default
    // converts to the first argument's type.
    argCount(1, offset ? 3 : 1);
    std::vector<Typed> args{arg(0)};
    if (e.args.size() > 1) args.push_back(asNumber(arg(1)));
    if (e.args.size() > 2) args.push_back(convertedTo(arg(2), args[0].type));
    t.sql = callText(lowerAscii(fn), args) + " " + window(*e.over, scope);
    t.type = args[0].type;
    t.size = args[0].size;
    return t;
  }
  if (fn == "DECODE") return decode(e, scope);
  if (fn == "NVL" || fn == "COALESCE" || fn == "GREATEST" || fn == "LEAST") {
    // The later arguments convert to the first one's type. NVL evaluates both arguments, as
    // Oracle does, so a failing second argument fails; COALESCE stops at the first non-NULL.
    if (fn == "NVL")
      argCount(2, 2);
    else
      argCount(fn == "COALESCE" ? 2 : 1, 1000);
    std::vector<Typed> args{arg(0)};
    SqlType target = args[0].type;
    t.size = args[0].size;
    for (std::size_t i = 1; i < e.args.size(); ++i) {
      Typed next = arg(i);
      // target is the first argument's type, or, when that is Null or Unknown, the type of the
      // first later argument. The later arguments still convert to the first argument's own type.
      if (target == SqlType::Null || target == SqlType::Unknown) target = next.type;
      args.push_back(convertedTo(std::move(next), args[0].type));
      t.size = std::max(t.size, args.back().size);
    }
    // A column or bind with a default that cannot fail (a literal, column or bind, SYSDATE or
    // TRUNC(SYSDATE)) is SQLite's own IFNULL: evaluating the default or not is the same, and stored
    // values and binds are never ''. Nothing printed around the default: it needed no conversion.
    auto printedLiteral = [](const std::string& sql) {
      const char c = sql.front();
      // A printed negative default such as -1 or (- 1) starts with neither a quote nor a digit, so
      // NVL(col, -1) takes ora_nvl while NVL(col, 0) takes the plain form.
      return sql == "NULL" || c == '\'' || (c >= '0' && c <= '9');
    };
    auto plainReference = [](const std::string& sql) {
      return sql.front() == '"' || sql.front() == '?' || sql.front() == '$';
    };
    const ExprKind defaultKind = e.args[1]->kind;
    const bool plainDefault =
        fn == "NVL" && plainReference(args[0].sql) &&
        (((defaultKind == ExprKind::Number || defaultKind == ExprKind::String || defaultKind == ExprKind::Null) &&
          printedLiteral(args[1].sql)) ||
         ((defaultKind == ExprKind::Name || defaultKind == ExprKind::Bind) && plainReference(args[1].sql)) ||
         args[1].sql == "ora_sysdate()" || args[1].sql == "ora_trunc_date(ora_sysdate())");
    const std::string name = plainDefault       ? std::string(syntax.plainNvl())
                             : fn == "NVL"      ? "ora_nvl"
                             : fn == "COALESCE" ? "coalesce"
                             : fn == "GREATEST" ? "ora_greatest"
                                                : "ora_least";
    t.sql = callText(name, args);
    t.type = target;
    t.aggregate = anyAggregate(args);
    return t;
  }
  if (fn == "SUBSTR") {
    argCount(2, 3);
    std::vector<Typed> args{asText(arg(0)), asNumber(arg(1))};
    if (e.args.size() > 2) args.push_back(asNumber(arg(2)));
    t.size = args[0].size;
    if (e.args.size() > 2)
      if (auto length = literalInt(*e.args[2])) t.size = t.size ? std::min(t.size, *length) : *length;
    t.sql = callText("ora_substr", args);
    t.type = SqlType::Text;
    t.aggregate = anyAggregate(args);
    return t;
  }
  if (fn == "UPPER" || fn == "LOWER" || fn == "TRIM" || fn == "LTRIM" || fn == "RTRIM" || fn == "REPLACE") {
    if (fn == "UPPER" || fn == "LOWER" || fn == "TRIM")
      argCount(1, 1);
    else
      argCount(fn == "REPLACE" ? 2 : 1, fn == "REPLACE" ? 3 : 2);
    std::vector<Typed> args;
    for (std::size_t i = 0; i < e.args.size(); ++i) args.push_back(asText(arg(i)));
    t.sql = callText("ora_" + lowerAscii(fn), args);
    t.type = SqlType::Text;
    // REPLACE with a replacement argument may grow the text, so its size is 4000. Otherwise the
    // first argument's size carries through.
    t.size = fn == "REPLACE" && args.size() > 2 ? 4000 : args[0].size;
    t.aggregate = anyAggregate(args);
    return t;
  }
  if (fn == "LPAD" || fn == "RPAD") {
    argCount(2, 3);
    std::vector<Typed> args{asText(arg(0)), asNumber(arg(1))};
    if (e.args.size() > 2) args.push_back(asText(arg(2)));
    t.sql = callText("ora_" + lowerAscii(fn), args);
    t.type = SqlType::Text;
    // The size is the literal width when there is one, else 4000.
    t.size = literalInt(*e.args[1]).value_or(4000);
    t.aggregate = anyAggregate(args);
    return t;
  }
  if (fn == "ROUND" || fn == "TRUNC") {
    argCount(1, 2);
    Typed x = arg(0);
    std::vector<Typed> args;
    // A Date first argument uses the _date variants with a text format. Any other argument is read
    // as a number.
    if (x.type == SqlType::Date) {
      args.push_back(std::move(x));
      if (e.args.size() > 1) args.push_back(asText(arg(1)));
      t.sql = callText("ora_" + lowerAscii(fn) + "_date", args);
      t.type = SqlType::Date;
    } else {
      args.push_back(asNumber(std::move(x)));
      if (e.args.size() > 1) args.push_back(asNumber(arg(1)));
      t.sql = callText("ora_" + lowerAscii(fn), args);
      t.type = SqlType::Number;
    }
    t.aggregate = anyAggregate(args);
    return t;
  }
  if (fn == "TO_CHAR") {
    argCount(1, 2);
    Typed x = arg(0);
    const bool date = x.type == SqlType::Date;
    // Text keeps its size, a date gets 19 and a number 40. A literal format overrides these with
    // its own length, plus one for numbers, so TO_CHAR(n, '999') has size 4.
    int size = x.type == SqlType::Text ? x.size : date ? 19 : 40;
    std::vector<Typed> args{std::move(x)};
    if (e.args.size() > 1) {
      args.push_back(asText(arg(1)));
      if (args[1].stringLiteral) size = static_cast<int>(utf8Length(args[1].literal)) + (date ? 0 : 1);
    }
    t.sql = callText(date ? "ora_to_char_date" : "ora_to_char", args);
    t.type = SqlType::Text;
    t.size = size;
    t.aggregate = anyAggregate(args);
    return t;
  }
  if (fn == "TO_NUMBER") {
    argCount(1, 2);
    std::vector<Typed> args{arg(0)};
    // A date is turned into text before ora_to_number reads it.
    if (args[0].type == SqlType::Date) args[0] = asText(std::move(args[0]));
    if (e.args.size() > 1) args.push_back(asText(arg(1)));
    t.sql = callText("ora_to_number", args);
    t.type = SqlType::Number;
    t.aggregate = anyAggregate(args);
    return t;
  }
  if (const Simple* f = findSimple(fn)) {
    argCount(f->minArgs, f->maxArgs);
    std::vector<Typed> args;
    for (std::size_t i = 0; i < e.args.size(); ++i)
      args.push_back(converted(arg(i), f->args[std::min(i, f->args.size() - 1)]));
    t.sql = callText(f->function, args);
    t.type = f->result;
    if (fn == "CHR") t.size = 1;
    if (fn == "SYS_CONTEXT") t.size = 256;
    // CONCAT's size is the sum of both sizes, capped at 4000.
    if (fn == "CONCAT") t.size = std::min(4000, args[0].size + args[1].size);
    t.aggregate = anyAggregate(args);
    return t;
  }
  invalidIdentifier(e.path);
}

Typed Printer::decode(const Expr& e, Scope& scope) {
  // DECODE(x, s1, r1, ..., [d]) becomes a CASE: lazy like Oracle's, and NULL matches NULL.
  if (e.args.size() < 3) refuse(938, "not enough arguments for function");
  Typed x = expr(*e.args[0], scope);
  // DECODE(x, 1, 'a', 2, 'b', 'z') has 6 arguments: 5 after x gives 2 pairs, and the odd remainder
  // is the default.
  const std::size_t pairs = (e.args.size() - 1) / 2;
  const bool hasDefault = (e.args.size() - 1) % 2 == 1;
  std::vector<Typed> searches, results;
  for (std::size_t i = 0; i < pairs; ++i) {
    searches.push_back(expr(*e.args[1 + 2 * i], scope));
    results.push_back(expr(*e.args[2 + 2 * i], scope));
  }
  if (hasDefault) results.push_back(expr(*e.args.back(), scope));

  // Matching happens in the first search value's type, the result has the first result's type
  // (text when that one is NULL).
  const SqlType match = searches[0].type;
  // x and the searches are converted only when the first search is typed Number, Text or Date. A
  // NULL first search leaves every value as printed.
  if (match == SqlType::Number || match == SqlType::Text || match == SqlType::Date) {
    x = convertedTo(std::move(x), match);
    for (auto& s : searches) s = convertedTo(std::move(s), match);
  }
  SqlType result = results[0].type == SqlType::Null ? SqlType::Text : results[0].type;
  Typed t;
  t.type = result;
  for (auto& r : results) {
    if (result == SqlType::Number || result == SqlType::Text || result == SqlType::Date)
      r = convertedTo(std::move(r), result);
    t.size = std::max(t.size, r.size);
    t.aggregate = t.aggregate || r.aggregate;
  }
  t.aggregate = t.aggregate || x.aggregate;

  // The short form CASE x WHEN s is used only when every search is a non-NULL number or string
  // literal. An empty string is typed Null, so it forces the searched form, where syntax.sameValue
  // lets NULL match NULL.
  bool literals = true;
  for (std::size_t i = 0; i < pairs; ++i) {
    const Expr& s = *e.args[1 + 2 * i];
    bool literal = (s.kind == ExprKind::Number || s.kind == ExprKind::String) && searches[i].type != SqlType::Null;
    literals = literals && literal;
  }
  t.sql = "CASE";
  if (literals) t.sql += " " + x.sql;
  t.unrounded = t.sql;
  for (std::size_t i = 0; i < pairs; ++i) {
    const std::string when =
        literals ? " WHEN " + searches[i].sql : " WHEN " + syntax.sameValue(x.sql, searches[i].sql);
    t.sql += when + " THEN " + results[i].sql;
    t.unrounded += when + " THEN " + forTotal(results[i]);
  }
  if (hasDefault) {
    t.sql += " ELSE " + results.back().sql;
    t.unrounded += " ELSE " + forTotal(results.back());
  }
  t.sql += " END";
  t.unrounded += " END";
  // As in caseExpr, the unrounded text is kept only when forTotal changed some result.
  if (t.unrounded == t.sql)
    t.unrounded.clear();
  else
    t.roundedSql = t.sql;
  return t;
}

Typed Printer::countDistinctOver(const Expr& e, Scope& scope) {
  // SQLite has no DISTINCT in window aggregates. Two dense ranks in opposite orders add up to the
  // number of distinct values plus one; a NULL among them is one value too many.
  if (e.args.size() != 1) refuse(909, "invalid number of arguments");
  // A window ordered by ORDER BY is not supported for this form.
  if (!e.over->orderBy.empty()) unimplementedConstruct("COUNT(DISTINCT) OVER (ORDER BY)");
  std::string x = expr(*e.args[0], scope).sql;
  std::string partition;
  if (!e.over->partitionBy.empty()) {
    partition = "PARTITION BY ";
    for (std::size_t i = 0; i < e.over->partitionBy.size(); ++i)
      partition += (i ? ", " : "") + expr(*e.over->partitionBy[i], scope).sql;
    partition += " ";
  }
  Typed t;
  t.type = SqlType::Number;
  // Example without NULLs: for values A, B, C, the row with B ranks 2 ascending and 2 descending,
  // and 2 + 2 - 1 gives 3.
  t.sql = "(dense_rank() OVER (" + partition + "ORDER BY " + x + ") + dense_rank() OVER (" + partition + "ORDER BY " +
          x + " DESC) - 1 - max(CASE WHEN " + x + " IS NULL THEN 1 ELSE 0 END) OVER (" +
          (partition.empty() ? "" : partition.substr(0, partition.size() - 1)) + "))";
  return t;
}

}  // namespace nexor::db::dialect

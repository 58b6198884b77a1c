/*
 * Translates parsed Oracle expressions into SQLite SQL, returning for each a Typed that carries
 * the printed SQL, an inferred type and size, and flags for literals, blank-padded text and
 * aggregates. Printer::expr dispatches on the expression kind and recurses into operands.
 * Comparisons first run unify, which brings text operands to a date or number sibling's type, then
 * padForComparison, which imitates CHAR comparison. The asNumber, asText and asDate helpers either
 * fold a literal while printing or wrap the SQL in a runtime ora_ function. conditionalDepth is
 * raised around DECODE, COALESCE and CASE so that name can tell which sequence references only
 * some rows evaluate.
 */
#include <cctype>
#include <charconv>

#include "platform/db/dialect/number_literal.h"
#include "platform/db/dialect/printer/printer.h"
#include "platform/db/sql_params.h"

namespace nexor::db::dialect {

namespace {

// Oracle reads a number from text with ',' as the decimal separator (NLS_NUMERIC_CHARACTERS ",.").
// Returns the SQLite literal, or nothing when only the runtime conversion can decide (and raise).
std::optional<std::string> numberFromText(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // The SQLite literal is built here: digits are copied as they come, and the one comma becomes a
  // decimal point.
  std::string out;
  std::size_t i = 0;
  // A leading '-' is kept and a leading '+' dropped, so " +12,5 " prints as 12.5 and "-3" as -3.
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    if (text[i] == '-') out += '-';
    ++i;
  }
  bool digits = false, comma = false;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      out += c;
      digits = true;
    } else if (c == ',' && !comma) {
      comma = true;
      // A comma with no digit before it gets a zero in front, so ",5" gives 0.5 and "-,5" gives
      // -0.5.
      out += out.empty() || out == "-" ? "0." : ".";
    } else {
      return std::nullopt;
    }
  }
  // Text with no digit at all, such as "-" or "," or an all-blank string, is not folded, and
  // neither is any result longer than 20 characters.
  if (!digits || out.size() > 20) return std::nullopt;
  // A trailing comma leaves a bare point, which is removed: "12," gives 12.
  if (out.back() == '.') out.pop_back();
  return out;
}

// The wrapped result is no longer a literal or blank-padded, so those flags are cleared, while
// aggregate and the other fields of t carry through. size defaults to 0.
Typed wrap(const char* function, Typed t, SqlType type, int size = 0) {
  t.sql = std::string(function) + "(" + t.sql + ")";
  t.type = type;
  t.size = size;
  t.stringLiteral = false;
  t.integerLiteral = false;
  t.blankPadded = false;
  return t;
}

// Only spaces are removed; tabs and other whitespace stay.
std::string withoutTrailingBlanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The text literal with blanks up to `length` characters, in place of the trailing ones it had.
void padLiteral(Typed& t, std::size_t length) {
  // The length is counted in UTF-8 characters, and a value already longer than length is not cut.
  // Example: literal "AB " with length 4 becomes "AB  " with size 4.
  std::string value = withoutTrailingBlanks(t.literal);
  const std::size_t have = utf8Length(value);
  if (have < length) value.append(length - have, ' ');
  t.sql = textLiteral(value);
  t.size = static_cast<int>(utf8Length(value));
  t.literal = std::move(value);
}

}  // namespace

// Number, Date and Null pass through untouched, and only Text or Unknown is converted. A string
// literal that numberFromText accepts becomes a printed number: '12,50' gives 12.50 with
// integerLiteral false, and '7' gives 7 with integerLiteral true.
Typed asNumber(Typed t) {
  if (t.type != SqlType::Text && t.type != SqlType::Unknown) return t;
  if (t.stringLiteral) {
    if (auto number = numberFromText(t.literal)) {
      t.sql = *number;
      t.type = SqlType::Number;
      t.stringLiteral = false;
      t.integerLiteral = t.sql.find_first_not_of("0123456789") == std::string::npos;
      return t;
    }
  }
  // Anything else, such as a column, a bind, or a literal like '1.5', is converted at run time by
  // ora_num.
  return wrap("ora_num", std::move(t), SqlType::Number);
}

// An integer literal turns into a text literal. Its size and literal come from the quoted form
// minus its first and last characters, so 42 gives '42' with size 2.
Typed asText(Typed t) {
  if (t.integerLiteral) {
    t.sql = textLiteral(t.sql);
    t.size = static_cast<int>(t.sql.size()) - 2;
    t.type = SqlType::Text;
    t.integerLiteral = false;
    t.stringLiteral = true;
    t.literal = t.sql.substr(1, t.sql.size() - 2);
    return t;
  }
  // Numbers become ora_text with size 40, and dates become ora_to_char_date with size 19. Text,
  // Null and Unknown come back unchanged.
  if (t.type == SqlType::Number) return wrap("ora_text", std::move(t), SqlType::Text, 40);
  if (t.type == SqlType::Date) return wrap("ora_to_char_date", std::move(t), SqlType::Text, 19);
  return t;
}

// Unlike asNumber, an Unknown operand such as an untyped bind is left as it is.
Typed asDate(Typed t) {
  if (t.type != SqlType::Text) return t;
  return wrap("ora_date", std::move(t), SqlType::Date);
}

// For a Number target only Text is converted, so an Unknown operand stays Unknown here, although
// asNumber would wrap it. Null and Unknown targets return t unchanged.
Typed convertedTo(Typed t, SqlType target) {
  switch (target) {
    case SqlType::Number:
      return t.type == SqlType::Text ? asNumber(std::move(t)) : t;
    case SqlType::Text:
      return asText(std::move(t));
    case SqlType::Date:
      return asDate(std::move(t));
    default:
      return t;
  }
}

// Acts only when both sides are blank-padded Text. Two literals are padded to the longer one's
// length, so 'A' against 'AB ' becomes 'A  ' against 'AB '.
void padForComparison(Typed& a, Typed& b) {
  if (!a.blankPadded || !b.blankPadded || a.type != SqlType::Text || b.type != SqlType::Text) return;
  if (a.stringLiteral && b.stringLiteral) {
    const std::size_t length = std::max(utf8Length(a.literal), utf8Length(b.literal));
    padLiteral(a, length);
    padLiteral(b, length);
    return;
  }
  if (a.stringLiteral != b.stringLiteral) {
    // A CHAR column holds its declared length, blanks included: the literal gets the same length,
    // and the column's index still serves.
    Typed& literal = a.stringLiteral ? a : b;
    const Typed& column = a.stringLiteral ? b : a;
    // The padding is skipped when the column's size is unknown (0), or when the literal without
    // its trailing blanks is longer than the column.
    if (column.size > 0 && utf8Length(withoutTrailingBlanks(literal.literal)) <= static_cast<std::size_t>(column.size))
      padLiteral(literal, static_cast<std::size_t>(column.size));
    return;
  }
  // Two non-literals of the same positive declared size hold the same padding and compare as they
  // are. In any other case both sides are right-trimmed of blanks.
  if (a.size == b.size && a.size > 0) return;
  a.sql = "rtrim(" + a.sql + ", ' ')";
  b.sql = "rtrim(" + b.sql + ", ' ')";
}

// Date wins over Number: if any operand is a Date, every Text operand becomes a date, and
// otherwise, if any is a Number, every Text operand becomes a number. Null and Unknown operands
// are never touched.
void unify(const std::vector<Typed*>& operands) {
  bool date = false, number = false;
  for (const Typed* t : operands) {
    date = date || t->type == SqlType::Date;
    number = number || t->type == SqlType::Number;
  }
  if (!date && !number) return;
  for (Typed* t : operands) {
    if (t->type != SqlType::Text) continue;
    *t = date ? asDate(std::move(*t)) : asNumber(std::move(*t));
  }
}

// lead holds the comment text found before the expression. It is put back in front of the SQL at
// the end.
Typed Printer::expr(const Expr& e, Scope& scope) {
  std::string lead = comments(e.begin);
  Typed t;
  switch (e.kind) {
    case ExprKind::Number:
      readNumberLiteral(e.text);  // SQLite would round or overflow what NUMBER cannot hold
      t.sql = e.text;
      t.type = SqlType::Number;
      // Only a plain digit string counts as an integer literal: 10 does, while 1.5 and 1e3 do not.
      t.integerLiteral = e.text.find_first_not_of("0123456789") == std::string::npos;
      break;
    case ExprKind::String:
      if (e.text.empty()) {
        // Oracle's empty string is NULL.
        t.sql = "NULL";
        t.type = SqlType::Null;
      } else {
        t.sql = textLiteral(e.text);
        t.type = SqlType::Text;
        // The size is in UTF-8 characters, and blankPadded makes the literal compare with CHAR
        // semantics in padForComparison.
        t.size = static_cast<int>(utf8Length(e.text));
        t.stringLiteral = true;
        t.literal = e.text;
        t.blankPadded = true;
      }
      break;
    case ExprKind::Null:
      t.sql = "NULL";
      t.type = SqlType::Null;
      break;
    case ExprKind::Bind: {
      t.sql = bindMarker(e.text);
      const BindSpec* bound = findBind(e.text);
      t.type = bound ? sqlType(bound->type) : SqlType::Unknown;
      // A bound text value is given size 4000. A bind without a spec stays Unknown, which asNumber
      // later wraps in ora_num.
      if (t.type == SqlType::Text) t.size = 4000;
      break;
    }
    case ExprKind::Name:
      t = name(e, scope);
      break;
    case ExprKind::Call: {
      // conditionalDepth counts nesting. The bool adds 1 only for a one-part DECODE or COALESCE
      // call and is subtracted again after printing.
      const bool lazy = e.path.size() == 1 && (e.path[0] == "DECODE" || e.path[0] == "COALESCE");
      conditionalDepth += lazy;
      t = call(e, scope);
      conditionalDepth -= lazy;
      break;
    }
    case ExprKind::Unary: {
      // The operand is forced to a number, so -'5' prints as (- 5).
      Typed operand = asNumber(expr(*e.args[0], scope));
      t.sql = "(" + e.text + " " + operand.sql + ")";
      t.type = SqlType::Number;
      t.aggregate = operand.aggregate;
      break;
    }
    case ExprKind::Binary:
      t = operatorChain(e, scope);
      break;
    case ExprKind::Compare: {
      // The two DECODE rewrites are tried first, and the generic comparison runs only when neither
      // applies.
      if (std::optional<Typed> test = decodeNullTest(e, scope)) {
        t = std::move(*test);
        break;
      }
      if (std::optional<Typed> filter = optionalFilter(e, scope)) {
        t = std::move(*filter);
        break;
      }
      Typed a = expr(*e.args[0], scope);
      Typed b = expr(*e.args[1], scope);
      // unify runs before padding because padForComparison acts only on operands that are still
      // Text on both sides.
      unify({&a, &b});
      padForComparison(a, b);
      t.sql = "(" + a.sql + " " + e.text + " " + b.sql + ")";
      // A condition is typed Number, since SQLite yields 0 or 1.
      t.type = SqlType::Number;
      t.aggregate = a.aggregate || b.aggregate;
      break;
    }
    case ExprKind::And:
    case ExprKind::Or: {
      t.sql = "(";
      for (std::size_t i = 0; i < e.args.size(); ++i) {
        Typed part = expr(*e.args[i], scope);
        // The separator goes before every part after the first, so three parts print as (a AND b
        // AND c).
        if (i) t.sql += e.kind == ExprKind::And ? " AND " : " OR ";
        t.sql += part.sql;
        t.aggregate = t.aggregate || part.aggregate;
      }
      t.sql += ")";
      t.type = SqlType::Number;
      break;
    }
    case ExprKind::Not: {
      Typed operand = expr(*e.args[0], scope);
      t.sql = "(NOT " + operand.sql + ")";
      t.type = SqlType::Number;
      t.aggregate = operand.aggregate;
      break;
    }
    case ExprKind::IsNull: {
      Typed operand = expr(*e.args[0], scope);
      t.sql = "(" + operand.sql + (e.negated ? " IS NOT NULL)" : " IS NULL)");
      t.type = SqlType::Number;
      t.aggregate = operand.aggregate;
      break;
    }
    case ExprKind::Like: {
      // UPPER(x) LIKE p, the search dialogs' form, is one call that reads x in upper case;
      // TRANSLATE(UPPER(x), a, b) LIKE p (or LOWER), the lookups' accent-blind form, one that also
      // folds the accents as it reads.
      auto plainCall = [](const Expr& c, const char* name, std::size_t args) {
        return c.kind == ExprKind::Call && c.path.size() == 1 && c.path[0] == name && c.args.size() == args &&
               !c.over && !c.star && !c.distinct;
      };
      const Expr& subject = *e.args[0];
      const bool translated = plainCall(subject, "TRANSLATE", 3) &&
                              (plainCall(*subject.args[0], "UPPER", 1) || plainCall(*subject.args[0], "LOWER", 1));
      const bool upper = !translated && plainCall(subject, "UPPER", 1);
      // For TRANSLATE(UPPER(x), a, b) and UPPER(x) the value printed is x itself, and otherwise
      // the whole subject is printed.
      Typed value = asText(expr(translated ? *subject.args[0]->args[0] : upper ? *subject.args[0] : subject, scope));
      Typed pattern = asText(expr(*e.args[1], scope));
      std::string sqlText = (upper        ? "ora_like_upper("
                             : translated ? "ora_like_folded("
                                          : "ora_like(") +
                            value.sql + ", " + pattern.sql;
      if (translated) {
        // The fold direction is passed as 'U' or 'L', followed by TRANSLATE's second and third
        // arguments as text.
        sqlText += subject.args[0]->path[0] == "UPPER" ? ", 'U'" : ", 'L'";
        for (std::size_t i = 1; i < 3; ++i) sqlText += ", " + asText(expr(*subject.args[i], scope)).sql;
      }
      // An optional third LIKE argument is appended as text.
      if (e.args.size() > 2) sqlText += ", " + asText(expr(*e.args[2], scope)).sql;
      sqlText += ")";
      t.sql = e.negated ? "(NOT " + sqlText + ")" : sqlText;
      t.type = SqlType::Number;
      t.aggregate = value.aggregate || pattern.aggregate;
      break;
    }
    case ExprKind::Between: {
      Typed value = expr(*e.args[0], scope);
      Typed low = expr(*e.args[1], scope);
      Typed high = expr(*e.args[2], scope);
      unify({&value, &low, &high});
      // When the tested value is a string literal nothing is padded. Otherwise the value is padded
      // against each bound in turn.
      if (!value.stringLiteral) {
        padForComparison(value, low);
        padForComparison(value, high);
      }
      t.sql = "(" + value.sql + (e.negated ? " NOT BETWEEN " : " BETWEEN ") + low.sql + " AND " + high.sql + ")";
      t.type = SqlType::Number;
      t.aggregate = value.aggregate || low.aggregate || high.aggregate;
      break;
    }
    case ExprKind::InList: {
      std::vector<Typed> items;
      // items[0] is the tested value and the rest are the list. All of them are unified together.
      for (const auto& a : e.args) items.push_back(expr(*a, scope));
      std::vector<Typed*> all;
      for (auto& i : items) all.push_back(&i);
      unify(all);
      if (!items[0].stringLiteral)
        for (std::size_t i = 1; i < items.size(); ++i) padForComparison(items[0], items[i]);
      t.sql = "(" + items[0].sql + (e.negated ? " NOT IN (" : " IN (");
      // A comma goes before each list item after the first.
      for (std::size_t i = 1; i < items.size(); ++i) t.sql += (i > 1 ? ", " : "") + items[i].sql;
      t.sql += "))";
      t.type = SqlType::Number;
      t.aggregate = items[0].aggregate;
      break;
    }
    case ExprKind::InQuery: {
      Typed value = expr(*e.args[0], scope);
      QueryOut sub = query(*e.query, &scope);
      // A subquery must give exactly one column, or ORA-00913 is raised.
      if (sub.columns.size() != 1) refuse(913, "too many values");
      SqlType columnType = sub.columns[0].type;
      // Only a text value is converted, and only to a Number or Date subquery column.
      if (value.type == SqlType::Text && (columnType == SqlType::Number || columnType == SqlType::Date))
        value = convertedTo(std::move(value), columnType);
      t.sql = "(" + value.sql + (e.negated ? " NOT IN (" : " IN (") + sub.sql + "))";
      t.type = SqlType::Number;
      t.aggregate = value.aggregate;
      break;
    }
    case ExprKind::Exists: {
      QueryOut sub = query(*e.query, &scope);
      t.sql = "(EXISTS (" + sub.sql + "))";
      t.type = SqlType::Number;
      break;
    }
    case ExprKind::Subquery:
      t = scalarSubquery(e, scope);
      break;
    case ExprKind::Case: {
      // The depth is raised so that sequence references inside any branch count as conditional.
      ++conditionalDepth;
      t = caseExpr(e, scope);
      --conditionalDepth;
      break;
    }
  }
  if (!lead.empty()) {
    t.sql = lead + t.sql;
    t.stringLiteral = t.integerLiteral = false;
  }
  return t;
}

namespace {

// A call of the built-in `name` with `arguments` arguments, not as a window function.
bool isCall(const Expr& e, const char* name, std::size_t arguments) {
  return e.kind == ExprKind::Call && e.path.size() == 1 && e.path[0] == name && e.args.size() == arguments && !e.over;
}

// NVL(column or bind, number): never NULL, and reading it twice reads the same.
bool nvlOfAReference(const Expr& e) {
  return isCall(e, "NVL", 2) &&
         ((e.args[0]->kind == ExprKind::Name && !e.args[0]->outer) || e.args[0]->kind == ExprKind::Bind) &&
         e.args[1]->kind == ExprKind::Number;
}

// The two NVLs match only when they have the same reference kind, path, text and default text. The
// texts are compared as strings, so defaults 0 and 0.0 differ.
bool sameNvl(const Expr& a, const Expr& b) {
  return nvlOfAReference(a) && nvlOfAReference(b) && a.args[0]->kind == b.args[0]->kind &&
         a.args[0]->path == b.args[0]->path && a.args[0]->text == b.args[0]->text && a.args[1]->text == b.args[1]->text;
}

}  // namespace

// Rewrites DECODE(x, NULL, a, b) = k, with the DECODE on either side, into a null test on x.
// Example: DECODE(x, NULL, 1, 0) = 1 gives x IS NULL, while = 0 or <> 1 gives x IS NOT NULL.
std::optional<Typed> Printer::decodeNullTest(const Expr& compare, Scope& scope) {
  if (!syntax.foldsDecodeComparisons() || (compare.text != "=" && compare.text != "<>")) return std::nullopt;
  // Literals are compared as doubles parsed by from_chars, so 1 and 1.0 count as equal.
  auto number = [](const Expr& x) -> std::optional<double> {
    double value = 0;
    if (x.kind != ExprKind::Number ||
        std::from_chars(x.text.data(), x.text.data() + x.text.size(), value).ec != std::errc())
      return std::nullopt;
    return value;
  };
  for (std::size_t side = 0; side < 2; ++side) {
    const Expr& d = *compare.args[side];
    const std::optional<double> k = number(*compare.args[1 - side]);
    if (!k || !isCall(d, "DECODE", 4) || d.args[1]->kind != ExprKind::Null) continue;
    const std::optional<double> whenNull = number(*d.args[2]), otherwise = number(*d.args[3]);
    // Both or neither equal to k: no null test says that.
    if (!whenNull || !otherwise || (*whenNull == *k) == (*otherwise == *k)) continue;
    Typed operand = expr(*d.args[0], scope);
    // The result is IS NULL when the NULL branch matches k under '=', or misses k under '<>'.
    const bool isNull = (*whenNull == *k) == (compare.text == "=");
    Typed t;
    t.sql = "(" + operand.sql + (isNull ? " IS NULL)" : " IS NOT NULL)");
    t.type = SqlType::Number;
    t.aggregate = operand.aggregate;
    return t;
  }
  return std::nullopt;
}

// Rewrites NVL(c, n) = DECODE(k, s, NVL(c, n), o) into (k IS NOT DISTINCT FROM s OR NVL(c, n) =
// o). When k matches s, the DECODE gives the left side itself, and because that side is never NULL
// the equality holds.
std::optional<Typed> Printer::optionalFilter(const Expr& compare, Scope& scope) {
  if (!syntax.foldsDecodeComparisons() || compare.text != "=") return std::nullopt;
  for (std::size_t side = 0; side < 2; ++side) {
    const Expr& value = *compare.args[side];
    const Expr& d = *compare.args[1 - side];
    if (!nvlOfAReference(value) || !isCall(d, "DECODE", 4) || d.args[1]->kind != ExprKind::Number ||
        !sameNvl(*d.args[2], value))
      continue;
    Typed key = expr(*d.args[0], scope);
    Typed search = expr(*d.args[1], scope);
    Typed left = expr(value, scope);
    Typed otherwise = expr(*d.args[3], scope);
    // Numbers only: DECODE's conversions of other types stay with the CASE.
    if (key.type != SqlType::Number || left.type != SqlType::Number || otherwise.type != SqlType::Number) continue;
    Typed t;
    t.sql = "(" + key.sql + " IS NOT DISTINCT FROM " + search.sql + " OR " + left.sql + " = " + otherwise.sql + ")";
    t.type = SqlType::Number;
    t.aggregate = key.aggregate || left.aggregate || otherwise.aggregate;
    return t;
  }
  return std::nullopt;
}

// Resolution order is: column, then PL/SQL bind, then sequence NEXTVAL, then a routine for a
// dotted name, then the pseudo-columns SYSDATE, USER, UID, ROWNUM and ROWID. Anything left is
// reported by invalidIdentifier.
Typed Printer::name(const Expr& e, Scope& scope) {
  const NamePath& path = e.path;
  if (e.outer && !scope.outerAllowed) unimplementedConstruct("(+) outside a WHERE condition joining tables");
  if (auto ref = locate(path, scope)) {
    Typed t;
    t.sql = columnSql(*ref);
    if (ref->column) {
      t.type = ref->column->type;
      t.size = ref->column->size;
      t.blankPadded = ref->column->blankPadded;
    } else {
      // A located reference without column metadata is typed Number.
      t.type = SqlType::Number;
    }
    return t;
  }
  // PL/SQL variables and record fields, passed as binds of the same name. A bind the text writes
  // as :NAME is the caller's, so USER next to :USER stays the pseudo-column.
  std::string full = joined(path);
  const BindSpec* bound = findBind(full);
  for (const auto& marker : markerNames)
    if (sameName(marker, full)) bound = nullptr;
  if (bound) {
    Typed t;
    // The marker is printed from the upper-cased joined name.
    t.sql = bindMarker(upperAscii(full));
    t.type = sqlType(bound->type);
    if (t.type == SqlType::Text) t.size = 4000;
    return t;
  }
  if (path.size() >= 2 && (path.back() == "NEXTVAL" || path.back() == "CURRVAL")) {
    NamePath sequence(path.begin(), path.end() - 1);
    if (path.back() == "CURRVAL") unimplementedConstruct("CURRVAL");
    // CURRVAL is rejected before the catalog is checked. An unknown sequence raises ORA-02289.
    if (!catalog.hasSequence(joined(sequence))) refuse(2289, "sequence does not exist");
    Typed t;
    const std::string name = joined(sequence);
    t.sql = "ora_nextval(" + textLiteral(name);
    // A reference only some rows evaluate draws for itself: shared, it could hand one number to two rows.
    if (conditionalDepth == 0) {
      // Unconditional references are counted per sequence. For a sequence in repeatedSequences the
      // call also gets the reference's ordinal and statementToken, so the second such reference to
      // S prints as ora_nextval('S', 2, token).
      const int reference = ++everyRowReferences[name];
      if (repeatedSequences.count(name))
        t.sql += ", " + std::to_string(reference) + ", " + std::to_string(statementToken);
    }
    t.sql += ")";
    t.type = SqlType::Number;
    return t;
  }
  if (path.size() >= 2) {
    if (const Routine* routine = catalog.findRoutine(full)) return routineCall(e, *routine, scope);
  }
  if (path.size() == 1) {
    const std::string& word = path[0];
    Typed t;
    if (word == "SYSDATE") {
      t.sql = "ora_sysdate()";
      t.type = SqlType::Date;
      return t;
    }
    if (word == "USER") {
      t.sql = "ora_user()";
      t.type = SqlType::Text;
      t.size = 30;
      return t;
    }
    if (word == "UID") {
      t.sql = "ora_uid()";
      t.type = SqlType::Number;
      return t;
    }
    if (word == "ROWNUM") {
      if (!scope.inSelectList) unimplementedConstruct("ROWNUM in this position");
      // Accepted only in the select list, where it prints as a row number over the whole result.
      t.sql = "ROW_NUMBER() OVER ()";
      t.type = SqlType::Number;
      return t;
    }
    if (word == "ROWID") {
      std::optional<ColumnRef> only;
      // Exactly one source with a rowid must exist: two raise ORA-00918, and none falls through to
      // invalidIdentifier.
      for (std::size_t i = 0; i < scope.sources.size(); ++i) {
        if (!scope.sources[i].hasRowid) continue;
        if (only) refuse(918, "column ambiguously defined");
        only = ColumnRef{&scope, i, nullptr};
      }
      if (only) {
        t.sql = columnSql(*only);
        t.type = SqlType::Number;
        return t;
      }
    }
  }
  invalidIdentifier(path);
}

// A simple CASE has its operand in args[0], then WHEN/THEN pairs, then an optional ELSE in the
// last argument. A searched CASE starts its pairs at index 0.
Typed Printer::caseExpr(const Expr& e, Scope& scope) {
  std::size_t i = 0;
  Typed t;
  t.sql = "CASE";
  std::vector<Typed> results;
  if (e.hasOperand) {
    Typed operand = expr(*e.args[0], scope);
    i = 1;
    std::vector<Typed> whens;
    std::vector<const Expr*> thens;
    // last is one past the final pair. For CASE x WHEN 1 THEN 'a' WHEN 2 THEN 'b' ELSE 'c' END
    // there are 6 arguments, so last is 5 and the pairs start at 1 and 3.
    std::size_t last = e.args.size() - (e.hasElse ? 1 : 0);
    for (std::size_t k = 1; k < last; k += 2) {
      whens.push_back(expr(*e.args[k], scope));
      thens.push_back(e.args[k + 1].get());
      results.push_back(expr(*e.args[k + 1], scope));
    }
    std::vector<Typed*> all{&operand};
    for (auto& w : whens) all.push_back(&w);
    // The operand is unified with the WHEN values only, and the results are not converted.
    unify(all);
    t.sql += " " + operand.sql;
    // unrounded builds the same CASE with each result passed through forTotal, alongside the
    // normal text.
    t.unrounded = t.sql;
    for (std::size_t k = 0; k < whens.size(); ++k) {
      t.sql += " WHEN " + whens[k].sql + " THEN " + results[k].sql;
      t.unrounded += " WHEN " + whens[k].sql + " THEN " + forTotal(results[k]);
    }
    i = last;
  } else {
    std::size_t last = e.args.size() - (e.hasElse ? 1 : 0);
    t.unrounded = t.sql;
    for (; i < last; i += 2) {
      Typed when = expr(*e.args[i], scope);
      Typed then = expr(*e.args[i + 1], scope);
      t.sql += " WHEN " + when.sql + " THEN " + then.sql;
      t.unrounded += " WHEN " + when.sql + " THEN " + forTotal(then);
      t.aggregate = t.aggregate || when.aggregate;
      results.push_back(std::move(then));
    }
  }
  if (e.hasElse) {
    Typed otherwise = expr(*e.args.back(), scope);
    t.sql += " ELSE " + otherwise.sql;
    t.unrounded += " ELSE " + forTotal(otherwise);
    results.push_back(std::move(otherwise));
  }
  t.sql += " END";
  t.unrounded += " END";
  // When both texts are the same, nothing needed the unrounded form, so it is cleared. Otherwise
  // roundedSql keeps the normal text.
  if (t.unrounded == t.sql)
    t.unrounded.clear();
  else
    t.roundedSql = t.sql;
  // The type is the first non-Null result's type, and the size is the largest result size.
  t.type = SqlType::Null;
  for (const auto& r : results) {
    if (t.type == SqlType::Null) t.type = r.type;
    t.size = std::max(t.size, r.size);
    t.aggregate = t.aggregate || r.aggregate;
  }
  return t;
}

Typed Printer::scalarSubquery(const Expr& e, Scope& scope) {
  QueryOut sub = query(*e.query, &scope);
  // A scalar subquery must give exactly one column, or ORA-00913 is raised.
  if (sub.columns.size() != 1) refuse(913, "too many values");
  Typed t;
  t.type = sub.columns[0].type;
  t.size = sub.columns[0].size;
  // SQLite would take the first of several rows where Oracle raises ORA-01427.
  if (sub.singleRow)
    t.sql = "(" + sub.sql + ")";
  else
    t.sql = "(SELECT ora_single(" + ident(sub.columns[0].name) + ") FROM (" + sub.sql + ")" +
            std::string(syntax.derivedAlias()) + ")";
  return t;
}

Typed Printer::routineCall(const Expr& e, const Routine& routine, Scope& scope) {
  // Only functions can be called in an expression, so anything else is reported as an invalid
  // identifier.
  if (routine.kind != RoutineKind::Function) invalidIdentifier(e.path);
  std::size_t required = 0;
  // required is one past the last parameter without a default. For (a, b DEFAULT, c) it is 3, and
  // for (a, b DEFAULT, c DEFAULT) it is 1.
  for (std::size_t i = 0; i < routine.params.size(); ++i)
    if (!routine.params[i].hasDefault) required = i + 1;
  if (e.args.size() < required || e.args.size() > routine.params.size())
    refuse(6553, "PLS-306: wrong number or types of arguments in call to '" + routine.name + "'");
  Typed t;
  std::vector<std::string> args;
  for (std::size_t i = 0; i < e.args.size(); ++i) {
    // Each argument is converted to its parameter's type, matched by position.
    Typed arg = convertedTo(expr(*e.args[i], scope), sqlType(routine.params[i].type));
    args.push_back(std::move(arg.sql));
    t.aggregate = t.aggregate || arg.aggregate;
  }
  t.sql = syntax.functionCall(routine.name, args);
  // The name of every routine printed is recorded through calledRoutine.
  calledRoutine(routine.name);
  t.type = sqlType(routine.returnType);
  if (t.type == SqlType::Text) t.size = 4000;
  return t;
}

std::string Printer::window(const Window& w, Scope& scope) {
  std::string out = "OVER (";
  if (!w.partitionBy.empty()) {
    out += "PARTITION BY ";
    for (std::size_t i = 0; i < w.partitionBy.size(); ++i) out += (i ? ", " : "") + expr(*w.partitionBy[i], scope).sql;
  }
  if (!w.orderBy.empty()) {
    const std::vector<Column>* names = scope.selectColumns;
    scope.selectColumns = nullptr;  // a window orders by expressions, never by select-list names
    out += std::string(w.partitionBy.empty() ? "" : " ") + "ORDER BY " + orderList(w.orderBy, scope);
    // The select-list names are restored once the ORDER BY is printed.
    scope.selectColumns = names;
  }
  return out + ")";
}

std::string Printer::orderList(const std::vector<OrderItem>& items, Scope& scope) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const OrderItem& item = items[i];
    std::string term;
    const Expr& e = *item.expr;
    const Column* named = nullptr;
    // A one-part name that matches a select-list column prints as that column's identifier. When
    // several columns match, the last one wins.
    if (scope.selectColumns && e.kind == ExprKind::Name && e.path.size() == 1) {
      for (const auto& c : *scope.selectColumns)
        if (sameName(c.name, e.path[0])) named = &c;
    }
    if (named) {
      term = comments(e.begin) + ident(named->name);
    } else if (e.kind == ExprKind::Number && scope.selectColumns) {
      // A number literal is passed through as written, but only while select-list columns are in
      // scope.
      term = comments(e.begin) + e.text;  // a select-list position
    } else {
      term = expr(e, scope).sql;
    }
    // Oracle sorts NULLs last ascending and first descending; SQLite does the opposite.
    bool nullsFirst = item.nulls == OrderItem::Nulls::Default ? item.descending : item.nulls == OrderItem::Nulls::First;
    out += (i ? ", " : "") + term + (item.descending ? " DESC" : "") + (nullsFirst ? " NULLS FIRST" : " NULLS LAST");
  }
  return out;
}

}  // namespace nexor::db::dialect

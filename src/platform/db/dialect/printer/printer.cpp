/*
 * Maps field types to and from the printer's SQL types, runs one print of a whole statement, and
 * supplies the helpers the other printer files share: quoting, refusals with Oracle error codes,
 * catalog lookup, name resolution through nested scopes, bind-marker numbering and comment
 * placement. A Printer serves one print: its constructor sorts the tokens into comment tokens and
 * bind names, and statement() hands the parsed statement to the query or DML printer, then appends
 * the comments not yet placed. comments() and remainingComments() share the emitted flags, so each
 * comment token is written at most once. printStatement runs a second Printer only when the first
 * found a sequence whose NEXTVAL a row names more than once.
 */
#include "platform/db/dialect/printer/printer.h"

#include <atomic>
#include <cctype>

#include "platform/db/error.h"
#include "platform/db/sql_params.h"

namespace nexor::db::dialect {

// Integer and Float both become Number, so the reverse mapping below cannot tell them apart.
SqlType sqlType(FieldType type) {
  switch (type) {
    case FieldType::Integer:
    case FieldType::Float:
      return SqlType::Number;
    case FieldType::Text:
      return SqlType::Text;
    case FieldType::DateTime:
      return SqlType::Date;
    case FieldType::Blob:
      return SqlType::Blob;
    case FieldType::Unknown:
      break;
  }
  return SqlType::Unknown;
}

SqlType sqlType(const OracleType& type) { return sqlType(type.fieldType()); }

// Number always maps back to Float, whichever field type it came from.
FieldType fieldType(SqlType type) {
  switch (type) {
    case SqlType::Number:
      return FieldType::Float;
    case SqlType::Text:
    case SqlType::Null:  // Oracle describes a bare NULL as VARCHAR2
      return FieldType::Text;
    case SqlType::Date:
      return FieldType::DateTime;
    case SqlType::Blob:
      return FieldType::Blob;
    case SqlType::Unknown:
      break;
  }
  return FieldType::Unknown;
}

// The first pass counts NEXTVAL references per sequence in everyRowReferences; its output is
// returned only when no sequence counts above one, and is otherwise discarded for the second pass.
Rewrite printStatement(std::string_view oracleSql, const std::vector<Token>& tokens, const Statement& statement,
                       const Catalog& catalog, const std::vector<BindSpec>& binds, const EngineSyntax& syntax) {
  Printer printer(oracleSql, tokens, catalog, binds, syntax);
  Rewrite printed = printer.statement(statement);
  std::set<std::string> repeated;
  for (const auto& [sequence, references] : printer.everyRowReferences)
    if (references > 1) repeated.insert(sequence);
  if (repeated.empty()) return printed;
  // Printed again with the references told apart.
  static std::atomic<std::int64_t> lastToken{0};
  Printer again(oracleSql, tokens, catalog, binds, syntax);
  again.repeatedSequences = std::move(repeated);
  // The counter is process-wide and atomic, so concurrent second passes each get a distinct token;
  // it starts at 1, leaving 0 to one-pass printers.
  again.statementToken = ++lastToken;
  return again.statement(statement);
}

// Example: a"b prints as "a""b".
std::string quote(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// Example: O'Brien prints as 'O''Brien'.
std::string textLiteral(std::string_view value) {
  std::string out = "'";
  for (char c : value) {
    if (c == '\'') out += '\'';
    out += c;
  }
  return out + "'";
}

std::string joined(const NamePath& path) {
  std::string out;
  for (const auto& part : path) {
    if (!out.empty()) out += '.';
    out += part;
  }
  return out;
}

// Counts code points by skipping UTF-8 continuation bytes (top bits 10), so a two-byte character
// counts once.
std::size_t utf8Length(std::string_view s) {
  std::size_t n = 0;
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

// Always throws, so callers such as object() need no return after it.
void refuse(int code, const std::string& text) { throw Error::oracle(code, text); }
void unimplementedConstruct(const std::string& what) { refuse(3001, "unimplemented feature: " + what); }

// Example: the path E, X gives "E"."X": invalid identifier, refused as 904.
void invalidIdentifier(const NamePath& path) {
  std::string text;
  for (const auto& part : path) {
    if (!text.empty()) text += '.';
    text += '"' + part + '"';
  }
  refuse(904, text + ": invalid identifier");
}

Printer::Printer(std::string_view sqlText, const std::vector<Token>& tokens, const Catalog& cat,
                 const std::vector<BindSpec>& bindSpecs, const EngineSyntax& engineSyntax)
    : sql(sqlText), catalog(cat), binds(bindSpecs), syntax(engineSyntax) {
  // Pointers into tokens are kept, so that vector must outlive the Printer; markerNames keeps
  // every bind token's text in written order, repeats included.
  for (const Token& t : tokens)
    if (t.kind == TokenKind::Comment)
      commentTokens.push_back(&t);
    else if (t.kind == TokenKind::Bind)
      markerNames.push_back(t.text);
  // emitted runs parallel to commentTokens by index.
  emitted.assign(commentTokens.size(), false);
}

Rewrite Printer::statement(const Statement& st) {
  Rewrite out;
  if (st.query) {
    QueryOut q = query(*st.query, nullptr);
    out.kind = StatementKind::Query;
    out.sql = q.sql;
    for (const auto& c : q.columns) out.columns.push_back(ColumnInfo{c.name, fieldType(c.type), c.size});
  } else {
    out.kind = StatementKind::Dml;
    if (st.insert)
      out.sql = insert(*st.insert);
    else if (st.update)
      out.sql = update(*st.update);
    else if (st.remove)
      out.sql = remove(*st.remove);
    else
      out.sql = merge(*st.merge);
  }
  // Trailing blanks and newlines are trimmed after the leftover comments, including the newline
  // that a final -- comment gets.
  out.sql += remainingComments();
  while (!out.sql.empty() && (out.sql.back() == ' ' || out.sql.back() == '\n')) out.sql.pop_back();
  out.bindNames = bindNames;
  out.routines = routines;
  return out;
}

// Exact, case-sensitive comparison; the linear scan keeps first-printed order.
void Printer::calledRoutine(const std::string& name) {
  for (const std::string& known : routines)
    if (known == name) return;
  routines.push_back(name);
}

const CatalogObject& Printer::object(const NamePath& path) const {
  // Unqualified names reach only public synonyms; a schema.object name reaches the object.
  if (path.size() <= 2) {
    if (const CatalogObject* found = catalog.findObject(joined(path))) return *found;
  }
  // Paths of three or more parts are refused here without a lookup.
  refuse(942, "table or view does not exist");
}

Source Printer::source(const CatalogObject& obj, const std::string& alias) const {
  Source s;
  std::size_t dot = obj.name.rfind('.');
  // Example: "HR.EMP" without an alias gets the alias "EMP"; a name without a dot is used whole.
  s.alias = alias.empty() ? obj.name.substr(dot == std::string::npos ? 0 : dot + 1) : alias;
  s.fullName = obj.name;
  s.hasRowid = obj.kind == ObjectKind::Table;
  for (const auto& c : obj.columns)
    s.columns.push_back(Column{c.name, sqlType(c.type), c.type.size, c.type.kind == OracleType::Kind::Char});
  return s;
}

namespace {

// At the very start of the text it returns false, so a leading comment gets no extra newline;
// endsLine likewise returns false at the end of the text.
bool startsLine(std::string_view sql, std::size_t at) {
  while (at > 0) {
    char c = sql[at - 1];
    if (c == '\n') return true;
    if (c != ' ' && c != '\t' && c != '\r') return false;
    --at;
  }
  return false;
}

bool endsLine(std::string_view sql, std::size_t at) {
  while (at < sql.size()) {
    char c = sql[at];
    if (c == '\n') return true;
    if (c != ' ' && c != '\t' && c != '\r') return false;
    ++at;
  }
  return false;
}

}  // namespace

// Writes the comments that begin before `before` and lie wholly inside the innermost CommentRange,
// or anywhere in the text when no range is open.
std::string Printer::comments(std::size_t before) {
  if (commentTokens.empty()) return {};
  std::size_t low = 0, high = sql.size();
  if (!commentRanges.empty()) std::tie(low, high) = commentRanges.back();
  std::string out;
  for (std::size_t i = 0; i < commentTokens.size(); ++i) {
    const Token& c = *commentTokens[i];
    if (emitted[i] || c.begin >= before || c.begin < low || c.end > high) continue;
    emitted[i] = true;
    // Marker comments stay on lines of their own, so the text keeps its shape.
    if (startsLine(sql, c.begin)) out += '\n';
    out += c.text;
    // A -- comment always needs a newline, or the SQL printed after it would become part of the
    // comment.
    out += c.text.starts_with("--") || endsLine(sql, c.end) ? "\n" : " ";
  }
  return out;
}

// Ignores position and ranges; a block comment that shares a line gets a leading space and no
// newline.
std::string Printer::remainingComments() {
  std::string out;
  for (std::size_t i = 0; i < commentTokens.size(); ++i) {
    if (emitted[i]) continue;
    emitted[i] = true;
    const Token& c = *commentTokens[i];
    out += (startsLine(sql, c.begin) ? "\n" : " ") + c.text + (c.text.starts_with("--") ? "\n" : "");
  }
  return out;
}

// The marker number is the position of the name's first use plus one: names A, B, A print markers
// 1, 2, 1.
std::string Printer::bindMarker(const std::string& name) {
  std::size_t i = 0;
  while (i < bindNames.size() && bindNames[i] != name) ++i;
  if (i == bindNames.size()) bindNames.push_back(name);
  return syntax.bindMarker(i + 1);
}

const BindSpec* Printer::findBind(std::string_view name) const {
  for (const auto& b : binds) {
    std::string_view n = b.name;
    // One leading colon of the spec's name is dropped before the comparison.
    if (!n.empty() && n.front() == ':') n.remove_prefix(1);
    if (sameName(n, name)) return &b;
  }
  return nullptr;
}

// Searches from the innermost scope outward and returns from the first scope with a match; an
// unqualified name matching columns in two sources of one scope is refused as 918.
std::optional<ColumnRef> Printer::locate(const NamePath& path, const Scope& scope) const {
  if (path.empty() || path.size() > 3) return std::nullopt;
  const std::string& columnName = path.back();
  const bool rowid = sameName(columnName, "ROWID");
  for (const Scope* s = &scope; s; s = s->parent) {
    std::optional<ColumnRef> found;
    for (std::size_t i = 0; i < s->sources.size(); ++i) {
      const Source& src = s->sources[i];
      if (path.size() == 2 && !sameName(src.alias, path[0])) continue;
      if (path.size() == 3 && !sameName(src.fullName, path[0] + "." + path[1])) continue;
      const Column* column = nullptr;
      for (const auto& c : src.columns)
        if (sameName(c.name, columnName)) column = &c;
      // A qualified name whose source lacks the column resolves only as ROWID of a table;
      // otherwise it is refused at once, without trying outer scopes.
      if (!column) {
        if (path.size() > 1 && rowid && src.hasRowid) return ColumnRef{s, i, nullptr};
        if (path.size() > 1) invalidIdentifier(path);
        continue;
      }
      if (found) refuse(918, "column ambiguously defined");
      found = ColumnRef{s, i, column};
      if (path.size() > 1) break;
    }
    if (found) return found;
  }
  return std::nullopt;
}

// An empty alias (an unaliased inline view) prints the column unqualified; a null column prints
// the engine's row address.
std::string Printer::columnSql(const ColumnRef& ref) const {
  const Source& src = ref.scope->sources[ref.source];
  std::string qualifier = src.alias.empty() ? "" : ident(src.alias) + ".";
  if (!ref.column) return qualifier + std::string(syntax.rowAddress());
  return qualifier + ident(ref.column->name);
}

std::string Printer::resultName(const Expr& e) const {
  // Oracle names an unaliased expression by its text in upper case without blanks.
  std::string out;
  std::string_view text = sql.substr(e.begin, e.end - e.begin);
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // Quoted identifiers keep their case while string literals are upper-cased, quotes kept:
    // nvl(a, 'x') gives NVL(A,'X'); an unclosed quote takes the rest of the text.
    if (c == '"' || c == '\'') {
      std::size_t close = text.find(c, i + 1);
      if (close == std::string_view::npos) close = text.size() - 1;
      std::string_view quoted = text.substr(i, close - i + 1);
      out += c == '"' ? std::string(quoted) : upperAscii(quoted);
      i = close;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      std::size_t close = text.find("*/", i + 2);
      i = close == std::string_view::npos ? text.size() : close + 1;
    } else if (c == '-' && i + 1 < text.size() && text[i + 1] == '-') {
      // The newline itself is then skipped as blank.
      std::size_t eol = text.find('\n', i);
      i = eol == std::string_view::npos ? text.size() : eol;
    } else if (!std::isspace(static_cast<unsigned char>(c))) {
      out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
  }
  return out;
}

}  // namespace nexor::db::dialect

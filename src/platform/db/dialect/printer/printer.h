#pragma once
// The printer behind the engines' printers: resolves names against the catalog, infers static
// types, makes Oracle's implicit conversions explicit and prints the statement, calling the
// Oracle function library (ora_*) that each engine holds with the same meaning, and writing the
// engine-specific places through its EngineSyntax. Internal to the dialect.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/dialect/ast.h"
#include "platform/db/dialect/catalog.h"
#include "platform/db/dialect/printer/engine_syntax.h"
#include "platform/db/dialect/rewriter.h"
#include "platform/db/dialect/tokenizer.h"

namespace nexor::db::dialect {

enum class SqlType { Unknown, Null, Number, Text, Date, Blob };

SqlType sqlType(FieldType type);
SqlType sqlType(const OracleType& type);
FieldType fieldType(SqlType type);

// A printed expression with its static type.
struct Typed {
  std::string sql;
  SqlType type = SqlType::Unknown;
  int size = 0;                 // characters, for text
  bool stringLiteral = false;   // a non-empty '...' literal; `literal` holds its value
  bool integerLiteral = false;  // digits only, as written
  std::string literal;
  bool blankPadded = false;  // CHAR: a CHAR column or a text literal
  bool aggregate = false;    // holds an aggregate call outside any subquery
  // The same value without the decimal rounding of its sums, differences and products, for SUM
  // and AVG to round once in total; valid while `sql` is still `roundedSql`.
  std::string unrounded;
  std::string roundedSql;
};

// The text a SUM or AVG adds up: the unrounded form when there is a valid one.
inline const std::string& forTotal(const Typed& t) {
  return !t.unrounded.empty() && t.sql == t.roundedSql ? t.unrounded : t.sql;
}

struct Column {
  std::string name;
  SqlType type = SqlType::Unknown;
  int size = 0;
  bool blankPadded = false;  // CHAR(size): values hold their blanks up to the size
};

// One FROM item as names see it.
struct Source {
  std::string alias;     // what columns are qualified by; empty for an unaliased inline view
  std::string fullName;  // "SCHEMA.TABLE" of a catalog object, for SCHEMA.TABLE.COLUMN
  std::vector<Column> columns;
  bool hasRowid = false;
};

struct Scope {
  std::vector<Source> sources;
  const Scope* parent = nullptr;
  // Select-list columns, which ORDER BY may name.
  const std::vector<Column>* selectColumns = nullptr;
  bool inSelectList = false;  // ROWNUM numbers the rows here
  bool outerAllowed = false;  // (+) markers of an ON condition being printed
};

// Where a name found its column.
struct ColumnRef {
  const Scope* scope = nullptr;
  std::size_t source = 0;
  const Column* column = nullptr;  // null for ROWID
};

struct QueryOut {
  std::string sql;
  std::vector<Column> columns;
  bool singleRow = false;  // an aggregate without GROUP BY
};

struct Printer {
  Printer(std::string_view sql, const std::vector<Token>& tokens, const Catalog& catalog,
          const std::vector<BindSpec>& binds, const EngineSyntax& syntax);

  Rewrite statement(const Statement& st);

  // printer_expr.cpp
  Typed expr(const Expr& e, Scope& scope);
  Typed name(const Expr& e, Scope& scope);
  Typed caseExpr(const Expr& e, Scope& scope);
  Typed scalarSubquery(const Expr& e, Scope& scope);
  Typed routineCall(const Expr& e, const Routine& routine, Scope& scope);
  std::string window(const Window& w, Scope& scope);
  // ORDER BY terms with Oracle's NULL placement made explicit.
  std::string orderList(const std::vector<OrderItem>& items, Scope& scope);

  // printer_chains.cpp
  Typed operatorChain(const Expr& e, Scope& scope);

  // printer_functions.cpp
  Typed call(const Expr& e, Scope& scope);
  Typed builtin(const Expr& e, Scope& scope);
  Typed decode(const Expr& e, Scope& scope);
  // `DECODE(x, NULL, a, b) = k` as `x IS [NOT] NULL`, when the engine wants it and the constants
  // leave one of the two.
  std::optional<Typed> decodeNullTest(const Expr& compare, Scope& scope);
  // `NVL(c, n) = DECODE(k, m, NVL(c, n), v)` as `(k IS NOT DISTINCT FROM m OR NVL(c, n) = v)`, when
  // the engine wants it: NVL(c, n) is never NULL, so both say the same, unknown included.
  std::optional<Typed> optionalFilter(const Expr& compare, Scope& scope);
  Typed countDistinctOver(const Expr& e, Scope& scope);

  // printer_query.cpp
  QueryOut query(const Query& q, const Scope* parent, const std::vector<std::string>* names = nullptr);

  // printer_dml.cpp
  std::string insert(const InsertStmt& st);
  std::string update(const UpdateStmt& st);
  std::string remove(const DeleteStmt& st);
  std::string merge(const MergeStmt& st);
  // Wraps a value stored into a catalog column (INSERT values, SET expressions).
  std::string store(Typed value, const CatalogObject& object, const CatalogColumn& column);

  // printer.cpp
  const CatalogObject& object(const NamePath& path) const;  // ORA-00942 when unknown
  Source source(const CatalogObject& object, const std::string& alias) const;
  std::string comments(std::size_t before);
  std::string remainingComments();
  std::string bindMarker(const std::string& name);
  std::string ident(std::string_view name) const { return syntax.identifier(name); }
  const BindSpec* findBind(std::string_view name) const;
  std::optional<ColumnRef> locate(const NamePath& path, const Scope& scope) const;
  std::string columnSql(const ColumnRef& ref) const;
  std::string resultName(const Expr& e) const;
  // Notes a routine the statement calls, once.
  void calledRoutine(const std::string& name);

  // Confines comment output to [begin, end) while a nested query prints, so that a comment stays
  // with the query it was written in.
  class CommentRange {
   public:
    CommentRange(Printer& p, std::size_t begin, std::size_t end) : p_(p) { p_.commentRanges.push_back({begin, end}); }
    ~CommentRange() { p_.commentRanges.pop_back(); }
    CommentRange(const CommentRange&) = delete;
    CommentRange& operator=(const CommentRange&) = delete;

   private:
    Printer& p_;
  };

  struct CommonTableDef {
    std::string name;
    std::vector<Column> columns;
  };

  std::string_view sql;
  const Catalog& catalog;
  const std::vector<BindSpec>& binds;
  const EngineSyntax& syntax;
  std::vector<std::string> bindNames;
  std::vector<const Token*> commentTokens;
  std::vector<std::string> markerNames;  // names written as :NAME somewhere in the text
  std::vector<bool> emitted;
  std::vector<std::pair<std::size_t, std::size_t>> commentRanges;
  std::vector<CommonTableDef> commonTables;
  // NEXTVAL references by sequence, as printed so far, outside CASE, DECODE and COALESCE: those
  // every row evaluates. A sequence named so more than once gives one number per row: these
  // references print with their position and the statement's token.
  std::map<std::string, int> everyRowReferences;
  std::set<std::string> repeatedSequences;
  std::int64_t statementToken = 0;
  int conditionalDepth = 0;           // inside a CASE, DECODE or COALESCE being printed
  std::vector<std::string> routines;  // called by the statement, in the order first printed
};

// Prints a parsed statement in an engine's syntax. A sequence whose NEXTVAL a row names more than
// once is printed so that the row draws one number for all of them, as Oracle does.
Rewrite printStatement(std::string_view oracleSql, const std::vector<Token>& tokens, const Statement& statement,
                       const Catalog& catalog, const std::vector<BindSpec>& binds, const EngineSyntax& syntax);

// The aggregate functions the dialect knows (COUNT, SUM, ...), by upper-case name.
bool isAggregate(std::string_view name);

// Refuses a grouped block's select item, HAVING or ORDER BY term that is neither grouped nor
// aggregated: ORA-00979, or ORA-00937 without GROUP BY (grouping_check.cpp).
void checkGrouping(const Printer& p, const Select& s, const Scope& scope, const std::vector<OrderItem>* orderBy);

// Oracle's implicit conversions. Text literals convert at rewrite time where they can.
Typed asNumber(Typed t);
Typed asText(Typed t);
Typed asDate(Typed t);
// Converts text operands to the date or number type of the others, as a comparison does.
void unify(const std::vector<Typed*>& operands);
// Two CHAR operands compare as if the shorter had blanks up to the other's length.
void padForComparison(Typed& a, Typed& b);
// Converts a value to the type of another, as NVL and DECODE do with their later arguments.
Typed convertedTo(Typed t, SqlType target);

// A name in double quotes, inner quotes doubled.
std::string quote(std::string_view name);
std::string textLiteral(std::string_view value);
std::string joined(const NamePath& path);
std::size_t utf8Length(std::string_view s);
[[noreturn]] void refuse(int code, const std::string& text);
[[noreturn]] void unimplementedConstruct(const std::string& what);
[[noreturn]] void invalidIdentifier(const NamePath& path);

}  // namespace nexor::db::dialect

/*
 * A recursive-descent parser that builds the ast.h tree for one statement from its token list.
 * Parser drops comment tokens and keeps a cursor that sticks on the last token. It records the end
 * offset of each consumed token so every node can span exactly the text it read. statement()
 * dispatches on the first keyword and then requires the End token. Expressions descend by
 * precedence through orExpr, andExpr, notExpr, predicate, additive, multiplicative, unary and
 * primary, with NestingLevel counting depth_ so deep text fails early. Invalid text raises the
 * matching Oracle error through fail, and recognised but unsupported syntax raises ORA-03001
 * through unimplemented.
 */
#include "platform/db/dialect/parser.h"

#include <algorithm>
#include <array>

#include "platform/db/dialect/nesting.h"
#include "platform/db/error.h"
#include "platform/db/sql_params.h"

namespace nexor::db::dialect {

namespace {

// Words that isName refuses as identifiers, so FROM after a select item ends it instead of
// becoming its alias. Unlisted words such as TABLE, DATE or TRIM stay usable as names and are
// recognised by context.
constexpr std::array reservedWords = {
    "ALL",      "AND",    "AS",        "ASC",    "BETWEEN", "BY",    "CASE",   "CONNECT",   "CROSS", "DELETE", "DESC",
    "DISTINCT", "ELSE",   "END",       "ESCAPE", "EXISTS",  "FOR",   "FROM",   "FULL",      "GROUP", "HAVING", "IN",
    "INNER",    "INSERT", "INTERSECT", "INTO",   "IS",      "JOIN",  "LEFT",   "LIKE",      "MINUS", "NOT",    "NULL",
    "NULLS",    "ON",     "OR",        "ORDER",  "OUTER",   "OVER",  "PRIOR",  "RETURNING", "RIGHT", "SELECT", "SET",
    "START",    "THEN",   "UNION",     "UNIQUE", "UPDATE",  "USING", "VALUES", "WHEN",      "WHERE", "WITH",   "MERGE",
};

[[noreturn]] void fail(int code, const std::string& text) { throw Error::oracle(code, text); }
// ORA-03001 marks Oracle syntax that is recognised but not rewritten, as opposed to text that is
// invalid.
[[noreturn]] void unimplemented(const std::string& what) { fail(3001, "unimplemented feature: " + what); }

class Parser {
 public:
  // Keeps pointers into the caller's token vector, which must outlive the parser, and skips
  // comments. peek and next need at least one token left here, the last being the End token.
  Parser(std::string_view sql, const std::vector<Token>& all) : sql_(sql) {
    for (const Token& t : all)
      if (t.kind != TokenKind::Comment) tokens_.push_back(&t);
  }

  Statement statement() {
    Statement st;
    // A leading '(' also starts a query, as in (SELECT ...) UNION ....
    if (isWord("SELECT") || isWord("WITH") || isSymbol("(")) {
      st.query = query();
    } else if (acceptWord("INSERT")) {
      st.insert = insert();
    } else if (acceptWord("UPDATE")) {
      st.update = update();
    } else if (acceptWord("DELETE")) {
      st.remove = remove();
    } else if (acceptWord("MERGE")) {
      st.merge = merge();
    } else {
      fail(900, "invalid SQL statement");
    }
    // A trailing semicolon is reported as ORA-00911, and any other leftover token as ORA-00933.
    if (isSymbol(";")) fail(911, "invalid character");
    if (peek().kind != TokenKind::End) fail(933, "SQL command not properly ended");
    return st;
  }

 private:
  // ---- token access
  const Token& peek(std::size_t ahead = 0) const {
    // Clamped to the last token, so looking past the end keeps returning End.
    std::size_t i = std::min(pos_ + ahead, tokens_.size() - 1);
    return *tokens_[i];
  }
  const Token& next() {
    const Token& t = peek();
    // The cursor stops on the last token. lastEnd_ becomes the end offset of the token just
    // consumed, which finish uses for node ends.
    if (pos_ < tokens_.size() - 1) ++pos_;
    lastEnd_ = t.end;
    return t;
  }
  bool isWord(std::string_view word, std::size_t ahead = 0) const {
    const Token& t = peek(ahead);
    return t.kind == TokenKind::Word && sameName(t.text, word);
  }
  bool isSymbol(std::string_view symbol, std::size_t ahead = 0) const {
    const Token& t = peek(ahead);
    return t.kind == TokenKind::Symbol && t.text == symbol;
  }
  bool acceptWord(std::string_view word) {
    if (!isWord(word)) return false;
    next();
    return true;
  }
  bool acceptSymbol(std::string_view symbol) {
    if (!isSymbol(symbol)) return false;
    next();
    return true;
  }
  void expectWord(std::string_view word, int code, const char* text) {
    if (!acceptWord(word)) fail(code, text);
  }
  void expectKeyword(std::string_view word) { expectWord(word, 905, "missing keyword"); }
  void expectClose() {
    if (!acceptSymbol(")")) fail(907, "missing right parenthesis");
  }
  void expectOpen() {
    if (!acceptSymbol("(")) fail(906, "missing left parenthesis");
  }

  bool isName(std::size_t ahead = 0) const {
    const Token& t = peek(ahead);
    if (t.kind == TokenKind::QuotedName) return true;
    // Quoted names are always names. A word counts as one unless its upper-cased text is reserved.
    return t.kind == TokenKind::Word && !isReservedWord(upperAscii(t.text));
  }
  // Folds as ast.h describes: unquoted text is upper-cased and quoted text is kept as written.
  std::string folded(const Token& t) const { return t.kind == TokenKind::QuotedName ? t.text : upperAscii(t.text); }
  std::string name(int code = 904, const char* text = "invalid identifier") {
    if (!isName()) fail(code, text);
    return folded(next());
  }
  NamePath path() {
    NamePath p{name()};
    // After a dot any word, even a reserved one, continues the path, as in T.DATE. A dot followed
    // by anything else, such as '*', is left unread.
    while (isSymbol(".") && (peek(1).kind == TokenKind::Word || peek(1).kind == TokenKind::QuotedName)) {
      next();
      p.push_back(folded(next()));
    }
    return p;
  }
  // An alias after an expression or a table: a name that is not a keyword, or AS and any name.
  std::string optionalAlias(bool allowAs) {
    // After AS any word is taken, reserved or not; anything else is ORA-00923.
    if (allowAs && acceptWord("AS")) {
      const Token& t = peek();
      if (t.kind != TokenKind::Word && t.kind != TokenKind::QuotedName)
        fail(923, "FROM keyword not found where expected");
      return folded(next());
    }
    // Without AS only a non-reserved name counts, so WHERE or FROM ends the item with no alias.
    if (isName()) return folded(next());
    return {};
  }

  ExprPtr make(ExprKind kind, std::size_t begin) {
    auto e = std::make_unique<Expr>(kind);
    e->begin = begin;
    return e;
  }
  // The end is that of the last consumed token, so a node spans all the text its parse read.
  ExprPtr finish(ExprPtr e) {
    e->end = lastEnd_;
    return e;
  }

  // ---- queries
  QueryPtr query() {
    // Every query, including subqueries and CTE bodies, takes a nesting level, which is released
    // when the function returns or throws.
    NestingLevel nesting(depth_);
    auto q = std::make_unique<Query>();
    q->begin = peek().begin;
    if (acceptWord("WITH")) {
      do {
        CommonTable cte;
        cte.name = name();
        if (acceptSymbol("(")) {
          do cte.columns.push_back(name());
          while (acceptSymbol(","));
          expectClose();
        }
        expectKeyword("AS");
        expectOpen();
        cte.query = query();
        expectClose();
        q->with.push_back(std::move(cte));
      } while (acceptSymbol(","));
    }
    // Terms and set operators alternate, so ops always holds one fewer entry than terms.
    q->terms.push_back(term());
    while (true) {
      if (acceptWord("UNION")) {
        // UNION ALL is read as one operator; a bare UNION is stored as Union.
        q->ops.push_back(acceptWord("ALL") ? SetOp::UnionAll : SetOp::Union);
      } else if (acceptWord("MINUS")) {
        q->ops.push_back(SetOp::Minus);
      } else if (acceptWord("INTERSECT")) {
        q->ops.push_back(SetOp::Intersect);
      } else {
        break;
      }
      q->terms.push_back(term());
    }
    // An ORDER BY after the last term belongs to the whole compound query.
    if (isWord("ORDER")) q->orderBy = orderBy();
    // FOR UPDATE is recognised only when both words follow; FOR alone is left unread here.
    if (isWord("FOR") && isWord("UPDATE", 1)) unimplemented("SELECT FOR UPDATE");
    q->end = lastEnd_;
    return q;
  }

  QueryTerm term() {
    QueryTerm t;
    // A parenthesised term is a full query, so it may carry its own WITH, set operators and ORDER
    // BY.
    if (acceptSymbol("(")) {
      t.nested = query();
      expectClose();
    } else {
      t.select = select();
    }
    return t;
  }

  std::unique_ptr<Select> select() {
    auto s = std::make_unique<Select>();
    s->begin = peek().begin;
    expectKeyword("SELECT");
    // UNIQUE means DISTINCT; ALL is accepted and changes nothing.
    if (acceptWord("DISTINCT") || acceptWord("UNIQUE"))
      s->distinct = true;
    else
      acceptWord("ALL");
    do s->items.push_back(selectItem());
    while (acceptSymbol(","));
    // INTO is checked before FROM, so it gets the unimplemented error instead of ORA-00923.
    if (isWord("INTO")) unimplemented("SELECT INTO outside a block");
    expectWord("FROM", 923, "FROM keyword not found where expected");
    s->from = fromList();
    if (acceptWord("WHERE")) s->where = expr();
    if (isWord("CONNECT") || isWord("START")) unimplemented("hierarchical query");
    if (acceptWord("GROUP")) {
      expectKeyword("BY");
      do s->groupBy.push_back(expr());
      while (acceptSymbol(","));
    }
    if (acceptWord("HAVING")) s->having = expr();
    return s;
  }

  SelectItem selectItem() {
    SelectItem item;
    item.begin = peek().begin;
    if (acceptSymbol("*")) {
      item.star = true;
    } else if (isName() && isSymbol(".", 1) && isSymbol("*", 2)) {
      item.starOf = folded(next());
      next();
      next();
      item.star = true;
    } else {
      item.expr = expr();
      // The item's end is taken before its alias, so the offsets cover the expression alone, which
      // is the text that names an unaliased item.
      item.end = lastEnd_;
      item.alias = optionalAlias(true);
      return item;
    }
    item.end = lastEnd_;
    return item;
  }

  std::vector<OrderItem> orderBy() {
    expectKeyword("ORDER");
    expectKeyword("BY");
    std::vector<OrderItem> items;
    do {
      OrderItem item;
      item.expr = expr();
      if (acceptWord("DESC"))
        item.descending = true;
      else
        acceptWord("ASC");
      if (acceptWord("NULLS")) {
        if (acceptWord("FIRST"))
          item.nulls = OrderItem::Nulls::First;
        else if (acceptWord("LAST"))
          item.nulls = OrderItem::Nulls::Last;
        else
          fail(905, "missing keyword");
      }
      items.push_back(std::move(item));
    } while (acceptSymbol(","));
    return items;
  }

  std::vector<FromItem> fromList() {
    std::vector<FromItem> items;
    items.push_back(fromPrimary());
    while (true) {
      JoinKind join;
      // Each later item records how it joins the items before it; the first item keeps the default
      // Comma.
      if (acceptSymbol(",")) {
        join = JoinKind::Comma;
      } else if (acceptWord("JOIN")) {
        join = JoinKind::Inner;
      } else if (isWord("INNER") && isWord("JOIN", 1)) {
        next(), next();
        join = JoinKind::Inner;
      } else if (isWord("CROSS") && isWord("JOIN", 1)) {
        next(), next();
        join = JoinKind::Cross;
      } else if (isWord("LEFT") || isWord("RIGHT") || isWord("FULL")) {
        // LEFT, RIGHT or FULL, then an optional OUTER and a required JOIN.
        std::string kind = upperAscii(next().text);
        acceptWord("OUTER");
        expectKeyword("JOIN");
        join = kind == "LEFT" ? JoinKind::Left : kind == "RIGHT" ? JoinKind::Right : JoinKind::Full;
      } else {
        break;
      }
      FromItem item = fromPrimary();
      item.join = join;
      // Inner and outer joins need ON; comma and CROSS joins take none.
      if (join != JoinKind::Comma && join != JoinKind::Cross) {
        if (isWord("USING")) unimplemented("JOIN ... USING");
        expectKeyword("ON");
        item.on = expr();
        // Moves the item's end past the ON condition; fromPrimary had set it after the alias.
        item.end = lastEnd_;
      }
      items.push_back(std::move(item));
    }
    return items;
  }

  FromItem fromPrimary() {
    FromItem item;
    item.begin = peek().begin;
    if (acceptSymbol("(")) {
      item.kind = FromItem::Kind::Subquery;
      item.query = query();
      expectClose();
    } else if (isWord("TABLE") && isSymbol("(", 1)) {
      next(), next();
      item.kind = FromItem::Kind::TableFunction;
      item.call = expr();
      // The inner expression may be a call or a bare name; anything else is ORA-22905.
      if (item.call->kind != ExprKind::Call && item.call->kind != ExprKind::Name)
        fail(22905, "cannot access rows from a non-nested table item");
      expectClose();
    } else {
      if (!isName()) fail(903, "invalid table name");
      item.table = path();
      if (isSymbol("@")) unimplemented("database link");
    }
    // Table items accept an alias with or without AS.
    item.alias = optionalAlias(true);
    item.end = lastEnd_;
    return item;
  }

  // ---- DML
  TableTarget target(bool allowAlias = true) {
    TableTarget t;
    t.begin = peek().begin;
    if (!isName()) fail(903, "invalid table name");
    t.table = path();
    // DML targets take an alias only without AS. AS is reserved, so it is no name and the alias
    // stays empty.
    if (allowAlias) t.alias = optionalAlias(false);
    return t;
  }

  std::unique_ptr<InsertStmt> insert() {
    auto st = std::make_unique<InsertStmt>();
    expectWord("INTO", 925, "missing INTO keyword");
    st->target = target();
    if (acceptSymbol("(")) {
      do st->columns.push_back(columnName());
      while (acceptSymbol(","));
      expectClose();
    }
    if (acceptWord("VALUES")) {
      expectOpen();
      do st->values.push_back(expr());
      while (acceptSymbol(","));
      expectClose();
    } else if (isWord("SELECT") || isWord("WITH") || isSymbol("(")) {
      st->query = query();
    } else {
      fail(926, "missing VALUES keyword");
    }
    if (isWord("RETURNING")) unimplemented("RETURNING");
    return st;
  }

  // A column of an INSERT list, possibly qualified (Oracle accepts `T.COL` there).
  std::string columnName() {
    NamePath p = path();
    // Only the last part is kept, so T.COL and COL name the same column.
    return p.back();
  }

  std::unique_ptr<UpdateStmt> update() {
    auto st = std::make_unique<UpdateStmt>();
    st->target = target();
    expectKeyword("SET");
    do {
      if (isSymbol("(")) unimplemented("UPDATE SET (columns) = (subquery)");
      UpdateStmt::Assignment a;
      a.column = path();
      if (!acceptSymbol("=")) fail(927, "missing equal sign");
      a.value = expr();
      st->assignments.push_back(std::move(a));
    } while (acceptSymbol(","));
    if (acceptWord("WHERE")) st->where = expr();
    if (isWord("RETURNING")) unimplemented("RETURNING");
    return st;
  }

  std::unique_ptr<DeleteStmt> remove() {
    auto st = std::make_unique<DeleteStmt>();
    // FROM is optional, as in DELETE T WHERE ....
    acceptWord("FROM");
    st->target = target();
    if (acceptWord("WHERE")) st->where = expr();
    if (isWord("RETURNING")) unimplemented("RETURNING");
    return st;
  }

  std::unique_ptr<MergeStmt> merge() {
    auto st = std::make_unique<MergeStmt>();
    expectWord("INTO", 925, "missing INTO keyword");
    st->target = target();
    expectKeyword("USING");
    // The source is read like a FROM item, so it is a table or subquery with an optional alias.
    // TABLE() is refused only after it is read.
    st->source = fromPrimary();
    if (st->source.kind == FromItem::Kind::TableFunction) unimplemented("MERGE USING TABLE()");
    expectKeyword("ON");
    // Here the ON condition must be in parentheses, unlike a join's ON.
    expectOpen();
    st->on = expr();
    expectClose();
    expectKeyword("WHEN");
    if (isWord("MATCHED")) unimplemented("MERGE WHEN MATCHED");
    expectKeyword("NOT");
    expectKeyword("MATCHED");
    expectKeyword("THEN");
    expectKeyword("INSERT");
    if (acceptSymbol("(")) {
      do st->columns.push_back(columnName());
      while (acceptSymbol(","));
      expectClose();
    }
    expectWord("VALUES", 926, "missing VALUES keyword");
    expectOpen();
    do st->values.push_back(expr());
    while (acceptSymbol(","));
    expectClose();
    if (acceptWord("WHERE")) st->where = expr();
    // A further WHEN after the insert branch is a WHEN MATCHED clause.
    if (isWord("WHEN")) unimplemented("MERGE WHEN MATCHED");
    return st;
  }

  // ---- expressions, by Oracle precedence: OR, AND, NOT, comparison, + - ||, * /, unary.
  ExprPtr expr() {
    // Each full expression takes one nesting level. Nested parts reach the levels below it through
    // expr, except NOT and unary signs, which recurse on themselves and take their own levels.
    NestingLevel nesting(depth_);
    return orExpr();
  }

  ExprPtr orExpr() {
    std::size_t begin = peek().begin;
    ExprPtr left = andExpr();
    // A lone operand comes back unchanged, so Or and And nodes always have at least two arguments.
    if (!isWord("OR")) return left;
    auto e = make(ExprKind::Or, begin);
    e->args.push_back(std::move(left));
    while (acceptWord("OR")) e->args.push_back(andExpr());
    return finish(std::move(e));
  }

  ExprPtr andExpr() {
    std::size_t begin = peek().begin;
    ExprPtr left = notExpr();
    if (!isWord("AND")) return left;
    auto e = make(ExprKind::And, begin);
    e->args.push_back(std::move(left));
    while (acceptWord("AND")) e->args.push_back(notExpr());
    return finish(std::move(e));
  }

  ExprPtr notExpr() {
    std::size_t begin = peek().begin;
    if (acceptWord("NOT")) {
      // NOT NOT x recurses here without passing through expr, so each NOT counts its own level.
      NestingLevel nesting(depth_);
      auto e = make(ExprKind::Not, begin);
      e->args.push_back(notExpr());
      return finish(std::move(e));
    }
    return predicate();
  }

  ExprPtr predicate() {
    std::size_t begin = peek().begin;
    if (acceptWord("EXISTS")) {
      auto e = make(ExprKind::Exists, begin);
      expectOpen();
      e->query = query();
      expectClose();
      return finish(std::move(e));
    }
    ExprPtr left = additive();
    const Token& t = peek();
    if (t.kind == TokenKind::Symbol && (t.text == "=" || t.text == "<>" || t.text == "!=" || t.text == "^=" ||
                                        t.text == "<" || t.text == ">" || t.text == "<=" || t.text == ">=")) {
      std::string op = next().text;
      // != and ^= are stored as <>, so later code sees only six operator texts.
      if (op == "!=" || op == "^=") op = "<>";
      if (isWord("ANY") || isWord("ALL") || isWord("SOME")) unimplemented("ANY/ALL comparison");
      auto e = make(ExprKind::Compare, begin);
      e->text = op;
      e->args.push_back(std::move(left));
      // The right side is additive, so in a = b = c the parse stops after b and leaves the second
      // '=' unread.
      e->args.push_back(additive());
      return finish(std::move(e));
    }
    if (acceptWord("IS")) {
      auto e = make(ExprKind::IsNull, begin);
      e->negated = acceptWord("NOT");
      expectWord("NULL", 908, "missing NULL keyword");
      e->args.push_back(std::move(left));
      return finish(std::move(e));
    }
    bool negated = false;
    // NOT is taken here only when LIKE, BETWEEN or IN follows; otherwise it is left for the
    // caller.
    if (isWord("NOT") && (isWord("LIKE", 1) || isWord("BETWEEN", 1) || isWord("IN", 1))) {
      next();
      negated = true;
    }
    if (acceptWord("LIKE")) {
      auto e = make(ExprKind::Like, begin);
      e->negated = negated;
      e->args.push_back(std::move(left));
      e->args.push_back(additive());
      if (acceptWord("ESCAPE")) e->args.push_back(additive());
      return finish(std::move(e));
    }
    if (acceptWord("BETWEEN")) {
      auto e = make(ExprKind::Between, begin);
      e->negated = negated;
      e->args.push_back(std::move(left));
      e->args.push_back(additive());
      expectKeyword("AND");
      // Bounds are additive, so the AND between them is the BETWEEN keyword and not a logical AND.
      // For example, x BETWEEN 1 AND 2 AND y reads as (x BETWEEN 1 AND 2) AND y.
      e->args.push_back(additive());
      return finish(std::move(e));
    }
    if (acceptWord("IN")) {
      expectOpen();
      // IN followed by SELECT or WITH is a subquery; any other content is a list of expressions.
      if (isWord("SELECT") || isWord("WITH")) {
        auto e = make(ExprKind::InQuery, begin);
        e->negated = negated;
        e->args.push_back(std::move(left));
        e->query = query();
        expectClose();
        return finish(std::move(e));
      }
      auto e = make(ExprKind::InList, begin);
      e->negated = negated;
      e->args.push_back(std::move(left));
      do e->args.push_back(expr());
      while (acceptSymbol(","));
      expectClose();
      // The left operand is args[0], so 1001 arguments means 1000 list items. ORA-01795 is raised
      // only after the whole list is read.
      if (e->args.size() > 1001) fail(1795, "maximum number of expressions in a list is 1000");
      return finish(std::move(e));
    }
    if (negated) fail(905, "missing keyword");
    return left;
  }

  // One chain node for operands joined by the operators of one precedence.
  template <typename Operand>
  ExprPtr chain(std::initializer_list<std::string_view> operators, Operand operand) {
    std::size_t begin = peek().begin;
    // Calls the next-tighter level through a member pointer. For example, a + b - c gives one node
    // with args a, b, c and ops +, -.
    ExprPtr first = (this->*operand)();
    auto isOperator = [&] {
      for (std::string_view op : operators)
        if (isSymbol(op)) return true;
      return false;
    };
    if (!isOperator()) return first;
    auto e = make(ExprKind::Binary, begin);
    e->args.push_back(std::move(first));
    while (isOperator()) {
      e->ops.push_back(next().text);
      e->args.push_back((this->*operand)());
    }
    return finish(std::move(e));
  }

  ExprPtr additive() { return chain({"+", "-", "||"}, &Parser::multiplicative); }
  ExprPtr multiplicative() { return chain({"*", "/"}, &Parser::unary); }

  ExprPtr unary() {
    std::size_t begin = peek().begin;
    // Signs nest right to left, so - - 1 is Unary(-, Unary(-, 1)), with each sign taking a nesting
    // level.
    if (isSymbol("-") || isSymbol("+")) {
      NestingLevel nesting(depth_);
      auto e = make(ExprKind::Unary, begin);
      e->text = next().text;
      e->args.push_back(unary());
      return finish(std::move(e));
    }
    return primary();
  }

  ExprPtr primary() {
    const Token& t = peek();
    std::size_t begin = t.begin;
    switch (t.kind) {
      case TokenKind::Number: {
        auto e = make(ExprKind::Number, begin);
        // Numbers, strings and binds keep the token text as the tokenizer gave it.
        e->text = next().text;
        return finish(std::move(e));
      }
      case TokenKind::String: {
        auto e = make(ExprKind::String, begin);
        e->text = next().text;
        return finish(std::move(e));
      }
      case TokenKind::Bind: {
        auto e = make(ExprKind::Bind, begin);
        e->text = next().text;
        return finish(std::move(e));
      }
      case TokenKind::Symbol:
        if (t.text == "(") return parenthesised();
        break;
      case TokenKind::Word:
        if (acceptWord("NULL")) return finish(make(ExprKind::Null, begin));
        if (isWord("CASE")) return caseExpr();
        if (isWord("PRIOR")) unimplemented("hierarchical query");
        // DATE or INTERVAL followed by a string is a typed literal and is refused. Without a
        // string, they fall through and are read as names.
        if (isWord("DATE") && peek(1).kind == TokenKind::String) unimplemented("DATE literal");
        if (isWord("INTERVAL") && peek(1).kind == TokenKind::String) unimplemented("INTERVAL literal");
        // A word that matched none of the cases above is read like a quoted name when it is not
        // reserved.
        [[fallthrough]];
      case TokenKind::QuotedName:
        if (isName()) return nameOrCall();
        break;
      default:
        break;
    }
    // Reserved words, stray symbols and End all end here as ORA-00936.
    fail(936, "missing expression");
  }

  ExprPtr parenthesised() {
    std::size_t begin = peek().begin;
    next();
    // (SELECT or (WITH inside an expression is a scalar subquery node.
    if (isWord("SELECT") || isWord("WITH")) {
      auto e = make(ExprKind::Subquery, begin);
      e->query = query();
      expectClose();
      return finish(std::move(e));
    }
    ExprPtr inner = expr();
    if (isSymbol(",")) unimplemented("row value");
    expectClose();
    // Parentheses make no node: the inner expression is returned with its own offsets, which leave
    // out the parentheses.
    return inner;
  }

  ExprPtr caseExpr() {
    std::size_t begin = peek().begin;
    next();
    auto e = make(ExprKind::Case, begin);
    // Anything but WHEN after CASE makes a simple CASE, with the operand stored as args[0].
    if (!isWord("WHEN")) {
      e->hasOperand = true;
      e->args.push_back(expr());
    }
    // At least one WHEN is required, both after an operand and in a searched CASE.
    if (!isWord("WHEN")) fail(905, "missing keyword");
    while (acceptWord("WHEN")) {
      e->args.push_back(expr());
      expectKeyword("THEN");
      e->args.push_back(expr());
    }
    if (acceptWord("ELSE")) {
      e->hasElse = true;
      e->args.push_back(expr());
    }
    expectKeyword("END");
    return finish(std::move(e));
  }

  ExprPtr nameOrCall() {
    std::size_t begin = peek().begin;
    NamePath p = path();
    if (isSymbol("(")) {
      next();
      auto e = make(ExprKind::Call, begin);
      e->path = std::move(p);
      e->parenthesised = true;
      const bool trim = e->path.size() == 1 && e->path[0] == "TRIM";
      // TRIM is refused when its arguments start with LEADING, TRAILING or BOTH, or when FROM is
      // their second token.
      if (trim && (isWord("LEADING") || isWord("TRAILING") || isWord("BOTH") ||
                   (peek(1).kind != TokenKind::End && isWord("FROM", 1))))
        unimplemented("TRIM ... FROM");
      // A star is accepted in any call, not only COUNT.
      if (acceptSymbol("*")) {
        e->star = true;
      } else if (!isSymbol(")")) {
        if (acceptWord("DISTINCT"))
          e->distinct = true;
        else
          acceptWord("ALL");
        do {
          // A named argument is detected by seeing => one token ahead, before the argument is
          // parsed.
          if (peek(1).kind == TokenKind::Symbol && peek(1).text == "=>") unimplemented("named arguments");
          e->args.push_back(expr());
        } while (acceptSymbol(","));
      }
      expectClose();
      // KEEP or WITHIN after the closing parenthesis is an aggregate extension and is refused.
      if (isWord("KEEP") || isWord("WITHIN")) unimplemented(e->path.back() + " " + upperAscii(peek().text));
      if (acceptWord("OVER")) e->over = window();
      return finish(std::move(e));
    }
    auto e = make(ExprKind::Name, begin);
    e->path = std::move(p);
    // The (+) marker is taken only after a plain name, not after a call.
    if (peek().kind == TokenKind::OuterJoin) {
      next();
      e->outer = true;
    }
    return finish(std::move(e));
  }

  std::unique_ptr<Window> window() {
    auto w = std::make_unique<Window>();
    expectOpen();
    if (acceptWord("PARTITION")) {
      expectKeyword("BY");
      do w->partitionBy.push_back(expr());
      while (acceptSymbol(","));
    }
    // Reuses orderBy, which itself expects the ORDER and BY keywords.
    if (isWord("ORDER")) w->orderBy = orderBy();
    // Frame clauses are refused; only PARTITION BY and ORDER BY are read.
    if (isWord("ROWS") || isWord("RANGE")) unimplemented("window frame");
    expectClose();
    return w;
  }

  std::string_view sql_;
  std::vector<const Token*> tokens_;
  std::size_t pos_ = 0;
  std::size_t lastEnd_ = 0;
  int depth_ = 0;  // levels of expressions, queries and statement lists being read
};

}  // namespace

// Expects the word already upper-cased, as isName passes it.
bool isReservedWord(std::string_view upperWord) {
  return std::find(reservedWords.begin(), reservedWords.end(), upperWord) != reservedWords.end();
}

Statement parseStatement(std::string_view sql, const std::vector<Token>& tokens) {
  // Builds a fresh parser for each statement, so position and depth start at zero.
  return Parser(sql, tokens).statement();
}

}  // namespace nexor::db::dialect

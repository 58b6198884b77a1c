/*
 * Builds the syntax tree for a whole block by recursive descent over the token list from tokenize.
 * parseProgram stores the source and tokens in the Program before the Parser reads them, because
 * error messages and SQL statement slices go back to the source through token offsets. Statements
 * and declarations are parsed fully, while SQL statements are only recorded as token ranges by
 * scanSql, with any SELECT INTO targets lifted out. Counters for loop and handler depth and a
 * stack of declared cursor names decide whether EXIT, a bare RAISE or a cursor FOR loop is allowed
 * where it appears.
 */
#include "platform/db/dialect/plsql/parser.h"

#include <set>

#include "platform/db/dialect/nesting.h"
#include "platform/db/dialect/number_literal.h"
#include "platform/db/dialect/plsql/faults.h"
#include "platform/db/error.h"

namespace nexor::db::dialect::plsql {

// Joins the name parts with dots: {EMP, SAL} gives EMP.SAL.
std::string Expr::pathText() const {
  std::string out;
  for (const auto& part : path) {
    if (!out.empty()) out += '.';
    out += part;
  }
  return out;
}

namespace {

// A numeric literal as the runner holds numbers, a double: whole numbers beyond a double's exact
// integers are refused, never rounded.
double literalNumber(const std::string& text) {
  NumberLiteral n = readNumberLiteral(text);
  if (!n.whole) return n.real;
  // 9007199254740992 is 2^53; 9007199254740993 would round to it as a double, so it is refused
  // instead.
  if (n.integer > 9007199254740992LL) throw Error::oracle(1426, "numeric overflow");
  return static_cast<double>(n.integer);
}

// Words that close a statement list; parseStatements stops before them without consuming, and its
// caller expects the right one.
bool isStatementEnd(const Token& t) {
  return t.isWord("END") || t.isWord("EXCEPTION") || t.isWord("ELSIF") || t.isWord("ELSE") || t.isWord("WHEN") ||
         t.kind == Token::Kind::End;
}

// A statement starting with one of these is not parsed but scanned as raw SQL by scanSql.
bool startsSql(const Token& t) {
  return t.isWord("SELECT") || t.isWord("INSERT") || t.isWord("UPDATE") || t.isWord("DELETE") || t.isWord("MERGE") ||
         t.isWord("WITH");
}

// Words that end an expression or cannot name anything in one.
bool isReserved(const Token& t) {
  static const std::set<std::string, std::less<>> reserved = {
      "AND",  "OR",  "NOT",   "THEN",   "ELSE",    "ELSIF", "END",     "LOOP",
      "WHEN", "IS",  "IN",    "LIKE",   "BETWEEN", "BEGIN", "DECLARE", "EXCEPTION",
      "IF",   "FOR", "WHILE", "SELECT", "FROM",    "INTO",  "ESCAPE",  "REVERSE"};
  // Quoted identifiers are never reserved, so a double-quoted END is an ordinary name.
  return t.kind == Token::Kind::Identifier && reserved.count(t.text) > 0;
}

class Parser {
 public:
  explicit Parser(Program& program) : p_(program) {}

  std::unique_ptr<Block> parseTop() {
    if (!peek().isWord("BEGIN") && !peek().isWord("DECLARE")) unexpected("BEGIN");
    auto block = parseBlock();
    if (peek().kind != Token::Kind::End) unexpected("end-of-file");
    return block;
  }

 private:
  const Token& peek(std::size_t ahead = 0) const {
    // Looking past the end yields the final End token, never an index out of range; this relies on
    // the list always ending with End.
    std::size_t at = std::min(i_ + ahead, p_.tokens.size() - 1);
    return p_.tokens[at];
  }
  const Token& take() {
    const Token& t = p_.tokens[i_];
    // take never moves beyond the End token, so repeated takes at the end keep returning it.
    if (i_ + 1 < p_.tokens.size()) ++i_;
    return t;
  }
  bool acceptWord(std::string_view w) {
    if (!peek().isWord(w)) return false;
    take();
    return true;
  }
  bool acceptSymbol(std::string_view s) {
    if (!peek().isSymbol(s)) return false;
    take();
    return true;
  }
  void expectWord(std::string_view w) {
    if (!acceptWord(w)) unexpected(w);
  }
  void expectSymbol(std::string_view s) {
    if (!acceptSymbol(s)) unexpected(s);
  }
  static Position at(const Token& t) { return {t.line, t.column}; }

  [[noreturn]] void unexpected(std::string_view expecting) const {
    const Token& t = peek();
    // The symbol shown is the token's original spelling from the source, not its upper-cased text.
    std::string seen =
        t.kind == Token::Kind::End ? "end-of-file" : std::string(p_.source.substr(t.offset, t.end - t.offset));
    throw compileError(
        t.line, t.column,
        "PLS-00103: Encountered the symbol \"" + seen + "\" when expecting \"" + std::string(expecting) + "\"");
  }
  [[noreturn]] void unsupported(const Token& t, std::string_view what) const {
    throw compileError(t.line, t.column, "PLS-00103: " + std::string(what) + " is not supported in this block");
  }

  std::string takeName() {
    const Token& t = peek();
    if (t.kind == Token::Kind::QuotedIdentifier || (t.kind == Token::Kind::Identifier && !isReserved(t))) {
      return take().text;
    }
    unexpected("identifier");
  }

  // --- blocks and declarations -------------------------------------------------------------

  std::unique_ptr<Block> parseBlock() {
    auto block = std::make_unique<Block>();
    block->at = at(peek());
    // Each block opens a cursor-name scope so its cursors are visible to FOR loops in this block
    // and nested ones, and dropped at its END.
    cursorScopes_.emplace_back();
    if (acceptWord("DECLARE")) parseDeclarations(*block);
    expectWord("BEGIN");
    block->body = parseStatements();
    if (block->body.empty()) unexpected("statement");
    if (acceptWord("EXCEPTION")) {
      while (acceptWord("WHEN")) {
        Handler handler;
        handler.names.push_back(takeName());
        while (acceptWord("OR")) handler.names.push_back(takeName());
        expectWord("THEN");
        // handlerDepth_ lets a bare RAISE through only inside a handler body, including statements
        // nested within it.
        ++handlerDepth_;
        handler.body = parseStatements();
        --handlerDepth_;
        if (handler.body.empty()) unexpected("statement");
        block->handlers.push_back(std::move(handler));
      }
      if (block->handlers.empty()) unexpected("WHEN");
    }
    expectWord("END");
    // An optional label after END is skipped; IF and LOOP are not taken as one, so END IF or END
    // LOOP closing a block fails at the missing ';'.
    if (peek().kind == Token::Kind::Identifier && !peek().isWord("IF") && !peek().isWord("LOOP")) take();
    expectSymbol(";");
    cursorScopes_.pop_back();
    return block;
  }

  void parseDeclarations(Block& block) {
    // Declarations run until BEGIN; reaching the end of the text first is an error.
    while (!peek().isWord("BEGIN")) {
      const Token& first = peek();
      if (first.kind == Token::Kind::End) unexpected("BEGIN");
      if (first.isWord("PROCEDURE") || first.isWord("FUNCTION") || first.isWord("TYPE") || first.isWord("SUBTYPE")) {
        unsupported(first, "A local " + first.text);
      }
      if (acceptWord("PRAGMA")) {
        parsePragma(block);
        continue;
      }
      Declaration decl;
      decl.at = at(first);
      if (acceptWord("CURSOR")) {
        decl.kind = Declaration::Kind::Cursor;
        decl.name = takeName();
        if (acceptSymbol("(")) {
          do {
            CursorParam param;
            param.name = takeName();
            acceptWord("IN");
            param.type = parseType();
            if (acceptSymbol(":=") || acceptWord("DEFAULT")) param.defaultValue = parseExpr();
            decl.params.push_back(std::move(param));
          } while (acceptSymbol(","));
          expectSymbol(")");
        }
        expectWord("IS");
        // The cursor query must be a plain query; scanSql with allowInto false rejects an INTO
        // inside it.
        if (!peek().isWord("SELECT") && !peek().isWord("WITH")) unexpected("SELECT");
        decl.query = scanSql(false);
        // Registered so later FOR loops over this name parse as cursor loops rather than ranges.
        cursorScopes_.back().insert(decl.name);
      } else {
        decl.name = takeName();
        decl.constant = acceptWord("CONSTANT");
        // A name followed by EXCEPTION declares a user exception with no type; anything else is a
        // variable or constant with a type.
        if (acceptWord("EXCEPTION")) {
          decl.kind = Declaration::Kind::Exception;
        } else {
          decl.type = parseType();
          if (acceptWord("NOT")) {
            expectWord("NULL");
            decl.notNull = true;
          }
          if (acceptSymbol(":=") || acceptWord("DEFAULT")) decl.initial = parseExpr();
          // A CONSTANT or NOT NULL declaration without a value fails as if the := were missing.
          if ((decl.constant || decl.notNull) && !decl.initial) unexpected(":=");
        }
      }
      expectSymbol(";");
      block.declarations.push_back(std::move(decl));
    }
  }

  void parsePragma(Block& block) {
    const Token& name = peek();
    expectWord("EXCEPTION_INIT");
    expectSymbol("(");
    std::string exception = takeName();
    expectSymbol(",");
    bool negative = acceptSymbol("-");
    if (peek().kind != Token::Kind::Number) unexpected("number");
    int code = std::stoi(take().text);
    expectSymbol(")");
    expectSymbol(";");
    for (auto& decl : block.declarations) {
      if (decl.kind == Declaration::Kind::Exception && decl.name == exception) {
        decl.exceptionCode = negative ? code : -code;
        return;
      }
    }
    throw compileError(name.line, name.column,
                       "PLS-00109: unknown exception name '" + exception + "' in PRAGMA EXCEPTION_INIT");
  }

  TypeSpec parseType() {
    const Token& t = peek();
    TypeSpec type;
    if (t.kind != Token::Kind::Identifier) unexpected("type");
    // An anchored type: name[.name[.name]]%TYPE.
    if (peek(1).isSymbol(".") || peek(1).isSymbol("%")) {
      type.base = TypeSpec::Base::Anchored;
      type.anchor.push_back(takeName());
      while (acceptSymbol(".")) type.anchor.push_back(takeName());
      expectSymbol("%");
      if (peek().isWord("ROWTYPE")) unsupported(peek(), "%ROWTYPE");
      expectWord("TYPE");
      return type;
    }
    std::string word = take().text;
    // Reads an optional (n) or (p, s). It checks type.base, so each branch below sets base before
    // calling it. Text types take a size with an optional CHAR or BYTE; number types take a
    // precision and, when allowScale, a scale that may be negative: NUMBER(10,-2) gives precision
    // 10, scale -2.
    auto sizeArgs = [&](bool allowScale) {
      if (!acceptSymbol("(")) return;
      if (peek().kind != Token::Kind::Number) unexpected("number");
      int first = std::stoi(take().text);
      if (type.base == TypeSpec::Base::Text) {
        type.size = first;
        if (!acceptWord("CHAR")) acceptWord("BYTE");
      } else {
        type.precision = first;
        if (allowScale && acceptSymbol(",")) {
          bool negative = acceptSymbol("-");
          if (peek().kind != Token::Kind::Number) unexpected("number");
          type.scale = std::stoi(take().text) * (negative ? -1 : 1);
        }
      }
      expectSymbol(")");
    };
    if (word == "NUMBER" || word == "NUMERIC" || word == "DECIMAL" || word == "DEC" || word == "FLOAT" ||
        word == "REAL") {
      type.base = TypeSpec::Base::Number;
      // FLOAT takes a precision but no scale.
      sizeArgs(word != "FLOAT");
    } else if (word == "INTEGER" || word == "INT" || word == "SMALLINT" || word == "PLS_INTEGER" ||
               word == "BINARY_INTEGER" || word == "NATURAL" || word == "POSITIVE" || word == "SIMPLE_INTEGER") {
      type.base = TypeSpec::Base::Integer;
    } else if (word == "VARCHAR2" || word == "VARCHAR" || word == "NVARCHAR2" || word == "CHAR" || word == "NCHAR") {
      type.base = TypeSpec::Base::Text;
      // VARCHAR2 and the like must give a length; CHAR and NCHAR default to one character.
      if (peek().isSymbol("(")) {
        sizeArgs(false);
      } else if (word == "CHAR" || word == "NCHAR") {
        type.size = 1;
      } else {
        unexpected("(");
      }
    } else if (word == "CLOB" || word == "NCLOB" || word == "LONG") {
      type.base = TypeSpec::Base::Text;
    } else if (word == "DATE" || word == "TIMESTAMP") {
      type.base = TypeSpec::Base::Date;
    } else if (word == "BOOLEAN") {
      type.base = TypeSpec::Base::Boolean;
    } else if (word == "BLOB" || word == "RAW") {
      type.base = TypeSpec::Base::Blob;
      if (peek().isSymbol("(")) sizeArgs(false);
    } else {
      // Any other type name, including user-defined ones, is reported as undeclared.
      throw compileError(t.line, t.column, "PLS-00201: identifier '" + word + "' must be declared");
    }
    return type;
  }

  // --- statements -------------------------------------------------------------------------------

  StmtList parseStatements() {
    // The guard counts this statement list in depth_ while it is read.
    NestingLevel nesting(depth_);
    StmtList list;
    while (!isStatementEnd(peek())) {
      // A <<label>> is read and dropped; nothing refers to it afterwards.
      if (acceptSymbol("<<")) {
        takeName();
        expectSymbol(">>");
        continue;
      }
      list.push_back(parseStatement());
    }
    return list;
  }

  StmtPtr parseStatement() {
    const Token& first = peek();
    auto stmt = std::make_unique<Stmt>();
    stmt->at = at(first);
    if (acceptWord("NULL")) {
      stmt->kind = StmtKind::Null;
    } else if (acceptWord("IF")) {
      stmt->kind = StmtKind::If;
      // Each IF or ELSIF condition is stored with its body as one branch, in written order.
      do {
        ExprPtr condition = parseExpr();
        expectWord("THEN");
        StmtList body = parseStatements();
        if (body.empty()) unexpected("statement");
        stmt->branches.emplace_back(std::move(condition), std::move(body));
      } while (acceptWord("ELSIF"));
      if (acceptWord("ELSE")) {
        stmt->elseBody = parseStatements();
        if (stmt->elseBody.empty()) unexpected("statement");
      }
      expectWord("END");
      expectWord("IF");
    } else if (acceptWord("LOOP")) {
      stmt->kind = StmtKind::Loop;
      parseLoopBody(*stmt);
    } else if (acceptWord("WHILE")) {
      stmt->kind = StmtKind::While;
      stmt->value = parseExpr();
      expectWord("LOOP");
      parseLoopBody(*stmt);
    } else if (acceptWord("FOR")) {
      parseFor(*stmt);
    } else if (acceptWord("EXIT")) {
      // loopDepth_ counts the loops enclosing this point; an EXIT outside any loop is refused at
      // parse time.
      if (loopDepth_ == 0)
        throw compileError(first.line, first.column, "PLS-00376: illegal EXIT statement; it must appear inside a loop");
      stmt->kind = StmtKind::Exit;
      if (acceptWord("WHEN")) stmt->value = parseExpr();
    } else if (acceptWord("RAISE")) {
      stmt->kind = StmtKind::Raise;
      if (!peek().isSymbol(";")) {
        stmt->name = takeName();
      } else if (handlerDepth_ == 0) {
        throw compileError(first.line, first.column,
                           "PLS-00367: a RAISE statement with no exception name must be inside an exception handler");
      }
    } else if (acceptWord("RETURN")) {
      stmt->kind = StmtKind::Return;
    } else if (first.isWord("COMMIT") || first.isWord("ROLLBACK")) {
      stmt->kind = first.isWord("COMMIT") ? StmtKind::Commit : StmtKind::Rollback;
      take();
      acceptWord("WORK");
      // Savepoint rollbacks are rejected; only a plain COMMIT or ROLLBACK with an optional WORK is
      // kept.
      if (peek().isWord("TO")) unsupported(peek(), "ROLLBACK TO");
    } else if (first.isWord("BEGIN") || first.isWord("DECLARE")) {
      stmt->kind = StmtKind::Block;
      stmt->block = parseBlock();
      return stmt;  // the block consumed its own ';'
    } else if (startsSql(first)) {
      stmt->kind = StmtKind::Sql;
      // SELECT INTO targets go into stmt->into; scanSql also checks that a SELECT here has them.
      stmt->sql = scanSql(true, &stmt->into);
    } else if (first.kind == Token::Kind::Bind) {
      stmt->kind = StmtKind::Assign;
      // A host bind on the left makes an assignment; parsePrimary yields a Bind node for it.
      stmt->target = parsePrimary();
      expectSymbol(":=");
      stmt->value = parseExpr();
    } else if (first.kind == Token::Kind::Identifier || first.kind == Token::Kind::QuotedIdentifier) {
      // A dotted name followed by := is an assignment, otherwise a procedure call with or without
      // an argument list: p; and pkg.p(1); are both calls.
      std::vector<std::string> path{takeName()};
      while (acceptSymbol(".")) path.push_back(takeName());
      if (acceptSymbol(":=")) {
        stmt->kind = StmtKind::Assign;
        stmt->target = std::make_unique<Expr>();
        stmt->target->kind = ExprKind::Name;
        stmt->target->at = stmt->at;
        stmt->target->path = std::move(path);
        stmt->value = parseExpr();
      } else {
        stmt->kind = StmtKind::Call;
        stmt->path = std::move(path);
        if (acceptSymbol("(")) stmt->args = parseArguments();
      }
    } else {
      unexpected("statement");
    }
    // Every statement form except a nested block ends here with its own ';'.
    expectSymbol(";");
    return stmt;
  }

  void parseLoopBody(Stmt& stmt) {
    // loopDepth_ is raised only around the body, so EXIT is legal inside it and not after END
    // LOOP.
    ++loopDepth_;
    stmt.body = parseStatements();
    --loopDepth_;
    if (stmt.body.empty()) unexpected("statement");
    expectWord("END");
    expectWord("LOOP");
    // An optional label after END LOOP is skipped.
    if (peek().kind == Token::Kind::Identifier) take();
  }

  bool isCursorName(const std::string& name) const {
    // Searches the scopes of all enclosing blocks, not only the innermost.
    for (const auto& scope : cursorScopes_)
      if (scope.count(name)) return true;
    return false;
  }

  void parseFor(Stmt& stmt) {
    stmt.name = takeName();
    expectWord("IN");
    // An inline query is recognised by '(' followed by SELECT or WITH; the '(' is taken here and
    // scanSql stops at its matching ')', which expectSymbol then consumes.
    if (peek().isSymbol("(") && (peek(1).isWord("SELECT") || peek(1).isWord("WITH"))) {
      stmt.kind = StmtKind::ForCursor;
      take();
      stmt.sql = scanSql(false, nullptr, true);
      expectSymbol(")");
    } else if (peek().kind == Token::Kind::Identifier && isCursorName(peek().text)) {
      stmt.kind = StmtKind::ForCursor;
      stmt.cursor = take().text;
      if (acceptSymbol("(")) stmt.args = parseArguments();
    } else {
      stmt.kind = StmtKind::ForRange;
      stmt.reverse = acceptWord("REVERSE");
      stmt.low = parseExpr();
      expectSymbol("..");
      stmt.high = parseExpr();
    }
    expectWord("LOOP");
    parseLoopBody(stmt);
  }

  // The tokens of a SQL statement up to its ';' (or, inside parentheses, up to the closing one).
  // For SELECT INTO the INTO clause is taken out and its targets parsed.
  SqlText scanSql(bool allowInto, std::vector<ExprPtr>* into = nullptr, bool inParentheses = false) {
    SqlText sql;
    // first and last are token indices; last is left at the ';' or closing ')' for the caller to
    // consume.
    sql.first = i_;
    bool isSelect = peek().isWord("SELECT") || peek().isWord("WITH");
    // depth counts open parentheses, so a ';', ')' or INTO inside a subquery or function call
    // neither ends the statement nor is lifted out.
    int depth = 0;
    while (true) {
      const Token& t = peek();
      if (t.kind == Token::Kind::End) unexpected(inParentheses ? ")" : ";");
      if (depth == 0 && !inParentheses && t.isSymbol(";")) break;
      if (t.isSymbol("(")) {
        ++depth;
      } else if (t.isSymbol(")")) {
        if (depth == 0) {
          if (inParentheses) break;
          unexpected(";");
        }
        --depth;
      } else if (depth == 0 && t.isWord("INTO") && isSelect && sql.intoLast == 0) {
        if (!allowInto || !into) unsupported(t, "SELECT INTO here");
        sql.intoFirst = i_;
        take();
        do {
          into->push_back(parseTarget());
        } while (acceptSymbol(","));
        // intoFirst..intoLast spans the INTO word and all its targets, commas included.
        sql.intoLast = i_;
        continue;
      }
      take();
    }
    sql.last = i_;
    // A SELECT statement in the block body must assign its row somewhere; cursor queries pass
    // allowInto false and skip this check.
    if (allowInto && isSelect && into && into->empty()) {
      const Token& t = p_.tokens[sql.first];
      throw compileError(t.line, t.column, "PLS-00428: an INTO clause is expected in this SELECT statement");
    }
    return sql;
  }

  ExprPtr parseTarget() {
    const Token& t = peek();
    // A target is a host bind or a dotted name; calls and other expressions are not accepted as
    // targets.
    if (t.kind == Token::Kind::Bind) return parsePrimary();
    auto e = std::make_unique<Expr>();
    e->kind = ExprKind::Name;
    e->at = at(t);
    e->path.push_back(takeName());
    while (acceptSymbol(".")) e->path.push_back(takeName());
    return e;
  }

  std::vector<Argument> parseArguments() {
    std::vector<Argument> args;
    // An empty list () gives no arguments.
    if (acceptSymbol(")")) return args;
    do {
      Argument arg;
      // Named notation: an identifier followed by => names the parameter, as in p(x => 1).
      if (peek().kind == Token::Kind::Identifier && peek(1).isSymbol("=>")) {
        arg.name = take().text;
        take();
      }
      arg.value = parseExpr();
      args.push_back(std::move(arg));
    } while (acceptSymbol(","));
    expectSymbol(")");
    return args;
  }

  // --- expressions --------------------------------------------------------------------------------

  ExprPtr node(ExprKind kind, Position position) {
    auto e = std::make_unique<Expr>();
    e->kind = kind;
    e->at = position;
    return e;
  }

  // A two-operand node placed at the left operand's position, used for comparisons and **.
  ExprPtr binary(std::string op, ExprPtr left, ExprPtr right) {
    auto e = node(ExprKind::Binary, left->at);
    e->ops.push_back(std::move(op));
    e->operands.push_back(std::move(left));
    e->operands.push_back(std::move(right));
    return e;
  }

  // Operands joined by the operators of one precedence, as one node: a long sum is no deep tree.
  ExprPtr chain(ExprPtr (Parser::*operand)(), std::initializer_list<std::string_view> operators) {
    auto accept = [&]() -> std::string {
      for (std::string_view op : operators)
        if (peek().isSymbol(op) || peek().isWord(op)) {
          take();
          return std::string(op);
        }
      return {};
    };
    // For example a + b - c becomes one Binary node with operands [a, b, c] and ops [+, -] in
    // written order; with no operator the operand itself is returned.
    ExprPtr first = (this->*operand)();
    std::string op = accept();
    if (op.empty()) return first;
    auto e = node(ExprKind::Binary, first->at);
    e->operands.push_back(std::move(first));
    for (; !op.empty(); op = accept()) {
      e->ops.push_back(op);
      e->operands.push_back((this->*operand)());
    }
    return e;
  }

  ExprPtr parseExpr() {
    // Each expression entered from a statement or an argument counts a level in depth_, as do
    // nested NOT, signs and ** below.
    NestingLevel nesting(depth_);
    return parseOr();
  }

  ExprPtr parseOr() { return chain(&Parser::parseAnd, {"OR"}); }
  ExprPtr parseAnd() { return chain(&Parser::parseNot, {"AND"}); }

  ExprPtr parseNot() {
    if (peek().isWord("NOT")) {
      NestingLevel nesting(depth_);
      auto e = node(ExprKind::Unary, at(take()));
      e->op = "NOT";
      // NOT applies to a whole comparison and may repeat: NOT NOT x nests two Unary nodes.
      e->operands.push_back(parseNot());
      return e;
    }
    return parseComparison();
  }

  ExprPtr parseComparison() {
    // At most one comparison: both sides are additive expressions, so a = b = c fails at the
    // second '='.
    ExprPtr left = parseAdditive();
    const Token& t = peek();
    if (acceptWord("IS")) {
      auto e = node(ExprKind::IsNull, left->at);
      e->negated = acceptWord("NOT");
      expectWord("NULL");
      e->operands.push_back(std::move(left));
      return e;
    }
    bool negated = false;
    // NOT is taken here only when LIKE, BETWEEN or IN follows; a NOT before anything else is left
    // unconsumed.
    if (t.isWord("NOT") && (peek(1).isWord("LIKE") || peek(1).isWord("BETWEEN") || peek(1).isWord("IN"))) {
      take();
      negated = true;
    }
    if (acceptWord("LIKE")) {
      auto e = node(ExprKind::Like, left->at);
      e->negated = negated;
      e->operands.push_back(std::move(left));
      e->operands.push_back(parseAdditive());
      // ESCAPE adds a third operand, so a Like node has two or three operands.
      if (acceptWord("ESCAPE")) e->operands.push_back(parseAdditive());
      return e;
    }
    if (acceptWord("BETWEEN")) {
      auto e = node(ExprKind::Between, left->at);
      e->negated = negated;
      e->operands.push_back(std::move(left));
      e->operands.push_back(parseAdditive());
      // The bounds are additive expressions, so this AND is BETWEEN's own and never a logical AND.
      expectWord("AND");
      e->operands.push_back(parseAdditive());
      return e;
    }
    if (acceptWord("IN")) {
      auto e = node(ExprKind::In, left->at);
      e->negated = negated;
      e->operands.push_back(std::move(left));
      expectSymbol("(");
      do {
        e->operands.push_back(parseAdditive());
      } while (acceptSymbol(","));
      expectSymbol(")");
      return e;
    }
    // The lexer already joins <= and >= into single tokens, so < never matches the start of <=;
    // the three other spellings of not-equal are stored as <>.
    static constexpr std::string_view comparisons[] = {"=", "<>", "!=", "^=", "~=", "<", ">", "<=", ">="};
    for (std::string_view op : comparisons) {
      if (peek().isSymbol(op)) {
        take();
        std::string normalized = (op == "!=" || op == "^=" || op == "~=") ? "<>" : std::string(op);
        return binary(normalized, std::move(left), parseAdditive());
      }
    }
    return left;
  }

  // || shares precedence with + and -, so 'a' || 1 + 2 is one node with its operators in written
  // order.
  ExprPtr parseAdditive() { return chain(&Parser::parseMultiplicative, {"+", "-", "||"}); }
  ExprPtr parseMultiplicative() { return chain(&Parser::parseUnary, {"*", "/"}); }

  ExprPtr parseUnary() {
    // A sign binds looser than **: -2**2 is -(2**2).
    if (peek().isSymbol("-") || peek().isSymbol("+")) {
      NestingLevel nesting(depth_);
      auto e = node(ExprKind::Unary, at(peek()));
      e->op = take().text;
      e->operands.push_back(parseUnary());
      return e;
    }
    ExprPtr base = parsePrimary();
    if (acceptSymbol("**")) {
      NestingLevel nesting(depth_);
      // The right side is parsed by parseUnary, making ** right-associative: 2**3**2 is 2**(3**2).
      return binary("**", std::move(base), parseUnary());
    }
    return base;
  }

  ExprPtr parsePrimary() {
    const Token& t = peek();
    Position position = at(t);
    switch (t.kind) {
      case Token::Kind::Number: {
        auto e = node(ExprKind::Literal, position);
        e->literal = Value(literalNumber(take().text));
        return e;
      }
      case Token::Kind::String: {
        auto e = node(ExprKind::Literal, position);
        std::string text = take().text;
        // '' is NULL in Oracle.
        if (!text.empty()) e->literal = Value(std::move(text));
        return e;
      }
      case Token::Kind::Bind: {
        auto e = node(ExprKind::Bind, position);
        e->path.push_back(take().text);
        return e;
      }
      case Token::Kind::Symbol:
        // Parentheses produce no node of their own; the inner expression is returned as is.
        if (acceptSymbol("(")) {
          ExprPtr inner = parseExpr();
          expectSymbol(")");
          return inner;
        }
        unexpected("expression");
      case Token::Kind::End:
        unexpected("expression");
      default:
        break;
    }
    // NULL is a Literal with no value set.
    if (acceptWord("NULL")) return node(ExprKind::Literal, position);
    if (t.isWord("TRUE") || t.isWord("FALSE")) {
      auto e = node(ExprKind::Literal, position);
      // TRUE and FALSE are held as 1 and 0, with the boolean flag marking them as truth values.
      e->literal = Value(take().text == "TRUE" ? 1 : 0);
      e->boolean = true;
      return e;
    }
    if (acceptWord("CASE")) return parseCase(position);
    // SQL%FOUND and its kin are the only cursor attributes accepted; an attribute on any other
    // name is rejected below.
    if (t.isWord("SQL") && peek(1).isSymbol("%")) {
      take();
      take();
      auto e = node(ExprKind::SqlAttribute, position);
      std::string attribute = takeName();
      if (attribute != "FOUND" && attribute != "NOTFOUND" && attribute != "ROWCOUNT" && attribute != "ISOPEN") {
        throw compileError(position.line, position.column,
                           "PLS-00208: identifier '" + attribute + "' is not a legal cursor attribute");
      }
      e->path.push_back(attribute);
      return e;
    }
    auto e = node(ExprKind::Name, position);
    e->path.push_back(takeName());
    while (acceptSymbol(".")) e->path.push_back(takeName());
    if (peek().isSymbol("%")) unsupported(peek(), "An explicit cursor attribute");
    // A name followed by '(' becomes a function call.
    if (acceptSymbol("(")) {
      e->kind = ExprKind::Call;
      e->args = parseArguments();
    }
    return e;
  }

  ExprPtr parseCase(Position position) {
    auto e = node(ExprKind::Case, position);
    // Operands are laid out as selector, then WHEN/THEN pairs, then ELSE, with null for a missing
    // selector or ELSE: CASE x WHEN 1 THEN 'a' END gives [x, 1, 'a', null].
    e->operands.push_back(peek().isWord("WHEN") ? nullptr : parseExpr());
    if (!peek().isWord("WHEN")) unexpected("WHEN");
    while (acceptWord("WHEN")) {
      e->operands.push_back(parseExpr());
      expectWord("THEN");
      e->operands.push_back(parseExpr());
    }
    e->operands.push_back(acceptWord("ELSE") ? parseExpr() : nullptr);
    expectWord("END");
    return e;
  }

  Program& p_;
  int depth_ = 0;  // levels of expressions and statement lists being read
  // Index of the next token to read.
  std::size_t i_ = 0;
  int loopDepth_ = 0;
  int handlerDepth_ = 0;
  // One set of cursor names for each block being parsed, innermost last.
  std::vector<std::set<std::string>> cursorScopes_;
};

}  // namespace

Program parseProgram(std::string_view text) {
  Program program;
  program.source = std::string(text);
  program.tokens = tokenize(program.source);
  Parser parser(program);
  program.block = parser.parseTop();
  return program;
}

}  // namespace nexor::db::dialect::plsql

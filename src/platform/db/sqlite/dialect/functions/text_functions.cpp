// Character functions, counted in characters rather than bytes; '' results are NULL.

#include <QChar>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "platform/db/error.h"
#include "platform/db/sqlite/dialect/functions/function_call.h"
#include "platform/db/sqlite/dialect/functions/oracle_functions.h"
#include "platform/db/sqlite/dialect/functions/registration.h"
#include "platform/db/sqlite/dialect/functions/utf8.h"

namespace nexor::db::dialect {

namespace {

using CodePoints = std::vector<char32_t>;

CodePoints codePoints(std::string_view text) {
  CodePoints out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) out.push_back(nextCodePoint(text, pos));
  return out;
}

std::string utf8(const CodePoints& cps, std::size_t begin, std::size_t end) {
  std::string out;
  for (std::size_t i = begin; i < end; ++i) appendCodePoint(out, cps[i]);
  return out;
}

bool isAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

enum class Fold { None, Upper, Lower };

char32_t folded(char32_t cp, Fold fold) {
  if (fold == Fold::None || cp > 0x10FFFF) return cp;
  return fold == Fold::Upper ? QChar::toUpper(cp) : QChar::toLower(cp);
}

// TRANSLATE's rule: a character found in `source` becomes the one at the same place in `target`,
// or goes when `target` is shorter.
void translateInto(CodePoints& text, const CodePoints& source, const CodePoints& target) {
  std::size_t kept = 0;
  for (char32_t c : text) {
    const auto at = std::find(source.begin(), source.end(), c);
    if (at == source.end())
      text[kept++] = c;
    else if (const auto i = static_cast<std::size_t>(at - source.begin()); i < target.size())
      text[kept++] = target[i];
  }
  text.resize(kept);
}

void concat(FunctionCall& call) {
  std::string out;
  for (int i = 0; i < call.argumentCount(); ++i) {
    if (call.isNull(i)) continue;
    if (call.isNumeric(i))
      out += *call.text(i);
    else
      out += call.bytes(i);
  }
  call.resultText(out);
}

// LIKE on characters, case-sensitive: '_' is one character, '%' any run of them. A pattern is
// compiled once per statement run: SQLite keeps it with the pattern argument (a literal or a
// bound value) for every row.
class LikePattern {
 public:
  // Raises ORA-01424 for an escape character not followed by '%', '_' or itself.
  LikePattern(std::string_view pattern, std::optional<char32_t> escape) : escape_(escape) {
    CodePoints cps = codePoints(pattern);
    for (std::size_t i = 0; i < cps.size(); ++i) {
      char32_t c = cps[i];
      if (escape && c == *escape) {
        if (i + 1 >= cps.size() || (cps[i + 1] != '%' && cps[i + 1] != '_' && cps[i + 1] != *escape))
          throw Error::oracle(1424, "missing or illegal character following the escape character");
        items_.push_back({Item::Literal, cps[++i]});
      } else if (c == '%') {
        if (items_.empty() || items_.back().kind != Item::Any) items_.push_back({Item::Any});
      } else if (c == '_') {
        items_.push_back({Item::One});
      } else {
        items_.push_back({Item::Literal, c});
      }
    }
  }

  const std::optional<char32_t>& escape() const { return escape_; }

  // ASCII text is matched byte by byte; other text is decoded into a buffer kept between rows.
  // `fold`: the value is matched as UPPER (or LOWER) gives it, each character changed as it is read.
  bool matches(std::string_view value, Fold fold) const {
    if (isAscii(value)) {
      const auto* bytes = reinterpret_cast<const unsigned char*>(value.data());
      switch (fold) {
        case Fold::Upper:
          return matches<Fold::Upper>(bytes, value.size());
        case Fold::Lower:
          return matches<Fold::Lower>(bytes, value.size());
        case Fold::None:
          break;
      }
      return matches<Fold::None>(bytes, value.size());
    }
    thread_local CodePoints decoded;
    decoded.clear();
    for (std::size_t pos = 0; pos < value.size();) decoded.push_back(folded(nextCodePoint(value, pos), fold));
    return matchesDecoded(decoded);
  }

  bool matchesDecoded(const CodePoints& value) const { return matches<Fold::None>(value.data(), value.size()); }

 private:
  struct Item {
    enum Kind { Literal, One, Any } kind;
    char32_t cp = 0;
  };

  template <Fold F, typename Char>
  bool matches(const Char* value, std::size_t size) const {
    auto at = [&](std::size_t v) -> char32_t {
      const char32_t c = value[v];
      if constexpr (F == Fold::Upper) return c >= 'a' && c <= 'z' ? c ^ 0x20 : c;
      if constexpr (F == Fold::Lower) return c >= 'A' && c <= 'Z' ? c ^ 0x20 : c;
      return c;
    };
    std::size_t p = 0, v = 0, starP = std::string::npos, starV = 0;
    while (v < size) {
      if (p < items_.size() &&
          (items_[p].kind == Item::One || (items_[p].kind == Item::Literal && items_[p].cp == at(v)))) {
        ++p;
        ++v;
      } else if (p < items_.size() && items_[p].kind == Item::Any) {
        starP = p++;
        starV = v;
      } else if (starP != std::string::npos) {
        p = starP + 1;
        v = ++starV;
      } else {
        return false;
      }
    }
    while (p < items_.size() && items_[p].kind == Item::Any) ++p;
    return p == items_.size();
  }

  std::vector<Item> items_;
  std::optional<char32_t> escape_;
};

// A text argument as it stands, or a number as TO_CHAR writes it (kept in `converted`).
std::optional<std::string_view> textView(FunctionCall& call, int i, std::string& converted) {
  if (call.isNull(i)) return std::nullopt;
  if (call.isText(i)) return call.bytes(i);
  converted = *call.text(i);
  return converted;
}

// The escape character argument, when the call has one: false for NULL; ORA-01425 unless it is
// one character.
bool likeEscape(FunctionCall& call, int escapeArg, std::optional<char32_t>& escape) {
  if (call.argumentCount() <= escapeArg) return true;
  std::string converted;
  auto e = textView(call, escapeArg, converted);
  if (!e) return false;
  std::size_t pos = 0;
  const char32_t cp = e->empty() ? 0 : nextCodePoint(*e, pos);
  if (e->empty() || pos != e->size())
    throw Error::oracle(1425, "escape character must be character string of length 1");
  escape = cp;
  return true;
}

// The pattern compiled once per statement run: SQLite keeps it with the pattern argument unless
// that changes between rows. `keep()` hands a fresh one over once the row is decided.
class CompiledLike {
 public:
  CompiledLike(FunctionCall& call, int patternArg, std::string_view pattern, const std::optional<char32_t>& escape)
      : context_(call.context()), patternArg_(patternArg) {
    kept_ = static_cast<const LikePattern*>(sqlite3_get_auxdata(context_, patternArg));
    if (!kept_ || kept_->escape() != escape) {
      fresh_ = std::make_unique<LikePattern>(pattern, escape);
      kept_ = fresh_.get();
    }
  }
  const LikePattern& operator*() const { return *kept_; }
  const LikePattern* operator->() const { return kept_; }
  void keep() {
    if (fresh_)
      sqlite3_set_auxdata(context_, patternArg_, fresh_.release(),
                          [](void* p) { delete static_cast<LikePattern*>(p); });
  }

 private:
  sqlite3_context* context_;
  int patternArg_;
  const LikePattern* kept_ = nullptr;
  std::unique_ptr<LikePattern> fresh_;
};

void like(FunctionCall& call, int valueArg, int patternArg, Fold fold = Fold::None) {
  std::optional<char32_t> escape;
  if (!likeEscape(call, 2, escape)) return call.resultNull();
  std::string convertedValue, convertedPattern;
  auto value = textView(call, valueArg, convertedValue);
  auto pattern = textView(call, patternArg, convertedPattern);
  if (!value || !pattern) return call.resultNull();
  CompiledLike compiled(call, patternArg, *pattern, escape);
  sqlite3_result_int(call.context(), compiled->matches(*value, fold) ? 1 : 0);
  compiled.keep();
}

void oraLike(FunctionCall& call) { like(call, 0, 1); }
// UPPER(value) LIKE pattern in one call: no upper-case copy of every value for LIKE to read again.
void oraLikeUpper(FunctionCall& call) { like(call, 0, 1, Fold::Upper); }

// TRANSLATE(UPPER(value), source, target) LIKE pattern (LOWER for fold 'L') in one call, the
// lookups' accent-blind search: ASCII text with an all-accented source is matched as it is read.
// Arguments: value, pattern, fold, source, target[, escape].
void oraLikeFolded(FunctionCall& call) {
  std::optional<char32_t> escape;
  if (!likeEscape(call, 5, escape)) return call.resultNull();
  std::string convertedValue, convertedPattern, convertedSource, convertedTarget, convertedFold;
  auto value = textView(call, 0, convertedValue);
  auto pattern = textView(call, 1, convertedPattern);
  auto foldName = textView(call, 2, convertedFold);
  auto source = textView(call, 3, convertedSource);
  auto target = textView(call, 4, convertedTarget);
  // TRANSLATE gives NULL for '' and for any NULL argument.
  if (!value || !pattern || !foldName || !source || !target || value->empty()) return call.resultNull();
  const Fold fold = *foldName == "L" ? Fold::Lower : Fold::Upper;
  CompiledLike compiled(call, 1, *pattern, escape);
  bool matched = false;
  if (isAscii(*value) &&
      std::none_of(source->begin(), source->end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    matched = compiled->matches(*value, fold);
  } else {
    thread_local CodePoints text;
    text.clear();
    for (std::size_t pos = 0; pos < value->size();) text.push_back(folded(nextCodePoint(*value, pos), fold));
    translateInto(text, codePoints(*source), codePoints(*target));
    if (text.empty()) return call.resultNull();
    matched = compiled->matchesDecoded(text);
  }
  sqlite3_result_int(call.context(), matched ? 1 : 0);
  compiled.keep();
}

// SQLite calls like(pattern, value[, escape]) for "value LIKE pattern".
void sqliteLike(FunctionCall& call) { like(call, 1, 0); }

// ASCII text changes case byte by byte, in a buffer kept between rows; text that is already in the
// case asked for is handed back as it came.
template <bool Upper>
void changeCase(FunctionCall& call) {
  std::string converted;
  auto text = textView(call, 0, converted);
  if (!text) return call.resultNull();
  thread_local std::string out;
  out.clear();
  const bool ascii = isAscii(*text);
  if (ascii) {
    auto changes = [](char c) { return Upper ? (c >= 'a' && c <= 'z') : (c >= 'A' && c <= 'Z'); };
    if (call.isText(0) && std::none_of(text->begin(), text->end(), changes)) return call.resultValue(call.raw(0));
    out.assign(*text);
    for (char& c : out)
      if (changes(c)) c = static_cast<char>(c ^ 0x20);
    return call.resultText(out);
  }
  out.reserve(text->size());
  for (std::size_t pos = 0; pos < text->size();) {
    char32_t cp = nextCodePoint(*text, pos);
    if (cp <= 0x10FFFF) cp = Upper ? QChar::toUpper(cp) : QChar::toLower(cp);
    appendCodePoint(out, cp);
  }
  call.resultText(out);
}

// Both arguments are evaluated by SQLite before the call, as Oracle's NVL evaluates both.
void nvl(FunctionCall& call) { call.resultValue(call.raw(call.isNull(0) ? 1 : 0)); }

void substr(FunctionCall& call) {
  auto text = call.text(0);
  auto position = call.integer(1);
  std::optional<std::int64_t> length = call.argumentCount() > 2 ? call.integer(2) : std::int64_t{-1};
  if (!text || !position || !length) return call.resultNull();
  auto offsets = characterOffsets(*text);
  const auto count = static_cast<std::int64_t>(offsets.size()) - 1;
  std::int64_t start = *position == 0 ? 1 : *position > 0 ? *position : count + *position + 1;
  if (start < 1 || start > count) return call.resultNull();
  std::int64_t take = call.argumentCount() > 2 ? *length : count;
  if (take < 1) return call.resultNull();
  std::int64_t end = take > count - start + 1 ? count : start - 1 + take;
  call.resultText(std::string_view(*text).substr(offsets[start - 1], offsets[end] - offsets[start - 1]));
}

void instr(FunctionCall& call) {
  auto text = call.text(0);
  auto search = call.text(1);
  std::optional<std::int64_t> position = call.argumentCount() > 2 ? call.integer(2) : std::int64_t{1};
  std::optional<std::int64_t> occurrence = call.argumentCount() > 3 ? call.integer(3) : std::int64_t{1};
  if (!text || !search || !position || !occurrence) return call.resultNull();
  if (*occurrence < 1) throw Error::oracle(1428, "argument '" + std::to_string(*occurrence) + "' is out of range");
  if (*position == 0) return sqlite3_result_int(call.context(), 0);
  CodePoints hay = codePoints(*text), needle = codePoints(*search);
  const auto n = static_cast<std::int64_t>(hay.size()), m = static_cast<std::int64_t>(needle.size());
  auto matchesAt = [&](std::int64_t k) {
    for (std::int64_t j = 0; j < m; ++j)
      if (hay[k + j] != needle[j]) return false;
    return true;
  };
  std::int64_t found = 0;
  if (*position > 0) {
    for (std::int64_t k = *position - 1; k + m <= n; ++k)
      if (matchesAt(k) && ++found == *occurrence) return sqlite3_result_int64(call.context(), k + 1);
  } else {
    // A negative position counts from the end and searches backwards.
    for (std::int64_t k = std::min(n + *position, n - m); k >= 0; --k)
      if (matchesAt(k) && ++found == *occurrence) return sqlite3_result_int64(call.context(), k + 1);
  }
  sqlite3_result_int(call.context(), 0);
}

void length(FunctionCall& call) {
  auto text = call.text(0);
  if (!text) return call.resultNull();
  sqlite3_result_int64(call.context(), static_cast<sqlite3_int64>(characterCount(*text)));
}

enum class Side { Both, Left, Right };

template <Side S>
void trimSet(FunctionCall& call) {
  auto text = call.text(0);
  std::optional<std::string> set = call.argumentCount() > 1 ? call.text(1) : std::string(" ");
  if (!text || !set) return call.resultNull();
  CodePoints cps = codePoints(*text), trimmed = codePoints(*set);
  auto inSet = [&](char32_t c) { return std::find(trimmed.begin(), trimmed.end(), c) != trimmed.end(); };
  std::size_t begin = 0, end = cps.size();
  if (S != Side::Right)
    while (begin < end && inSet(cps[begin])) ++begin;
  if (S != Side::Left)
    while (end > begin && inSet(cps[end - 1])) --end;
  call.resultText(utf8(cps, begin, end));
}

// A NULL or empty search leaves the text; a missing or NULL replacement removes the matches.
void replace(FunctionCall& call) {
  auto text = call.text(0);
  if (!text) return call.resultNull();
  auto search = call.text(1);
  if (!search) return call.resultText(*text);
  std::string replacement = call.argumentCount() > 2 ? call.text(2).value_or("") : "";
  std::string out;
  std::size_t from = 0;
  for (std::size_t at; (at = text->find(*search, from)) != std::string::npos; from = at + search->size())
    out.append(*text, from, at - from).append(replacement);
  out.append(*text, from);
  call.resultText(out);
}

// Each character of the text found in `from` becomes the one at the same place in `to`, or goes
// when `to` is shorter; any NULL argument gives NULL, as Oracle has it.
void translate(FunctionCall& call) {
  auto text = call.text(0);
  auto from = call.text(1);
  auto to = call.text(2);
  if (!text || !from || !to) return call.resultNull();
  // An ASCII text holding no byte of `from` stays as it is: the usual case of an accent-free
  // text through the lookups' accent folding, run on every row they search.
  if (text->find_first_of(*from) == std::string::npos && isAscii(*text))
    return text->empty() ? call.resultNull() : call.resultText(*text);
  CodePoints out = codePoints(*text);
  translateInto(out, codePoints(*from), codePoints(*to));
  if (out.empty()) return call.resultNull();
  call.resultText(utf8(out, 0, out.size()));
}

// The character with this code (the database character set being Unicode).
void chr(FunctionCall& call) {
  auto code = call.integer(0);
  if (!code) return call.resultNull();
  if (*code < 0 || *code > 0x10FFFF || (*code >= 0xD800 && *code <= 0xDFFF))
    throw Error::oracle(1428, "argument '" + std::to_string(*code) + "' is out of range");
  std::string out;
  appendCodePoint(out, static_cast<char32_t>(*code));
  call.resultText(out);
}

template <bool Left>
void pad(FunctionCall& call) {
  auto text = call.text(0);
  auto width = call.integer(1);
  std::optional<std::string> filler = call.argumentCount() > 2 ? call.text(2) : std::string(" ");
  if (!text || !width || !filler || *width < 1) return call.resultNull();
  sqlite3* db = sqlite3_context_db_handle(call.context());
  if (*width > sqlite3_limit(db, SQLITE_LIMIT_LENGTH, -1) / 4) return sqlite3_result_error_toobig(call.context());
  CodePoints cps = codePoints(*text);
  const auto n = static_cast<std::size_t>(*width);
  if (cps.size() >= n) return call.resultText(utf8(cps, 0, n));
  CodePoints fill = codePoints(*filler);
  CodePoints padding;
  for (std::size_t i = 0; padding.size() < n - cps.size(); ++i) padding.push_back(fill[i % fill.size()]);
  std::string body = utf8(cps, 0, cps.size()), extra = utf8(padding, 0, padding.size());
  call.resultText(Left ? extra + body : body + extra);
}

}  // namespace

void registerCaseAndLikeFunctions(sqlite3* db, const SessionState* session) {
  defineFunction(db, "like", 2, Purity::Deterministic, sqliteEntry<sqliteLike>, session);
  defineFunction(db, "like", 3, Purity::Raising, sqliteEntry<sqliteLike>, session);
  defineFunction(db, "upper", 1, Purity::Deterministic, sqliteEntry<changeCase<true>>, session);
  defineFunction(db, "lower", 1, Purity::Deterministic, sqliteEntry<changeCase<false>>, session);
}

void registerTextFunctions(sqlite3* db, const SessionState* session) {
  defineFunction(db, "ora_concat", -1, Purity::Deterministic, sqliteEntry<concat>, session);
  defineFunction(db, "ora_like", 2, Purity::Deterministic, sqliteEntry<oraLike>, session);
  defineFunction(db, "ora_like", 3, Purity::Raising, sqliteEntry<oraLike>, session);
  defineFunction(db, "ora_like_upper", 2, Purity::Deterministic, sqliteEntry<oraLikeUpper>, session);
  defineFunction(db, "ora_like_upper", 3, Purity::Raising, sqliteEntry<oraLikeUpper>, session);
  defineFunction(db, "ora_like_folded", 5, Purity::Deterministic, sqliteEntry<oraLikeFolded>, session);
  defineFunction(db, "ora_like_folded", 6, Purity::Raising, sqliteEntry<oraLikeFolded>, session);
  registerCaseAndLikeFunctions(db, session);
  defineFunction(db, "ora_upper", 1, Purity::Deterministic, sqliteEntry<changeCase<true>>, session);
  defineFunction(db, "ora_lower", 1, Purity::Deterministic, sqliteEntry<changeCase<false>>, session);
  defineFunction(db, "ora_nvl", 2, Purity::Deterministic, sqliteEntry<nvl>, session);
  for (int argc : {2, 3}) defineFunction(db, "ora_substr", argc, Purity::Raising, sqliteEntry<substr>, session);
  for (int argc : {2, 3, 4}) defineFunction(db, "ora_instr", argc, Purity::Raising, sqliteEntry<instr>, session);
  defineFunction(db, "ora_length", 1, Purity::Deterministic, sqliteEntry<length>, session);
  defineFunction(db, "ora_trim", 1, Purity::Deterministic, sqliteEntry<trimSet<Side::Both>>, session);
  for (int argc : {1, 2}) {
    defineFunction(db, "ora_ltrim", argc, Purity::Deterministic, sqliteEntry<trimSet<Side::Left>>, session);
    defineFunction(db, "ora_rtrim", argc, Purity::Deterministic, sqliteEntry<trimSet<Side::Right>>, session);
  }
  for (int argc : {2, 3}) defineFunction(db, "ora_replace", argc, Purity::Deterministic, sqliteEntry<replace>, session);
  defineFunction(db, "ora_translate", 3, Purity::Deterministic, sqliteEntry<translate>, session);
  defineFunction(db, "ora_chr", 1, Purity::Raising, sqliteEntry<chr>, session);
  for (int argc : {2, 3}) {
    defineFunction(db, "ora_lpad", argc, Purity::Raising, sqliteEntry<pad<true>>, session);
    defineFunction(db, "ora_rpad", argc, Purity::Raising, sqliteEntry<pad<false>>, session);
  }
}

}  // namespace nexor::db::dialect

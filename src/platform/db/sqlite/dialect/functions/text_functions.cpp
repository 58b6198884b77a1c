// Character functions, counted in characters rather than bytes; '' results are NULL.

#include <QChar>
#include <algorithm>
#include <optional>
#include <vector>

#include "platform/db/error.h"
#include "platform/db/sqlite/dialect/functions/function_call.h"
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

// LIKE on characters, case-sensitive: '_' is one character, '%' any run of them.
struct PatternItem {
  enum Kind { Literal, One, Any } kind;
  char32_t cp = 0;
};

std::vector<PatternItem> compilePattern(std::string_view pattern, std::optional<char32_t> escape) {
  std::vector<PatternItem> items;
  CodePoints cps = codePoints(pattern);
  for (std::size_t i = 0; i < cps.size(); ++i) {
    char32_t c = cps[i];
    if (escape && c == *escape) {
      if (i + 1 >= cps.size() || (cps[i + 1] != '%' && cps[i + 1] != '_' && cps[i + 1] != *escape))
        throw Error::oracle(1424, "missing or illegal character following the escape character");
      items.push_back({PatternItem::Literal, cps[++i]});
    } else if (c == '%') {
      if (items.empty() || items.back().kind != PatternItem::Any) items.push_back({PatternItem::Any});
    } else if (c == '_') {
      items.push_back({PatternItem::One});
    } else {
      items.push_back({PatternItem::Literal, c});
    }
  }
  return items;
}

bool likeMatches(const CodePoints& value, const std::vector<PatternItem>& pattern) {
  std::size_t p = 0, v = 0, starP = std::string::npos, starV = 0;
  while (v < value.size()) {
    if (p < pattern.size() && (pattern[p].kind == PatternItem::One ||
                               (pattern[p].kind == PatternItem::Literal && pattern[p].cp == value[v]))) {
      ++p;
      ++v;
    } else if (p < pattern.size() && pattern[p].kind == PatternItem::Any) {
      starP = p++;
      starV = v;
    } else if (starP != std::string::npos) {
      p = starP + 1;
      v = ++starV;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p].kind == PatternItem::Any) ++p;
  return p == pattern.size();
}

void like(FunctionCall& call, int valueArg, int patternArg) {
  auto value = call.text(valueArg);
  auto pattern = call.text(patternArg);
  std::optional<char32_t> escape;
  if (call.argumentCount() == 3) {
    auto e = call.text(2);
    if (!e) return call.resultNull();
    CodePoints cps = codePoints(*e);
    if (cps.size() != 1) throw Error::oracle(1425, "escape character must be character string of length 1");
    escape = cps[0];
  }
  if (!value || !pattern) return call.resultNull();
  sqlite3_result_int(call.context(), likeMatches(codePoints(*value), compilePattern(*pattern, escape)) ? 1 : 0);
}

void oraLike(FunctionCall& call) { like(call, 0, 1); }
// SQLite calls like(pattern, value[, escape]) for "value LIKE pattern".
void sqliteLike(FunctionCall& call) { like(call, 1, 0); }

template <bool Upper>
void changeCase(FunctionCall& call) {
  auto text = call.text(0);
  if (!text) return call.resultNull();
  std::string out;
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

void registerTextFunctions(sqlite3* db, const SessionState* session) {
  defineFunction(db, "ora_concat", -1, Purity::Deterministic, sqliteEntry<concat>, session);
  defineFunction(db, "ora_like", 2, Purity::Deterministic, sqliteEntry<oraLike>, session);
  defineFunction(db, "ora_like", 3, Purity::Raising, sqliteEntry<oraLike>, session);
  defineFunction(db, "like", 2, Purity::Deterministic, sqliteEntry<sqliteLike>, session);
  defineFunction(db, "like", 3, Purity::Raising, sqliteEntry<sqliteLike>, session);
  for (const char* name : {"ora_upper", "upper"})
    defineFunction(db, name, 1, Purity::Deterministic, sqliteEntry<changeCase<true>>, session);
  for (const char* name : {"ora_lower", "lower"})
    defineFunction(db, name, 1, Purity::Deterministic, sqliteEntry<changeCase<false>>, session);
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
  defineFunction(db, "ora_chr", 1, Purity::Raising, sqliteEntry<chr>, session);
  for (int argc : {2, 3}) {
    defineFunction(db, "ora_lpad", argc, Purity::Raising, sqliteEntry<pad<true>>, session);
    defineFunction(db, "ora_rpad", argc, Purity::Raising, sqliteEntry<pad<false>>, session);
  }
}

}  // namespace nexor::db::dialect

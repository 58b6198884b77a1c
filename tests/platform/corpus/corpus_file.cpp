/*
 * Parses the corpus text files into a Corpus and renders engine values in the text form the
 * expected rows use. readCorpus reads the lines, drops a trailing carriage return from each and
 * hands them to parseCorpus, which walks them one entry at a time: "screen" sets the screen for
 * the cases that follow, "case" opens a Case, "sql" and "client" append Steps, and every other
 * entry attaches to the last step of the last case. Errors go through fail with the line number,
 * and readCorpus puts the file name in front. readCorpusFolder merges several files into one
 * Corpus.
 */
#include "corpus_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/db/datetime.h"

namespace corpus {

using nexor::db::Bind;
using nexor::db::FieldType;
using nexor::db::Value;

namespace {

// Blanks here are space, tab and carriage return; a line of blanks only gives "".
std::string trim(const std::string& s) {
  std::size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  std::size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// The first word of a line and the rest after one run of blanks.
std::pair<std::string, std::string> split(const std::string& line) {
  std::string t = trim(line);
  std::size_t space = t.find_first_of(" \t");
  if (space == std::string::npos) return {t, ""};
  // The rest is trimmed, so "bind   :P NUMBER 5" gives {"bind", ":P NUMBER 5"} however many blanks
  // follow the word.
  return {t.substr(0, space), trim(t.substr(space))};
}

[[noreturn]] void fail(int line, const std::string& what) {
  throw std::runtime_error("corpus line " + std::to_string(line) + ": " + what);
}

// Bind type names: NUMBER binds as Float and INTEGER as Integer, so the two differ in what the
// engine receives.
FieldType parseType(const std::string& name, int line) {
  if (name == "TEXT") return FieldType::Text;
  if (name == "NUMBER") return FieldType::Float;
  if (name == "INTEGER") return FieldType::Integer;
  if (name == "DATE") return FieldType::DateTime;
  if (name == "BLOB") return FieldType::Blob;
  fail(line, "unknown bind type " + name);
}

// "<null>" is checked before quotes are stripped, so "'<null>'" gives the text "<null>", not NULL.
// A number must use the whole text: "5x" fails because from_chars stops before the x.
Value parseValue(FieldType type, std::string text, int line) {
  if (text == "<null>") return Value();
  // Quotes keep blanks at the ends, and '' is the empty text.
  if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'') text = text.substr(1, text.size() - 2);
  switch (type) {
    case FieldType::Float: {
      double d = 0;
      auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
      if (ec != std::errc() || p != text.data() + text.size()) fail(line, "bad number " + text);
      return Value(d);
    }
    case FieldType::Integer: {
      long long i = 0;
      auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), i);
      if (ec != std::errc() || p != text.data() + text.size()) fail(line, "bad integer " + text);
      return Value(i);
    }
    case FieldType::DateTime: {
      auto d = nexor::db::parseDateTime(text);
      if (!d) fail(line, "bad date " + text);
      return Value(*d);
    }
    case FieldType::Blob:
      return Value(nexor::db::Blob(text.begin(), text.end()));
    // TEXT, the only type left, keeps the text as it stands after unquoting.
    default:
      return Value(text);
  }
}

// rfind takes the last colon, so a name may hold one. "VALOR:NUMBER(10)" gives name VALOR, type
// NUMBER, size 10; without parentheses size stays -1. INTEGER, accepted as a bind type, is refused
// here.
ExpectedColumn parseColumn(const std::string& text, int line) {
  std::size_t colon = text.rfind(':');
  if (colon == std::string::npos) fail(line, "column without type: " + text);
  ExpectedColumn c;
  c.name = text.substr(0, colon);
  std::string type = text.substr(colon + 1);
  std::size_t paren = type.find('(');
  if (paren != std::string::npos) {
    c.size = std::stoi(type.substr(paren + 1));
    type = type.substr(0, paren);
  }
  if (type != "NUMBER" && type != "TEXT" && type != "DATE" && type != "BLOB") fail(line, "bad column type " + type);
  c.type = type;
  return c;
}

}  // namespace

namespace {

// Declared ahead so readCorpus can call it; it is defined after readCorpusFolder.
Corpus parseCorpus(const std::vector<std::string>& lines);

}  // namespace

Corpus readCorpus(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) {
    // Lines with CRLF endings would otherwise keep a carriage return that breaks the "end" and row
    // comparisons.
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  const std::string file = std::filesystem::path(path).filename().string();
  Corpus corpus;
  try {
    corpus = parseCorpus(lines);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(file + ": " + e.what());
  }
  // The file name is stamped after parsing, since parseCorpus sees only lines.
  for (Case& c : corpus.cases) {
    c.file = file;
    for (Step& step : c.steps) step.file = file;
  }
  return corpus;
}

Corpus readCorpusFolder(const std::string& folder) {
  // corpus.txt comes first and the rest in sorted name order; the fixtures run in this order, so a
  // later file's statements may rely on rows an earlier one wrote.
  Corpus all = readCorpus(folder + "/corpus.txt");
  std::vector<std::filesystem::path> others;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".txt" && entry.path().filename() != "corpus.txt") others.push_back(entry.path());
  std::sort(others.begin(), others.end());
  for (const auto& path : others) {
    Corpus part = readCorpus(path.string());
    all.fixture.insert(all.fixture.end(), part.fixture.begin(), part.fixture.end());
    all.cases.insert(all.cases.end(), part.cases.begin(), part.cases.end());
  }
  return all;
}

namespace {

// Only the current screen and the index i carry state between lines; cases and steps are appended
// and never reordered.
Corpus parseCorpus(const std::vector<std::string>& lines) {
  Corpus corpus;
  std::string screen;
  std::size_t i = 0;
  // Lines up to the next one that reads "end", kept as written.
  auto block = [&](int start) {
    std::vector<std::string> out;
    for (++i; i < lines.size(); ++i) {
      if (trim(lines[i]) == "end") return out;
      out.push_back(lines[i]);
    }
    fail(start, "no end");
  };
  auto currentStep = [&](int line) -> Step& {
    // A result entry with a case open but no sql or client step in it fails, even when earlier
    // cases have steps.
    if (corpus.cases.empty() || corpus.cases.back().steps.empty()) fail(line, "no statement yet");
    return corpus.cases.back().steps.back();
  };

  for (; i < lines.size(); ++i) {
    // Line numbers are 1-based, matching an editor's count.
    const int line = static_cast<int>(i) + 1;
    std::string t = trim(lines[i]);
    if (t.empty() || t[0] == '#') continue;
    auto [word, rest] = split(t);
    if (word == "fixture") {
      for (const std::string& s : block(line)) {
        std::string stmt = trim(s);
        if (stmt.empty() || stmt[0] == '#') continue;
        // Only one trailing semicolon is dropped; the statements are run one at a time.
        if (stmt.back() == ';') stmt.pop_back();
        corpus.fixture.push_back(stmt);
      }
    } else if (word == "screen") {
      // The screen stays in force for every following case until the next screen line.
      screen = rest;
    } else if (word == "case") {
      if (screen.empty()) fail(line, "case outside a screen");
      // Aggregate order is screen, name, steps, file, line, notOnServer; file is filled in later
      // by readCorpus.
      corpus.cases.push_back(Case{screen, rest, {}, {}, line, {}});
    } else if (word == "sqliteonly") {
      if (corpus.cases.empty() || rest.empty()) fail(line, "sqliteonly needs a case and its reason");
      corpus.cases.back().notOnServer = rest;
    } else if (word == "client") {
      if (corpus.cases.empty()) fail(line, "client action outside a case");
      if (rest != "start" && rest != "commit" && rest != "rollback") fail(line, "bad client action " + rest);
      Step step;
      step.line = line;
      step.clientAction = rest;
      corpus.cases.back().steps.push_back(step);
    } else if (word == "sql") {
      if (corpus.cases.empty()) fail(line, "statement outside a case");
      Step step;
      step.line = line;
      if (rest.empty()) {
        std::string text;
        // Block lines join with newlines and are not trimmed, so indentation inside the SQL
        // survives.
        for (const std::string& s : block(line)) text += (text.empty() ? "" : "\n") + s;
        step.sql = text;
      } else {
        step.sql = rest;
      }
      corpus.cases.back().steps.push_back(step);
    } else if (word == "bind") {
      // "bind P TEXT 'a b'" gives name P, type TEXT and value 'a b', which parseValue unquotes to
      // "a b"; unquoted end blanks are lost to trim.
      auto [name, after] = split(rest);
      auto [type, value] = split(after);
      FieldType ft = parseType(type, line);
      currentStep(line).binds.push_back(Bind{name, parseValue(ft, value, line), ft});
    } else if (word == "columns") {
      // Names with blanks are written in double quotes: "Razão Social":TEXT(100).
      std::vector<ExpectedColumn> cols;
      std::string word;
      bool quoted = false;
      // The appended blank flushes the last word: "ID:NUMBER "Razão Social":TEXT(100)" yields two
      // columns, the second named Razão Social.
      for (char ch : rest + " ") {
        if (ch == '"') {
          quoted = !quoted;
        } else if ((ch == ' ' || ch == '\t') && !quoted) {
          if (!word.empty()) cols.push_back(parseColumn(word, line));
          word.clear();
        } else {
          word += ch;
        }
      }
      currentStep(line).columns = cols;
    } else if (word == "rows") {
      Step& step = currentStep(line);
      std::vector<std::string> rows;
      for (const std::string& r : block(line)) {
        std::string row = trim(r);
        if (!row.empty() && row[0] != '#') rows.push_back(row);
      }
      step.rows = rows;
    } else if (word == "norows") {
      // An empty list is kept apart from no rows entry at all: it expects no rows rather than
      // leaving rows unchecked.
      currentStep(line).rows = std::vector<std::string>{};
    } else if (word == "affected") {
      currentStep(line).affected = std::stoll(rest);
    } else if (word == "error") {
      // "error 42 Pedido" gives code 42 and the message prefix "Pedido".
      auto [code, text] = split(rest);
      Step& step = currentStep(line);
      step.errorCode = std::stoi(code);
      step.errorText = text;
    } else if (word == "notrace") {
      // notrace and out entries accumulate, so a step may list several of each.
      currentStep(line).notInTrace.push_back(rest);
    } else if (word == "out") {
      auto [name, value] = split(rest);
      currentStep(line).outputs.emplace_back(name, value);
    } else {
      fail(line, "unknown entry " + word);
    }
  }
  return corpus;
}

}  // namespace

// Only a space at either end triggers quoting, not a tab; numbers fall to toText.
std::string renderValue(const Value& value) {
  switch (value.type()) {
    case nexor::db::ValueType::Null:
      return "<null>";
    case nexor::db::ValueType::Text: {
      // Quotes show blanks at the ends, which a row line of the corpus file would lose.
      const std::string& s = *value.textIf();
      if (s.empty() || s.front() == ' ' || s.back() == ' ') return "'" + s + "'";
      return s;
    }
    case nexor::db::ValueType::DateTime:
      return nexor::db::formatDateTime(value.toDateTime());
    case nexor::db::ValueType::Blob: {
      const auto& b = value.toBlob();
      return "blob:" + std::string(b.begin(), b.end());
    }
    default:
      return value.toText();
  }
}

// Cells join with " | "; an empty row renders as "".
std::string renderRow(const std::vector<Value>& row) {
  std::string out;
  for (std::size_t i = 0; i < row.size(); ++i) out += (i ? " | " : "") + renderValue(row[i]);
  return out;
}

// Integer and Float both map to NUMBER, the names parseColumn accepts.
std::string typeName(FieldType type) {
  switch (type) {
    case FieldType::Integer:
    case FieldType::Float:
      return "NUMBER";
    case FieldType::Text:
      return "TEXT";
    case FieldType::DateTime:
      return "DATE";
    case FieldType::Blob:
      return "BLOB";
    default:
      return "UNKNOWN";
  }
}

}  // namespace corpus

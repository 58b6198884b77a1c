#pragma once
// Finds the parameter markers of a statement: `:NAME` (case-insensitive, repeatable) and `:1`.
// Quoted text, quoted names and comments are skipped, so "HH24:mi:ss" and 'SR:' stay text;
// outside them `::` is a literal colon (a block's "V_ERRO ::= ..." reads ":=").

#include <string>
#include <string_view>
#include <vector>

namespace nexor::db {

struct ParamMarker {
  std::size_t offset = 0;  // of the colon in the original text
  std::size_t length = 0;  // of the whole marker, colon included
  std::string name;        // upper case, without the colon
};

struct ScannedSql {
  std::vector<ParamMarker> markers;  // in order of appearance, repeats included
  std::vector<std::string> names;    // distinct names in order of first appearance
};

ScannedSql scanParams(std::string_view sql);

// Replaces each marker with "?N" (or "$N" with that `prefix`), N being the 1-based position of its
// name in `names`, and each `::` with ':'. What it gives is what an engine with positional
// parameters expects.
std::string substituteParams(std::string_view sql, const ScannedSql& scanned, char prefix = '?');

// Case-insensitive ASCII comparison for names of parameters, fields and objects.
bool sameName(std::string_view a, std::string_view b);
std::string upperAscii(std::string_view text);

}  // namespace nexor::db

/*
 * Turns one --bind option into a Bind. The option's name and type are upper-cased, and the type
 * chooses the field type and how the value is parsed. Leaving out "=VALUE" gives a NULL of that
 * type.
 */
#include "tools/nexor-sql/bind_option.h"

#include <charconv>
#include <stdexcept>

#include "platform/db/datetime.h"
#include "platform/db/sql_params.h"

using nexor::db::Bind;
using nexor::db::FieldType;
using nexor::db::Value;

namespace {

// Parses the whole text as one number, or throws with `what` in the message.
template <typename Number>
Value number(std::string_view text, std::string_view what) {
  Number n{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // The number must use up the whole text: "12x" stops at 'x' and fails. Empty text also fails.
  // std::from_chars takes no leading '+' or spaces.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty())
    throw std::invalid_argument("--bind: " + std::string(text) + " is no " + std::string(what));
  return Value(n);
}

}  // namespace

Bind parseBindOption(std::string_view text) {
  const std::size_t colon = text.find(':');
  const std::size_t equals = text.find('=');
  // The name must be at least one character, and an '=' before the colon is rejected. The first
  // '=' after the colon ends the type, so "N:TEXT=a=b" binds the text "a=b".
  if (colon == 0 || colon == std::string_view::npos || (equals != std::string_view::npos && equals < colon))
    throw std::invalid_argument("--bind takes NAME:TYPE=VALUE or NAME:TYPE (NULL), not " + std::string(text));
  Bind bind;
  bind.name = nexor::db::upperAscii(text.substr(0, colon));
  const std::string type = nexor::db::upperAscii(
      text.substr(colon + 1, equals == std::string_view::npos ? std::string_view::npos : equals - colon - 1));
  const bool null = equals == std::string_view::npos;
  const std::string_view value = null ? std::string_view() : text.substr(equals + 1);
  if (type == "TEXT") {
    bind.type = FieldType::Text;
    // "N:TEXT=" binds an empty string, not NULL.
    if (!null) bind.value = Value(std::string(value));
  } else if (type == "NUMBER") {
    bind.type = FieldType::Float;
    if (!null) bind.value = number<double>(value, "number");
  } else if (type == "INTEGER") {
    bind.type = FieldType::Integer;
    if (!null) bind.value = number<long long>(value, "whole number");
  } else if (type == "DATE") {
    bind.type = FieldType::DateTime;
    if (!null) {
      const auto date = nexor::db::parseDateTime(value);
      if (!date) throw std::invalid_argument("--bind: " + std::string(value) + " is no date dd/mm/yyyy [hh:nn:ss]");
      bind.value = Value(*date);
    }
  } else if (type == "BLOB") {
    bind.type = FieldType::Blob;
    if (!null) bind.value = Value(nexor::db::Blob(value.begin(), value.end()));
  } else {
    throw std::invalid_argument("--bind: the type " + type + " is none of TEXT NUMBER INTEGER DATE BLOB");
  }
  return bind;
}

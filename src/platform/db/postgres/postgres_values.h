#pragma once
// Values between libpq's text format and nexor::db::Value: what a parameter is sent as, and what a
// column of each server type arrives as.

#include <optional>
#include <string>
#include <string_view>

#include "platform/db/connection.h"
#include "platform/db/packed_row.h"

namespace nexor::db::postgres {

// A parameter as libpq sends it: text of a server type, or NULL. Oracle keeps no empty text, so
// '' is sent as NULL too.
struct ParamValue {
  std::optional<std::string> text;
  unsigned type = 0;  // the server type's OID; 0 lets the server infer it from the statement
  bool binary = false;
};

ParamValue paramValue(const Value& value, FieldType declared);

// The field type and size a result column of server type `oid` and modifier `typmod` has.
ColumnInfo columnInfo(std::string name, unsigned oid, int typmod);

// A column's text as the value its field type holds. Raises ORA-01722 or ORA-01858 for text the
// type cannot hold, which only a server of another version could send.
Value columnValue(std::string_view text, unsigned oid);

// The same, packed: text cells go into the row as they are, with no value made for them.
void packColumn(RowPacker& packer, std::string_view text, unsigned oid);

// "YYYY-MM-DD HH:MI:SS.FFF" of a day number, and the day number of the server's ISO dates and
// timestamps; an offset (timestamptz) is dropped: DATE holds the wall-clock time it shows.
std::string isoDateTime(DateTime value);
std::optional<DateTime> parseIsoDateTime(std::string_view text);

}  // namespace nexor::db::postgres

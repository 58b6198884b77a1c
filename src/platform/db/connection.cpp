#include "platform/db/connection.h"

#include "platform/db/packed_row.h"

namespace nexor::db {

FieldType fieldTypeOf(const Value& value) {
  switch (value.type()) {
    case ValueType::Integer:
      return FieldType::Integer;
    case ValueType::Float:
      return FieldType::Float;
    case ValueType::Text:
      return FieldType::Text;
    case ValueType::DateTime:
      return FieldType::DateTime;
    case ValueType::Blob:
      return FieldType::Blob;
    case ValueType::Null:
      break;
  }
  return FieldType::Unknown;
}

PackedResult Connection::executePacked(std::string_view sql, const BindList& binds) {
  return packResult(execute(sql, binds));
}

}  // namespace nexor::db

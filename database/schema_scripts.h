#pragma once
// The schema's DDL scripts, embedded at build time from database/schema/*.sql.

#include <string_view>
#include <vector>

namespace nexor::database {

struct SchemaScript {
  std::string_view name;  // file name, "nexor_ven.sql"
  std::string_view text;
};

// In the order they must run: the dictionary first (it holds the sequence table the other
// scripts fill), then the schemas.
const std::vector<SchemaScript>& schemaScripts();

}  // namespace nexor::database

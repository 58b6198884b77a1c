#pragma once
// SQL scripts embedded at build time: the schema's DDL from database/schema/*.sql, and the
// server's stored routines from database/postgres/routines/*.sql.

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

// The PL/pgSQL routines and triggers of the server, in file-name order. Each script is one text of
// CREATE OR REPLACE statements the server runs as it stands, so running them again replaces them.
const std::vector<SchemaScript>& serverRoutineScripts();

}  // namespace nexor::database

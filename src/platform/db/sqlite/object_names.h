#pragma once
// The one mapping between Oracle object names and the tables of the single SQLite database:
// `SCHEMA.OBJECT` is the main-database table `SCHEMA__OBJECT`, upper case; a package routine
// `SCHEMA.PACKAGE.NAME` maps the same way (`SCHEMA__PACKAGE__NAME`). Public synonyms (DUAL,
// DBA_JOBS) keep their bare names.

#include <string>
#include <string_view>

namespace nexor::db::sqlite {

// "Nexor_Ven.Pedido" -> "NEXOR_VEN__PEDIDO"; "dual" -> "DUAL".
std::string mappedName(std::string_view oracleName);
// "NEXOR_VEN__PEDIDO" -> "NEXOR_VEN.PEDIDO"; "DUAL" -> "DUAL".
std::string oracleName(std::string_view mappedName);
// The schema part of a mapped name ("NEXOR_VEN" of "NEXOR_VEN__PEDIDO"); "SYS" for public synonyms,
// which Oracle keeps in SYS.
std::string schemaOfMapped(std::string_view mappedName);
// The object part of a mapped name ("PEDIDO" of "NEXOR_VEN__PEDIDO"; "DUAL" of "DUAL").
std::string objectOfMapped(std::string_view mappedName);
bool isPublicSynonym(std::string_view name);

}  // namespace nexor::db::sqlite

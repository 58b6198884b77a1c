#pragma once
// The embedded engine's own SQL that fixtures write their rows with, for the server.

#include <string>

namespace nexor::test {

// The same text with the embedded engine's table names as the server's (NEXOR_VEN__PEDIDO is
// nexor_ven.pedido), its quoted names in lower case and INSERT OR IGNORE as the server words it,
// for the fixture rows a test writes once the code under test runs on the server.
std::string serverSql(const std::string& embeddedSql);

}  // namespace nexor::test

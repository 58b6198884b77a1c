#pragma once
// The system's database users on a server: PostgreSQL roles that log in with a password
// (scram-sha-256), each a member of the application role, which holds the rights on the schema's
// tables, sequences and routines. Roles belong to the whole server; the rights to one database.

#include <string>
#include <string_view>

#include "platform/db/postgres/postgres_connection.h"

namespace nexor::database::postgres {

// The role the system enables on its sessions (SET ROLE NEXOR_USER): on the server its rights
// come with the membership.
inline constexpr std::string_view kApplicationRole = "nexor_user";

// Creates the application role when missing and gives it the rights on every object of the
// connection's database (and on those its owner creates later). Run by an administrator's login
// (the database's owner or a superuser).
void grantApplicationRights(db::postgres::PostgresConnection& admin);

// Creates the user's role, or gives the existing one this password, as a member of the application
// role. `user` is the system's name of it (DEMO: role demo); a name that is no plain identifier is
// refused with ORA-01935, an empty password with ORA-00988. The password reaches the server only
// as its verifier.
void createServerUser(db::postgres::PostgresConnection& admin, std::string_view user, const std::string& password);

}  // namespace nexor::database::postgres

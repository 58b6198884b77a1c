#pragma once
// Database accounts, emulated: table SYS__CREDENTIALS (USERNAME upper case, USER_ID,
// PASSWORD_HASH) with salted Argon2id hashes from libsodium. No password is kept, logged or put
// into an error text; SQL never sees one.

#include <cstdint>
#include <optional>
#include <string_view>

namespace nexor::db::sqlite {

class SqliteConnection;

// Work factor of new hashes. Interactive (libsodium's OPSLIMIT/MEMLIMIT_INTERACTIVE, 64 MiB) is
// the default; Minimal exists so that test suites creating many accounts stay fast. Hashes carry
// their own parameters, so verification works for both.
enum class PasswordHashCost { Interactive, Minimal };
void setPasswordHashCost(PasswordHashCost cost);

// A user that exists raises ORA-01920; an empty user name ORA-01935; an empty password ORA-00988.
// `cost` overrides the work factor set above for this account's hash alone.
void createUser(SqliteConnection& connection, std::string_view user, std::string_view password, std::int64_t uid,
                std::optional<PasswordHashCost> cost = std::nullopt);
// An unknown user raises ORA-01918.
void setPassword(SqliteConnection& connection, std::string_view user, std::string_view password);
// The user's number when the password is right; nullopt for a wrong password or unknown user.
std::optional<std::int64_t> verify(SqliteConnection& connection, std::string_view user, std::string_view password);
// The user's number, without checking any password; nullopt for an unknown user.
std::optional<std::int64_t> userId(SqliteConnection& connection, std::string_view user);

}  // namespace nexor::db::sqlite

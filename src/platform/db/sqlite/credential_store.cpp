#include "platform/db/sqlite/credential_store.h"

#include <sodium.h>

#include <atomic>
#include <string>

#include "platform/db/error.h"
#include "platform/db/sql_params.h"
#include "platform/db/sqlite/sqlite_connection.h"

namespace nexor::db::sqlite {

namespace {

std::atomic<PasswordHashCost> hashCost{PasswordHashCost::Interactive};

void ensureSodium() {
  static const int ready = sodium_init();
  if (ready < 0) throw Error(0, "The password library could not start");
}

std::string hashPassword(std::string_view password, std::optional<PasswordHashCost> cost = std::nullopt) {
  if (password.empty()) throw Error::oracle(988, "missing or invalid password(s)");
  ensureSodium();
  bool minimal = cost.value_or(hashCost.load()) == PasswordHashCost::Minimal;
  unsigned long long ops = minimal ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
  std::size_t mem = minimal ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, password.data(), password.size(), ops, mem) != 0)
    throw Error(0, "Not enough memory to protect the password");
  return out;
}

std::string normalisedUser(std::string_view user) {
  std::size_t first = user.find_first_not_of(" \t");
  std::size_t last = user.find_last_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return upperAscii(user.substr(first, last - first + 1));
}

}  // namespace

void setPasswordHashCost(PasswordHashCost cost) { hashCost = cost; }

void createUser(SqliteConnection& connection, std::string_view user, std::string_view password, std::int64_t uid,
                std::optional<PasswordHashCost> cost) {
  std::string name = normalisedUser(user);
  if (name.empty()) throw Error::oracle(1935, "missing user or role name");
  if (userId(connection, name))
    throw Error::oracle(1920, "user name '" + name + "' conflicts with another user or role name");
  std::string hash = hashPassword(password, cost);
  connection.executeNative("INSERT INTO SYS__CREDENTIALS (USERNAME, USER_ID, PASSWORD_HASH) VALUES (:U, :ID, :H)",
                           {{"U", name}, {"ID", static_cast<long long>(uid)}, {"H", hash}});
}

void setPassword(SqliteConnection& connection, std::string_view user, std::string_view password) {
  std::string name = normalisedUser(user);
  if (!userId(connection, name)) throw Error::oracle(1918, "user '" + name + "' does not exist");
  std::string hash = hashPassword(password);
  connection.executeNative("UPDATE SYS__CREDENTIALS SET PASSWORD_HASH = :H WHERE USERNAME = :U",
                           {{"H", hash}, {"U", name}});
}

std::optional<std::int64_t> userId(SqliteConnection& connection, std::string_view user) {
  Result r = connection.executeNative("SELECT USER_ID FROM SYS__CREDENTIALS WHERE USERNAME = :U",
                                      {{"U", normalisedUser(user)}});
  if (r.rows.empty()) return std::nullopt;
  return r.rows[0][0].toInteger();
}

std::optional<std::int64_t> verify(SqliteConnection& connection, std::string_view user, std::string_view password) {
  ensureSodium();
  Result r = connection.executeNative("SELECT USER_ID, PASSWORD_HASH FROM SYS__CREDENTIALS WHERE USERNAME = :U",
                                      {{"U", normalisedUser(user)}});
  if (r.rows.empty() || password.empty()) return std::nullopt;
  std::string hash = r.rows[0][1].toText();
  if (crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) != 0) return std::nullopt;
  return r.rows[0][0].toInteger();
}

}  // namespace nexor::db::sqlite

#pragma once
// The rewriter's view of a server database: its tables and views with their columns read back
// as Oracle types (numeric(p,s) is NUMBER(p,s), varchar(n) VARCHAR2(n), the CHAR domains CHAR(n),
// timestamp DATE, text CLOB, bytea BLOB), its sequences, and DUAL. Objects are read once and kept until forget().

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/db/connection.h"
#include "platform/db/dialect/catalog.h"

namespace nexor::db::postgres {

class PostgresCatalog : public dialect::Catalog {
 public:
  // Runs the server's own SQL with bound values.
  using Query = std::function<Result(std::string_view sql, const BindList& binds)>;
  explicit PostgresCatalog(Query query) : query_(std::move(query)) {}

  const dialect::CatalogObject* findObject(std::string_view name) const override;
  bool hasSequence(std::string_view name) const override;
  // The registry's declaration of a routine whose function the server holds (its PL/pgSQL body);
  // nullptr for one the server lacks, so that a call of it is refused before it reaches the server.
  const Routine* findRoutine(std::string_view fullName) const override;
  // The same question for a call from C++ or a block.
  bool holdsRoutine(std::string_view fullName) const;
  // Whether the server's function may change the session's state (package variables, the company):
  // only a VOLATILE one may; a STABLE or IMMUTABLE body reads. True for one the server lacks.
  bool mayChangeSession(std::string_view fullName) const;

  // The Oracle names ("NEXOR.CLAUSULA_IN") whose rows are the session's, and the server's name of
  // each one's twin.
  void setSessionTables(std::map<std::string, std::string> twins) { sessionTables_ = std::move(twins); }

  void forget() const {
    objects_.clear();
    sequences_.clear();
    serverFunctions_.reset();
  }

 private:
  std::unique_ptr<dialect::CatalogObject> read(const std::string& oracleName) const;

  Query query_;
  std::map<std::string, std::string> sessionTables_;
  mutable std::map<std::string, std::unique_ptr<dialect::CatalogObject>> objects_;
  mutable std::map<std::string, bool> sequences_;
  // "schema.function" of every function and procedure in the system's schemas, read at the first
  // question after a load.
  // The server's functions of those schemas, each with whether one of that name is VOLATILE.
  mutable std::optional<std::map<std::string, bool>> serverFunctions_;
  mutable std::set<std::string> serverSchemas_;  // those serverFunctions_ covers
};

// Oracle's CHAR(n) on the server: the domain nexor_oracle.ora_char_<n> over varchar(n), which keeps
// the pads the store wrapper writes (the server's own char(n) drops them when read as text).
inline constexpr std::string_view kCharDomainPrefix = "ora_char_";

// The Oracle type of a server column, from information_schema's description.
dialect::OracleType oracleTypeOf(const std::string& dataType, const Value& length, const Value& precision,
                                 const Value& scale);

}  // namespace nexor::db::postgres

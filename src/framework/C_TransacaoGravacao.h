#pragma once
// The transaction a save or a delete of the record editor runs in. Without a transaction in
// progress it starts one and commits it at the end. Inside a transaction that its caller started it
// sets a savepoint instead, so that a failure undoes only the save's own work and the caller's
// transaction stays the caller's to commit or roll back.

#include <string>

#include "platform/db/database.h"

class TTransacaoGravacao {
 public:
  explicit TTransacaoGravacao(nexor::db::Database& Banco);
  // Undoes what was not confirmed.
  ~TTransacaoGravacao();
  TTransacaoGravacao(const TTransacaoGravacao&) = delete;
  TTransacaoGravacao& operator=(const TTransacaoGravacao&) = delete;

  bool Propria() const { return propria_; }
  // Commits an own transaction, releases the savepoint in a caller's one.
  void Confirma();
  // Rolls back an own transaction, back to the savepoint in a caller's one. Never throws, so the
  // failure that led here is the one the caller sees.
  void Desfaz() noexcept;

 private:
  nexor::db::Database& banco_;
  bool propria_;
  bool aberta_ = true;
  std::string savepoint_;
};

#include "framework/C_TransacaoGravacao.h"

#include <exception>

namespace {
// Saves nest (an item editor saving inside the order's save), so each savepoint has its own name.
int proximoSavepoint() {
  static int contador = 0;
  return ++contador;
}
}  // namespace

TTransacaoGravacao::TTransacaoGravacao(nexor::db::Database& Banco) : banco_(Banco), propria_(!Banco.inTransaction()) {
  if (propria_) {
    banco_.startTransaction();
  } else {
    savepoint_ = "GRAVA_REGISTRO_" + std::to_string(proximoSavepoint());
    banco_.connection().execute("SAVEPOINT " + savepoint_);
  }
}

TTransacaoGravacao::~TTransacaoGravacao() { Desfaz(); }

void TTransacaoGravacao::Confirma() {
  if (!aberta_) return;
  if (propria_) {
    // A statement block with its own COMMIT may have ended the transaction already.
    if (banco_.inTransaction()) banco_.commit();
  } else if (banco_.inTransaction()) {
    try {
      banco_.connection().execute("RELEASE SAVEPOINT " + savepoint_);
    } catch (const std::exception&) {
      // A block's COMMIT ended the caller's transaction and took the savepoint with it; what the
      // save wrote is committed, there is nothing left to release.
    }
  }
  aberta_ = false;
}

void TTransacaoGravacao::Desfaz() noexcept {
  if (!aberta_) return;
  aberta_ = false;
  try {
    if (!banco_.inTransaction()) return;
    if (propria_) {
      banco_.rollback();
    } else {
      banco_.connection().execute("ROLLBACK TO SAVEPOINT " + savepoint_);
      banco_.connection().execute("RELEASE SAVEPOINT " + savepoint_);
    }
  } catch (const std::exception&) {
    // The savepoint is gone when a block committed the caller's transaction; what it committed
    // stays, and the failure that brought us here is the one to report.
  }
}

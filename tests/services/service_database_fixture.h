#pragma once
// The opening every outside-service test shares: the library fixture on a database file (a
// second connection, the integration's, must reach the same data) with the session's account
// besides the test's own accounts, fixed clocks and loopback-friendly HTTP settings. The data
// module is left unattached: each fixture attaches or configures it itself.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/U_DataModule_Library.h"
#include "platform/db/datetime.h"
#include "platform/db/sqlite/credential_store.h"
#include "services/U_RelogioLocal.h"
#include "support/contas_de_teste.h"
#include "support/library_fixture.h"

namespace service_test {

using nexor::db::BindList;
using nexor::db::DateTime;
using nexor::db::Result;
using nexor::db::Value;

inline constexpr const char* kUsuario = "VENDAS";
inline constexpr int kUidUsuario = 101;
inline constexpr const char* kSenhaSessao = "senha-da-sessao";
// A fixed workstation and server clock: 2024-05-10 12:00.
inline const DateTime kAgora = nexor::db::encodeDateTime({2024, 5, 10, 12, 0, 0, 0});

struct Conta {
  const char* usuario;
  const char* senha;
  int uid;
};

class ServiceDatabase : public nexor::test::LibraryFixture {
 protected:
  // `contas` are created besides the session's account.
  explicit ServiceDatabase(std::vector<Conta> contas = {})
      : LibraryFixture(nexor::test::Sessao{.usuario = kUsuario,
                                           .uid = kUidUsuario,
                                           .empresa = std::nullopt,
                                           .anexa = false,
                                           .emArquivo = true,
                                           .recolheErros = false}),
        contasPedidas_(std::move(contas)) {
    agora = kAgora;
  }

  void SetUp() override {
    nexor::db::sqlite::setPasswordHashCost(nexor::db::sqlite::PasswordHashCost::Minimal);
    FixaRelogioLocal(kAgora);
    ::setenv("NEXOR_HTTP_BASIC_PLAIN_HOSTS", "127.0.0.1", 1);
    ::setenv("NEXOR_HTTP_TIMEOUT", "5", 1);
    LibraryFixture::SetUp();
    if (IsSkipped()) return;
    contas_ = std::make_unique<nexor::test::ContasDeTeste>(
        noServidor() ? nullptr : semente,
        noServidor() ? std::dynamic_pointer_cast<nexor::db::postgres::PostgresConnection>(outraConexao()) : nullptr);
    contas_->cria(kUsuario, kSenhaSessao, kUidUsuario);
    for (const Conta& c : contasPedidas_) contas_->cria(c.usuario, c.senha, c.uid);
  }

  void TearDown() override {
    LibraryFixture::TearDown();
    contas_.reset();
    FixaRelogioLocal(std::nullopt);
    ::unsetenv("NEXOR_HTTP_BASIC_PLAIN_HOSTS");
    ::unsetenv("NEXOR_HTTP_TIMEOUT");
  }

  Value escalar(const std::string& texto, const BindList& binds = {}) { return valor(texto, binds); }
  // By the table's Oracle name, through the dialect.
  long long conta(const std::string& tabela) { return escalar("SELECT COUNT(*) FROM " + tabela).toInteger(); }

  std::string arquivo() const { return endereco(); }
  // The server's own SQL as it stands (nativo() renames the embedded names), in a session of the
  // database's owner.
  void noServidorComoDono(const std::string& texto) {
    std::dynamic_pointer_cast<nexor::db::postgres::PostgresConnection>(outraConexao())->executeNative(texto);
  }
  // The name an account logs in with on the engine under test.
  std::string login(const std::string& usuario) const { return contas_ ? contas_->nome(usuario) : usuario; }
  TDataModule_Library& modulo() { return *DataModule_Library; }

 private:
  std::vector<Conta> contasPedidas_;
  std::unique_ptr<nexor::test::ContasDeTeste> contas_;
};

}  // namespace service_test

#pragma once
// A database file with the stand-in schema, a session account, the library's data module pointing
// at it, and one order paid by card through the checkout's charging species: what every test of
// the outside-service clients starts from.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "core/U_DataModule_Library.h"
#include "database/routines/checkout_routines.h"
#include "platform/db/datetime.h"
#include "platform/db/error.h"
#include "platform/db/routines.h"
#include "platform/db/server_clock.h"
#include "platform/db/sqlite/credential_store.h"
#include "platform/db/sqlite/dialect/oracle_dialect.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "platform/db/sqlite/sqlite_engine.h"
#include "services/U_RelogioLocal.h"

namespace checkout_test {

using nexor::db::BindList;
using nexor::db::DateTime;
using nexor::db::Result;
using nexor::db::Value;

inline constexpr const char* kUsuario = "VENDAS";
inline constexpr const char* kSenhaSessao = "senha-da-sessao";
inline constexpr const char* kSenhaApi = "S3nh4-API";
inline constexpr const char* kTokenValido = "TOKEN-VIGENTE-123";
inline constexpr double kPedido = 500;
// A fixed workstation and server clock: 2024-05-10 12:00.
inline const DateTime kAgora = nexor::db::encodeDateTime({2024, 5, 10, 12, 0, 0, 0});

class CheckoutDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    nexor::db::dialect::installOracleDialect();
    nexor::db::sqlite::setPasswordHashCost(nexor::db::sqlite::PasswordHashCost::Minimal);
    nexor::database::registerCheckoutRoutines(nexor::db::RoutineRegistry::global());
    // Dates of the answers are converted to local time; the tests read them in UTC.
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    FixaRelogioLocal(kAgora);
    nexor::db::ServerClock::setFixed(kAgora);
    ::setenv("NEXOR_HTTP_BASIC_PLAIN_HOSTS", "127.0.0.1", 1);
    ::setenv("NEXOR_HTTP_TIMEOUT", "5", 1);

    dir_ = std::filesystem::temp_directory_path() /
           ("nexor-checkout-" + std::to_string(::getpid()) + "-" + std::to_string(++counter()));
    std::filesystem::create_directories(dir_);
    file_ = (dir_ / "nexor.db").string();
    std::filesystem::copy_file(templateFile(), file_);
    admin_ = nexor::db::sqlite::SqliteConnection::open(file_);

    modulo_ = std::make_unique<TDataModule_Library>();
    DataModule_Library = modulo_.get();
    auto& p = modulo_->Database1.params();
    p.setValue("SERVER NAME", file_);
    p.setValue("USER NAME", kUsuario);
    p.setValue("PASSWORD", kSenhaSessao);
    seedOrder();
  }

  void TearDown() override {
    DataModule_Library = nullptr;
    modulo_.reset();
    admin_.reset();
    FixaRelogioLocal(std::nullopt);
    nexor::db::ServerClock::setFixed(std::nullopt);
    nexor::database::registerCheckoutRoutines(nexor::db::RoutineRegistry::global());
    ::unsetenv("NEXOR_HTTP_BASIC_PLAIN_HOSTS");
    ::unsetenv("NEXOR_HTTP_TIMEOUT");
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // Oracle SQL on the fixture's own connection.
  Result sql(const std::string& text, const BindList& binds = {}) { return admin_->execute(text, binds); }
  Value scalar(const std::string& text, const BindList& binds = {}) {
    Result r = sql(text, binds);
    if (r.rows.empty()) return Value();
    return r.rows[0][0];
  }
  long long count(const std::string& table) { return scalar("SELECT COUNT(*) FROM " + table).toInteger(); }
  Value pedido(const std::string& column) {
    return scalar("SELECT " + column + " FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 500");
  }
  // The latest card-history row of the order, by column.
  Value historico(const std::string& column) {
    return scalar("SELECT " + column +
                  " FROM NEXOR_VEN.HISTORICO_TRANSACAO_CARTAO WHERE ID_HISTORICO_TRANSACAO_CARTAO = (SELECT "
                  "MAX(ID_HISTORICO_TRANSACAO_CARTAO) FROM NEXOR_VEN.HISTORICO_TRANSACAO_CARTAO)");
  }
  void setPedido(const std::string& assignments) {
    sql("UPDATE NEXOR_VEN.PEDIDO SET " + assignments + " WHERE SEQUENCIAL_PEDIDO = 500");
  }

  // The API row and one resource per checkout operation, under `url`.
  void seedApi(const std::string& url) {
    sql("INSERT INTO NEXOR_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, URL, USUARIO, SENHA, TOKEN, VALIDADE_TOKEN) "
        "VALUES (1, 'Checkout', :URL, ' cliente-id ', :SENHA, :TOKEN, :VALIDADE)",
        {{"URL", Value(url)},
         {"SENHA", Value(std::string(" ") + kSenhaApi + " ")},
         {"TOKEN", Value(kTokenValido)},
         {"VALIDADE", Value(DateTime{kAgora.days + 1})}});
    const std::pair<const char*, const char*> recursos[] = {
        {"Token", "token"},
        {"CriarLinkPagamento", "links"},
        {"AtualizarLinkPagamento", "links"},
        {"ConsultarLinkPagamento", "links"},
        {"ExcluirLinkPagamento", "links"},
        {"ConsultarPagamentoIDLink", "links"},
        {"ConsultarPagamentoCheckoutOrderNumber", "orders"},
        {"CapturarTransacao", "orders"},
        {"CancelarTransacao", "orders"},
    };
    int id = 1;
    for (const auto& [nome, servico] : recursos)
      sql("INSERT INTO NEXOR_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, NOME_RECURSO, "
          "STORED_PROCEDURE) VALUES (:ID, 1, :NOME, :SERVICO)",
          {{"ID", Value(id++)}, {"NOME", Value(nome)}, {"SERVICO", Value(servico)}});
  }

 private:
  static int& counter() {
    static int n = 0;
    return n;
  }

  // The schema and the session's account, built once per test program and copied for each test.
  static const std::string& templateFile() {
    static const std::string file = [] {
      auto path = std::filesystem::temp_directory_path() / ("nexor-checkout-" + std::to_string(::getpid()) + ".db");
      std::filesystem::remove(path);
      auto c = nexor::db::sqlite::SqliteConnection::open(path.string());
      createSchema(*c);
      nexor::db::sqlite::createUser(*c, kUsuario, kSenhaSessao, 101);
      std::atexit([] {
        std::filesystem::remove(std::filesystem::temp_directory_path() /
                                ("nexor-checkout-" + std::to_string(::getpid()) + ".db"));
      });
      return path.string();
    }();
    return file;
  }

  static void createSchema(nexor::db::sqlite::SqliteConnection& c) {
    for (const char* script : {"dictionary", "nexor", "nexor_fis", "nexor_fin", "nexor_mat", "nexor_ven", "nexor_rh",
                               "nexor_nfe", "nexor_pcp", "nexor_pec"}) {
      std::ifstream in(std::string(NEXOR_SOURCE_DIR) + "/database/schema/" + script + ".sql");
      if (!in) throw std::runtime_error(std::string("schema script missing: ") + script);
      std::stringstream text;
      text << in.rdbuf();
      char* error = nullptr;
      if (sqlite3_exec(c.handle(), text.str().c_str(), nullptr, nullptr, &error) != SQLITE_OK)
        throw std::runtime_error(std::string(script) + ": " + (error ? error : ""));
    }
  }

  // Order 500 of company 1: two products, 12 kg at 25.00 and 3 boxes of 2 kg at 10.00 a kilo,
  // charged by card through the checkout species with a 10 % pre-authorisation surcharge.
  void seedOrder() {
    sql("INSERT INTO NEXOR_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO, TIPO_INTEGRACAO_API, "
        "ID_INTEGRACAO_API, PREC_ACRESC_PRE_AUTORIZADO) VALUES (10, 'Cartão', 'CT', 1, 1, 10)");
    sql("INSERT INTO NEXOR_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO, "
        "ID_ESPECIE_COBRANCA, "
        "DATA_ENTREGA) VALUES (500, '500', 1, 'E', 10, :ENTREGA)",
        {{"ENTREGA", Value(DateTime{kAgora.days + 3})}});
    sql("INSERT INTO NEXOR_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, "
        "PESO_LIQUIDO) VALUES (1, 'P1', 'Picanha bovina resfriada', 'KG', 1)");
    sql("INSERT INTO NEXOR_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, "
        "CODIGO_UNIDADE_MEDIDA, CODIGO_UNIDADE_PESO, PESO_LIQUIDO) VALUES (2, 'P2', 'Linguica', 'CX', 'KG', 2)");
    sql("INSERT INTO NEXOR_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE, "
        "VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA, EXPEDIDO) VALUES (1, 500, 1, 12, 25, 'P', 0)");
    sql("INSERT INTO NEXOR_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE, "
        "VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA, EXPEDIDO) VALUES (2, 500, 2, 3, 10, 'U', 0)");
  }

  std::filesystem::path dir_;
  std::string file_;
  std::unique_ptr<TDataModule_Library> modulo_;

 protected:
  std::shared_ptr<nexor::db::sqlite::SqliteConnection> admin_;
};

}  // namespace checkout_test

#pragma once
// The order list's world (tests/sales/orders/list/pedidos_fixture.h) on a database (a file, or
// the server's) that the checkout's own connection reaches with the session's credentials, and a loopback stand-in for
// the acquirer's checkout API: the API row with its resources, a token still valid, and charging
// species 60 ("CT", this checkout), 61 ("CT", another integration) and 30 (a bank slip), all
// granted to agent 7; the services' workstation clock fixed.
// Open order 101 is charged by species 60.

#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/db/sqlite/credential_store.h"
#include "sales/orders/list/pedidos_fixture.h"
#include "services/U_RelogioLocal.h"
#include "support/mock_http_server.h"

namespace pagamento_testing {

inline constexpr const char* kSenhaApi = "S3nh4-da-API";
inline constexpr const char* kToken = "TOKEN-DO-CHECKOUT-987";

// The acquirer's link operations for order 101's link "lk-1"; any method and path can be given
// another answer.
class CheckoutFalso {
 public:
  mock_http::Response operator()(const mock_http::Request& r) {
    std::lock_guard lock(mutex_);
    if (auto it = fixas_.find(r.method + " " + r.path); it != fixas_.end()) {
      // An answer that echoes what it was sent, credentials included.
      if (it->second.body == "ECO")
        return {it->second.status, R"({"message":"recebido )" + r.header("authorization") + "\"}"};
      return it->second;
    }
    if (r.header("authorization") != std::string("Bearer ") + kToken) return {401, R"({"message":"Unauthorized"})"};
    const std::string link =
        R"({"id":"lk-1","shortUrl":"https://cielo.example/lk1","price":"50000","expirationDate":"2026-06-25T12:00:00Z"})";
    if (r.method == "POST" && r.path == "/api/links") return {201, link};
    if ((r.method == "PUT" || r.method == "GET") && r.path == "/api/links/lk-1") return {200, link};
    if (r.method == "DELETE" && r.path == "/api/links/lk-1") return {204, ""};
    if (r.method == "GET" && r.path == "/api/links/lk-1/payments")
      return {200, R"({"orders":[{"orderNumber":"ON-101","payment":{"createdDate":"2026-06-15T10:30:00Z",)"
                   R"("status":"Paid","price":50000}}]})"};
    return {404, ""};
  }
  void fixa(const std::string& MetodoCaminho, mock_http::Response Resposta) {
    std::lock_guard lock(mutex_);
    fixas_[MetodoCaminho] = std::move(Resposta);
  }

 private:
  std::mutex mutex_;
  std::map<std::string, mock_http::Response> fixas_;
};

class PagamentoTest : public pedidos_testing::PedidosTest {
 protected:
  PagamentoTest() : PedidosTest(nexor::test::Sessao{.emArquivo = true}) {}

  void SetUp() override {
    nexor::db::sqlite::setPasswordHashCost(nexor::db::sqlite::PasswordHashCost::Minimal);
    ::setenv("NEXOR_HTTP_BASIC_PLAIN_HOSTS", "127.0.0.1", 1);
    ::setenv("NEXOR_HTTP_TIMEOUT", "5", 1);
    PedidosTest::SetUp();
    cadastroGravacao();
    // The checkout reads the workstation's clock of the services.
    FixaRelogioLocal(agora);
    criaLogin("senha-da-sessao");
    auto& p = DataModule_Library->Database1.params();
    p.setValue("SERVER NAME", endereco());
    p.setValue("USER NAME", "VENDAS");
    p.setValue("PASSWORD", "senha-da-sessao");
    sql("INSERT INTO NEXOR_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, URL, USUARIO, SENHA, TOKEN, VALIDADE_TOKEN) "
        "VALUES (1, 'Checkout', :URL, 'cliente-id', :SENHA, :TOKEN, :VALIDADE)",
        {{"URL", nexor::db::Value(servidor.origin() + "/api/")},
         {"SENHA", nexor::db::Value(kSenhaApi)},
         {"TOKEN", nexor::db::Value(kToken)},
         {"VALIDADE", nexor::db::Value(nexor::db::DateTime{agora.days + 1}), nexor::db::FieldType::DateTime}});
    int id = 1;
    for (const char* recurso : {"CriarLinkPagamento", "AtualizarLinkPagamento", "ConsultarLinkPagamento",
                                "ExcluirLinkPagamento", "ConsultarPagamentoIDLink"})
      sql("INSERT INTO NEXOR_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, NOME_RECURSO, "
          "STORED_PROCEDURE) VALUES (:ID, 1, :NOME, 'links')",
          {{"ID", nexor::db::Value(id++)}, {"NOME", nexor::db::Value(recurso)}});
    nativo(
        "INSERT INTO NEXOR_FIN__ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO, TIPO_INTEGRACAO_API, "
        "ID_INTEGRACAO_API) VALUES (60, 'Cartão - Link', 'CT', 1, 1), (61, 'Cartão - Maquininha', 'CT', 2, 1)");
    nativo(
        "INSERT INTO NEXOR_FIN__ESPECIE_COBRANCA_REPRES (CODIGO_REPRESENTANTE, ID_ESPECIE_COBRANCA, PEDIDO_MINIMO) "
        "VALUES (7, 60, 0), (7, 61, 0)");
    nativo("UPDATE NEXOR_VEN__PEDIDO SET ID_ESPECIE_COBRANCA = 60 WHERE SEQUENCIAL_PEDIDO = 101");
    lista = std::make_unique<TF_DigitacaoPedido>();
    lista->show();
  }
  void TearDown() override {
    lista.reset();
    PedidosTest::TearDown();
    FixaRelogioLocal(std::nullopt);
    ::unsetenv("NEXOR_HTTP_BASIC_PLAIN_HOSTS");
    ::unsetenv("NEXOR_HTTP_TIMEOUT");
  }

  nexor::db::Value pedido(const std::string& Coluna) {
    return valor("SELECT " + Coluna + " FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 101");
  }
  std::vector<std::string> chamadas() {
    std::vector<std::string> r;
    for (const auto& c : servidor.requests()) r.push_back(c.method + " " + c.path);
    return r;
  }

  CheckoutFalso api;
  mock_http::Server servidor{[this](const mock_http::Request& r) { return api(r); }};
  std::unique_ptr<TF_DigitacaoPedido> lista;
};

}  // namespace pagamento_testing

#pragma once
// The shared service database with the session's credentials in the data module, the checkout
// routines, and one order paid by card through the checkout's charging species: what every test
// of the checkout clients starts from.

#include <cstdlib>
#include <string>

#include "database/routines/checkout_routines.h"
#include "platform/db/error.h"
#include "platform/db/routines.h"
#include "platform/db/sqlite/sqlite_engine.h"
#include "service_database_fixture.h"

namespace checkout_test {

using namespace service_test;

inline constexpr const char* kSenhaApi = "S3nh4-API";
inline constexpr const char* kTokenValido = "TOKEN-VIGENTE-123";
inline constexpr double kPedido = 500;

class CheckoutDatabase : public ServiceDatabase {
 protected:
  void SetUp() override {
    // Before the connection opens: it takes the routines registered by then.
    nexor::database::registerCheckoutRoutines(nexor::db::RoutineRegistry::global());
    // Dates of the answers are converted to local time; the tests read them in UTC.
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    ServiceDatabase::SetUp();
    auto& p = modulo().Database1.params();
    p.setValue("SERVER NAME", arquivo());
    p.setValue("USER NAME", login(kUsuario));
    p.setValue("PASSWORD", kSenhaSessao);
    seedOrder();
  }

  void TearDown() override {
    ServiceDatabase::TearDown();
    nexor::database::registerCheckoutRoutines(nexor::db::RoutineRegistry::global());
  }

  Value scalar(const std::string& text, const BindList& binds = {}) { return escalar(text, binds); }
  long long count(const std::string& table) { return conta(table); }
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

 protected:
  // The checkout tests' name for the fixture's own connection.
  std::shared_ptr<nexor::db::Connection>& admin_ = conexao;
};

}  // namespace checkout_test

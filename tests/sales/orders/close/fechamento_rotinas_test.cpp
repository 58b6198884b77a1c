// The database's validation of an order before it is closed: each reason from the tables.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sales/orders/close/fechamento_fixture.h"

namespace {

class ValidarPedidoTest : public nexor::test::EmCadaMotor<fechamento_testing::FechamentoTest> {
 protected:
  // A NULL result is turned into an empty string, so an empty reason in the table means the order
  // passes validation.
  std::string validar(int Pedido) {
    const nexor::db::Value v =
        valor("SELECT NEXOR_VEN.PKG_PEDIDO.VALIDAR_PEDIDO(:P) FROM DUAL", {{"P", nexor::db::Value(Pedido)}});
    return v.isNull() ? std::string() : v.toText();
  }
};

TEST_P(ValidarPedidoTest, EachReasonComesFromTheTablesAndAReadyOrderHasNone) {
  // :HOJE is today.
  auto bloqueio = [](int id, int cliente, const char* tipo, int diasAtras) {
    return "INSERT INTO NEXOR_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, CODIGO_CLIENTE, DATA, TIPO) "
           "VALUES (" +
           std::to_string(id) + ", " + std::to_string(cliente) + ", :HOJE - " + std::to_string(diasAtras) + ", '" +
           tipo + "')";
  };
  // Marking order 101 for chain distribution is what makes the distribution rows below get
  // checked.
  const std::string distribuido = "UPDATE NEXOR_VEN.PEDIDO SET DISTRIBUICAO_REDE = 1 WHERE SEQUENCIAL_PEDIDO = 101";
  // Item 1 (50 kg): 20 to store 500 and the rest, or less, to store 600.
  auto distribuicao = [](double segunda) {
    return "INSERT INTO NEXOR_VEN.PEDIDO_DISTRIBUICAO_REDE (ID_PEDIDO_DISTRIBUICAO_REDE, SEQUENCIAL_ITEM_PEDIDO, "
           "CODIGO_CLIENTE_1, QUANTIDADE_1, CODIGO_CLIENTE_2, QUANTIDADE_2) VALUES (1, 1, 500, 20, 600, " +
           std::to_string(segunda) + ")";
  };
  struct Caso {
    const char* nome;
    std::vector<std::string> sql;  // Oracle SQL on order 101; undone after the case
    std::string razao;
  };
  // A cancelled label counts the item as absent, so it gives the same reason as no items. A zero
  // quantity is refused unless a cut of the full 50 accounts for it.
  const Caso casos[] = {
      {"ready", {}, ""},
      {"cancelled",
       {"UPDATE NEXOR_VEN.PEDIDO SET SITUACAO = 'C' WHERE SEQUENCIAL_PEDIDO = 101"},
       "Pedido cancelado não pode ser fechado."},
      {"invoiced",
       {"UPDATE NEXOR_VEN.PEDIDO SET SITUACAO = 'F' WHERE SEQUENCIAL_PEDIDO = 101"},
       "Pedido já faturado não pode ser fechado."},
      {"no items", {"DELETE FROM NEXOR_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 101"}, "Pedido sem itens"},
      {"only a cancelled item",
       {"UPDATE NEXOR_VEN.ITEM_PEDIDO SET ROTULO = 'CANCELADO' WHERE SEQUENCIAL_PEDIDO = 101"},
       "Pedido sem itens"},
      {"no quantity",
       {"UPDATE NEXOR_VEN.ITEM_PEDIDO SET QUANTIDADE = 0 WHERE SEQUENCIAL_PEDIDO = 101"},
       "Pedido com quantidade inválida no produto 1001."},
      {"cut to nothing",
       {"UPDATE NEXOR_VEN.ITEM_PEDIDO SET QUANTIDADE = 0, QUANTIDADE_CORTE = 50 WHERE SEQUENCIAL_PEDIDO = 101"},
       ""},
      {"no price",
       {"UPDATE NEXOR_VEN.ITEM_PEDIDO SET VALOR_UNITARIO = NULL WHERE SEQUENCIAL_PEDIDO = 101"},
       "Pedido com item sem preço: produto 1001."},
      {"inactive category",
       {"UPDATE NEXOR_VEN.CATEGORIA_PEDIDO SET ATIVA = 0 WHERE SEQUENCIAL_CATEGORIA_PEDIDO = 1"},
       "Categoria de pedido 1 - Venda está desativada."},
      {"inactive customer",
       {"UPDATE NEXOR_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 80"},
       "Cliente 500 inativo no cadastro de entidades."},
      {"inactive agent",
       {"UPDATE NEXOR_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 70"},
       "Agente 7 inativo no cadastro de entidades."},
      {"blocked customer", {bloqueio(1, 500, "D", 3), bloqueio(2, 500, "B", 1)}, "Cliente 500 bloqueado."},
      {"unblocked again", {bloqueio(1, 500, "B", 3), bloqueio(2, 500, "D", 1)}, ""},
      {"blocked customer paying by card",
       {bloqueio(1, 500, "B", 0), "UPDATE NEXOR_FIN.ESPECIE_COBRANCA SET TIPO = 'CT' WHERE ID_ESPECIE_COBRANCA = 30"},
       ""},
      {"registry blocks the sale",
       {"UPDATE NEXOR_VEN.PEDIDO SET SITUACAO_SINTEGRA = 'B' WHERE SEQUENCIAL_PEDIDO = 101"},
       "Cliente com venda bloqueada na consulta Sefaz."},
      {"registry not confirmed",
       {"UPDATE NEXOR_VEN.PEDIDO SET SITUACAO_SINTEGRA = 'N' WHERE SEQUENCIAL_PEDIDO = 101"},
       "Cliente não confirmado na consulta Sefaz: habilite o pedido antes de fechá-lo."},
      {"condition without instalments",
       {"DELETE FROM NEXOR_VEN.PARCELA_CONDICAO WHERE SEQUENCIAL_CONDICAO_PAGAMENTO = 20"},
       "Condição de pagamento sem parcelas cadastradas."},
      {"no delivery date",
       {"UPDATE NEXOR_VEN.PEDIDO SET DATA_ENTREGA = NULL WHERE SEQUENCIAL_PEDIDO = 101"},
       "Pedido sem data de entrega."},
      {"delivery before emission",
       {"UPDATE NEXOR_VEN.PEDIDO SET DATA_ENTREGA = DATA_EMISSAO - 1 WHERE SEQUENCIAL_PEDIDO = 101"},
       "Data de entrega anterior à data de emissão do pedido."},
      {"distribution short",
       {distribuido, distribuicao(10.5)},
       "Distribuição Rede incompleta: o produto 1001 tem 30,5 KG distribuído de 50 KG."},
      {"distribution whole", {distribuido, distribuicao(30)}, ""},
  };
  // Each case is undone to a savepoint (the same text on either engine) of one transaction.
  semeia();
  // All cases share one transaction. Each case rolls back to its savepoint and releases it, so
  // every case starts from the seeded order rather than from the changes of the one before.
  conexao->startTransaction();
  for (const Caso& c : casos) {
    nativo("SAVEPOINT caso");
    // HOJE is bound, as a DateTime of hoje(), only for statements that contain it. The other
    // statements run with no binds.
    for (const std::string& s : c.sql)
      sql(s, s.find(":HOJE") == std::string::npos
                 ? nexor::db::BindList{}
                 : nexor::db::BindList{
                       {"HOJE", nexor::db::Value(nexor::db::DateTime{hoje()}), nexor::db::FieldType::DateTime}});
    EXPECT_EQ(validar(101), c.razao) << c.nome;
    nativo("ROLLBACK TO caso");
    nativo("RELEASE caso");
  }
  // The rollback discards everything done inside the transaction. The unknown order 999 is then
  // checked outside it and must give the not-found text.
  conexao->rollback();
  EXPECT_EQ(validar(999), "Pedido 999 não encontrado.");
}

NEXOR_ON_EACH_ENGINE(ValidarPedidoTest);

}  // namespace

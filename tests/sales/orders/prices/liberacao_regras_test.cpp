// A price release's rules: the save rules in their order (one case per message), what an accepted
// save sets, the walk over the user's bands and the table price of a product.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/U_DataModule_Library.h"
#include "platform/db/datetime.h"
#include "sales/orders/prices/U_LiberacaoPrecoRegras.h"
#include "sales/orders/prices/liberacao_fixture.h"

namespace {

using nexor::db::Dataset;
using nexor::db::Value;
using nexor::ui::MessageKind;
using Foco = TRecusaLiberacao::Foco;

// Every TEST_P here runs once per database engine, through NEXOR_ON_EACH_ENGINE at the end of the
// file.
class LiberacaoRegrasTest : public nexor::test::EmCadaMotor<liberacao_testing::LiberacaoTest> {
 protected:
  // A new release of the list that every rule accepts: customer 800, agent 700, table "1",
  // condition 20 and product 1 released at 19,00 (5 % below the table's 20,00).
  Dataset& nova() {
    // The list's main table is put into insert, and each case cancels it afterwards. Because of
    // that, every call starts from a fresh appended row rather than from what the previous case
    // changed.
    Dataset& d = lista->MainTable;
    d.append();
    d.fieldByName("CODIGO_ENTIDADE_CLIENTE").setValue(Value(800));
    d.fieldByName("CODIGO_CLIENTE").setValue(Value(500));
    d.fieldByName("CODIGO_ENTIDADE_REPRESENTANTE").setValue(Value(700));
    d.fieldByName("CODIGO_REPRESENTANTE").setValue(Value(7));
    d.fieldByName("SEQUENCIAL_TABELA_PRECO").setValue(Value(10));
    d.fieldByName("Número Tabela").setValue(Value("1"));
    d.fieldByName("VARIACAO_UNIDADE_VENDIDA").setValue(Value(0));
    d.fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").setValue(Value(20));
    d.fieldByName("CODIGO_CONDICAO_PAGAMENTO").setValue(Value("28"));
    d.fieldByName("Condição Pagamento").setValue(Value("28 dias"));
    d.fieldByName("SEQUENCIAL_PRODUTO").setValue(Value(1));
    d.fieldByName("Preço Liberado").setValue(Value(19));
    return d;
  }
  // An accepted save gives a result that tests false and has an empty Mensagem. Descentralizada is
  // passed straight through and only changes which tables the rule allows.
  TRecusaLiberacao valida(bool Descentralizada = false) {
    return ValidaGravacaoLiberacao(lista->MainTable, *Data_Base(), Descentralizada);
  }
};

TEST_P(LiberacaoRegrasTest, EachSaveRuleRefusesWithItsOwnMessageKindAndField) {
  // Customer 600 (entity 801) and agent 8 (entity 701) are inactive.
  nativo("UPDATE NEXOR_VEN__ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 81");
  // Agent 8 needs an entity of its own, 701, that is inactive, so that the "inactive agent" case
  // differs from the "unknown agent" case with entity 999.
  nativo(
      "INSERT INTO NEXOR_VEN__ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, ATIVA) VALUES (71, 701, 'Agente Oito', 0)");
  nativo("INSERT INTO NEXOR_FIN__REPRESENTANTE (CODIGO_REPRESENTANTE, ID_ENTIDADE) VALUES (8, 71)");
  // The lambda captures by value, so the field name and the Value outlive the call that built the
  // mutator. Each use changes one field of the accepted row.
  auto campo = [](const char* nome, Value v) { return [=](Dataset& d) { d.fieldByName(nome).setValue(v); }; };
  // Only the fields a case needs are filled in. The rest default to an error with no focus on a
  // centralised database.
  struct Caso {
    const char* nome;
    std::function<void(Dataset&)> muda;
    std::string mensagem;
    MessageKind tipo = MessageKind::Error;
    Foco foco = Foco::Nenhum;
    bool descentralizada = false;
  };
  // Each case changes a single thing in the accepted row, so only the rule under test can refuse
  // it. For "past the bands", 10,00 against the table's 20,00 is a 50 % discount, which gives the
  // message's 50%.
  const std::vector<Caso> casos = {
      {"accepted", [](Dataset&) {}, ""},
      {"inactive customer", campo("CODIGO_ENTIDADE_CLIENTE", Value(801)), MSG_LiberacaoClienteInativo},
      {"unknown customer", campo("CODIGO_ENTIDADE_CLIENTE", Value(999)), MSG_LiberacaoClienteNaoCadastrado},
      {"inactive agent", campo("CODIGO_ENTIDADE_REPRESENTANTE", Value(701)), MSG_LiberacaoAgenteInativo},
      {"unknown agent", campo("CODIGO_ENTIDADE_REPRESENTANTE", Value(999)), MSG_LiberacaoRepresentanteNaoCadastrado},
      {"no product", campo("SEQUENCIAL_PRODUTO", Value()), MSG_LiberacaoProdutoNaoInformado, MessageKind::Error,
       Foco::Produto},
      {"no price", campo("Preço Liberado", Value()), MSG_LiberacaoPrecoNaoInformado, MessageKind::Error, Foco::Preco},
      {"negative price", campo("Preço Liberado", Value(-1)), MSG_LiberacaoPrecoNegativo, MessageKind::Error,
       Foco::Preco},
      {"past the bands", campo("Preço Liberado", Value(10)), "Usuário não tem permissão de liberação de preço de 50%",
       MessageKind::Warning},
      {"unknown table", campo("Número Tabela", Value("9")), MSG_LiberacaoTabelaNaoPermitida},
      {"another company's table",
       [](Dataset& d) {
         // Table 13 is only refused when the database is decentralised, which is why this case
         // alone passes true. The price 39 keeps the band check from refusing first.
         d.fieldByName("SEQUENCIAL_TABELA_PRECO").setValue(Value(13));
         d.fieldByName("Número Tabela").setValue(Value("4"));
         d.fieldByName("Preço Liberado").setValue(Value(39));
       },
       MSG_LiberacaoTabelaNaoPermitida, MessageKind::Error, Foco::Nenhum, true},
      {"condition outside the customer's situation", campo("SEQUENCIAL_CONDICAO_PAGAMENTO", Value(21)),
       MSG_LiberacaoCondicaoTabela, MessageKind::Warning},
      {"quantity table without the quantity",
       [](Dataset& d) {
         // Table 12 with a sold-unit variation but no quantity must be refused with the quantity
         // message. The price 29 keeps the other rules quiet.
         d.fieldByName("SEQUENCIAL_TABELA_PRECO").setValue(Value(12));
         d.fieldByName("Número Tabela").setValue(Value("3"));
         d.fieldByName("VARIACAO_UNIDADE_VENDIDA").setValue(Value(1));
         d.fieldByName("Preço Liberado").setValue(Value(29));
       },
       MSG_LiberacaoQuantidadePrevista},
  };
  for (const Caso& c : casos) {
    // SCOPED_TRACE prefixes any failure inside the loop with the case name.
    SCOPED_TRACE(c.nome);
    c.muda(nova());
    const TRecusaLiberacao r = valida(c.descentralizada);
    EXPECT_EQ(r.Mensagem, c.mensagem);
    // Kind and focus are only compared for refusals, because an accepted result carries no meaning
    // in them.
    if (!c.mensagem.empty()) {
      EXPECT_EQ(r.Tipo, c.tipo);
      EXPECT_EQ(r.Campo, c.foco);
    }
    // Cancel drops the appended row, so the list holds no leftover insert when nova appends again.
    lista->MainTable.cancel();
  }
}

TEST_P(LiberacaoRegrasTest, AnAcceptedSaveReadsTheTablePriceFirstAndSetsTheFlagsAndTheUser) {
  // A previous price left at the released one hid the discount: 15,00 is 25 % below the table.
  Dataset& d = nova();
  // Previous and released are both 15. If the rule trusted the typed previous price it would see
  // no discount at all.
  d.fieldByName("Preço Anterior").setValue(Value(15));
  d.fieldByName("Preço Liberado").setValue(Value(15));
  // The rule rereads the table price of 20,00 before walking the bands, so the discount is 25 %
  // and the save is refused.
  EXPECT_EQ(valida().Mensagem, "Usuário não tem permissão de liberação de preço de 25%");
  // The table price is written back into Preço Anterior even though the save was refused.
  EXPECT_DOUBLE_EQ(d.fieldByName("Preço Anterior").asFloat(), 20);

  // At 19,00 the discount is 5 %, which is accepted. The typed user "OUTRO" is then replaced by
  // the session user VENDAS, and the table's cost of 12 is copied.
  d.fieldByName("Preço Liberado").setValue(Value(19));
  d.fieldByName("Usuário Liberação").setValue(Value("OUTRO"));
  EXPECT_FALSE(valida());
  EXPECT_DOUBLE_EQ(d.fieldByName("PRECO_CUSTO_ANTERIOR").asFloat(), 12);
  EXPECT_EQ(d.fieldByName("LIBERADO_PRECO_FORA_ALCADA").asInteger(), 0);
  EXPECT_EQ(d.fieldByName("Usuário Liberação").asString(), "VENDAS");
  EXPECT_EQ(d.fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").asInteger(), 20);

  // With the permission a discount past the bands is stored, flagged.
  nativo("UPDATE NEXOR_RH__FUNCIONARIO SET PERMITE_PREC_FORA_FX_LIBERACAO = 1 WHERE USERNAME = 'VENDAS'");
  // A 50 % discount is past every band, so it is accepted only through the permission, and the
  // flag is set to 1.
  d.fieldByName("Preço Liberado").setValue(Value(10));
  EXPECT_FALSE(valida());
  EXPECT_EQ(d.fieldByName("LIBERADO_PRECO_FORA_ALCADA").asInteger(), 1);
  // At or above the table price no band is asked and the flag goes back to 0.
  d.fieldByName("Preço Liberado").setValue(Value(20));
  EXPECT_FALSE(valida());
  EXPECT_EQ(d.fieldByName("LIBERADO_PRECO_FORA_ALCADA").asInteger(), 0);
  d.cancel();

  // A single-price table is sold under any condition: what was typed goes.
  Dataset& u = nova();
  // Table 11 has the single price 25. Condition 21 would be refused on table 10, but here the save
  // clears all three condition fields instead.
  u.fieldByName("SEQUENCIAL_TABELA_PRECO").setValue(Value(11));
  u.fieldByName("Número Tabela").setValue(Value("2"));
  u.fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").setValue(Value(21));
  u.fieldByName("Preço Liberado").setValue(Value(24));
  EXPECT_FALSE(valida());
  EXPECT_DOUBLE_EQ(u.fieldByName("Preço Anterior").asFloat(), 25);
  for (const char* c : {"SEQUENCIAL_CONDICAO_PAGAMENTO", "CODIGO_CONDICAO_PAGAMENTO", "Condição Pagamento"})
    EXPECT_TRUE(u.fieldByName(c).isNull()) << c;
  u.cancel();
}

TEST(LiberacaoFaixas, TheFirstBandHoldingTheDiscountAcceptsItAndPastTheLastOnlyThePermissionDoes) {
  // The expectations show the first list measured in percent and the second in money. Bounds are
  // inclusive: exactly 5 % is accepted by the first band.
  const std::vector<TFaixaLiberacao> percentuais = {{0, 5, "P"}, {5.01, 10, "P"}};
  const std::vector<TFaixaLiberacao> valores = {{0, 2, "V"}};
  struct Caso {
    const char* nome;
    std::vector<TFaixaLiberacao> faixas;
    double anterior, liberado;
    bool permite;
    std::string recusa;
    int foraAlcada;
    bool pergunta;  // the permission is read
  };
  // The permission callback is consulted only when no band holds the discount. At or above the
  // table price no band is walked at all.
  const std::vector<Caso> casos = {
      {"exactly 5 %", percentuais, 100, 95, false, "", 0, false},
      {"7 % in the second band", percentuais, 100, 93, false, "", 0, false},
      {"10.5 % past the bands", percentuais, 100, 89.5, false,
       "Usuário não tem permissão de liberação de preço de 10,5%", 0, true},
      {"10.5 % by permission", percentuais, 100, 89.5, true, "", 1, true},
      {"a discount of 2,00", valores, 10, 8, false, "", 0, false},
      {"a discount of 2,01 shows the released price", valores, 10, 7.99, false,
       "Usuário não tem permissão de liberação de preço de R$ 7,9900", 0, true},
      {"no band", {}, 100, 99, false, MSG_SemPermissaoLiberacao, 0, true},
      {"no band by permission", {}, 100, 1, true, "", 1, true},
      {"the table price", {}, 100, 100, false, "", 0, false},
      {"above the table price", {}, 100, 120, false, "", 0, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    bool perguntou = false;
    // The lambda records whether it was called, so each case can check whether the permission was
    // consulted, not just what it returned.
    const TVerificacaoFaixa r = VerificaFaixas(c.anterior, c.liberado, c.faixas, [&] {
      perguntou = true;
      return c.permite;
    });
    EXPECT_EQ(r.Recusa, c.recusa);
    EXPECT_EQ(r.ForaAlcada, c.foraAlcada);
    EXPECT_EQ(perguntou, c.pergunta);
  }
}

TEST_P(LiberacaoRegrasTest, TheTablePriceFollowsTheQuantityBandsTheDiscountAndTheConditionsTerms) {
  // Product 2 in the quantity table: 50,00, 10 % off when discounts apply, band values by quantity.
  nativo(
      "INSERT INTO NEXOR_VEN__ITEM_PRECO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, PRECO, DESCONTO, "
      "PERMITE_DESCONTO, FAIXA1, FAIXA2, FAIXA3, FAIXA4, FAIXA5, FAIXA6, VLR_DESCONTO_FAIXA, VLR_DESCONTO_FAIXA2, "
      "VLR_DESCONTO_FAIXA3, VLR_DESCONTO_FAIXA4, VLR_DESCONTO_FAIXA5, VLR_DESCONTO_FAIXA6, PRECO_CUSTO, "
      "VENDA_LIBERADA) VALUES (12, 2, 50, 10, 0, 10, 20, 30, 40, 50, 60, -1, -2, -3, -4, -5, -6, 33, 1)");
  // Condition 20 on table 10: 10 % surcharge and 3 % discount limit, at 1 decimal.
  nativo(
      "UPDATE NEXOR_VEN__TABELA_PRECO_CONDICAO SET ACRESCIMO = 10, LIMITE_DESCONTO = 3, PRECISAO = 1 WHERE "
      "SEQUENCIAL_TABELA_PRECO = 10");
  // Setting table 10's price to 20,55 makes the one-decimal rounding show: a 10 % surcharge of
  // 2,055 becomes 2,1, and the 3 % limit, 0,6165, becomes 0,6.
  nativo("UPDATE NEXOR_VEN__ITEM_PRECO SET PRECO = 20.55 WHERE SEQUENCIAL_TABELA_PRECO = 10");
  struct Caso {
    const char* nome;
    int tabela, produto;
    Value condicao;
    double quantidade;
    double preco;
  };
  // Quantities map to the bands 10 to 60 whose values are -1 to -6, taken from 50. Quantity 10
  // falls in the first band (49), 10.5 in the second (48) and 50 in the fifth (45). At 61, past
  // the last band, the sixth value still applies, giving 44.
  const std::vector<Caso> casos = {
      {"up to the first band", 12, 2, Value(), 10, 49},
      {"the second band", 12, 2, Value(), 10.5, 48},
      {"the fifth band", 12, 2, Value(), 50, 45},
      {"past every band", 12, 2, Value(), 61, 44},
      // 20,55 + ROUND(2,055; 1) - ROUND(0,6165; 1)
      {"the condition's terms", 10, 1, Value(20), 0, 20.55 + 2.1 - 0.6},
      {"another condition has no terms", 10, 1, Value(21), 0, 20.55},
      {"no condition", 10, 1, Value(), 0, 20.55},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // PrecoTabela returns an optional-like result. It is empty when the product has no row in the
    // table, as the last check shows.
    const auto p = PrecoTabela(*Data_Base(), Value(c.tabela), Value(c.produto), c.condicao, c.quantidade);
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->Preco, c.preco, 1e-9);
  }
  // Cost and VENDA_LIBERADA come from the same item row as the price.
  const auto custo = PrecoTabela(*Data_Base(), Value(12), Value(2), Value(), 10);
  EXPECT_DOUBLE_EQ(custo->PrecoCusto, 33);
  EXPECT_EQ(custo->VendaLiberada.toInteger(), 1);

  // Where the table allows the discount, the quantity bands start from the discounted price.
  nativo("UPDATE NEXOR_VEN__ITEM_PRECO SET PERMITE_DESCONTO = 1 WHERE SEQUENCIAL_TABELA_PRECO = 12");
  // With the discount allowed, 50 less 10 % is 45, and the first band's -1 then gives 44.
  EXPECT_DOUBLE_EQ(PrecoTabela(*Data_Base(), Value(12), Value(2), Value(), 10)->Preco, 44);
  // A table whose price does not vary ignores the discount.
  nativo("UPDATE NEXOR_VEN__ITEM_PRECO SET PERMITE_DESCONTO = 1, DESCONTO = 50 WHERE SEQUENCIAL_TABELA_PRECO = 11");
  // Table 11's single price of 25 stays as it is even with a 50 % discount allowed.
  EXPECT_DOUBLE_EQ(PrecoTabela(*Data_Base(), Value(11), Value(1), Value(), 0)->Preco, 25);
  EXPECT_FALSE(PrecoTabela(*Data_Base(), Value(11), Value(3), Value(), 0)) << "a product outside the table";
}

NEXOR_ON_EACH_ENGINE(LiberacaoRegrasTest);

}  // namespace

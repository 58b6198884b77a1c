// The bulk price release's save rules: the release block (insert, update, period, chain, price 0,
// releases of order items untouched), the user's bands, the deletion, and the default product
// list.

#include <gtest/gtest.h>

#include "framework/U_PesquisaGlobal5.h"
#include "platform/db/datetime.h"
#include "platform/db/error.h"
#include "sales/orders/prices/U_LiberacaoPrecoProdutoPadrao.h"
#include "sales/orders/prices/U_LiberacaoPrecoProdutoRegras.h"
#include "support/library_fixture.h"

namespace {

using nexor::db::DateTime;
using nexor::db::Value;
using nexor::ui::MessageKind;
using nexor::ui::ModalResult;

// Builds a date in 2024 from day then month, so dia(31, 3) is 31 March; the tests compare stored
// dates with its days field.
DateTime dia(int d, int m) { return nexor::db::encodeDate(2024, m, d); }

// A parameterized fixture: the NEXOR_ON_EACH_ENGINE line at the end instantiates each TEST_P here.
class LiberacaoProdutoTest : public nexor::test::EmCadaMotor<nexor::test::LibraryFixture> {
 protected:
  void SetUp() override {
    LibraryFixture::SetUp();
    // Seeds three products whose codes (A-10, B-2, C-300) the default-list test searches and
    // orders by.
    nativo(
        "INSERT INTO NEXOR_VEN__PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO) VALUES "
        "(1, 'A-10', 'Alcatra'), (2, 'B-2', 'Bisteca'), (3, 'C-300', 'Cupim')");
    // base is a release of product 1 dropping the price from 20 to 18 for March; each test copies
    // it and changes one field so that only that field explains the outcome.
    base.CodigoEmpresa = 1;
    base.CodigoCliente = 500;
    base.CodigoRepresentante = 7;
    base.SequencialTabelaPreco = 10;
    base.DataVencimento = dia(1, 3);
    base.DataVencimentoFinal = dia(31, 3);
    base.SequencialProduto = 1;
    base.PrecoAnterior = 20;
    base.PrecoLiberado = 18;
    base.PesoMinimoLiberacao = 50;
  }
  // The filter is pasted into the SQL text as is; the default 1 = 1 counts every release.
  long long liberacoes(const std::string& onde = "1 = 1") {
    return valor("SELECT COUNT(*) FROM NEXOR_VEN.LIBERACAO_PRECO WHERE " + onde).toInteger();
  }
  // Only the id is bound; the column name is pasted into the SQL.
  Value coluna(const std::string& c, double id) {
    return valor("SELECT " + c + " FROM NEXOR_VEN.LIBERACAO_PRECO WHERE ID_LIBERACAO_PRECO = :I", {{"I", Value(id)}});
  }
  TLiberacaoProduto base;
};

TEST_P(LiberacaoProdutoTest, TheBlockInsertsThenUpdatesTheHeadersReleaseOfTheProduct) {
  // The inserted row takes the id given as the third argument, as the reads by ids 1 and 4 show.
  GravaLiberacao(*Data_Base(), base, 1);
  ASSERT_EQ(liberacoes(), 1);
  EXPECT_TRUE(coluna("SEQUENCIAL_CONDICAO_PAGAMENTO", 1).isNull()) << "condition 0 is stored as none";
  EXPECT_DOUBLE_EQ(coluna("PESO_MINIMO_LIBERACAO", 1).toFloat(), 50);
  const std::string usuario = sql("SELECT USER FROM DUAL").rows[0][0].toText();
  EXPECT_EQ(coluna("USUARIO", 1).toText(), usuario) << "the list shows who released";
  // Clearing the user lets the check after the update prove that the update writes the user again.
  sql("UPDATE NEXOR_VEN.LIBERACAO_PRECO SET USUARIO = NULL");

  TLiberacaoProduto segunda = base;
  segunda.PrecoLiberado = 17.5;
  // Rede turns the release into a chain release, and that clears the minimum weight.
  segunda.Rede = true;
  GravaLiberacao(*Data_Base(), segunda, 2);
  ASSERT_EQ(liberacoes(), 1) << "the same header and period update the release";
  EXPECT_DOUBLE_EQ(coluna("PRECO_LIBERADO", 1).toFloat(), 17.5);
  EXPECT_TRUE(coluna("PESO_MINIMO_LIBERACAO", 1).isNull()) << "a chain release has no minimum weight";
  EXPECT_EQ(coluna("REDE", 1).toInteger(), 1);
  EXPECT_EQ(coluna("USUARIO", 1).toText(), usuario);

  TLiberacaoProduto zero = base;
  zero.PrecoLiberado = 0;
  // A different product is used so that a write would have to insert a row, which the count of 1
  // would expose.
  zero.SequencialProduto = 2;
  GravaLiberacao(*Data_Base(), zero, 3);
  EXPECT_EQ(liberacoes(), 1) << "a price of 0 writes nothing";

  TLiberacaoProduto condicao = base;
  // A payment condition of 20 instead of none makes the key different, so the call inserts instead
  // of updating.
  condicao.SequencialCondicaoPagamento = 20;
  GravaLiberacao(*Data_Base(), condicao, 4);
  EXPECT_EQ(liberacoes(), 2) << "another condition is another release";
  EXPECT_EQ(coluna("SEQUENCIAL_CONDICAO_PAGAMENTO", 4).toInteger(), 20);
  // None of the saves may leave a transaction open on the connection.
  EXPECT_FALSE(conexao->inTransaction());
}

TEST_P(LiberacaoProdutoTest, AReleaseCoveringThePeriodTakesTheHeadersPeriodAndOrderItemReleasesAreLeftAlone) {
  // Release 90 spans the whole year with no order item, so it covers base's March period with the
  // same empresa, cliente, representante, tabela and produto.
  sql("INSERT INTO NEXOR_VEN.LIBERACAO_PRECO (ID_LIBERACAO_PRECO, CODIGO_EMPRESA, CODIGO_CLIENTE, "
      "CODIGO_REPRESENTANTE, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, PRECO_LIBERADO, DATA_VENCIMENTO, "
      "DATA_VENCIMENTO_FINAL, SEQUENCIAL_ITEM_PEDIDO) VALUES (:I, 1, 500, 7, 10, 1, 15, :D1, :D2, :ITEM)",
      {{"I", Value(90)}, {"D1", Value(dia(1, 1))}, {"D2", Value(dia(31, 12))}, {"ITEM", Value()}});
  // Release 91 has the same keys but belongs to order item 4444.
  sql("INSERT INTO NEXOR_VEN.LIBERACAO_PRECO (ID_LIBERACAO_PRECO, CODIGO_EMPRESA, CODIGO_CLIENTE, "
      "CODIGO_REPRESENTANTE, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, PRECO_LIBERADO, DATA_VENCIMENTO, "
      "DATA_VENCIMENTO_FINAL, SEQUENCIAL_ITEM_PEDIDO) VALUES (:I, 1, 500, 7, 10, 1, 12, :D1, :D2, :ITEM)",
      {{"I", Value(91)}, {"D1", Value(dia(1, 1))}, {"D2", Value(dia(31, 12))}, {"ITEM", Value(4444)}});
  GravaLiberacao(*Data_Base(), base, 1);
  EXPECT_EQ(liberacoes(), 2);
  EXPECT_DOUBLE_EQ(coluna("PRECO_LIBERADO", 90).toFloat(), 18);
  // The stored date is read as a float day count and compared with dia's days.
  EXPECT_DOUBLE_EQ(coluna("DATA_VENCIMENTO_FINAL", 90).toFloat(), dia(31, 3).days) << "the header's period";
  EXPECT_DOUBLE_EQ(coluna("PRECO_LIBERADO", 91).toFloat(), 12) << "the order item's release";
  EXPECT_DOUBLE_EQ(coluna("DATA_VENCIMENTO_FINAL", 91).toFloat(), dia(31, 12).days);

  // Deletes by base's keys; release 91 survives because it belongs to an order item.
  ExcluiLiberacoes(*Data_Base(), base);
  EXPECT_EQ(liberacoes("ID_LIBERACAO_PRECO = 90"), 0);
  EXPECT_EQ(liberacoes("ID_LIBERACAO_PRECO = 91"), 1) << "deleting never takes an order item's release";
}

TEST_P(LiberacaoProdutoTest, TheLastBandTypeDecidesAndThePermissionLetsAReleasePassOutsideIt) {
  // Bands are minimum, maximum and type: P holds 0 to 10 percent, V holds 5 to 50 in value; the
  // last band, V, decides.
  const std::vector<TFaixaLiberacao> faixas = {{0, 10, "P"}, {5, 50, "V"}};
  struct Caso {
    double anterior, liberado;
    bool permite;
    const char* recusa;
    int foraAlcada;
  };
  // Traces for a previous price of 100: 95 is a discount of 5.00, inside V's 5 to 50; 97 is 3.00,
  // below 5, so it is refused unless the permission callback answers true, which sets ForaAlcada
  // to 1.
  const Caso casos[] = {
      {100, 95, false, "", 0},                                  // 5 % and 5,00: the value band holds it
      {100, 97, false, "liberação de preço de R$ 97,0000", 0},  // 3 % would do, 3,00 is below the value band
      {100, 97, true, "", 1},                                   // outside, by permission
      {100, 0, false, "", 0},                                   // price 0 writes nothing
      {100, 120, false, "", 0},                                 // no discount
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.liberado));
    int perguntas = 0;
    // The lambda is the permission question, asked only when a release falls outside the band.
    const TVerificacaoFaixa r = VerificaFaixaLiberacao(c.anterior, c.liberado, faixas, [&] {
      ++perguntas;
      return c.permite;
    });
    // find of an empty expectation always succeeds, so the next check makes sure an empty
    // expectation means no refusal at all.
    EXPECT_NE(r.Recusa.find(c.recusa), std::string::npos) << r.Recusa;
    EXPECT_EQ(r.Recusa.empty(), std::string(c.recusa).empty());
    EXPECT_EQ(r.ForaAlcada, c.foraAlcada);
  }
  // With only the P band, 80 against 100 is a 20% discount, above its maximum of 10, and the
  // message states the 20%.
  const TVerificacaoFaixa percentual = VerificaFaixaLiberacao(100, 80, {{0, 10, "P"}}, [] { return false; });
  EXPECT_EQ(percentual.Recusa, "Usuário não tem permissão de liberação de preço de 20%");
  // With no bands every discount is outside, so the permission alone decides between refusal and
  // ForaAlcada.
  EXPECT_EQ(VerificaFaixaLiberacao(100, 90, {}, [] { return false; }).Recusa, MSG_SemPermissaoLiberacao);
  EXPECT_EQ(VerificaFaixaLiberacao(100, 90, {}, [] { return true; }).ForaAlcada, 1);
  // A start after the end is refused; a one-day period, start equal to end, is accepted.
  EXPECT_EQ(RecusaPeriodo(dia(2, 3), dia(1, 3)), MSG_PeriodoInvalido);
  EXPECT_EQ(RecusaPeriodo(dia(1, 3), dia(1, 3)), "");
}

TEST_P(LiberacaoProdutoTest, TheUsersBandsAreReadByTypeAndThePermissionFromTheEmployee) {
  // Bands 1 and 2 are P (0 to 5 and 5 to 10), band 3 is V, and band 4 belongs to another user.
  nativo(
      "INSERT INTO NEXOR_VEN__FAIXA_LIBERACAO_PRECO (ID_FAIXA_LIBERACAO_PRECO, PERCENTUAL_MINIMO, "
      "PERCENTUAL_MAXIMO, TIPO_FAIXA) VALUES (1, 0, 5, 'P'), (2, 5, 10, 'P'), (3, 2, 40, 'V'), (4, 0, 99, 'P')");
  const std::string usuario = conexao->session().user;
  nativo(
      "INSERT INTO NEXOR_VEN__FAIXA_LIBERACAO_PRECO_USER (ID_FAIXA_LIBERACAO_PRECO, USUARIO) VALUES "
      "(1, '" +
      usuario + "'), (2, '" + usuario + "'), (3, '" + usuario + "'), (4, 'OUTRO')");
  // The employee row whose USERNAME is the session user carries the flag that PermiteForaFaixa
  // reads.
  nativo("INSERT INTO NEXOR_RH__FUNCIONARIO (USERNAME, PERMITE_PREC_FORA_FX_LIBERACAO) VALUES ('" + usuario + "', 1)");
  // One entry per type comes back: the user's two P bands arrive as one with maximum 10, and band
  // 4 is left out.
  const std::vector<TFaixaLiberacao> f = FaixasDoUsuario(*Data_Base());
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].Tipo, "P");
  EXPECT_DOUBLE_EQ(f[0].Maximo, 10);
  EXPECT_EQ(f[1].Tipo, "V");
  EXPECT_TRUE(PermiteForaFaixa(*Data_Base()));
}

TEST_P(LiberacaoProdutoTest, TheDefaultListAddsFromTheProductsOutsideItAndDeletesAfterAsking) {
  // The default list starts with product 3 (C-300) only.
  nativo(
      "INSERT INTO NEXOR_VEN__LIBERACAO_PRECO_PRODUTO (ID_LIBERACAO_PRECO_PRODUTO, SEQUENCIAL_PRODUTO) VALUES "
      "(900, 3)");
  TF_LiberacaoPrecoProdutoPadrao f;
  f.show();
  ASSERT_EQ(f.Q_ProdutosPadrao.recordCount(), 1);
  // The search opened by B_Adiciona offers only products not yet listed (1 and 2); the handler
  // picks B-2 and confirms.
  respostas.modal("F_PesquisaGlobal5", [](QWidget& w) {
    auto& p = static_cast<TF_PesquisaGlobal5&>(w);
    EXPECT_EQ(p.Query.recordCount(), 2) << "the listed product is not offered";
    EXPECT_TRUE(p.Query.locate("Código", Value("B-2")));
    p.B_OK->click();
    return ModalResult::Ok;
  });
  f.B_Adiciona->click();
  ASSERT_EQ(f.Q_ProdutosPadrao.recordCount(), 2);
  // B-2 sorts before C-300 by the digits of the code (2 before 300), so first() lands on the new
  // row.
  f.Q_ProdutosPadrao.first();
  EXPECT_EQ(f.Q_ProdutosPadrao.fieldByName("CODIGO_PRODUTO").asString(), "B-2") << "by the digits of the code";
  // Answering No to the confirmation keeps the row; the Yes that follows deletes the current row,
  // B-2, leaving C-300.
  respostas.answer(ModalResult::No, MessageKind::Confirmation, MSG_DesejaExcluirRegistro);
  f.B_Exclui->click();
  EXPECT_EQ(f.Q_ProdutosPadrao.recordCount(), 2);
  respostas.answer(ModalResult::Yes, MessageKind::Confirmation, MSG_DesejaExcluirRegistro);
  f.B_Exclui->click();
  ASSERT_EQ(f.Q_ProdutosPadrao.recordCount(), 1);
  EXPECT_EQ(f.Q_ProdutosPadrao.fieldByName("CODIGO_PRODUTO").asString(), "C-300");
}

// Runs each TEST_P above once per database engine.
NEXOR_ON_EACH_ENGINE(LiberacaoProdutoTest);

}  // namespace

// The manifest statements on the fixture: the candidates of each filter and screen, the manifest
// selection lists, and the list's freight and overdue-customer checks.

#include <gtest/gtest.h>

#include "core/U_FuncoesGlobais.h"
#include "framework/U_ClausulaIn.h"
#include "framework/U_Login_Confirmacao.h"
#include "platform/db/query.h"
#include "romaneio_fixture.h"
#include "sales/stock_and_manifests/U_AdicionaPedidoRomaneioSQL.h"
#include "sales/stock_and_manifests/U_DigitacaoPedidoSelecionaRomaneioSQL.h"
#include "sales/stock_and_manifests/U_GeraRomaneioPedido.h"

namespace romaneio_testing {
namespace {

using nexor::db::FieldType;
using nexor::db::Value;

// Test fixture whose helpers run the candidate statement against the fixture's connection conexao.
// NEXOR_ON_EACH_ENGINE at the end of the file instantiates it once per engine.
class RomaneioConsultaTest : public nexor::test::EmCadaMotor<RomaneioTest> {
 protected:
  // Filter values fed to candidatos. The defaults mean every team ("0"), every region (0), the
  // date filter on, not only the user's own orders, starting today, and no IN-list filter. The
  // "todas" cases show that these defaults return all four of today's orders.
  struct Filtro {
    std::string equipe = "0";
    double regiao = 0;
    int filtrarData = 1;
    int meusPedidos = 0;
    int diasAtras = 0;
    bool clausulaIn = false;
  };

  // Today's candidates of every region.
  void abreCandidatosDeHoje(nexor::db::Query& q) {
    // The filter marker is replaced by nothing, so no IN-list restriction applies. DATA_FINAL is
    // today plus 0.99 of a day, which reaches late this evening, so any order dated today falls
    // inside the window.
    q.sql().setText(SQL_PedidosCandidatos({.Regiao = true}));
    SubstituiTextoSQL(q, MarcadorFiltroPedidos, "");
    q.paramByName("CODIGO_EMPRESA").setAsFloat(1);
    q.paramByName("DATA").setAsDateTime(nexor::db::DateTime{hoje()});
    q.paramByName("DATA_FINAL").setAsDateTime(nexor::db::DateTime{hoje() + 0.99});
    q.paramByName("SEQUENCIAL_REGIAO_VENDA").setAsFloat(0);
    q.paramByName("FILTRAR_DATA").setAsInteger(1);
    q.paramByName("VISUALIZA_PEDIDOS_USUARIO").setAsInteger(0);
    q.open();
  }

  // Builds the statement for the given options and sets only the parameters that go with those
  // options. Returns the SEQUENCIAL_PEDIDO values in the query's own order, joined by single
  // spaces, or "" when no row comes back.
  std::string candidatos(const TOpcoesSQLRomaneio& o, const Filtro& f) {
    nexor::db::Query q(conexao);
    std::string texto = SQL_PedidosCandidatos(o);
    // The marker must be replaced either way; with clausulaIn it becomes the filter on the orders
    // held in the IN list.
    texto = SubstituiTexto(texto, MarcadorFiltroPedidos, f.clausulaIn ? SQL_FiltroPedidosClausulaIn : "");
    q.sql().setText(texto);
    q.paramByName("CODIGO_EMPRESA").setAsFloat(1);
    // The start of the window moves back diasAtras days. With 10, order 1007 joins today's four
    // orders.
    q.paramByName("DATA").setAsDateTime(nexor::db::DateTime{hoje() - f.diasAtras});
    q.paramByName("DATA_FINAL").setAsDateTime(nexor::db::DateTime{hoje() + 0.99});
    if (o.Regiao) {
      q.paramByName("SEQUENCIAL_REGIAO_VENDA").setDataType(FieldType::Float);
      q.paramByName("SEQUENCIAL_REGIAO_VENDA").setAsFloat(f.regiao);
    } else {
      q.paramByName("CODIGO_EQUIPE_VENDA").setAsString(f.equipe);
    }
    // FILTRAR_DATA is given only when neither Carregamento nor FiltroEntrega is set.
    // VISUALIZA_PEDIDOS_USUARIO is given whenever Carregamento is off, so the variant receives
    // neither.
    if (!o.Carregamento && !o.FiltroEntrega) q.paramByName("FILTRAR_DATA").setAsInteger(f.filtrarData);
    if (!o.Carregamento) q.paramByName("VISUALIZA_PEDIDOS_USUARIO").setAsInteger(f.meusPedidos);
    if (o.FiltroEntrega) {
      // The delivery window runs from midnight two days ahead until noon of that day (+2 to +2.5).
      q.paramByName("DATA_INICIAL_FILTRO").setAsDateTime(nexor::db::DateTime{hoje() + 2});
      q.paramByName("DATA_FINAL_FILTRO").setAsDateTime(nexor::db::DateTime{hoje() + 2.5});
    }
    q.open();
    std::string s;
    // The separator is added only after the first value, so the result has no leading space.
    for (q.first(); !q.eof(); q.next()) s += (s.empty() ? "" : " ") + q.fieldByName("SEQUENCIAL_PEDIDO").asString();
    return s;
  }
};

TEST_P(RomaneioConsultaTest, CandidatesOfEachFilter) {
  struct Caso {
    const char* nome;
    TOpcoesSQLRomaneio opcoes;
    Filtro filtro;
    std::string esperado;
  };
  // Each case carries a name so that a failing comparison reports which filter it was.
  const Caso casos[] = {
      {"região, todas", {.Regiao = true}, {}, "1001 1002 1008 1009"},
      {"região 41", {.Regiao = true}, {.regiao = 41}, "1002"},
      {"equipe, todas", {}, {}, "1001 1002 1008 1009"},
      {"equipe 5", {}, {.equipe = "5"}, "1001 1008 1009"},
      {"só os meus", {.Regiao = true}, {.meusPedidos = 1}, "1001 1002 1008"},
      {"período de 10 dias", {.Regiao = true}, {.diasAtras = 10}, "1001 1002 1007 1008 1009"},
      {"data de entrega", {.Regiao = true, .FiltroEntrega = true}, {}, "1001 1002 1008 1009"},
      {"variante: abertos e R entram", {.Carregamento = true, .Regiao = true}, {}, "1001 1002 1003 1004 1008 1009"},
      {"variante por equipe", {.Carregamento = true}, {.equipe = "6"}, "1002"},
  };
  for (const Caso& c : casos) EXPECT_EQ(candidatos(c.opcoes, c.filtro), c.esperado) << c.nome;

  // The orders the list handed over, whatever their date.
  LimpaClausulaIn(2);
  // List slot 2 is cleared first, so entries left from earlier use cannot leak in. Then 1007 and
  // 1002 are added. With filtrarData 0 the date no longer limits the result, so 1007 appears, and
  // it comes back sorted after 1002 even though it was inserted first.
  InsereClausulaIn(2, Value(1007));
  InsereClausulaIn(2, Value(1002));
  EXPECT_EQ(candidatos({.Regiao = true}, {.filtrarData = 0, .clausulaIn = true}), "1002 1007");
  // An order below its agent's minimum is no candidate, unless its customer has one species only.
  nativo(
      "INSERT INTO NEXOR_FIN__ESPECIE_COBRANCA_REPRES (CODIGO_REPRESENTANTE, ID_ESPECIE_COBRANCA, PEDIDO_MINIMO) "
      "VALUES (7, 30, 600)");
  // Orders 1001 and 1002 take species 30, which has a minimum of 600 for agent 7. Only 1002, worth
  // 500 as the next test shows, drops out.
  nativo("UPDATE NEXOR_VEN__PEDIDO SET ID_ESPECIE_COBRANCA = 30 WHERE SEQUENCIAL_PEDIDO IN (1001, 1002)");
  EXPECT_EQ(candidatos({.Regiao = true}, {}), "1001 1008 1009");
  // Once customer 600 has species 30 registered, order 1002 is a candidate again despite the
  // minimum.
  nativo("INSERT INTO NEXOR_FIN__ESPECIE_COBRANCA_CLIENTE (CODIGO_CLIENTE, ID_ESPECIE_COBRANCA) VALUES (600, 30)");
  EXPECT_EQ(candidatos({.Regiao = true}, {}), "1001 1002 1008 1009");
}

TEST_P(RomaneioConsultaTest, CandidateFiguresAndMarchantCount) {
  nexor::db::Query q(conexao);
  abreCandidatosDeHoje(q);
  // ASSERT rather than EXPECT, so that a failed locate stops the test before the field checks read
  // whatever row is current.
  ASSERT_TRUE(q.locate("SEQUENCIAL_PEDIDO", Value(1002)));
  EXPECT_DOUBLE_EQ(q.fieldByName("VALOR_TOTAL").asFloat(), 500);
  EXPECT_DOUBLE_EQ(q.fieldByName("PESO_TOTAL_PEDIDO").asFloat(), 105);
  EXPECT_EQ(q.fieldByName("FRETE").asString(), "CIF");
  // The address is compared exactly, including the space before the comma that joins number and
  // city.
  EXPECT_EQ(q.fieldByName("LOCAL_ENTREGA").asString(), "Rua B - 20 ,Santos");
  EXPECT_EQ(q.fieldByName("DESCRICAO_COMPOSICAO").asString(), "Padrão");
  ASSERT_TRUE(q.locate("SEQUENCIAL_PEDIDO", Value(1008)));
  // Order 1008 has composition R, one marchant and position 3.
  EXPECT_EQ(q.fieldByName("COMPOSICAO").asString(), "R");
  EXPECT_DOUBLE_EQ(q.fieldByName("QTDE_MARCHANT").asFloat(), 1);
  EXPECT_EQ(q.fieldByName("POSICAO").asInteger(), 3);
}

TEST_P(RomaneioConsultaTest, ManifestRowsInLoadingOrder) {
  for (bool carregamento : {false, true}) {
    nexor::db::Query q(conexao);
    // Both forms of the manifest statement must list the same two orders of manifest 9001 in
    // loading order, with 1006 first.
    q.sql().setText(SQL_PedidoRomaneio(carregamento));
    q.paramByName("CODIGO_EMPRESA").setAsFloat(1);
    q.paramByName("ROMANEIO").setAsFloat(9001);
    q.open();
    ASSERT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.fieldByName("SEQUENCIAL_PEDIDO").asInteger(), 1006);
    // QUANTIDADE_REGISTROS repeats the manifest's row count on every row, so it matches
    // recordCount.
    EXPECT_EQ(q.fieldByName("QUANTIDADE_REGISTROS").asInteger(), 2);
    // The whole manifest's item batches, or the order's own in the variant.
    EXPECT_EQ(q.fieldByName("QDTE_EXPEDIDO").asInteger(), carregamento ? 0 : 1);
    // The second row holds position 2, and here both forms report one shipped batch.
    q.next();
    EXPECT_EQ(q.fieldByName("POSICAO").asInteger(), 2);
    EXPECT_EQ(q.fieldByName("QDTE_EXPEDIDO").asInteger(), 1);
  }
}

// A unit item is worth its shipped quantity, its quantity while nothing (or NULL) is shipped:
// the same order shows the same value as a candidate and on the manifest.
TEST_P(RomaneioConsultaTest, AnUnshippedUnitItemCountsOnBothLists) {
  // Order 1002's value among today's candidates, or on manifest 9001.
  const auto valor = [&](bool romaneio) {
    // Returns -1 when order 1002 is not found, a value that neither case expects, so a missing row
    // fails instead of passing silently.
    nexor::db::Query q(conexao);
    if (romaneio) {
      q.sql().setText(SQL_PedidoRomaneio(false));
      q.paramByName("CODIGO_EMPRESA").setAsFloat(1);
      q.paramByName("ROMANEIO").setAsFloat(9001);
      q.open();
    } else {
      abreCandidatosDeHoje(q);
    }
    return q.locate("SEQUENCIAL_PEDIDO", Value(1002)) ? q.fieldByName("VALOR_TOTAL").asFloat() : -1.0;
  };
  struct Caso {
    const char* expedido;
    double esperado;
  };
  // NULL and 0 shipped both keep the full 500. Shipping 3 values the order at 300 on both lists.
  for (const Caso& c : {Caso{"NULL", 500}, Caso{"0", 500}, Caso{"3", 300}}) {
    SCOPED_TRACE(c.expedido);
    nativo(std::string("UPDATE NEXOR_VEN__ITEM_PEDIDO SET QUANTIDADE_EXPEDIDO = ") + c.expedido +
           " WHERE SEQUENCIAL_PEDIDO = 1002");
    // The order is taken off its manifest before the candidate reading and put back on 9001 before
    // the manifest reading, so the same items are measured on both lists.
    nativo("UPDATE NEXOR_VEN__PEDIDO SET SEQUENCIAL_ROMANEIO = NULL WHERE SEQUENCIAL_PEDIDO = 1002");
    EXPECT_DOUBLE_EQ(valor(false), c.esperado);
    nativo("UPDATE NEXOR_VEN__PEDIDO SET SEQUENCIAL_ROMANEIO = 9001 WHERE SEQUENCIAL_PEDIDO = 1002");
    EXPECT_DOUBLE_EQ(valor(true), c.esperado);
  }
}

TEST_P(RomaneioConsultaTest, SelectionListsOfferOnlyOpenManifestsOfTheCompany) {
  // Manifests for company 1 unless noted: 9003 is from today with seal L1, 9004 is 91 days old,
  // 9005 is shipped, 9006 belongs to company 2, and 9007 is 90 days old in region 41. Of these new
  // ones, only 9007 reaches company 1's regional list.
  nativo(
      "INSERT INTO NEXOR_VEN__ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, USUARIO_VISTO, EXPEDIDO, "
      "SEQUENCIAL_REGIAO_VENDA, NUMERO_LACRE) VALUES "
      "(9003, 1, " +
      std::to_string(hoje()) +
      ", 'VENDAS', 0, 40, 'L1'), "
      "(9004, 1, " +
      std::to_string(hoje() - 91) +
      ", 'VENDAS', 0, 40, NULL), "
      "(9005, 1, " +
      std::to_string(hoje()) +
      ", 'VENDAS', 1, 40, NULL), "
      "(9006, 2, " +
      std::to_string(hoje()) +
      ", 'VENDAS', 0, 40, NULL), "
      "(9007, 1, " +
      std::to_string(hoje() - 90) + ", 'VENDAS', 0, 41, NULL)");
  // Orders 1001 to 1004 go one each to 9003 to 9006 (1001→9003 … 1004→9006).
  nativo(
      "UPDATE NEXOR_VEN__PEDIDO SET SEQUENCIAL_ROMANEIO = 9003 + (SEQUENCIAL_PEDIDO - 1001) WHERE "
      "SEQUENCIAL_PEDIDO BETWEEN 1001 AND 1004");
  auto lista = [&](const std::string& texto) {
    std::string s;
    // ORDER BY 1 is appended so the list comes back sorted by its first column and the comparison
    // does not depend on engine order.
    for (const auto& r : sql(texto + "\n ORDER BY 1").rows) s += (s.empty() ? "" : " ") + r[0].toText();
    return s;
  };
  EXPECT_EQ(lista(SQL_RomaneiosRegiao(1)), "9001 9007");
  // By team: manifests carrying orders of a team of their creator; 9007 carries none.
  EXPECT_EQ(lista(SQL_RomaneiosEquipe(1)), "9001");
  EXPECT_EQ(lista(SQL_RomaneiosRegiao(2)), "9006");
  // Asking for 9003 by number returns nothing, because 9003 is not among company 1's listed
  // manifests.
  const auto numero = sql(SQL_RomaneiosRegiao(1) + SQL_CondicaoNumeroRomaneio, {{"sequencial_romaneio", Value(9003)}});
  EXPECT_TRUE(numero.rows.empty());
}

TEST_P(RomaneioConsultaTest, FreightModalitiesMayNotMix) {
  TContextoPedido& c = contexto();
  EXPECT_TRUE(ValidaTipoFreteRomaneio(c, 9001));  // both without modality
  EXPECT_TRUE(ValidaTipoFreteRomaneio(c, 9002));  // no orders
  // No modality and a modality are two.
  sql("UPDATE NEXOR_VEN.PEDIDO SET CODIGO_MODALIDADE_FRETE = '1' WHERE SEQUENCIAL_PEDIDO = 1013");
  // The warning dialog that the mixed modalities raise is answered with Ok in advance.
  respostas.answer(nexor::ui::ModalResult::Ok, nexor::ui::MessageKind::Warning, "Modalidades de Frete diferentes");
  EXPECT_FALSE(ValidaTipoFreteRomaneio(c, 9001));
  nativo("UPDATE NEXOR_VEN__PARAMETROS SET VALIDAR_TIPO_FRETE_ROMANEIO = 0");
  // The parameters query is reopened so that the check reads the switched-off
  // VALIDAR_TIPO_FRETE_ROMANEIO.
  Q_Parametros->close();
  Q_Parametros->open();
  EXPECT_TRUE(ValidaTipoFreteRomaneio(c, 9001));
}

TEST_P(RomaneioConsultaTest, OverdueDebtsAsked) {
  nativo(
      "INSERT INTO NEXOR_FIN__ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO) VALUES (1, 'Boleto', 'CO'), "
      "(2, 'Carteira', 'CA'), (3, 'Depósito', 'DP')");
  const std::string ontem = std::to_string(hoje() - 1), hojeTxt = std::to_string(hoje());
  // T1 is a deposit (DP), T2 falls due today, T3 is settled, and T5 is in company 2; none of these
  // counts. Only customer 600's T4, in carteira (CA) and five days overdue, is found.
  nativo(
      "INSERT INTO NEXOR_FIN__TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, CODIGO_EMPRESA_LOCAL, "
      "CODIGO_CLIENTE, ID_ESPECIE_COBRANCA, DATA_VENCIMENTO, DATA_BAIXA) VALUES "
      "(1, 'T1', 1, 500, 3, " +
      ontem + ", NULL), (2, 'T2', 1, 500, 1, " + hojeTxt +
      ", NULL), "
      "(3, 'T3', 1, 500, 1, " +
      ontem + ", " + hojeTxt + "), (4, 'T4', 1, 600, 2, " + std::to_string(hoje() - 5) +
      ", NULL), (5, 'T5', 2, 700, 1, " + ontem + ", NULL)");
  // Only unsettled receivables of CO or CA due before today, in a company that checks them.
  EXPECT_FALSE(PrimeiroDebitoVencido(500, 1).has_value());
  ASSERT_TRUE(PrimeiroDebitoVencido(600, 1).has_value());
  EXPECT_FALSE(PrimeiroDebitoVencido(700, 2).has_value());
  // The question quotes the customer's code and name and the due date of the debt found.
  EXPECT_EQ(PerguntaClienteInadimplente(600, *PrimeiroDebitoVencido(600, 1)),
            "O cliente \"600 - Mercado Um Ltda\" possui título vencido desde 11/12/2024. Confirma a inclusão deste "
            "pedido no Romaneio?");
  // A returned cheque counts too.
  nativo("INSERT INTO NEXOR_FIN__MOTIVO_DEVOLUCAO (CODIGO_MOTIVO_DEVOLUCAO, DESCRICAO) VALUES (11, 'Sem fundos')");
  // The cheque falls due in five days, so it is not overdue. Its movement of TIPO 2 with reason 11
  // still makes customer 500 a debtor.
  sql("INSERT INTO NEXOR_FIN.CHEQUE_PRE (SEQUENCIAL_CHEQUE_PRE, NUMERO_CHEQUE, DATA_VENCIMENTO, CODIGO_EMPRESA, "
      "CODIGO_CLIENTE) VALUES (1, '4512', :D, 1, 500)",
      {{"D", Value(nexor::db::DateTime{hoje() + 5}), FieldType::DateTime}});
  nativo(
      "INSERT INTO NEXOR_FIN__MOVIMENTO_CHEQUE_PRE (SEQUENCIAL_CHEQUE_PRE, TIPO, CODIGO_MOTIVO_DEVOLUCAO) VALUES "
      "(1, 2, 11)");
  EXPECT_TRUE(PrimeiroDebitoVencido(500, 1).has_value());

  // No debt: the session's user allowed it. A debt refused: false; the supervisor's login cancelled: false.
  TContextoPedido& c = contexto();
  // Removing the movement leaves customer 500 without a debt, so no question is asked.
  nativo("DELETE FROM NEXOR_FIN__MOVIMENTO_CHEQUE_PRE");
  EXPECT_TRUE(ValidaClienteInadimplente(c, nullptr, 500, 1));
  EXPECT_EQ(c.usuarioInclusaoRomaneio, "VENDAS");
  // Answering No to the question refuses the order.
  respostas.answer(nexor::ui::ModalResult::No, nexor::ui::MessageKind::Confirmation, "possui título vencido");
  EXPECT_FALSE(ValidaClienteInadimplente(c, nullptr, 600, 1));
  respostas.answer(nexor::ui::ModalResult::Yes, nexor::ui::MessageKind::Confirmation, "possui título vencido");
  // Answering Yes but cancelling the supervisor's login still refuses the order.
  respostas.modal("F_Login_Confirmacao", [](QWidget&) { return nexor::ui::ModalResult::Cancel; });
  EXPECT_FALSE(ValidaClienteInadimplente(c, nullptr, 600, 1));

  // A supervisor who confirmed: with the right the typed user is recorded; without it ".:Aviso:."
  // says so and the order stays out.
  nativo(
      "INSERT INTO NEXOR_RH__FUNCIONARIO (USERNAME, PERMITE_CLIENTE_DEV_ROMANEIO) VALUES ('SUPERV', 1), "
      "('SEMDIREITO', 0)");
  // Queues a Yes to the question and a login dialog that types the given user and reports a
  // successful connection.
  auto supervisor = [&](const char* usuario) {
    respostas.answer(nexor::ui::ModalResult::Yes, nexor::ui::MessageKind::Confirmation, "possui título vencido");
    respostas.modal("F_Login_Confirmacao", [usuario](QWidget& w) {
      auto& login = static_cast<TF_Login_Confirmacao&>(w);
      login.Usuario->setText(usuario);
      login.conectou = true;
      return nexor::ui::ModalResult::Ok;
    });
  };
  c.usuarioInclusaoRomaneio.clear();
  // The user is typed in lower case and recorded in upper case.
  supervisor("superv");
  EXPECT_TRUE(ValidaClienteInadimplente(c, nullptr, 600, 1));
  EXPECT_EQ(c.usuarioInclusaoRomaneio, "SUPERV");
  c.usuarioInclusaoRomaneio.clear();
  supervisor("SEMDIREITO");
  // The error about the supervisor lacking the right is expected with Ok; it must leave the
  // recorded user empty.
  respostas.answer(nexor::ui::ModalResult::Ok, nexor::ui::MessageKind::Error, MSG_SupervisorSemPermissaoInadimplente);
  EXPECT_FALSE(ValidaClienteInadimplente(c, nullptr, 600, 1));
  EXPECT_TRUE(c.usuarioInclusaoRomaneio.empty());
  ASSERT_FALSE(respostas.messages().empty());
  EXPECT_EQ(respostas.messages().back().caption, TituloAvisoRomaneio);
  EXPECT_TRUE(respostas.done());
}

NEXOR_ON_EACH_ENGINE(RomaneioConsultaTest);

}  // namespace
}  // namespace romaneio_testing

// The header save through the order list's record: the rules run on every post of the header
// inside the record editor's save, a refusal keeps the user editing with nothing written, and a
// fault anywhere in the save leaves no row of the rules nor of the order behind.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/U_FuncoesGlobais.h"
#include "framework/C_DetailGrid5.h"
#include "platform/db/error.h"
#include "platform/db/routines.h"
#include "platform/ui/exceptions.h"
#include "sales/orders/list/U_DigitacaoPedido.h"
#include "sales/orders/list/gravacao_fixture.h"
#include "sales/orders/list/pedidos_fixture.h"

namespace {

using nexor::db::Value;
using nexor::ui::MessageKind;
using nexor::ui::ModalResult;

// The detail as the save sees it: the record editor's protocol, with a commit hook.
class DetalheGravacao : public TF_DetailGrid5 {
 public:
  explicit DetalheGravacao(std::function<void(bool)> commit) : TF_DetailGrid5(nullptr, "F_DigitacaoPedidoDetalhe") {
    OnCommit = std::move(commit);
  }
};

class GravacaoTelaTest : public nexor::test::EmCadaMotor<pedidos_testing::PedidosTest> {
 protected:
  void SetUp() override {
    PedidosTest::SetUp();
    cadastroGravacao();
    // Order 101 as stored: its reserved number 800 and its network distribution.
    nativo(
        "UPDATE NEXOR_VEN__PEDIDO SET DISTRIBUICAO_REDE = 1, SERIE_RESERVADO_NOTA = '1', NUMERO_RESERVADO_NOTA = "
        "800, DATA_ENTREGA = NULL WHERE SEQUENCIAL_PEDIDO = 101");
    nativo(
        "INSERT INTO NEXOR_MAT__INUTILIZACAO_NFE (ID_INUTILIZACAO_NFE, SERIE, NUMERO_INICIAL, NUMERO_FINAL, "
        "MOTIVO, SEQUENCIAL_PEDIDO) VALUES (500, '1', 800, 800, 'Numeração Reservada para o Pedido 101', 101)");
    nativo(
        "INSERT INTO NEXOR_VEN__PEDIDO_DISTRIBUICAO_REDE (ID_PEDIDO_DISTRIBUICAO_REDE, SEQUENCIAL_ITEM_PEDIDO, "
        "CODIGO_CLIENTE_1, QUANTIDADE_1) VALUES (1, 1, 600, 10)");
    nativo("UPDATE NEXOR_VEN__PARAMETROS SET DIAS_MAXIMO_ENTREGA = 5, TIPO_DIAS_MAXIMO_ENTREGA = 'U'");
    detalhe.visiveis.insert("pnlNumeroReservado");
    detalhe.marcados.insert("CheckBox1");
    lista = std::make_unique<TF_DigitacaoPedido>();
    lista->show();
    registro = std::make_unique<TRegistroDetalhePedido>(lista->Contexto, detalhe);
    ASSERT_TRUE(lista->MainTable.locate("SEQUENCIAL_PEDIDO", Value(101)));
  }
  void TearDown() override {
    registro.reset();
    lista.reset();
    PedidosTest::TearDown();
  }

  // Saves order 101 with `Muda` applied in the detail; true when the save went through.
  bool grava(std::function<void(nexor::db::Query&)> Muda) {
    bool gravou = false;
    DetalheGravacao d(commit);
    respostas.modal("F_DigitacaoPedidoDetalhe", [&](QWidget&) {
      Muda(*d.MainTable);
      gravou = nexor::ui::runGuarded([&] { d.Grava(); });
      emEdicao = d.MainTable->state() == nexor::db::DatasetState::Edit;
      emTransacao = conexao->inTransaction();
      if (!gravou) d.MainTable->cancelUpdates();
      return ModalResult::Cancel;
    });
    nexor::ui::runGuarded([&] { d.AlteraRegistro(lista->MainTable); });
    return gravou;
  }
  // The changes the rules write rows for: a new reserved number, the distribution switched off,
  // a delivery date within five business days and a new remark.
  static void mudaPedido(nexor::db::Query& m) {
    m.fieldByName("NUMERO_RESERVADO_NOTA").setAsFloat(801);
    m.fieldByName("DISTRIBUICAO_REDE").setAsFloat(0);
    m.fieldByName("OBS_CONT").setAsString("entregar cedo");
    m.fieldByName("NUMERO_TABELA").setAsString("1");
    m.fieldByName("CODIGO_CONDICAO_PAGAMENTO").setAsString("28");
  }
  std::string gravado() {
    return texto(
               "SELECT NVL(OBS_CONT, '-') || '/' || DISTRIBUICAO_REDE FROM NEXOR_VEN.PEDIDO WHERE "
               "SEQUENCIAL_PEDIDO = 101") +
           "/" + texto("SELECT NUMERO_INICIAL FROM NEXOR_MAT.INUTILIZACAO_NFE WHERE SEQUENCIAL_PEDIDO = 101") + "/" +
           std::to_string(conta("NEXOR_VEN__PEDIDO_DISTRIBUICAO_REDE"));
  }
  std::string texto(const std::string& s) { return valor(s).toText(); }

  gravacao_testing::TDetalheFalso detalhe;
  std::unique_ptr<TF_DigitacaoPedido> lista;
  std::unique_ptr<TRegistroDetalhePedido> registro;
  std::function<void(bool)> commit = [](bool) {};
  bool emEdicao = false, emTransacao = false;
};

TEST_P(GravacaoTelaTest, AnAcceptedSaveWritesTheOrderAndTheRowsOfItsRules) {
  EXPECT_TRUE(grava(mudaPedido));
  EXPECT_EQ(gravado(), "entregar cedo/0/801/0");
  EXPECT_FALSE(emTransacao);
  // After the post the price table is locked in the detail.
  EXPECT_EQ(detalhe.campos["DBEdit5"], false);
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
}

TEST_P(GravacaoTelaTest, ARefusalShowsItsMessageKeepsEditingAndWritesNothing) {
  EXPECT_FALSE(grava([&](nexor::db::Query& m) {
    respostas.answer(ModalResult::Ok, MessageKind::Error, "Só é permitido cobrar frete do cliente");
    mudaPedido(m);
    m.fieldByName("CODIGO_MODALIDADE_FRETE").setAsString("1");
    m.fieldByName("COBRAR_FRETE_VENDA").setAsFloat(1);
  }));
  EXPECT_TRUE(respostas.done());
  EXPECT_TRUE(emEdicao);
  EXPECT_FALSE(emTransacao);
  EXPECT_EQ(gravado(), "-/1/800/1");
  // The refusal is silent past its message.
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
}

TEST_P(GravacaoTelaTest, AFaultAnywhereInTheSaveLeavesNothingHalfWritten) {
  struct Caso {
    const char* nome;
    std::function<void()> prepara;
  };
  const Caso casos[] = {
      {"the last rule's routine fails",
       [&] { nexor::db::setRoutineFault(*conexao, "NEXOR_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO", "fora do ar"); }},
      {"the order's own row breaks a constraint",
       [&] {
         falhaAoGravar("GRAVACAO_FALHA", "BEFORE UPDATE", "NEXOR_VEN__PEDIDO", "CHECK constraint failed: PEDIDO");
       }},
      {"the commit hook fails", [&] { commit = [](bool) { throw nexor::db::Error::oracle(20999, "falha"); }; }},
  };
  for (const Caso& c : casos) {
    // The server runs its own body of the routine, which the fault switch does not reach.
    if (noServidor() && std::string(c.nome) == "the last rule's routine fails") continue;
    TearDown();
    SetUp();
    c.prepara();
    EXPECT_FALSE(grava([&](nexor::db::Query& m) {
      mudaPedido(m);
      m.fieldByName("DATA_ENTREGA").setAsDateTime(nexor::db::DateTime{hoje() + 3});
    })) << c.nome;
    EXPECT_EQ(gravado(), "-/1/800/1") << c.nome;
    EXPECT_FALSE(emTransacao) << c.nome;
    EXPECT_EQ(erros.size(), 1u) << c.nome;
    erros.clear();
  }
}

// The stock screen's road: a list on the user's company 1 (region mode, five business days) opens
// company 2's order 301 (team mode, thirty calendar days). The rules are those of company 2.
TEST_P(GravacaoTelaTest, AnOrderOfAnotherCompanyIsSavedUnderItsOwnCompanysRules) {
  nativo(
      "UPDATE NEXOR_VEN__PARAMETROS SET DIAS_MAXIMO_ENTREGA = 30, TIPO_DIAS_MAXIMO_ENTREGA = 'C' WHERE "
      "CODIGO_EMPRESA = 2");
  nativo("UPDATE NEXOR_VEN__PEDIDO SET ID_EQUIPE_VENDA = 50 WHERE SEQUENCIAL_PEDIDO = 301");
  nexor::db::Query& m = lista->MainTable;
  m.close();
  m.sql().setText(lista->MainTableOriginal);
  SubstituiTextoSQL(m, "/*FILTRO_DATA*/", " AND PEDIDO.DATA_EMISSAO = :DATA ");
  SubstituiTextoSQL(m, "/*FILTRO_PEDIDO*/", " AND PEDIDO.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO ");
  for (const char* p : {"SOMENTE_AGUARDANDO_LIBERACAO", "REGIAO_VENDA", "CODIGO_EQUIPE_VENDA", "CONSULTA"})
    m.paramByName(p).setAsFloat(0);
  m.paramByName("CODIGO_EMPRESA").setAsFloat(2);
  m.paramByName("SEQUENCIAL_PEDIDO").setAsFloat(301);
  m.paramByName("DATA").setAsDateTime(nexor::db::DateTime{hoje()});
  m.paramByName("DATA_FINAL").setAsDateTime(nexor::db::DateTime{hoje()});
  m.open();
  ASSERT_EQ(m.recordCount(), 1);
  lista->Q_Parametros.close();
  lista->Q_Parametros.paramByName("codigo_empresa").setAsFloat(2);
  lista->Q_Parametros.open();
  ASSERT_EQ(lista->Empresa().toFloat(), 1);

  struct Caso {
    double dias;
    bool grava;
  };
  for (const Caso c : {Caso{20, true}, Caso{31, false}}) {
    EXPECT_EQ(grava([&](nexor::db::Query& d) {
                if (!c.grava)
                  respostas.answer(ModalResult::Ok, MessageKind::Error,
                                   "Data de Entrega ultrapassou o limite permitido de 30 dias! Verificar");
                d.fieldByName("OBS_CONT").setAsString("portaria 2");
                d.fieldByName("DATA_ENTREGA").setAsDateTime(nexor::db::DateTime{hoje() + c.dias});
              }),
              c.grava)
        << c.dias;
    EXPECT_TRUE(respostas.done()) << c.dias;
  }
  // Saved in team mode: the order keeps its team, and with it its place in the list.
  EXPECT_EQ(texto("SELECT OBS_CONT || '/' || ID_EQUIPE_VENDA FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 301"),
            "portaria 2/50");
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
}

TEST_P(GravacaoTelaTest, TheSelectionTickIsSavedWithoutAnyRule) {
  EXPECT_TRUE(grava([&](nexor::db::Query& m) {
    // The tick is posted while the flag is up; starting an edit takes it down.
    lista->vSelecao = true;
    m.fieldByName("CODIGO_MODALIDADE_FRETE").setAsString("1");
    m.fieldByName("COBRAR_FRETE_VENDA").setAsFloat(1);
  }));
  EXPECT_EQ(texto("SELECT COBRAR_FRETE_VENDA FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 101"), "1");
  // Nothing ran after the post either.
  EXPECT_TRUE(detalhe.campos.empty());
}

NEXOR_ON_EACH_ENGINE(GravacaoTelaTest);

}  // namespace

// The rules of the credit-limit change requests, over values: who may request, the save's refusals
// in the order the fields show, which requests still change, and how a customer's document shows.

#include <gtest/gtest.h>

#include <string>

#include "sales/orders/credit/U_Solicita_Alteracao_Limite_CreditoRegras.h"
#include "sales/orders/regras_testing.h"

namespace {

using nexor::db::Value;
using nexor::ui::MessageKind;
using regras_testing::esperaRecusa;

// TemLinha says whether the user has a permission row, Ativar is the company switch and Solicitar
// is the user's right. A missing row, or a switch that is off or null, refuses with the switch
// message before the right is looked at. A right of 0 or null refuses with the permission message,
// and a null Mensagem means no refusal.
TEST(SolicitacaoRegrasTest, OnlyAUserWithTheRightInACompanyWithTheSwitchMayRequest) {
  const struct {
    const char* Nome;
    bool TemLinha;
    Value Ativar, Solicitar;
    const char* Mensagem;
  } casos[] = {
      {"sem linha do usuário", false, Value(), Value(), MSG_ControleAnaliseDesativado},
      {"chave desligada", true, Value(0), Value(1), MSG_ControleAnaliseDesativado},
      {"chave sem valor", true, Value(), Value(1), MSG_ControleAnaliseDesativado},
      {"sem o direito", true, Value(1), Value(0), MSG_SemPermissaoSolicitarCredito},
      {"direito sem valor", true, Value(1), Value(), MSG_SemPermissaoSolicitarCredito},
      {"com chave e direito", true, Value(1), Value(1), nullptr},
  };
  for (const auto& c : casos)
    esperaRecusa(ValidaPermissaoSolicitacao(c.TemLinha, c.Ativar, c.Solicitar), c.Mensagem, MessageKind::Error, c.Nome);
}

TEST(SolicitacaoRegrasTest, EveryRefusalOfTheSaveInTheOrderTheFieldsShow) {
  // Exactly TamanhoMotivoSolicitacao characters, the longest reason accepted.
  const std::string limite(TamanhoMotivoSolicitacao, 'x');
  // Characters, not bytes: accented letters count one each.
  const std::string acentos = [] {
    std::string s;
    // Each "ç" takes more than one byte in UTF-8, so this string is longer than the limit in bytes
    // but equal to it in characters, and it must pass.
    for (int i = 0; i < TamanhoMotivoSolicitacao; ++i) s += "ç";
    return s;
  }();
  // The first case refuses an edit of a request stored as E before any field is read, even with an
  // empty reason. A null or 0 customer asks for one to be selected, and an unknown code is a
  // warning. A null or negative value, a reason of only spaces and line breaks, or limit+1
  // characters are refused. Surrounding spaces are not counted, and any positive value such as
  // 0.01 passes.
  const struct {
    const char* Nome;
    Value Cliente;
    bool Cadastrado;
    Value Valor;
    std::string Motivo;
    bool Inserindo;
    const char* Situacao;
    const char* Mensagem;
    MessageKind Tipo;
  } casos[] = {
      {"avaliada enquanto aberta", Value(500), true, Value(1000), "", false, "E", MSG_SolicitacaoNaoPendenteAltera,
       MessageKind::Warning},
      {"sem cliente", Value(), false, Value(), "", true, "", MSG_SelecioneClienteCredito, MessageKind::Information},
      {"cliente zero", Value(0), false, Value(1000), "Motivo", true, "", MSG_SelecioneClienteCredito,
       MessageKind::Information},
      {"cliente desconhecido", Value(999), false, Value(), "", true, "", MSG_ClienteNaoCadastrado,
       MessageKind::Warning},
      {"sem valor", Value(500), true, Value(), "Motivo", true, "", MSG_LimiteSolicitadoZero, MessageKind::Warning},
      {"valor negativo", Value(500), true, Value(-1), "Motivo", true, "", MSG_LimiteSolicitadoZero,
       MessageKind::Warning},
      {"motivo em branco", Value(500), true, Value(1000), " \r\n ", true, "", MSG_MotivoSolicitacaoVazio,
       MessageKind::Warning},
      {"motivo longo", Value(500), true, Value(1000), limite + "y", true, "", MSG_MotivoSolicitacaoLongo,
       MessageKind::Warning},
      {"motivo no limite, com espaços", Value(500), true, Value(1000), "  " + limite + "  ", true, "", nullptr,
       MessageKind::Warning},
      {"motivo acentuado no limite", Value(500), true, Value(1000), acentos, true, "", nullptr, MessageKind::Warning},
      {"pendente alterada", Value(500), true, Value(0.01), "Motivo", false, "P", nullptr, MessageKind::Warning},
      // A new request has no stored situation to check.
      {"nova", Value(500), true, Value(1000), "Motivo", true, "", nullptr, MessageKind::Warning},
  };
  // Fills a request from the case; SituacaoGravada is empty for the new ones.
  for (const auto& c : casos) {
    TSolicitacaoCredito s;
    s.CodigoCliente = c.Cliente;
    s.ClienteCadastrado = c.Cadastrado;
    s.ValorSolicitado = c.Valor;
    s.Motivo = c.Motivo;
    s.Inserindo = c.Inserindo;
    s.SituacaoGravada = c.Situacao;
    esperaRecusa(ValidaGravacaoSolicitacao(s), c.Mensagem, c.Tipo, c.Nome);
  }
}

TEST(SolicitacaoRegrasTest, OnlyPendingRequestsChangeAndOnlyTheirOwnClerkDeletesThem) {
  // A request that is pending or not yet stored is editable and its clerk may delete it. The user
  // comparison ignores case and a trailing blank: VENDAS matches "vendas ".
  for (const char* s : {"P", ""}) {
    EXPECT_TRUE(SolicitacaoEditavel(s)) << s;
    EXPECT_FALSE(ValidaExclusaoSolicitacao(s, "VENDAS", "vendas ")) << s;
  }
  // Evaluated situations neither change nor go, even for their own clerk.
  for (const char* s : {"E", "A", "C"}) {
    EXPECT_FALSE(SolicitacaoEditavel(s)) << s;
    ASSERT_TRUE(ValidaExclusaoSolicitacao(s, "VENDAS", "VENDAS")) << s;
    EXPECT_EQ(ValidaExclusaoSolicitacao(s, "VENDAS", "VENDAS")->Texto, MSG_SolicitacaoNaoPendenteExclui);
  }
  // For another user's pending request, the message ends with that user's name and a full stop.
  const TRecusaRegra outro = ValidaExclusaoSolicitacao("P", "MARIA", "VENDAS");
  ASSERT_TRUE(outro);
  EXPECT_EQ(outro->Texto, std::string(MSG_SolicitacaoDeOutroUsuario) + "MARIA.");
}

TEST(SolicitacaoRegrasTest, OriginsAndDocumentsShowAsTheListAndEditorShowThem) {
  EXPECT_EQ(TextoOrigemSolicitacao("MA"), "Manual");
  EXPECT_EQ(TextoOrigemSolicitacao("PD"), "Pedido Desktop");
  EXPECT_EQ(TextoOrigemSolicitacao("XX"), "");

  const TDocumentoCliente fisica = DocumentoCliente("F");
  const TDocumentoCliente juridica = DocumentoCliente("J");
  EXPECT_EQ(fisica.RotuloDocumento, "CPF ");
  EXPECT_EQ(juridica.RotuloNome, "Razão Social ");
  // An empty person type gives a document with nothing defined.
  EXPECT_FALSE(DocumentoCliente("").Definido);

  // A formatted document passes through unchanged. Digits that do not fit the mask, such as 10
  // under the CPF mask or 14 under it, show as typed, and empty stays empty.
  const struct {
    const char* Texto;
    const TDocumentoCliente& Documento;
    const char* Mostrado;
  } casos[] = {
      {"12345678000199", juridica, "12.345.678/0001-99"},
      {"12.345.678/0001-99", juridica, "12.345.678/0001-99"},
      {"12345678901", fisica, "123.456.789-01"},
      // Digits that do not fill the mask are shown as they stand.
      {"1234567890", fisica, "1234567890"},
      {"12345678000199", fisica, "12345678000199"},
      {"", juridica, ""},
  };
  for (const auto& c : casos) EXPECT_EQ(AplicaMascara(c.Texto, c.Documento.Mascara), c.Mostrado) << c.Texto;
}

}  // namespace

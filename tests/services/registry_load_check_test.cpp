// The registry check of a load manifest's customers against a loopback invoice manager, and the
// shipping release with the confirming login.

#include <QTextBlock>
#include <QTextDocument>
#include <ostream>
#include <set>

#include "framework/U_Login_Confirmacao.h"
#include "platform/db/error.h"
#include "services/U_ExpedicaoLogin.h"
#include "services/U_ExpedicaoNovoConsultaClienteSefaz.h"
#include "services/U_OcorrenciaCliente.h"
#include "services/registry_fixture.h"

namespace registry_test {
namespace {

using nexor::ui::MessageKind;
using nexor::ui::ModalResult;

const char* const kVerde = "#008000";
const char* const kVermelho = "#ff0000";
const char* const kPreto = "#000000";

std::string reply(const std::string& cStat, const std::string& cSit) {
  return "<retConsCad><infCons><cStat>" + cStat + "</cStat><xMotivo>ok</xMotivo><infCad><IE>1</IE><cSit>" + cSit +
         "</cSit><xNome>X</xNome></infCad></infCons></retConsCad>";
}

struct Linha {
  std::string texto;
  std::string cor;
  auto operator<=>(const Linha&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Linha& l) { return out << l.cor << " " << l.texto; }
};

class LoadCheckTest : public nexor::test::EmCadaMotor<RegistryDatabase> {
 protected:
  void SetUp() override {
    RegistryDatabase::SetUp();
    parametrosEdoc();
    sql("INSERT INTO NEXOR_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO) VALUES (1, 'Venda')");
    sql("INSERT INTO NEXOR_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, CONSULTA_SIT_CLIENTE_SEFAZ) "
        "VALUES (2, 'Bonificacao', 0)");
    sql("INSERT INTO NEXOR_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, LOCAL_EXPEDICAO) VALUES (50, 1, 'F')");
    sql("INSERT INTO NEXOR_RH.FUNCIONARIO (USERNAME, LIBERA_PEDIDO_SEM_SINTEGRA) VALUES ('VENDAS', 1)");
    const char* funcionario = "INSERT INTO NEXOR_RH.FUNCIONARIO (USERNAME, LIBERA_PEDIDO_SEM_SINTEGRA) VALUES (:U, :L)";
    sql(funcionario, {{"U", Value(login(kSupervisor))}, {"L", Value(1)}});
    sql(funcionario, {{"U", Value(login(kOperador))}, {"L", Value(0)}});
    dialogo = std::make_unique<TF_ExpedicaoNovoConsultaClienteSefaz>();
  }
  void TearDown() override {
    dialogo.reset();
    RegistryDatabase::TearDown();
  }

  void pedido(int sequencial, int cliente, int categoria = 1, const char* local = nullptr, int romaneio = 50) {
    sql("INSERT INTO NEXOR_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO, CODIGO_CLIENTE, "
        "SEQUENCIAL_CATEGORIA_PEDIDO, SEQUENCIAL_ROMANEIO, LOCAL_EXPEDICAO) VALUES (:P, :P, 1, 'E', :C, :CAT, :R, :L)",
        {{"P", Value(sequencial)},
         {"C", Value(cliente)},
         {"CAT", Value(categoria)},
         {"R", Value(romaneio)},
         {"L", local ? Value(local) : Value()}});
  }
  Value situacao(int pedido) {
    return escalar("SELECT SITUACAO_SEFAZ_EXPEDICAO FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P",
                   {{"P", Value(pedido)}});
  }
  // Runs the check as the manifest screen does: the dialog shows, and is closed.
  void verifica(double romaneio = 50) {
    respostas.modal("F_ExpedicaoNovoConsultaClienteSefaz", [](QWidget&) { return ModalResult::Cancel; });
    dialogo->gerenciaConsultaClienteSefaz(romaneio);
  }
  std::vector<Linha> linhas() const {
    std::vector<Linha> saida;
    for (QTextBlock b = dialogo->redtResultado->document()->begin(); b.isValid(); b = b.next()) {
      std::string cor =
          b.begin().atEnd() ? "" : b.begin().fragment().charFormat().foreground().color().name().toStdString();
      saida.push_back({b.text().toStdString(), cor});
    }
    return saida;
  }

  std::unique_ptr<TF_ExpedicaoNovoConsultaClienteSefaz> dialogo;
};

TEST(DesfechoConsultaSefaz, EveryLookupResultHasItsOccurrenceSituationAndLine) {
  const std::string semConexao = HST_ConsultaSemConexao;
  struct Caso {
    int resultado;
    std::string historico, situacao, linha;
    TCorLinha cor;
    bool bloqueia, naoConsultado;
  } casos[] = {
      {0, "Consulta Automática Sefaz", "H", " HABILITADO      |     NÃO    |", TCorLinha::Verde, false, false},
      {1, "Consulta Automática Sefaz", "B", " BLOQUEADO       |     SIM    |", TCorLinha::Vermelho, true, false},
      {2, "Consulta Automática Sefaz", "H", "UF sem Webservice|     NÃO    |", TCorLinha::Verde, false, false},
      {-1, "Consulta Automática Sefaz", "H", " ISENTO          |     NÃO    |", TCorLinha::Verde, false, false},
      {9, semConexao, "N", " NAO CONSULTADO  |     NÃO    |", TCorLinha::Preto, false, true},
      {7, semConexao, "N", " NAO CONSULTADO  |     NÃO    |", TCorLinha::Preto, false, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.resultado);
    const TDesfechoConsulta d = DesfechoConsultaSefaz(c.resultado);
    EXPECT_EQ(d.Historico, c.historico);
    EXPECT_EQ(d.Situacao, c.situacao);
    EXPECT_EQ(d.Linha, c.linha);
    EXPECT_EQ(d.Cor, c.cor);
    EXPECT_EQ(d.Bloqueia, c.bloqueia);
    EXPECT_EQ(d.NaoConsultado, c.naoConsultado);
  }
  // The table's columns line up on every line.
  for (const Caso& c : casos) EXPECT_EQ(QString::fromStdString(c.linha).size(), 31) << c.linha;
}

TEST_P(LoadCheckTest, ManifestCheckRecordsEveryCustomersOutcomeAndCountsAFailedLookupAsNotChecked) {
  sql("INSERT INTO NEXOR_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, CODIGO_CLIENTE, DATA, TIPO) VALUES "
      "(901, 100, :D, 'L')",
      {{"D", Value(DateTime{kAgora.days - 1})}});
  // Same date: the higher id decides.
  sql("INSERT INTO NEXOR_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, CODIGO_CLIENTE, DATA, TIPO) VALUES "
      "(903, 100, :D, 'B')",
      {{"D", Value(DateTime{kAgora.days - 0.5})}});
  sql("INSERT INTO NEXOR_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, CODIGO_CLIENTE, DATA, TIPO) VALUES "
      "(902, 100, :D, 'L')",
      {{"D", Value(DateTime{kAgora.days - 0.5})}});
  cliente(100, "10.000.000/0001-00", "SP", "J", "Bloqueado Ltda");
  cliente(101, "123.456.789-00", "SP", "F", "Pessoa");
  cliente(102, "20.000.000/0001-00", "SP", "J", "Habilitado");
  cliente(103, "30.000.000/0001-00", "MG", "J", "Inativo");
  cliente(104, "40.000.000/0001-00", "SP", "J", "Sem Resposta");
  cliente(105, "50.000.000/0001-00", "RJ", "J", "Isento");
  pedido(1000, 100);
  pedido(1001, 101);
  pedido(1002, 102);
  pedido(1003, 102);
  pedido(1004, 103);
  pedido(1005, 104);
  pedido(1006, 105);
  pedido(1007, 104, 2);
  sql("UPDATE NEXOR_VEN.PEDIDO SET SITUACAO_SEFAZ_EXPEDICAO = 'H' WHERE SEQUENCIAL_PEDIDO = 1000");
  manager.responde([](const mock_http::Request& r) {
    mock_http::Response resposta(200, "");
    resposta.contentType = "text/xml";
    if (r.query.find("CNPJConsCad=20.000.000") != std::string::npos) resposta.body = reply("111", "1");
    if (r.query.find("CNPJConsCad=30.000.000") != std::string::npos) resposta.body = reply("111", "0");
    if (r.query.find("CNPJConsCad=40.000.000") != std::string::npos) resposta.status = 500;
    if (r.query.find("CNPJConsCad=50.000.000") != std::string::npos) resposta.body = reply("259", "");
    return resposta;
  });

  verifica();

  EXPECT_TRUE(dialogo->bloqueado);
  EXPECT_EQ(dialogo->sMsg, "100\n103");
  EXPECT_EQ(dialogo->qtdeNaoConsultado, 1);
  // The second order of a customer is answered by the cache; blocked customers and persons ask nothing.
  EXPECT_EQ(manager.pedidos(), 4u);
  const std::pair<int, Value> situacoes[] = {{1000, Value("H")}, {1001, Value("H")}, {1002, Value("H")},
                                             {1003, Value("H")}, {1004, Value("B")}, {1005, Value("N")},
                                             {1006, Value("H")}, {1007, Value()}};
  for (const auto& [p, s] : situacoes) EXPECT_EQ(situacao(p), s) << p;

  const std::string semConexao = HST_ConsultaSemConexao;
  Result ocorrencias =
      sql("SELECT CODIGO_CLIENTE, TIPO_CONSULTA, TIPO_OCORRENCIA, HISTORICO, USUARIO, NOME_ARQUIVO, ARQUIVO, DATA, "
          "DATA_CRIACAO FROM NEXOR_FIN.OCORRENCIA_CLIENTE ORDER BY CODIGO_CLIENTE, SEQUENCIAL_OCORRENCIA_CLIENTE");
  ASSERT_EQ(ocorrencias.rows.size(), 5u);
  const std::vector<std::tuple<int, std::string, Value, Value>> esperadas = {
      {102, HST_ConsultaAutomatica, Value("20.000.000/0001-0010052024.xml"), Value(reply("111", "1") + "\n")},
      {102, HST_ConsultaAutomatica, Value("20.000.000/0001-0010052024.xml"), Value(reply("111", "1") + "\n")},
      {103, HST_ConsultaAutomatica, Value("30.000.000/0001-0010052024.xml"), Value(reply("111", "0") + "\n")},
      {104, semConexao, Value(), Value()},
      {105, HST_ConsultaAutomatica, Value("50.000.000/0001-0010052024.xml"), Value(reply("259", "") + "\n")},
  };
  for (std::size_t i = 0; i < esperadas.size(); ++i) {
    const auto& linha = ocorrencias.rows[i];
    const auto& [codigo, historico, nome, arquivo] = esperadas[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(linha[0].toInteger(), codigo);
    EXPECT_EQ(linha[1].toText(), "Z");
    EXPECT_EQ(linha[2].toInteger(), 0);
    EXPECT_EQ(linha[3].toText(), historico);
    EXPECT_EQ(linha[4].toText(), kUsuario);
    EXPECT_EQ(linha[5], nome);
    EXPECT_EQ(linha[6], arquivo);
    EXPECT_EQ(linha[7].toFloat(), kAgora.days);
    EXPECT_EQ(linha[8].toFloat(), kAgora.days);
  }
  Result bloqueios =
      sql("SELECT CODIGO_CLIENTE, MOTIVO, TIPO, USUARIO, TIPO_MOTIVO, DATA FROM NEXOR_FIN.HISTORICO_BLOQUEIO_CLIENTE "
          "WHERE ID_HISTORICO_BLOQUEIO < 900");
  ASSERT_EQ(bloqueios.rows.size(), 1u);
  EXPECT_EQ(bloqueios.rows[0][0].toInteger(), 103);
  EXPECT_EQ(bloqueios.rows[0][1].toText(), MOTIVO_InativoSefaz);
  EXPECT_EQ(bloqueios.rows[0][2].toText(), "B");
  EXPECT_EQ(bloqueios.rows[0][3].toText(), kUsuario);
  EXPECT_EQ(bloqueios.rows[0][4].toInteger(), 7);
  EXPECT_EQ(retornaTipoBloqueioCliente(103), "B");
  EXPECT_EQ(retornaTipoBloqueioCliente(102), "N");

  const std::vector<Linha> tabela = linhas();
  ASSERT_EQ(tabela.size(), 11u);
  const std::string borda = "+--------+-------------------------------+-----------------+------------+";
  EXPECT_EQ(tabela[0].texto, borda);
  EXPECT_EQ(tabela[1].texto, "| PEDIDO | CLIENTE                       | SITUAÇÃO SEFAZ  |  BLOQUEADO |");
  EXPECT_EQ(tabela[2].texto, borda);
  EXPECT_EQ(tabela[10].texto, borda);
  EXPECT_EQ(tabela[10].cor, kPreto);
  const std::set<Linha> pedidos(tabela.begin() + 3, tabela.begin() + 10);
  const std::set<Linha> esperado = {
      {"|    1000|     100-Bloqueado Ltda        | NAO CONSULTADO  |     SIM    |", kVermelho},
      {"|    1001|     101-Pessoa                | HABILITADO      |     NÃO    |", kVerde},
      {"|    1002|     102-Habilitado            | HABILITADO      |     NÃO    |", kVerde},
      {"|    1003|     102-Habilitado            | HABILITADO      |     NÃO    |", kVerde},
      {"|    1004|     103-Inativo               | BLOQUEADO       |     SIM    |", kVermelho},
      {"|    1005|     104-Sem Resposta          | NAO CONSULTADO  |     NÃO    |", kPreto},
      {"|    1006|     105-Isento                | ISENTO          |     NÃO    |", kVerde},
  };
  EXPECT_EQ(pedidos, esperado);
  EXPECT_EQ(dialogo->lblConsultandoRomaneio->text().toStdString(), "Consultando o Romaneio... 50");
  EXPECT_EQ(dialogo->barraProgressoConsulta->value(), 7);
}

TEST_P(LoadCheckTest, OrderWhoseStepFailsIsReportedAndNeedsTheRelease) {
  cliente(102, "20.000.000/0001-00", "SP", "J", "Habilitado");
  pedido(1002, 102);
  manager.responde(200, reply("111", "1"));
  falhaAoGravar("falha_ocorrencia", "BEFORE INSERT", "NEXOR_FIN__OCORRENCIA_CLIENTE", "disco cheio");
  verifica();
  EXPECT_FALSE(dialogo->bloqueado);
  EXPECT_EQ(dialogo->qtdeNaoConsultado, 1);
  EXPECT_EQ(situacao(1002), Value());
  const std::vector<Linha> tabela = linhas();
  ASSERT_EQ(tabela.size(), 5u);
  EXPECT_EQ(tabela[3].texto, MSG_ErroConsultaSefaz);
  EXPECT_EQ(tabela[3].cor, kVermelho);
}

TEST_P(LoadCheckTest, ShippingLocationDecidesWhichOrdersAreCheckedAndAManifestWithoutOneChecksAll) {
  cliente(101, "123.456.789-00", "SP", "F", "Pessoa");
  struct Caso {
    const char* manifesto;
    const char* pedido;
    bool verificado;
  };
  const Caso casos[] = {{"M", "L", true},     {"M", "M", false},    {"M", nullptr, false},
                        {"F", "L", true},     {"F", "M", true},     {"F", nullptr, true},
                        {nullptr, "L", true}, {nullptr, "M", true}, {nullptr, nullptr, true}};
  int romaneio = 60;
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.manifesto ? c.manifesto : "NULL") + "/" + (c.pedido ? c.pedido : "NULL"));
    ++romaneio;
    sql("INSERT INTO NEXOR_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, LOCAL_EXPEDICAO) VALUES (:R, 1, :L)",
        {{"R", Value(romaneio)}, {"L", c.manifesto ? Value(c.manifesto) : Value()}});
    pedido(romaneio * 10, 101, 1, c.pedido, romaneio);
    verifica(romaneio);
    EXPECT_EQ(situacao(romaneio * 10), c.verificado ? Value("H") : Value());
    if (!c.verificado) {
      EXPECT_EQ(linhas().front().texto, MSG_SemPedidosParaConsultar);
    }
  }
}

TEST_P(LoadCheckTest, ManifestWhoseCategoriesNeedNoCheckShowsNoDialog) {
  cliente(102, "20.000.000/0001-00", "SP", "J");
  pedido(1000, 102, 2);
  dialogo->bloqueado = true;
  dialogo->qtdeNaoConsultado = 3;
  dialogo->gerenciaConsultaClienteSefaz(50);
  EXPECT_FALSE(dialogo->bloqueado);
  EXPECT_EQ(dialogo->qtdeNaoConsultado, 0);
  EXPECT_TRUE(respostas.asked().empty());
  EXPECT_EQ(manager.pedidos(), 0u);
  // A manifest without orders needs none either.
  EXPECT_FALSE(dialogo->romaneioExigeConsulta(99));
}

TEST_P(LoadCheckTest, ReleaseNeedsTheSessionUsersRightAndTheTypedUsersPasswordAndRight) {
  struct Caso {
    const char* nome;
    std::string usuario;
    const char* senha;
    const char* mensagem;  // nullptr: none
    bool libera;
  };
  const std::string supervisor = nexor::text::lower(login(kSupervisor));
  const Caso casos[] = {
      {"wrong password", supervisor, "libera-2024", MSG_SenhaUsuario, false},
      {"unknown user", "NINGUEM", kSenhaSupervisor, MSG_SenhaUsuario, false},
      {"typed user without the right", login(kOperador), kSenhaOperador, MSG_SemDireitoConfirmacao, false},
      {"permitted user, password as typed", supervisor, kSenhaSupervisor, nullptr, true},
  };
  // The code of the supervisor's session: the account's on a file, the role's on the server.
  const int codigo = noServidor() ? static_cast<int>(nexor::db::postgres::PostgresConnection::open(
                                                         arquivo(), login(kSupervisor), kSenhaSupervisor)
                                                         ->session()
                                                         .uid)
                                  : 202;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    std::string usuarioConfirmado;
    int codigoConfirmado = -1;
    respostas.modal("F_ExpedicaoLogin", [&](QWidget& w) {
      auto& login = static_cast<TF_ExpedicaoLogin&>(w);
      EXPECT_EQ(login.Usuario->text().toStdString(), kUsuario);
      login.Usuario->setText(QString::fromStdString(c.usuario));
      login.Senha->setText(c.senha);
      login.B_OK->click();
      usuarioConfirmado = login.Current_User;
      codigoConfirmado = login.Codigo_User;
      // One attempt: the dialog closed whatever the outcome.
      EXPECT_FALSE(login.isVisible());
      return ModalResult::None;
    });
    if (c.mensagem) respostas.answer(ModalResult::Ok, MessageKind::Error, c.mensagem);
    EXPECT_EQ(dialogo->validarPedidosSemConsulta(), c.libera);
    EXPECT_EQ(usuarioConfirmado, c.libera ? login(kSupervisor) : "");
    EXPECT_EQ(codigoConfirmado, c.libera ? codigo : 0);
    EXPECT_EQ(F_ExpedicaoLogin, nullptr);
    EXPECT_TRUE(respostas.done());
  }

  // The session's user without the right: a warning, and the caller's action ends silently.
  sql("UPDATE NEXOR_RH.FUNCIONARIO SET LIBERA_PEDIDO_SEM_SINTEGRA = 0 WHERE USERNAME = 'VENDAS'");
  respostas.answer(ModalResult::Ok, MessageKind::Warning, MSG_SemPermissaoLiberarRomaneio);
  EXPECT_THROW(dialogo->validarPedidosSemConsulta(), nexor::db::Abort);
  EXPECT_TRUE(respostas.done());
}

NEXOR_ON_EACH_ENGINE(LoadCheckTest);

}  // namespace
}  // namespace registry_test

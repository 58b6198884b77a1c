#include "services/U_ExpedicaoNovoConsultaClienteSefaz.h"

#include <QFontDatabase>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>
#include <exception>
#include <memory>

#include "core/U_DataModule_Library.h"
#include "framework/U_Recusa.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/ui/components.h"
#include "platform/ui/messages.h"
#include "services/U_ExpedicaoLogin.h"
#include "services/U_ExpedicaoNovoConsultaClienteSefazSQL.h"
#include "services/U_OcorrenciaCliente.h"
#include "services/U_SEFAZ.h"

namespace {

const char* const kLinhaTabela = "+--------+-------------------------------+-----------------+------------+";
const char* const kCabecalho = "| PEDIDO | CLIENTE                       | SITUAÇÃO SEFAZ  |  BLOQUEADO |";

std::string inteiro(double valor) { return std::to_string(std::llround(valor)); }

std::string direita(const std::string& texto, std::size_t largura) {
  return texto.size() >= largura ? texto : std::string(largura - texto.size(), ' ') + texto;
}

}  // namespace

TDesfechoConsulta DesfechoConsultaSefaz(int Resultado) {
  switch (Resultado) {
    case SefazHabilitado:
      return {HST_ConsultaAutomatica,
              SituacaoSefazHabilitado,
              " HABILITADO      |     NÃO    |",
              TCorLinha::Verde,
              false,
              false};
    case SefazNaoHabilitado:
      return {HST_ConsultaAutomatica,
              SituacaoSefazBloqueado,
              " BLOQUEADO       |     SIM    |",
              TCorLinha::Vermelho,
              true,
              false};
    case SefazUFSemWebservice:
      return {HST_ConsultaAutomatica,
              SituacaoSefazHabilitado,
              "UF sem Webservice|     NÃO    |",
              TCorLinha::Verde,
              false,
              false};
    case SefazOutroRetorno:
      return {HST_ConsultaAutomatica,
              SituacaoSefazHabilitado,
              " ISENTO          |     NÃO    |",
              TCorLinha::Verde,
              false,
              false};
    default:
      return {HST_ConsultaSemConexao,
              SituacaoSefazNaoConsultado,
              " NAO CONSULTADO  |     NÃO    |",
              TCorLinha::Preto,
              false,
              true};
  }
}

TF_ExpedicaoNovoConsultaClienteSefaz::TF_ExpedicaoNovoConsultaClienteSefaz(QWidget* parent)
    : TF_Single_Form5(parent, "F_ExpedicaoNovoConsultaClienteSefaz") {
  setWindowTitle("Consulta Cliente Sefaz");
  pnlTop = nexor::ui::panel(this, "pnlTop");
  lblConsultandoRomaneio = nexor::ui::label(pnlTop, "lblConsultandoRomaneio", "Consultando Romaneio...");
  barraProgressoConsulta = nexor::ui::make<QProgressBar>(pnlTop, "barraProgressoConsulta");
  pnlCenter = nexor::ui::panel(this, "pnlCenter");
  pnlCenter->setContentsMargins(15, 15, 15, 15);
  redtResultado = nexor::ui::make<QTextEdit>(pnlCenter, "redtResultado");
  redtResultado->setReadOnly(true);
  redtResultado->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The table lines up only in a font of fixed width.
  redtResultado->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  sefaz_ = new TF_SEFAZ(this);
  sefaz_->setWindowFlags(Qt::Window);
  sefaz_->hide();
  onShow = [this](QObject* s) { FormShow(s); };
  onActivate = [this](QObject* s) { FormActivate(s); };
}

TF_ExpedicaoNovoConsultaClienteSefaz::~TF_ExpedicaoNovoConsultaClienteSefaz() = default;

bool TF_ExpedicaoNovoConsultaClienteSefaz::romaneioExigeConsulta(double romaneio) {
  nexor::db::Query q(Data_Base());
  q.sql().add(SQL_ExigeConsulta);
  q.paramByName("SEQUENCIAL_ROMANEIO").setAsFloat(romaneio);
  q.open();
  return !q.isEmpty() && !q.field(0).isNull() && q.field(0).asFloat() > 0;
}

void TF_ExpedicaoNovoConsultaClienteSefaz::gerenciaConsultaClienteSefaz(double romaneio) {
  romaneioConsulta = romaneio;
  bloqueado = false;
  qtdeNaoConsultado = 0;
  sMsg.clear();
  if (!romaneioExigeConsulta(romaneio)) return;
  executou_ = false;
  showModal();
  // The check runs on activation; a dialog closed before it was ever activated has checked
  // nothing, and an unchecked manifest must not read as clear.
  if (!executou_) executaConsultaSefaz();
}

void TF_ExpedicaoNovoConsultaClienteSefaz::FormShow(QObject*) { limpaResultado(); }

void TF_ExpedicaoNovoConsultaClienteSefaz::FormActivate(QObject*) { executaConsultaSefaz(); }

void TF_ExpedicaoNovoConsultaClienteSefaz::executaConsultaSefaz() {
  // The lookups paint their progress by processing events, which may activate the dialog again.
  if (executando_) return;
  executando_ = true;
  try {
    consultaClientesRomaneio();
  } catch (...) {
    executando_ = false;
    throw;
  }
  executando_ = false;
}

void TF_ExpedicaoNovoConsultaClienteSefaz::limpaResultado() {
  redtResultado->clear();
  lblConsultandoRomaneio->setText({});
  barraProgressoConsulta->setValue(0);
}

void TF_ExpedicaoNovoConsultaClienteSefaz::adicionaLinha(const std::string& linha, TCorLinha cor) {
  QTextCharFormat formato;
  formato.setFontWeight(QFont::Normal);
  formato.setForeground(cor == TCorLinha::Verde      ? QColor(0x00, 0x80, 0x00)
                        : cor == TCorLinha::Vermelho ? QColor(Qt::red)
                                                     : QColor(Qt::black));
  QTextCursor cursor(redtResultado->document());
  cursor.movePosition(QTextCursor::End);
  if (!redtResultado->document()->isEmpty()) cursor.insertBlock();
  cursor.insertText(QString::fromStdString(linha), formato);
}

void TF_ExpedicaoNovoConsultaClienteSefaz::marcaBloqueado(double codigoCliente) {
  bloqueado = true;
  if (!sMsg.empty()) sMsg += "\n";
  sMsg += inteiro(codigoCliente);
}

void TF_ExpedicaoNovoConsultaClienteSefaz::consultaClientesRomaneio() {
  bloqueado = false;
  qtdeNaoConsultado = 0;
  sMsg.clear();

  nexor::db::Query pedidos(Data_Base());
  pedidos.sql().add(SQL_PedidosConsultar);
  pedidos.paramByName("SEQUENCIAL_ROMANEIO").setAsFloat(romaneioConsulta);
  pedidos.open();
  executou_ = true;
  if (pedidos.isEmpty()) {
    adicionaLinha(MSG_SemPedidosParaConsultar, TCorLinha::Preto);
    return;
  }
  barraProgressoConsulta->setMaximum(static_cast<int>(pedidos.fieldByName("TOTAL").asInteger()));
  lblConsultandoRomaneio->setText(QString::fromStdString("Consultando o Romaneio... " + inteiro(romaneioConsulta)));
  adicionaLinha(kLinhaTabela, TCorLinha::Preto);
  adicionaLinha(kCabecalho, TCorLinha::Preto);
  adicionaLinha(kLinhaTabela, TCorLinha::Preto);

  for (pedidos.first(); !pedidos.eof(); pedidos.next()) {
    barraProgressoConsulta->setValue(barraProgressoConsulta->value() + 1);
    const double pedido = pedidos.fieldByName("SEQUENCIAL_PEDIDO").asFloat();
    const double cliente = pedidos.fieldByName("CODIGO_CLIENTE").asFloat();
    const std::string inicio = "|" + direita(inteiro(pedido), 8) + "|" + direita(inteiro(cliente), 8) + "-" +
                               pedidos.fieldByName("NOME_FANTASIA").asString() + "|";
    try {
      if (retornaTipoBloqueioCliente(cliente) == "B") {
        adicionaLinha(inicio + " NAO CONSULTADO  |     SIM    |", TCorLinha::Vermelho);
        marcaBloqueado(cliente);
        continue;
      }
      if (pedidos.fieldByName("TIPO_PESSOA").asString() != "J") {
        AtualizaSituacaoSefazPedido(pedido, SituacaoSefazHabilitado);
        adicionaLinha(inicio + " HABILITADO      |     NÃO    |", TCorLinha::Verde);
        continue;
      }
      const std::string cgc = pedidos.fieldByName("CGC").asString();
      const int resultado = sefaz_->ConsultaCNPJ(pedidos.fieldByName("CODIGO_EMPRESA").asFloat(), cgc,
                                                 pedidos.fieldByName("UF").asString());
      const std::string& xml = sefaz_->XMLCadastro.XML;
      const std::string nomeArquivo = xml.empty() ? std::string() : NomeArquivoOcorrencia(cgc);
      const TDesfechoConsulta desfecho = DesfechoConsultaSefaz(resultado);
      GravaOcorrenciaCliente(cliente, TipoConsultaAutomatica, desfecho.Historico, nomeArquivo, ArquivoOcorrencia(xml));
      if (desfecho.Bloqueia) GravaBloqueioCliente(cliente);
      AtualizaSituacaoSefazPedido(pedido, desfecho.Situacao);
      adicionaLinha(inicio + desfecho.Linha, desfecho.Cor);
      if (desfecho.Bloqueia) marcaBloqueado(cliente);
      if (desfecho.NaoConsultado) qtdeNaoConsultado += 1;
    } catch (const std::exception&) {
      // The order goes on unchecked: it needs the release like any order the registry did not
      // answer for.
      adicionaLinha(MSG_ErroConsultaSefaz, TCorLinha::Vermelho);
      qtdeNaoConsultado += 1;
    }
  }
  adicionaLinha(kLinhaTabela, TCorLinha::Preto);
}

bool TF_ExpedicaoNovoConsultaClienteSefaz::validarPedidosSemConsulta() {
  {
    nexor::db::Query permissao(Data_Base());
    permissao.sql().add(SQL_PermissaoLiberar);
    permissao.open();
    const bool permitido = !permissao.isEmpty() && !permissao.field(0).isNull() && permissao.field(0).asFloat() == 1;
    if (!permitido) Recusa(MSG_SemPermissaoLiberarRomaneio);
  }
  std::unique_ptr<TF_ExpedicaoLogin> login;
  bool conectou = false;
  try {
    login = std::make_unique<TF_ExpedicaoLogin>(this);
    F_ExpedicaoLogin = login.get();
    login->showModal();
    conectou = login->Conectou;
  } catch (...) {
    F_ExpedicaoLogin = nullptr;
    throw nexor::db::Abort();
  }
  F_ExpedicaoLogin = nullptr;
  return conectou;
}

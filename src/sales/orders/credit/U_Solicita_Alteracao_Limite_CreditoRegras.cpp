/*
 * Pure rules over plain values, with no form or dataset of their own. Each Valida… check returns
 * the first refusal as a message (with its kind, or the default one), or std::nullopt when nothing
 * refuses. SolicitacaoEditavel is the pending test that both the save rule and the delete rule
 * use. The remaining functions turn stored codes into display text: the origin's caption, the
 * document captions and the document's edit mask.
 */
#include "sales/orders/credit/U_Solicita_Alteracao_Limite_CreditoRegras.h"

#include <QString>

#include "platform/text/text.h"
#include "sales/U_ValoresCampos.h"

TRecusaRegra ValidaPermissaoSolicitacao(bool TemLinha, const nexor::db::Value& Ativar,
                                        const nexor::db::Value& Solicitar) {
  using nexor::ui::MessageKind;
  // A missing row and a switch at zero give the same message. The switch is tested before the
  // user's right, so a user with no row never sees the no-permission message.
  if (!TemLinha || numero(Ativar) == 0) return TMensagemRegra{MSG_ControleAnaliseDesativado, MessageKind::Error};
  if (numero(Solicitar) == 0) return TMensagemRegra{MSG_SemPermissaoSolicitarCredito, MessageKind::Error};
  return std::nullopt;
}

// An empty situation is a request not yet stored, and "P" is pending. Any other stored value is an
// evaluated request.
bool SolicitacaoEditavel(const std::string& Situacao) { return Situacao.empty() || Situacao == "P"; }

TRecusaRegra ValidaGravacaoSolicitacao(const TSolicitacaoCredito& S) {
  using nexor::ui::MessageKind;
  // The stored situation is checked only on a change, and before any field, so an evaluated
  // request is refused whatever it holds.
  if (!S.Inserindo && !SolicitacaoEditavel(S.SituacaoGravada)) return TMensagemRegra{MSG_SolicitacaoNaoPendenteAltera};
  if (numero(S.CodigoCliente) == 0) return TMensagemRegra{MSG_SelecioneClienteCredito, MessageKind::Information};
  if (!S.ClienteCadastrado) return TMensagemRegra{MSG_ClienteNaoCadastrado};
  if (numero(S.ValorSolicitado) <= 0) return TMensagemRegra{MSG_LimiteSolicitadoZero};
  const QString motivo = QString::fromStdString(nexor::text::trim(S.Motivo));
  if (motivo.isEmpty()) return TMensagemRegra{MSG_MotivoSolicitacaoVazio};
  // Length is counted in QString units after trimming, not in UTF-8 bytes, so "ção" counts 3
  // rather than 5, matching the 128 of the memo's limit.
  if (motivo.size() > TamanhoMotivoSolicitacao) return TMensagemRegra{MSG_MotivoSolicitacaoLongo};
  return std::nullopt;
}

TRecusaRegra ValidaExclusaoSolicitacao(const std::string& SituacaoGravada, const std::string& UsuarioSolicitacao,
                                       const std::string& UsuarioAtual) {
  // The situation is tested first, so a non-pending request of another clerk gets the situation
  // message.
  if (!SolicitacaoEditavel(SituacaoGravada)) return TMensagemRegra{MSG_SolicitacaoNaoPendenteExclui};
  // Another clerk's request is their word to the credit department, not this clerk's to withdraw.
  if (!nexor::text::equalsIgnoreCase(nexor::text::trim(UsuarioSolicitacao), nexor::text::trim(UsuarioAtual)))
    return TMensagemRegra{MSG_SolicitacaoDeOutroUsuario + UsuarioSolicitacao + "."};
  return std::nullopt;
}

std::string TextoOrigemSolicitacao(const std::string& Origem) {
  static const std::pair<const char*, const char*> origens[] = {
      {"MA", "Manual"},         {"TE", "Telemarketing"}, {"EN", "Entidade Novo"}, {"ES", "Entidade Solicitação"},
      {"PD", "Pedido Desktop"}, {"PW", "Pedido Web"},    {"FC", "Perfil Cliente"}};
  // An exact, case-sensitive match: "PD" gives "Pedido Desktop", while "pd" or an unknown code
  // gives empty.
  for (const auto& [codigo, texto] : origens)
    if (Origem == codigo) return texto;
  return {};
}

TDocumentoCliente DocumentoCliente(const std::string& TipoPessoa) {
  if (TipoPessoa == "F") return {true, "CPF ", "Nome ", "999.999.999-99;0;_"};
  if (TipoPessoa == "J") return {true, "CNPJ ", "Razão Social ", "99.999.999/9999-99;0;_"};
  return {};
}

std::string AplicaMascara(const std::string& Texto, const std::string& Mascara) {
  const QString mascara = QString::fromStdString(Mascara.substr(0, Mascara.find(';')));
  QString digitos;
  for (QChar c : QString::fromStdString(Texto))
    if (c.isDigit()) digitos += c;
  // Example: "123.456.789-09" with "999.999.999-99;0;_" keeps the mask "999.999.999-99", 11 slots
  // and 11 digits, giving "123.456.789-09". The text "1234" has 4 digits, so it returns unchanged.
  // Equal counts keep i inside digitos.
  const auto vagas = static_cast<qsizetype>(mascara.count('9') + mascara.count('0'));
  if (digitos.isEmpty() || digitos.size() != vagas) return Texto;
  QString saida;
  qsizetype i = 0;
  for (QChar m : mascara) saida += (m == '9' || m == '0') ? digitos[i++] : m;
  return saida.toStdString();
}

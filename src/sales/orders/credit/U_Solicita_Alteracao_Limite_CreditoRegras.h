#pragma once
// The rules of the credit-limit change requests, over values: who may request, what a request
// must hold to be saved, which requests may still change, and how a customer's document shows.

#include <string>

#include "platform/db/value.h"
#include "sales/U_VendasTextos.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheCabecalhoRegras.h"

inline constexpr const char* MSG_ControleAnaliseDesativado =
    "Atenção! Só é permitido utilizar esse programa se o Parâmetro de Vendas \"Ativar Controle de Análise de "
    "Crédito\" estiver marcado. Por favor, verifique!";
inline constexpr const char* MSG_SemPermissaoSolicitarCredito =
    "Atenção! Usuário concectado não possui permissão para Solicitar Crédito! Por favor, verifique em Parâmetros de "
    "Vendas, abas Crédito e Cobrança, Análise de Crédito.";
inline constexpr const char* MSG_SelecioneClienteCredito = "É Necessário Selecionar um Cliente Para Solicitar Crédito";
inline constexpr const char* MSG_LimiteSolicitadoZero = "O Limite Solicitado deve ser maior que zero!";
inline constexpr const char* MSG_MotivoSolicitacaoVazio = "O Motivo da Solicitação deve ser preenchido!";
inline constexpr const char* MSG_MotivoSolicitacaoLongo = "O Motivo da Solicitação deve ter no máximo 128 caracteres!";
inline constexpr const char* MSG_SolicitacaoNaoPendenteAltera = "Somente solicitações pendentes podem ser alteradas!";
inline constexpr const char* MSG_SolicitacaoNaoPendenteExclui = "Somente solicitações pendentes podem ser excluídas!";
inline constexpr const char* MSG_SolicitacaoDeOutroUsuario = "Somente o usuário que fez a solicitação pode excluí-la: ";
inline constexpr const char* TextoTodosClientes = "< Todos >";

inline constexpr int TamanhoMotivoSolicitacao = 128;

// The company's switch (ATIVAR_CONTROLE_ANALI_CREDITO) and the user's right (SOLICITAR_CREDITO) as
// read; both NULL when the user has no row.
TRecusaRegra ValidaPermissaoSolicitacao(bool TemLinha, const nexor::db::Value& Ativar,
                                        const nexor::db::Value& Solicitar);

// A request as its save sees it.
struct TSolicitacaoCredito {
  nexor::db::Value CodigoCliente;
  bool ClienteCadastrado = false;
  nexor::db::Value ValorSolicitado;
  std::string Motivo;
  bool Inserindo = false;
  // The situation stored now (a change reads it again: the credit department may have moved it).
  std::string SituacaoGravada;
};

// The first refusal of saving the request, in the order the fields show; none when it may be saved.
TRecusaRegra ValidaGravacaoSolicitacao(const TSolicitacaoCredito& S);
// Deleting a request stored in `SituacaoGravada`, asked by `UsuarioSolicitacao`, by the session's
// `UsuarioAtual`: a clerk deletes only a pending request of their own.
TRecusaRegra ValidaExclusaoSolicitacao(const std::string& SituacaoGravada, const std::string& UsuarioSolicitacao,
                                       const std::string& UsuarioAtual);
// Whether a request in `Situacao` may still be changed (amount, reason, Save).
bool SolicitacaoEditavel(const std::string& Situacao);

// The origin's text as the list shows it ("MA" Manual, "PD" Pedido Desktop...); empty for others.
std::string TextoOrigemSolicitacao(const std::string& Origem);

// How a customer's document and name are captioned and masked, by TIPO_PESSOA; Definido false for
// other values (the captions stay as they are).
struct TDocumentoCliente {
  bool Definido = false;
  std::string RotuloDocumento, RotuloNome, Mascara;
};
TDocumentoCliente DocumentoCliente(const std::string& TipoPessoa);

// The digits of `Texto` in an edit mask ("999.999.999-99;0;_": '9' and '0' take a digit, the other
// characters are literals; the part after ';' is the mask's settings). A text whose digits do not
// fill the mask exactly is shown as it stands.
std::string AplicaMascara(const std::string& Texto, const std::string& Mascara);

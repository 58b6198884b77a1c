#pragma once
// The order detail's payment link and payment situation: the texts, and what a close does with
// the card-payment link of an order, decided over values.

#include <string>

inline constexpr const char* MSG_ErroComunicarCielo = "Erro ao comunicar com a Cielo \r";
inline constexpr const char* MSG_PreAutorizacaoEnviada =
    "Operação não permitida! Não é permitido Reabrir e/ou Alterar um Pedido que possui Pagamento por meio de "
    "Cartão de Crédito, porque já foi enviado Requisição de Pré-Autorização para a Operadora do Cartão!";
inline constexpr const char* HintSituacaoPagamento = "Consultar Histórico das Transações de Pagamento";

// The order's card status as the order screens show it; empty for none.
std::string DescricaoCartaoSituacao(const std::string& CartaoSituacao);

enum class TOperacaoLink { Nenhuma, Cria, Atualiza };

// What closing does with the link of an order whose charging species is of type `Tipo` and
// integration `TipoIntegracao`. Only a credit card handled by this checkout ("CT", 1) has a link.
// An order whose payment is approved keeps it as it is, and a link still awaiting payment is
// updated: a second link would ask the customer to pay the order twice. Otherwise a link is
// created (none yet, or the last one was refused, cancelled or expired).
TOperacaoLink OperacaoLinkFechamento(const std::string& Tipo, double TipoIntegracao, const std::string& CartaoSituacao,
                                     const std::string& IdLink);

#pragma once
// Texts of the checkout client and its answer handlers, as the operators read them.

inline constexpr const char* kMsgPedidoNaoEncontrado = "Pedido não foi encontrado, Verifique.";
inline constexpr const char* kMsgEspecieNaoConfigurada =
    "Espécie de Cobrança não configurada para Checkout Cielo, Verifique.";
inline constexpr const char* kMsgSemIdLink = "ID Link Checkout Cielo não localizado, Verifique.";
inline constexpr const char* kMsgSemOrderNumber = "Order Number Link não gerado para o pedido, Verifique.";
inline constexpr const char* kMsgJaCancelado = "A Transação já está cancelado no sistema Cielo, Verifique.";
inline constexpr const char* kMsgValorNotaMaior =
    "O Valor Total da Nota Fiscal é maior que o Valor enviado para Pagamento Cartão de Crédito, Verifique.";
inline constexpr const char* kMsgFalhaToken = "Falha ao gerar o Token de Autenticação.";
inline constexpr const char* kMsgFalhaNovoToken = "Falha ao gerar novo token.";
inline constexpr const char* kMsgRetornoVazio = "Retorno da API vazio. Por favor verifique.";
inline constexpr const char* kMsgErroCaptura = "Erro ao capturar a transação: ";
inline constexpr const char* kMsgErroCancelamento = "Erro ao cancelar a transação: ";

#pragma once
// Texts of the checkout client and its answer handlers, as the operators read them.

inline constexpr const char* MSG_PedidoNaoEncontrado = "Pedido não foi encontrado, Verifique.";
inline constexpr const char* MSG_EspecieNaoConfigurada =
    "Espécie de Cobrança não configurada para Checkout Cielo, Verifique.";
inline constexpr const char* MSG_SemIdLink = "ID Link Checkout Cielo não localizado, Verifique.";
inline constexpr const char* MSG_SemOrderNumber = "Order Number Link não gerado para o pedido, Verifique.";
inline constexpr const char* MSG_JaCancelado = "A Transação já está cancelado no sistema Cielo, Verifique.";
inline constexpr const char* MSG_ValorNotaMaior =
    "O Valor Total da Nota Fiscal é maior que o Valor enviado para Pagamento Cartão de Crédito, Verifique.";
inline constexpr const char* MSG_FalhaToken = "Falha ao gerar o Token de Autenticação.";
inline constexpr const char* MSG_FalhaNovoToken = "Falha ao gerar novo token.";
inline constexpr const char* MSG_RetornoVazio = "Retorno da API vazio. Por favor verifique.";
inline constexpr const char* MSG_ErroCaptura = "Erro ao capturar a transação: ";
inline constexpr const char* MSG_ErroCancelamento = "Erro ao cancelar a transação: ";

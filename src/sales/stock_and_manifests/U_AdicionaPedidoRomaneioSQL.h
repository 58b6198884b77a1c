#pragma once
// The statements of the load-manifest screens: order assignment ("/*PRG# 0231*/") and its
// loading-order variant ("/*PRG# 6544*/"). Where the two differ, one builder takes the variant's
// choices, so the texts are written once.

#include <string>

// What distinguishes the candidate and manifest statements of the two screens.
struct TOpcoesSQLRomaneio {
  // The loading-order variant: only cancelled orders are left out, the period always applies, no
  // own-orders condition and no marker for the order list's selection.
  bool Carregamento = false;
  // Region statement (else team).
  bool Regiao = false;
  // The delivery-date twin: also PEDIDO.DATA_ENTREGA BETWEEN :DATA_INICIAL_FILTRO AND
  // :DATA_FINAL_FILTRO, the period always, no marker.
  bool FiltroEntrega = false;
};

// The candidate orders: closed orders on no manifest of :CODIGO_EMPRESA with at least one item.
// Parameters CODIGO_EMPRESA, DATA, DATA_FINAL (dates), CODIGO_EQUIPE_VENDA (text, '0' = all) or
// SEQUENCIAL_REGIAO_VENDA (number, 0 = all), and for the plain screen FILTRAR_DATA and
// VISUALIZA_PEDIDOS_USUARIO (numbers); the delivery twin DATA_INICIAL_FILTRO, DATA_FINAL_FILTRO.
// Ends with "/* Clausula ORDER BY */" and its ORDER BY line, which a title click replaces.
std::string SQL_PedidosCandidatos(const TOpcoesSQLRomaneio& Opcoes);
// The orders of the manifest :ROMANEIO of :CODIGO_EMPRESA in loading order, with POSICAO (1 first),
// ITEM_EXPEDIDO, QDTE_EXPEDIDO (the whole manifest's, or per order in the variant),
// QUANTIDADE_REGISTROS and MARCHANT. Ends with "/* Clausula ORDER BY */" and its ORDER BY line, which
// a title click of the variant's manifest grid replaces.
std::string SQL_PedidoRomaneio(bool Carregamento);

// What the order list puts in place of the marker when it hands over its orders (IN-list key 2).
extern const char* const MarcadorFiltroPedidos;
extern const char* const SQL_FiltroPedidosClausulaIn;

// Whether the order list handed over orders: 1 or NULL.
extern const char* const SQL_FiltrarPorPedido;
// max(ordem_carregamento) of :sequencial_romaneio.
extern const char* const SQL_OrdemCarregamento;
extern const char* const SQL_OrdemMaxima;  // the same as "ordem" (:romaneio)
// The Marchant orders on :SEQUENCIAL_ROMANEIO.
extern const char* const SQL_Marchant;
// Reverses the loading order of :p_sequencial_romaneio.
extern const char* const SQL_InverteOrdem;
// POSSUI_ROTEIRIZACAO, ROTEIRIZADOR, DESCRICAO_ROTEIRIZACAO of :SEQUENCIAL_ROMANEIO.
extern const char* const SQL_VerificaRoteirizacao;
extern const char* const SQL_PermiteAlterarRomIntegrado;
// Whether the user has a manifest not yet sent.
extern const char* const SQL_HabilitaBotaoRomaneio;
// The user's manifests not yet sent, for the lookup.
extern const char* const SQL_PesquisaRomaneiosUsuario;
// The company's default freight (:CODIGO_EMPRESA).
extern const char* const SQL_FretePadrao;
// The cost object of the order's category (:sequencial_pedido).
extern const char* const SQL_ObjetoCustoPedido;
// A new manifest.
extern const char* const SQL_InsereRomaneio;
// Puts an order on the manifest. Guarded: only an order still on no manifest, or already on this
// one, is taken, so an order another user took meanwhile is never moved (0 rows).
extern const char* const SQL_TravaRomaneio;
extern const char* const SQL_IncluiPedidoRomaneio;
// The same, with the loading order (the variant).
extern const char* const SQL_IncluiPedidoRomaneioCarregamento;
// The loading order of one order (:ordem_carregamento, :sequencial_pedido).
extern const char* const SQL_GravaOrdemCarregamento;
// Takes the orders of IN-list key 0 off :sequencial_romaneio.
extern const char* const SQL_RemovePedidosClausulaIn;
// Deletes :sequencial_romaneio when it is the user's and empty; the variant also when it has no
// item rows.
extern const char* const SQL_ExcluiRomaneioVazio;
extern const char* const SQL_ExcluiRomaneioVazioCarregamento;
// The weight of the orders of IN-list key 0 (the plain screen), the gross weight of the manifest's
// orders (the variant, :sequencial_romaneio).
extern const char* const SQL_PesoPedidosClausulaIn;
extern const char* const SQL_PesoBrutoRomaneio;
// The orders of IN-list key 0 whose category's cost object is not the manifest's
// (:sequencial_romaneio).
extern const char* const SQL_ValidaObjetoCusto;
// The same against the cost object of a manifest not yet created (:codigo_objeto_custo, NULL: none).
extern const char* const SQL_ValidaObjetoCustoNovo;
// At sending.
extern const char* const SQL_UtilizaOrdemEntrega;
extern const char* const SQL_EnviaRomaneio;
extern const char* const SQL_EnviaRomaneioCarregamento;
// The loading-order procedures (:SEQUENCIAL_ROMANEIO, :SEQUENCIAL_PEDIDO).
extern const char* const SQL_AdiantaOrdem;
extern const char* const SQL_RetardaOrdem;

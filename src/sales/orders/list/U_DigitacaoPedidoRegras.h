#pragma once
// The order list's rules over values: how the filter bar becomes the conditions of the order
// query, the search periods, which orders may be changed, cancelled or moved, and the texts the
// list shows. No widgets: the form reads its controls and calls these.

#include <optional>
#include <string>
#include <vector>

#include "platform/db/datetime.h"
#include "platform/db/value.h"

inline constexpr const char* MSG_SemPermissaoExpedido =
    "ATENÇÃO! Usuário sem permissão para alterar pedido Expedido! Verifique as permissões do funcionário!";
inline constexpr const char* MSG_SemPermissaoAprovado =
    "ATENÇÃO! Usuário sem permissão para alterar pedido Aprovado! Verifique as permissões do funcionário!";
inline constexpr const char* MSG_ConfirmaCancelamento = "Deseja cancelar o pedido selecionado ?";
inline constexpr const char* MSG_CancelarNotas = "É necessário cancelar a(s) nota(s) referente(s) a este pedido! ";
inline constexpr const char* MSG_ConfirmaCancelamentoFaturado = "Confirma o cancelamento do pedido?";
inline constexpr const char* MSG_MoverCancelado =
    "Atenção! Não é possível mover este pedido pois o mesmo encontra-se cancelado! Por favor verifique.";
inline constexpr const char* MSG_MoverAberto =
    "Atenção! Não é possível mover este pedido pois o mesmo encontra-se aberto! Por favor verifique.";
inline constexpr const char* MSG_SalvarFiltros = "Deseja salvar as personalização de filtros da tela?";
inline constexpr const char* MSG_PedidosPendentes =
    "Atenção! Existem pedidos pendentes digitados em dias anteriores, verifique para atualizar as infromações.";
inline constexpr const char* MSG_PedidosEntregaFutura =
    "Atenção! Existem pedidos digitados em dias anteriores com data entrega futura, verifique os pedidos para evitar "
    "futuros problemas!";
inline constexpr const char* MSG_ValorNumerico = "Informe um valor numérico para a pesquisa!";

// The fields of the search box, in the combo's order.
enum class TCampoPesquisa { NumeroPedido, Categoria, Romaneio, Cliente, CnpjCpf, EquipeVenda, RegiaoVenda };
// The periods of the period combo, in its order.
enum class TPeriodo { Hoje, Ontem, EstaSemana, SemanaPassada, EsteMes, MesPassado, Personalizado };

// The statuses in the order the search collects the checked boxes.
inline const std::vector<std::string>& SituacoesPedido() {
  static const std::vector<std::string> s = {"Incompleto", "Pendente",  "Expedido", "Em Expedição",
                                             "Aprovado",   "Cancelado", "Faturado", "Reprovado"};
  return s;
}

// One placeholder's text of the word filter, with the value it binds.
struct TFiltroPalavra {
  std::string Marcador;    // the placeholder it fills
  std::string Condicao;    // " AND ..." with :VALOR_PESQUISA; empty: no word condition
  nexor::db::Value Valor;  // what :VALOR_PESQUISA binds
  std::string Erro;        // a message to show instead of searching
};
// The filter bar's state as the search reads it.
struct TFiltrosPesquisa {
  TCampoPesquisa Campo = TCampoPesquisa::NumeroPedido;
  std::string Operador = "=";
  std::string Texto;
  int TipoData = 0;
  TPeriodo Periodo = TPeriodo::Hoje;
  nexor::db::DateTime Data{};
  nexor::db::DateTime DataFinal{};
  std::vector<bool> Situacoes = std::vector<bool>(8, true);
  bool SomenteAguardandoLiberacao = false;
};

// The typed value compared with the field's column by the operator's text ("Contendo", "Iniciado",
// "Finalizado", "=", "<", "<=", ">", ">=", "<>"). The value only ever reaches SQL as the bound
// :VALOR_PESQUISA; a numeric field compared with a non-numeric text is refused.
TFiltroPalavra FiltroPalavra(TCampoPesquisa Campo, const std::string& Operador, const std::string& Texto);

// A direct search by order or manifest number ignores period and status.
bool PesquisaDireta(TCampoPesquisa Campo, const std::string& Texto);

struct TPeriodoPesquisa {
  nexor::db::DateTime Inicio;
  nexor::db::DateTime Fim;
};
// The period's bounds from the server's date, weeks starting on Monday; the custom period takes
// the two dates given.
TPeriodoPesquisa PeriodoPesquisa(TPeriodo Periodo, nexor::db::DateTime Hoje, nexor::db::DateTime Data,
                                 nexor::db::DateTime DataFinal);

// " AND (SITUACAO_PED IN ( 'A' , 'B' ) ) " for one to seven checked statuses (in SituacoesPedido()
// order); empty for none or all.
std::string FiltroSituacao(const std::vector<bool>& Marcados);

// The text for the date placeholder.
extern const char* const SQL_FiltroData;

// --- actions --------------------------------------------------------------------------------
// The order as the actions read it from the current row.
struct TPedidoAcao {
  std::string CondicaoPedido;               // CONDICAO_PEDIDO
  double ModoEmbarque = 0;                  // MODO_EMBARQUE
  std::string CategoriaNecessitaAprovacao;  // CATG_NECESSITA_APROVACAO
  std::string Situacao;                     // SITUACAO
  std::string SituacaoPed;                  // SITUACAO_PED
  std::string SituacaoPedido;               // SITUACAO_PEDIDO
  nexor::db::Value IdContrato;              // ID_CONTRATO
  nexor::db::Value SequencialRomaneio;
  nexor::db::Value RomExpedido;
  double Fechado = 0;
};
struct TPermissaoPedido {
  int AlterarPedidos = 0;
  int AlteraPedidoAprovado = 0;
  int CancelarPedido = 0;
};

// An order with a contract is never changed from the list, whatever road asks.
bool PodeAlterar(const TPedidoAcao& Pedido);
// The refusal of a change (empty: the detail opens), for the origin of the editing.
std::string RecusaAlteracao(const TPedidoAcao& Pedido, const TPermissaoPedido& Permissao, const std::string& origem);
// The refusal of a move (empty: the dialog opens).
std::string RecusaMover(const TPedidoAcao& Pedido);
bool PedidoCancelado(const TPedidoAcao& Pedido);
// The cancel button's state for the focused order.
bool CancelaHabilitado(const TPedidoAcao& Pedido, const TPermissaoPedido& Permissao);
// The manifest button's state: an order on a shipped manifest cannot start one.
bool CarregamentoHabilitado(const TPedidoAcao& Pedido);

// "(Alteração): Pedido: ..." from the values as the row shows them.
struct TLogAlteracao {
  std::string NumeroPedido, Usuario, Data, Cliente, NomeCliente, Agente, NomeAgente, Valor, CodigoCondicao,
      DescricaoCondicao, Peso, QtdeItens, Categoria;
};
std::string LogAlteracao(const TLogAlteracao& L);

// The pending-order warning for the days of the nearest cancellation, or without them.
std::string AvisoPedidosPendentes(bool CancelamentoAutomatico, double Dias);
// The footer's order count: "12 Pedidos", empty for none.
std::string TextoContagemPedidos(double Contagem);
// The new order's emission date: today, or the list's start date when it lies after today.
nexor::db::DateTime DataEmissaoNovoPedido(nexor::db::DateTime Hoje, const nexor::db::Value& Data);

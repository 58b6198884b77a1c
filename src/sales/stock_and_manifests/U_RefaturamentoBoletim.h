#pragma once
// Re-invoicing of return bulletins: the order built to re-invoice the goods of a bulletin goes on
// the bulletin's shipped manifest (a new one when the bulletin has none still open), is linked to
// the bulletin and closed; when building the order fails, the order and its links are taken away
// again and the bulletin's status is refreshed.
//
// The bulletin screen supplies the context. Creating the manifest, linking and closing the order
// are one transaction: a failing step leaves no manifest, link or order change behind.

#include <string>

#include "platform/db/dataset.h"
#include "platform/db/value.h"

inline constexpr const char* MSG_ProblemasGerarRomaneio = "Problemas ao Gerar o Romaneio! ";
inline constexpr const char* MSG_ProblemasRelacionarPedidoRomaneio =
    "Problemas ao Relacionar o Pedido com o Romaneio! ";
inline constexpr const char* MSG_ProblemasRelacionarPedidoBoletim =
    "Problemas ao Relacionar o Pedido Refaturado ao Boletim de Ocorrência! ";
inline constexpr const char* MSG_NaoFoiPossivelIncluirPedido = "Não foi possível incluir o pedido. ";

// What the bulletin screen hands over.
struct TContextoBoletim {
  // The bulletin row: ID_BOLETIM_OCORRENCIA_DEV, and PENDENTE_REFATURAMENTO and DESC_RAFATURAMENTO
  // written while it is being edited.
  nexor::db::Dataset* Boletim = nullptr;
  // The bulletin's transport: UF_PLACA, CODIGO_VEICULO, PLACA_VEICULO, PLACA_CARRETA,
  // PLACA_CARRETA2, NUMERO_LACRE, SEQUENCIAL_TRANSPORTADORA.
  nexor::db::Dataset* Transporte = nullptr;
  // The re-invoiced order's header: CODIGO_EMPRESA, DATA_EMISSAO, SEQUENCIAL_REGIAO_VENDA.
  nexor::db::Dataset* Pedido = nullptr;
  // While on, undoing an order leaves the bulletin's pending flag alone.
  bool MantemPendente = false;
};

// A plate of 7 characters (blanks around it aside) as "AAA 9999"; any other plate as it is.
nexor::db::Value FormataPlaca(const nexor::db::Value& Placa);

// The manifest holding an open re-invoiced order of the bulletin, or 0.
double RomaneioBoletimPendente(double IdBoletim);
// Raises with its own texts ("Problemas ao ..."); nothing stays written then.
void GeraRomaneioRefaturamento(TContextoBoletim& Contexto, double Pedido, double IdBoletim);
// Links the order to the bulletin and the manifest, committed.
void RelacionaPedidoBoletim(double Romaneio, double Pedido, double IdBoletim);
// Deletes the order, its items and its links, leaves the bulletin pending (unless the keep-pending
// switch is on, which leaves its flag alone), then refreshes the bulletin's status.
void DesfazPedidoRefaturamento(TContextoBoletim& Contexto, double Pedido);
void AtualizaSituacaoBoletim(TContextoBoletim& Contexto);
// The order detail's road: the manifest for the saved order, and on failure its undo with the
// message "Não foi possível incluir o pedido. ". Returns false when it failed.
bool RefaturaPedido(TContextoBoletim& Contexto, double Pedido, double IdBoletim);

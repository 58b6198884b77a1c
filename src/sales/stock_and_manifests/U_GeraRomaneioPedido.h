#pragma once
// Load manifests made from the order list: the list's "Gerar Romaneio" action and the two checks
// the manifest screens call back through the list (IListaPedidoRomaneio).

#include <QWidget>
#include <optional>
#include <string>

#include "platform/db/value.h"
#include "platform/ui/form.h"
#include "sales/orders/context/U_ContextoPedido.h"

class TF_DigitacaoPedido;

inline constexpr const char* MSG_SemPermissaoGerarRomaneio =
    "Atenção! Usuário sem permissão para gerar romaneio! Verifique!";
inline constexpr const char* MSG_ModalidadesFreteDiferentes =
    "Atenção!\rNão podem ser misturados em um mesmo Romaneio pedidos com Modalidades de Frete diferentes. Verifique!";
inline constexpr const char* MSG_SupervisorSemPermissaoInadimplente =
    "O usuário informado não possue permissão para incluir Cliente Inadimplente na Montagem de Romaneio!";
inline constexpr const char* TituloAvisoRomaneio = ".:Aviso:.";

// The list's "&Gerar Romaneio": hands the listed orders over (IN-list key 2), opens the manifest
// screen the company uses, and searches the list again afterwards.
void GeraRomaneioPedido(TF_DigitacaoPedido& Lista);

// The customer's earliest overdue debt in the company, when the company checks them.
struct TDebitoVencido {
  nexor::db::Value Vencimento;
  // The customer's name, which the question shows beside its code (not the company's).
  std::string NomeCliente;
};
std::optional<TDebitoVencido> PrimeiroDebitoVencido(double CodigoCliente, double CodigoEmpresa);
std::string PerguntaClienteInadimplente(double CodigoCliente, const TDebitoVencido& Debito);

// The bodies of the list's checks. `Dono` owns the supervisor's login window.
bool ValidaTipoFreteRomaneio(const TContextoPedido& Contexto, double SequencialRomaneio);
bool ValidaClienteInadimplente(TContextoPedido& Contexto, QWidget* Dono, double CodigoCliente, double CodigoEmpresa);

// The demo host's road to the manifest screens (host/README.md): an order list of the session's
// company, never shown, lends its context with the period of the last seven days; it goes with the
// screen. The selection dialog opens for the session's company.
nexor::ui::Form* CriaTelaRomaneioHost(bool Carregamento);
nexor::ui::Form* CriaSelecionaRomaneioHost();

#pragma once
// The rules of an item's export lines that need no widget: when the export page and its invoice
// group show, the item's quantity in the unit of the lines, whether the lines add up to it, and
// the checks of one line.

#include <optional>
#include <string>

#include "platform/db/value.h"

// The unit group on "Quilos" ("P", or "KG" as the items query shows it); anything else is units.
bool ItemEmQuilos(const std::string& TipoUnidadeMedida);

struct TAbaExportacao {
  bool Pagina = false;  // the page "Exportação"
  bool Grupo = false;   // its referenced entry invoices (indirect export)
};

// The page only where the installation does not switch it off (utiliza_exportacao 0 or null),
// for an export category; its invoices for an indirect-export sale.
TAbaExportacao ConfiguracaoAbaExportacao(const nexor::db::Value& UtilizaExportacao, const std::string& SubOperacao,
                                         const nexor::db::Value& VendaExportacaoIndireta);

// The item's quantity as its export lines count it: the kilos of a weight item, the units times
// the average weight of a unit item; at the lines' three decimals.
double QuantidadeItemExportacao(bool Quilos, double Quantidade, double PesoMedio);

// Empty when the lines (their sum at three decimals) add up to the item's quantity.
std::string ValidaQuantidadeExpIndireta(double TotalExportado, double QuantidadeItem);

struct TRecusaLinha {
  enum class TFoco { Nenhum, NumeroRe, Quantidade, Nota };
  std::string Mensagem;
  TFoco Foco = TFoco::Nenhum;
};

// The R.E. first, then the quantity, then the invoice: `Saldo` what it still has to export (the
// line's own quantity not counted), nothing when the line may not use it.
TRecusaLinha ValidaLinhaExportacao(const nexor::db::Value& NumeroRe, double Quantidade, std::optional<double> Saldo);

extern const char* const MSG_NotaNaoEncontrada;

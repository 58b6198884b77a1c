/*
 * Reads and writes the order header through a dataset fetched anew on each call, opens or runs SQL
 * with values bound by name on the session's database, and turns header values or typed text into
 * numbers, with NULL and blank text read as 0 or nullopt.
 */
#include "sales/orders/detail/U_DigitacaoPedidoDetalheCabecalhoRegras.h"

#include "core/U_DataModule_Library.h"
#include "core/U_FuncoesGlobais.h"
#include "platform/db/format.h"
#include "platform/text/text.h"

using nexor::db::Value;

Value TCabecalhoDataset::Campo(std::string_view Nome) const {
  nexor::db::Dataset* d = dataset_();
  // A missing or closed dataset reads as an empty Value, and a column the record lacks as a
  // default Value, so callers get a Value in every case.
  if (!d || !d->active()) return {};
  nexor::db::Field* f = d->findField(Nome);
  return f ? f->value() : Value();
}

void TCabecalhoDataset::Define(std::string_view Nome, const Value& Valor) {
  nexor::db::Dataset* d = dataset_();
  if (!d) return;
  // Without a dataset, or for a column the record lacks, the write is dropped without notice; the
  // dataset state is not checked here.
  if (nexor::db::Field* f = d->findField(Nome)) f->setValue(Valor);
}

bool TCabecalhoDataset::Alterado() const { return RegistroAlterado(dataset_()); }

bool TCabecalhoDataset::Editando() const {
  nexor::db::Dataset* d = dataset_();
  return d && (d->state() == nexor::db::DatasetState::Edit || d->state() == nexor::db::DatasetState::Insert);
}

bool TCabecalhoDataset::Inserindo() const {
  nexor::db::Dataset* d = dataset_();
  return d && d->state() == nexor::db::DatasetState::Insert;
}

namespace {

std::unique_ptr<nexor::db::Query> consultaLigada(const std::string& Sql, const TParametrosConsulta& Parametros) {
  auto q = std::make_unique<nexor::db::Query>(Data_Base());
  q->sql().setText(Sql);
  for (const auto& [nome, valor] : Parametros) {
    nexor::db::Param& p = q->paramByName(nome);
    // Text goes through setAsString and NULL through an empty Value, so each parameter's type
    // follows the value passed.
    if (valor.type() == nexor::db::ValueType::Text)
      p.setAsString(valor.toText());
    else if (valor.isNull())
      p.setValue(Value());
    else
      p.setValue(valor);
  }
  return q;
}

}  // namespace

std::unique_ptr<nexor::db::Query> AbreConsulta(const std::string& Sql, const TParametrosConsulta& Parametros) {
  auto q = consultaLigada(Sql, Parametros);
  q->open();
  return q;
}

void ExecutaComando(const std::string& Sql, const TParametrosConsulta& Parametros) {
  // The temporary query lives only until execSql returns.
  consultaLigada(Sql, Parametros)->execSql();
}

double NumeroDe(const Value& Valor) {
  if (Valor.isNull()) return 0;
  // Text is trimmed and parsed through NumeroDigitado, so blank text gives 0.
  if (Valor.type() == nexor::db::ValueType::Text) return NumeroDigitado(Valor.toText()).value_or(0);
  return Valor.toFloat();
}

std::optional<double> NumeroDigitado(const std::string& Texto) {
  const std::string t = nexor::text::trim(Texto);
  // Blank text stops here, before any parsing.
  if (t.empty()) return std::nullopt;
  return nexor::db::strToFloat(t);
}

#include "framework/U_PassoConsulta.h"

#include <exception>
#include <iostream>
#include <memory>

TPassoConsulta::TPassoConsulta(nexor::db::Database& Banco, std::initializer_list<nexor::db::Query*> Consultas)
    : transacao_(Banco) {
  for (nexor::db::Query* consulta : Consultas) {
    auto estado = std::make_unique<TEstado>();
    estado->Consulta = consulta;
    estado->Ativa = consulta->active();
    for (int i = 0; i < consulta->paramCount(); ++i) estado->Parametros.push_back(consulta->param(i));
    // The rows may also follow what the step wrote (IN-list rows): a query it closed is read
    // again, whatever its parameters.
    estado->AfterClose = consulta->afterClose;
    consulta->afterClose = [e = estado.get()](nexor::db::Dataset& d) {
      e->Fechada = true;
      if (e->AfterClose) e->AfterClose(d);
    };
    estados_.push_back(std::move(estado));
  }
}

TPassoConsulta::~TPassoConsulta() {
  for (const auto& estado : estados_) estado->Consulta->afterClose = estado->AfterClose;
  if (!confirmado_) Desfaz();
}

void TPassoConsulta::Confirma() {
  transacao_.Confirma();
  confirmado_ = true;
}

void TPassoConsulta::Reabre(const TEstado& Estado) {
  nexor::db::Query& consulta = *Estado.Consulta;
  consulta.close();
  for (int i = 0; i < consulta.paramCount() && i < static_cast<int>(Estado.Parametros.size()); ++i)
    consulta.param(i) = Estado.Parametros[i];
  // The former values, not the ones the screen's controls would set now.
  nexor::db::Dataset::Event antes = std::move(consulta.beforeOpen);
  consulta.beforeOpen = nullptr;
  try {
    consulta.open();
  } catch (...) {
    consulta.beforeOpen = std::move(antes);
    throw;
  }
  consulta.beforeOpen = std::move(antes);
}

void TPassoConsulta::Desfaz() noexcept {
  transacao_.Desfaz();
  try {
    if (AoDesfazer) AoDesfazer();
  } catch (const std::exception& e) {
    // Putting controls back reads nothing that could fail; should it, the queries below still
    // give the grids their former rows. The step's own failure is the one the person sees.
    std::cerr << "nexor: the screen's controls could not be put back: " << e.what() << "\n";
  }
  bool reabriu = false, restaurou = true;
  for (const auto& estado : estados_) {
    if (!estado->Ativa || (!estado->Fechada && estado->Consulta->active())) continue;
    try {
      Reabre(*estado);
      reabriu = true;
    } catch (const std::exception& e) {
      // The database refuses the former rows too: that grid stays empty rather than show rows
      // of the setting that failed. The step's own failure is the one the person sees.
      estado->Consulta->close();
      restaurou = false;
      std::cerr << "nexor: the former rows of " << estado->Consulta->name() << " could not be read again: " << e.what()
                << "\n";
    }
  }
  if (!reabriu || !restaurou || !AoRestaurar) return;
  try {
    AoRestaurar();
  } catch (const std::exception& e) {
    std::cerr << "nexor: the grids' former state could not be restored: " << e.what() << "\n";
  }
}

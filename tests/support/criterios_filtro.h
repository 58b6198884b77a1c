#pragma once
// The criteria filter as a user fills it: one row per criterion through "+", then "&OK"; and a
// list's "&Filtro" run with such rows on the scripted modal seam.

#include <string>
#include <vector>

#include "framework/C_EntryGrid5.h"
#include "framework/U_FiltroGlobal2.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/scripted.h"

namespace nexor::test {

struct Criterio {
  const char* conector;
  const char* campo;
  const char* operador;
  const char* valor1;
  const char* valor2 = "";
};

// Replaces the dialog's rows with these criteria and confirms.
inline void preencheCriterios(TF_FiltroGlobal2& f, const std::vector<Criterio>& Criterios) {
  f.Q_Criterio.close();
  f.Q_Criterio.open();
  for (const Criterio& c : Criterios) {
    f.B_Insere->click();
    f.Q_Criterio.fieldByName("CONECTOR").setValue(c.conector);
    f.Q_Criterio.fieldByName("CAMPO").setValue(c.campo);
    f.Q_Criterio.fieldByName("OPERADOR").setValue(c.operador);
    f.Q_Criterio.fieldByName("VALOR1").setValue(c.valor1);
    f.Q_Criterio.fieldByName("VALOR2").setValue(c.valor2);
  }
  f.B_OK->click();
}

// "&Filtro" on the list with these criteria, as a click: a refusal ends silently.
inline void filtraLista(ui::ScriptedAnswerer& Respostas, TF_EntryGrid5& Lista, const std::vector<Criterio>& Criterios) {
  Respostas.modal("F_FiltroGlobal2", [Criterios](QWidget& w) {
    preencheCriterios(static_cast<TF_FiltroGlobal2&>(w), Criterios);
    // Still open when "&OK" kept it (a date that does not read): the user gives up.
    return ui::ModalResult::Cancel;
  });
  ui::runGuarded([&] { Lista.B_Filtro->click(); });
}

}  // namespace nexor::test

#pragma once
// A step of a screen that stores a setting and reads its queries again (a basis stored as the
// user's preference, the warehouses written as IN-list rows, then the search): either the whole
// step happens or the screen stays as it was. What the step writes runs in one transaction (a
// savepoint inside a caller's); a step that fails undoes those writes, lets the screen put its
// controls back, and opens again, with the parameters they had, the queries the step closed, so
// that the grids never show one setting's rows under another's.

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "framework/C_TransacaoGravacao.h"
#include "platform/db/query.h"

class TPassoConsulta {
 public:
  TPassoConsulta(nexor::db::Database& Banco, std::initializer_list<nexor::db::Query*> Consultas);
  // Without Confirma: undoes the step. Never throws, so the failure that ended the step is the
  // one the person sees.
  ~TPassoConsulta();
  TPassoConsulta(const TPassoConsulta&) = delete;
  TPassoConsulta& operator=(const TPassoConsulta&) = delete;

  // The step finished: its writes are kept.
  void Confirma();

  // Puts the screen's controls back (the basis chosen, the bands it shows); runs after the writes
  // are undone and before the queries open again.
  std::function<void()> AoDesfazer;
  // Runs once the queries the step closed are open again with their former parameters (the grids'
  // saved state).
  std::function<void()> AoRestaurar;

 private:
  struct TEstado {
    nexor::db::Query* Consulta = nullptr;
    bool Ativa = false;
    std::vector<nexor::db::Param> Parametros;
    bool Fechada = false;  // closed during the step
    nexor::db::Dataset::Event AfterClose;
  };
  void Desfaz() noexcept;
  static void Reabre(const TEstado& Estado);

  TTransacaoGravacao transacao_;
  std::vector<std::unique_ptr<TEstado>> estados_;
  bool confirmado_ = false;
};

#pragma once
// The library's outer shell: the global dialogs and the data module created when it is loaded,
// the three functions the host calls (with C linkage), and freeing everything before it unloads.

#include <functional>

#include "platform/db/connection.h"
#include "platform/db/string_list.h"
#include "platform/db/value.h"

class TF_PesquisaGlobal;
class TF_PesquisaGlobal2;
class TF_PesquisaGlobal5;
class TF_PesquisaGlobal5Report;
class TF_ConsultaEstoqueVendas;

extern TF_PesquisaGlobal* F_PesquisaGlobal;
extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
extern TF_PesquisaGlobal5* F_PesquisaGlobal5;
extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;
// The newest stock screen; cleared when it goes.
extern TF_ConsultaEstoqueVendas* F_ConsultaEstoqueVendas;

extern "C" {
// Takes over the host's session: its connection (which stays the host's), its parameters from the
// handover rows and its language. Failures are raised to the host.
void DBSync(void* Reservado1, nexor::db::Connection* Handle, void* Reservado3);
// Opens the stock-and-sales screen: modally (after the clock check) or as a normal window.
void Ex_F_ConsultaEstoqueVendas(void* Reservado, bool Modal);
// Frees the globals in order, the exception handler detached first; a second call frees nothing.
void LibExit();
}

// The load-time creation of the globals, in order. Loading the library runs it when the host
// already has its application object; otherwise the first DBSync or screen does. Nothing happens
// while the globals exist.
void IniciaBiblioteca();
bool BibliotecaIniciada();

// The local clock of the clock check; an empty function restores the machine's.
void DefineRelogioLocal(std::function<nexor::db::DateTime()> relogio);
// More than three hours between the server's and the local clock, to the millisecond: exactly
// three hours still agree.
bool DataHoraDivergente(nexor::db::DateTime servidor, nexor::db::DateTime local);
// The language of the parameter "LANGUAGE": its integer value, 1 when missing or not an integer.
int IdiomaParametros(const nexor::db::StringList& parametros);

inline constexpr const char* MSG_DataHoraDivergente = "Data/hora do servidor é muito diferente do computador local.";

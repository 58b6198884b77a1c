#pragma once
// IN-lists: a list of chosen values reaches SQL as rows of NEXOR.CLAUSULA_IN under a key, which the
// readers select in a sub-query of their own ("IN (SELECT NUMERO FROM NEXOR.CLAUSULA_IN WHERE
// CHAVE = 2)"). A list is emptied by key and refilled; no transaction of its own.

#include <concepts>
#include <optional>
#include <vector>

#include "platform/db/value.h"

inline constexpr const char* MSG_TipoDadoInvalido = "Tipo de dado inválido!";

// The key's rows as numbers, ascending; nullopt when one holds no number (a date or a text).
std::optional<std::vector<double>> NumerosClausulaIn(int Chave);

// Deletes every row of the key.
void LimpaClausulaIn(int Chave);

// One row under the key: a number goes to NUMERO, a date to DATA, a text to CARACTER, each bound
// with its own type so that readers comparing with numbers and dates find it. NULL and blobs
// raise "Tipo de dado inválido!" and insert nothing.
void InsereClausulaIn(int Chave, const nexor::db::Value& Valor);
// The numbers under the key, as one InsereClausulaIn each would insert them, in a few statements
// of many rows: a list of thousands of orders is filled in a fraction of the time.
void InsereNumerosClausulaIn(int Chave, const std::vector<double>& Numeros);
// A truth value is no list value; refused where it is written (it would pass as the number 1).
template <class T>
requires std::same_as<T, bool>
void InsereClausulaIn(int Chave, T Valor) = delete;

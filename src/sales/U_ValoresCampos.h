#pragma once
// The few ways the sales screens read a column's value, shared so every screen reads NULL alike.

#include <string>

#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/value.h"
#include "platform/text/text.h"

// NULL counts as 0.
inline double numero(const nexor::db::Value& v) { return v.isNull() ? 0 : v.toFloat(); }

// NULL, empty and blank texts are all "not filled".
inline bool vazio(const nexor::db::Value& v) { return v.isNull() || nexor::text::trim(v.toText()).empty(); }

inline nexor::db::Value campo(const nexor::db::Query& q, const char* nome) { return q.fieldByName(nome).value(); }

// The column's text in its display form; empty for NULL and for a column the dataset lacks.
inline std::string Texto(const nexor::db::Dataset& d, const char* campo) {
  const nexor::db::Field* f = d.findField(campo);
  return f && !f->isNull() ? f->asString() : std::string();
}

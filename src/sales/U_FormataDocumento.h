#pragma once
// Registration numbers shown as people write them: the company's CNPJ "99.999.999/9999-99" and the
// person's CPF "999.999.999-99". The database keeps the digits alone.

#include <string>

namespace nexor::db {
class Field;
}

// The digits of a CNPJ (14) or a CPF (11) with their punctuation; any other text as it stands.
std::string FormataCnpjCpf(const std::string& Documento);

// Grids, labels and exports of `Campo` show the number punctuated.
void MostraDocumentoFormatado(nexor::db::Field& Campo);

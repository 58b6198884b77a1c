#pragma once
// Defaults of the order header: whether the freight of a modality may be charged to the customer.
// (The default charging species is the customer rules' buscaEspecieCobrancaPadrao.)

#include "platform/db/value.h"

// Freight may be charged to the customer only with modality 0 (by the seller) or 3.
bool FreteCobravel(const nexor::db::Value& CodigoModalidade);

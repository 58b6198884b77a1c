#pragma once
// Defaults of the order header: the customer's charging species, and whether the freight of a
// modality may be charged to the customer.

#include "platform/db/value.h"

// The customer's default species allowed for the condition; else the species of its latest invoiced
// order of the category and company; else the company's default (IdEspeciePadrao, the sales
// parameter id_especie_cobranca_padrao).
double buscaEspecieCobrancaPadrao(double codigoEmpresa, double codigoCliente, double codigoCategoria,
                                  double sequencialCondicaoPagamento, const nexor::db::Value& IdEspeciePadrao);

// Freight may be charged to the customer only with modality 0 (by the seller) or 3.
bool FreteCobravel(const nexor::db::Value& CodigoModalidade);

#pragma once
// The sales lookups many screens share: the customer (by its agent links and sales region) and the
// agent (by the user's sales teams or regions). Each opens the global lookup in word-search style
// and returns the chosen entity code, NULL when cancelled.

#include "platform/db/value.h"

struct TFiltroPesquisaCliente {
  nexor::db::Value Representante;       // agent code: only its active links; NULL: any agent link
  nexor::db::Value Regiao;              // only customers of this region; NULL: any
  bool RegioesDoRepresentante = false;  // only customers of the agent's regions
};
nexor::db::Value PesquisaCliente(const TFiltroPesquisaCliente& Filtro);

struct TFiltroPesquisaAgente {
  bool ModoRegiao = false;
  bool VisualizaTodas = false;       // region mode: the user may see every region
  double Regiao = 0;                 // region mode: 0 any
  nexor::db::Value EntidadeCliente;  // region mode: only agents linked to this customer
  nexor::db::Value Equipe;           // team mode: the header's team code
};
nexor::db::Value PesquisaAgente(const TFiltroPesquisaAgente& Filtro);

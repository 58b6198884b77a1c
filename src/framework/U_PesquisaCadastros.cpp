#include "framework/U_PesquisaCadastros.h"

#include "core/U_Library.h"
#include "framework/U_PesquisaCadastrosSQL.h"
#include "framework/U_PesquisaGlobal5.h"

using nexor::db::Value;

Value PesquisaCliente(const TFiltroPesquisaCliente& Filtro) {
  return F_PesquisaGlobal5->Open(SQL_PesquisaClienteVendas,
                                 {{"REPRESENTANTE", Filtro.Representante},
                                  {"REGIAO", Filtro.Regiao},
                                  {"REGIOES_REPRESENTANTE", Value(Filtro.RegioesDoRepresentante ? 1 : 0)}},
                                 1, 2, 3, pgStyle::pgWordSearch);
}

Value PesquisaAgente(const TFiltroPesquisaAgente& Filtro) {
  if (!Filtro.ModoRegiao) {
    const Value equipe = Filtro.Equipe.isNull() ? Value() : Value(Filtro.Equipe.toText());
    return F_PesquisaGlobal5->Open(SQL_PesquisaAgenteEquipe, {{"CODIGO_EQUIPE_VENDA", equipe}}, 1, 2, 3,
                                   pgStyle::pgWordSearch);
  }
  return F_PesquisaGlobal5->Open(SQL_PesquisaAgenteRegiao,
                                 {{"VISUALIZA_TODAS", Value(Filtro.VisualizaTodas ? 1 : 0)},
                                  {"REGIAO", Value(Filtro.Regiao)},
                                  {"ENTIDADE_CLIENTE", Filtro.EntidadeCliente}},
                                 1, 2, 3, pgStyle::pgWordSearch);
}

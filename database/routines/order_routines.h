#pragma once
// The routines the sales order list calls: NEXOR_VEN.PKG_ITEM_PRECO.CALCULA_FATOR,
// NEXOR_VEN.PKG_ITEM_PEDIDO.AGUARDANDO_LIBERACAO_PRECO, NEXOR_FIN.PKG_CLIENTE.RETORNA_NOME_CLIENTE,
// NEXOR_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA and
// NEXOR_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO. Every body reads the database's own tables.

#include "platform/db/routines.h"

namespace nexor::database {

void registerOrderRoutines(db::RoutineRegistry& registry);

}  // namespace nexor::database

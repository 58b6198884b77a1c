#include "sales/stock_and_manifests/U_RefaturamentoBoletimSQL.h"

// Completed around the quoted fragments; ordered so that the same manifest is found every time.
const char* const SQL_RomaneioBoletimPendente =
    " SELECT bpr.sequencial_romaneio\n"
    "FROM nexor_ven.boletim_pedido_refaturado bpr\n"
    "WHERE bpr.id_boletim_ocorrencia_dev = :id_boletim_ocorrencia_dev\n"
    "  AND NOT EXISTS (SELECT 1 FROM nexor_ven.pedido pd\n"
    "                   WHERE pd.sequencial_pedido = bpr.sequencial_pedido AND pd.situacao = 'F')\n"
    "  AND NOT EXISTS (SELECT 1 FROM nexor_mat.nota_saida ns\n"
    "                   WHERE ns.sequencial_pedido = bpr.sequencial_pedido AND ns.situacao = 'C')\n"
    "ORDER BY bpr.id_boletim_pedido_refaturado";

const char* const SQL_InsereRomaneioRefaturamento =
    "Insert Into /*PRG# 8339*/ Nexor_Ven.Romaneio\n"
    "(Sequencial_Romaneio, Codigo_Empresa, Data, Data_Saida, Sequencial_Regiao_Venda, Usuario_visto, placa_veiculo,\n"
    " numero_lacre, sequencial_transportadora, liberado, uf_placa, placa_carreta, placa_carreta2, codigo_veiculo,\n"
    " expedido)\n"
    "Values (:Sequencial_Romaneio, :Codigo_Empresa, SYSDATE, :Data_Saida, :Sequencial_Regiao_Venda, :Usuario_visto,\n"
    " :placa_veiculo, :numero_lacre, :sequencial_transportadora, 1, :uf_placa, :placa_carreta, :placa_carreta2,\n"
    " :codigo_veiculo, 1)";

#define NEXOR_RELACIONA_PEDIDO_BOLETIM                                                                        \
  "BEGIN\n"                                                                                                   \
  "  UPDATE /*PRG# 8339*/ nexor_ven.boletim_pedido_refaturado \n"                                             \
  "     SET sequencial_pedido = :sequencial_pedido \n"                                                        \
  "   WHERE id_boletim_ocorrencia_dev = :id_boletim_ocorrencia_dev\n"                                         \
  "     AND sequencial_romaneio = :sequencial_romaneio\n"                                                     \
  "     AND sequencial_pedido = :sequencial_pedido;\n"                                                        \
  "  IF SQL%ROWCOUNT = 0 THEN\n"                                                                              \
  "    INSERT INTO /*PRG# 8339*/ nexor_ven.boletim_pedido_refaturado \n"                                      \
  "      (id_boletim_pedido_refaturado, id_boletim_ocorrencia_dev, sequencial_romaneio, sequencial_pedido)\n" \
  "    VALUES (nexor_ven.sq_boletim_pedido_refaturado.NEXTVAL, :id_boletim_ocorrencia_dev,\n"                 \
  "            :sequencial_romaneio, :sequencial_pedido);\n"                                                  \
  "  END IF;\n"

const char* const SQL_RelacionaPedidoBoletim = NEXOR_RELACIONA_PEDIDO_BOLETIM "  COMMIT; \nEND;";
const char* const SQL_RelacionaPedidoBoletimSemCommit = NEXOR_RELACIONA_PEDIDO_BOLETIM "END;";
#undef NEXOR_RELACIONA_PEDIDO_BOLETIM

const char* const SQL_FechaPedidoRomaneio =
    "BEGIN\n"
    "  update /*PRG# 8339*/ nexor_ven.pedido\n"
    "     set fechado = 1 \n"
    "   where sequencial_pedido = :sequencial_pedido;\n"
    "  update /*PRG# 8339*/ nexor_ven.pedido\n"
    "     set ordem_carregamento = :ordem_carregamento \n"
    "       , sequencial_romaneio = :sequencial_romaneio\n"
    "   where sequencial_pedido = :sequencial_pedido;\n"
    "END;";

#define NEXOR_DESFAZ_PEDIDO                                                             \
  "  delete /*PRG# 8321*/ from nexor_ven.boletim_pedido_refaturado \n"                  \
  "   where sequencial_pedido = :sequencial_pedido;\n"                                  \
  "  update NEXOR_VEN.ITEM_PEDIDO\n"                                                    \
  "     set expedido = 0, quantidade_expedido = 0, quantidade_peso = 0\n"               \
  "   where sequencial_pedido = :sequencial_pedido;\n"                                  \
  "  delete from NEXOR_VEN.ITEM_PEDIDO where sequencial_pedido = :sequencial_pedido;\n" \
  "  delete from NEXOR_VEN.PEDIDO where sequencial_pedido = :sequencial_pedido;\n"      \
  "  commit;\n"                                                                         \
  "END;"

// The order that re-invoiced the goods is gone: a bulletin to be re-invoiced is pending again.
const char* const SQL_DesfazPedidoRefaturamento =
    "BEGIN\n"
    "  update nexor_ven.boletim_ocorrencia_dev\n"
    "     set pendente_refaturamento = 1\n"
    "   where id_boletim_ocorrencia_dev = :id_boletim_ocorrencia_dev\n"
    "     and refaturamento = 1;\n" NEXOR_DESFAZ_PEDIDO;
const char* const SQL_DesfazPedidoRefaturamentoMantemPendente = "BEGIN\n" NEXOR_DESFAZ_PEDIDO;
#undef NEXOR_DESFAZ_PEDIDO

const char* const SQL_SituacaoBoletim =
    "Select bo.pendente_refaturamento, \n"
    "       case bO.refaturamento when 1 then decode(bO.pendente_refaturamento, 0, 'SIM', 'NÃO')\n"
    "       when 0 then 'NÃO' \n"
    "       end desc_rafaturamento\n"
    "  from nexor_ven.boletim_ocorrencia_dev bo\n"
    " where bo.id_boletim_ocorrencia_dev = :id_boletim_ocorrencia_dev";

#include "sales/orders/prices/U_LiberacaoPrecoProdutoSQL.h"

const char* const SQL_FaixasUsuario =
    "SELECT /*PRG #6575*/ MIN(L.PERCENTUAL_MINIMO) PERCENTUAL_MINIMO,\n"
    "MAX(L.PERCENTUAL_MAXIMO) PERCENTUAL_MAXIMO, L.TIPO_FAIXA\n"
    "  FROM NEXOR_VEN.FAIXA_LIBERACAO_PRECO L, NEXOR_VEN.FAIXA_LIBERACAO_PRECO_USER U\n"
    " WHERE U.ID_FAIXA_LIBERACAO_PRECO = L.ID_FAIXA_LIBERACAO_PRECO\n"
    "   AND TRIM(U.USUARIO) = TRIM(USER)\n"
    "GROUP BY L.TIPO_FAIXA\n"
    "ORDER BY PERCENTUAL_MINIMO";

const char* const SQL_PermissaoUsuario =
    "SELECT /*PRG #6575*/ NVL(PERMITE_PREC_FORA_FX_LIBERACAO, 0) PERMITE_PREC_FORA_FX_LIBERACAO\n"
    "  FROM NEXOR_RH.FUNCIONARIO WHERE USERNAME = TRIM(USER)";

// Completed around the rules known. The period condition: the release covers both ends of the
// header's period.
const char* const SQL_Atualiza =
    "BEGIN /*PRG #6575*/\n"
    "  IF :preco_liberado <> 0 THEN\n"
    "    UPDATE nexor_ven.liberacao_preco\n"
    "       SET preco_anterior = :preco_anterior, preco_liberado = :preco_liberado,\n"
    "           peso_minimo_liberacao = decode(:rede, 1, null, :peso_minimo_liberacao),\n"
    "           data_vencimento = :data_vencimento, data_vencimento_final = :data_vencimento_final,\n"
    "           comissao = :comissao, altera_comissao = :altera_comissao, rede = :rede,\n"
    "           venda_liberada = :venda_liberada, liberado_preco_fora_alcada = :liberado_preco_fora_alcada\n"
    "     WHERE sequencial_produto = :sequencial_produto\n"
    "       AND codigo_empresa = :codigo_empresa\n"
    "       AND codigo_representante = :codigo_representante\n"
    "       AND codigo_cliente = :codigo_cliente\n"
    "       AND sequencial_tabela_preco = :sequencial_tabela_preco\n"
    "       AND NVL(sequencial_condicao_pagamento, 0) = :sequencial_condicao_pagamento\n"
    "       AND :data_vencimento BETWEEN data_vencimento AND NVL(data_vencimento_final, data_vencimento)\n"
    "       AND :data_vencimento_final BETWEEN data_vencimento AND NVL(data_vencimento_final, data_vencimento)\n"
    "       AND sequencial_item_pedido IS NULL;\n"
    "    IF SQL%NOTFOUND THEN\n"
    "      INSERT INTO nexor_ven.liberacao_preco (id_liberacao_preco, codigo_cliente, codigo_empresa,\n"
    "        codigo_representante, sequencial_tabela_preco, sequencial_condicao_pagamento, sequencial_produto,\n"
    "        preco_anterior, preco_liberado, peso_minimo_liberacao, data_vencimento, data_vencimento_final,\n"
    "        comissao, altera_comissao, rede, venda_liberada, liberado_preco_fora_alcada)\n"
    "      VALUES (:id_liberacao_preco, :codigo_cliente, :codigo_empresa, :codigo_representante,\n"
    "        :sequencial_tabela_preco,\n"
    "        decode(:sequencial_condicao_pagamento, 0, NULL, :sequencial_condicao_pagamento),\n"
    "        :sequencial_produto, :preco_anterior, :preco_liberado, decode(:rede, 1, null, :peso_minimo_liberacao),\n"
    "        :data_vencimento, :data_vencimento_final, :comissao, :altera_comissao, :rede, :venda_liberada,\n"
    "        :liberado_preco_fora_alcada);\n"
    "    END IF;\n"
    "  END IF;\n"
    "  COMMIT;\n"
    "END;";

const char* const SQL_ExcluiLiberacoes =
    "DELETE /*PRG #6575*/ FROM nexor_ven.liberacao_preco\n"
    " WHERE codigo_empresa = :codigo_empresa\n"
    "   AND codigo_cliente = :codigo_cliente\n"
    "   AND codigo_representante = :codigo_representante\n"
    "   AND sequencial_tabela_preco = :sequencial_tabela_preco\n"
    "   AND NVL(sequencial_condicao_pagamento, 0) = :sequencial_condicao_pagamento\n"
    "   AND sequencial_produto = :sequencial_produto\n"
    "   AND :data_vencimento BETWEEN data_vencimento AND NVL(data_vencimento_final, data_vencimento)\n"
    "   AND :data_vencimento_final BETWEEN data_vencimento AND NVL(data_vencimento_final, data_vencimento)\n"
    "   AND sequencial_item_pedido IS NULL";

const char* const SQL_ProdutosPadrao =
    "SELECT /*PRG #6575*/ P.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO,\n"
    "       TO_NUMBER(SUBSTR(NEXOR.SO_NUMERO(P.CODIGO_PRODUTO), 1, 50)) ORDEM\n"
    "  FROM NEXOR_VEN.LIBERACAO_PRECO_PRODUTO LP, NEXOR_VEN.PRODUTO P\n"
    " WHERE P.SEQUENCIAL_PRODUTO = LP.SEQUENCIAL_PRODUTO\n"
    " ORDER BY ORDEM";

const char* const SQL_PesquisaProdutoForaPadrao =
    "SELECT /*PRG #6575*/ p.codigo_produto as \"Código\", p.descricao as \"Descrição\"\n"
    "  FROM nexor_ven.produto p\n"
    " WHERE NOT EXISTS (SELECT 1 FROM nexor_ven.liberacao_preco_produto lp\n"
    "                    WHERE lp.sequencial_produto = p.sequencial_produto)";

const char* const SQL_InsereProdutoPadrao =
    "INSERT INTO nexor_ven.liberacao_preco_produto(id_liberacao_preco_produto, sequencial_produto)\n"
    "SELECT /*PRG #6575*/ nexor_ven.sq_liberacao_preco_produto.nextval, sequencial_produto\n"
    "  FROM nexor_ven.produto WHERE codigo_produto = :codigo_produto";

const char* const SQL_ExcluiProdutoPadrao =
    "DELETE /*PRG #6575*/ nexor_ven.liberacao_preco_produto WHERE sequencial_produto = :sequencial_produto";

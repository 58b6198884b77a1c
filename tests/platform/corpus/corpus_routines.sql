-- The corpus stand-ins on the server: the same least behaviour as corpus_routines.cpp gives them
-- on the embedded engine, as PL/pgSQL in the server's names (SCHEMA.PACKAGE.NAME is
-- schema.package__name). Run into the corpus template after the schema; each replaces the
-- server's own routine of its name, as the stand-ins replace the registered ones on SQLite.

CREATE OR REPLACE PROCEDURE corpus_log(action text, arguments text) LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO nexor.log_nexor (usuario, data, form, action, observacao)
  VALUES (nexor_oracle.ora_user(), nexor_oracle.ora_sysdate(), 'corpus', action, arguments);
END $$;

CREATE OR REPLACE FUNCTION corpus_argument(v numeric) RETURNS text LANGUAGE sql IMMUTABLE
AS $$ SELECT coalesce(CAST(trim_scale(v) AS text), 'NULL') $$;

DROP ROUTINE IF EXISTS nexor_ven.pkg_pedido__atualiza_perc_pre_autorizacao;
CREATE OR REPLACE PROCEDURE nexor_ven.pkg_pedido__atualiza_perc_pre_autorizacao(p_sequencial_pedido numeric)
LANGUAGE plpgsql AS $$ BEGIN CALL public.corpus_log('ATUALIZA_PERC_PRE_AUTORIZACAO', public.corpus_argument(p_sequencial_pedido)); END $$;
DROP ROUTINE IF EXISTS nexor_ven.pkg_pedido__inserir_notificacao_link_pgto;
CREATE OR REPLACE PROCEDURE nexor_ven.pkg_pedido__inserir_notificacao_link_pgto(p_sequencial_pedido numeric)
LANGUAGE plpgsql AS $$ BEGIN CALL public.corpus_log('INSERIR_NOTIFICACAO_LINK_PGTO', public.corpus_argument(p_sequencial_pedido)); END $$;
DROP ROUTINE IF EXISTS nexor_ven.pkg_pedido__gera_pedido_distribuicao_rede;
CREATE OR REPLACE PROCEDURE nexor_ven.pkg_pedido__gera_pedido_distribuicao_rede(p_sequencial_pedido numeric)
LANGUAGE plpgsql AS $$ BEGIN CALL public.corpus_log('GERA_PEDIDO_DISTRIBUICAO_REDE', public.corpus_argument(p_sequencial_pedido)); END $$;
DROP ROUTINE IF EXISTS nexor_ven.pkg_pedido__desfaz_pedido_distrib_rede;
CREATE OR REPLACE PROCEDURE nexor_ven.pkg_pedido__desfaz_pedido_distrib_rede(p_sequencial_pedido numeric)
LANGUAGE plpgsql AS $$ BEGIN CALL public.corpus_log('DESFAZ_PEDIDO_DISTRIB_REDE', public.corpus_argument(p_sequencial_pedido)); END $$;

DROP ROUTINE IF EXISTS nexor.pkg_rpl__enable_replication_mode;
CREATE OR REPLACE PROCEDURE nexor.pkg_rpl__enable_replication_mode() LANGUAGE plpgsql
AS $$ BEGIN PERFORM set_config('nexor.replication_mode', '1', false); END $$;
DROP ROUTINE IF EXISTS nexor.pkg_rpl__disable_replication_mode;
CREATE OR REPLACE PROCEDURE nexor.pkg_rpl__disable_replication_mode() LANGUAGE plpgsql
AS $$ BEGIN PERFORM set_config('nexor.replication_mode', '0', false); END $$;
DROP ROUTINE IF EXISTS nexor.pkg_rpl__replication_mode;
CREATE OR REPLACE FUNCTION nexor.pkg_rpl__replication_mode() RETURNS numeric LANGUAGE sql STABLE
AS $$ SELECT CAST(CASE WHEN current_setting('nexor.replication_mode', true) = '1' THEN 1 ELSE 0 END AS numeric) $$;

DROP ROUTINE IF EXISTS nexor_ven.pkg_pedido__cancelar;
CREATE OR REPLACE PROCEDURE nexor_ven.pkg_pedido__cancelar(p_sequencial_pedido numeric, p_data timestamp(0),
                                                         p_sequencial_motivo numeric) LANGUAGE plpgsql AS $$
BEGIN
  UPDATE nexor_ven.pedido SET situacao = 'C', data_cancelamento = p_data, sequencial_motivo_cancelamento = p_sequencial_motivo
   WHERE sequencial_pedido = p_sequencial_pedido;
END $$;

DROP ROUTINE IF EXISTS nexor_ven.pkg_pedido__mover_pedido_empresa;
CREATE OR REPLACE PROCEDURE nexor_ven.pkg_pedido__mover_pedido_empresa(p_sequencial_pedido numeric, p_codigo_empresa numeric)
LANGUAGE plpgsql AS $$
BEGIN
  UPDATE nexor_ven.pedido SET codigo_empresa = p_codigo_empresa WHERE sequencial_pedido = p_sequencial_pedido;
END $$;

-- An order one place up (-1) or down (+1) in its manifest's loading order, swapping places.
CREATE OR REPLACE PROCEDURE corpus_move_loading_order(manifest numeric, ordered numeric, step integer)
LANGUAGE plpgsql AS $$
DECLARE place numeric;
BEGIN
  SELECT ordem_carregamento INTO place FROM nexor_ven.pedido
   WHERE sequencial_pedido = ordered AND sequencial_romaneio = manifest;
  IF NOT FOUND THEN RETURN; END IF;
  UPDATE nexor_ven.pedido SET ordem_carregamento = place
   WHERE sequencial_romaneio = manifest AND ordem_carregamento = place + step;
  UPDATE nexor_ven.pedido SET ordem_carregamento = place + step WHERE sequencial_pedido = ordered;
END $$;
DROP ROUTINE IF EXISTS nexor_ven.pkg_pedido__adianta_ordem_carregamento;
CREATE OR REPLACE PROCEDURE nexor_ven.pkg_pedido__adianta_ordem_carregamento(p_sequencial_romaneio numeric,
                                                                           p_sequencial_pedido numeric)
LANGUAGE plpgsql AS $$ BEGIN CALL public.corpus_move_loading_order(p_sequencial_romaneio, p_sequencial_pedido, -1); END $$;
DROP ROUTINE IF EXISTS nexor_ven.pkg_pedido__retarda_ordem_carregamento;
CREATE OR REPLACE PROCEDURE nexor_ven.pkg_pedido__retarda_ordem_carregamento(p_sequencial_romaneio numeric,
                                                                           p_sequencial_pedido numeric)
LANGUAGE plpgsql AS $$ BEGIN CALL public.corpus_move_loading_order(p_sequencial_romaneio, p_sequencial_pedido, 1); END $$;

-- An order without items is refused, with the text the close block raises.
DROP ROUTINE IF EXISTS nexor_ven.pkg_pedido__validar_pedido;
CREATE OR REPLACE FUNCTION nexor_ven.pkg_pedido__validar_pedido(p_sequencial_pedido numeric) RETURNS varchar
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN count(1) = 0 THEN 'Pedido sem itens' END FROM nexor_ven.item_pedido
   WHERE sequencial_pedido = p_sequencial_pedido
$$;

DROP ROUTINE IF EXISTS nexor.so_numero;
CREATE OR REPLACE FUNCTION nexor.so_numero(p_texto varchar) RETURNS varchar LANGUAGE sql IMMUTABLE
AS $$ SELECT nullif(regexp_replace(p_texto, '[^0-9]', '', 'g'), '') $$;

-- The items' weight: quantity for weight items, quantity times the product's net weight otherwise.
DROP ROUTINE IF EXISTS nexor_ven.calcula_peso_itens_pedido;
CREATE OR REPLACE FUNCTION nexor_ven.calcula_peso_itens_pedido(p_sequencial_pedido numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT sum(CASE WHEN i.tipo_unidade_medida = 'P' THEN i.quantidade ELSE i.quantidade * coalesce(p.peso_liquido, 0) END)
    FROM nexor_ven.item_pedido i JOIN nexor_ven.produto p ON i.sequencial_produto = p.sequencial_produto
   WHERE i.sequencial_pedido = p_sequencial_pedido
$$;

DROP ROUTINE IF EXISTS nexor_fin.pkg_cliente__retorna_nome_cliente;
CREATE OR REPLACE FUNCTION nexor_fin.pkg_cliente__retorna_nome_cliente(p_codigo_cliente numeric, p_codigo_empresa numeric)
RETURNS varchar LANGUAGE sql STABLE
AS $$ SELECT razao_social FROM nexor_fin.cliente WHERE codigo_cliente = p_codigo_cliente $$;

-- A company is permitted when the user's company list holds it.
DROP ROUTINE IF EXISTS nexor.permissao_empresa;
CREATE OR REPLACE FUNCTION nexor.permissao_empresa(p_codigo_empresa numeric) RETURNS numeric LANGUAGE sql STABLE AS $$
  SELECT CAST(CASE WHEN count(1) > 0 THEN 1 ELSE 0 END AS numeric) FROM nexor.empresas_permitidas
   WHERE codigo_empresa = p_codigo_empresa
$$;

-- The price list of a product: the item's own price as the minimum, one table price.
DROP ROUTINE IF EXISTS nexor_ven.pkg_tabela_preco__ppl_tabela_preco;
CREATE OR REPLACE FUNCTION nexor_ven.pkg_tabela_preco__ppl_tabela_preco(
    p_seq_tabela_preco numeric, p_seq_produto numeric, p_codigo_empresa numeric, p_codigo_cliente numeric,
    p_seq_condicao_pagamento numeric, p_data timestamp(0), p_sequencial_linha numeric,
    p_sequencial_regiao_venda numeric, p_codigo_representante numeric, p_seq_especie_cobranca numeric,
    p_id_secao_comercial numeric, p_peso numeric, p_quantidade_prevista numeric, p_sequencial_item_pedido numeric,
    p_id_campanha_fifo numeric)
RETURNS TABLE(preco_minimo numeric, preco_tabela numeric, preco_liberado numeric, preco_promocao numeric,
              preco_acordo numeric, preco_minimo_tabela numeric, peso_minimo_negociado numeric)
LANGUAGE sql STABLE AS $$
  SELECT (SELECT valor_unitario FROM nexor_ven.item_pedido WHERE sequencial_item_pedido = p_sequencial_item_pedido),
         36.5, NULL::numeric, NULL::numeric, NULL::numeric, 36.5, NULL::numeric
$$;

-- The item's commission: 1.5% on table 10, 2% on any other.
DROP ROUTINE IF EXISTS nexor_ven.pkg_pedido__comissao;
CREATE OR REPLACE FUNCTION nexor_ven.pkg_pedido__comissao(p_sequencial_pedido numeric, p_sequencial_produto numeric,
                                                         p_sequencial_tabela_preco numeric)
RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT CASE WHEN p_sequencial_tabela_preco = 10 THEN 1.5 ELSE 2 END $$;

-- Every species is allowed except species 99.
DROP ROUTINE IF EXISTS nexor_fin.pkg_especie_cobranca__especie_cobranca_permitida;
CREATE OR REPLACE FUNCTION nexor_fin.pkg_especie_cobranca__especie_cobranca_permitida(
    p_id_especie_cobranca numeric, p_sequencial_condicao_pagamento numeric)
RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT CASE WHEN p_id_especie_cobranca = 99 THEN 0 ELSE 1 END $$;

-- The next day that is no Sunday.
DROP ROUTINE IF EXISTS nexor_fin.pkg_financeiro__vencimento_prorrogado;
CREATE OR REPLACE FUNCTION nexor_fin.pkg_financeiro__vencimento_prorrogado(p_codigo_empresa numeric, p_data timestamp(0))
RETURNS timestamp(0) LANGUAGE sql IMMUTABLE
AS $$ SELECT CASE WHEN extract(dow FROM p_data) = 0 THEN p_data + interval '1 day' ELSE p_data END $$;

-- The package's minimum price: 95 % of the table's price for the product; called with and
-- without the agent.
DROP ROUTINE IF EXISTS nexor_ven.pkg_tabela_preco__preco_minimo;
CREATE OR REPLACE FUNCTION nexor_ven.pkg_tabela_preco__preco_minimo(
    p_sequencial_tabela_preco numeric, p_sequencial_produto numeric, p_codigo_empresa numeric,
    p_codigo_cliente numeric, p_sequencial_condicao_pagamento numeric, p_data timestamp(0),
    p_sequencial_linha numeric, p_sequencial_regiao_venda numeric, p_codigo_representante numeric DEFAULT NULL)
RETURNS numeric LANGUAGE sql STABLE AS $$
  SELECT preco * 0.95 FROM nexor_ven.v_tabela_preco_variacao
   WHERE sequencial_tabela_preco = p_sequencial_tabela_preco AND sequencial_produto = p_sequencial_produto
   LIMIT 1
$$;

-- The order routines on the server: the order list's and detail's functions, the close's
-- validation, the store distribution, the list's dialogs (move, cancel) and the manifests' loading
-- order. Each gives the answers, rows and errors of the embedded engine's body of the same name.

-- A number as the messages write it: at most `decimals` places, trailing zeros dropped, a decimal
-- comma.
CREATE OR REPLACE FUNCTION nexor_ven.pedido_numero_texto(v numeric, decimals integer)
  RETURNS varchar LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  r numeric := round(abs(v), decimals);
  t text;
BEGIN
  IF v IS NULL THEN RETURN ''; END IF;
  t := CAST(r AS text);
  IF position('.' IN t) > 0 THEN t := rtrim(rtrim(t, '0'), '.'); END IF;
  t := replace(t, '.', ',');
  IF v < 0 AND r <> 0 THEN t := '-' || t; END IF;
  RETURN t;
END $$;

-- "INSERT INTO t (a, b, ...) SELECT <replacement or a>, ... FROM t WHERE <where>" over the
-- columns the table has: a copy of a row with a few columns replaced (names upper case).
CREATE OR REPLACE FUNCTION nexor_ven.pedido_copia_linha_sql(tabela text, nomes text[], valores text[], condicao text)
  RETURNS text LANGUAGE plpgsql STABLE AS $$
DECLARE
  esquema text := split_part(tabela, '.', 1);
  nome text := split_part(tabela, '.', 2);
  colunas text := '';
  expressoes text := '';
  coluna record;
  i integer;
  expressao text;
BEGIN
  FOR coluna IN
    SELECT column_name FROM information_schema.columns
     WHERE table_schema = esquema AND table_name = nome ORDER BY ordinal_position
  LOOP
    expressao := quote_ident(coluna.column_name);
    FOR i IN 1 .. coalesce(array_length(nomes, 1), 0) LOOP
      IF nomes[i] = upper(coluna.column_name) THEN expressao := valores[i]; END IF;
    END LOOP;
    colunas := colunas || CASE WHEN colunas = '' THEN '' ELSE ', ' END || quote_ident(coluna.column_name);
    expressoes := expressoes || CASE WHEN expressoes = '' THEN '' ELSE ', ' END || expressao;
  END LOOP;
  RETURN 'INSERT INTO ' || tabela || ' (' || colunas || ') SELECT ' || expressoes || ' FROM ' || tabela
      || ' WHERE ' || condicao;
END $$;

-- The next number of a sequence that no order (or item) holds yet: rows loaded by hand (the demo
-- company, imports) may stand ahead of the sequences.
CREATE OR REPLACE FUNCTION nexor_ven.pedido_proximo_livre(sequencia text, tabela text, chave text)
  RETURNS numeric LANGUAGE plpgsql VOLATILE AS $$
DECLARE
  n numeric;
  existe boolean;
BEGIN
  -- A company's parameters may name a sequence the database lacks: Oracle's error, not a table's.
  IF NOT EXISTS (SELECT 1 FROM pg_class WHERE oid = to_regclass(lower(sequencia)) AND relkind = 'S') THEN
    RAISE EXCEPTION 'ORA-02289: sequence does not exist';
  END IF;
  LOOP
    n := nexor_oracle.ora_nextval(sequencia);
    EXECUTE 'SELECT EXISTS (SELECT 1 FROM ' || tabela || ' WHERE ' || chave || ' = $1)' INTO existe USING n;
    IF NOT existe THEN RETURN n; END IF;
  END LOOP;
END $$;

-- The sequence a company numbers its orders by: its own where its parameters name one, else the
-- shared one.
CREATE OR REPLACE FUNCTION nexor_ven.pedido_sequencia_empresa(p_codigo_empresa numeric)
  RETURNS text LANGUAGE plpgsql STABLE AS $$
DECLARE
  s text;
BEGIN
  SELECT sq_pedido INTO s FROM nexor_ven.parametros WHERE codigo_empresa = p_codigo_empresa LIMIT 1;
  IF s IS NULL OR btrim(s) = '' THEN s := 'NEXOR_VEN.SQ_PEDIDO'; END IF;
  RETURN s;
END $$;

-- The quantity in the price table's negotiated unit: the table's factor for the product, 1 when
-- it has none.
CREATE OR REPLACE FUNCTION nexor_ven.pkg_item_preco__calcula_fator(p_sequencial_tabela_preco numeric,
    p_sequencial_produto numeric, p_quantidade numeric)
  RETURNS numeric LANGUAGE plpgsql STABLE AS $$
DECLARE
  f numeric;
BEGIN
  IF p_quantidade IS NULL THEN RETURN NULL; END IF;
  IF p_sequencial_tabela_preco IS NULL OR p_sequencial_produto IS NULL THEN RETURN p_quantidade; END IF;
  SELECT fator INTO f FROM nexor_ven.fator
   WHERE sequencial_tabela_preco = p_sequencial_tabela_preco AND sequencial_produto = p_sequencial_produto;
  RETURN p_quantidade * coalesce(f, 1);
END $$;

-- The name the company shows its customers by: the company name where the company's sales
-- parameters say "R", else the trade name.
CREATE OR REPLACE FUNCTION nexor_fin.pkg_cliente__retorna_nome_cliente(p_codigo_cliente numeric,
    p_codigo_empresa numeric)
  RETURNS varchar LANGUAGE plpgsql STABLE AS $$
DECLARE
  cliente record;
  razao boolean;
BEGIN
  IF p_codigo_cliente IS NULL THEN RETURN NULL; END IF;
  SELECT razao_social, nome_fantazia INTO cliente FROM nexor_fin.cliente WHERE codigo_cliente = p_codigo_cliente;
  IF NOT FOUND THEN RETURN NULL; END IF;
  SELECT coalesce(tipo_nome_cliente = 'R', false) INTO razao
    FROM nexor_ven.parametros WHERE codigo_empresa = p_codigo_empresa LIMIT 1;
  RETURN CASE WHEN coalesce(razao, false) THEN cliente.razao_social ELSE cliente.nome_fantazia END;
END $$;

-- A payment condition that lists charging species allows only those; one that lists none allows
-- every species.
CREATE OR REPLACE FUNCTION nexor_fin.pkg_especie_cobranca__especie_cobranca_permitida(p_id_especie_cobranca numeric,
    p_sequencial_condicao_pagamento numeric)
  RETURNS numeric LANGUAGE plpgsql STABLE AS $$
DECLARE
  total numeric;
  dela numeric;
BEGIN
  IF p_id_especie_cobranca IS NULL OR p_sequencial_condicao_pagamento IS NULL THEN RETURN 0; END IF;
  SELECT count(*), count(*) FILTER (WHERE id_especie_cobranca = p_id_especie_cobranca) INTO total, dela
    FROM nexor_fin.especie_condicao WHERE sequencial_condicao_pagamento = p_sequencial_condicao_pagamento;
  IF total = 0 THEN RETURN 1; END IF;
  RETURN CASE WHEN dela > 0 THEN 1 ELSE 0 END;
END $$;

-- The first business day from the date on: no Saturday, no Sunday, no holiday of the company or
-- of all companies (the billing's own rule, nexor_fin.dia_util). The time of day is kept.
CREATE OR REPLACE FUNCTION nexor_fin.pkg_financeiro__vencimento_prorrogado(p_codigo_empresa numeric,
    p_data timestamp(0))
  RETURNS timestamp(0) LANGUAGE plpgsql STABLE AS $$
BEGIN
  IF p_data IS NULL THEN RETURN NULL; END IF;
  RETURN nexor_fin.dia_util(p_codigo_empresa, p_data);
END $$;

-- The order's items sold below the table price with no price release that covers them on the
-- order's date.
CREATE OR REPLACE FUNCTION nexor_ven.pkg_item_pedido__aguardando_liberacao_preco(p_sequencial_pedido numeric,
    p_sequencial_tabela_preco numeric, p_codigo_empresa numeric, p_codigo_cliente numeric,
    p_sequencial_condicao_pagamento numeric, p_data_emissao timestamp(0), p_sequencial_regiao_venda numeric,
    p_codigo_representante numeric, p_id_especie_cobranca numeric, p_id_secao_comercial numeric,
    p_quantidade_prevista numeric)
  RETURNS numeric LANGUAGE plpgsql STABLE AS $$
DECLARE
  dia timestamp(0) := date_trunc('day', p_data_emissao);
  n numeric;
BEGIN
  IF p_sequencial_pedido IS NULL THEN RETURN 0; END IF;
  SELECT count(*) INTO n
    FROM nexor_ven.item_pedido it
    JOIN nexor_ven.v_tabela_preco_variacao tp ON tp.sequencial_tabela_preco = p_sequencial_tabela_preco
     AND tp.sequencial_produto = it.sequencial_produto
   WHERE it.sequencial_pedido = p_sequencial_pedido AND coalesce(it.quantidade, 0) > 0
     AND it.valor_unitario < tp.preco
     AND NOT EXISTS (SELECT 1 FROM nexor_ven.liberacao_preco l
          WHERE l.sequencial_tabela_preco = p_sequencial_tabela_preco
            AND l.sequencial_produto = it.sequencial_produto
            AND l.codigo_empresa = p_codigo_empresa AND l.codigo_cliente = p_codigo_cliente
            AND (l.codigo_representante IS NULL OR l.codigo_representante = p_codigo_representante)
            AND (l.sequencial_condicao_pagamento IS NULL
                 OR l.sequencial_condicao_pagamento = p_sequencial_condicao_pagamento)
            AND (l.sequencial_item_pedido IS NULL OR l.sequencial_item_pedido = it.sequencial_item_pedido)
            AND dia >= date_trunc('day', l.data_vencimento)
            AND dia < date_trunc('day', coalesce(l.data_vencimento_final, l.data_vencimento)) + interval '1 day'
            AND l.preco_liberado <= it.valor_unitario);
  RETURN n;
END $$;

-- The entity behind a customer or an agent counts as active only when its row says so.
CREATE OR REPLACE FUNCTION nexor_ven.pedido_entidade_ativa(tabela text, chave text, codigo numeric)
  RETURNS boolean LANGUAGE plpgsql STABLE AS $$
DECLARE
  ativa numeric;
BEGIN
  EXECUTE 'SELECT e.ativa FROM ' || tabela || ' x JOIN nexor_ven.entidade e ON e.id_entidade = x.id_entidade '
       || 'WHERE x.' || chave || ' = $1 LIMIT 1' INTO ativa USING codigo;
  RETURN coalesce(ativa, 0) <> 0;
END $$;

-- The reason the order may not be closed, or NULL. The first that holds, in the order a person
-- checking the order would go: the order itself, its items, who it is for, its terms, its
-- distribution.
CREATE OR REPLACE FUNCTION nexor_ven.pkg_pedido__validar_pedido(p_sequencial_pedido numeric)
  RETURNS varchar LANGUAGE plpgsql VOLATILE AS $$
DECLARE
  h record;
  i record;
  bloqueio varchar;
  parcelas numeric;
  soma text := '';
  n integer;
BEGIN
  IF p_sequencial_pedido IS NULL THEN RETURN 'Pedido não informado.'; END IF;
  -- The close writes the order right after: held from here, so that a cancellation another
  -- workstation commits meanwhile is read below instead of being closed over. A query only reads.
  IF current_setting('nexor.from_query', true) IS DISTINCT FROM '1' THEN
    PERFORM 1 FROM nexor_ven.pedido WHERE sequencial_pedido = p_sequencial_pedido FOR UPDATE;
  END IF;
  SELECT p.situacao, p.situacao_sintegra, p.data_emissao, p.data_entrega,
         coalesce(p.distribuicao_rede, 0) AS distribuicao_rede, p.sequencial_categoria_pedido, p.codigo_cliente,
         p.codigo_representante, p.sequencial_condicao_pagamento, e.tipo AS tipo_especie,
         c.ativa AS categoria_ativa, c.descricao AS categoria_descricao
    INTO h
    FROM nexor_ven.pedido p
    LEFT JOIN nexor_fin.especie_cobranca e ON e.id_especie_cobranca = p.id_especie_cobranca
    LEFT JOIN nexor_ven.categoria_pedido c ON c.sequencial_categoria_pedido = p.sequencial_categoria_pedido
   WHERE p.sequencial_pedido = p_sequencial_pedido;
  IF NOT FOUND THEN
    RETURN 'Pedido ' || nexor_ven.pedido_numero_texto(p_sequencial_pedido, 3) || ' não encontrado.';
  END IF;
  IF h.situacao = 'C' THEN RETURN 'Pedido cancelado não pode ser fechado.'; END IF;
  IF h.situacao = 'F' THEN RETURN 'Pedido já faturado não pode ser fechado.'; END IF;

  -- Items: the cancelled ones do not count; one cut to nothing is no fault of the order.
  IF NOT EXISTS (SELECT 1 FROM nexor_ven.item_pedido ip
                   JOIN nexor_ven.produto pr ON pr.sequencial_produto = ip.sequencial_produto
                  WHERE ip.sequencial_pedido = p_sequencial_pedido AND coalesce(ip.rotulo, ' ') <> 'CANCELADO') THEN
    RETURN 'Pedido sem itens';
  END IF;
  FOR i IN SELECT pr.codigo_produto, ip.quantidade, coalesce(ip.quantidade_corte, 0) AS corte
             FROM nexor_ven.item_pedido ip
             JOIN nexor_ven.produto pr ON pr.sequencial_produto = ip.sequencial_produto
            WHERE ip.sequencial_pedido = p_sequencial_pedido AND coalesce(ip.rotulo, ' ') <> 'CANCELADO'
            ORDER BY ip.sequencial_item_pedido LOOP
    IF i.quantidade IS NULL OR i.quantidade < 0 OR (i.quantidade = 0 AND i.corte = 0) THEN
      RETURN 'Pedido com quantidade inválida no produto ' || coalesce(i.codigo_produto, '') || '.';
    END IF;
  END LOOP;
  FOR i IN SELECT pr.codigo_produto
             FROM nexor_ven.item_pedido ip
             JOIN nexor_ven.produto pr ON pr.sequencial_produto = ip.sequencial_produto
            WHERE ip.sequencial_pedido = p_sequencial_pedido AND coalesce(ip.rotulo, ' ') <> 'CANCELADO'
              AND coalesce(ip.quantidade, 0) > 0 AND coalesce(ip.valor_unitario, 0) <= 0
            ORDER BY ip.sequencial_item_pedido LIMIT 1 LOOP
    RETURN 'Pedido com item sem preço: produto ' || coalesce(i.codigo_produto, '') || '.';
  END LOOP;

  IF h.sequencial_categoria_pedido IS NOT NULL AND coalesce(h.categoria_ativa, 0) = 0 THEN
    RETURN 'Categoria de pedido ' || nexor_ven.pedido_numero_texto(h.sequencial_categoria_pedido, 3) || ' - '
        || coalesce(h.categoria_descricao, '') || ' está desativada.';
  END IF;
  IF h.codigo_cliente IS NULL THEN RETURN 'Pedido sem cliente.'; END IF;
  IF NOT nexor_ven.pedido_entidade_ativa('nexor_fin.cliente', 'codigo_cliente', h.codigo_cliente) THEN
    RETURN 'Cliente ' || nexor_ven.pedido_numero_texto(h.codigo_cliente, 3) || ' inativo no cadastro de entidades.';
  END IF;
  IF h.codigo_representante IS NOT NULL
     AND NOT nexor_ven.pedido_entidade_ativa('nexor_fin.representante', 'codigo_representante',
                                              h.codigo_representante) THEN
    RETURN 'Agente ' || nexor_ven.pedido_numero_texto(h.codigo_representante, 3)
        || ' inativo no cadastro de entidades.';
  END IF;
  -- A card payment is the customer's own guarantee: a blocked customer may still pay that way.
  IF h.tipo_especie IS DISTINCT FROM 'CT' THEN
    SELECT tipo INTO bloqueio FROM nexor_fin.historico_bloqueio_cliente WHERE codigo_cliente = h.codigo_cliente
     ORDER BY data DESC, id_historico_bloqueio DESC LIMIT 1;
    IF bloqueio = 'B' THEN
      RETURN 'Cliente ' || nexor_ven.pedido_numero_texto(h.codigo_cliente, 3) || ' bloqueado.';
    END IF;
  END IF;
  IF h.situacao_sintegra = 'B' THEN RETURN 'Cliente com venda bloqueada na consulta Sefaz.'; END IF;
  IF h.situacao_sintegra = 'N' THEN
    RETURN 'Cliente não confirmado na consulta Sefaz: habilite o pedido antes de fechá-lo.';
  END IF;

  SELECT count(*) INTO parcelas FROM nexor_ven.parcela_condicao
   WHERE sequencial_condicao_pagamento = h.sequencial_condicao_pagamento;
  IF h.sequencial_condicao_pagamento IS NULL OR parcelas = 0 THEN
    RETURN 'Condição de pagamento sem parcelas cadastradas.';
  END IF;
  -- A closed order goes to approval and shipping, which plan by the delivery day.
  IF h.data_entrega IS NULL THEN RETURN 'Pedido sem data de entrega.'; END IF;
  IF h.data_emissao IS NOT NULL AND date_trunc('day', h.data_entrega) < date_trunc('day', h.data_emissao) THEN
    RETURN 'Data de entrega anterior à data de emissão do pedido.';
  END IF;

  -- A distributed order goes to the stores whole: what no store receives would be lost when the
  -- distribution replaces the order. The stores' quantities are in the item's own unit.
  IF h.distribuicao_rede = 1 THEN
    FOR n IN 1 .. 50 LOOP
      soma := soma || CASE WHEN n > 1 THEN ' + ' ELSE '' END || 'coalesce(pdr.quantidade_' || n || ', 0)';
    END LOOP;
    FOR i IN EXECUTE
        'SELECT pr.codigo_produto, coalesce(ip.quantidade, 0) AS quantidade, coalesce(' || soma || ', 0) AS distribuido, '
        || 'ip.tipo_unidade_medida FROM nexor_ven.item_pedido ip JOIN nexor_ven.produto pr ON '
        || 'pr.sequencial_produto = ip.sequencial_produto LEFT JOIN nexor_ven.pedido_distribuicao_rede pdr ON '
        || 'pdr.sequencial_item_pedido = ip.sequencial_item_pedido WHERE ip.sequencial_pedido = $1 AND '
        || 'coalesce(ip.rotulo, '' '') <> ''CANCELADO'' ORDER BY ip.sequencial_item_pedido'
        USING p_sequencial_pedido LOOP
      IF abs(i.distribuido - i.quantidade) > 0.0005 THEN
        RETURN 'Distribuição Rede incompleta: o produto ' || coalesce(i.codigo_produto, '') || ' tem '
            || nexor_ven.pedido_numero_texto(i.distribuido, 3)
            || CASE WHEN i.tipo_unidade_medida = 'P' THEN ' KG' ELSE ' UN' END || ' distribuído de '
            || nexor_ven.pedido_numero_texto(i.quantidade, 3)
            || CASE WHEN i.tipo_unidade_medida = 'P' THEN ' KG' ELSE ' UN' END || '.';
      END IF;
    END LOOP;
  END IF;
  RETURN NULL;
END $$;

-- One order per store of the chain over which an approved order is distributed, each with the
-- quantities the distribution gives its store; the order itself is then cancelled. The order must
-- be distributed whole: what no store receives would be lost with the cancelled order.
CREATE OR REPLACE PROCEDURE nexor_ven.pkg_pedido__gera_pedido_distribuicao_rede(p_sequencial_pedido numeric)
  LANGUAGE plpgsql AS $$
DECLARE
  cabecalho record;
  item record;
  lojas numeric[] := array_fill(NULL::numeric, ARRAY[50]);  -- the store of each slot
  itens numeric[] := '{}';                                   -- the items, in their order
  quantidades numeric[] := '{}';                             -- per item, its quantity of each slot
  k integer;
  distribuido numeric;
  q numeric;
  loja numeric;
  s integer;
  consulta text;
  sequencia text;
  copia_cabecalho text;
  copia_item text;
  novo numeric;
  usuario varchar := nexor_oracle.ora_user();
BEGIN
  IF p_sequencial_pedido IS NULL THEN RAISE EXCEPTION 'ORA-20001: Pedido não informado.'; END IF;
  -- The order is held until the end: a second workstation distributing it at once waits, then
  -- finds it cancelled.
  SELECT coalesce(distribuicao_rede, 0) AS distribuicao_rede, situacao, codigo_empresa INTO cabecalho
    FROM nexor_ven.pedido WHERE sequencial_pedido = p_sequencial_pedido FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'ORA-20001: Pedido % não encontrado.', nexor_ven.pedido_numero_texto(p_sequencial_pedido, 3);
  END IF;
  -- Only an approved order is distributed; a waiting one is when it is approved.
  IF cabecalho.distribuicao_rede <> 1 OR cabecalho.situacao IS DISTINCT FROM 'A' THEN RETURN; END IF;

  -- The items with their stores and quantities as two arrays by slot.
  consulta := 'SELECT ip.sequencial_item_pedido, pr.codigo_produto, coalesce(ip.quantidade, 0) AS quantidade, '
    || 'ARRAY[' || (SELECT string_agg('pdr.codigo_cliente_' || n, ', ' ORDER BY n) FROM generate_series(1, 50) n)
    || ']::numeric[] AS lojas, '
    || 'ARRAY[' || (SELECT string_agg('pdr.quantidade_' || n, ', ' ORDER BY n) FROM generate_series(1, 50) n)
    || ']::numeric[] AS quantidades '
    || 'FROM nexor_ven.item_pedido ip JOIN nexor_ven.produto pr ON pr.sequencial_produto = ip.sequencial_produto '
    || 'LEFT JOIN nexor_ven.pedido_distribuicao_rede pdr ON pdr.sequencial_item_pedido = ip.sequencial_item_pedido '
    || 'WHERE ip.sequencial_pedido = $1 ORDER BY ip.sequencial_item_pedido';

  FOR item IN EXECUTE consulta USING p_sequencial_pedido LOOP
    distribuido := 0;
    FOR s IN 1 .. 50 LOOP
      q := coalesce(item.quantidades[s], 0);
      IF q < 0 THEN
        RAISE EXCEPTION 'ORA-20001: Distribuição Rede: quantidade negativa no produto %.', item.codigo_produto;
      END IF;
      CONTINUE WHEN q = 0;
      loja := item.lojas[s];
      IF loja IS NULL THEN
        RAISE EXCEPTION 'ORA-20001: Distribuição Rede: o produto % tem quantidade numa coluna sem loja.',
          item.codigo_produto;
      END IF;
      IF lojas[s] IS NULL THEN
        lojas[s] := loja;
      ELSIF lojas[s] <> loja THEN
        RAISE EXCEPTION 'ORA-20001: Distribuição Rede: as lojas dos itens do pedido não coincidem.';
      END IF;
      distribuido := distribuido + q;
    END LOOP;
    IF abs(distribuido - item.quantidade) > 0.0005 THEN
      RAISE EXCEPTION 'ORA-20001: Distribuição Rede: o produto % tem % distribuído de %.', item.codigo_produto,
        nexor_ven.pedido_numero_texto(distribuido, 3), nexor_ven.pedido_numero_texto(item.quantidade, 3);
    END IF;
    itens := itens || item.sequencial_item_pedido;
    quantidades := quantidades || ARRAY[item.quantidades];
  END LOOP;
  IF NOT EXISTS (SELECT 1 FROM unnest(lojas) l WHERE l IS NOT NULL) THEN RETURN; END IF;

  sequencia := nexor_ven.pedido_sequencia_empresa(cabecalho.codigo_empresa);
  -- $1 new order, $2 its number, $3 the store, $4 the origin, $5 the user.
  copia_cabecalho := nexor_ven.pedido_copia_linha_sql('nexor_ven.pedido',
    ARRAY['SEQUENCIAL_PEDIDO', 'NUMERO_PEDIDO', 'CODIGO_CLIENTE', 'SEQUENCIAL_PEDIDO_ORIGEM',
          'SEQUENCIAL_REGIAO_VENDA', 'DISTRIBUICAO_REDE', 'SEQUENCIAL_LOCAL_ENTREGA', 'SEQUENCIAL_ROMANEIO',
          'ORDEM_CARREGAMENTO', 'ID_LINK', 'URL_LINK', 'ORDER_NUMBER_LINK', 'CARTAO_SITUACAO', 'USUARIO_CRIACAO',
          'DATA_CRIACAO'],
    ARRAY['$1', '$2', '$3', '$4',
          'coalesce((SELECT cl.sequencial_regiao_venda FROM nexor_fin.cliente cl WHERE cl.codigo_cliente = $3), '
            || 'sequencial_regiao_venda)',
          '0', 'NULL', 'NULL', 'NULL', 'NULL', 'NULL', 'NULL', 'NULL', '$5', 'nexor_oracle.ora_sysdate()'],
    'sequencial_pedido = $4');
  -- $1 new item, $2 new order, $3 the store's quantity, $4 the item copied.
  copia_item := nexor_ven.pedido_copia_linha_sql('nexor_ven.item_pedido',
    ARRAY['SEQUENCIAL_ITEM_PEDIDO', 'SEQUENCIAL_PEDIDO', 'QUANTIDADE', 'QUANTIDADE_ORIGINAL',
          'QUANTIDADE_FATURAMENTO'],
    ARRAY['$1', '$2', '$3', '$3',
          'CASE WHEN coalesce(quantidade, 0) = 0 THEN quantidade_faturamento '
            || 'ELSE quantidade_faturamento * $3 / quantidade END'],
    'sequencial_item_pedido = $4');
  FOR s IN 1 .. 50 LOOP
    CONTINUE WHEN lojas[s] IS NULL;
    novo := nexor_ven.pedido_proximo_livre(sequencia, 'nexor_ven.pedido', 'sequencial_pedido');
    EXECUTE copia_cabecalho USING novo, CAST(nexor_ven.pedido_numero_texto(novo, 3) AS varchar), lojas[s],
      p_sequencial_pedido, usuario;
    FOR k IN 1 .. coalesce(cardinality(itens), 0) LOOP
      q := coalesce(quantidades[k][s], 0);
      CONTINUE WHEN q = 0;
      EXECUTE copia_item USING
        nexor_ven.pedido_proximo_livre('NEXOR_VEN.SQ_ITEM_PEDIDO', 'nexor_ven.item_pedido', 'sequencial_item_pedido'),
        novo, q, itens[k];
    END LOOP;
  END LOOP;
  UPDATE nexor_ven.pedido
     SET situacao = 'C', data_cancelamento = nexor_oracle.ora_sysdate(), usuario_cancelamento = usuario,
         sequencial_motivo_cancelamento = (SELECT min(sequencial_motivo_cancelamento)
                                             FROM nexor_ven.motivo_cancelamento)
   WHERE sequencial_pedido = p_sequencial_pedido;
END $$;

-- Removes the orders made from an order's distribution, with their items. One that has gone on
-- (on a load manifest, invoiced) cannot be taken back.
CREATE OR REPLACE PROCEDURE nexor_ven.pkg_pedido__desfaz_pedido_distrib_rede(p_sequencial_pedido numeric)
  LANGUAGE plpgsql AS $$
DECLARE
  adiante varchar;
BEGIN
  IF p_sequencial_pedido IS NULL THEN RAISE EXCEPTION 'ORA-20001: Pedido não informado.'; END IF;
  -- The stores' orders are held while they are checked, so none goes onto a manifest unseen.
  PERFORM 1 FROM nexor_ven.pedido WHERE sequencial_pedido_origem = p_sequencial_pedido
    ORDER BY sequencial_pedido FOR UPDATE;
  SELECT numero_pedido INTO adiante FROM nexor_ven.pedido
   WHERE sequencial_pedido_origem = p_sequencial_pedido AND (sequencial_romaneio IS NOT NULL OR situacao = 'F')
   ORDER BY sequencial_pedido LIMIT 1;
  IF FOUND THEN
    RAISE EXCEPTION 'ORA-20001: O pedido % gerado pela Distribuição Rede já está em romaneio ou faturado e não pode ser desfeito.',
      adiante;
  END IF;
  DELETE FROM nexor_ven.item_pedido WHERE sequencial_pedido IN
    (SELECT sequencial_pedido FROM nexor_ven.pedido WHERE sequencial_pedido_origem = p_sequencial_pedido);
  DELETE FROM nexor_ven.pedido WHERE sequencial_pedido_origem = p_sequencial_pedido;
END $$;

-- The order moves to another company: a copy under the destination's numbering, with its items,
-- and the order itself cancelled.
CREATE OR REPLACE PROCEDURE nexor_ven.pkg_pedido__mover_pedido_empresa(p_sequencial_pedido_origem numeric,
    p_codigo_empresa_destino numeric)
  LANGUAGE plpgsql AS $$
DECLARE
  pedido record;
  destino numeric := coalesce(p_codigo_empresa_destino, 0);
  novo numeric;
  copia_item text;
  item record;
  texto varchar;
BEGIN
  IF p_sequencial_pedido_origem IS NULL THEN RAISE EXCEPTION 'ORA-20001: Pedido não informado.'; END IF;
  texto := nexor_ven.pedido_numero_texto(p_sequencial_pedido_origem, 0);
  -- Held until the end: a second workstation moving or cancelling it at once waits, then finds it
  -- cancelled, and the order is never copied twice.
  SELECT codigo_empresa, situacao, sequencial_romaneio INTO pedido
    FROM nexor_ven.pedido WHERE sequencial_pedido = p_sequencial_pedido_origem FOR UPDATE;
  IF NOT FOUND THEN RAISE EXCEPTION 'ORA-20001: Pedido % não encontrado.', texto; END IF;
  IF pedido.situacao = 'C' THEN RAISE EXCEPTION 'ORA-20001: Pedido % já está cancelado.', texto; END IF;
  IF pedido.sequencial_romaneio IS NOT NULL THEN
    RAISE EXCEPTION 'ORA-20001: Pedido % está vinculado a um romaneio.', texto;
  END IF;
  IF destino = 0 THEN RAISE EXCEPTION 'ORA-20001: Empresa destino não informada.'; END IF;
  IF pedido.codigo_empresa = destino THEN
    RAISE EXCEPTION 'ORA-20001: A empresa destino é a empresa do pedido.';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM nexor_fis.empresa WHERE codigo_empresa = destino) THEN
    RAISE EXCEPTION 'ORA-20001: Empresa % não cadastrada.', nexor_ven.pedido_numero_texto(destino, 0);
  END IF;

  novo := nexor_ven.pedido_proximo_livre(nexor_ven.pedido_sequencia_empresa(destino), 'nexor_ven.pedido',
                                         'sequencial_pedido');
  EXECUTE nexor_ven.pedido_copia_linha_sql('nexor_ven.pedido', ARRAY['SEQUENCIAL_PEDIDO', 'NUMERO_PEDIDO',
      'CODIGO_EMPRESA'], ARRAY['$2', '$3', '$4'], 'sequencial_pedido = $1')
    USING p_sequencial_pedido_origem, novo, CAST(nexor_ven.pedido_numero_texto(novo, 0) AS varchar), destino;
  copia_item := nexor_ven.pedido_copia_linha_sql('nexor_ven.item_pedido',
    ARRAY['SEQUENCIAL_ITEM_PEDIDO', 'SEQUENCIAL_PEDIDO'], ARRAY['$1', '$2'], 'sequencial_item_pedido = $3');
  FOR item IN SELECT sequencial_item_pedido FROM nexor_ven.item_pedido
               WHERE sequencial_pedido = p_sequencial_pedido_origem ORDER BY 1 LOOP
    EXECUTE copia_item USING
      nexor_ven.pedido_proximo_livre('NEXOR_VEN.SQ_ITEM_PEDIDO', 'nexor_ven.item_pedido', 'sequencial_item_pedido'),
      novo, item.sequencial_item_pedido;
  END LOOP;
  UPDATE nexor_ven.pedido SET situacao = 'C', data_cancelamento = nexor_oracle.ora_sysdate()
   WHERE sequencial_pedido = p_sequencial_pedido_origem;
END $$;

-- Cancels an order that has no invoice standing, with the date and reason the user gave.
CREATE OR REPLACE PROCEDURE nexor_ven.pkg_pedido__cancelar(p_sequencial_pedido numeric, p_data timestamp(0),
    p_sequencial_motivo numeric)
  LANGUAGE plpgsql AS $$
DECLARE
  situacao_atual varchar;
  texto varchar;
BEGIN
  IF p_sequencial_pedido IS NULL THEN RAISE EXCEPTION 'ORA-20001: Pedido não informado.'; END IF;
  texto := nexor_ven.pedido_numero_texto(p_sequencial_pedido, 0);
  -- Held until the end, so a second cancellation at once does not overwrite this one's date and
  -- reason.
  SELECT situacao INTO situacao_atual FROM nexor_ven.pedido WHERE sequencial_pedido = p_sequencial_pedido
    FOR UPDATE;
  IF NOT FOUND THEN RAISE EXCEPTION 'ORA-20001: Pedido % não encontrado.', texto; END IF;
  IF situacao_atual = 'C' THEN RAISE EXCEPTION 'ORA-20001: Pedido % já está cancelado.', texto; END IF;
  IF EXISTS (SELECT 1 FROM nexor_mat.nota_saida
              WHERE sequencial_pedido = p_sequencial_pedido AND coalesce(situacao, ' ') <> 'C') THEN
    RAISE EXCEPTION 'ORA-20001: Pedido % possui nota fiscal não cancelada.', texto;
  END IF;
  UPDATE nexor_ven.pedido
     SET situacao = 'C', data_cancelamento = p_data, usuario_cancelamento = nexor_oracle.ora_user(),
         sequencial_motivo_cancelamento = p_sequencial_motivo
   WHERE sequencial_pedido = p_sequencial_pedido;
END $$;

-- The weight of an order's items: weighed items by their quantity, the others by the product's
-- gross weight (else its net weight).
CREATE OR REPLACE FUNCTION nexor_ven.calcula_peso_itens_pedido(p_sequencial_pedido numeric)
  RETURNS numeric LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN p_sequencial_pedido IS NOT NULL THEN coalesce((
    SELECT sum(coalesce(CASE WHEN it.tipo_unidade_medida = 'P' THEN it.quantidade
                             ELSE it.quantidade * coalesce(pr.peso_bruto, pr.peso_liquido) END, 0))
      FROM nexor_ven.item_pedido it JOIN nexor_ven.produto pr ON pr.sequencial_produto = it.sequencial_produto
     WHERE it.sequencial_pedido = p_sequencial_pedido), 0) END
$$;

-- Moves an order one place in its manifest's loading order (-1 earlier, +1 later). Two orders
-- sharing a place cannot change places by their numbers, so such a manifest is first numbered
-- 1..n in its loading order.
CREATE OR REPLACE PROCEDURE nexor_ven.pedido_move_ordem_carregamento(p_sequencial_romaneio numeric,
    p_sequencial_pedido numeric, sentido integer)
  LANGUAGE plpgsql AS $$
DECLARE
  pedidos numeric[];
  ordens numeric[];
  i integer;
  j integer;
  k integer;
  distintas boolean := true;
BEGIN
  IF p_sequencial_romaneio IS NULL OR p_sequencial_pedido IS NULL THEN
    RAISE EXCEPTION 'ORA-20001: Romaneio e pedido devem ser informados.';
  END IF;
  -- The manifest's orders are held while their places are read and swapped: two workstations
  -- moving orders of one manifest at once would otherwise leave two orders on one place.
  PERFORM 1 FROM nexor_ven.pedido WHERE sequencial_romaneio = p_sequencial_romaneio
    ORDER BY sequencial_pedido FOR UPDATE;
  SELECT array_agg(sequencial_pedido ORDER BY CASE WHEN coalesce(ordem_carregamento, 0) = 0 THEN 9999
                                                   ELSE ordem_carregamento END, sequencial_pedido),
         array_agg(coalesce(ordem_carregamento, 0) ORDER BY CASE WHEN coalesce(ordem_carregamento, 0) = 0 THEN 9999
                                                                 ELSE ordem_carregamento END, sequencial_pedido)
    INTO pedidos, ordens
    FROM nexor_ven.pedido WHERE sequencial_romaneio = p_sequencial_romaneio;
  i := array_position(pedidos, p_sequencial_pedido);
  IF i IS NULL THEN RAISE EXCEPTION 'ORA-20001: O pedido não pertence ao romaneio.'; END IF;
  IF (sentido < 0 AND i = 1) OR (sentido > 0 AND i = cardinality(pedidos)) THEN RETURN; END IF;
  j := i + sentido;
  FOR k IN 1 .. cardinality(pedidos) LOOP
    distintas := distintas AND ordens[k] > 0 AND (k = 1 OR ordens[k] <> ordens[k - 1]);
  END LOOP;
  IF NOT distintas THEN
    FOR k IN 1 .. cardinality(pedidos) LOOP
      ordens[k] := k;
      UPDATE nexor_ven.pedido SET ordem_carregamento = k WHERE sequencial_pedido = pedidos[k];
    END LOOP;
  END IF;
  UPDATE nexor_ven.pedido SET ordem_carregamento = ordens[j] WHERE sequencial_pedido = pedidos[i];
  UPDATE nexor_ven.pedido SET ordem_carregamento = ordens[i] WHERE sequencial_pedido = pedidos[j];
END $$;

CREATE OR REPLACE PROCEDURE nexor_ven.pkg_pedido__adianta_ordem_carregamento(p_sequencial_romaneio numeric,
    p_sequencial_pedido numeric)
  LANGUAGE plpgsql AS $$
BEGIN
  CALL nexor_ven.pedido_move_ordem_carregamento(p_sequencial_romaneio, p_sequencial_pedido, -1);
END $$;

CREATE OR REPLACE PROCEDURE nexor_ven.pkg_pedido__retarda_ordem_carregamento(p_sequencial_romaneio numeric,
    p_sequencial_pedido numeric)
  LANGUAGE plpgsql AS $$
BEGIN
  CALL nexor_ven.pedido_move_ordem_carregamento(p_sequencial_romaneio, p_sequencial_pedido, +1);
END $$;

-- The stock routines on the server: the balances of a material, the item and quota functions and
-- the stock job, with the answers of the embedded engine's bodies.
--
-- The balance functions are single-query SQL functions, STABLE and not STRICT, so that the server
-- inlines them into the query that calls them. A material asked as a value reaches the balance
-- rows' indexes; the stock screen's query, which asks for every product's material, reads the
-- balances and the reservations once and joins them to its products, as the embedded engine does.

-- The balances per material, product and company: the latest balance of each warehouse up to the
-- day (the day's own at any hour), the stock held there and the reservations of the open orders
-- delivering up to the limit day. NULL or 0 warehouse = every warehouse; else a balance counts in
-- its own warehouse and an order's reservation in the one it ships from (its material's when that
-- is its company's, else its company's default or lowest-numbered one). NULL day = today; NULL
-- limit = the day. Rows in no order: the callers choose their material and company.
CREATE OR REPLACE FUNCTION nexor_mat.saldo_estoque_materiais(
  p_codigo_almoxarifado numeric, p_data timestamp(0), p_data_limite timestamp(0))
RETURNS TABLE(codigo_material numeric, sequencial_produto numeric, codigo_empresa numeric,
              quantidade_estoque numeric, peso_estoque numeric, quantidade_reservada numeric, peso_reservado numeric,
              quantidade_dia numeric, peso_dia numeric, quantidade_bloqueada numeric, peso_bloqueado numeric,
              quantidade_producao numeric, peso_producao numeric)
LANGUAGE sql STABLE AS $$
  WITH filtro AS NOT MATERIALIZED (
    SELECT coalesce(trunc(p_codigo_almoxarifado), 0) AS almoxarifado,
           coalesce(date_trunc('day', p_data), date_trunc('day', nexor_oracle.ora_sysdate())) + interval '1 day' AS fim,
           coalesce(date_trunc('day', p_data_limite), date_trunc('day', p_data),
                    date_trunc('day', nexor_oracle.ora_sysdate())) + interval '1 day' AS limite_fim
  ), linhas AS (
    SELECT l.codigo_material, l.sequencial_produto, l.codigo_empresa, coalesce(l.quantidade_estoque, 0) AS qe,
           coalesce(l.peso_estoque, 0) AS pe, coalesce(l.quantidade_reservada, 0) AS qr,
           coalesce(l.peso_reservado, 0) AS pr, coalesce(l.quantidade_dia, 0) AS qd, coalesce(l.peso_dia, 0) AS pd,
           coalesce(l.quantidade_bloqueada, 0) AS qb, coalesce(l.peso_bloqueado, 0) AS pb,
           coalesce(l.quantidade_producao, 0) AS qp, coalesce(l.peso_producao, 0) AS pp
      FROM (SELECT DISTINCT ON (s.codigo_material, s.sequencial_produto, s.codigo_empresa, s.codigo_almoxarifado) s.*
              FROM nexor_mat.saldo s CROSS JOIN filtro f
             WHERE s.data < f.fim AND (f.almoxarifado = 0 OR s.codigo_almoxarifado = f.almoxarifado)
             ORDER BY s.codigo_material, s.sequencial_produto, s.codigo_empresa, s.codigo_almoxarifado,
                      s.data DESC) l
    UNION ALL
    SELECT pr.codigo_material, e.sequencial_produto_principal, p.codigo_empresa, 0, 0,
           coalesce(e.quantidade_reservada, 0), coalesce(e.quantidade_reservada_peso, 0), 0, 0, 0, 0, 0, 0
      FROM filtro f
      CROSS JOIN nexor_ven.produto pr
      JOIN nexor_mat.material m ON m.codigo_material = pr.codigo_material
      JOIN nexor_ven.estoque_reservado e ON e.sequencial_produto_principal = pr.sequencial_produto
      JOIN nexor_ven.pedido p ON p.sequencial_pedido = e.sequencial_pedido
     WHERE p.situacao IN ('E', 'A') AND coalesce(p.data_entrega, p.data_emissao) < f.limite_fim
       AND (f.almoxarifado = 0 OR f.almoxarifado = CASE
             WHEN (SELECT ma.codigo_empresa FROM nexor_mat.almoxarifado ma
                    WHERE ma.codigo_almoxarifado = m.codigo_almoxarifado) = p.codigo_empresa
             THEN m.codigo_almoxarifado
             ELSE coalesce((SELECT pa.almoxarifado_padrao FROM nexor_ven.parametros pa
                             WHERE pa.codigo_empresa = p.codigo_empresa),
                           (SELECT min(a.codigo_almoxarifado) FROM nexor_mat.almoxarifado a
                             WHERE a.codigo_empresa = p.codigo_empresa)) END)
  )
  SELECT codigo_material, sequencial_produto, codigo_empresa, sum(qe), sum(pe), sum(qr), sum(pr), sum(qd), sum(pd),
         sum(qb), sum(pb), sum(qp), sum(pp)
    FROM linhas
   GROUP BY codigo_material, sequencial_produto, codigo_empresa
$$;

-- What a company can still sell of each product of the material by the shipment date, the day's
-- production included. Called per row of a few (an item, the cuts), it reads that material alone.
CREATE OR REPLACE FUNCTION nexor_mat.pkg_saldo_estoque__ppl_saldo_disponivel(
  p_codigo_empresa numeric, p_codigo_almoxarifado numeric, p_codigo_material numeric, p_data timestamp(0),
  p_data_embarque timestamp(0) DEFAULT NULL)
RETURNS TABLE(sequencial_produto numeric, qtde_disponivel_producao numeric, peso_disponivel_producao numeric)
LANGUAGE sql STABLE AS $$
  SELECT s.sequencial_produto, s.quantidade_estoque + s.quantidade_producao - s.quantidade_reservada - s.quantidade_bloqueada,
         s.peso_estoque + s.peso_producao - s.peso_reservado - s.peso_bloqueado
    FROM nexor_mat.saldo_estoque_materiais(p_codigo_almoxarifado, p_data, p_data_embarque) s
   WHERE s.codigo_material = trunc(p_codigo_material) AND s.codigo_empresa = trunc(p_codigo_empresa)
   ORDER BY s.sequencial_produto
$$;

-- The same figure summed over every company that keeps the material in the warehouse.
CREATE OR REPLACE FUNCTION nexor_mat.pkg_saldo_estoque__ppl_saldo_comercial_disponivel(
  p_codigo_almoxarifado numeric, p_codigo_material numeric, p_data timestamp(0), p_data_embarque timestamp(0))
RETURNS TABLE(sequencial_produto numeric, quantidade_disponivel numeric, peso_disponivel numeric)
LANGUAGE sql STABLE AS $$
  SELECT s.sequencial_produto,
         sum(s.quantidade_estoque) + sum(s.quantidade_producao) - sum(s.quantidade_reservada) - sum(s.quantidade_bloqueada),
         sum(s.peso_estoque) + sum(s.peso_producao) - sum(s.peso_reservado) - sum(s.peso_bloqueado)
    FROM nexor_mat.saldo_estoque_materiais(p_codigo_almoxarifado, p_data, p_data_embarque) s
   WHERE s.codigo_material = trunc(p_codigo_material)
   GROUP BY s.sequencial_produto
   ORDER BY s.sequencial_produto
$$;

-- Every figure of the stock screen per product and company, over all warehouses. No ORDER BY, no
-- grouping: the server pulls it up into the screen's query, which then reads every material once.
CREATE OR REPLACE FUNCTION nexor_mat.pkg_saldo_estoque__ppl_saldo_disponivel_vendas(
  p_codigo_material numeric, p_data timestamp(0), p_data_entrega timestamp(0))
RETURNS TABLE(sequencial_produto numeric, codigo_empresa numeric, peso_estoque numeric, quantidade_estoque numeric,
              peso_reservado_produto numeric, quantidade_reservada_produto numeric, peso_dia numeric,
              quantidade_dia numeric, peso_disponivel numeric, quantidade_disponivel numeric,
              quantidade_bloqueada numeric, peso_bloqueado numeric, peso_disponivel_producao numeric,
              qtde_disponivel_producao numeric)
LANGUAGE sql STABLE AS $$
  SELECT s.sequencial_produto, s.codigo_empresa, s.peso_estoque, s.quantidade_estoque, s.peso_reservado,
         s.quantidade_reservada, s.peso_dia, s.quantidade_dia,
         s.peso_estoque - s.peso_dia - s.peso_reservado - s.peso_bloqueado,
         s.quantidade_estoque - s.quantidade_dia - s.quantidade_reservada - s.quantidade_bloqueada,
         s.quantidade_bloqueada, s.peso_bloqueado,
         s.peso_estoque + s.peso_producao - s.peso_reservado - s.peso_bloqueado,
         s.quantidade_estoque + s.quantidade_producao - s.quantidade_reservada - s.quantidade_bloqueada
    FROM nexor_mat.saldo_estoque_materiais(0, p_data, p_data_entrega) s
   WHERE s.codigo_material = trunc(p_codigo_material)
$$;

-- The average weight of one box of a product in a company: stock weight over boxes of the latest
-- balance of each warehouse up to the day (one warehouse, or all for NULL/0), else that of the open
-- orders' reservations; NULL when neither has boxes.
CREATE OR REPLACE FUNCTION nexor_ven.pkg_item_pedido__peso_medio(
  p_sequencial_produto numeric, p_codigo_empresa numeric, p_data timestamp(0), p_codigo_almoxarifado numeric)
RETURNS numeric LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_produto numeric := trunc(p_sequencial_produto);
  v_empresa numeric := trunc(p_codigo_empresa);
  v_almoxarifado numeric := coalesce(trunc(p_codigo_almoxarifado), 0);
  v_fim timestamp := coalesce(date_trunc('day', p_data), date_trunc('day', nexor_oracle.ora_sysdate()))
                     + interval '1 day';
  v_caixas numeric;
  v_peso numeric;
BEGIN
  IF v_produto IS NULL OR v_empresa IS NULL THEN
    RETURN NULL;
  END IF;
  SELECT coalesce(sum(coalesce(l.quantidade_estoque, 0)), 0), coalesce(sum(coalesce(l.peso_estoque, 0)), 0)
    INTO v_caixas, v_peso
    FROM (SELECT s.quantidade_estoque, s.peso_estoque,
                 rank() OVER (PARTITION BY s.codigo_almoxarifado ORDER BY s.data DESC) AS ordem
            FROM nexor_mat.saldo s
           WHERE s.sequencial_produto = v_produto AND s.codigo_empresa = v_empresa AND s.data < v_fim
             AND (v_almoxarifado = 0 OR s.codigo_almoxarifado = v_almoxarifado)) l
   WHERE l.ordem = 1;
  IF v_caixas > 0 THEN
    RETURN round(v_peso / v_caixas, 3);
  END IF;
  SELECT sum(coalesce(e.quantidade_reservada, 0)), sum(coalesce(e.quantidade_reservada_peso, 0))
    INTO v_caixas, v_peso
    FROM nexor_ven.estoque_reservado e
    JOIN nexor_ven.pedido p ON p.sequencial_pedido = e.sequencial_pedido
   WHERE e.sequencial_produto_principal = v_produto AND p.situacao IN ('E', 'A') AND p.codigo_empresa = v_empresa;
  IF v_caixas > 0 THEN
    RETURN round(v_peso / v_caixas, 3);
  END IF;
  RETURN NULL;
END
$$;

-- What an item has shipped in its batches: boxes ('U') or kg ('P'); 0 before any batch.
CREATE OR REPLACE FUNCTION nexor_ven.pkg_item_pedido__volumetotalexpedido(
  p_sequencial_item_pedido numeric, p_tipo varchar)
RETURNS numeric LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_total numeric;
BEGIN
  IF p_tipo = 'U' THEN
    SELECT coalesce(sum(l.quantidade), 0) INTO v_total
      FROM nexor_ven.item_pedido_lote l WHERE l.sequencial_item_pedido = p_sequencial_item_pedido;
  ELSIF p_tipo = 'P' THEN
    SELECT coalesce(sum(l.peso), 0) INTO v_total
      FROM nexor_ven.item_pedido_lote l WHERE l.sequencial_item_pedido = p_sequencial_item_pedido;
  ELSE
    RAISE EXCEPTION 'ORA-20001: Tipo de volume inválido: ''%''. Use ''U'' (volumes) ou ''P'' (peso).',
      coalesce(p_tipo, '');
  END IF;
  RETURN round(v_total, 3);
END
$$;

-- The boxes of the product the company may still sell on the day. The company's segmentation
-- decides whose share counts: 'R' the region's own (its initial and reallocated quantity less what
-- it sold; the whole quota when no region is given), 'S' the quota less the regions' sales for a
-- sector the quota is open to, anything else the product's quota less its sales (and, outside a
-- campaign, less the campaigns' share). Negative when oversold; 0 without a quota row.
CREATE OR REPLACE FUNCTION nexor_ven.pkg_disponibilidade_produto__estoque_disponivel_cota(
  p_codigo_empresa numeric, p_sequencial_produto numeric, p_sequencial_regiao_venda numeric,
  p_sequencial_setor_venda numeric, p_data timestamp(0), p_id_campanha_fifo numeric)
RETURNS numeric LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_regiao numeric := coalesce(p_sequencial_regiao_venda, 0);
  v_setor numeric := coalesce(p_sequencial_setor_venda, 0);
  v_dia timestamp := coalesce(date_trunc('day', p_data), date_trunc('day', nexor_oracle.ora_sysdate()));
  v_campanha numeric := coalesce(p_id_campanha_fifo, 0);
  v_cota record;
  v_segmentacao text;
  v_setores numeric;
  v_do_setor numeric;
  v_regioes numeric;
  v_vendido_regioes numeric;
  v_reserva_campanhas numeric;
  v_disponivel numeric;
BEGIN
  IF p_codigo_empresa IS NULL OR p_sequencial_produto IS NULL THEN
    RETURN 0;
  END IF;
  SELECT dp.id_disponibilidade_produto AS id, coalesce(dp.quantidade, 0) AS quantidade,
         coalesce(dp.quantidade_campanha, 0) AS campanha, coalesce(dp.quantidade_venda, 0) AS vendida
    INTO v_cota
    FROM nexor_ven.disponibilidade_venda dv
    JOIN nexor_ven.disponibilidade_produto dp ON dp.id_disponibilidade_venda = dv.id_disponibilidade_venda
   WHERE dv.codigo_empresa = p_codigo_empresa AND dp.sequencial_produto = p_sequencial_produto
     AND dv.data >= v_dia AND dv.data < v_dia + interval '1 day' AND coalesce(dv.id_campanha_fifo, 0) = v_campanha
   ORDER BY dp.id_disponibilidade_produto
   LIMIT 1;
  IF NOT FOUND THEN
    RETURN 0;
  END IF;
  SELECT pa.cota_estoque_segmentar INTO v_segmentacao
    FROM nexor_ven.parametros pa WHERE pa.codigo_empresa = p_codigo_empresa;
  v_segmentacao := coalesce(v_segmentacao, '');

  IF v_segmentacao = 'R' AND v_regiao <> 0 THEN
    SELECT coalesce(r.quantidade_inicial, 0) + coalesce(r.quantidade_remanejada, 0) - coalesce(r.vendido, 0)
      INTO v_disponivel
      FROM nexor_ven.disponibilidade_regiao r
     WHERE r.id_disponibilidade_produto = v_cota.id AND r.sequencial_regiao_venda = v_regiao;
    v_disponivel := coalesce(v_disponivel, 0);
  ELSIF v_segmentacao IN ('R', 'S') THEN
    IF v_segmentacao = 'S' THEN
      SELECT count(*), coalesce(sum(CASE WHEN s.sequencial_setor_venda = v_setor THEN 1 ELSE 0 END), 0)
        INTO v_setores, v_do_setor
        FROM nexor_ven.disponibilidade_setor s WHERE s.id_disponibilidade_produto = v_cota.id;
      -- A quota split by sector is open only to its sectors.
      IF v_setores > 0 AND v_do_setor = 0 THEN
        RETURN 0;
      END IF;
    END IF;
    SELECT count(*), coalesce(sum(r.vendido), 0) INTO v_regioes, v_vendido_regioes
      FROM nexor_ven.disponibilidade_regiao r WHERE r.id_disponibilidade_produto = v_cota.id;
    v_disponivel := v_cota.quantidade - CASE WHEN v_regioes = 0 THEN v_cota.vendida ELSE v_vendido_regioes END;
  ELSE
    v_disponivel := v_cota.quantidade - v_cota.vendida;
    IF v_campanha = 0 THEN
      SELECT coalesce(sum(i.quantidade_disponivel), 0) INTO v_reserva_campanhas
        FROM nexor_ven.campanha_fifo f
        JOIN nexor_ven.campanha_fifo_item i ON i.id_campanha_fifo = f.id_campanha_fifo
        JOIN nexor_ven.parametros pa ON pa.codigo_empresa = f.codigo_empresa
       WHERE f.codigo_empresa = p_codigo_empresa AND i.sequencial_produto = p_sequencial_produto
         AND coalesce(pa.fifo_descontar_qtd_reservada, 0) = 1
         AND v_dia BETWEEN f.data_vigencia_inicial AND f.data_vigencia_final;
      v_disponivel := v_disponivel - v_cota.campanha - v_reserva_campanhas;
    END IF;
  END IF;
  RETURN round(v_disponivel, 3);
END
$$;

-- The gross weight of a quantity of the product, its boxes times the product's gross weight; the
-- net weight given when the product has none.
CREATE OR REPLACE FUNCTION nexor_ven.peso_bruto_produto(
  p_sequencial_produto numeric, p_peso numeric, p_quantidade_bruta numeric, p_quantidade numeric)
RETURNS numeric LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_peso_bruto numeric;
BEGIN
  IF p_sequencial_produto IS NOT NULL AND p_quantidade > 0 THEN
    SELECT pr.peso_bruto INTO v_peso_bruto
      FROM nexor_ven.produto pr WHERE pr.sequencial_produto = p_sequencial_produto;
    IF v_peso_bruto > 0 THEN
      RETURN round(p_quantidade * v_peso_bruto, 3);
    END IF;
  END IF;
  RETURN p_peso;
END
$$;

-- The stock job: writes today's balance of every warehouse, material and product from the boxes in
-- stock (a box lies in the warehouse of its address, the warehouse belongs to a company), zero for
-- what had a balance before and has no box left. The day's row keeps its held and planned stock.
CREATE OR REPLACE PROCEDURE nexor_pcp.pkg_conta_corrente_lote__atualiza_estoque_automatico()
LANGUAGE plpgsql AS $$
DECLARE
  v_dia timestamp := date_trunc('day', nexor_oracle.ora_sysdate());
  v_fim timestamp := date_trunc('day', nexor_oracle.ora_sysdate()) + interval '1 day';
BEGIN
  WITH caixas AS (
    SELECT a.codigo_empresa, a.codigo_almoxarifado, pr.codigo_material, l.sequencial_produto,
           count(*) AS qe, sum(coalesce(l.quantidade, 0)) AS pe,
           sum(CASE WHEN l.data_producao >= v_dia AND l.data_producao < v_fim THEN 1 ELSE 0 END) AS qd,
           sum(CASE WHEN l.data_producao >= v_dia AND l.data_producao < v_fim THEN coalesce(l.quantidade, 0)
                    ELSE 0 END) AS pd,
           sum(CASE WHEN coalesce(c.nao_disponivel_venda, 0) = 1 THEN 1 ELSE 0 END) AS qb,
           sum(CASE WHEN coalesce(c.nao_disponivel_venda, 0) = 1 THEN coalesce(l.quantidade, 0) ELSE 0 END) AS pb
      FROM nexor_pcp.lote_entrada l
      JOIN nexor_mat.endereco_almoxarifado ea ON ea.id_endereco_almoxarifado = l.id_endereco_almoxarifado
      JOIN nexor_mat.almoxarifado a ON a.codigo_almoxarifado = ea.codigo_almoxarifado
      JOIN nexor_ven.produto pr ON pr.sequencial_produto = l.sequencial_produto
      LEFT JOIN nexor_mat.camara c ON c.id_camara = ea.id_camara
     WHERE coalesce(l.expedido, 0) = 0 AND coalesce(l.cancelado, 0) = 0 AND coalesce(l.data_producao, v_dia) < v_fim
       AND pr.codigo_material IS NOT NULL AND a.codigo_empresa IS NOT NULL
     GROUP BY a.codigo_empresa, a.codigo_almoxarifado, pr.codigo_material, l.sequencial_produto
  ), chaves AS (
    SELECT x.codigo_empresa, x.codigo_almoxarifado, x.codigo_material, x.sequencial_produto FROM caixas x
    UNION
    SELECT s.codigo_empresa, s.codigo_almoxarifado, s.codigo_material, s.sequencial_produto
      FROM nexor_mat.saldo s WHERE s.data < v_fim
  )
  INSERT INTO nexor_mat.saldo AS s (codigo_empresa, codigo_almoxarifado, codigo_material, sequencial_produto, data,
    quantidade_estoque, peso_estoque, quantidade_reservada, peso_reservado, quantidade_bloqueada, peso_bloqueado,
    quantidade_dia, peso_dia, quantidade_producao, peso_producao)
  SELECT k.codigo_empresa, k.codigo_almoxarifado, k.codigo_material, k.sequencial_produto, v_dia,
         coalesce(x.qe, 0), round(coalesce(x.pe, 0), 3), 0, 0, coalesce(x.qb, 0), round(coalesce(x.pb, 0), 3),
         coalesce(x.qd, 0), round(coalesce(x.pd, 0), 3), 0, 0
    FROM chaves k
    LEFT JOIN caixas x ON x.codigo_empresa = k.codigo_empresa AND x.codigo_almoxarifado = k.codigo_almoxarifado
     AND x.codigo_material = k.codigo_material AND x.sequencial_produto = k.sequencial_produto
  ON CONFLICT (codigo_empresa, codigo_almoxarifado, codigo_material, sequencial_produto, data) DO UPDATE SET
    quantidade_estoque = excluded.quantidade_estoque, peso_estoque = excluded.peso_estoque,
    quantidade_bloqueada = excluded.quantidade_bloqueada, peso_bloqueado = excluded.peso_bloqueado,
    quantidade_dia = excluded.quantidade_dia, peso_dia = excluded.peso_dia;
END
$$;

-- Runs a job of the queue and records its run. A job's WHAT is PL/SQL, which the server cannot
-- run as such: it runs the calls of procedures without arguments that the stock job is made of
-- ("SCHEMA.PACKAGE.NAME;", several in a row), and refuses any other body before running anything.
-- A failing job fails the call, its work undone by the caller's statement. The commit is the
-- caller's: a procedure may not end the transaction of the block that called it.
CREATE OR REPLACE PROCEDURE sys.dbms_ijob__run(job numeric, force numeric DEFAULT 0)
LANGUAGE plpgsql AS $$
DECLARE
  v_job bigint := round(job);
  v_what text;
  v_calls text[] := '{}';
  v_part text;
  v_name text[];
  v_call text;
BEGIN
  IF v_job IS NULL THEN
    RAISE EXCEPTION 'ORA-23421: job number NULL is not a job in the job queue';
  END IF;
  SELECT j.what INTO v_what FROM dba_jobs j WHERE j.job = v_job;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'ORA-23421: job number % is not a job in the job queue', v_job;
  END IF;
  FOREACH v_part IN ARRAY string_to_array(v_what, ';') LOOP
    CONTINUE WHEN btrim(v_part, E' \t\r\n') = '';
    v_name := regexp_match(v_part,
      '^\s*([A-Za-z][A-Za-z0-9_$#]*)(?:\.([A-Za-z][A-Za-z0-9_$#]*))?(?:\.([A-Za-z][A-Za-z0-9_$#]*))?\s*(?:\(\s*\))?\s*$');
    IF v_name IS NULL THEN
      RAISE EXCEPTION 'ORA-06550: job % cannot run on the server: it runs only calls of procedures without arguments (%)',
        v_job, v_what;
    END IF;
    v_calls := v_calls || CASE
      WHEN v_name[3] IS NOT NULL THEN format('%I.%I', lower(v_name[1]), lower(v_name[2]) || '__' || lower(v_name[3]))
      WHEN v_name[2] IS NOT NULL THEN format('%I.%I', lower(v_name[1]), lower(v_name[2]))
      ELSE format('%I', lower(v_name[1])) END;
  END LOOP;
  FOREACH v_call IN ARRAY v_calls LOOP
    EXECUTE 'CALL ' || v_call || '()';
  END LOOP;
  UPDATE dba_jobs j SET last_date = nexor_oracle.ora_sysdate() WHERE j.job = v_job;
END
$$;

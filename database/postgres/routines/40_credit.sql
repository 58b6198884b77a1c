-- The customer's credit, the price list, the discount agreements, the delivery place, the payment
-- link's pre-authorisation, the replication switch, the companies a user may work for and the
-- digits of a text: the server's bodies of the routines the embedded engine runs in C++
-- (database/routines: credit, price, discount, customer, checkout, release and registry).
-- Money is rounded to the cent item by item and again in the sum, as the embedded bodies do.

-- The credit panel's value of one item: a shipped item by what was weighed or shipped, an open
-- one by its quantity; a unit item of a product weighed in kg by its weight.
CREATE OR REPLACE FUNCTION nexor_fin.valor_item_credito(p_expedido numeric, p_tipo_unidade varchar,
                                                        p_unidade_produto varchar, p_quantidade numeric,
                                                        p_quantidade_peso numeric, p_quantidade_expedido numeric,
                                                        p_peso_liquido numeric, p_valor_unitario numeric)
RETURNS numeric LANGUAGE sql IMMUTABLE AS $$
  SELECT round(CASE
    WHEN coalesce(p_expedido, 0) = 1 THEN
      CASE WHEN p_tipo_unidade = 'U' AND p_unidade_produto = 'KG'
             THEN coalesce(nullif(p_quantidade_peso, 0), coalesce(p_quantidade, 0) * coalesce(p_peso_liquido, 0))
           WHEN p_tipo_unidade = 'U' THEN coalesce(nullif(p_quantidade_expedido, 0), coalesce(p_quantidade, 0))
           ELSE coalesce(nullif(p_quantidade_peso, 0), coalesce(p_quantidade, 0)) END
    WHEN p_tipo_unidade = 'U' AND p_unidade_produto = 'KG'
      THEN coalesce(p_quantidade, 0) * coalesce(p_peso_liquido, 0)
    ELSE coalesce(p_quantidade, 0) END * coalesce(p_valor_unitario, 0), 2)
$$;

CREATE OR REPLACE FUNCTION nexor_fin.pkg_cliente__limite_credito(p_codigo_cliente numeric)
RETURNS numeric LANGUAGE plpgsql STABLE AS $$
BEGIN
  RETURN (SELECT c.limite_credito FROM nexor_fin.credito_cliente c WHERE c.codigo_cliente = p_codigo_cliente LIMIT 1);
END $$;

-- The open receivables: titles not yet settled.
CREATE OR REPLACE FUNCTION nexor_fin.pkg_cliente__valor_debito(p_codigo_cliente numeric)
RETURNS numeric LANGUAGE plpgsql STABLE AS $$
BEGIN
  RETURN (SELECT sum(t.valor) FROM nexor_fin.titulo_receber t
          WHERE t.codigo_cliente = p_codigo_cliente AND t.data_baixa IS NULL);
END $$;

-- The value of the customer's orders still to be invoiced (typed or approved), but the order
-- given (NULL or 0: none), of the company given (NULL or 0: all). NULL when there is none.
CREATE OR REPLACE FUNCTION nexor_fin.pkg_cliente__pedidos_pendentes(p_codigo_cliente numeric,
                                                                   p_sequencial_pedido numeric,
                                                                   p_codigo_empresa numeric)
RETURNS numeric LANGUAGE plpgsql STABLE AS $$
BEGIN
  IF p_codigo_cliente IS NULL THEN
    RETURN NULL;
  END IF;
  RETURN (SELECT round(sum(nexor_fin.valor_item_credito(it.expedido, it.tipo_unidade_medida,
                                                        coalesce(pr.codigo_unidade_peso, pr.codigo_unidade_medida),
                                                        it.quantidade, it.quantidade_peso, it.quantidade_expedido,
                                                        pr.peso_liquido, it.valor_unitario)), 2)
          FROM nexor_ven.pedido p
          JOIN nexor_ven.item_pedido it ON it.sequencial_pedido = p.sequencial_pedido
          JOIN nexor_ven.produto pr ON pr.sequencial_produto = it.sequencial_produto
          WHERE p.codigo_cliente = p_codigo_cliente AND p.situacao IN ('E', 'A')
            AND p.sequencial_pedido <> coalesce(p_sequencial_pedido, 0)
            AND (coalesce(p_codigo_empresa, 0) = 0 OR p.codigo_empresa = p_codigo_empresa));
END $$;

-- The first day from `p_dia` on that the company bills on: not a weekend, not a holiday of the
-- company or of every company.
CREATE OR REPLACE FUNCTION nexor_fin.dia_util(p_codigo_empresa numeric, p_dia timestamp(0))
RETURNS timestamp(0) LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_dia timestamp(0) := p_dia;
BEGIN
  LOOP
    IF extract(isodow FROM v_dia) < 6 AND NOT EXISTS (
         SELECT 1 FROM nexor_fin.feriado f
         WHERE (f.codigo_empresa IS NULL OR f.codigo_empresa = p_codigo_empresa)
           AND f.data >= date_trunc('day', v_dia) AND f.data < date_trunc('day', v_dia) + interval '1 day') THEN
      RETURN v_dia;
    END IF;
    v_dia := v_dia + interval '1 day';
  END LOOP;
END $$;

-- Each instalment's due date (the delivery day plus the instalment's days, moved to the company's
-- next business day) as dd/mm/yyyy, in instalment order, joined by " - ".
CREATE OR REPLACE FUNCTION nexor_ven.pkg_pedido__vencimento_titulos(p_data_entrega timestamp(0),
                                                                   p_sequencial_condicao_pagamento numeric,
                                                                   p_codigo_empresa numeric)
RETURNS varchar LANGUAGE plpgsql STABLE AS $$
BEGIN
  IF p_data_entrega IS NULL OR p_sequencial_condicao_pagamento IS NULL THEN
    RETURN NULL;
  END IF;
  RETURN (SELECT string_agg(to_char(nexor_fin.dia_util(p_codigo_empresa, date_trunc('day', p_data_entrega)
                                                                        + pc.dias * interval '1 day'),
                                    'DD/MM/YYYY'), ' - ' ORDER BY pc.numero_parcela)
          FROM nexor_ven.parcela_condicao pc
          WHERE pc.sequencial_condicao_pagamento = p_sequencial_condicao_pagamento);
END $$;

-- A new history row of the customer from the live figures; P_ATUALIZOU becomes 1. A customer that
-- does not exist is an error; no customer at all leaves P_ATUALIZOU as it came.
CREATE OR REPLACE PROCEDURE nexor_ven.atualiza_hist_credito_cliente(p_codigo_cliente numeric,
                                                                   INOUT p_atualizou numeric,
                                                                   p_empresa_local numeric)
LANGUAGE plpgsql AS $$
DECLARE
  v_limite numeric;
  v_debito numeric;
  v_pendente numeric;
  v_agora timestamp(0) := nexor_oracle.ora_sysdate();
BEGIN
  IF p_codigo_cliente IS NULL THEN
    RETURN;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM nexor_fin.cliente c WHERE c.codigo_cliente = p_codigo_cliente) THEN
    RAISE EXCEPTION 'ORA-20001: Cliente % não encontrado.', round(p_codigo_cliente);
  END IF;
  v_limite := coalesce(nexor_fin.pkg_cliente__limite_credito(p_codigo_cliente), 0);
  v_debito := coalesce(nexor_fin.pkg_cliente__valor_debito(p_codigo_cliente), 0);
  v_pendente := coalesce(nexor_fin.pkg_cliente__pedidos_pendentes(p_codigo_cliente, 0, 0), 0);
  -- The next number is the highest plus one: two workstations refreshing at once take turns
  -- instead of drawing the same number.
  LOCK TABLE nexor_ven.historico_limite_credito_rpl IN SHARE ROW EXCLUSIVE MODE;
  INSERT INTO nexor_ven.historico_limite_credito_rpl (id_historico_limite_credito, codigo_cliente, data_atualizacao,
    valor_credito_total, valor_debito_total, valor_debito_financeiro, valor_debito_pedidos_pendentes,
    valor_disponivel, observacao_atualizacao, situacao_atualizacao)
  SELECT coalesce(max(h.id_historico_limite_credito), 0) + 1, p_codigo_cliente, v_agora, v_limite,
         round(v_debito + v_pendente, 2), v_debito, v_pendente, round(v_limite - v_debito - v_pendente, 2),
         'Atualizado em ' || to_char(v_agora, 'DD/MM/YYYY HH24:MI:SS'), 1
  FROM nexor_ven.historico_limite_credito_rpl h;
  p_atualizou := 1;
END $$;

-- What the price list gives for one table, product and order: the list price (the product's row
-- for the order's condition, else its table's variation row), lowered by the value of the last
-- quantity break the quantity reaches and raised by the condition's surcharge at the condition's
-- precision (half to even); the price rule of the condition before the general one, the highest
-- break reached first; a release of the customer valid on the order's day. No row when the
-- product is not in the table. Besides the price list's columns, the unit value of the table.
CREATE OR REPLACE FUNCTION nexor_ven.calculo_tabela_preco(
  seq_tabela_preco numeric, seq_produto numeric, codigo_empresa numeric, codigo_cliente numeric,
  seq_condicao_pagamento numeric, data timestamp(0), sequencial_linha numeric, sequencial_regiao_venda numeric,
  codigo_representante numeric, seq_especie_cobranca numeric, id_secao_comercial numeric, peso numeric,
  quantidade_prevista numeric, sequencial_item_pedido numeric, id_campanha_fifo numeric)
RETURNS TABLE(venda_liberada numeric, preco_tabela numeric, preco_liberado numeric, preco_acordo numeric,
              preco_promocao numeric, preco_base numeric, preco_minimo numeric, preco_minimo_tabela numeric,
              preco_maximo numeric, preco_fifo numeric, peso_minimo_negociado numeric, tabela_preco_base numeric,
              numero_tabela_base varchar, sequencial_produto_base numeric, valor_unitario_tabela numeric)
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
DECLARE
  v_tabela numeric := $1;
  v_produto numeric := $2;
  v_empresa numeric := $3;
  v_cliente numeric := $4;
  v_condicao numeric := $5;
  v_dia timestamp(0) := date_trunc('day', $6);
  v_representante numeric := $9;
  v_quantidade numeric := CASE WHEN coalesce($13, 0) > 0 THEN $13 ELSE coalesce($12, 0) END;
  v_item numeric := $14;
  v_campanha numeric := $15;
  l record;
  v_desconto numeric := 0;
  v_limites numeric[];
  v_descontos numeric[];
  v_preco numeric;
  v_acrescimo numeric;
  v_precisao numeric;
  v_unidade numeric;
  r record;
BEGIN
  IF v_tabela IS NULL OR v_produto IS NULL THEN
    RETURN;
  END IF;
  SELECT ip.preco, ip.faixa1, ip.faixa2, ip.faixa3, ip.faixa4, ip.faixa5, ip.faixa6, ip.vlr_desconto_faixa,
         ip.vlr_desconto_faixa2, ip.vlr_desconto_faixa3, ip.vlr_desconto_faixa4, ip.vlr_desconto_faixa5,
         ip.vlr_desconto_faixa6, ip.venda_liberada
    INTO l FROM nexor_ven.item_preco ip
   WHERE ip.sequencial_tabela_preco = v_tabela AND ip.sequencial_produto = v_produto
     AND ip.sequencial_condicao_pagamento = v_condicao;
  IF NOT FOUND THEN
    SELECT v.preco, v.faixa1, v.faixa2, v.faixa3, v.faixa4, v.faixa5, v.faixa6, v.vlr_desconto_faixa,
           v.vlr_desconto_faixa2, v.vlr_desconto_faixa3, v.vlr_desconto_faixa4, v.vlr_desconto_faixa5,
           v.vlr_desconto_faixa6, v.venda_liberada
      INTO l FROM nexor_ven.v_tabela_preco_variacao v
     WHERE v.sequencial_tabela_preco = v_tabela AND v.sequencial_produto = v_produto
     LIMIT 1;
    IF NOT FOUND THEN
      RETURN;
    END IF;
  END IF;
  v_limites := ARRAY[l.faixa1, l.faixa2, l.faixa3, l.faixa4, l.faixa5, l.faixa6];
  v_descontos := ARRAY[l.vlr_desconto_faixa, l.vlr_desconto_faixa2, l.vlr_desconto_faixa3, l.vlr_desconto_faixa4,
                       l.vlr_desconto_faixa5, l.vlr_desconto_faixa6];
  FOR i IN 1..6 LOOP
    IF coalesce(v_limites[i], 0) > 0 AND v_quantidade >= v_limites[i] THEN
      v_desconto := coalesce(v_descontos[i], 0);
    END IF;
  END LOOP;
  v_preco := coalesce(l.preco, 0) - v_desconto;
  SELECT tc.acrescimo, tc.precisao INTO v_acrescimo, v_precisao FROM nexor_ven.tabela_preco_condicao tc
   WHERE tc.sequencial_tabela_preco = v_tabela AND tc.sequencial_condicao_pagamento = v_condicao;
  IF FOUND THEN
    v_preco := v_preco * (1 + coalesce(v_acrescimo, 0) / 100);
    IF v_precisao IS NOT NULL THEN
      -- Half to even: a tie goes to the even last digit (0.5 at no places to 0).
      v_unidade := power(10::numeric, -trunc(v_precisao));
      IF abs(v_preco - trunc(v_preco, trunc(v_precisao)::int)) * 2 = v_unidade THEN
        v_preco := trunc(v_preco, trunc(v_precisao)::int);
        IF mod(abs(v_preco) / v_unidade, 2) = 1 THEN
          v_preco := v_preco + sign(v_preco) * v_unidade;
        END IF;
      ELSE
        v_preco := round(v_preco, trunc(v_precisao)::int);
      END IF;
    END IF;
  END IF;

  venda_liberada := coalesce(l.venda_liberada, 1);
  preco_tabela := v_preco;
  preco_liberado := 0;
  preco_acordo := 0;
  preco_promocao := 0;
  preco_base := 0;
  preco_minimo := 0;
  preco_minimo_tabela := v_preco;
  preco_maximo := 0;
  preco_fifo := 0;
  peso_minimo_negociado := 0;
  tabela_preco_base := 0;
  numero_tabela_base := NULL;
  sequencial_produto_base := NULL;
  valor_unitario_tabela := v_preco;

  SELECT p.venda_liberada, p.preco_acordo, p.preco_promocao, p.preco_base, p.preco_minimo, p.preco_minimo_tabela,
         p.preco_maximo, p.preco_fifo, p.peso_minimo_negociado, p.tabela_preco_base, p.numero_tabela_base,
         p.sequencial_produto_base, p.valor_unitario_tabela
    INTO r FROM nexor_ven.preco p
   WHERE p.sequencial_tabela_preco = v_tabela AND p.sequencial_produto = v_produto
     AND (p.sequencial_condicao_pagamento IS NULL OR p.sequencial_condicao_pagamento = v_condicao)
     AND (p.quantidade_minima IS NULL OR p.quantidade_minima <= v_quantidade)
   ORDER BY CASE WHEN p.sequencial_condicao_pagamento IS NULL THEN 1 ELSE 0 END, coalesce(p.quantidade_minima, 0) DESC,
            p.id_preco
   LIMIT 1;
  IF FOUND THEN
    venda_liberada := coalesce(r.venda_liberada, venda_liberada);
    preco_acordo := coalesce(r.preco_acordo, 0);
    preco_promocao := coalesce(r.preco_promocao, 0);
    preco_base := coalesce(r.preco_base, 0);
    preco_minimo := coalesce(r.preco_minimo, 0);
    preco_minimo_tabela := coalesce(r.preco_minimo_tabela, preco_minimo_tabela);
    preco_maximo := coalesce(r.preco_maximo, 0);
    -- The FIFO price is the campaign's: only an item sold in a campaign gets it.
    IF coalesce(v_campanha, 0) > 0 THEN
      preco_fifo := coalesce(r.preco_fifo, 0);
    END IF;
    peso_minimo_negociado := coalesce(r.peso_minimo_negociado, 0);
    tabela_preco_base := coalesce(r.tabela_preco_base, tabela_preco_base);
    numero_tabela_base := r.numero_tabela_base;
    sequencial_produto_base := r.sequencial_produto_base;
    valor_unitario_tabela := coalesce(r.valor_unitario_tabela, valor_unitario_tabela);
  END IF;

  -- A release of the customer (of the agent, or of any agent), valid on the order's day, for the
  -- order's condition or any, for this item or a general one: the item's own first, the newest.
  IF v_dia IS NOT NULL THEN
    SELECT lp.preco_liberado, coalesce(lp.venda_liberada, 1) AS venda INTO l FROM nexor_ven.liberacao_preco lp
     WHERE lp.sequencial_tabela_preco = v_tabela AND lp.sequencial_produto = v_produto
       AND lp.codigo_empresa = v_empresa AND lp.codigo_cliente = v_cliente
       AND (lp.codigo_representante IS NULL OR lp.codigo_representante = v_representante)
       AND (lp.sequencial_condicao_pagamento IS NULL OR lp.sequencial_condicao_pagamento = v_condicao)
       AND (lp.sequencial_item_pedido IS NULL OR lp.sequencial_item_pedido = v_item)
       AND v_dia >= date_trunc('day', lp.data_vencimento)
       AND v_dia < date_trunc('day', coalesce(lp.data_vencimento_final, lp.data_vencimento)) + interval '1 day'
     ORDER BY CASE WHEN lp.sequencial_item_pedido IS NULL THEN 1 ELSE 0 END, lp.id_liberacao_preco DESC
     LIMIT 1;
    IF FOUND THEN
      preco_liberado := coalesce(l.preco_liberado, 0);
      venda_liberada := l.venda;
    END IF;
  END IF;
  RETURN NEXT;
END $$;

CREATE OR REPLACE FUNCTION nexor_ven.pkg_tabela_preco__ppl_tabela_preco(
  seq_tabela_preco numeric, seq_produto numeric, codigo_empresa numeric, codigo_cliente numeric,
  seq_condicao_pagamento numeric, data timestamp(0), sequencial_linha numeric, sequencial_regiao_venda numeric,
  codigo_representante numeric, seq_especie_cobranca numeric, id_secao_comercial numeric, peso numeric,
  quantidade_prevista numeric, sequencial_item_pedido numeric, id_campanha_fifo numeric)
RETURNS TABLE(venda_liberada numeric, preco_tabela numeric, preco_liberado numeric, preco_acordo numeric,
              preco_promocao numeric, preco_base numeric, preco_minimo numeric, preco_minimo_tabela numeric,
              preco_maximo numeric, preco_fifo numeric, peso_minimo_negociado numeric, tabela_preco_base numeric,
              numero_tabela_base varchar, sequencial_produto_base numeric)
LANGUAGE sql STABLE AS $$
  SELECT t.venda_liberada, t.preco_tabela, t.preco_liberado, t.preco_acordo, t.preco_promocao, t.preco_base,
         t.preco_minimo, t.preco_minimo_tabela, t.preco_maximo, t.preco_fifo, t.peso_minimo_negociado,
         t.tabela_preco_base, t.numero_tabela_base, t.sequencial_produto_base
  FROM nexor_ven.calculo_tabela_preco($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15) t
$$;

-- The release screen calls it with and without the agent.
CREATE OR REPLACE FUNCTION nexor_ven.pkg_tabela_preco__preco_minimo(p_sequencial_tabela_preco numeric,
                                                                   p_sequencial_produto numeric,
                                                                   p_codigo_empresa numeric,
                                                                   p_codigo_cliente numeric,
                                                                   p_sequencial_condicao_pagamento numeric,
                                                                   p_data timestamp(0), p_sequencial_linha numeric,
                                                                   p_sequencial_regiao_venda numeric,
                                                                   p_codigo_representante numeric DEFAULT NULL)
RETURNS numeric LANGUAGE sql STABLE AS $$
  SELECT t.preco_minimo
  FROM nexor_ven.calculo_tabela_preco(p_sequencial_tabela_preco, p_sequencial_produto, p_codigo_empresa,
         p_codigo_cliente, p_sequencial_condicao_pagamento, p_data, p_sequencial_linha, p_sequencial_regiao_venda,
         p_codigo_representante, NULL, NULL, 0, 0, NULL, NULL) t
$$;

-- Without the order's day no release counts.
CREATE OR REPLACE FUNCTION nexor_ven.pkg_tabela_preco__valor_unitario_tabela(p_sequencial_tabela_preco numeric,
                                                                            p_sequencial_produto numeric,
                                                                            p_sequencial_linha numeric,
                                                                            p_sequencial_condicao_pagamento numeric,
                                                                            p_codigo_cliente numeric,
                                                                            p_sequencial_regiao_venda numeric)
RETURNS numeric LANGUAGE sql STABLE AS $$
  SELECT t.valor_unitario_tabela
  FROM nexor_ven.calculo_tabela_preco(p_sequencial_tabela_preco, p_sequencial_produto, NULL, p_codigo_cliente,
         p_sequencial_condicao_pagamento, NULL, p_sequencial_linha, p_sequencial_regiao_venda, NULL, NULL, NULL, 0,
         0, NULL, NULL) t
$$;

-- The commission of the order's agent for the product in the table; NULL when he has none.
CREATE OR REPLACE FUNCTION nexor_ven.pkg_pedido__comissao(p_sequencial_pedido numeric, p_sequencial_produto numeric,
                                                         p_sequencial_tabela_preco numeric)
RETURNS numeric LANGUAGE plpgsql STABLE AS $$
BEGIN
  RETURN (SELECT c.comissao FROM nexor_ven.comissao c
          JOIN nexor_ven.pedido p ON p.codigo_representante = c.codigo_representante
          WHERE p.sequencial_pedido = p_sequencial_pedido AND c.sequencial_produto = p_sequencial_produto
            AND c.sequencial_tabela_preco = p_sequencial_tabela_preco
          LIMIT 1);
END $$;

-- The agreement that fits the company, agent, customer, charging species and payment condition (a
-- key left empty in the agreement fits any value; an agreement of a commercial section fits the
-- customers of that section); the one naming the most keys wins, then the oldest.
CREATE OR REPLACE FUNCTION nexor_ven.condicao_desconto_aplicavel(p_codigo_empresa numeric,
                                                                p_codigo_representante numeric,
                                                                p_codigo_cliente numeric,
                                                                p_id_especie_cobranca numeric,
                                                                p_sequencial_condicao_pagamento numeric)
RETURNS nexor_ven.condicao_desconto LANGUAGE sql STABLE AS $$
  SELECT d.* FROM nexor_ven.condicao_desconto d
  WHERE (d.codigo_empresa IS NULL OR d.codigo_empresa = p_codigo_empresa)
    AND (d.codigo_representante IS NULL OR d.codigo_representante = p_codigo_representante)
    AND (d.codigo_cliente IS NULL OR d.codigo_cliente = p_codigo_cliente)
    AND (d.id_especie_cobranca IS NULL OR d.id_especie_cobranca = p_id_especie_cobranca)
    AND (d.sequencial_condicao_pagamento IS NULL OR d.sequencial_condicao_pagamento = p_sequencial_condicao_pagamento)
    AND (d.id_secao_comercial IS NULL OR EXISTS (
          SELECT 1 FROM nexor_ven.secao_comercial_cliente s
          WHERE s.id_secao_comercial = d.id_secao_comercial AND s.codigo_cliente = p_codigo_cliente))
  ORDER BY (d.codigo_empresa IS NOT NULL)::int + (d.codigo_representante IS NOT NULL)::int
           + (d.codigo_cliente IS NOT NULL)::int + (d.id_especie_cobranca IS NOT NULL)::int
           + (d.sequencial_condicao_pagamento IS NOT NULL)::int + (d.id_secao_comercial IS NOT NULL)::int DESC,
           d.id_condicao_desconto
  LIMIT 1
$$;

-- Each discount of the agreement that fits; 0 without one. The six functions differ only in the
-- column they give.
DO $do$
DECLARE
  v_coluna text;
BEGIN
  FOREACH v_coluna IN ARRAY ARRAY['desconto_promocional', 'desconto_promocional_ate', 'desconto_especial',
                                  'desconto_especial_ate', 'desconto_financeiro', 'desconto_financeiro_ate'] LOOP
    EXECUTE format($f$
      CREATE OR REPLACE FUNCTION nexor_ven.pkg_condicao_desconto__%1$s(p_codigo_empresa numeric,
        p_codigo_representante numeric, p_codigo_cliente numeric, p_id_especie_cobranca numeric,
        p_sequencial_condicao_pagamento numeric)
      RETURNS numeric LANGUAGE sql STABLE AS $body$
        SELECT coalesce((nexor_ven.condicao_desconto_aplicavel(p_codigo_empresa, p_codigo_representante,
                           p_codigo_cliente, p_id_especie_cobranca, p_sequencial_condicao_pagamento)).%1$I, 0)
      $body$$f$, v_coluna);
  END LOOP;
END $do$;

-- "street, number - district - city/UF" of the place; NULL for place 0 or an unknown one. Parts
-- the place lacks are left out with their separators.
CREATE OR REPLACE FUNCTION nexor_fin.pkg_cliente__retorna_local_entrega(p_codigo_cliente numeric,
                                                                       p_sequencial_local_entrega numeric)
RETURNS varchar LANGUAGE plpgsql STABLE AS $$
DECLARE
  l record;
BEGIN
  IF p_codigo_cliente IS NULL OR coalesce(p_sequencial_local_entrega, 0) = 0 THEN
    RETURN NULL;
  END IF;
  SELECT nullif(e.endereco, '') AS endereco, nullif(e.numero, '') AS numero, nullif(e.bairro, '') AS bairro,
         nullif(e.cidade, '') AS cidade, nullif(e.uf, '') AS uf
    INTO l FROM nexor_fin.local_entrega e
   WHERE e.codigo_cliente = p_codigo_cliente AND e.sequencial_local_entrega = p_sequencial_local_entrega;
  IF NOT FOUND THEN
    RETURN NULL;
  END IF;
  RETURN nullif(concat_ws(' - ', nullif(concat_ws(', ', l.endereco, l.numero), ''), l.bairro,
                          nullif(concat_ws('/', l.cidade, l.uf), '')), '');
END $$;

CREATE OR REPLACE FUNCTION nexor_ven.pkg_pedido__busca_valor_pre_autorizacao(p_sequencial_pedido numeric)
RETURNS numeric LANGUAGE plpgsql STABLE AS $$
BEGIN
  RETURN (SELECT a.valor FROM nexor_ven.pre_autorizacao a WHERE a.sequencial_pedido = p_sequencial_pedido);
END $$;

-- The order's items valued as the checkout's product description of the link values them.
CREATE OR REPLACE FUNCTION nexor_ven.valor_itens_pedido(p_sequencial_pedido numeric)
RETURNS numeric LANGUAGE sql STABLE AS $$
  SELECT coalesce(sum(round(
    CASE WHEN ip.expedido = 1 THEN
           CASE WHEN ip.tipo_unidade_medida = 'U' AND coalesce(pr.codigo_unidade_peso, pr.codigo_unidade_medida) = 'KG'
                  THEN CASE WHEN coalesce(ip.quantidade_peso, 0) = 0
                            THEN ip.quantidade * coalesce(ip.peso_medio_estoque, pr.peso_liquido, 0)
                            ELSE ip.quantidade_peso END
                WHEN ip.tipo_unidade_medida = 'U'
                  THEN CASE WHEN coalesce(ip.quantidade_expedido, 0) = 0 THEN ip.quantidade
                            ELSE ip.quantidade_expedido END
                ELSE CASE WHEN coalesce(ip.quantidade_peso, 0) = 0 THEN ip.quantidade ELSE ip.quantidade_peso END
           END * ip.valor_unitario
         WHEN ip.tipo_unidade_medida = 'U' AND coalesce(pr.codigo_unidade_peso, pr.codigo_unidade_medida) = 'KG'
           THEN ip.quantidade * coalesce(ip.peso_medio_estoque, pr.peso_liquido, 0) * ip.valor_unitario
         ELSE ip.quantidade * ip.valor_unitario END, 2)), 0)
  FROM nexor_ven.item_pedido ip
  JOIN nexor_ven.produto pr ON pr.sequencial_produto = ip.sequencial_produto
  WHERE ip.sequencial_pedido = p_sequencial_pedido
$$;

-- The pre-authorised value of the payment link: the items' value raised by the charging species'
-- surcharge, to the cent. No such order: nothing to pre-authorise (the caller reports the order).
CREATE OR REPLACE PROCEDURE nexor_ven.pkg_pedido__atualiza_perc_pre_autorizacao(p_sequencial_pedido numeric)
LANGUAGE plpgsql AS $$
DECLARE
  v_percentual numeric;
  v_valor numeric;
BEGIN
  IF p_sequencial_pedido IS NULL THEN
    RAISE EXCEPTION 'ORA-20001: Pedido não informado.';
  END IF;
  SELECT coalesce(ec.prec_acresc_pre_autorizado, 0) INTO v_percentual
    FROM nexor_ven.pedido pd
    LEFT JOIN nexor_fin.especie_cobranca ec ON ec.id_especie_cobranca = pd.id_especie_cobranca
   WHERE pd.sequencial_pedido = p_sequencial_pedido;
  IF NOT FOUND THEN
    RETURN;
  END IF;
  v_valor := round(nexor_ven.valor_itens_pedido(p_sequencial_pedido) * (1 + v_percentual / 100), 2);
  -- One statement: a second workstation pre-authorising the same order waits and updates the row
  -- instead of failing on its key.
  INSERT INTO nexor_ven.pre_autorizacao AS a (sequencial_pedido, valor) VALUES (p_sequencial_pedido, v_valor)
  ON CONFLICT (sequencial_pedido) DO UPDATE SET valor = excluded.valor;
END $$;

CREATE OR REPLACE PROCEDURE nexor_ven.pkg_pedido__inserir_notificacao_link_pgto(p_sequencial_pedido numeric)
LANGUAGE plpgsql AS $$
BEGIN
  IF p_sequencial_pedido IS NULL THEN
    RAISE EXCEPTION 'ORA-20001: Pedido não informado.';
  END IF;
  INSERT INTO nexor_ven.notificacao_link (sequencial_pedido, data) VALUES (p_sequencial_pedido, nexor_oracle.ora_sysdate());
END $$;

-- The session's replication switch, which the schema's triggers read.
CREATE OR REPLACE PROCEDURE nexor.pkg_rpl__enable_replication_mode()
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM set_config('nexor.replication_mode', '1', false);
END $$;

CREATE OR REPLACE PROCEDURE nexor.pkg_rpl__disable_replication_mode()
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM set_config('nexor.replication_mode', '0', false);
END $$;

-- 1 when the session's user may work for the company, else 0.
CREATE OR REPLACE FUNCTION nexor.permissao_empresa(p_codigo_empresa numeric)
RETURNS numeric LANGUAGE plpgsql STABLE AS $$
BEGIN
  IF p_codigo_empresa IS NULL THEN
    RETURN 0;
  END IF;
  RETURN CASE WHEN EXISTS (SELECT 1 FROM nexor.empresas_permitidas e WHERE e.codigo_empresa = p_codigo_empresa)
              THEN 1 ELSE 0 END;
END $$;

-- The text's digits; NULL when it has none (Oracle keeps no empty text).
CREATE OR REPLACE FUNCTION nexor.so_numero(p_texto varchar)
RETURNS varchar LANGUAGE sql IMMUTABLE AS $$
  SELECT nullif(regexp_replace(p_texto, '[^0-9]', '', 'g'), '')
$$;

-- The schema's triggers on the server: the same effect on the same statements as the embedded
-- database's. Each trigger is named as there, without its schema (NEXOR_VEN__TG_X is tg_x on its
-- table), and runs a function of the same name in the table's schema.

-- What the open items give, as the view of open items counts them: one item's, or every item of
-- one order (the other argument NULL).
CREATE OR REPLACE FUNCTION nexor_ven.reserva_itens_abertos(p_item numeric, p_pedido numeric) RETURNS void
  LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO nexor_ven.estoque_reservado (sequencial_produto_principal, sequencial_pedido, sequencial_item_pedido,
                                           quantidade_reservada, quantidade_reservada_peso)
  SELECT * FROM nexor_ven.v_reserva_item_aberto WHERE sequencial_item_pedido = p_item OR sequencial_pedido = p_pedido;
END $$;

-- Who changed an order and when, unless the statement sets DATA_ALTERACAO itself (the payment-link
-- answers keep the acquirer's time). Set on the row before it is written: no second update.
CREATE OR REPLACE FUNCTION nexor_ven.tg_pedido_alteracao() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  NEW.usuario_alteracao := nexor_oracle.ora_user();
  NEW.data_alteracao := nexor_oracle.ora_sysdate();
  RETURN NEW;
END $$;
CREATE OR REPLACE TRIGGER tg_pedido_alteracao BEFORE UPDATE ON nexor_ven.pedido
FOR EACH ROW WHEN (NEW.data_alteracao IS NOT DISTINCT FROM OLD.data_alteracao)
EXECUTE FUNCTION nexor_ven.tg_pedido_alteracao();

-- A changed quantity keeps the proportion of a reservation made otherwise (a pallet's: boxes whole,
-- weight to the gram), but one that holds what its open item gave is worked out again from the new
-- quantity, as the view of open items counts it. Multiplied before divided: exact on numeric
-- (3 boxes from 60 to 50 are 2.5, so 3). Another product for the item is reserved anew
-- below, not scaled as well.
CREATE OR REPLACE FUNCTION nexor_ven.tg_item_pedido_reserva() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
  kg boolean;
  net numeric;
  old_boxes numeric;
  old_weight numeric;
  new_boxes numeric;
  new_weight numeric;
BEGIN
  SELECT coalesce(p.codigo_unidade_peso, p.codigo_unidade_medida) = 'KG', p.peso_liquido INTO kg, net
    FROM nexor_ven.produto p WHERE p.sequencial_produto = NEW.sequencial_produto;
  IF kg THEN
    old_boxes := CASE WHEN net > 0 THEN round(OLD.quantidade / net, 0) ELSE 0 END;
    new_boxes := CASE WHEN net > 0 THEN round(NEW.quantidade / net, 0) ELSE 0 END;
    old_weight := round(OLD.quantidade, 3);
    new_weight := round(NEW.quantidade, 3);
  ELSE
    old_boxes := OLD.quantidade;
    new_boxes := NEW.quantidade;
    old_weight := round(OLD.quantidade * coalesce(net, 0), 3);
    new_weight := round(NEW.quantidade * coalesce(net, 0), 3);
  END IF;
  UPDATE nexor_ven.estoque_reservado e
     SET quantidade_reservada = CASE WHEN e.quantidade_reservada = old_boxes AND e.quantidade_reservada_peso = old_weight
                                     THEN new_boxes
                                     ELSE round(e.quantidade_reservada * coalesce(NEW.quantidade, 0) / OLD.quantidade, 0)
                                END,
         quantidade_reservada_peso = CASE WHEN e.quantidade_reservada = old_boxes
                                               AND e.quantidade_reservada_peso = old_weight
                                          THEN new_weight
                                          ELSE round(e.quantidade_reservada_peso * coalesce(NEW.quantidade, 0)
                                                     / OLD.quantidade, 3)
                                     END
   WHERE e.sequencial_item_pedido = NEW.sequencial_item_pedido;
  RETURN NULL;
END $$;
CREATE OR REPLACE TRIGGER tg_item_pedido_reserva AFTER UPDATE OF quantidade ON nexor_ven.item_pedido
FOR EACH ROW WHEN (coalesce(OLD.quantidade, 0) <> 0 AND NEW.quantidade IS DISTINCT FROM OLD.quantidade
                   AND NEW.sequencial_produto IS NOT DISTINCT FROM OLD.sequencial_produto)
EXECUTE FUNCTION nexor_ven.tg_item_pedido_reserva();

-- A deleted item holds nothing.
CREATE OR REPLACE FUNCTION nexor_ven.tg_item_pedido_reserva_exclusao() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  DELETE FROM nexor_ven.estoque_reservado WHERE sequencial_item_pedido = OLD.sequencial_item_pedido;
  RETURN NULL;
END $$;
CREATE OR REPLACE TRIGGER tg_item_pedido_reserva_exclusao AFTER DELETE ON nexor_ven.item_pedido
FOR EACH ROW EXECUTE FUNCTION nexor_ven.tg_item_pedido_reserva_exclusao();

-- An open item reserves what the view of open items gives it.
CREATE OR REPLACE FUNCTION nexor_ven.tg_item_pedido_reserva_inclusao() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  PERFORM nexor_ven.reserva_itens_abertos(NEW.sequencial_item_pedido, NULL);
  RETURN NULL;
END $$;
CREATE OR REPLACE TRIGGER tg_item_pedido_reserva_inclusao AFTER INSERT ON nexor_ven.item_pedido
FOR EACH ROW EXECUTE FUNCTION nexor_ven.tg_item_pedido_reserva_inclusao();

-- A quantity from nothing or another product: reserved anew.
CREATE OR REPLACE FUNCTION nexor_ven.tg_item_pedido_reserva_refeita() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  DELETE FROM nexor_ven.estoque_reservado WHERE sequencial_item_pedido = NEW.sequencial_item_pedido;
  PERFORM nexor_ven.reserva_itens_abertos(NEW.sequencial_item_pedido, NULL);
  RETURN NULL;
END $$;
CREATE OR REPLACE TRIGGER tg_item_pedido_reserva_refeita AFTER UPDATE OF quantidade, sequencial_produto
ON nexor_ven.item_pedido
FOR EACH ROW WHEN ((coalesce(OLD.quantidade, 0) = 0 AND coalesce(NEW.quantidade, 0) <> 0)
                   OR NEW.sequencial_produto IS DISTINCT FROM OLD.sequencial_produto)
EXECUTE FUNCTION nexor_ven.tg_item_pedido_reserva_refeita();

-- An order that opens or leaves the open situations ('A', 'E') takes or releases its items' stock.
CREATE OR REPLACE FUNCTION nexor_ven.tg_pedido_reserva_situacao() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  DELETE FROM nexor_ven.estoque_reservado WHERE sequencial_pedido = NEW.sequencial_pedido;
  PERFORM nexor_ven.reserva_itens_abertos(NULL, NEW.sequencial_pedido);
  RETURN NULL;
END $$;
CREATE OR REPLACE TRIGGER tg_pedido_reserva_situacao AFTER UPDATE OF situacao ON nexor_ven.pedido
FOR EACH ROW WHEN ((coalesce(OLD.situacao, ' ') IN ('A', 'E')) <> (coalesce(NEW.situacao, ' ') IN ('A', 'E')))
EXECUTE FUNCTION nexor_ven.tg_pedido_reserva_situacao();

-- A deleted order holds nothing.
CREATE OR REPLACE FUNCTION nexor_ven.tg_pedido_reserva_exclusao() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  DELETE FROM nexor_ven.estoque_reservado WHERE sequencial_pedido = OLD.sequencial_pedido;
  RETURN NULL;
END $$;
CREATE OR REPLACE TRIGGER tg_pedido_reserva_exclusao AFTER DELETE ON nexor_ven.pedido
FOR EACH ROW EXECUTE FUNCTION nexor_ven.tg_pedido_reserva_exclusao();

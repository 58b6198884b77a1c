-- The session package: NLS, the current company, the session's prohibitions, the error wording and
-- the accounting inconsistencies kept as package state. State lives in the session's settings
-- (nexor.company, nexor.nls.*, nexor.var.*), which the client reads back after each call.

CREATE OR REPLACE PROCEDURE nexor.set_nls_parameters()
LANGUAGE plpgsql AS $$
BEGIN
  -- The installation's conventions: what the company's Oracle sessions run with.
  PERFORM set_config('nexor.nls.nls_numeric_characters', ',.', false);
  PERFORM set_config('nexor.nls.nls_date_format', 'DD/MM/YYYY HH24:MI:SS', false);
  PERFORM set_config('nexor.nls.nls_currency', 'R$', false);
  PERFORM set_config('nexor.nls.nls_sort', 'BINARY', false);
  PERFORM set_config('nexor.nls.nls_comp', 'BINARY', false);
END $$;

CREATE OR REPLACE PROCEDURE nexor.pkg_nexor__set_empresa(p_empresa numeric)
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM set_config('nexor.company', coalesce(CAST(trim_scale(p_empresa) AS text), ''), false);
END $$;

CREATE OR REPLACE FUNCTION nexor.pkg_nexor__get_empresa() RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
BEGIN
  RETURN CAST(nullif(current_setting('nexor.company', true), '') AS numeric);
END $$;

-- The session's prohibitions (1 = not allowed); NULL until the host sets them.
CREATE OR REPLACE PROCEDURE nexor.pkg_nexor__set_permissoes(p_no_insert numeric, p_no_update numeric,
                                                            p_no_delete numeric)
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM nexor_oracle.ora_set_var('NEXOR.PKG_NEXOR.NO_INSERT', CAST(trim_scale(p_no_insert) AS text));
  PERFORM nexor_oracle.ora_set_var('NEXOR.PKG_NEXOR.NO_UPDATE', CAST(trim_scale(p_no_update) AS text));
  PERFORM nexor_oracle.ora_set_var('NEXOR.PKG_NEXOR.NO_DELETE', CAST(trim_scale(p_no_delete) AS text));
END $$;

CREATE OR REPLACE FUNCTION nexor.pkg_nexor__get_no_insert() RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
BEGIN
  RETURN CAST(nexor_oracle.ora_get_var('NEXOR.PKG_NEXOR.NO_INSERT') AS numeric);
END $$;

CREATE OR REPLACE FUNCTION nexor.pkg_nexor__get_no_update() RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
BEGIN
  RETURN CAST(nexor_oracle.ora_get_var('NEXOR.PKG_NEXOR.NO_UPDATE') AS numeric);
END $$;

CREATE OR REPLACE FUNCTION nexor.pkg_nexor__get_no_delete() RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
BEGIN
  RETURN CAST(nexor_oracle.ora_get_var('NEXOR.PKG_NEXOR.NO_DELETE') AS numeric);
END $$;

-- The user wording of an engine error text: an application error keeps its raiser's text, another
-- Oracle error takes the wording table's text for its code (or its first line), any other text
-- stays as it is.
CREATE OR REPLACE FUNCTION nexor.pkg_erro__mensagem_erro(p_mensagem varchar) RETURNS varchar
LANGUAGE plpgsql STABLE AS $$
DECLARE
  first_line text := split_part(p_mensagem, E'\n', 1);
  code integer;
  wording text;
BEGIN
  IF p_mensagem IS NULL OR p_mensagem = '' THEN
    RETURN NULL;
  END IF;
  IF first_line !~ '^ORA-[0-9]{5}: ' THEN
    RETURN p_mensagem;
  END IF;
  code := CAST(substr(first_line, 5, 5) AS integer);
  IF code BETWEEN 20000 AND 20999 THEN
    RETURN nullif(substr(first_line, 12), '');
  END IF;
  SELECT m.mensagem INTO wording FROM nexor.mensagem_erro m WHERE m.codigo_erro = code;
  RETURN coalesce(nullif(wording, ''), first_line);
END $$;

-- The accounting posting's stand-in queues what it found wrong (a JSON list of rows kept as package
-- state, so it survives the rollback of the failed posting); GRAVA writes it to the table the
-- inconsistency list shows, ZERA forgets it.
CREATE OR REPLACE PROCEDURE nexor_fis.pkg_inconsistencia_contabil__adiciona_inconsistencia(
  p_codigo_empresa numeric, p_data timestamp(0), p_chave varchar, p_especie varchar, p_documento varchar,
  p_descricao_erro varchar)
LANGUAGE plpgsql AS $$
DECLARE
  pending jsonb := CAST(coalesce(nexor_oracle.ora_get_var('NEXOR_FIS.PKG_INCONSISTENCIA_CONTABIL.PENDENTES'), '[]')
                        AS jsonb);
BEGIN
  pending := pending || jsonb_build_array(jsonb_build_array(p_codigo_empresa, p_data, p_chave, p_especie,
                                                            p_documento, p_descricao_erro));
  PERFORM nexor_oracle.ora_set_var('NEXOR_FIS.PKG_INCONSISTENCIA_CONTABIL.PENDENTES', CAST(pending AS text));
END $$;

CREATE OR REPLACE PROCEDURE nexor_fis.pkg_inconsistencia_contabil__grava_inconsistencia()
LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO nexor_fis.inconsistencia_contabilizacao (codigo_empresa, data, chave, especie, documento,
                                                       descricao_erro)
  SELECT CAST(r ->> 0 AS numeric), CAST(r ->> 1 AS timestamp(0)), nullif(r ->> 2, ''), nullif(r ->> 3, ''),
         nullif(r ->> 4, ''), nullif(r ->> 5, '')
    FROM jsonb_array_elements(CAST(coalesce(nexor_oracle.ora_get_var('NEXOR_FIS.PKG_INCONSISTENCIA_CONTABIL.PENDENTES'),
                                            '[]') AS jsonb)) WITH ORDINALITY AS p(r, n)
   ORDER BY n;
END $$;

CREATE OR REPLACE PROCEDURE nexor_fis.pkg_inconsistencia_contabil__zera_inconsistencia()
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM nexor_oracle.ora_set_var('NEXOR_FIS.PKG_INCONSISTENCIA_CONTABIL.PENDENTES', NULL);
END $$;

-- What the stock screen's refresh asks the database: has anything been committed since I looked?
-- Each writing transaction counts once, in a row of its own session's (no two sessions wait on one
-- row), so the sum moves exactly when a write of this database commits: a rolled-back one takes
-- its count back, and other databases of the server, or a session's own temporary tables, do not
-- move it.
CREATE TABLE IF NOT EXISTS sys.change_counter (
  backend integer PRIMARY KEY,
  changes bigint NOT NULL
);

CREATE OR REPLACE FUNCTION sys.count_change() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF current_setting('nexor.change_counted', true) IS DISTINCT FROM CAST(txid_current() AS text) THEN
    INSERT INTO sys.change_counter AS c (backend, changes) VALUES (pg_backend_pid(), 1)
      ON CONFLICT (backend) DO UPDATE SET changes = c.changes + 1;
    PERFORM set_config('nexor.change_counted', CAST(txid_current() AS text), true);
  END IF;
  RETURN NULL;
END $$;

-- Every table of the system's schemas counts its writes.
DO $$
DECLARE
  t record;
BEGIN
  FOR t IN SELECT n.nspname, c.relname
             FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
            WHERE c.relkind IN ('r', 'p') AND c.relpersistence = 'p'
              AND (n.nspname LIKE 'nexor%' OR n.nspname = 'sys') AND n.nspname <> 'nexor_oracle'
              AND NOT (n.nspname = 'sys' AND c.relname = 'change_counter')
  LOOP
    EXECUTE format('DROP TRIGGER IF EXISTS zz_count_change ON %I.%I', t.nspname, t.relname);
    EXECUTE format('CREATE TRIGGER zz_count_change AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON %I.%I '
                   'FOR EACH STATEMENT EXECUTE FUNCTION sys.count_change()', t.nspname, t.relname);
  END LOOP;
END $$;

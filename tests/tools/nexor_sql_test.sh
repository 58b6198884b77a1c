#!/usr/bin/env bash
# nexor-sql creates a missing database with the schema and says so, prints rows in its fixed
# layout, calls the database's stored routines as the plug-in does, reports errors in Oracle's form
# with exit code 1, and refuses a folder as its script or a database in a folder that does not
# exist, naming the path.
set -euo pipefail
tool="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
db="$dir/demo.db"
passed=0
same() {  # same WHAT ACTUAL EXPECTED
  if [ "$2" = "$3" ]; then passed=$((passed + 1)); else printf '%s: got\n%s\nexpected\n%s\n' "$1" "$2" "$3"; exit 1; fi
}

out=$("$tool" --database "$db" \
  -c "insert into nexor_fis.empresa (codigo_empresa, razao_social) values (7, 'Frigorífico Teste')" \
  -c "select codigo_empresa, razao_social, 2.5 meio, -0.125 oitavo, null nada, to_date('15/03/2024 10:30:00') quando from nexor_fis.empresa" \
  2>"$dir/created.err")
expected=$'CODIGO_EMPRESA\tRAZAO_SOCIAL\tMEIO\tOITAVO\tNADA\tQUANDO\n7\tFrigorífico Teste\t2.5\t-0.125\t\t15/03/2024 10:30:00'
same rows "$out" "$expected"
same "new database" "$(cat "$dir/created.err")" "nexor-sql: $db did not exist: created a new database with the schema"

cat > "$dir/script.sql" <<'SQL'
-- a block and a query, as a file
BEGIN
  UPDATE nexor_fis.empresa SET razao_social = 'Outra' WHERE codigo_empresa = 7;
END;
/
select razao_social from nexor_fis.empresa;
SQL
out=$("$tool" --database "$db" "$dir/script.sql" 2>"$dir/script.err")
same script "$out" $'RAZAO_SOCIAL\nOutra'
same "existing database" "$(cat "$dir/script.err")" ""

# A package call in a block, a package function and a stock table function in a query.
out=$("$tool" --database "$db" \
  -c "insert into nexor_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, nome) values (1, 7, 'Resfriados')" \
  -c "insert into nexor_mat.material (codigo_material, tipo_material, codigo_almoxarifado) values (10, 'P', 1)" \
  -c "insert into nexor_ven.produto (sequencial_produto, codigo_produto, codigo_material) values (100, '100', 10)" \
  -c "insert into nexor_mat.saldo values (7, 1, 10, 100, to_date('14/03/2024'), 40, 800, 2, 40, 0, 0, 0, 0, 0, 0)" \
  -c "BEGIN NEXOR.SET_NLS_PARAMETERS; NEXOR.PKG_NEXOR.SET_EMPRESA(7); END;" \
  -c "select nexor.pkg_nexor.get_empresa empresa from dual" \
  -c "select codigo_empresa, quantidade_estoque, quantidade_disponivel from table(nexor_mat.pkg_saldo_estoque.ppl_saldo_disponivel_vendas(10, to_date('15/03/2024'), to_date('15/03/2024')))")
same routines "$out" $'EMPRESA\n7\nCODIGO_EMPRESA\tQUANTIDADE_ESTOQUE\tQUANTIDADE_DISPONIVEL\n7\t40\t38'

# Binds given before a statement, a block's OUT value, a held SYSDATE, and a run that goes on past
# a failing statement, printing its error where it happened and ending with code 1.
set +e
out=$("$tool" --database "$db" --sysdate "29/02/2024 23:59:59" --bind c:INTEGER=7 --bind r:TEXT \
  -c "WHENEVER SQLERROR CONTINUE" \
  -c "select razao_social, sysdate + 1 amanha from nexor_fis.empresa where codigo_empresa = :c" \
  -c "select 1 / 0 from dual" \
  --bind c:NUMBER=2.5 -c "BEGIN :r := TO_CHAR(:c * 2) || '|' || USER; END;" 2>&1)
code=$?
set -e
same "binds and continue" "$out" $'RAZAO_SOCIAL\tAMANHA\nOutra\t01/03/2024 23:59:59\nORA-01476: divisor is equal to zero\nR\n5|NEXOR'
same "continued run fails" "$code" 1
while IFS='|' read -r option expected; do
  if err=$("$tool" --database "$db" --bind "$option" -c "select 1 from dual" 2>&1); then
    echo "bad bind accepted: $option"; exit 1
  fi
  same "bad bind $option" "$err" "nexor-sql: $expected"
done <<'CASES'
c=1|--bind takes NAME:TYPE=VALUE or NAME:TYPE (NULL), not c=1
c:NUMERO=1|--bind: the type NUMERO is none of TEXT NUMBER INTEGER DATE BLOB
c:NUMBER=1x|--bind: 1x is no number
c:DATE=31/02/2024|--bind: 31/02/2024 is no date dd/mm/yyyy [hh:nn:ss]
CASES

if err=$("$tool" --database "$db" -c "select 1/0 from dual" 2>&1 >/dev/null); then
  echo "a failing statement must exit non-zero"; exit 1
fi
same error "$err" "ORA-01476: divisor is equal to zero"

# What an account (the read-only CONSULTA too) can type reaches only the Oracle path: the engine's
# own statements are refused in Oracle's form, and the database stays as it was.
schema() { sqlite3 "$db" "select type, name, sql from sqlite_master order by name; pragma journal_mode;" | md5sum; }
before=$(schema)
while IFS='|' read -r statement expected; do
  if err=$("$tool" --database "$db" --user CONSULTA -c "$statement" 2>&1 >/dev/null); then
    echo "refused statement ran: $statement"; exit 1
  fi
  same "refused: $statement" "$err" "$expected"
done <<'CASES'
DROP TABLE SYS__CREDENTIALS|ORA-01031: insufficient privileges
create table nexor__copia as select username, password_hash from sys__credentials|ORA-01031: insufficient privileges
DROP TRIGGER NEXOR_VEN__TG_ITEM_PEDIDO_RESERVA|ORA-01031: insufficient privileges
ALTER TABLE NEXOR_FIS__EMPRESA RENAME TO X|ORA-01031: insufficient privileges
PRAGMA synchronous = OFF|ORA-00900: invalid SQL statement
PRAGMA journal_mode = DELETE|ORA-00900: invalid SQL statement
ATTACH DATABASE '/tmp/nexor-copia.db' AS copia|ORA-00900: invalid SQL statement
VACUUM INTO '/tmp/nexor-copia.db'|ORA-00900: invalid SQL statement
END|ORA-00900: invalid SQL statement
insert into nexor_fis.empresa (codigo_empresa, razao_social) values (8, 'x') /* sem fim|ORA-01742: comment not terminated properly
CASES
# Bytes no statement may hold, from a script as from the command line: nothing is stored.
printf "insert into nexor_fis.empresa (codigo_empresa, razao_social) values (8, 'a\0b');\n" > "$dir/nul.sql"
if err=$("$tool" --database "$db" --user CONSULTA "$dir/nul.sql" 2>&1 >/dev/null); then
  echo "a NUL in a literal must be refused"; exit 1
fi
same "nul" "$err" "ORA-00911: invalid character"
if err=$("$tool" --database "$db" --user CONSULTA \
  -c "$(printf "insert into nexor_fis.empresa (codigo_empresa, razao_social) values (8, 'caf\xe9')")" 2>&1 >/dev/null); then
  echo "invalid UTF-8 must be refused"; exit 1
fi
same "invalid utf-8" "$err" "ORA-29275: partial multibyte character"
same "schema unchanged" "$(schema)" "$before"
same "nothing stored" "$("$tool" --database "$db" -c "select count(*) n from nexor_fis.empresa where codigo_empresa = 8")" \
  $'N\n0'

if err=$("$tool" --database "$db" "$dir" 2>&1); then
  echo "a folder as the script must exit non-zero"; exit 1
fi
same "folder as script" "$err" "nexor-sql: $dir is a folder, not a file of statements"

if err=$("$tool" --database "$dir/missing/x.db" -c "select 1 from dual" 2>&1); then
  echo "a database in a missing folder must exit non-zero"; exit 1
fi
same "missing folder" "$err" \
  "nexor-sql: cannot create the database $dir/missing/x.db: the folder $dir/missing does not exist"
same "missing folder left alone" "$([ -e "$dir/missing" ] && echo created || echo absent)" absent

# On a server (NEXOR_TEST_POSTGRES, as scripts/pg_cluster.sh prints it): the same tool, and a
# refused login names the server but never the password given.
if [ -n "${NEXOR_TEST_POSTGRES:-}" ]; then
  out=$("$tool" --database "$NEXOR_TEST_POSTGRES" -c "select 'x' from dual where 1 = 1" 2>&1)
  same "server query" "$(printf '%s' "$out" | tail -1)" "x"
  wrong=$(printf '%s' "$NEXOR_TEST_POSTGRES" | sed -E 's#^(postgres(ql)?://[^:/@]*):[^@]*@#\1:Not-The-Pw0rd@#')
  if err=$("$tool" --database "$wrong" -c "select 1 from dual" 2>&1); then
    echo "a refused login must exit non-zero"; exit 1
  fi
  same "refused login" "$(printf '%s' "$err" | cut -c1-52)" "ORA-01017: invalid username/password; logon denied ("
  same "no password shown" "$(printf '%s' "$err" | grep -c Not-The-Pw0rd || true)" "0"
  # The same Oracle text gives the same output on the file and on the server, failures included.
  while IFS= read -r statement; do
    on_file=$("$tool" --database "$db" -c "$statement" 2>&1 || echo "exit $?")
    on_server=$("$tool" --database "$NEXOR_TEST_POSTGRES" -c "$statement" 2>&1 || echo "exit $?")
    same "file and server: $statement" "$on_server" "$on_file"
  done <<'SQL'
select 'a' || null || 'b' juntos, null || '' vazio, 5 / 2 meio, 0.1 + 0.2 soma, to_char(-0.5) texto from dual
select decode(null, null, 'igual', 'outro') d, nvl('', 'nada') n, substr('abcdef', 0, 3) s, trim('  ') t from dual
select to_date('15/03/2024 10:30:00') + 1 amanha, to_date('16/03/2024') - to_date('15/03/2024 12:00:00') dias from dual
select add_months(to_date('31/01/2024'), 1) mes, trunc(to_date('15/03/2024 10:30:00')) dia, round(2.5) r from dual
select 1 / 0 from dual
select to_number('1.5') from dual
select user from dual where sysdate > to_date('01/01/2000') and 1 = 0
SQL
fi

echo "nexor-sql: $passed passed, 0 failed"

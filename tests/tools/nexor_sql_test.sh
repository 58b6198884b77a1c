#!/usr/bin/env bash
# nexor-sql creates a missing database with the schema and says so, prints rows in its fixed
# layout, reports errors in Oracle's form with exit code 1, and refuses a folder as its script or
# a database in a folder that does not exist, naming the path.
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

if err=$("$tool" --database "$db" -c "select 1/0 from dual" 2>&1 >/dev/null); then
  echo "a failing statement must exit non-zero"; exit 1
fi
same error "$err" "ORA-01476: divisor is equal to zero"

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

echo "nexor-sql: $passed passed, 0 failed"

#!/usr/bin/env bash
# nexor-sql creates a missing database with the schema, prints rows in its fixed layout and
# reports errors in Oracle's form with exit code 1.
set -euo pipefail
tool="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
db="$dir/demo.db"

out=$("$tool" --database "$db" \
  -c "insert into nexor_fis.empresa (codigo_empresa, razao_social) values (7, 'Frigorífico Teste')" \
  -c "select codigo_empresa, razao_social, 2.5 meio, -0.125 oitavo, null nada, to_date('15/03/2024 10:30:00') quando from nexor_fis.empresa")
expected=$'CODIGO_EMPRESA\tRAZAO_SOCIAL\tMEIO\tOITAVO\tNADA\tQUANDO\n7\tFrigorífico Teste\t2.5\t-0.125\t\t15/03/2024 10:30:00'
[ "$out" = "$expected" ] || { printf 'unexpected output:\n%s\n' "$out"; exit 1; }

cat > "$dir/script.sql" <<'SQL'
-- a block and a query, as a file
BEGIN
  UPDATE nexor_fis.empresa SET razao_social = 'Outra' WHERE codigo_empresa = 7;
END;
/
select razao_social from nexor_fis.empresa;
SQL
out=$("$tool" --database "$db" "$dir/script.sql")
[ "$out" = $'RAZAO_SOCIAL\nOutra' ] || { printf 'unexpected script output:\n%s\n' "$out"; exit 1; }

if err=$("$tool" --database "$db" -c "select 1/0 from dual" 2>&1 >/dev/null); then
  echo "a failing statement must exit non-zero"; exit 1
fi
[ "$err" = "ORA-01476: divisor is equal to zero" ] || { echo "unexpected error text: $err"; exit 1; }
echo "nexor-sql: 3 passed, 0 failed"

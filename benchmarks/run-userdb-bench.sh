#!/usr/bin/env bash
# Builds a database of 2,000 tables of 40 columns (a few rows each) in a private cluster (once), then
# times the mapping dialog's opening and table choice against psql running the same catalogue queries.
# Usage: run-userdb-bench.sh [dir [benchmark options]]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${QUORVANEL_BUILD:-$top/build}
dir=${1:-$top/bench-data}
[ $# -gt 0 ] && shift
dir=$(mkdir -p "$dir" && cd "$dir" && pwd)
database=userdb_bench
tables=2000
columns=40

[ -f "$build/build.ninja" ] || "$top/scripts/build.sh"
cmake --build "$build" --target userdb_bench

port=$("$top/scripts/cluster-port.sh" "$dir/port" 56432)
"$top/scripts/pg-cluster.sh" start "$dir/pg" "$port"
psql=(psql -X -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$port" -U postgres)

count=$("${psql[@]}" -d "$database" -tAc \
  "select count(*) from pg_class c join pg_namespace n on n.oid = c.relnamespace where n.nspname = 'public' and c.relkind = 'r'" \
  2>/dev/null || echo 0)
if [ "$count" != "$tables" ]; then
  echo "Creating $database with $tables tables of $columns columns..."
  "${psql[@]}" -d postgres -c "drop database if exists $database" -c "create database $database"
  "${psql[@]}" -d "$database" <<SQL
do \$\$
declare
  cols text;
begin
  select string_agg(format('%I text', 'Kolona ' || c), ', ') into cols from generate_series(1, $columns) c;
  for t in 1..$tables loop
    execute format('create table %I (%s)', 'Tabela ' || t, cols);
    execute format('insert into %I select %s from generate_series(1, 5) r', 'Tabela ' || t,
                   (select string_agg('''vrednost '' || r', ', ') from generate_series(1, $columns)));
  end loop;
end
\$\$;
analyze;
SQL
fi

# The same catalogue texts as the program's (src/platform/db/SchemaRowsets.cpp), timed by psql.
tables_sql="select n.nspname, c.relname, case when n.nspname in ('pg_catalog', 'information_schema') or n.nspname like 'pg\\_toast%' then case when c.relkind in ('v', 'm') then 'SYSTEM VIEW' else 'SYSTEM TABLE' end when n.nspname like 'pg\\_temp\\_%' then 'LOCAL TEMPORARY' when c.relkind in ('v', 'm') then 'VIEW' else 'TABLE' end from pg_catalog.pg_class c join pg_catalog.pg_namespace n on n.oid = c.relnamespace where c.relkind in ('r', 'p', 'f', 'v', 'm') and (n.nspname not like 'pg\\_temp\\_%' or n.oid = pg_catalog.pg_my_temp_schema()) order by 3, 1, 2"
columns_sql="select n.nspname, c.relname, a.attname, a.attnum from pg_catalog.pg_attribute a join pg_catalog.pg_class c on c.oid = a.attrelid join pg_catalog.pg_namespace n on n.oid = c.relnamespace where a.attnum > 0 and not a.attisdropped and c.relkind in ('r', 'p', 'f', 'v', 'm') and (n.nspname not like 'pg\\_temp\\_%' or n.oid = pg_catalog.pg_my_temp_schema()) and c.relname = 'Tabela 1234' order by 1, 2, 4"
for name in tables columns; do
  sql_var=${name}_sql
  echo "psql, the $name catalogue query (5 runs):"
  for _ in 1 2 3 4 5; do
    "${psql[@]}" -d "$database" -o /dev/null -c '\timing on' -c "${!sql_var}" | grep -o 'Time: .*'
  done
done
echo "psql, SELECT * FROM one table:"
"${psql[@]}" -d "$database" -o /dev/null -c '\timing on' -c 'select * from "Tabela 1234"' | grep -o 'Time: .*'

QUORVANEL_BENCH_HOST=127.0.0.1 QUORVANEL_BENCH_PORT=$port QUORVANEL_BENCH_DB=$database \
  "$build/bin/userdb_bench" "$@"
echo "The cluster keeps running; stop it with: $top/scripts/pg-cluster.sh stop $dir/pg $port"

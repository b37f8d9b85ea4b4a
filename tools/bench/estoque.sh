#!/usr/bin/env bash
# Measures the stock search by quantity in velkapp on a synthetic set of
# 50,000 stock items: the time from the click on "Pesquisar" to the filled
# result grid, read from the trace lines the search writes when it starts
# ("estoque pesquisa inicio") and once the query is open and the grid holds
# its rows ("estoque pesquisa fim ROWS"); against the same work through the
# sqlite3 command line on the same file (its process start included), as a
# ratio of the medians. The same work: the program's result comes ordered by
# the table's key (Ordem: case-blind, then byte order, then the row's number),
# so the command line is given that ORDER BY too; the key's index is BINARY,
# so SQLite cannot walk it instead of sorting, and sorts as the program does.
# The first and last rows of each are compared, so a different order shows. Not a test.
#   tools/bench/estoque.sh [RUNS]     (needs tools/build.sh host and win, and sqlite3)
runs=${1:-5}
source "$(dirname "$0")/comum.sh"
command -v sqlite3 >/dev/null || { echo "sqlite3 is needed (apt-get install sqlite3)" >&2; exit 1; }

large_set "$work/dados" 10 10 50000
trace=$work/trace.txt
probe_() { "$wine" "$probe" velkapp.exe "$@" >/dev/null; }

start_velkapp "$trace"

ordem="order by Ordem collate nocase, Ordem, rowid"
median() { printf '%s\n' "$@" | sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }

# search ITEM VALUE SQL-OPERATOR: RUNS clicks in velkapp, RUNS runs of sqlite3.
search() {
  local item=$1 value=$2 op=$3 app_times=() cli_times=() rows=""
  probe_ select RGPesquisarEst "$item"
  probe_ settext PesquisarQtdeEst "$value"
  for _ in $(seq "$runs"); do
    local before; before=$(grep -ac " estoque pesquisa fim" "$trace" || true)
    probe_ click PesquisarEstoque
    [[ $(grep -ac " estoque pesquisa fim" "$trace") -gt $before ]] || { echo "the search did not run" >&2; exit 1; }
    local start end
    start=$(grep -a " estoque pesquisa inicio" "$trace" | tail -1 | cut -d' ' -f1)
    end=$(grep -a " estoque pesquisa fim" "$trace" | tail -1)
    rows=${end##* }
    app_times+=($((${end%% *} - start)))
  done
  local cli_rows
  for _ in $(seq "$runs"); do
    local t0 t1
    t0=$(date +%s%N)
    sqlite3 "$work/dados/Estoque.db" "select * from Estoque where Estoque $op ${value/,/.} $ordem" >"$work/cli.txt"
    t1=$(date +%s%N)
    cli_times+=($(((t1 - t0) / 1000000)))
  done
  cli_rows=$(grep -c '' "$work/cli.txt" || true)
  [[ $cli_rows == "$rows" ]] || { echo "velkapp found $rows rows, sqlite3 $cli_rows" >&2; exit 1; }
  if ((rows > 0)); then
    local ends_app ends_cli
    ends_app="$("$wine" "$probe" velkapp.exe cell DBGridEst3 0 0 | tr -d '\r') $("$wine" "$probe" velkapp.exe cell DBGridEst3 $((rows - 1)) 0 | tr -d '\r')"
    ends_cli=$(sed -n '1p;$p' "$work/cli.txt" | cut -d'|' -f1 | paste -sd' ')
    [[ $ends_app == "$ends_cli" ]] || { echo "the first and last rows: velkapp $ends_app, sqlite3 $ends_cli" >&2; exit 1; }
  fi
  local a c
  a=$(median "${app_times[@]}")
  c=$(median "${cli_times[@]}")
  printf '%-16s %6s rows  velkapp %6s ms  sqlite3 CLI %5s ms  ratio %s\n' "$item $value" "$rows" "$a" "$c" \
    "$(awk -v a="$a" -v c="$c" 'BEGIN {printf (c > 0) ? "%.1f" : "n/a", a / c}')"
}

echo "50,000 synthetic stock items; medians of $runs runs"
search "Igual a" 0 "="
search "Menor que" 100 "<"
search "Maior que" 0 ">"

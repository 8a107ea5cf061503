#!/usr/bin/env bash
# Builds the program and the command-line tool, writes the demo sample into a
# fixed folder (made afresh every run) and runs the main job on it.
#  - With a display ($DISPLAY set): starts nolt2005 with the demo folder as
#    its data folder, so the logon dialog proposes the demo database with
#    its user and password and Enter logs on.
#  - Without a display, or with NOLT_RUN_HEADLESS=1: runs the main job
#    through nolt2005-cli (schema upgrade, import, a user table, intake,
#    consolidation to a file, status, the user table's rows, a backup and its
#    restore into a second database)
#    and prints each step's result.
# NOLT_BUILD_DIR and NOLT_DEMO_DIR change the build and demo folders.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${NOLT_BUILD_DIR:-$top/build}
demo=${NOLT_DEMO_DIR:-$top/out/demo}

# Only the two programs are built; the test and benchmark settings of the
# build folder stay as they are.
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=(nolt2005-cli)
headless=${NOLT_RUN_HEADLESS:-0}
[ -z "${DISPLAY:-}" ] && headless=1
[ "$headless" = 1 ] || targets+=(nolt2005)
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"
cli=$build/src/cli/nolt2005-cli

# The demo folder is made afresh; refuse to wipe anything but a demo.
if [ -e "$demo" ]; then
  if [ ! -f "$demo/expected.csv" ] && [ -n "$(ls -A "$demo")" ]; then
    echo "run.sh: $demo exists and holds no demo; set NOLT_DEMO_DIR to another folder" >&2
    exit 1
  fi
  rm -rf -- "$demo"
fi
echo "== demo"
"$cli" demo "$demo"

db=$demo/demo.fdb
report="Месечен отчет на клоновете"
period="Декември 2024"

if [ "$headless" != 1 ]; then
  # The program finds its data folder through the "DataFolder" setting of
  # Kavrinex/Nolt2005; a private configuration folder points it at the demo
  # without touching the user's own setting.
  export XDG_CONFIG_HOME=$demo/config
  mkdir -p "$XDG_CONFIG_HOME/Kavrinex"
  printf '[General]\nDataFolder=%s\n' "$demo" >"$XDG_CONFIG_HOME/Kavrinex/Nolt2005.conf"
  cat <<TEXT
== nolt2005
Logon: the demo database is proposed (SYSDBA / masterkey); press Enter.
Then: "Създаване на отчет" with $demo/report.xml (XML файл) or $demo/template.xls,
"Добавяне на данни" with the folder $demo/intake and the period "$period",
"Обединение на отчети" with the template $demo/consolidation.xlt;
"Настройки на отчетите" shows the imported report's sheets, row kinds, columns and cells;
"OLAP справки по Данни" pivots a sheet's values ("Опресняване", then drag fields onto the axes).
TEXT
  exec "$build/src/app/nolt2005"
fi

# The headless main job, one command per step.
require() {
  if ! "$cli" --help | grep "^  $1 " >/dev/null; then
    echo "run.sh: nolt2005-cli has no '$1' command yet; the main job stops before: $2" >&2
    exit 1
  fi
}
step() {
  local title=$1
  shift
  echo "== $title"
  local start=$SECONDS
  "$@"
  echo "   ($((SECONDS - start)) s)"
}

step "upgrade-db" "$cli" upgrade-db --db "$db"
require import "importing the report definition"
step "import" "$cli" import --db "$db" --xml "$demo/report.xml"
step "table-create" "$cli" table-create --db "$db" --report "$report" --definition "$demo/usertables.json"
require intake "taking in the divisions' workbooks"
# The divisions send .xls, .xlsx and .ods; the native reader's view of one .xlsx.
first_xlsx=$(ls "$demo"/intake/*.xlsx | head -1)
step "cells (first lines of $(basename "$first_xlsx"))" bash -c '"$0" cells "$1" | head -5' "$cli" "$first_xlsx"
step "intake" "$cli" intake --db "$db" --report "$report" --period "$period" --dir "$demo/intake"
step "consolidate" "$cli" consolidate --db "$db" --report "$report" --period "$period" \
  --template "$demo/consolidation.xlt" --out "$demo/consolidated.xls"
step "status" "$cli" status --db "$db" --report "$report" --period "$period"
step "table-rows" "$cli" table-rows --db "$db" --report "$report" --period "$period" --table "Служебни автомобили"
# The first column of "Персонал" side by side for every division, and the same
# column transposed (a row per division) into a PDF.
step "column inquiry" "$cli" column-inquiry --db "$db" --report "$report" --period "$period" \
  --sheet "Персонал" --inquiry "Колона по поделения" --out "$demo/column-inquiry.xls"
step "auto-transpose" "$cli" auto-transpose --db "$db" --report "$report" --period "$period" \
  --sheet "Персонал" --column K1 --out "$demo/transposed.pdf"
step "backup" "$cli" backup --db "$db" --file "$demo/demo.fbk"
step "restore" "$cli" restore --file "$demo/demo.fbk" --db "$demo/restored.fdb"
# An OLAP inquiry saved for the first sheet, then reopened by its name.
inquiry="Суми по поделения и колони"
step "pivot" "$cli" pivot --db "$db" --report "$report" --period "$period" --rows DIV_SHIF_NAME \
  --columns COL_SHIF_NAME --save-as "$inquiry" --out "$demo/pivot.csv"
step "pivot (saved inquiry)" "$cli" pivot --db "$db" --report "$report" --period "$period" \
  --layout "$inquiry" --out "$demo/pivot.pdf"
echo "The consolidated workbook: $demo/consolidated.xls (expected sums in $demo/expected.csv)"
echo "The OLAP inquiry: $demo/pivot.csv and $demo/pivot.pdf"
echo "The column inquiry: $demo/column-inquiry.xls; the transposed column: $demo/transposed.pdf"

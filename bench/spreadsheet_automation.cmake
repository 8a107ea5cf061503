# LibreOffice automation backend: cells read and written per second, with
# per-cell UNO calls (baseline) and with used-area reads / block writes; the
# cost of starting and stopping the office.
add_executable(bench_spreadsheet_automation ${CMAKE_CURRENT_LIST_DIR}/spreadsheet_automation_bench.cpp)
target_link_libraries(bench_spreadsheet_automation PRIVATE nolt_spreadsheet benchmark::benchmark)
target_compile_definitions(bench_spreadsheet_automation PRIVATE
  NOLT_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")

# Intake: 200 division workbooks of 2,000 data cells (3 sheets) through the
# native reader into an embedded database (files and values per second, and
# how the time splits between reading workbooks and storing values), and 20
# of them through LibreOffice for the ratio. bench/intake_workbooks.py makes
# the workbooks (kept out of git) in bench-data/intake of the build.
add_executable(bench_intake ${CMAKE_CURRENT_LIST_DIR}/intake_bench.cpp)
target_link_libraries(bench_intake PRIVATE nolt_intake nolt_schema nolt_db benchmark::benchmark Qt6::Core)
target_compile_definitions(bench_intake PRIVATE
    NOLT_INTAKE_BENCH_DATA="${CMAKE_BINARY_DIR}/bench-data/intake"
    NOLT_INTAKE_BENCH_GENERATOR="${CMAKE_CURRENT_LIST_DIR}/intake_workbooks.py")

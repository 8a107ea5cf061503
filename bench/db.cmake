# Database benchmarks: CELL_DATA inserts and the consolidation's sum, on the
# embedded engine with a database made from create.sql.
add_executable(bench_db ${CMAKE_CURRENT_LIST_DIR}/db_cells.cpp)
target_link_libraries(bench_db PRIVATE nolt_schema nolt_outputs nolt_db benchmark::benchmark Qt6::Core)

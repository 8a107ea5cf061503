# Pivot: 400,000 stored values pivoted (division x row kind by column)
# against reading the same rows from the database, in one run.
add_executable(bench_pivot ${CMAKE_CURRENT_LIST_DIR}/pivot.cpp)
target_link_libraries(bench_pivot PRIVATE nolt_analysis nolt_schema nolt_db benchmark::benchmark Qt6::Core)

# Consolidation: a 10,000-data-cell report over 200 stored workbooks filled
# into its template through LibreOffice, against LibreOffice's own time to
# open and save that template (the ratio is the consolidation's overhead).
add_executable(bench_consolidation ${CMAKE_CURRENT_LIST_DIR}/consolidation.cpp)
target_link_libraries(bench_consolidation PRIVATE nolt_outputs nolt_demo nolt_schema nolt_db
                      benchmark::benchmark Qt6::Core)

# The consolidation's sums against one scan of the period's values, with 1
# and 4 periods stored.
add_executable(bench_consolidation_sums ${CMAKE_CURRENT_LIST_DIR}/consolidation_sums.cpp)
target_link_libraries(bench_consolidation_sums PRIVATE nolt_outputs nolt_schema nolt_db benchmark::benchmark
                      Qt6::Core)

# Report-definition import: time to import a definition of 10,000 and of
# 50,000 data cells into a fresh embedded database (the ratio shows whether
# the import stays linear), and the time to read such a document.
add_executable(bench_reportdef ${CMAKE_CURRENT_LIST_DIR}/reportdef_import.cpp)
target_link_libraries(bench_reportdef PRIVATE nolt_reportdef nolt_schema nolt_db benchmark::benchmark Qt6::Core)
target_include_directories(bench_reportdef PRIVATE ${PROJECT_SOURCE_DIR}/tests/reportdef)

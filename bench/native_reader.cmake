# The native .xls reader against python3-xlrd. Data: bench/native_reader_data.py
# writes the workbooks (kept out of git) into bench-data/native_reader of the
# build; bench/native_reader_compare.py runs both readers and prints the ratio.
add_executable(bench_native_reader ${CMAKE_CURRENT_LIST_DIR}/native_reader.cpp)
target_link_libraries(bench_native_reader PRIVATE nolt_spreadsheet benchmark::benchmark)
target_compile_definitions(bench_native_reader PRIVATE
    NOLT_NATIVE_BENCH_DATA="${CMAKE_BINARY_DIR}/bench-data/native_reader")

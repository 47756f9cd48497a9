find_package(Threads REQUIRED)
add_executable(table_benchmark ${CMAKE_CURRENT_LIST_DIR}/table_benchmark.cpp ${CMAKE_CURRENT_LIST_DIR}/widgets_main.cpp)
target_link_libraries(table_benchmark PRIVATE tabloom_entry tabloom_table tabloom_reopen benchmark::benchmark Threads::Threads)
# The command line is timed as a person runs it: the real tabloom binary.
target_compile_definitions(table_benchmark PRIVATE TABLOOM_BINARY="$<TARGET_FILE:tabloom>")
add_dependencies(table_benchmark tabloom)

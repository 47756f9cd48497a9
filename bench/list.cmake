add_executable(list_benchmark ${CMAKE_CURRENT_LIST_DIR}/list_benchmark.cpp ${CMAKE_CURRENT_LIST_DIR}/widgets_main.cpp)
target_link_libraries(list_benchmark PRIVATE tabloom_entry benchmark::benchmark)

add_executable(reopen_benchmark ${CMAKE_CURRENT_LIST_DIR}/reopen_benchmark.cpp)
find_package(PkgConfig REQUIRED)
pkg_check_modules(EXPAT REQUIRED IMPORTED_TARGET expat)
target_link_libraries(reopen_benchmark PRIVATE tabloom_reopen tabloom_publish PkgConfig::EXPAT benchmark::benchmark)

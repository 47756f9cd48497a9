#!/usr/bin/env bash
# Builds the fuzz targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer in
# build-fuzz, then runs each for 60 seconds (or as many as the first argument says): the
# record-data fuzzer, the published-folder fuzzer, which reads any db.xml and db.htm back, and the
# table-reader fuzzer, which reads any bytes as CSV or tab-separated text.
# Inputs that fail are left in build-fuzz as crash-* files.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
cd "$source_dir"
seconds=${1:-60}

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link -DTABLOOM_FUZZ=ON -DTABLOOM_SANITIZE=ON \
    -DTABLOOM_TESTS=OFF -DTABLOOM_BENCH=OFF
cmake --build build-fuzz --target record_data_fuzzer published_folder_fuzzer table_reader_fuzzer -j 2

cd build-fuzz
# Qt's own libraries are not instrumented; what they leave allocated at exit is not ours to report.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for target in record_data published_folder table_reader; do
    seeds="$source_dir/fuzz/seeds"
    [[ $target == published_folder ]] && seeds="$source_dir/fuzz/published_folder_seeds"
    [[ $target == table_reader ]] && seeds="$source_dir/fuzz/table_seeds"
    mkdir -p "corpus-$target"
    "./fuzz/${target}_fuzzer" -max_total_time="$seconds" -max_len=8192 -timeout=10 "corpus-$target" "$seeds"
done

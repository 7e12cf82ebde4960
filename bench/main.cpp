// Measures each kind of work beside its floor. docs/performance.md describes the method.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "bench/ratio_table.h"
#include "bench/rows.h"
#include "support/user_settings.h"

namespace {

using namespace qor;
using namespace qor::bench;

/// The program's defaults come first, so that the command line overrides them.
bool readOptions(int argc, char** argv) {
    std::string defaults[] = {"--benchmark_repetitions=9", "--benchmark_min_time=0.05",
                              "--benchmark_enable_random_interleaving=true"};
    std::vector<char*> arguments{argv[0]};
    for (std::string& option : defaults) arguments.push_back(option.data());
    arguments.insert(arguments.end(), argv + 1, argv + argc);

    int count = static_cast<int>(arguments.size());
    // Takes out the options it knows and lowers the count, so that whatever remains after the
    // program's name is unrecognized.
    benchmark::Initialize(&count, arguments.data());
    return !benchmark::ReportUnrecognizedArguments(count, arguments.data());
}

bool measureRows() {
    // The workloads refer to the server and the table to `rows`, so the order of these
    // declarations keeps both alive for as long as they are used.
    const HeadlessServer server;
    const std::vector<Row> rows = makeRows(server);
    for (const Row& row : rows) {
        // The time that counts is the one measure() sets, not that of its loop, which also runs
        // the floor.
        benchmark::RegisterBenchmark(row.name.c_str(), measure, row)->UseManualTime();
    }
    RatioTable table(rows);
    // A filter that matches no benchmark gives 0, and so counts as a failure.
    return benchmark::RunSpecifiedBenchmarks(&table) > 0 && table.measuredAll();
}

}  // namespace

int main(int argc, char** argv) {
    test::clearUserSettings();
    try {
        return readOptions(argc, argv) && measureRows() ? EXIT_SUCCESS : EXIT_FAILURE;
    } catch (const std::exception& error) {
        std::cerr << "bench: " << error.what() << '\n';
        return EXIT_FAILURE;
    }
}

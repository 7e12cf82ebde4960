/*
 * Samples a row's work and floor in pairs and reduces them by medians in two stages. measure()
 * turns the samples of one repetition into three counters; RatioTable collects these by row name
 * and turns them into one line per row. ReportRuns() is called as results come in, and Finalize()
 * prints the table at the end.
 */
#include "bench/ratio_table.h"

#include <algorithm>
#include <cstdio>

namespace qor::bench {
namespace {

using Run = benchmark::BenchmarkReporter::Run;

constexpr char kWork[] = "work_ns";
constexpr char kFloor[] = "floor_ns";
constexpr char kRatio[] = "ratio";

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // For an odd number both indices are the middle, for 9 values 4 and 4; for 4 values they are 1
    // and 2. There must be at least one value.
    return (values[(values.size() - 1) / 2] + values[values.size() / 2]) / 2;
}

std::vector<double> valuesOf(const std::vector<Run>& runs, const char* counter) {
    std::vector<double> values;
    values.reserve(runs.size());
    for (const Run& run : runs) values.push_back(run.counters.at(counter));
    return values;
}

void printRow(const Row& row, const std::vector<Run>& runs) {
    // The printed ratio is the median of these, so it need not equal the quotient of the two
    // printed times.
    const std::vector<double> ratios = valuesOf(runs, kRatio);
    const auto [least, most] = std::minmax_element(ratios.begin(), ratios.end());
    std::printf("| %-30s | %10.2f | %-18s | %10.2f | %5.2f | %5.2f - %5.2f | ", row.name.c_str(),
                median(valuesOf(runs, kWork)), row.floorName.c_str(),
                median(valuesOf(runs, kFloor)), median(ratios), *least, *most);
    // Compared before rounding: a ratio of 1.504 is printed as 1.50, yet misses a goal of 1.5.
    if (row.goal) {
        std::printf("%4.2f %-6s |\n", *row.goal, median(ratios) <= *row.goal ? "met" : "missed");
    } else {
        std::printf("%11s |\n", "");
    }
}

}  // namespace

void measure(benchmark::State& state, const Row& row) {
    WorkloadProcess floorProcess(row.floor);
    WorkloadProcess workProcess(row.work);
    std::map<std::string, std::vector<double>> samples;
    while (state.KeepRunning()) {
        // Floor and work are sampled back to back, so that a drift in the machine's speed affects
        // both and largely cancels out in their ratio.
        const std::optional<Sample> floor = floorProcess.takeSample();
        const std::optional<Sample> work = workProcess.takeSample();
        if (!floor || !work) return state.SkipWithError("could not be measured");
        // The work alone counts towards the benchmark's minimum time; the floor comes on top.
        state.SetIterationTime(work->seconds);
        samples[kWork].push_back(work->nanosecondsPerUnit());
        samples[kFloor].push_back(floor->nanosecondsPerUnit());
        samples[kRatio].push_back(work->nanosecondsPerUnit() / floor->nanosecondsPerUnit());
    }
    for (const auto& [counter, values] : samples) state.counters[counter] = median(values);
}

bool RatioTable::ReportContext(const Context& context) {
    PrintBasicContext(&GetOutputStream(), context);
    return true;
}

void RatioTable::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        if (run.error_occurred) {
            GetErrorStream() << run.run_name.function_name << ": " << run.error_message << '\n';
            measuredAll_ = false;
        } else if (run.run_type == Run::RT_Iteration) {
            // Google Benchmark also reports aggregates of the repetitions, which would distort the
            // medians if they were kept as further runs.
            repetitions_[run.run_name.function_name].push_back(run);
        }
    }
}

void RatioTable::Finalize() {
    std::puts(
        "\n"
        "| Work                           |         ns | Floor              |         ns "
        "| Ratio | Range         | Goal        |\n"
        "|--------------------------------|-----------:|--------------------|-----------:"
        "|------:|---------------|-------------|");
    // Goes by `rows_`, because the map is sorted by name. A row that was filtered out, or had no
    // successful repetition, gets no line.
    for (const Row& row : rows_) {
        if (repetitions_.contains(row.name)) printRow(row, repetitions_[row.name]);
    }
}

}  // namespace qor::bench

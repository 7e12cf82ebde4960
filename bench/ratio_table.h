// Measures a row, and sums up all rows in a table of ratios and goals.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <span>
#include <string>
#include <vector>

#include "bench/rows.h"

namespace qor::bench {

/// One repetition: the work and its floor take turns, each in a fresh process. The counters are the
/// median times per unit, and the median of the ratios of neighbouring samples.
void measure(benchmark::State& state, const Row& row);

/// Prints the medians of the repetitions, in the order of `rows`, as a Markdown table.
class RatioTable : public benchmark::BenchmarkReporter {
public:
    explicit RatioTable(std::span<const Row> rows) : rows_(rows) {}

    bool ReportContext(const Context& context) override;
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

    bool measuredAll() const { return measuredAll_; }

private:
    std::span<const Row> rows_;
    std::map<std::string, std::vector<Run>> repetitions_;
    bool measuredAll_ = true;
};

}  // namespace qor::bench

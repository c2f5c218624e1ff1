// The closing summary: every figure the benchmarks produced and the ratios they are judged by.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

// What the benchmarks reported, by benchmark name.
struct Results {
  std::map<std::string, double> median_rate;  // items per second, median of the repetitions
  std::map<std::string, std::map<std::string, double>> counters;  // of the last run
};

// Prints as the console reporter does (only the aggregates of repeated benchmarks) and keeps
// the results for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  SummaryReporter();
  void ReportRuns(const std::vector<Run>& reports) override;
  Results Collected() const;

 private:
  std::map<std::string, std::vector<double>> rates_;  // items per second, one per repetition
  std::map<std::string, std::map<std::string, double>> counters_;
};

// Writes the summary to standard output and, when `path` is not empty, "KEY VALUE" lines that
// scripts read. `cores`: the machine's, as nproc counts them.
void PrintSummary(const Results& results, int cores, const std::string& path);

}  // namespace bench

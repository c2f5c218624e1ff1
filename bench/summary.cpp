#include "bench/summary.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "bench/scenarios.h"

namespace bench {

namespace {

constexpr double kFloorTarget = 0.85;

std::string NameOf(const benchmark::BenchmarkReporter::Run& r) {
  std::string name = r.run_name.function_name;
  if (!r.run_name.args.empty()) name += "/" + r.run_name.args;
  return name;
}

}  // namespace

// Colour only on a terminal: the script's output is read in logs.
SummaryReporter::SummaryReporter()
    : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

void SummaryReporter::ReportRuns(const std::vector<Run>& reports) {
  std::vector<Run> shown;
  for (const Run& r : reports) {
    // Repeated benchmarks show their aggregates only.
    if (r.run_type == Run::RT_Aggregate || r.repetitions <= 1) shown.push_back(r);
    if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
    std::map<std::string, double>& kept = counters_[NameOf(r)];
    for (const auto& [counter, value] : r.counters) kept[counter] = value.value;
    auto it = r.counters.find("items_per_second");
    if (it != r.counters.end()) rates_[NameOf(r)].push_back(it->second.value);
  }
  ConsoleReporter::ReportRuns(shown);
}

Results SummaryReporter::Collected() const {
  Results results;
  results.counters = counters_;
  for (auto [name, values] : rates_) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    results.median_rate[name] = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  }
  return results;
}

void PrintSummary(const Results& results, int cores, const std::string& path) {
  FILE* keys = path.empty() ? nullptr : std::fopen(path.c_str(), "w");
  std::printf("\n== summary (%d cores)\n", cores);
  if (keys) std::fprintf(keys, "cores %d\n", cores);

  std::printf(
      "whole program, headless, over the recording, %ld passes a run, beside the drawing floor; "
      "medians over pairs of runs measured back to back (thread CPU time):\n",
      kProgramPasses);
  std::printf("  %-11s %15s %15s %14s %16s\n", "setting", "program pass/s", "floor pass/s",
              "program/floor", "(lowest..highest)");
  for (const Scenario& s : Scenarios()) {
    auto it = results.counters.find(std::string("ProgramAndFloor/") + s.name);
    if (it == results.counters.end()) continue;
    const std::map<std::string, double>& c = it->second;
    double ratio = c.at("program_over_floor");
    std::printf("  %-11s %15.0f %15.0f %14.3f   (%.3f..%.3f)", s.name, c.at("program_passes_per_s"),
                c.at("floor_passes_per_s"), ratio, c.at("lowest_ratio"), c.at("highest_ratio"));
    if (&s == &StartSettings()) {
      std::printf("   target >= %.2f: %s", kFloorTarget, ratio >= kFloorTarget ? "met" : "NOT met");
    }
    std::printf("\n");
    if (keys) {
      std::fprintf(keys, "program_%s %.0f\nfloor_%s %.0f\nratio_%s %.4f\n", s.name,
                   c.at("program_passes_per_s"), s.name, c.at("floor_passes_per_s"), s.name, ratio);
    }
  }

  bool any_primitive = false;
  for (const auto& [name, rate] : results.median_rate) {
    if (name.starts_with("BM_Floor")) continue;  // shown beside the service
    if (!any_primitive) {
      std::printf(
          "primitives, through the graphics services (median ns per call; the floor's "
          "plain code for the same pixels beside):\n");
    }
    any_primitive = true;
    std::printf("  %-38s %10.1f ns", name.c_str(), 1e9 / rate);
    auto floor = results.median_rate.find("BM_Floor" + name.substr(3));
    if (floor != results.median_rate.end()) {
      std::printf("   floor %10.1f ns   service/floor speed %.3f", 1e9 / floor->second,
                  rate / floor->second);
    }
    std::printf("\n");
    if (keys) std::fprintf(keys, "primitive_%s %.0f\n", name.c_str(), rate);
  }
  if (keys) std::fclose(keys);
}

}  // namespace bench

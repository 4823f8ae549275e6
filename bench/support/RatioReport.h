#pragma once
// Runs a benchmark program's registered benchmarks, prints the usual console
// output, then a table of ratios between results of the same run (medians
// when --benchmark_repetitions is given): figures on a shared machine move,
// their ratios much less.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace bench_support {

// `name` held against `baseline`; `passes` baselines make the same amount of
// work (a sequence of seven copies against one memcpy, say).
struct Comparison {
  const char* name;
  const char* baseline;
  const char* target = "recorded";
  double passes = 1;
};

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(std::span<const Comparison> comparisons) : comparisons_(comparisons) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      if (run.run_type == Run::RT_Iteration) times_[run.run_name.function_name] = run.GetAdjustedRealTime();
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& [name, median] : medians_) times_[name] = median;
    std::printf("\n%-32s %-24s %12s %12s %8s  %s\n", "measured", "against", "time (ns)", "baseline", "ratio",
                "target");
    for (const Comparison& c : comparisons_) {
      const auto measured = times_.find(c.name), base = times_.find(c.baseline);
      if (measured == times_.end() || base == times_.end()) continue;
      const double baseline = base->second * c.passes;
      std::printf("%-32s %-24s %12.1f %12.1f %7.2fx  %s\n", c.name, c.baseline, measured->second, baseline,
                  measured->second / baseline, c.target);
    }
  }

 private:
  std::span<const Comparison> comparisons_;
  std::map<std::string, double> times_;
  std::map<std::string, double> medians_;
};

// The whole of a benchmark program's main, once its benchmarks are registered.
inline int RunWithRatios(int argc, char** argv, std::span<const Comparison> comparisons) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter(comparisons);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench_support

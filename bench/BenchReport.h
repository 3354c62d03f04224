#pragma once

// The console report of both benchmark programs: Google Benchmark's lines, then for every
// benchmark run at N and at `factor` N the ratio of their times.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace tarnuk::bench {

class TScalingReporter : public benchmark::ConsoleReporter {
public:
    // `argName`: only runs whose argument has that name count (empty: every named argument);
    // `goal` is printed in the heading.
    TScalingReporter(double factor, std::string goal, std::string argName = {})
        : factor_(factor), goal_(std::move(goal)), argName_(std::move(argName)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
            const std::string& args = r.run_name.args;
            const size_t colon = args.find(':');
            if (colon == std::string::npos) continue;
            if (!argName_.empty() && args.compare(0, colon, argName_) != 0) continue;
            times_[r.run_name.function_name][std::stod(args.substr(colon + 1))] =
                r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::ostream& out = GetOutputStream();
        const std::string k = std::to_string(static_cast<int>(factor_)) + "N/N";
        out << "\nScaling (time at " << static_cast<int>(factor_) << " N over time at N; " << goal_
            << "):\n";
        char line[256];
        for (const auto& [name, byN] : times_) {
            if (byN.size() < 2) continue;
            const auto& [n, t] = *byN.begin();
            const auto big = byN.find(n * factor_);
            if (big == byN.end()) continue;
            std::snprintf(line, sizeof line, "  %-28s N=%-9.0f %s = %6.2f\n", name.c_str(), n,
                          k.c_str(), big->second / t);
            out << line;
        }
    }

private:
    double factor_;
    std::string goal_, argName_;
    std::map<std::string, std::map<double, double>> times_;
};

} // namespace tarnuk::bench

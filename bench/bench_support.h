// What every benchmark program here shares: rows run interleaved in random order with
// repetitions, each row reported as its median with its spread, and after the run the ratios
// that matter, each from the medians of the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace bench {

// One comparison printed after the run: the median of `row` over the median of `base`.
struct Ratio {
    std::string label;
    std::string row;
    std::string base;
    double limit;     // the goal: at most this; 0 for a comparison without a goal
    double scale = 1; // the ratio is divided by it, e.g. the items of row over those of base
};

struct Figure {
    double median = 0; // seconds
    double spread = 0; // coefficient of variation, 0.05 for 5 %
};

// A run that failed or was skipped: Google Benchmark 1.8 replaced the flag error_occurred with
// the state skipped; read whichever the installed release has.
template <class R> auto Failed(const R& run, int) -> decltype(static_cast<bool>(run.error_occurred))
{
    return run.error_occurred;
}
template <class R> bool Failed(const R& run, long) { return static_cast<bool>(run.skipped); }

class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (Failed(run, 0))
                continue;
            std::string name = run.run_name.str();
            // Rows are named without the suffixes that say how they were timed.
            for (const char* suffix : {"/manual_time", "/iterations:1"})
                if (const std::size_t at = name.find(suffix); at != std::string::npos)
                    name.erase(at, std::char_traits<char>::length(suffix));
            if (run.run_type == Run::RT_Iteration && figures.count(name) == 0)
                figures[name].median = Seconds(run); // a single repetition
            else if (run.aggregate_name == "median")
                figures[name].median = Seconds(run);
            else if (run.aggregate_name == "cv")
                figures[name].spread = run.real_accumulated_time;
        }
    }

    void PrintSummary(const char* title, const std::vector<Ratio>& ratios) const
    {
        std::printf("\n%s (medians of one interleaved run; spread is the coefficient of variation)\n\n", title);
        std::printf("| Row | Median | Spread |\n|---|---:|---:|\n");
        for (const auto& [name, figure] : figures)
            std::printf("| %s | %s | %.1f %% |\n", name.c_str(), Time(figure.median).c_str(), figure.spread * 100);
        std::printf("\n| Ratio | Value | Goal | Met |\n|---|---:|---:|---|\n");
        for (const Ratio& r : ratios) {
            const auto row = figures.find(r.row), base = figures.find(r.base);
            if (row == figures.end() || base == figures.end() || base->second.median <= 0) {
                std::printf("| %s | not measured | | |\n", r.label.c_str());
                continue;
            }
            const double value = row->second.median / base->second.median / r.scale;
            if (r.limit <= 0) // a comparison without a goal
                std::printf("| %s | %.2f | — | |\n", r.label.c_str(), value);
            else
                std::printf("| %s | %.2f | ≤ %.2f | %s |\n", r.label.c_str(), value, r.limit,
                            value <= r.limit ? "yes" : "no");
        }
    }

    const std::map<std::string, Figure>& Figures() const { return figures; }

    // The same rows and ratios as JSON, for bench/run_all.py to gather several runs:
    // {"rows": {NAME: {"median": SECONDS, "spread": CV}}, "ratios": [{"label", "value", "limit"}]}
    // with "value" null for a ratio not measured.
    void WriteSummary(const char* path, const std::vector<Ratio>& ratios) const
    {
        FILE* out = std::fopen(path, "w");
        if (!out)
            return;
        std::fprintf(out, "{\"rows\": {");
        const char* comma = "";
        for (const auto& [name, figure] : figures) {
            std::fprintf(out, "%s\n  \"%s\": {\"median\": %.9g, \"spread\": %.6g}", comma, name.c_str(), figure.median,
                         figure.spread);
            comma = ",";
        }
        std::fprintf(out, "},\n\"ratios\": [");
        comma = "";
        for (const Ratio& r : ratios) {
            const auto row = figures.find(r.row), base = figures.find(r.base);
            std::fprintf(out, "%s\n  {\"label\": \"%s\", \"limit\": %g, \"value\": ", comma, r.label.c_str(), r.limit);
            if (row == figures.end() || base == figures.end() || base->second.median <= 0)
                std::fprintf(out, "null}");
            else
                std::fprintf(out, "%.6g}", row->second.median / base->second.median / r.scale);
            comma = ",";
        }
        std::fprintf(out, "]}\n");
        std::fclose(out);
    }

private:
    static double Seconds(const Run& run)
    {
        double unit = 1;
        switch (run.time_unit) {
        case benchmark::kNanosecond:
            unit = 1e-9;
            break;
        case benchmark::kMicrosecond:
            unit = 1e-6;
            break;
        case benchmark::kMillisecond:
            unit = 1e-3;
            break;
        default:
            break;
        }
        return run.GetAdjustedRealTime() * unit;
    }

    static std::string Time(double seconds)
    {
        char buf[32];
        if (seconds >= 1)
            std::snprintf(buf, sizeof buf, "%.2f s", seconds);
        else if (seconds >= 1e-3)
            std::snprintf(buf, sizeof buf, "%.2f ms", seconds * 1e3);
        else if (seconds >= 1e-6)
            std::snprintf(buf, sizeof buf, "%.2f µs", seconds * 1e6);
        else
            std::snprintf(buf, sizeof buf, "%.0f ns", seconds * 1e9);
        return buf;
    }

    std::map<std::string, Figure> figures;
};

// Runs every registered row interleaved with repetitions (flags given on the command line
// still win), then prints the rows and the ratios, and writes them as JSON to the file that
// VELQUOR_BENCH_SUMMARY names, if any.
inline int Main(int argc, char** argv, const char* title, const std::vector<Ratio>& ratios)
{
    std::vector<char*> args{argv[0]};
    static char repetitions[] = "--benchmark_repetitions=9";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    static char minTime[] = "--benchmark_min_time=0.05";
    args.insert(args.end(), {repetitions, interleave, aggregates, minTime});
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary(title, ratios);
    if (const char* summary = std::getenv("VELQUOR_BENCH_SUMMARY"); summary && *summary)
        reporter.WriteSummary(summary, ratios);
    benchmark::Shutdown();
    return 0;
}

} // namespace bench

// The table `make bench` ends with: every goal the benchmarks measure, its measured value, the
// ratio of the value to the goal and whether the goal is met. Reads the results the benchmark
// programs wrote to one folder (Google Benchmark's JSON and the long-session and money programs'
// own JSON); a measure whose results are missing says so instead of a value.
//
//   bench_table RESULTS_FOLDER

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// Both bounds are inclusive: a value equal to its goal meets it.
enum class Direction { AtMost, AtLeast };

// Rows fills this by position, so the order of the fields matters. An empty value is what marks a
// row as not measured; main then prints the note as the reason, while beside a value it prints the
// note in brackets.
struct Row {
    std::string measure;
    Direction direction;
    double goal;
    std::string unit;
    std::optional<double> value;
    // Why there is no value, or what to know about it.
    std::string note;
};

// Google Benchmark writes a counter that is not a number (the spread of a constant counter) as a
// bare NaN, which JSON does not allow; it reads as null.
std::optional<json> ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        return std::nullopt;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Infinities become null too, and a leading minus goes with them: ": -nan" turns into ":
    // null". The text has to be patched before parsing, because one bare NaN would make the whole
    // file unreadable.
    static const std::regex notANumber(R"(:\s*-?(NaN|nan|Infinity|inf)\b)");
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // and is treated like a file that is not there.
    json parsed = json::parse(std::regex_replace(text, notANumber, ": null"), nullptr, false);
    if (parsed.is_discarded()) {
        return std::nullopt;
    }
    return parsed;
}

// A unit not listed here, "us" included, leaves the number as it is.
double ToMicroseconds(double time, const std::string& unit) {
    if (unit == "ns") return time / 1000.0;
    if (unit == "ms") return time * 1000.0;
    if (unit == "s") return time * 1e6;
    return time;
}

// A Google Benchmark run: the first entry whose run name starts with the prefix (and, when
// given, of that aggregate).
std::optional<json> FindRun(const std::optional<json>& results, const std::string& prefix,
                            const std::string& aggregate = "") {
    if (!results || !results->contains("benchmarks")) {
        return std::nullopt;
    }
    // Plain runs carry no aggregate name, so the default "" picks them and passes over mean,
    // median and the like. BM_SaveGame reports aggregates only and is found just by asking for
    // "median". Matching a prefix of the run name tolerates the suffixes the library appends, such
    // as "/real_time".
    for (const json& run : (*results)["benchmarks"]) {
        const std::string name = run.value("run_name", run.value("name", ""));
        if (name.rfind(prefix, 0) == 0 && run.value("aggregate_name", "") == aggregate) {
            return run;
        }
    }
    return std::nullopt;
}

// Benchmarks report in the unit each one chose, so the time is converted before it meets a goal in
// microseconds: 2.5 ms becomes 2500, against a goal of 3000.
std::optional<double> RunMicroseconds(const std::optional<json>& run) {
    if (!run) return std::nullopt;
    return ToMicroseconds(run->value("real_time", 0.0), run->value("time_unit", "ns"));
}

// The number check matters because ReadJson turns NaN into null, and get<double>() throws on null.
std::optional<double> Counter(const std::optional<json>& run, const std::string& counter) {
    if (!run || !run->contains(counter) || !(*run)[counter].is_number()) return std::nullopt;
    return (*run)[counter].get<double>();
}

// An absent operand or a zero divisor gives no value, so the row reads as not measured instead of
// showing an infinite ratio.
std::optional<double> Divided(std::optional<double> a, std::optional<double> b) {
    if (!a || !b || *b == 0.0) return std::nullopt;
    return *a / *b;
}

// The minute must match exactly. A run that its budget stopped at minute 37 has a mark there, but
// no row asks for it.
std::optional<json> Mark(const std::optional<json>& longSession, int minute) {
    if (!longSession) return std::nullopt;
    for (const json& mark : longSession->value("marks", json::array())) {
        if (mark.value("minute", 0) == minute) return mark;
    }
    return std::nullopt;
}

std::optional<double> Field(const std::optional<json>& object, const std::string& name) {
    if (!object || !object->contains(name) || !(*object)[name].is_number()) return std::nullopt;
    return (*object)[name].get<double>();
}

// Keeps about three significant digits: 0.85 gives "0.85", 12.34 gives "12.3" and 4000 gives
// "4000". Negative numbers, which a drop in memory can produce, fall to the last case and get two
// decimals.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, value >= 100 ? "%.0f" : value >= 10 ? "%.1f" : "%.2f", value);
    return text;
}

// Builds the rows in the order they are printed. Each lookup accepts an empty optional and passes
// it on, so a missing file empties its own rows and leaves the others alone.
std::vector<Row> Rows(const std::filesystem::path& folder) {
    const auto engine = ReadJson(folder / "engine_bench.json");
    const auto game = ReadJson(folder / "game_bench.json");
    const auto wholeFrame = ReadJson(folder / "whole_frame_bench.json");
    const auto platform = ReadJson(folder / "platform_bench.json");
    const auto analytics = ReadJson(folder / "analytics_load_bench.json");
    const auto money = ReadJson(folder / "money_bench.json");
    const auto longSession = ReadJson(folder / "long_session_bench.json");

    // The names are prefixes of the benchmarks' registered names and the fields are keys of their
    // JSON. Renaming either side alone turns the row into "not measured".
    std::vector<Row> rows{
        {"TarvixEvent custom event, idle (p99)", Direction::AtMost, 2, "us",
         Counter(FindRun(analytics, "BM_ReportEvent/0/"), "p99_us"), ""},
        {"TarvixEvent custom event, 10,000 queued (p99)", Direction::AtMost, 2, "us",
         Counter(FindRun(analytics, "BM_ReportEvent/10000/"), "p99_us"), ""},
        {"busy airport, whole frame (10 lines, SDK, overlay)", Direction::AtMost, 50, "us",
         RunMicroseconds(FindRun(wholeFrame, "BM_BusyAirportWholeFrame")), ""},
        {"busy airport, controller step only", Direction::AtMost, 50, "us",
         RunMicroseconds(FindRun(game, "BM_ControllerStepBusyAirport")), "the whole frame's goal"},
        {"engine frame, 1,000 idle objects", Direction::AtMost, 5, "us",
         RunMicroseconds(FindRun(engine, "BM_FrameWithThousandIdleObjects")), ""},
        {"software renderer, one 540x960 airport frame", Direction::AtMost, 4000, "us",
         RunMicroseconds(FindRun(game, "BM_SoftwareRendererAirportFrame")), ""},
        {"RSS, 10-minute headless autoplay", Direction::AtMost, 40, "MB", Field(Mark(longSession, 10), "rss_mb"), ""},
        {"platform transport / plain libcurl (calls/s)", Direction::AtLeast, 0.9, "x",
         Divided(Counter(FindRun(platform, "BM_GetRewardingWindowThroughTransport"), "calls/s"),
                 Counter(FindRun(platform, "BM_SameBytesWithPlainCurl"), "calls/s")),
         ""},
        {"SaveGame, one batch on the busy airport (median)", Direction::AtMost, 3000, "us",
         RunMicroseconds(FindRun(game, "BM_SaveGame", "median")), ""},
    };

    const std::optional<json> gameMoney = money ? std::optional<json>(money->value("game", json::object())) : std::nullopt;
    const std::optional<json> library =
        money && money->contains("break_infinity") ? std::optional<json>((*money)["break_infinity"]) : std::nullopt;
    // Becomes the note of all four money rows, so it explains why they have no value when the
    // library was not timed.
    const std::string skipped = money && money->contains("skipped") ? (*money)["skipped"].get<std::string>() : "";
    const struct {
        const char* name;
        const char* field;
        double goal;
    } moneyOperations[] = {{"add", "add_ns", 10}, {"compare", "compare_ns", 5}, {"long text", "long_text_ns", 5},
                           {"short text", "short_text_ns", 5}};
    // The library's time is divided by the game's, so bigger is better: 200 ns against 10 ns is a
    // speed-up of 20, which meets a goal of 10.
    for (const auto& operation : moneyOperations) {
        rows.push_back({std::string("money ") + operation.name + ", speed-up on break_infinity.js", Direction::AtLeast,
                        operation.goal, "x", Divided(Field(library, operation.field), Field(gameMoney, operation.field)),
                        skipped});
    }

    const auto base = Mark(longSession, 10);
    // Set only when there is a long-session result that did not finish. Without the file it stays
    // empty and main falls back to "no result".
    const std::string notReached = longSession && !longSession->value("finished", false)
                                       ? "not reached in the run's wall-clock budget"
                                       : "";
    // These minutes have to be among the marks long_session_bench takes, and the key built below
    // has to match the one it writes, such as "frame_p99_ms". With 0.50 ms at minute 10 and 0.55
    // ms at minute 60 the value is 1.1, within the goal of 1.2.
    for (const int minute : {60, 240, 480}) {
        const auto mark = Mark(longSession, minute);
        for (const char* percentile : {"p50", "p99"}) {
            const std::string field = std::string("frame_") + percentile + "_ms";
            rows.push_back({"frame " + std::string(percentile) + ", minute " + std::to_string(minute) + " / minute 10",
                            Direction::AtMost, 1.2, "x", Divided(Field(mark, field), Field(base, field)),
                            mark ? "" : notReached});
        }
    }
    const auto last = Mark(longSession, 480);
    const auto lastRss = Field(last, "rss_mb");
    const auto baseRss = Field(base, "rss_mb");
    // A difference in megabytes, not a ratio, so both marks are needed. It is negative when memory
    // shrank.
    rows.push_back({"RSS growth, minute 480 - minute 10", Direction::AtMost, 10, "MB",
                    lastRss && baseRss ? std::optional<double>(*lastRss - *baseRss) : std::nullopt,
                    last ? "" : notReached});
    const bool finished = longSession && longSession->value("finished", false);
    const bool oneCpu = longSession && longSession->value("one_cpu", false);
    // The wall time counts only for a finished run, since one cut short could look fast. The
    // missing-file case is tested first because the later branches read from longSession.
    rows.push_back({"480-minute autoplay, wall time on one core", Direction::AtMost, 300, "s",
                    finished ? Field(longSession, "wall_seconds") : std::nullopt,
                    !longSession ? ""
                    : !finished  ? "not finished: stopped at game minute " +
                                      std::to_string(longSession->value("minutes_played", 0)) + " after " +
                                      Number(Field(longSession, "wall_seconds").value_or(0)) + " s"
                    : !oneCpu    ? "ran on every CPU: the pin to one was refused"
                                 : ""});
    return rows;
}

}  // namespace

// The exit status tells nothing about the goals: it is 0 even when some are missed, and 2 only for
// a wrong argument count.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "use: %s RESULTS_FOLDER\n", argv[0]);
        return 2;
    }
    const std::vector<Row> rows = Rows(argv[1]);
    int met = 0;
    // Kept apart from the missed goals, which are what remains: of 21 rows with 15 met and 4
    // unmeasured, 2 were missed.
    int unmeasured = 0;
    std::printf("\n%-50s %12s %12s %7s  %s\n", "measure", "goal", "measured", "ratio", "met");
    for (const Row& row : rows) {
        const std::string goal = (row.direction == Direction::AtMost ? "<= " : ">= ") + Number(row.goal) + " " + row.unit;
        if (!row.value) {
            ++unmeasured;
            std::printf("%-50s %12s %12s %7s  not measured: %s\n", row.measure.c_str(), goal.c_str(), "-", "-",
                        row.note.empty() ? "no result" : row.note.c_str());
            continue;
        }
        // Compares the unrounded value, so 50.04 us against a goal of 50 prints as "50.0 us" and
        // still says "no".
        const bool ok = row.direction == Direction::AtMost ? *row.value <= row.goal : *row.value >= row.goal;
        met += ok ? 1 : 0;
        const std::string measured = Number(*row.value) + " " + row.unit;
        // How to read the ratio depends on the direction: 45 us against at most 50 gives 0.90 and
        // is met, while a speed-up of 20 against at least 10 gives 2.00. The temporary strings
        // live until the call ends, so their c_str() pointers hold.
        std::printf("%-50s %12s %12s %7s  %s%s\n", row.measure.c_str(), goal.c_str(), measured.c_str(),
                    Number(*row.value / row.goal).c_str(), ok ? "yes" : "no",
                    row.note.empty() ? "" : ("  (" + row.note + ")").c_str());
    }
    std::printf("%d of %zu goals met, %d not measured (ratio: measured / goal)\n", met, rows.size(), unmeasured);
    return 0;
}

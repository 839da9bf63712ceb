// The game's money operations next to break_infinity.js, the big-number library idle games in
// JavaScript use, on the same inputs in one run: adding an amount to a balance (with the carries
// it brings), comparing an amount with a balance, the balance's long text and an amount's short
// text (break_infinity.js: toFixed(0) and toExponential(2)). Each figure is the median over
// repetitions of the nanoseconds one operation takes. The JavaScript side runs when node and the
// npm package are there (scripts/bench installs it under the build folder); otherwise a note says why not.
//
//   money_bench [--node-modules DIR] [--json results.json]

#include "game/money/GroupArray.h"
#include "game/money/Money.h"
#include "game/money/MoneyAmount.h"
#include "game/money/MoneyText.h"

#include <CLI/CLI.hpp>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int CASES = 1024;
constexpr int TOP_RANK = 20;
constexpr int REPETITIONS = 5;
constexpr double MIN_SECONDS = 0.2;

struct Case {
    game::GroupArray balance;
    game::MoneyAmount amount;
};

// Balances of every rank up to TOP_RANK with random groups, and prices as the game has them
// (values below 100,000 at a spot no higher than the balance's rank).
std::vector<Case> MakeCases() {
    std::uint64_t state = 0x5eed;
    const auto next = [&] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::int32_t>(state >> 33);
    };
    std::vector<Case> cases(CASES);
    for (int i = 0; i < CASES; ++i) {
        const int rank = i % (TOP_RANK + 1);
        for (int group = 0; group <= rank; ++group) {
            cases[i].balance.SetGroup(group, next() % 1000);
        }
        cases[i].balance.SetGroup(rank, 1 + next() % 999);
        cases[i].amount = {1 + next() % 99'999, next() % (rank + 1)};
    }
    return cases;
}

template <typename Cases, typename Operation>
double NanosecondsPerOperation(Cases& cases, Operation&& operation) {
    std::vector<double> runs;
    for (int repetition = 0; repetition < REPETITIONS; ++repetition) {
        long long operations = 0;
        const auto started = std::chrono::steady_clock::now();
        std::chrono::duration<double> elapsed{};
        while (elapsed.count() < MIN_SECONDS) {
            for (auto& each : cases) {
                operation(each);
            }
            operations += static_cast<long long>(cases.size());
            elapsed = std::chrono::steady_clock::now() - started;
        }
        runs.push_back(elapsed.count() * 1e9 / static_cast<double>(operations));
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

struct Figures {
    double add = 0.0;
    double compare = 0.0;
    double longText = 0.0;
    double shortText = 0.0;
};

// The additions go to copies of the balances, so the other operations see the balances both sides
// were given, however many additions each side managed.
Figures MeasureGame(const std::vector<Case>& cases) {
    Figures figures;
    std::vector<Case> sums = cases;
    figures.add = NanosecondsPerOperation(sums, [](Case& each) {
        each.balance.Add(each.amount.value, each.amount.spot);
        benchmark::DoNotOptimize(each.balance);
    });
    figures.compare = NanosecondsPerOperation(cases, [](const Case& each) {
        benchmark::DoNotOptimize(game::Money::IsMoreThenMoney(each.balance, each.amount));
    });
    figures.longText = NanosecondsPerOperation(cases, [](const Case& each) {
        benchmark::DoNotOptimize(game::MoneyText::GetMoneyString(each.balance).longText);
    });
    figures.shortText = NanosecondsPerOperation(cases, [](const Case& each) {
        benchmark::DoNotOptimize(game::MoneyText::MoneyToString(each.amount));
    });
    return figures;
}

void WriteInputs(const std::vector<Case>& cases, const std::filesystem::path& file) {
    nlohmann::json inputs{{"repetitions", REPETITIONS}, {"min_seconds", MIN_SECONDS}, {"cases", nlohmann::json::array()}};
    for (const Case& each : cases) {
        inputs["cases"].push_back({{"balance", game::MoneyText::GetMoneyString(each.balance).longText},
                                   {"value", each.amount.value},
                                   {"spot", each.amount.spot}});
    }
    std::ofstream(file) << inputs.dump();
}

// break_infinity.js on the same inputs, or the reason it did not run.
std::optional<Figures> MeasureBreakInfinity(const std::vector<Case>& cases, const std::string& modules,
                                            std::string& version, std::string& note) {
    if (modules.empty() || !std::filesystem::exists(std::filesystem::path(modules) / "break_infinity.js")) {
        note = "break_infinity.js is not installed (scripts/bench installs it with npm when node and npm are there)";
        return std::nullopt;
    }
    if (std::system("node --version > /dev/null 2>&1") != 0) {
        note = "node is not installed";
        return std::nullopt;
    }
    const auto inputs =
        std::filesystem::temp_directory_path() / ("skyport-money-bench-" + std::to_string(::getpid()) + ".json");
    WriteInputs(cases, inputs);
    const std::string command = "node '" MONEY_BENCH_SCRIPT "' '" + inputs.string() + "' '" + modules + "'";
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
            output += buffer;
        }
        if (::pclose(pipe) != 0) {
            output.clear();
        }
    }
    std::filesystem::remove(inputs);
    const auto results = nlohmann::json::parse(output, nullptr, false);
    if (results.is_discarded() || !results.is_object()) {
        note = "the break_infinity.js side failed: " + command;
        return std::nullopt;
    }
    version = results.value("version", "");
    return Figures{results.value("add_ns", 0.0), results.value("compare_ns", 0.0), results.value("long_text_ns", 0.0),
                   results.value("short_text_ns", 0.0)};
}

void PrintRow(const char* operation, double game, std::optional<double> library, double goal) {
    if (library) {
        std::printf("%-12s %10.1f ns %12.1f ns %8.1fx  (goal: at least %.0fx)\n", operation, game, *library,
                    *library / game, goal);
    } else {
        std::printf("%-12s %10.1f ns %15s\n", operation, game, "-");
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string modules;
    std::string jsonPath;
    CLI::App app{"The game's money operations next to break_infinity.js"};
    app.add_option("--node-modules", modules, "The node_modules folder that holds break_infinity.js");
    app.add_option("--json", jsonPath, "Write the results to this JSON file");
    CLI11_PARSE(app, argc, argv);

    const std::vector<Case> cases = MakeCases();
    const Figures game = MeasureGame(cases);
    std::string version;
    std::string note;
    const std::optional<Figures> library = MeasureBreakInfinity(cases, modules, version, note);
    const auto of = [&](double Figures::*figure) {
        return library ? std::optional<double>((*library).*figure) : std::nullopt;
    };

    std::printf("%-12s %13s %15s %9s\n", "operation", "game", ("break_infinity.js " + version).c_str(), "speed-up");
    PrintRow("add", game.add, of(&Figures::add), 10);
    PrintRow("compare", game.compare, of(&Figures::compare), 5);
    PrintRow("long text", game.longText, of(&Figures::longText), 5);
    PrintRow("short text", game.shortText, of(&Figures::shortText), 5);
    if (!library) {
        std::printf("break_infinity.js skipped: %s\n", note.c_str());
    }

    if (!jsonPath.empty()) {
        const auto side = [](const Figures& figures) {
            return nlohmann::json{{"add_ns", figures.add},
                                  {"compare_ns", figures.compare},
                                  {"long_text_ns", figures.longText},
                                  {"short_text_ns", figures.shortText}};
        };
        nlohmann::json results{{"game", side(game)}};
        if (library) {
            results["break_infinity"] = side(*library);
            results["break_infinity"]["version"] = version;
        } else {
            results["skipped"] = note;
        }
        std::ofstream(jsonPath) << results.dump(2) << "\n";
    }
    return 0;
}

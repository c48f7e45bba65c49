// fieldsim: replays a play-field scenario file.
//   fieldsim SCENARIO.json              prints the outcome as one JSON object, exit 0
//   fieldsim --check SCENARIO.json      compares it with the file's expected part: exit 0 when
//                                       they agree, 1 with a report of the differences
//   fieldsim --regenerate SCENARIO.json rewrites the file with the outcome as its expected part
// A file that cannot be read or is malformed gets a message naming it and the place, exit 2.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "outcome_check.h"
#include "readable_json.h"
#include "scenario_reader.h"
#include "scenario_runner.h"

namespace {

constexpr int EXIT_AGREES = 0;
constexpr int EXIT_DIFFERS = 1;
constexpr int EXIT_MALFORMED = 2;

enum class Mode {
    Print,
    Check,
    Regenerate,
};

int Refuse(const std::string& file, const Problem& problem) {
    std::cerr << file << ": " << (problem.place.empty() ? "" : problem.place + ": ")
              << problem.message << "\n";
    return EXIT_MALFORMED;
}

int Usage() {
    std::cerr << "usage: fieldsim [--check | --regenerate] SCENARIO.json\n";
    return EXIT_MALFORMED;
}

// Keeps the file's own parts as they are and puts the outcome in place of its expected part.
int Regenerate(const std::string& file, const std::string& text, const Json& outcome) {
    Json document = Json::parse(text, nullptr, false);
    document["expected"] = outcome;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << ReadableJson(document);
    if (!out) {
        return Refuse(file, Problem{"", "cannot be written"});
    }
    return EXIT_AGREES;
}

}  // namespace

int main(int argc, char** argv) {
    Mode mode = Mode::Print;
    const std::string option = argc > 1 ? argv[1] : "";
    if (option == "--check") {
        mode = Mode::Check;
    } else if (option == "--regenerate") {
        mode = Mode::Regenerate;
    }
    if (argc != (mode == Mode::Print ? 2 : 3) ||
        (mode == Mode::Print && option.rfind("--", 0) == 0)) {
        return Usage();
    }
    const std::string file = argv[argc - 1];

    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return Refuse(file, Problem{"", "cannot be read"});
    }
    std::ostringstream text;
    text << in.rdbuf();
    in.close();

    Scenario scenario;
    Problem problem;
    if (!ReadScenario(text.str(), scenario, problem)) {
        return Refuse(file, problem);
    }
    Json outcome;
    if (!RunScenario(scenario, outcome, problem)) {
        return Refuse(file, problem);
    }
    switch (mode) {
        case Mode::Print:
            std::cout << ReadableJson(outcome);
            return EXIT_AGREES;
        case Mode::Regenerate:
            return Regenerate(file, text.str(), outcome);
        case Mode::Check:
            break;
    }
    if (scenario.expected.is_null()) {
        return Refuse(file, Problem{"", "has no \"expected\" part to check against"});
    }
    std::string report;
    if (CheckOutcome(outcome, scenario.expected, report)) {
        return EXIT_AGREES;
    }
    std::cout << file << ": " << report;
    return EXIT_DIFFERS;
}

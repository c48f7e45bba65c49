/*
 * Compares a replay's outcome with the expected JSON part by part and turns the differences into a
 * text report. CheckOutcome gathers every difference through CollectDifferences before it writes
 * anything, then lists them by place and, when a board code is among them, adds both boards as
 * drawn by BoardPictures. It relies on the scenario reader having checked the shape of the
 * expected part, since it looks up members such as the trio without testing that they exist.
 */
#include "outcome_check.h"

#include <vector>

#include "headless/board_picture.h"
#include "json_diff.h"
#include "playfield/board.h"

namespace {

constexpr size_t REPORTED_DIFFERENCES = 20;
const std::string BOARD_PLACE = "state/board/";

bool IsBoardPlace(const std::string& place) {
    return place.compare(0, BOARD_PLACE.size(), BOARD_PLACE) == 0;
}

// "state/board/41/code" names the cell (3,5); say so, since nobody counts cells by index.
std::string CellNote(const std::string& place) {
    if (!IsBoardPlace(place)) {
        return "";
    }
    // std::stoi stops at the slash, so "41/code" gives 41. Cells are numbered down each column:
    // with 12 rows, 41 / 12 is column 3 and 41 % 12 is row 5.
    const int index = std::stoi(place.substr(BOARD_PLACE.size()));
    return " (column " + std::to_string(index / BOARD_ROWS) + ", row " +
           std::to_string(index % BOARD_ROWS) + ")";
}

std::string PictureRow(const Json& board, int row) {
    std::string line;
    for (int column = 0; column < BOARD_COLUMNS; ++column) {
        std::string token =
            TokenFromCode(board[static_cast<size_t>(CellIndex(column, row))]["code"].get<int>());
        // Padding or cutting each token to three characters keeps the pictures aligned: 8 cells
        // fill 24 characters, and 3 blanks separate the two boards.
        token.resize(3, ' ');
        line += token;
    }
    return line;
}

// The two boards side by side, one line per row, rows that differ marked with "<".
std::string BoardPictures(const Json& got, const Json& wanted) {
    std::string out = "  row  got                        wanted\n";
    for (int row = 0; row < BOARD_ROWS; ++row) {
        const std::string gotRow = PictureRow(got, row);
        const std::string wantedRow = PictureRow(wanted, row);
        std::string number = std::to_string(row);
        number.insert(0, 3 - number.size(), ' ');
        std::string line = "  " + number + "  " + gotRow + "   " + wantedRow;
        line.erase(line.find_last_not_of(' ') + 1);
        out += line + (gotRow == wantedRow ? "\n" : "  <\n");
    }
    return out;
}

}  // namespace

bool CheckOutcome(const Json& outcome, const Json& expected, std::string& report) {
    std::vector<Difference> differences;
    for (const char* part : {"state", "log", "results"}) {
        if (!expected.contains(part)) {
            continue;
        }
        // This is a copy because a null expected trio blanks the trio here too, which makes
        // whatever trio the replay left agree, while the outcome itself stays untouched.
        Json got = outcome[part];
        const Json& wanted = expected[part];
        if (std::string(part) == "state" && wanted["trio"].is_null()) {
            got["trio"] = nullptr;
        }
        CollectDifferences(got, wanted, part, differences);
    }
    if (differences.empty()) {
        return true;
    }

    report = std::to_string(differences.size()) + " difference" +
             (differences.size() == 1 ? "" : "s") + " from the expected outcome:\n";
    bool boardCodesDiffer = false;
    // The loop runs on past the last reported difference so that a differing code further down
    // still brings up the board pictures.
    for (size_t i = 0; i < differences.size(); ++i) {
        const Difference& difference = differences[i];
        const std::string& place = difference.place;
        boardCodesDiffer = boardCodesDiffer || (IsBoardPlace(place) && place.size() >= 5 &&
                                                place.compare(place.size() - 5, 5, "/code") == 0);
        if (i < REPORTED_DIFFERENCES) {
            report += "  " + place + CellNote(place) + ": got " + difference.got + ", wanted " +
                      difference.wanted + "\n";
        }
    }
    if (differences.size() > REPORTED_DIFFERENCES) {
        report +=
            "  ... and " + std::to_string(differences.size() - REPORTED_DIFFERENCES) + " more\n";
    }
    if (boardCodesDiffer) {
        report += "boards (column 0 to 7 left to right):\n" +
                  BoardPictures(outcome["state"]["board"], expected["state"]["board"]);
    }
    return false;
}

/*
 * Converts between cell codes and short text tokens in both directions, and builds everything else
 * on that pair. Writing goes from a row string through Tokens and CodeFromToken into the board's
 * cells; reading goes from the cells through TokenFromCode and Row into text. Expected and actual
 * pictures both leave through Row, so equal boards give equal strings whatever spacing the test
 * used. Malformed input on the writing side aborts, while an unknown code on the reading side is
 * still printed.
 */
#include "board_picture.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <vector>

namespace {

struct Direction {
    char key;
    int value;
};
// There is no entry for '2', so a token such as "2r" matches nothing and CodeFromToken aborts on
// it.
constexpr Direction DIRECTIONS[] = {
    {'8', FLY_UP},       {'7', FLY_UP_LEFT}, {'4', FLY_LEFT},       {'1', FLY_DOWN_LEFT},
    {'9', FLY_UP_RIGHT}, {'6', FLY_RIGHT},   {'3', FLY_DOWN_RIGHT},
};
// The order is the encoding: index i is colour i + 1, resting pin -(i + 1) and balloon -(i + 5).
// Both strings must keep the same colour order.
constexpr char PIN_LETTERS[] = "rgbp";
constexpr char BALLOON_LETTERS[] = "RGBP";

std::vector<std::string> Tokens(const char* row) {
    std::istringstream in(row);
    std::vector<std::string> tokens;
    std::string token;
    while (in >> token) {
        tokens.push_back(token);
    }
    if (tokens.size() != BOARD_COLUMNS) {
        std::fprintf(stderr, "board picture row \"%s\" has %zu cells, not 8\n", row, tokens.size());
        std::abort();
    }
    return tokens;
}

// Gives 1 to 4, or 0 when the letter is not a pin's. Capitals give 0 too, so a flying balloon such
// as "8R" is rejected.
int ColorOfLetter(char letter) {
    for (int i = 0; i < 4; ++i) {
        if (PIN_LETTERS[i] == letter) {
            return i + 1;
        }
    }
    return 0;
}

std::string Row(const std::vector<std::string>& tokens) {
    std::string line;
    for (const std::string& token : tokens) {
        // Pads one- and two-character tokens to three columns; a longer one, such as an unknown
        // code, pushes the rest of its row to the right.
        line += token.size() == 1 ? token + "  " : token + " ";
    }
    while (!line.empty() && line.back() == ' ') {
        line.pop_back();
    }
    return line + "\n";
}

}  // namespace

int CodeFromToken(const std::string& token) {
    if (token == ".")
        return CODE_EMPTY;
    if (token == "F")
        return CODE_FLASK;
    if (token == "*")
        return CODE_POP;
    if (token.size() == 1) {
        for (int i = 0; i < 4; ++i) {
            // For example 'b' is index 2 and gives -3, while 'B' gives -7.
            if (token[0] == PIN_LETTERS[i])
                return -(i + 1);
            if (token[0] == BALLOON_LETTERS[i])
                return -(i + 5);
        }
    }
    if (token.size() == 2) {
        const int color = ColorOfLetter(token[1]);
        for (const Direction& direction : DIRECTIONS) {
            if (direction.key == token[0] && color != 0)
                return direction.value + color;
        }
    }
    std::fprintf(stderr, "unknown board picture token \"%s\"\n", token.c_str());
    std::abort();
}

// Inverse of CodeFromToken for the codes it can produce. The sign tests come before the indexing,
// so -6 reaches the balloon line and gives index 1, 'G'.
std::string TokenFromCode(int code) {
    if (code == CODE_EMPTY)
        return ".";
    if (code == CODE_FLASK)
        return "F";
    if (code == CODE_POP)
        return "*";
    if (IsRestingPin(code))
        return std::string(1, PIN_LETTERS[-code - 1]);
    if (IsBalloon(code))
        return std::string(1, BALLOON_LETTERS[-code - 5]);
    if (IsFlyingPin(code)) {
        for (const Direction& direction : DIRECTIONS) {
            if (direction.value == (code & DIRECTION_MASK)) {
                return std::string{direction.key, PIN_LETTERS[(code & COLOR_MASK) - 1]};
            }
        }
    }
    // Also reached by a flying pin whose direction is not in the table. CodeFromToken does not
    // accept this form back.
    return "?" + std::to_string(code);
}

void SetBoard(PlayState& state, std::initializer_list<const char*> rows) {
    // With 12 board rows, a picture of 3 gives 9: rows 0 to 8 are emptied and 9 to 11 written.
    const int firstRow = BOARD_ROWS - static_cast<int>(rows.size());
    for (int row = 0; row < firstRow; ++row) {
        for (int column = 0; column < BOARD_COLUMNS; ++column) {
            state.board[CellIndex(column, row)].code = CODE_EMPTY;
        }
    }
    int row = firstRow;
    for (const char* line : rows) {
        const std::vector<std::string> tokens = Tokens(line);
        for (int column = 0; column < BOARD_COLUMNS; ++column) {
            state.board[CellIndex(column, row)].code =
                CodeFromToken(tokens[static_cast<size_t>(column)]);
        }
        ++row;
    }
}

std::string BoardPicture(const PlayState& state, int rowCount) {
    std::string picture = "\n";
    for (int row = BOARD_ROWS - rowCount; row < BOARD_ROWS; ++row) {
        std::vector<std::string> tokens;
        for (int column = 0; column < BOARD_COLUMNS; ++column) {
            tokens.push_back(TokenFromCode(state.board[CellIndex(column, row)].code));
        }
        picture += Row(tokens);
    }
    return picture;
}

// Tokens are only counted, not decoded, so a picture of numbers can be normalized as well, to
// compare with FieldPicture.
std::string NormalizedPicture(std::initializer_list<const char*> rows) {
    std::string picture = "\n";
    for (const char* line : rows) {
        picture += Row(Tokens(line));
    }
    return picture;
}

std::string WholePicture(std::initializer_list<const char*> bottomRows) {
    std::unique_ptr<PlayState> board = std::make_unique<PlayState>();
    SetBoard(*board, bottomRows);
    return BoardPicture(*board);
}

std::string TokenAt(const PlayState& state, int column, int row) {
    return TokenFromCode(state.board[CellIndex(column, row)].code);
}

void SetCell(PlayState& state, int column, int row, const char* token) {
    state.board[CellIndex(column, row)].code = CodeFromToken(token);
}

// Pieces are written in list order, so the last one wins when two name the same cell.
void PlacePieces(PlayState& state, std::initializer_list<Placed> pieces) {
    for (const Placed& piece : pieces) {
        SetCell(state, piece.column, piece.row, piece.token);
    }
}

// Nothing is cleared here, unlike in SetBoard: cells not named show the code a new PlayState
// starts with.
std::string PictureOf(std::initializer_list<Placed> pieces) {
    std::unique_ptr<PlayState> board = std::make_unique<PlayState>();
    PlacePieces(*board, pieces);
    return BoardPicture(*board);
}

std::string CellsWith(const PlayState& state, int32_t Cell::*field) {
    std::string list;
    for (int column = 0; column < BOARD_COLUMNS; ++column) {
        for (int row = 0; row < BOARD_ROWS; ++row) {
            const int32_t value = state.board[CellIndex(column, row)].*field;
            if (value != 0) {
                if (!list.empty()) {
                    list += " ";
                }
                list += "(" + std::to_string(column) + "," + std::to_string(row) +
                        "):" + std::to_string(value);
            }
        }
    }
    return list;
}

std::string FieldPicture(const PlayState& state, int32_t Cell::*field, int rowCount) {
    std::string picture = "\n";
    for (int row = BOARD_ROWS - rowCount; row < BOARD_ROWS; ++row) {
        std::vector<std::string> tokens;
        for (int column = 0; column < BOARD_COLUMNS; ++column) {
            const int32_t value = state.board[CellIndex(column, row)].*field;
            tokens.push_back(value == 0 ? "." : std::to_string(value));
        }
        picture += Row(tokens);
    }
    return picture;
}

std::ostream& operator<<(std::ostream& out, Position position) {
    return out << "(" << position.column << "," << position.row << ")";
}

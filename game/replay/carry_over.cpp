/*
 * Packs the skip marks and settling flags into a replay header and unpacks them again, turning any
 * nonzero value into 1.
 */
#include "carry_over.h"

void TakeCarryOver(const PlayState& state, const SettleFlags& settle, ReplayHeader& header) {
    // The loop below only sets bits, so stale ones must go first; cell 10, for example, sets bit 2
    // of byte 1.
    for (uint8_t& byte : header.skipMarks) {
        byte = 0;
    }
    for (int32_t i = 0; i < BOARD_CELLS; ++i) {
        if (state.board[i].moved != 0) {
            header.skipMarks[i / 8] = static_cast<uint8_t>(header.skipMarks[i / 8] | 1u << (i % 8));
        }
    }
    header.settleFlags =
        static_cast<uint8_t>((settle.compacted != 0 ? REPLAY_SETTLE_COMPACTED : 0) |
                             (settle.reacted != 0 ? REPLAY_SETTLE_REACTED : 0));
}

void GiveCarryOver(const ReplayHeader& header, PlayState& state, SettleFlags& settle) {
    for (int32_t i = 0; i < BOARD_CELLS; ++i) {
        state.board[i].moved = (header.skipMarks[i / 8] >> (i % 8)) & 1;
    }
    settle.compacted = (header.settleFlags & REPLAY_SETTLE_COMPACTED) != 0 ? 1 : 0;
    settle.reacted = (header.settleFlags & REPLAY_SETTLE_REACTED) != 0 ? 1 : 0;
}

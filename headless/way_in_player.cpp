/*
 * Each focused Step draws a time for the next key and compares it with the next game tick; the
 * earlier one moves nowMs_ forward and goes to the game driver. All chance comes from random_, so
 * adding, dropping or reordering a draw changes the games a seed gives.
 */
#include "way_in_player.h"

#include "scenes/game_timer.h"
#include "scenes/virtual_keys.h"

WayInPlayer::WayInPlayer(uint32_t seed, WayInPlayerStyle style) : random_(seed), style_(style) {}

int32_t WayInPlayer::PlayKey() {
    if (GamePlayState().paused != 0) {
        return random_.Below(2) == 0 ? KEY_RETURN : KEY_LEFT;
    }
    if (style_.escapePerMille > 0 &&
        random_.Below(1000) < static_cast<uint32_t>(style_.escapePerMille)) {
        return KEY_ESCAPE;
    }
    // Of ten equal chances LEFT and RIGHT have two each, UP, SPACE and DOWN one each, and the
    // three zeros make PressKey release the key.
    constexpr int32_t KEYS[] = {KEY_LEFT,  KEY_RIGHT, KEY_LEFT, KEY_RIGHT, KEY_UP,
                                KEY_SPACE, KEY_DOWN,  0,        0,         0};
    const int32_t key = KEYS[random_.Below(sizeof KEYS / sizeof KEYS[0])];
    if (key != 0 && style_.pauses && random_.Below(100) == 0) {
        return KEY_RETURN;
    }
    return key;
}

void WayInPlayer::PressKey() {
    switch (ShowingScreen()) {
        case GameScreen::OPENING: {
            const uint32_t roll = random_.Below(4);
            GameKeyDown(roll == 0 ? KEY_UP : roll == 1 ? KEY_DOWN : KEY_RETURN, nowMs_);
            GameKeyUp(nowMs_ + 1);
            nowMs_ += 1;
            break;
        }
        case GameScreen::RANKING:
            GameKeyDown(KEY_RETURN, nowMs_);
            break;
        case GameScreen::PLAY: {
            const int32_t key = PlayKey();
            if (key == 0) {
                GameKeyUp(nowMs_);
            } else {
                GameKeyDown(key, nowMs_);
            }
            break;
        }
        case GameScreen::NONE:
            break;
    }
}

GameScreen WayInPlayer::Step() {
    if (!focused_) {
        // The clock jumps over the time without focus, and no tick is taken for it.
        nowMs_ = refocusMs_;
        focused_ = true;
        SetGameActive(true, nowMs_);
        return ShowingScreen();
    }
    const int64_t human = nowMs_ + random_.Below(static_cast<uint32_t>(2 * style_.keyGapMs + 1));
    const int64_t wait = MsUntilGameTick(nowMs_);
    // At 1000 with a tick 50 ms off, a key drawn for 1030 goes first; one for 1050 or later gives
    // way and is drawn afresh next step. A negative wait leaves just the key.
    if (wait >= 0 && nowMs_ + wait <= human) {
        const int64_t due = nowMs_ + wait;
        const uint32_t roll = random_.Below(1000);
        int64_t late = 0;
        // One roll settles both lateness and the early key: below 50 the tick is late and a key
        // precedes it, so a stall, below 5, brings a key too.
        if (style_.stalls && roll < 5) {
            late = 2 * DeadlineTimer().periodMs + random_.Below(20);  // a whole period missed
        } else if (roll < 150) {
            late = 1 + random_.Below(4);  // the loop comes a little late
        }
        nowMs_ = due + late;
        if (late > 0 && roll < 50) {
            PressKey();  // an event handled before the tick in the same turn of the loop
        }
        TakeGameTick(nowMs_);
        return ShowingScreen();
    }
    nowMs_ = human;
    if (style_.focusChanges && random_.Below(300) == 0) {
        focused_ = false;
        refocusMs_ = nowMs_ + random_.Below(3000);
        SetGameActive(false, nowMs_);
        return ShowingScreen();
    }
    PressKey();
    return ShowingScreen();
}

// The touch controls' held keys: a finger down is one key down, a move held repeats after the
// delay at the interval, the finger lifted is the key up and ends the repeats; fingers on two
// buttons are held apart.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');

const touch = require(path.join(__dirname, '..', '..', '..', 'game', 'web', 'page', 'touch.js'));

// Timers on a clock of the test's own.
class FakeClock {
    constructor() {
        this.now = 0;
        this.next = 1;
        this.waiting = new Map();
    }
    setTimeout(fn, ms) {
        const id = this.next++;
        this.waiting.set(id, {at: this.now + ms, fn: fn});
        return id;
    }
    clearTimeout(id) {
        this.waiting.delete(id);
    }
    advance(ms) {
        const end = this.now + ms;
        for (;;) {
            let first = null;
            for (const [id, timer] of this.waiting) {
                if (timer.at <= end && (first === null || timer.at < first[1].at)) {
                    first = [id, timer];
                }
            }
            if (first === null) {
                break;
            }
            this.waiting.delete(first[0]);
            this.now = first[1].at;
            first[1].fn();
        }
        this.now = end;
    }
}

function holder() {
    const clock = new FakeClock();
    const sent = [];
    const keys = new touch.KeyHolder((key, down, repeat) => {
        sent.push(`${clock.now} ${down ? (repeat ? 'again' : 'down') : 'up'} ${key}`);
    }, clock);
    return {clock, sent, keys};
}

test('a held move repeats after the delay at the interval until lifted', () => {
    const {clock, sent, keys} = holder();
    const delay = touch.REPEAT_DELAY_MS;
    const interval = touch.REPEAT_INTERVAL_MS;
    keys.press(7, 'left', true);
    clock.advance(delay - 1);
    assert.deepStrictEqual(sent, ['0 down left']);
    clock.advance(1 + 2 * interval);
    keys.release(7);
    clock.advance(10 * interval);
    assert.deepStrictEqual(sent, [
        '0 down left',
        `${delay} again left`,
        `${delay + interval} again left`,
        `${delay + 2 * interval} again left`,
        `${delay + 2 * interval} up left`,
    ]);
});

test('a button that does not repeat is one press however long it is held', () => {
    const {clock, sent, keys} = holder();
    keys.press(1, 'enter', false);
    clock.advance(5000);
    keys.release(1);
    assert.deepStrictEqual(sent, ['0 down enter', '5000 up enter']);
});

test('two fingers hold two keys apart, and a lifted finger ends only its own', () => {
    const {clock, sent, keys} = holder();
    keys.press(1, 'left', true);
    clock.advance(100);
    keys.press(2, 'space', true);
    keys.press(2, 'space', true);  // the same finger again: nothing new
    clock.advance(touch.REPEAT_DELAY_MS - 100);
    keys.release(1);
    keys.release(1);  // lifted already: nothing
    clock.advance(100);
    keys.release(2);
    assert.deepStrictEqual(sent, [
        '0 down left',
        '100 down space',
        '400 again left',
        '400 up left',
        '500 again space',
        '500 up space',
    ]);
});

test('letting every finger go releases each key held once', () => {
    const {clock, sent, keys} = holder();
    keys.press(1, 'down', true);
    keys.press(2, 'escape', false);
    keys.releaseAll();
    clock.advance(2000);
    assert.deepStrictEqual(sent, ['0 down down', '0 down escape', '0 up down', '0 up escape']);
});

test('every button presses a key the keyboard has', () => {
    for (const button of touch.BUTTONS) {
        assert.ok(touch.KEYS[button.key], button.id);
    }
    const ids = touch.BUTTONS.map((b) => b.key);
    for (const needed of ['left', 'right', 'up', 'space', 'down', 'enter', 'escape']) {
        assert.ok(ids.includes(needed), needed);
    }
});

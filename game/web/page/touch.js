// Touch controls for phones and tablets: on-screen buttons that press the same keys as the
// keyboard, so that the game sees nothing it would not see from one. A finger down is the key
// down, the finger lifted (or taken away by the system) the key up; a move held repeats as a held
// key does. Shown on touch devices only: a coarse pointer, or the first touch.
'use strict';

(function (root) {
    // The keys, as a keyboard gives them (key, code and the legacy keyCode).
    const KEYS = {
        left: {key: 'ArrowLeft', code: 'ArrowLeft', keyCode: 37},
        right: {key: 'ArrowRight', code: 'ArrowRight', keyCode: 39},
        up: {key: 'ArrowUp', code: 'ArrowUp', keyCode: 38},
        down: {key: 'ArrowDown', code: 'ArrowDown', keyCode: 40},
        space: {key: ' ', code: 'Space', keyCode: 32},
        enter: {key: 'Enter', code: 'Enter', keyCode: 13},
        escape: {key: 'Escape', code: 'Escape', keyCode: 27},
        f1: {key: 'F1', code: 'F1', keyCode: 112},
    };

    // A held button repeats as the game controller's held direction does: first after the delay,
    // then at the interval.
    const REPEAT_DELAY_MS = 400;
    const REPEAT_INTERVAL_MS = 50;

    // The buttons: where they sit, which key each presses, whether it repeats while held.
    const BUTTONS = [
        {id: 'left', key: 'left', repeats: true, label: 'left', title: '←'},
        {id: 'right', key: 'right', repeats: true, label: 'right', title: '→'},
        {id: 'drop', key: 'down', repeats: true, label: 'drop', title: '↓'},
        {id: 'up', key: 'up', repeats: true, label: 'clockwise', title: '↑'},
        {id: 'ccw', key: 'space', repeats: true, label: 'counter-clockwise', title: 'Space'},
        {id: 'enter', key: 'enter', repeats: false, label: 'enter', title: 'Enter'},
        {id: 'escape', key: 'escape', repeats: false, label: 'back', title: 'Esc'},
        {id: 'f1', key: 'f1', repeats: false, label: 'ranking', title: 'F1'},
    ];

    // Presses and releases by the touch that holds them. `send(key, down, repeat)` delivers a
    // key; the timers are the page's (or a test's).
    class KeyHolder {
        constructor(send, timers) {
            this.send = send;
            // The page's own timers, called as functions of the window.
            this.timers = timers || {
                setTimeout: (fn, ms) => setTimeout(fn, ms),
                clearTimeout: (id) => clearTimeout(id),
            };
            this.held = new Map();  // touch id -> {key, timer}
        }

        press(touchId, key, repeats) {
            if (this.held.has(touchId)) {
                return;
            }
            const hold = {key: key, timer: null};
            this.held.set(touchId, hold);
            this.send(key, true, false);
            if (repeats) {
                const again = () => {
                    this.send(key, true, true);
                    hold.timer = this.timers.setTimeout(again, REPEAT_INTERVAL_MS);
                };
                hold.timer = this.timers.setTimeout(again, REPEAT_DELAY_MS);
            }
        }

        release(touchId) {
            const hold = this.held.get(touchId);
            if (hold === undefined) {
                return;
            }
            this.held.delete(touchId);
            if (hold.timer !== null) {
                this.timers.clearTimeout(hold.timer);
            }
            this.send(hold.key, false, false);
        }

        releaseAll() {
            for (const touchId of Array.from(this.held.keys())) {
                this.release(touchId);
            }
        }
    }

    // The key as a keyboard event on `target`, bubbling up to where the page listens.
    function keyboardSender(target) {
        return function (name, down, repeat) {
            const key = KEYS[name];
            const event = new KeyboardEvent(down ? 'keydown' : 'keyup', {
                key: key.key,
                code: key.code,
                repeat: repeat,
                bubbles: true,
                cancelable: true,
            });
            // Chromium leaves keyCode and which 0 in a made event; a listener may read them.
            Object.defineProperty(event, 'keyCode', {value: key.keyCode});
            Object.defineProperty(event, 'which', {value: key.keyCode});
            target.dispatchEvent(event);
        };
    }

    const SVG_NS = 'http://www.w3.org/2000/svg';
    // Our own pictures for the buttons, in a 24×24 box.
    const ICONS = {
        left: 'M16 4 L6 12 L16 20 Z',
        right: 'M8 4 L18 12 L8 20 Z',
        drop: 'M4 7 L12 17 L20 7 Z M4 19 L20 19 L20 21 L4 21 Z',
        // The arrow's head at the top points the way the trio turns.
        up: 'M12 4 A8 8 0 1 0 19.5 9.5 L16.7 10.4 A5 5 0 1 1 12 7 L12 10 L17 5.5 L12 1 Z',
        ccw: 'M12 4 A8 8 0 1 1 4.5 9.5 L7.3 10.4 A5 5 0 1 0 12 7 L12 10 L7 5.5 L12 1 Z',
    };

    function makeButton(doc, entry) {
        const button = doc.createElement('button');
        button.type = 'button';
        button.className = 'touch-key touch-' + entry.id;
        button.dataset.key = entry.key;
        button.dataset.repeats = entry.repeats ? '1' : '0';
        button.setAttribute('aria-label', entry.label);
        const path = ICONS[entry.id];
        if (path !== undefined) {
            const svg = doc.createElementNS(SVG_NS, 'svg');
            svg.setAttribute('viewBox', '0 0 24 24');
            svg.setAttribute('aria-hidden', 'true');
            const shape = doc.createElementNS(SVG_NS, 'path');
            shape.setAttribute('d', path);
            svg.appendChild(shape);
            button.appendChild(svg);
        } else {
            button.textContent = entry.title;
        }
        return button;
    }

    // Builds the controls into `container` and shows them on a touch device. Keys go to `target`.
    function installTouchControls(doc, container, target) {
        const holder = new KeyHolder(keyboardSender(target));
        const groups = {
            'touch-move': ['left', 'drop', 'right'],
            'touch-turn': ['ccw', 'up'],
            'touch-menu': ['escape', 'f1', 'enter'],
        };
        for (const name of Object.keys(groups)) {
            const group = doc.createElement('div');
            group.className = 'touch-group ' + name;
            for (const id of groups[name]) {
                group.appendChild(makeButton(doc, BUTTONS.find((b) => b.id === id)));
            }
            container.appendChild(group);
        }
        const buttonOf = (node) => (node && node.closest ? node.closest('.touch-key') : null);
        container.addEventListener('touchstart', (event) => {
            event.preventDefault();  // no mouse events after, no zoom, no selection
            for (const touch of Array.from(event.changedTouches)) {
                const button = buttonOf(touch.target);
                if (button !== null) {
                    button.classList.add('held');
                    holder.press(touch.identifier, button.dataset.key, button.dataset.repeats === '1');
                }
            }
        }, {passive: false});
        const lift = (event) => {
            event.preventDefault();
            for (const touch of Array.from(event.changedTouches)) {
                const button = buttonOf(touch.target);
                if (button !== null) {
                    button.classList.remove('held');
                }
                holder.release(touch.identifier);
            }
        };
        container.addEventListener('touchend', lift, {passive: false});
        container.addEventListener('touchcancel', lift, {passive: false});
        // A page put away lets every held button go: its finger's end never comes.
        doc.addEventListener('visibilitychange', () => {
            if (doc.hidden) {
                holder.releaseAll();
                for (const button of container.querySelectorAll('.touch-key.held')) {
                    button.classList.remove('held');
                }
            }
        });
        const show = () => doc.documentElement.classList.add('touch');
        const view = doc.defaultView;
        if (view && view.matchMedia && view.matchMedia('(pointer: coarse)').matches) {
            show();
        }
        view.addEventListener('touchstart', show, {once: true, passive: true});
        return holder;
    }

    const api = {
        KEYS: KEYS,
        BUTTONS: BUTTONS,
        REPEAT_DELAY_MS: REPEAT_DELAY_MS,
        REPEAT_INTERVAL_MS: REPEAT_INTERVAL_MS,
        KeyHolder: KeyHolder,
        installTouchControls: installTouchControls,
    };
    if (typeof module !== 'undefined' && module.exports) {
        module.exports = api;
    } else {
        root.KerimoTouch = api;
        const doc = root.document;
        installTouchControls(doc, doc.getElementById('touch-controls'), doc.getElementById('screen'));
    }
})(typeof globalThis !== 'undefined' ? globalThis : this);

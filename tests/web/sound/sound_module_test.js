// The page's sound module under node, with stand-ins for WebAudio, fetch and the storage: what
// a real browser does not easily show (a decoder's length off by some samples, a piece stopped
// before the loops arrive, storage refused, the mute key while typing).
//
//     node sound_module_test.js SOUND_JS
'use strict';

const assert = require('assert');
const path = require('path');

const { KerimoSound } = require(path.resolve(process.argv[2]));

class FakeBuffer {
    constructor(channels, length, sampleRate) {
        this.numberOfChannels = channels;
        this.length = length;
        this.sampleRate = sampleRate;
        this.channels = [];
        for (let c = 0; c < channels; ++c) {
            this.channels.push(new Float32Array(length));
        }
    }
    getChannelData(channel) {
        return this.channels[channel];
    }
    copyToChannel(samples, channel) {
        this.channels[channel].set(samples);
    }
}

class FakeNode {
    constructor(journal, name) {
        this.journal = journal;
        this.name = name;
        this.gain = { value: 1 };
    }
    connect() {}
    disconnect() {}
    start() {
        this.journal.push(`start ${this.name}${this.loop ? ' loop' : ''}`);
    }
    stop() {
        this.journal.push(`stop ${this.name}`);
    }
}

// The files as served: each decodes to a buffer of its own length, the first sample numbered.
function fakeAudio(journal, decodedLengths) {
    class OfflineAudioContext {
        constructor(channels, length, sampleRate) {
            this.sampleRate = sampleRate;
        }
        decodeAudioData(bytes) {
            const buffer = new FakeBuffer(2, decodedLengths[bytes.file], this.sampleRate);
            buffer.getChannelData(0).fill(0.5);
            buffer.file = bytes.file;
            return Promise.resolve(buffer);
        }
        createBuffer(channels, length, sampleRate) {
            return new FakeBuffer(channels, length, sampleRate);
        }
    }
    class AudioContext {
        constructor() {
            this.state = 'running';
            this.destination = {};
            journal.push('context');
        }
        resume() {
            return Promise.resolve();
        }
        createGain() {
            return new FakeNode(journal, 'gain');
        }
        createAnalyser() {
            return new FakeNode(journal, 'analyser');
        }
        createBufferSource() {
            const node = new FakeNode(journal, 'source');
            Object.defineProperty(node, 'buffer', {
                set(buffer) {
                    node.name = buffer.file;
                    node.bufferLength = buffer.length;
                },
            });
            return node;
        }
    }
    return { AudioContext, OfflineAudioContext };
}

const INDEX = {
    loops: {
        music1: { file: 'music1.ogg', frames: 1000, rate: 48000 },
        music2: { file: 'music2.ogg', frames: 800, rate: 48000 },
    },
};

function fakeFetch(asked) {
    return (url) => {
        asked.push(url);
        if (url === 'sound/music.json') {
            return Promise.resolve({ ok: true, json: () => Promise.resolve(INDEX) });
        }
        const file = url.replace('sound/', '');
        return Promise.resolve({ ok: true, arrayBuffer: () => Promise.resolve({ file }) });
    };
}

class FakeStorage {
    constructor(values = {}) {
        this.values = { ...values };
    }
    getItem(key) {
        return key in this.values ? this.values[key] : null;
    }
    setItem(key, value) {
        this.values[key] = value;
    }
}

function makeSound({ storage = new FakeStorage(), lengths = {} } = {}) {
    const journal = [];
    const asked = [];
    const decoded = { 'Clap.wav': 300, 'music1.ogg': 1000, 'music2.ogg': 800, ...lengths };
    const sound = new KerimoSound({
        base: 'sound/', storage, audio: fakeAudio(journal, decoded), fetch: fakeFetch(asked),
    });
    return { sound, journal, asked, storage };
}

const tests = [];
function test(name, body) {
    tests.push({ name, body });
}

test('a piece asked for before the first gesture starts with it, its wanted loop fetched first',
    async () => {
        const { sound, journal, asked } = makeSound();
        sound.play('music2', true);
        await sound.load();
        assert.deepStrictEqual(asked, ['sound/music.json', 'sound/Clap.wav',
            'sound/music2.ogg', 'sound/music1.ogg']);
        assert.deepStrictEqual(journal, [], 'nothing sounds before a gesture');
        sound.gesture();
        assert.deepStrictEqual(journal, ['context', 'start music2.ogg loop']);
        assert.strictEqual(sound.source.bufferLength, 800);
    });

test('a loop is exactly its length in samples, whatever the decoder gives', async () => {
    for (const decoded of [800, 790, 812]) {
        const { sound } = makeSound({ lengths: { 'music2.ogg': decoded } });
        await sound.load();
        const loop = sound.loops.get('music2');
        assert.strictEqual(loop.length, 800, `decoded ${decoded}`);
        const kept = Math.min(decoded, 800);
        assert.ok(loop.getChannelData(0).subarray(0, kept).every((v) => v === 0.5), `${decoded}`);
        assert.ok(loop.getChannelData(0).subarray(kept).every((v) => v === 0), `${decoded}`);
    }
});

test('the library\'s calls: a new piece stops the old, stop before the gesture plays nothing',
    async () => {
        const { sound, journal } = makeSound();
        await sound.load();
        sound.play('music2', true);
        sound.stop();
        sound.gesture();
        assert.deepStrictEqual(journal, ['context']);
        sound.play('music2', true);
        sound.play('music1', false);
        sound.stop();
        sound.stop();
        assert.deepStrictEqual(journal, ['context', 'start music2.ogg loop', 'stop music2.ogg',
            'start music1.ogg', 'stop music1.ogg']);
    });

test('a piece asked for while its loop is still on its way starts when it arrives', async () => {
    const { sound, journal } = makeSound();
    sound.gesture();
    sound.play('music1', true);
    assert.deepStrictEqual(journal, ['context']);
    await sound.load();
    assert.deepStrictEqual(journal, ['context', 'start music1.ogg loop']);
});

test('a clap still sounding starts anew; none before the first gesture', async () => {
    const { sound, journal } = makeSound();
    await sound.load();
    sound.clap();
    assert.deepStrictEqual(journal, []);
    sound.gesture();
    sound.clap();
    sound.clap();
    assert.deepStrictEqual(journal, ['context', 'start Clap.wav', 'stop Clap.wav',
        'start Clap.wav']);
});

test('muting is kept in the storage and read back by the next page', async () => {
    const storage = new FakeStorage();
    const first = makeSound({ storage }).sound;
    assert.strictEqual(first.muted, false);
    first.gesture();
    first.setMuted(true);
    assert.strictEqual(storage.getItem('kerimo2.muted'), '1');
    assert.strictEqual(first.master.gain.value, 0);
    const next = makeSound({ storage }).sound;
    assert.strictEqual(next.muted, true);
    next.gesture();
    assert.strictEqual(next.master.gain.value, 0, 'muted from the first sound on');
    next.setMuted(false);
    assert.strictEqual(next.master.gain.value, 1);
    assert.strictEqual(storage.getItem('kerimo2.muted'), '0');
});

test('storage refused: sound on, and muting still works for the visit', async () => {
    const refusing = {
        getItem() { throw new Error('refused'); },
        setItem() { throw new Error('refused'); },
    };
    const { sound } = makeSound({ storage: refusing });
    assert.strictEqual(sound.muted, false);
    sound.gesture();
    sound.setMuted(true);
    assert.strictEqual(sound.master.gain.value, 0);
});

test('M mutes, but not while typing or with a modifier', () => {
    const cases = [
        [{ code: 'KeyM' }, true],
        [{ code: 'KeyM', target: { tagName: 'CANVAS' } }, true],
        [{ code: 'KeyM', shiftKey: true }, true],
        [{ code: 'KeyM', ctrlKey: true }, false],
        [{ code: 'KeyM', altKey: true }, false],
        [{ code: 'KeyM', metaKey: true }, false],
        [{ code: 'KeyM', repeat: true }, false],
        [{ code: 'KeyM', target: { tagName: 'INPUT' } }, false],
        [{ code: 'KeyM', target: { tagName: 'TEXTAREA' } }, false],
        [{ code: 'KeyM', target: { tagName: 'DIV', isContentEditable: true } }, false],
        [{ code: 'KeyN' }, false],
    ];
    for (const [event, mutes] of cases) {
        const full = { target: null, repeat: false, ctrlKey: false, altKey: false,
            metaKey: false, ...event };
        assert.strictEqual(KerimoSound.isMuteKey(full), mutes, JSON.stringify(event));
    }
});

(async () => {
    let failed = 0;
    for (const { name, body } of tests) {
        try {
            await body();
            console.log(`ok: ${name}`);
        } catch (error) {
            failed += 1;
            console.log(`FAILED: ${name}\n${error.stack}`);
        }
    }
    console.log(`${tests.length - failed} of ${tests.length} passed`);
    process.exit(failed === 0 ? 0 : 1);
})();

// The game's sound in the page, through WebAudio: the clap, and the two pieces as loops the build
// rendered, each looping exactly its length in samples (music.json). Browsers allow sound only
// after the player's first key or touch: until then nothing sounds, and a piece asked for waits
// and starts then. Muting (the page's button, or M) is kept in the browser's storage.
//
// The game's C++ calls play(piece, repeat), stop() and clap() on globalThis.kerimoSound.
'use strict';

class KerimoSound {
    // base: where the sound files are served; storage: localStorage or a stand-in; audio: the
    // AudioContext and OfflineAudioContext constructors; fetch: the page's fetch.
    constructor({ base = '', storage = null, audio = globalThis, fetch = null } = {}) {
        this.base = base;
        this.storage = storage;
        this.audio = audio;
        this.fetch = fetch || ((url) => globalThis.fetch(url));
        this.context = null; // made on the first gesture, which browsers require
        this.master = null;
        this.analyser = null;
        this.clapBuffer = null;
        this.clapSource = null;
        this.loops = new Map(); // piece -> AudioBuffer of exactly its loop's samples
        this.wanted = null; // { piece, repeat } asked for by the game and not stopped since
        this.source = null; // the piece sounding
        this.sourcePiece = null;
        this.loading = null;
        this.button = null;
        this.muted = this.readMuted();
    }

    readMuted() {
        try {
            return this.storage !== null && this.storage.getItem(KerimoSound.MUTED_KEY) === '1';
        } catch (error) {
            return false; // storage refused: sound on, as on a first visit
        }
    }

    // Fetches and decodes the clap and the loops, the piece the game wants first; the page calls
    // it after its first frame so that the music never holds up the picture.
    load() {
        if (this.loading === null) {
            this.loading = this.loadAll().catch((error) => {
                console.warn(`kerimo2: playing without music: ${error.message}`);
            });
        }
        return this.loading;
    }

    async loadAll() {
        const index = await (await this.fetchOk('music.json')).json();
        const pieces = Object.keys(index.loops);
        // Decoding at the loops' own rate keeps every sample where the build put it.
        const rate = pieces.length > 0 ? index.loops[pieces[0]].rate : 48000;
        this.rate = rate;
        const decoder = new this.audio.OfflineAudioContext(2, 1, rate);
        this.clapBuffer = await this.decode(decoder, 'Clap.wav');
        // The piece the game already wants comes first.
        const wanted = this.wanted === null ? null : this.wanted.piece;
        const order = pieces.includes(wanted)
            ? [wanted, ...pieces.filter((piece) => piece !== wanted)]
            : pieces;
        for (const piece of order) {
            const loop = index.loops[piece];
            const decoded = await this.decode(decoder, loop.file);
            this.loops.set(piece, KerimoSound.exactly(decoder, decoded, loop.frames));
            this.startWanted();
        }
    }

    async fetchOk(file) {
        const response = await this.fetch(this.base + file);
        if (!response.ok) {
            throw new Error(`${file}: ${response.status}`);
        }
        return response;
    }

    async decode(decoder, file) {
        const bytes = await (await this.fetchOk(file)).arrayBuffer();
        return decoder.decodeAudioData(bytes);
    }

    // The loop as a buffer of exactly `frames` samples, so that looping the whole buffer repeats
    // exactly the piece's length, whatever a decoder adds or drops at the end.
    static exactly(decoder, buffer, frames) {
        if (buffer.length === frames) {
            return buffer;
        }
        const exact = decoder.createBuffer(buffer.numberOfChannels, frames, buffer.sampleRate);
        for (let channel = 0; channel < buffer.numberOfChannels; ++channel) {
            const samples = buffer.getChannelData(channel);
            exact.copyToChannel(samples.subarray(0, Math.min(frames, samples.length)), channel);
        }
        return exact;
    }

    // The player's first key or touch (and any later one while the browser holds the sound).
    gesture() {
        if (this.context === null) {
            // kerimo2's buffer of 1,024 samples: the clap as soon after its burst as there, and
            // half the wake-ups of the browser's default for games, a buffer of some 10 ms.
            const rate = this.rate || 48000;
            try {
                this.context = new this.audio.AudioContext({
                    sampleRate: rate, latencyHint: KerimoSound.BUFFER_SAMPLES / rate,
                });
            } catch (error) {
                this.context = new this.audio.AudioContext();
            }
            this.master = this.context.createGain();
            this.master.connect(this.context.destination);
            this.applyMuted();
        }
        if (this.context.state !== 'running') {
            this.context.resume().then(() => this.startWanted());
        }
        this.load();
        this.startWanted();
    }

    running() {
        return this.context !== null && this.context.state === 'running';
    }

    // Starts the piece the game wants, once the browser allows sound and its loop is here.
    startWanted() {
        if (this.wanted === null || !this.running() || !this.loops.has(this.wanted.piece)) {
            return;
        }
        if (this.source !== null && this.sourcePiece === this.wanted.piece) {
            return;
        }
        this.silenceMusic();
        const source = this.context.createBufferSource();
        source.buffer = this.loops.get(this.wanted.piece);
        source.loop = this.wanted.repeat;
        source.connect(this.master);
        source.onended = () => {
            if (this.source === source) {
                this.source = null;
                this.sourcePiece = null;
                this.wanted = null; // a piece played once is over
            }
        };
        source.start();
        this.source = source;
        this.sourcePiece = this.wanted.piece;
    }

    silenceMusic() {
        if (this.source !== null) {
            const source = this.source;
            this.source = null;
            this.sourcePiece = null;
            source.onended = null;
            source.stop();
            source.disconnect();
        }
    }

    // The music library's play: from the piece's start, whatever played before stopped.
    play(piece, repeat) {
        this.silenceMusic();
        this.wanted = { piece, repeat };
        this.startWanted();
    }

    stop() {
        this.wanted = null;
        this.silenceMusic();
    }

    // A clap still sounding starts anew, as in kerimo2.
    clap() {
        if (!this.running() || this.clapBuffer === null) {
            return;
        }
        if (this.clapSource !== null) {
            this.clapSource.onended = null;
            this.clapSource.stop();
            this.clapSource.disconnect();
        }
        const source = this.context.createBufferSource();
        source.buffer = this.clapBuffer;
        source.connect(this.master);
        source.onended = () => {
            if (this.clapSource === source) {
                this.clapSource = null;
            }
        };
        source.start();
        this.clapSource = source;
    }

    setMuted(muted) {
        this.muted = muted;
        try {
            if (this.storage !== null) {
                this.storage.setItem(KerimoSound.MUTED_KEY, muted ? '1' : '0');
            }
        } catch (error) {
            // Storage refused: muted for this visit only.
        }
        this.applyMuted();
    }

    applyMuted() {
        if (this.master !== null) {
            this.master.gain.value = this.muted ? 0 : 1;
        }
        if (this.button !== null) {
            this.button.textContent = this.muted ? '音 OFF' : '音 ON';
            this.button.setAttribute('aria-pressed', this.muted ? 'true' : 'false');
            this.button.title = this.muted ? '音を出す (M)' : '音を消す (M)';
        }
    }

    // The loudness reaching the speakers now (root mean square), for the page's tests. The
    // analyser is put beside the speakers only when first asked: it costs the processor.
    level() {
        if (this.context === null) {
            return 0;
        }
        if (this.analyser === null) {
            this.analyser = this.context.createAnalyser();
            this.master.connect(this.analyser);
        }
        const samples = new Float32Array(this.analyser.fftSize);
        this.analyser.getFloatTimeDomainData(samples);
        let sum = 0;
        for (const value of samples) {
            sum += value * value;
        }
        return Math.sqrt(sum / samples.length);
    }

    // Listens for the player's first gesture and for M, and works the mute button: the page's
    // element with id sound-toggle, or one of its own.
    attach(page) {
        const document = page.document;
        this.button = document.getElementById('sound-toggle');
        if (this.button === null) {
            this.button = document.createElement('button');
            this.button.id = 'sound-toggle';
            this.button.type = 'button';
            document.body.appendChild(this.button);
        }
        this.button.addEventListener('click', () => {
            this.gesture();
            this.setMuted(!this.muted);
            this.button.blur(); // the keys stay the game's
        });
        this.applyMuted();
        const onGesture = () => this.gesture();
        page.addEventListener('pointerdown', onGesture, true);
        page.addEventListener('touchstart', onGesture, true);
        page.addEventListener('keydown', (event) => {
            if (event.key !== 'Escape') {
                onGesture(); // Escape does not let a page start its sound
            }
            if (KerimoSound.isMuteKey(event)) {
                this.setMuted(!this.muted);
                event.preventDefault();
            }
        }, true);
    }

    static isMuteKey(event) {
        const target = event.target;
        const typing = target !== null && target !== undefined &&
            (target.isContentEditable || ['INPUT', 'TEXTAREA', 'SELECT'].includes(target.tagName));
        return event.code === 'KeyM' && !event.repeat && !typing &&
            !event.ctrlKey && !event.altKey && !event.metaKey;
    }
}

KerimoSound.MUTED_KEY = 'kerimo2.muted';
KerimoSound.BUFFER_SAMPLES = 1024;

if (typeof window !== 'undefined' && globalThis.kerimoSound === undefined) {
    let storage = null;
    try {
        storage = window.localStorage;
    } catch (error) {
        // No storage (a browser's setting): the mute is not remembered.
    }
    globalThis.kerimoSound = new KerimoSound({ base: '', storage });
    const attach = () => globalThis.kerimoSound.attach(window);
    if (document.readyState === 'loading') {
        document.addEventListener('DOMContentLoaded', attach);
    } else {
        attach();
    }
}

if (typeof module !== 'undefined') {
    module.exports = { KerimoSound };
}

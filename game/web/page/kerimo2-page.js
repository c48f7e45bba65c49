// The page around the game: the canvas's size, full screen, the data and the player's folder
// loaded before the game starts, the folder kept in the browser's storage after each write of the
// game, and the game's end. The program (kerimo2.js) reaches this through `kerimoPage`.
'use strict';

const SCREEN_WIDTH = 640;
const SCREEN_HEIGHT = 480;
// Emscripten's file system: the game's data, and the player's folder kept in IndexedDB.
const DATA_FOLDER = '/data';
const PLAYER_FOLDER = '/kerimo2';

const kerimoPage = {
    syncing: false,
    syncWanted: false,
    // Finished stores into the browser's storage, for the page's checks.
    syncsDone: 0,
    started: false,
    // When the player first saw the game, after navigation (the page's budget), and what waits
    // for it.
    firstFrameAt: undefined,
    waitingForFirstFrame: [],

    // The largest whole multiple of the screen that fits the window; below 1x (a phone), the
    // screen made smaller to fit, keeping its shape.
    fitCanvas() {
        const canvas = document.getElementById('screen');
        const width = window.innerWidth;
        const height = window.innerHeight;
        let scale = Math.floor(Math.min(width / SCREEN_WIDTH, height / SCREEN_HEIGHT));
        if (scale < 1) {
            scale = Math.min(width / SCREEN_WIDTH, height / SCREEN_HEIGHT);
        }
        canvas.style.width = `${Math.floor(SCREEN_WIDTH * scale)}px`;
        canvas.style.height = `${Math.floor(SCREEN_HEIGHT * scale)}px`;
    },

    toggleFullscreen() {
        if (document.fullscreenElement) {
            document.exitFullscreen().catch(() => {});
        } else if (document.documentElement.requestFullscreen) {
            document.documentElement.requestFullscreen().catch(() => {});
        }
    },

    // The game changed the player's files: they go into the browser's storage, one store at a
    // time, and a change during a store brings another after it.
    filesChanged() {
        this.syncWanted = true;
        setTimeout(() => this.storeFiles(), 0);
    },

    storeFiles() {
        if (this.syncing || !this.syncWanted) {
            return;
        }
        this.syncWanted = false;
        this.syncing = true;
        Module.FS.syncfs(false, (error) => {
            this.syncing = false;
            if (error) {
                console.error('kerimo2: the player\'s files could not be stored:', error);
            } else {
                this.syncsDone += 1;
            }
            this.storeFiles();
        });
    },

    // The game's first frame is on the canvas: what the page does besides the game (the offline
    // copy, the music) starts now, so that it never holds up the picture.
    firstFrameShown() {
        if (this.firstFrameAt !== undefined) {
            return;
        }
        this.firstFrameAt = performance.now();
        const waiting = this.waitingForFirstFrame;
        this.waitingForFirstFrame = [];
        for (const callback of waiting) {
            setTimeout(callback, 0);
        }
    },

    afterFirstFrame(callback) {
        if (this.firstFrameAt === undefined) {
            this.waitingForFirstFrame.push(callback);
        } else {
            setTimeout(callback, 0);
        }
    },

    gameClosed() {
        document.getElementById('closed').hidden = false;
        document.getElementById('again').focus();
    },

    displayFailed(message) {
        document.getElementById('failure').textContent = `ケリモⅡを表示できません: ${message}`;
        document.getElementById('failed').hidden = false;
    },

    // Before main: the data put into DATA_FOLDER and the player's folder read from storage.
    prepare() {
        const FS = Module.FS;
        FS.mkdir(DATA_FOLDER);
        FS.mkdir(PLAYER_FOLDER);
        FS.mount(Module.IDBFS, {}, PLAYER_FOLDER);
        Module.addRunDependency('kerimo2-folder');
        // Read only once this tab is the one that writes the folder (player_files.js).
        kerimoFiles.folderClaimed.then(() => FS.syncfs(true, (error) => {
            if (error) {
                console.error('kerimo2: the player\'s files could not be read:', error);
            }
            Module.removeRunDependency('kerimo2-folder');
        }));
        Module.addRunDependency('kerimo2-data');
        this.dataFetched.then((files) => {
            for (const [name, bytes] of files) {
                FS.writeFile(`${DATA_FOLDER}/${name}`, bytes);
            }
            Module.removeRunDependency('kerimo2-data');
        }, (error) => {
            console.error('kerimo2: the game\'s data could not be loaded:', error);
            this.displayFailed(String(error));
        });
    },

    // The game's data as [name, bytes] pairs.
    async fetchData() {
        const list = await fetch('data/files.txt');
        if (!list.ok) {
            throw new Error(`data/files.txt: ${list.status}`);
        }
        const names = (await list.text()).split('\n').filter((name) => name !== '');
        return Promise.all(names.map(async (name) => {
            const answer = await fetch(`data/${encodeURIComponent(name)}`);
            if (!answer.ok) {
                throw new Error(`data/${name}: ${answer.status}`);
            }
            return [name, new Uint8Array(await answer.arrayBuffer())];
        }));
    },
};

// The data is fetched, and the program compiled as it downloads, from the page's first moment,
// one beside the other, rather than each after the scripts before it: the first frame comes sooner.
kerimoPage.dataFetched = kerimoPage.fetchData();
kerimoPage.programCompiled = (async () => {
    const answer = await fetch('kerimo2.wasm');
    if (!answer.ok) {
        throw new Error(`kerimo2.wasm: ${answer.status}`);
    }
    // A server that does not call it application/wasm cannot have it compiled as it streams in.
    if (WebAssembly.compileStreaming &&
        answer.headers.get('Content-Type') === 'application/wasm') {
        return WebAssembly.compileStreaming(answer);
    }
    return WebAssembly.compile(await answer.arrayBuffer());
})();

var Module = {
    canvas: document.getElementById('screen'),
    preRun: [() => kerimoPage.prepare()],
    // The rankings made on a first start go into storage at once.
    postRun: [() => {
        kerimoPage.started = true;
        kerimoPage.filesChanged();
    }],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    // The program from the compilation begun with the page (its exports come when it is ready).
    instantiateWasm: (imports, ready) => {
        kerimoPage.programCompiled
            .then((program) => WebAssembly.instantiate(program, imports)
                .then((instance) => ready(instance, program)))
            .catch((error) => {
                console.error('kerimo2: the program could not be loaded:', error);
                kerimoPage.displayFailed(String(error));
            });
        return {};
    },
};

// The music is fetched and decoded after the first frame.
if (window.kerimoSound) {
    kerimoPage.afterFirstFrame(() => kerimoSound.load());
}

window.addEventListener('resize', () => kerimoPage.fitCanvas());
kerimoPage.fitCanvas();
document.getElementById('fullscreen').addEventListener('click', () => kerimoPage.toggleFullscreen());
document.getElementById('again').addEventListener('click', () => window.location.reload());

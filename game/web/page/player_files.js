// The player's files in the page: one tab at a time writes them (a lock of the browser's), the
// name form over the canvas with kerimo2's name entry's texts and rule, the export of the name,
// rankings and replays as one archive and their import, and the offline copy of the site kept by
// the service worker (sw.js). The game's side is game/web/files/player_files_web.cpp; every file
// goes through the game's own file code there.
'use strict';

const kerimoFiles = {
    // The browser's lock on the player's folder, held while this page runs.
    LOCK_NAME: 'kerimo2-player-folder',
    NAME_MAX_BYTES: 16,
    texts: null,
    acceptedName: '',
    encoder: new TextEncoder(),
    decoder: new TextDecoder(),

    // One page writes the folder: `proceed` runs once this page holds the lock. A second tab says
    // that the game runs elsewhere, and starts by itself once the first tab closes.
    claimFolder(proceed) {
        if (!navigator.locks) {
            proceed();
            return;
        }
        const hold = (lock) => {
            if (lock === null) {
                return null;
            }
            document.getElementById('running-elsewhere').hidden = true;
            proceed();
            return new Promise(() => {});  // released only when the page goes
        };
        navigator.locks.request(this.LOCK_NAME, {ifAvailable: true}, (lock) => {
            if (lock !== null) {
                return hold(lock);
            }
            document.getElementById('running-elsewhere').hidden = false;
            navigator.locks.request(this.LOCK_NAME, hold);
            return null;
        });
    },

    // The buffer of the game's module holding the bytes, for the call after it.
    put(bytes) {
        const at = Module._kerimo_files_buffer(bytes.length);
        Module.HEAPU8.set(bytes, at);
    },

    // A zero-terminated UTF-8 text of the module's.
    text(at) {
        const end = Module.HEAPU8.indexOf(0, at);
        return this.decoder.decode(Module.HEAPU8.subarray(at, end));
    },

    // -- The name form ---------------------------------------------------------------------

    async loadTexts() {
        const answer = await fetch('name_entry_texts.json');
        if (!answer.ok) {
            throw new Error(`name_entry_texts.json: ${answer.status}`);
        }
        this.texts = await answer.json();
        document.getElementById('name-prompt').textContent = this.texts.prompt;
        document.getElementById('name-start').textContent = this.texts.start;
        document.getElementById('name-help').textContent = this.texts.help;
        document.getElementById('name-version').textContent = this.texts.version;
        document.getElementById('name-credit').textContent = this.texts.credit;
    },

    showMessage(lines) {
        const message = document.getElementById('name-message');
        message.replaceChildren(...lines.map((line) => {
            const paragraph = document.createElement('div');
            paragraph.textContent = line;
            return paragraph;
        }));
    },

    showByteCount(name) {
        this.put(this.encoder.encode(name));
        Module._kerimo_name_judge();
        document.getElementById('name-bytes').textContent =
            `${Module._kerimo_name_bytes()}/${this.NAME_MAX_BYTES}${this.texts.bytes}`;
    },

    // What the player typed or the input method committed, judged whole as kerimo2's name entry
    // judges it: taken, or refused with the field as it was and the reason said.
    judgeInput() {
        const input = document.getElementById('name-input');
        const typed = input.value;
        this.put(this.encoder.encode(typed));
        const judgement = Module._kerimo_name_judge();
        if (judgement === 0) {
            this.acceptedName = typed;
            if (typed !== '') {
                this.showMessage([]);
            }
        } else {
            const messages = this.texts.messages;
            this.showMessage([messages.notInCodePage, messages.tooLong,
                messages.notNameCharacter][judgement - 1]);
            input.value = this.acceptedName;
        }
        this.showByteCount(this.acceptedName);
    },

    openNameForm() {
        const input = document.getElementById('name-input');
        this.acceptedName = this.text(Module._kerimo_name_stored_text());
        input.value = this.acceptedName;
        this.showByteCount(this.acceptedName);
        this.showMessage([]);
        document.getElementById('name-form').hidden = false;
        input.focus();
    },

    // Start: the name stored as the launcher stores it, and the game in front.
    startFromForm() {
        this.put(this.encoder.encode(this.acceptedName));
        if (Module._kerimo_name_store() !== 1) {
            this.showMessage(this.texts.messages.notStored);
            return;
        }
        document.getElementById('name-form').hidden = true;
        document.getElementById('screen').focus();
    },

    setUpNameForm() {
        const form = document.getElementById('name-form');
        const input = document.getElementById('name-input');
        // The form's keys are its own: the game behind it does not take them.
        for (const kind of ['keydown', 'keyup', 'keypress']) {
            form.addEventListener(kind, (event) => event.stopPropagation());
        }
        // Judged when a text is committed, never while the input method composes.
        input.addEventListener('input', (event) => {
            if (!event.isComposing) {
                this.judgeInput();
            }
        });
        input.addEventListener('compositionend', () => this.judgeInput());
        form.addEventListener('submit', (event) => {
            event.preventDefault();
            this.startFromForm();
        });
        document.getElementById('name-help').addEventListener('click', () => {
            window.open(document.getElementById('name-help').dataset.manual, '_blank', 'noopener');
        });
        document.getElementById('name-open').addEventListener('click', () => this.openNameForm());
    },

    // -- Export and import -----------------------------------------------------------------

    exportFiles() {
        const size = Module._kerimo_files_export();
        const bytes = Module.HEAPU8.slice(Module._kerimo_files_answer(),
            Module._kerimo_files_answer() + size);
        const link = document.createElement('a');
        link.href = URL.createObjectURL(new Blob([bytes], {type: 'application/zip'}));
        link.download = 'kerimo2-files.zip';
        document.body.append(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(link.href), 10000);
        this.say(`書き出しました：${link.download}`);
    },

    // The picked files: one archive of an export, or ranking (and replay) files of a folder.
    async importFiles(files) {
        const picked = await Promise.all(Array.from(files, async (file) => ({
            name: file.name,
            bytes: new Uint8Array(await file.arrayBuffer()),
        })));
        let done;
        if (picked.length === 1 && picked[0].name.toLowerCase().endsWith('.zip')) {
            this.put(picked[0].bytes);
            done = Module._kerimo_files_import_archive();
        } else {
            for (const file of picked) {
                const name = this.encoder.encode(file.name);
                const both = new Uint8Array(name.length + file.bytes.length);
                both.set(name);
                both.set(file.bytes, name.length);
                this.put(both);
                Module._kerimo_files_pick(name.length);
            }
            done = Module._kerimo_files_import_picked();
        }
        this.say(this.text(Module._kerimo_files_message()), done !== 1);
        return done === 1;
    },

    say(text, refused = false) {
        const line = document.getElementById('files-message');
        line.textContent = text;
        line.classList.toggle('refused', refused);
    },

    setUpTransfer() {
        const screen = document.getElementById('screen');
        document.getElementById('files-export').addEventListener('click', () => {
            this.exportFiles();
            screen.focus();
        });
        const picker = document.getElementById('files-picker');
        document.getElementById('files-import').addEventListener('click', () => picker.click());
        picker.addEventListener('change', () => {
            this.importFiles(picker.files).finally(() => {
                picker.value = '';
                screen.focus();
            });
        });
    },

    // -- Offline ---------------------------------------------------------------------------

    // The service worker keeps the site; a new version waits until the player takes it, so the
    // page never runs on files of two versions.
    registerWorker() {
        if (!('serviceWorker' in navigator)) {
            return;
        }
        const offerUpdate = (worker) => {
            const notice = document.getElementById('update-ready');
            notice.hidden = false;
            document.getElementById('update-now').onclick = () => worker.postMessage('kerimo2-update');
        };
        navigator.serviceWorker.register('sw.js', {updateViaCache: 'none'}).then((registration) => {
            if (registration.waiting && navigator.serviceWorker.controller) {
                offerUpdate(registration.waiting);
            }
            registration.addEventListener('updatefound', () => {
                const worker = registration.installing;
                worker.addEventListener('statechange', () => {
                    if (worker.state === 'installed' && navigator.serviceWorker.controller) {
                        offerUpdate(worker);
                    }
                });
            });
        }, (error) => console.warn('kerimo2: no offline copy:', error));
        let reloading = false;
        navigator.serviceWorker.addEventListener('controllerchange', () => {
            // Only a version the player took over replaces the page; the first install does not.
            if (!reloading && document.getElementById('update-ready').dataset.taken === 'yes') {
                reloading = true;
                window.location.reload();
            }
        });
        document.getElementById('update-now').addEventListener('click', () => {
            document.getElementById('update-ready').dataset.taken = 'yes';
        }, {capture: true});
    },

    // The game has started: without a stored name the form comes first, over the opening.
    gameStarted() {
        this.loadTexts().then(() => {
            document.getElementById('files-bar').hidden = false;
            if (Module._kerimo_name_stored() !== 1) {
                this.openNameForm();
            }
        }, (error) => console.error('kerimo2: the name form\'s texts could not be loaded:', error));
    },

    // The page's parts of the player's files, over the canvas; their texts come with the game.
    buildParts() {
        const parts = document.createElement('div');
        parts.innerHTML = `
<form id="name-form" class="name-form" hidden autocomplete="off">
<p id="name-prompt"></p>
<div class="name-row"><input id="name-input" type="text" spellcheck="false" lang="ja">
<span id="name-bytes"></span></div>
<div class="name-buttons"><button id="name-start" type="submit"></button>
<button id="name-help" type="button" data-manual="manual.html">
</button></div>
<div id="name-message" role="alert"></div>
<p class="name-version"><span id="name-version"></span><br><span id="name-credit"></span></p>
</form>
<div id="files-bar" hidden>
<button id="name-open" type="button">名前</button>
<button id="files-export" type="button">書き出し</button>
<button id="files-import" type="button">読み込み</button>
<input id="files-picker" type="file" accept=".zip,.pod,.krp,.ini" multiple hidden>
<span id="files-message" role="status"></span>
</div>
<div id="running-elsewhere" class="notice" hidden>
<p>別のケリモⅡがこのブラウザーのプレイヤーのフォルダーですでに動いています。</p>
<p>そのタブを閉じると、ここでゲームが始まります。</p>
</div>
<div id="update-ready" class="update-ready" hidden>
<span>ケリモⅡの新しい版が使えます。</span>
<button id="update-now" type="button">新しい版にする</button>
</div>`;
        document.body.append(...parts.children);
    },

    setUp() {
        this.buildParts();
        // The lock is asked for at once, so that it is held by the time the game reads the folder.
        this.folderClaimed = new Promise((resolve) => this.claimFolder(resolve));
        this.setUpNameForm();
        this.setUpTransfer();
        // Installing the offline copy fetches the whole site: not while the game is starting.
        kerimoPage.afterFirstFrame(() => this.registerWorker());
        Module.postRun.push(() => this.gameStarted());
    },
};

kerimoFiles.setUp();

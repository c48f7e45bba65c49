// Replays in the page: verifying a replay file as kerimo2 --verify does (the verifier module, a
// WebAssembly module of its own, loaded the first time), and the list of the kept replays to watch.
'use strict';

(function (root) {
    // Verifies the bytes of a file with a loaded verifier module: kerimo2 --verify's exit code,
    // what it prints on its standard output (lines) and on its standard error (refusal).
    function verifyWith(verifier, name, bytes) {
        const nameSize = verifier.lengthBytesUTF8(name) + 1;
        const namePointer = verifier._malloc(nameSize);
        const bytesPointer = verifier._malloc(Math.max(bytes.length, 1));
        try {
            verifier.stringToUTF8(name, namePointer, nameSize);
            verifier.HEAPU8.set(bytes, bytesPointer);
            const code = verifier._kerimo_verify(namePointer, bytesPointer, bytes.length);
            return {
                code: code,
                lines: verifier.UTF8ToString(verifier._kerimo_verify_lines()),
                refusal: verifier.UTF8ToString(verifier._kerimo_verify_refusal()),
            };
        } finally {
            verifier._free(bytesPointer);
            verifier._free(namePointer);
        }
    }

    let loading = null;

    // The verifier, its script loaded beside the page the first time it is needed.
    function loadVerifier(doc) {
        if (loading === null) {
            loading = new Promise((resolve, reject) => {
                const script = doc.createElement('script');
                script.src = 'verifier.js';
                script.onload = () => resolve(root.KerimoVerifier());
                script.onerror = () => reject(new Error('the verifier could not be loaded'));
                doc.head.appendChild(script);
            });
        }
        return loading;
    }

    // Verifies a file the player picked: its name and the lines kerimo2 --verify prints for it.
    async function verifyFile(doc, file) {
        const verifier = await loadVerifier(doc);
        const bytes = new Uint8Array(await file.arrayBuffer());
        return verifyWith(verifier, file.name, bytes);
    }

    // The kept replays in the player's folder (replays/), newest name first as the folder sorts.
    function keptReplays(FS, folder) {
        let names;
        try {
            names = FS.readdir(`${folder}/replays`);
        } catch (error) {
            return [];  // no game kept yet
        }
        return names.filter((name) => name.endsWith('.krp')).sort();
    }

    // The page's replay panel: a file verified as kerimo2 --verify does, and the kept replays to
    // watch, listed when the panel opens.
    function installReplayPanel(doc, getFS, folder) {
        const input = doc.getElementById('verify-file');
        const output = doc.getElementById('verify-output');
        const list = doc.getElementById('kept-replays');
        input.addEventListener('change', async () => {
            const file = input.files[0];
            if (!file) {
                return;
            }
            output.textContent = '';
            output.dataset.code = '';
            const report = await verifyFile(doc, file);
            output.textContent = report.lines + report.refusal;
            output.dataset.code = String(report.code);
        });
        // Keys typed in the panel are the panel's, not the game's.
        for (const type of ['keydown', 'keyup']) {
            doc.getElementById('replays').addEventListener(type, (event) => event.stopPropagation());
        }
        doc.getElementById('replays').addEventListener('toggle', (event) => {
            if (!event.target.open) {
                return;
            }
            list.textContent = '';
            for (const name of keptReplays(getFS(), folder)) {
                const item = doc.createElement('li');
                const link = doc.createElement('a');
                link.href = `?replay=${encodeURIComponent(name)}`;
                link.textContent = name;
                item.appendChild(link);
                list.appendChild(item);
            }
        });
    }

    // The program's calls: a replay watched has ended (ESC, or RETURN after its end), or could
    // not be watched.
    function watchingEnded() {
        const address = new URL(root.location.href);
        address.searchParams.delete('replay');
        root.location.replace(address.href);
    }

    function watchingRefused(text) {
        const notice = root.document.getElementById('watch-problem');
        notice.textContent = text;
        notice.hidden = false;
        console.warn(text);
    }

    const api = {
        verifyWith: verifyWith,
        verifyFile: verifyFile,
        keptReplays: keptReplays,
        installReplayPanel: installReplayPanel,
        watchingEnded: watchingEnded,
        watchingRefused: watchingRefused,
    };
    if (typeof module !== 'undefined' && module.exports) {
        module.exports = api;
    } else {
        root.kerimoReplays = api;
        // The player's folder of the page (kerimo2-page.js).
        installReplayPanel(root.document, () => root.Module.FS, '/kerimo2');
    }
})(typeof globalThis !== 'undefined' ? globalThis : this);

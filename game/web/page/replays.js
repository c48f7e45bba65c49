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

    const api = {verifyWith: verifyWith, verifyFile: verifyFile};
    if (typeof module !== 'undefined' && module.exports) {
        module.exports = api;
    } else {
        root.KerimoReplays = api;
    }
})(typeof globalThis !== 'undefined' ? globalThis : this);

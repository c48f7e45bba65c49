// The page's replay verifier (its WebAssembly module and the page's call of it) on the golden
// replay and on copies of it damaged: kerimo2 --verify's exit code, standard output and standard
// error for each, and nothing of one verifying left over in the next.
//
// Usage: node verifier_test.js <verifier.js> <golden replay>
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');

const replays = require(path.join(__dirname, '..', '..', 'game', 'web', 'page', 'replays.js'));
const [verifierScript, goldenFile] = process.argv.slice(2);
const golden = new Uint8Array(fs.readFileSync(goldenFile));

// The result line of the header's own figures: score, balloons, trios at 68, 72, 76.
function recordedLine(bytes) {
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const at = (offset) => view.getInt32(offset, true);
    return `recorded: score ${at(68)}, balloons ${at(72)}, trios ${at(76)}\n`;
}

test('the verifier says what kerimo2 --verify says', async () => {
    const verifier = await require(path.resolve(verifierScript))();
    const verified = {
        code: 0,
        lines: recordedLine(golden).replace('recorded: ', 'reached:  ') + recordedLine(golden) +
            'verified: the replay reaches its recorded result\n',
        refusal: '',
    };
    const flipped = golden.slice();
    flipped[flipped.length - 20] ^= 0xff;
    const cases = [
        ['golden_normal.krp', golden, verified],
        ['short.krp', golden.slice(0, 200), {code: 2, lines: '', refusal: /^kerimo2: short\.krp: .*truncated/}],
        ['bitflip.krp', flipped, {code: 2, lines: '', refusal: /^kerimo2: bitflip\.krp: .*checksum/}],
        ['empty.krp', new Uint8Array(0), {code: 2, lines: '', refusal: /^kerimo2: empty\.krp: .*not a replay/}],
        ['あなた.krp', golden, verified],
    ];
    for (const [name, bytes, wanted] of cases) {
        const got = replays.verifyWith(verifier, name, bytes);
        assert.strictEqual(got.code, wanted.code, name);
        assert.strictEqual(got.lines, wanted.lines, name);
        if (wanted.refusal instanceof RegExp) {
            assert.match(got.refusal, wanted.refusal, name);
            assert.ok(got.refusal.endsWith('\n'), name);
        } else {
            assert.strictEqual(got.refusal, wanted.refusal, name);
        }
    }
});

// The viewer page as a person meets it with a large table, served by `tabloom --view` and saved
// by `tabloom --export-page`, in Chromium and Firefox ESR: the first rows show before the table
// has filled, searching, sorting and pointing work while it fills, a found word is scrolled into
// view, and search and sort treat text as the old engine did.
'use strict';

const { describe, it, before, after, beforeEach, afterEach } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');

const {
    BROWSERS, publish, startServer, exportPage, fileUrl, launchBrowser, makeTemporaryRoot, tableRows, selectionPlace,
} = require('./harness');

// Kept by the page from its first moment: the rows of the bound table at every animation frame
// (what the next paint shows) with the table's readyState, the rows at the load event, and the
// scripts that ran 50 ms or more, where the browser reports the long frames they ran in.
const FRAME_RECORDER = `
window.paintedFrames = [];
window.longScripts = PerformanceObserver.supportedEntryTypes.includes('long-animation-frame') ? [] : null;
if (window.longScripts) {
    new PerformanceObserver((list) => {
        for (const frame of list.getEntries()) {
            const long = frame.scripts.filter((script) => script.duration >= 50);
            window.longScripts.push(...long.map((script) => [script.invoker, script.startTime, script.duration]));
        }
    }).observe({ type: 'long-animation-frame' });
}
const rowsNow = () => document.querySelectorAll('#table1 tbody tr').length;
requestAnimationFrame(function record() {
    const table = document.getElementById('table1');
    window.paintedFrames.push({ rows: rowsNow(), state: table && table.readyState, time: performance.now() });
    requestAnimationFrame(record);
});
addEventListener('load', () => {
    const rows = document.querySelectorAll('#table1 tbody tr');
    window.atLoad = { rows: rows.length, lastRowTop: rows.length ? rows[rows.length - 1].getBoundingClientRect().top : 0 };
});
`;

const CAPTIONS = ['Name', 'Street', 'Taste', 'Link'];
const MANY = 6000;

// Records with distinct names; the word "quince" only in the last record.
function manyRecords(count) {
    return Array.from({ length: count }, (_, index) => [
        `Name ${String((index * 7919) % count).padStart(5, '0')}`,
        `${(index % 300) + 1} Pascal Lane`,
        index === count - 1 ? 'quince' : 'sweet',
        '',
    ]);
}

const NO_MORE_MATCHES = 'No (more) matches!';
const PAGE_ERRORS = ['NULL is not defined', 'okd is not defined', 'replaceChild: there is no old child to replace'];

// The two ways a person gets the page: each publishes records into a new folder and gives the
// address to open.
const MODES = {
    served: async (folder, servers) => {
        const server = await startServer(folder);
        servers.push(server);
        return server.url('db.htm');
    },
    saved: async (folder) => {
        const file = `${folder}.htm`;
        const exported = exportPage(folder, file);
        assert.equal(exported.status, 0, exported.stderr);
        return fileUrl(file);
    },
};

for (const browserName of BROWSERS) {
    for (const [modeName, pageAddress] of Object.entries(MODES)) {
        describe(`in ${browserName}, ${modeName}`, () => {
            let root;
            let browser;
            let viewer;
            let folderCount = 0;
            const servers = [];

            before(async () => {
                root = makeTemporaryRoot();
                browser = await launchBrowser(browserName);
            });

            beforeEach(async () => {
                viewer = await browser.newViewer();
                await viewer.addInitScript(FRAME_RECORDER);
            });

            afterEach(() => viewer.close());

            after(async () => {
                await browser?.close();
                await Promise.all(servers.map((server) => server.close()));
                fs.rmSync(root, { recursive: true, force: true });
            });

            async function openPage(records, { filled = true, captions = CAPTIONS } = {}) {
                const folder = publish(path.join(root, `folder${++folderCount}`), records, captions);
                await viewer.open(await pageAddress(folder, servers), { filled });
            }

            async function assertOnlyPageErrors() {
                await viewer.settle();
                assert.deepEqual(viewer.errors.filter((message) => !PAGE_ERRORS.includes(message)), []);
            }

            it('shows the first screen of rows at the load event and paints them before the last row is built', async () => {
                const records = manyRecords(MANY);
                await openPage(records);
                const { atLoad, frames, height } = await viewer.evaluate(() => ({ atLoad: window.atLoad, frames: window.paintedFrames, height: innerHeight }));
                assert.ok(atLoad.rows > 0 && atLoad.rows < MANY, `${atLoad.rows} rows at the load event`);
                assert.ok(atLoad.lastRowTop >= height, 'the rows at the load event reach below the window');
                assert.ok(frames.some((frame) => frame.rows > 0 && frame.rows < MANY && frame.state === 'interactive'),
                    'a frame was painted with some rows while the table filled');
                assert.deepEqual(await tableRows(viewer), records);
                await assertOnlyPageErrors();
            });

            // Every change of a table has the browser lay it out whole, which for some thousand rows
            // takes longer than 50 ms whoever changes it: the scripts are what the filling adds.
            it('runs no script of 50 ms or more while the table fills, where the browser reports long frames', async () => {
                await openPage(manyRecords(2000));
                const { longScripts, loaded, filled } = await viewer.evaluate(() => ({
                    longScripts: window.longScripts,
                    loaded: performance.getEntriesByType('navigation')[0].loadEventEnd,
                    filled: window.paintedFrames.find((frame) => frame.state === 'complete').time,
                }));
                if (longScripts === null) {
                    assert.equal(browserName, 'firefox', 'only Firefox lacks long frames');
                    return;
                }
                assert.deepEqual(longScripts.filter(([, start]) => start > loaded && start < filled), []);
            });

            it('finds a word in the last row while the table is still filling, and scrolls it into view', async () => {
                await openPage(manyRecords(MANY), { filled: false });
                const found = await viewer.evaluate(() => {
                    const filling = document.getElementById('table1').readyState;
                    document.getElementsByName('textbox')[0].value = 'quince';
                    document.getElementById('btnSearch').click();
                    const box = getSelection().getRangeAt(0).getBoundingClientRect();
                    return { filling, text: String(getSelection()), inView: box.top >= 0 && box.bottom <= innerHeight };
                });
                assert.deepEqual(found, { filling: 'interactive', text: 'quince', inView: true });
                assert.deepEqual(await selectionPlace(viewer), { text: 'quince', row: MANY - 1, column: 2, offset: 0 });
                await viewer.click('#btnSearch');
                assert.deepEqual(viewer.alerts, [NO_MORE_MATCHES]);
                await assertOnlyPageErrors();
            });

            it('scrolls a found word into the middle of the window only when it is out of sight', async () => {
                const records = Array.from({ length: 2000 }, (_, index) => [`row ${index}`, index === 1 || index === 1154 ? 'fig' : 'plum']);
                await openPage(records);
                await viewer.fill('input[name=textbox]', 'fig');
                const steps = [];
                for (let step = 0; step < 2; step++) {
                    await viewer.click('#btnSearch');
                    steps.push(await viewer.evaluate(() => {
                        const box = getSelection().getRangeAt(0).getBoundingClientRect();
                        return { scrolled: scrollY > 0, centred: Math.abs((box.top + box.bottom) / 2 - innerHeight / 2) < 20 };
                    }));
                }
                assert.deepEqual(steps, [{ scrolled: false, centred: false }, { scrolled: true, centred: true }]);
                assert.deepEqual(await selectionPlace(viewer), { text: 'fig', row: 1154, column: 1, offset: 0 });
            });

            it('sorts in the new order when a sort button is pressed while the table fills', async () => {
                const records = manyRecords(MANY);
                await openPage(records, { filled: false });
                assert.equal(await viewer.evaluate(() => {
                    const state = document.getElementById('table1').readyState;
                    document.querySelector('#table1 thead input').click();
                    return state;
                }), 'interactive');
                const names = (await tableRows(viewer)).map((row) => row[0]);
                assert.deepEqual(names, records.map((row) => row[0]).sort());
            });

            it('shows only rows of the new order while a sort refills the table, and a row pointed at then gives its record', async () => {
                const records = manyRecords(MANY);
                records[0][3] = 'http://example.org/first';
                records[0][0] = 'Aaron';
                await openPage(records);
                const shown = await viewer.evaluate(() => {
                    document.querySelectorAll('#table1 thead input')[0].click();
                    const rows = Array.from(document.querySelectorAll('#table1 tbody tr'), (row) => row.cells[0].textContent);
                    const first = document.querySelectorAll('#table1 tbody span')[3];
                    first.dispatchEvent(new MouseEvent('mouseover', { bubbles: true }));
                    return { state: document.getElementById('table1').readyState, rows, adornot: window.adornot };
                });
                const sorted = records.map((row) => row[0]).sort();
                assert.equal(shown.state, 'interactive');
                assert.ok(shown.rows.length > 0 && shown.rows.length < MANY, `${shown.rows.length} rows`);
                assert.deepEqual(shown.rows, sorted.slice(0, shown.rows.length));
                assert.equal(shown.adornot, 'Yes');
            });

            it('finds words as the old engine did: without regard to case, accents or compatibility forms', async () => {
                const records = [['Crème brûlée', 'ÅNGSTRÖM'], ['ﬁne print', 'Cre\u0300me']];
                const searches = [
                    { word: 'creme', found: [{ text: 'Crème', row: 0, column: 0, offset: 0 }, { text: 'Cre\u0300me', row: 1, column: 1, offset: 0 }] },
                    { word: 'angstrom', found: [{ text: 'ÅNGSTRÖM', row: 0, column: 1, offset: 0 }] },
                    { word: 'fine', found: [{ text: 'ﬁne', row: 1, column: 0, offset: 0 }] },
                ];
                await openPage(records);
                for (const { word, found } of searches) {
                    await viewer.fill('input[name=textbox]', word);
                    const steps = [];
                    for (let step = 0; step <= found.length; step++) {
                        await viewer.click('#btnSearch');
                        steps.push(await selectionPlace(viewer));
                    }
                    assert.deepEqual(steps, [...found, null], word);
                }
                assert.equal(viewer.alerts.length, searches.length);
            });

            it('sorts text as the system locale did: case and accents after letters, hyphens and apostrophes ignored first, never as numbers', async () => {
                const order = ['angle', 'Ångström', 'Apple', 'apple crumble', 'coat', 'co-op', 'coop', 'Coop', 'cote', 'côte',
                    'Eclair', 'éclair', 'item 10', 'item 9', "it's", 'its', 'zebra', 'Zucchini fritters'];
                const scrambled = order.map((key, index) => order[(index * 7) % order.length]);
                await openPage(scrambled.map((key, index) => [key, `${index}`]));
                await viewer.click('#table1 thead input', 0);
                assert.deepEqual((await tableRows(viewer)).map((row) => row[0]), order);
            });

            it('keeps records with equal keys in file order', async () => {
                const records = [['b', '1'], ['a', '2'], ['b', '3'], ['a', '4'], ['b', '5']];
                await openPage(records);
                await viewer.click('#table1 thead input', 0);
                assert.deepEqual((await tableRows(viewer)).map((row) => row[1]), ['2', '4', '1', '3', '5']);
            });
        });
    }
}

// The published viewer page in Debian's Chromium and Firefox ESR: folders written by the real
// publish operation, served on 127.0.0.1 with the legacy-browser emulation inserted as the
// product's server does (and once opened from disk without it).
'use strict';

const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');

const {
    BROWSERS, emulationElement, publish, startServer, startPlainServer, fileUrl, launchBrowser, makeTemporaryRoot,
    tableRows, sortButtonCaptions, selectionPlace,
} = require('./harness');

// Errors the page's own handlers raise in every browser: the search field's onfocus handler
// assigns the undefined NULL, and its onkeypress handler calls the undefined okd().
const HANDLER_ERRORS = ['NULL is not defined', 'okd is not defined'];
// syncChanges asks replaceChild to replace the node its query found, which is none as soon as a
// record has text beyond its first cell (see the faults below).
const SYNC_CHANGES_ERROR = 'replaceChild: there is no old child to replace';
const NO_MORE_MATCHES = 'No (more) matches!';

function clickSortButton(viewer, position) {
    return viewer.click('#table1 thead input', position - 1);
}

function typeSearchWord(viewer, word) {
    return viewer.fill('input[name=textbox]', word);
}

async function clickSearch(viewer) {
    const alertsBefore = viewer.alerts.length;
    await viewer.click('#btnSearch');
    return { alerts: viewer.alerts.slice(alertsBefore), selection: await selectionPlace(viewer) };
}

async function assertOnlyErrors(viewer, allowed) {
    await viewer.settle();
    assert.deepEqual(viewer.errors.filter((message) => !allowed.includes(message)), []);
}

for (const browserName of BROWSERS) {
    describe(`in ${browserName}`, () => {
        let root;
        let browser;
        let viewer;
        let elsewhere;
        const servers = [];
        let folderCount = 0;

        before(async () => {
            root = makeTemporaryRoot();
            elsewhere = await startPlainServer({ '/elsewhere.htm': '<html><body><p id=arrived>Elsewhere</p></body></html>' });
            browser = await launchBrowser(browserName);
            viewer = await browser.newViewer();
        });

        after(async () => {
            await browser?.close();
            await Promise.all(servers.map((server) => server.close()));
            await elsewhere?.close();
            fs.rmSync(root, { recursive: true, force: true });
        });

        function publishNew(records, captions) {
            return publish(path.join(root, `folder${++folderCount}`), records, captions);
        }

        async function serve(folder) {
            const server = await startServer(folder);
            servers.push(server);
            return server;
        }

        // Publishes records and captions into a new folder, serves it and opens its page.
        async function openPublished(records, captions) {
            const server = await serve(publishNew(records, captions));
            return viewer.open(server.url('db.htm'));
        }

        describe('the viewer page with the legacy emulation', () => {
            const listings = [
                {
                    name: 'four categories',
                    captions: ['Fruit', 'Colour', 'Taste', 'Link'],
                    records: [
                        ['Lemon', 'Yellow', 'sour', 'http://example.org/lemon'],
                        ['Apple', 'Red', 'sweet', ''],
                        ['Cherry', 'Dark red', 'sweet', 'ftp://example.org/cherry'],
                    ],
                },
                {
                    name: 'two categories, cells 3 and 4 empty',
                    captions: ['Name', 'Address'],
                    records: [['Ada', '12 Analytical Row', '', ''], ['Blaise', '3 Pascal Lane', '', '']],
                },
                { name: 'no records', captions: ['Name', 'Address', 'Phone', ''], records: [] },
                {
                    name: 'markup, blanks and characters outside ASCII in cells',
                    captions: ['Text', 'More'],
                    records: [['<b>not bold</b> & co', '  padded  ', 'Größe', '日本'], ['%s %d', '"quoted"', "it's", '']],
                },
                {
                    name: 'captions outside ASCII and with markup characters',
                    captions: ['Größe', 'Café', 'Size "XL"', '<b>&</b>'],
                    records: [['Größe', 'Crème', 'XL', '&']],
                },
                {
                    name: 'equal records',
                    captions: ['A', 'B', 'C', 'D'],
                    records: [['same', 'same', 'same', 'same'], ['same', 'same', 'same', 'same']],
                },
            ];

            for (const listing of listings) {
                it(`shows the records in file order and the captions on the sort buttons: ${listing.name}`, async () => {
                    await openPublished(listing.records, listing.captions);
                    const expectedCaptions = [0, 1, 2, 3].map((index) => listing.captions[index] || '');
                    assert.deepEqual(await sortButtonCaptions(viewer), expectedCaptions);
                    assert.deepEqual(await tableRows(viewer), listing.records);
                    await assertOnlyErrors(viewer, HANDLER_ERRORS);
                });
            }

            it('shows the records of a new publish when the page is loaded again', async () => {
                const folder = publishNew([['Lemon', 'Yellow', '', '']], ['Fruit', 'Colour']);
                await viewer.open((await serve(folder)).url('db.htm'));
                const records = [['Quince', 'Gold', 'tart', ''], ['Apple', 'Red', 'sweet', '']];
                publish(folder, records, ['Fruit', 'Colour', 'Taste']);
                await viewer.reload();
                assert.deepEqual(await tableRows(viewer), records);
                assert.deepEqual(await sortButtonCaptions(viewer), ['Fruit', 'Colour', 'Taste', '']);
            });

            it('orders the rows by the field of each sort button, always starting from the file order', async () => {
                const records = [
                    ['Lemon', 'Yellow', 'sour', 'b'],
                    ['Apple', 'Red', 'sweet', 'c'],
                    ['Cherry', 'Dark red', 'bitter', 'a'],
                    ['Banana', 'Yellow', 'mild', ''],
                ];
                const sorts = [
                    { button: 1, order: ['Apple', 'Banana', 'Cherry', 'Lemon'] },
                    { button: 2, order: ['Cherry', 'Apple', 'Lemon', 'Banana'] },
                    { button: 3, order: ['Cherry', 'Banana', 'Lemon', 'Apple'] },
                    { button: 4, order: ['Banana', 'Cherry', 'Lemon', 'Apple'] },
                    { button: 1, order: ['Apple', 'Banana', 'Cherry', 'Lemon'] },
                ];
                await openPublished(records, ['Fruit', 'Colour', 'Taste', 'Rank']);
                for (const sort of sorts) {
                    await clickSortButton(viewer, sort.button);
                    const rows = await tableRows(viewer);
                    assert.deepEqual(rows.map((row) => row[0]), sort.order, `after sort button ${sort.button}`);
                    assert.deepEqual(rows.slice().sort(), records.slice().sort(), 'every record stays whole');
                }
                await assertOnlyErrors(viewer, [...HANDLER_ERRORS, SYNC_CHANGES_ERROR]);
            });

            const searches = [
                {
                    name: 'a word in two records',
                    records: [['Lemon', 'Yellow', 'sour', ''], ['Apple', 'Red', 'sweet', ''], ['Cherry', 'Dark red', 'Lemon tart', '']],
                    word: 'Lemon',
                    first: { text: 'Lemon', row: 0, column: 0, offset: 0 },
                    second: { text: 'Lemon', row: 2, column: 2, offset: 0 },
                },
                {
                    name: 'a word twice in one cell',
                    records: [['Clock', 'tic tac tic', '', '']],
                    word: 'tic',
                    first: { text: 'tic', row: 0, column: 1, offset: 0 },
                    second: { text: 'tic', row: 0, column: 1, offset: 8 },
                },
                {
                    name: 'a word typed in another case',
                    records: [['Ada', 'lovelace', '', ''], ['Lovelace', 'Ada', '', '']],
                    word: 'LOVELACE',
                    first: { text: 'lovelace', row: 0, column: 1, offset: 0 },
                    second: { text: 'Lovelace', row: 1, column: 0, offset: 0 },
                },
                {
                    name: 'two words with a blank between them',
                    records: [['Dark red', 'cherry'], ['plum', 'dark red']],
                    word: 'dark red',
                    first: { text: 'Dark red', row: 0, column: 0, offset: 0 },
                    second: { text: 'dark red', row: 1, column: 1, offset: 0 },
                },
                {
                    name: 'a word after a run of blanks, in the last cell',
                    records: [['one', 'two'], ['three', 'four     five']],
                    word: 'five',
                    first: { text: 'five', row: 1, column: 1, offset: 9 },
                    second: null,
                },
            ];

            for (const search of searches) {
                it(`selects each occurrence in turn, then says there is none left and starts again: ${search.name}`, async () => {
                    await openPublished(search.records, ['One', 'Two', 'Three', 'Four']);
                    await typeSearchWord(viewer, search.word);
                    const expected = [search.first, search.second].filter(Boolean);
                    for (const [index, selection] of expected.entries()) {
                        assert.deepEqual(await clickSearch(viewer), { alerts: [], selection }, `click ${index + 1}`);
                    }
                    assert.deepEqual(await clickSearch(viewer), { alerts: [NO_MORE_MATCHES], selection: null }, 'after the last');
                    assert.deepEqual(await clickSearch(viewer), { alerts: [], selection: search.first }, 'again from the top');
                    await assertOnlyErrors(viewer, HANDLER_ERRORS);
                });
            }

            it('finds the new order after a sort', async () => {
                await openPublished([['b', 'fig'], ['a', 'fig'], ['c', 'x']], ['One', 'Two']);
                await typeSearchWord(viewer, 'fig');
                assert.deepEqual((await clickSearch(viewer)).selection, { text: 'fig', row: 0, column: 1, offset: 0 });
                await clickSortButton(viewer, 1);
                await typeSearchWord(viewer, 'b');
                assert.deepEqual((await clickSearch(viewer)).selection, { text: 'b', row: 1, column: 0, offset: 0 },
                    'the search goes on from the end of the last match, in the rows as they are now');
            });

            it('says at once that a word which does not occur has no match', async () => {
                await openPublished([['Lemon', 'Yellow', '', '']], ['Fruit', 'Colour']);
                await typeSearchWord(viewer, 'Quince');
                assert.deepEqual(await clickSearch(viewer), { alerts: [NO_MORE_MATCHES], selection: null });
                assert.deepEqual(await clickSearch(viewer), { alerts: [NO_MORE_MATCHES], selection: null });
            });

            it('finds a word typed key by key, as a person types it', async () => {
                await openPublished([['Lemon', 'Yellow', '', '']], ['Fruit', 'Colour']);
                await viewer.typeKeys('input[name=textbox]', 'yellow');
                const result = await clickSearch(viewer);
                assert.deepEqual(result, { alerts: [], selection: { text: 'Yellow', row: 0, column: 1, offset: 0 } });
                await viewer.settle();
                assert.equal(viewer.errors.filter((message) => message === 'okd is not defined').length, 'yellow'.length);
            });

            it('follows a cell that begins with "http" when it is pointed at and clicked, and no plain cell', async () => {
                const target = elsewhere.url('/elsewhere.htm');
                await openPublished([['Plain', target, 'ftp://127.0.0.1/file', '']], ['Name', 'Link', 'File']);
                const cells = '#table1 tbody span';
                const adornot = () => viewer.evaluate(() => adornot);
                await viewer.click(cells, 0);
                assert.equal(await adornot(), 'No');
                await viewer.hover(cells, 2);
                assert.equal(await adornot(), 'Yes', 'an "ftp" cell is a link too');
                await viewer.hover(cells, 0);
                assert.equal(await adornot(), 'No');
                await viewer.hover(cells, 1);
                assert.equal(await adornot(), 'Yes');
                await viewer.clickAndFollow(cells, 1, target);
                assert.equal(await viewer.evaluate(() => document.getElementById('arrived').textContent), 'Elsewhere');
                assert.deepEqual(elsewhere.requests.filter((request) => request !== '/favicon.ico'), ['/elsewhere.htm'],
                    'the plain cell led nowhere, the link cell only to its address');
            });

            it('shows the old hand cursor over a link cell where the browser knows it, and none over a plain cell', async () => {
                await openPublished([['Plain', 'http://example.org/']], ['Name', 'Link']);
                await viewer.hover('#table1 tbody span', 0);
                await viewer.hover('#table1 tbody span', 1);
                const cursors = await viewer.evaluate(() => Array.from(document.querySelectorAll('#table1 tbody span'),
                    (span) => span.style.cursor));
                assert.deepEqual(cursors, ['', 'pointer', '', '']);
            });

            const styles = [
                { selector: '#inp', property: 'background-color', value: 'rgb(46, 139, 87)' },
                { selector: '#inp', property: 'color', value: 'rgb(255, 255, 255)' },
                { selector: '#inp', property: 'border-top-style', value: 'none' },
                { selector: 'th', property: 'background-color', value: 'rgb(46, 139, 87)' },
                { selector: 'th', property: 'border-top-style', value: 'dashed' },
                { selector: '#td3', property: 'background-color', value: 'rgb(255, 255, 224)' },
                { selector: '#td3', property: 'color', value: 'rgb(128, 128, 128)' },
                { selector: '#td0', property: 'color', value: 'rgb(255, 140, 0)' },
                { selector: '#td1', property: 'color', value: 'rgb(0, 0, 139)' },
                { selector: '#table1', property: 'width', value: '700px' },
                { selector: '#table1', property: 'border-top-style', value: 'dotted' },
                { selector: 'body', property: 'border-top-color', value: 'rgb(176, 196, 222)' },
                { selector: 'span#en', property: 'color', value: 'rgb(128, 128, 128)' },
                { selector: '#oCtrlID', property: 'border-top-color', value: 'rgb(240, 230, 140)' },
                { selector: '#oCtrlID', property: 'cursor', value: 'default' },
            ];

            it('takes its looks from db.css', async () => {
                await openPublished([['Lemon', 'Yellow', 'sour', 'x']], ['Fruit', 'Colour', 'Taste', 'Mark']);
                const values = await viewer.evaluate((list) => list.map(({ selector, property }) =>
                    getComputedStyle(document.querySelector(selector)).getPropertyValue(property)), styles);
                assert.deepEqual(values, styles.map((style) => style.value));
            });

            it('hides the warning meant for Internet Explorer 4 and focuses the search field', async () => {
                await openPublished([['Lemon', 'Yellow', '', '']], ['Fruit', 'Colour']);
                assert.doesNotMatch(await viewer.evaluate(() => document.body.innerText), /Internet Explorer 4/);
                assert.equal(await viewer.evaluate(() => document.activeElement.name), 'textbox');
            });

            it('receives the emulation as the first script of the page, the published bytes around it unchanged', async () => {
                const folder = publishNew([['Lemon', 'Yellow', '', '']], ['Fruit', 'Colour']);
                const server = await serve(folder);
                const served = Buffer.from(await (await fetch(server.url('db.htm'))).arrayBuffer());
                const element = emulationElement();
                const onDisk = fs.readFileSync(path.join(folder, 'db.htm'));
                const place = served.indexOf(element);
                assert.deepEqual(Buffer.concat([served.subarray(0, place), served.subarray(place + element.length)]), onDisk);
                assert.equal(onDisk.subarray(place).toString('latin1').split('\r\n')[0],
                    '<SCRIPT language="JavaScript" src=\'findT.js\'></SCRIPT>');
            });
        });

        describe('the viewer page opened from disk, without the emulation', () => {
            it('shows the warning for Internet Explorer 4, one empty row, and its scripts fail', async () => {
                const folder = publishNew([['Lemon', 'Yellow', '', '']], ['Fruit', 'Colour']);
                await viewer.open(fileUrl(path.join(folder, 'db.htm')));
                assert.match(await viewer.evaluate(() => document.body.innerText), /Your web browser is Internet Explorer 4\. Please update!/);
                assert.deepEqual(await tableRows(viewer), [['', '', '', '']]);
                assert.deepEqual(await sortButtonCaptions(viewer), ['Fruit', 'Colour', '', '']);
                await viewer.settle();
                assert.deepEqual(viewer.errors, ['xmldso.load is not a function', 'textbox is not defined']);
                await viewer.click('#btnSearch');
                await viewer.settle();
                assert.deepEqual(viewer.errors.slice(2), ['document.body.createTextRange is not a function']);
            });
        });

        // Faults of the page's own scripts and texts. The published files stay as they are; these
        // cases pin down what they do today, so a decision to mend them shows up here.
        describe('faults of the published page, as it behaves today', () => {
            it('fault: every sort raises an error in syncChanges once a record has text beyond its first cell', async () => {
                const cases = [
                    { records: [['b'], ['a'], ['c']], errors: [] },
                    { records: [['b', 'x'], ['a', 'y']], errors: [SYNC_CHANGES_ERROR] },
                ];
                for (const { records, errors } of cases) {
                    await openPublished(records, ['One', 'Two']);
                    await viewer.settle();
                    viewer.errors.length = 0;
                    await clickSortButton(viewer, 1);
                    await viewer.settle();
                    assert.deepEqual(viewer.errors, errors, JSON.stringify(records));
                    assert.deepEqual((await tableRows(viewer)).map((row) => row[0]), records.map((row) => row[0]).sort());
                }
            });

            it('fault: a first cell holding an apostrophe breaks the query that syncChanges builds', async () => {
                await openPublished([["O'Brien"], ['Adams']], ['Name', 'Town']);
                await viewer.settle();
                viewer.errors.length = 0;
                await clickSortButton(viewer, 1);
                await viewer.settle();
                assert.deepEqual(viewer.errors, [`XSL pattern "dbparent[. = 'O'Brien']": expected "]" at position 16`]);
            });

            it('the faults neither pile up nor stall: sorts and searches over and over leave the page as large as before', async () => {
                const records = Array.from({ length: 300 }, (_, index) => [`name ${(index * 37) % 300}`, `fig ${index}`, 'x', '']);
                await openPublished(records, ['Name', 'Fruit', 'Mark']);
                const pageSize = () => viewer.evaluate(() => document.getElementsByTagName('*').length);
                const sizeAtStart = await pageSize();
                await viewer.settle();
                viewer.errors.length = 0;
                await typeSearchWord(viewer, 'fig');
                for (let round = 0; round < 8; round++) {
                    await clickSortButton(viewer, (round % 2) + 1);
                    await clickSearch(viewer);
                    await clickSearch(viewer);
                }
                assert.equal(await pageSize(), sizeAtStart);
                await viewer.settle();
                assert.deepEqual(viewer.errors, Array(8).fill(SYNC_CHANGES_ERROR), 'one error a sort, none from the searches');
                assert.equal((await tableRows(viewer)).length, records.length);
            });

            it('a sort of many one-cell records, where syncChanges replaces every record, ends with all of them in order', async () => {
                const records = Array.from({ length: 5000 }, (_, index) => [`record ${String((index * 7919) % 5000).padStart(4, '0')}`]);
                await openPublished(records, ['Name', 'Other']);
                await clickSortButton(viewer, 1);
                const firstCells = (await tableRows(viewer)).map((row) => row[0]);
                assert.deepEqual(firstCells, records.map((row) => row[0]).sort());
                await viewer.settle();
                await assertOnlyErrors(viewer, HANDLER_ERRORS);
            });

            it('fault: sorting can overwrite a record whose whole text equals another record\'s first cell', async () => {
                await openPublished([['a', 'b'], ['ab', '']], ['One', 'Two']);
                await clickSortButton(viewer, 2);
                assert.deepEqual(await tableRows(viewer), [['ab', '', '', ''], ['a', 'b', '', '']]);
                await clickSortButton(viewer, 1);
                assert.deepEqual(await tableRows(viewer), [['ab', '', '', ''], ['ab', '', '', '']], 'record a|b is lost');
            });
        });
    });
}

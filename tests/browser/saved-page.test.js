// The page saved for today's browsers, `tabloom --export-page FILE FOLDER`, opened from disk in
// Debian's Chromium and Firefox ESR: the same table, sort buttons, search, links and looks as the
// served page, cell texts that stay text, and not one request while it is used.
'use strict';

const { describe, it, before, after, beforeEach, afterEach } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');

const {
    BROWSERS, publish, exportPage, startPlainServer, fileUrl, launchBrowser, makeTemporaryRoot,
    tableRows, sortButtonCaptions, selectionPlace,
} = require('./harness');

// Errors of the page's own handlers and of syncChanges, as in the served page.
const PAGE_ERRORS = ['NULL is not defined', 'okd is not defined', 'replaceChild: there is no old child to replace'];
const NO_MORE_MATCHES = 'No (more) matches!';

// Kept by the page from its first moment: what the content security policy refused.
const VIOLATION_RECORDER = `
window.policyViolations = [];
document.addEventListener('securitypolicyviolation', (event) => {
    window.policyViolations.push(event.violatedDirective + ' ' + event.blockedURI);
});
`;

for (const browserName of BROWSERS) {
    describe(`in ${browserName}`, () => {
        let root;
        let browser;
        let viewer;
        let elsewhere;
        let pageCount = 0;

        before(async () => {
            root = makeTemporaryRoot();
            elsewhere = await startPlainServer({ '/elsewhere.htm': '<html><body><p id=arrived>Elsewhere</p></body></html>' });
            browser = await launchBrowser(browserName);
        });

        // A page of its own for every test, so that no request of an earlier page (a late icon
        // of the page a link led to) counts against it.
        beforeEach(async () => {
            viewer = await browser.newViewer();
            await viewer.addInitScript(VIOLATION_RECORDER);
        });

        afterEach(() => viewer.close());

        after(async () => {
            await browser?.close();
            await elsewhere?.close();
            fs.rmSync(root, { recursive: true, force: true });
        });

        // Publishes records with captions into a new folder, saves its page beside it and opens
        // the saved page from disk.
        async function openSaved(records, captions) {
            const folder = publish(path.join(root, `folder${++pageCount}`), records, captions);
            const file = path.join(root, `saved${pageCount}.htm`);
            const exported = exportPage(folder, file);
            assert.equal(exported.status, 0, exported.stderr);
            await viewer.open(fileUrl(file));
            return fileUrl(file);
        }

        // Nothing but the page itself was requested, nothing was refused by the page's policy,
        // and no script ran that the page does not hold.
        async function assertSelfContained(pageUrl, allowedRequests = []) {
            await viewer.settle();
            assert.deepEqual(viewer.requests.filter((url) => url !== pageUrl && !allowedRequests.includes(url)), []);
            assert.deepEqual(await viewer.evaluate(() => window.policyViolations), []);
            assert.deepEqual(viewer.errors.filter((message) => !PAGE_ERRORS.includes(message)), []);
        }

        it('shows the records in file order and the captions on the sort buttons, characters outside ASCII too', async () => {
            const records = [['Lemon', 'Yellow', 'sour', 'http://example.org/lemon'], ['Größe', '日本', 'Crème', '']];
            const pageUrl = await openSaved(records, ['Fruit', 'Café', 'Taste', 'Link']);
            assert.deepEqual(await tableRows(viewer), records);
            assert.deepEqual(await sortButtonCaptions(viewer), ['Fruit', 'Café', 'Taste', 'Link']);
            assert.doesNotMatch(await viewer.evaluate(() => document.body.innerText), /Internet Explorer 4/);
            await assertSelfContained(pageUrl);
        });

        it('reads characters outside ASCII as UTF-8 even where they first appear far into a large page', async () => {
            const records = Array.from({ length: 2000 }, (_, index) => [`name ${index}`, 'plain', '', '']);
            records.push(['Größe', '日本', 'Crème', '']);
            const pageUrl = await openSaved(records, ['Name', 'Street']);
            assert.equal(await viewer.evaluate(() => document.characterSet), 'UTF-8');
            assert.deepEqual((await tableRows(viewer)).at(-1), ['Größe', '日本', 'Crème', '']);
            await assertSelfContained(pageUrl);
        });

        it('orders the rows by the field of each sort button', async () => {
            const records = [
                ['Lemon', 'Yellow', 'sour', 'b'],
                ['Apple', 'Red', 'sweet', 'c'],
                ['Cherry', 'Dark red', 'bitter', 'a'],
                ['Banana', 'Yellow', 'mild', ''],
            ];
            const orders = [
                ['Apple', 'Banana', 'Cherry', 'Lemon'],
                ['Cherry', 'Apple', 'Lemon', 'Banana'],
                ['Cherry', 'Banana', 'Lemon', 'Apple'],
                ['Banana', 'Cherry', 'Lemon', 'Apple'],
            ];
            const pageUrl = await openSaved(records, ['Fruit', 'Colour', 'Taste', 'Rank']);
            for (const [index, order] of orders.entries()) {
                await viewer.click('#table1 thead input', index);
                assert.deepEqual((await tableRows(viewer)).map((row) => row[0]), order, `after sort button ${index + 1}`);
            }
            await assertSelfContained(pageUrl);
        });

        it('selects each occurrence of a word in turn, then says there is none left', async () => {
            const pageUrl = await openSaved([['Lemon', 'Yellow', '', ''], ['Apple', 'Lemon tart', '', '']], ['Fruit', 'Colour']);
            await viewer.fill('input[name=textbox]', 'lemon');
            const steps = [];
            for (let step = 0; step < 3; step++) {
                await viewer.click('#btnSearch');
                steps.push(await selectionPlace(viewer));
            }
            assert.deepEqual(steps, [
                { text: 'Lemon', row: 0, column: 0, offset: 0 },
                { text: 'Lemon', row: 1, column: 1, offset: 0 },
                null,
            ]);
            assert.deepEqual(viewer.alerts, [NO_MORE_MATCHES]);
            await assertSelfContained(pageUrl);
        });

        it('follows a link cell to its address, the only request the page makes', async () => {
            const target = elsewhere.url('/elsewhere.htm');
            const pageUrl = await openSaved([['Plain', target]], ['Name', 'Link']);
            await viewer.hover('#table1 tbody span', 1);
            await viewer.clickAndFollow('#table1 tbody span', 1, target);
            assert.equal(await viewer.evaluate(() => document.getElementById('arrived').textContent), 'Elsewhere');
            assert.deepEqual(viewer.requests.filter((url) => url !== pageUrl && !url.endsWith('/favicon.ico')), [target]);
        });

        it('takes its looks from the style sheet it carries', async () => {
            const styles = [
                { selector: '#inp', property: 'background-color', value: 'rgb(46, 139, 87)' },
                { selector: 'th', property: 'border-top-style', value: 'dashed' },
                { selector: '#td3', property: 'background-color', value: 'rgb(255, 255, 224)' },
                { selector: '#td0', property: 'color', value: 'rgb(255, 140, 0)' },
                { selector: '#td1', property: 'color', value: 'rgb(0, 0, 139)' },
                { selector: '#table1', property: 'width', value: '700px' },
                { selector: 'body', property: 'border-top-color', value: 'rgb(176, 196, 222)' },
            ];
            const pageUrl = await openSaved([['Lemon', 'Yellow', 'sour', 'x']], ['Fruit', 'Colour', 'Taste', 'Mark']);
            const values = await viewer.evaluate((list) => list.map(({ selector, property }) =>
                getComputedStyle(document.querySelector(selector)).getPropertyValue(property)), styles);
            assert.deepEqual(values, styles.map((style) => style.value));
            await assertSelfContained(pageUrl);
        });

        const hostileTexts = [
            { name: 'a script element', text: '</script><script>alert(1)</script>' },
            { name: 'an end of character data', text: ']]>' },
            { name: 'a comment opening', text: '<!--' },
            { name: 'an island end tag', text: '</xml>' },
            { name: 'a lone ampersand', text: 'fish & chips' },
            { name: 'an image that runs a handler', text: '<img src=x onerror="window.ran = true">' },
            { name: 'an escaped block end', text: '<\\/script><\\script>window.ran = true</script>' },
        ];

        for (const { name, text } of hostileTexts) {
            it(`shows a cell and a caption holding ${name} as text and runs nothing`, async () => {
                const records = [[text, 'after', '', ''], ['plain', text, '', '']];
                const captions = ['Name', text];
                const pageUrl = await openSaved(records, captions);
                assert.deepEqual(await tableRows(viewer), records);
                assert.deepEqual(await sortButtonCaptions(viewer), [...captions, '', '']);
                await viewer.click('#table1 thead input', 1);
                assert.deepEqual(await tableRows(viewer), records.slice().sort((a, b) => (a[1] < b[1] ? -1 : 1)));
                assert.deepEqual(viewer.alerts, []);
                assert.equal(await viewer.evaluate(() => window.ran), undefined);
                assert.equal(await viewer.evaluate(() => document.querySelectorAll('img').length), 0);
                await assertSelfContained(pageUrl);
            });
        }
    });
}

describe('a save that fails leaves nothing behind', () => {
    let root;
    before(() => { root = makeTemporaryRoot(); });
    after(() => fs.rmSync(root, { recursive: true, force: true }));

    const failures = [
        {
            name: 'into a read-only folder',
            skip: process.getuid?.() === 0 && 'the superuser writes into read-only folders',
            prepare: (place) => { fs.chmodSync(place, 0o555); return path.join(place, 'saved.htm'); },
        },
        { name: 'into a folder that does not exist', prepare: (place) => path.join(place, 'absent', 'saved.htm') },
        {
            name: 'under the name of a folder',
            prepare: (place) => { fs.mkdirSync(path.join(place, 'saved.htm')); return path.join(place, 'saved.htm'); },
        },
    ];
    for (const { name, skip, prepare } of failures) {
        it(`${name}: a non-zero exit, a message naming the file, and the place as it was`, { skip }, () => {
            const folder = publish(path.join(root, 'folder'), [['Lemon', 'Yellow']], ['Fruit', 'Colour']);
            const place = fs.mkdtempSync(path.join(root, 'place-'));
            const file = prepare(place);
            const before = fs.readdirSync(place).sort();
            const exported = exportPage(folder, file);
            fs.chmodSync(place, 0o755);
            assert.notEqual(exported.status, 0);
            assert.match(exported.stderr, /saved\.htm/);
            assert.deepEqual(fs.readdirSync(place).sort(), before);
            assert.ok(!fs.existsSync(file) || fs.statSync(file).isDirectory());
        });
    }
});

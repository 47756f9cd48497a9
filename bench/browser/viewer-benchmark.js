// How fast the published viewer page is with the legacy-browser emulation, side by side with two
// anchors of the same rows and cell texts in the same run: a plain static HTML table (for the
// load) and a page that keeps the rows in a JS array, sorts them with Array.prototype.sort and
// rebuilds the tbody (for the sort). Times run in the page from the action (the start of the
// navigation, a click) to the painted frame that shows its result: the first rows and then all
// rows of a load, the first screen and then all rows of a sort, a search step once the page has
// idled, and a search for a word in the last row right after the load, while the table fills.
// Medians of the runs are printed with their ratios to the anchors, for Chromium and Firefox ESR.
//
// Usage (after `npm ci --prefix tests/browser` and building the publish_folder target):
//   TABLOOM_PUBLISH_TOOL=build-test/tests/browser/publish_folder node bench/browser/viewer-benchmark.js
//     [--sizes 1000,10000,100000] [--runs 5] [--browsers chromium,firefox] [--emulation FILE]
//     [--no-search-above N] [--saved]
// With --saved (and TABLOOM_BINARY naming the tabloom program), the page measured is the one
// `tabloom --export-page` saves, and it and both anchors are opened from disk.
'use strict';
/* global nextPaint, idled, tableFilled -- the page's own, defined by MEASURING_SCRIPT */

const fs = require('node:fs');
const path = require('node:path');
const { parseArgs } = require('node:util');

const { publish, serveWithEmulation, exportPage, fileUrl, launchBrowser, makeTemporaryRoot } = require('../../tests/browser/harness');

const CAPTIONS = ['Name', 'Street', 'Taste', 'Link'];
const FIRST_NAMES = ['Ada', 'Blaise', 'Grace', 'Alan', 'Edsger', 'Barbara', 'Donald', 'Niklaus', 'Frances', 'John'];
const STREETS = ['Analytical Row', 'Pascal Lane', 'Hopper Street', 'Turing Way', 'Dijkstra Road', 'Liskov Avenue'];
const TASTES = ['sweet', 'sour', 'bitter', 'mild', 'salty', 'umami', 'tart'];
const SEARCH_WORD = 'quince';
const SEARCH_EVERY = 97;
const LAST_ROW_WORD = 'medlar';

// Records a person might type: names, addresses, a word, now and then a link; every
// SEARCH_EVERY-th record holds the search word, and the last one a word of its own.
function makeRecords(count) {
    const records = [];
    for (let index = 0; index < count; index++) {
        const scrambled = (index * 7919) % count;
        records.push([
            `${FIRST_NAMES[scrambled % FIRST_NAMES.length]} ${scrambled}`,
            `${(scrambled % 300) + 1} ${STREETS[index % STREETS.length]}`,
            index === count - 1 ? LAST_ROW_WORD
                : index % SEARCH_EVERY === 5 ? `${SEARCH_WORD} ${TASTES[index % TASTES.length]}` : TASTES[scrambled % TASTES.length],
            index % 10 === 0 ? `http://example.org/${scrambled}` : '',
        ]);
    }
    return records;
}

function escapeHtml(text) {
    return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
}

const CELL_IDS = ['td3', 'td0', 'td1', 'td0'];

function pageHead(title) {
    return `<HTML>\n<HEAD>\n<TITLE>${title}</TITLE>\n<LINK REL="stylesheet" TYPE="text/css" HREF="db.css" />\n</HEAD>\n<BODY>\n`
        + CAPTIONS.map((caption, index) => `<INPUT TYPE=BUTTON VALUE="${caption}" id=inp data-field=${index}>`).join('');
}

function staticTable(records) {
    const rows = records.map((cells) => '<TR>' + cells.map((cell, index) =>
        `<TD id=${CELL_IDS[index]}><SPAN>${escapeHtml(cell)}</SPAN></TD>`).join('') + '</TR>\n');
    return pageHead('static') + '<TABLE id=table1 border=1>\n<THEAD><TR>'
        + CAPTIONS.map((caption) => `<TH>${escapeHtml(caption)}</TH>`).join('') + '</TR></THEAD>\n<TBODY>\n'
        + rows.join('') + '</TBODY>\n</TABLE>\n</BODY>\n</HTML>\n';
}

function scriptedTable(records) {
    return pageHead('sorted in script') + `<TABLE id=table1 border=1>
<THEAD><TR>${CAPTIONS.map((caption) => `<TH>${escapeHtml(caption)}</TH>`).join('')}</TR></THEAD>
<TBODY></TBODY>
</TABLE>
<SCRIPT>
var records = ${JSON.stringify(records).replace(/</g, '\\u003c')};
var cellIds = ${JSON.stringify(CELL_IDS)};
// Rows are appended, not inserted with insertRow, which counts the rows so far at every call in
// Chromium and so takes time in the square of their number.
function rebuild(rows) {
    var body = document.createElement('tbody');
    for (var r = 0; r < rows.length; r++) {
        var row = body.appendChild(document.createElement('tr'));
        for (var c = 0; c < 4; c++) {
            var cell = row.appendChild(document.createElement('td'));
            cell.id = cellIds[c];
            var span = document.createElement('span');
            span.textContent = rows[r][c];
            cell.appendChild(span);
        }
    }
    var table = document.getElementById('table1');
    table.replaceChild(body, table.tBodies[0]);
}
function sortBy(field) {
    rebuild(records.slice().sort(function (a, b) { return a[field] < b[field] ? -1 : a[field] > b[field] ? 1 : 0; }));
}
document.querySelectorAll('input[data-field]').forEach(function (button) {
    button.onclick = function () { sortBy(Number(button.dataset.field)); };
});
rebuild(records);
</SCRIPT>
</BODY>
</HTML>
`;
}

// Installed before every page: stamps the painted frames that first show a row with text and
// that show every row (after the load event, once no bound table is still filling). A person
// types a word before searching: idled() waits for an idle period that nothing else used.
const MEASURING_SCRIPT = `
window.nextPaint = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
window.idled = () => new Promise((resolve) => requestIdleCallback(function check(deadline) {
    if (deadline.timeRemaining() > 40) resolve(); else requestIdleCallback(check);
}));
window.tableFilled = () => {
    const table = document.getElementById('table1');
    return !table || table.readyState !== 'interactive';
};
let loaded = false;
addEventListener('load', () => { loaded = true; });
requestAnimationFrame(function watch() {
    const table = document.getElementById('table1');
    const firstRow = table && table.tBodies[0] && table.tBodies[0].rows[0];
    const stamp = (name) => {
        window[name] = null;
        setTimeout(() => { window[name] = performance.now(); }, 0);
    };
    if (window.firstRowsPainted === undefined && firstRow && firstRow.textContent.trim() !== '') {
        stamp('firstRowsPainted');
    }
    if (loaded && tableFilled()) {
        stamp('allRowsPainted');
        return;
    }
    requestAnimationFrame(watch);
});
`;

// A page loaded again in its context starts from a blank page: a browser tears the page before
// down while the next one loads, which for a table of 100,000 rows takes a second or two of the
// new page's time.
async function openFromBlank(viewer, url) {
    await viewer.open('about:blank', { filled: false });
    await viewer.open(url, { timeout: 0, filled: false });
}

async function waitFor(viewer, pageFunction) {
    for (;;) {
        const value = await viewer.evaluate(pageFunction);
        if (value !== undefined && value !== null) {
            return value;
        }
        await new Promise((resolve) => setTimeout(resolve, 20));
    }
}

// The first rows and all rows painted, from the start of the navigation.
async function measureLoad(viewer, url, rowCount) {
    await viewer.open(url, { timeout: 0, filled: false });
    const allRows = await waitFor(viewer, () => window.allRowsPainted);
    const firstRows = await viewer.evaluate(() => window.firstRowsPainted);
    const rows = await viewer.evaluate(() => document.querySelectorAll('#table1 tbody tr').length);
    if (rows !== rowCount) {
        throw new Error(`${url} shows ${rows} rows, not ${rowCount}`);
    }
    return { firstRows, allRows };
}

// The first screen in the new order and all rows, from the click.
async function measureSort(viewer, position) {
    return viewer.evaluate(async (index) => {
        const button = document.querySelectorAll('#table1 thead input, input[data-field]')[index];
        const start = performance.now();
        button.click();
        await nextPaint();
        const firstScreen = performance.now() - start;
        while (!tableFilled()) {
            await nextPaint();
        }
        await nextPaint();
        return { firstScreen, allRows: performance.now() - start };
    }, position);
}

async function measureSearchStep(viewer, expectedAlerts) {
    const milliseconds = await viewer.evaluate(async (word) => {
        document.getElementsByName('textbox')[0].value = word;
        await idled();
        const start = performance.now();
        document.getElementById('btnSearch').click();
        await nextPaint();
        return performance.now() - start;
    }, SEARCH_WORD);
    const selected = await viewer.evaluate(() => String(window.getSelection()).toLowerCase());
    if (selected !== SEARCH_WORD || viewer.alerts.length !== expectedAlerts) {
        throw new Error(`a search step selected "${selected}" with ${viewer.alerts.length} alerts`);
    }
    return milliseconds;
}

// A search for the word of the last row at the load event, while the table still fills; undefined
// when the table had filled by then.
async function measureSearchWhileFilling(viewer, url) {
    await openFromBlank(viewer, url);
    const measured = await viewer.evaluate(async (word) => {
        const filling = !tableFilled();
        document.getElementsByName('textbox')[0].value = word;
        const start = performance.now();
        document.getElementById('btnSearch').click();
        await nextPaint();
        return { filling, milliseconds: performance.now() - start, selected: String(window.getSelection()) };
    }, LAST_ROW_WORD);
    if (measured.selected !== LAST_ROW_WORD) {
        throw new Error(`a search for the last row selected "${measured.selected}"`);
    }
    return measured.filling ? measured.milliseconds : undefined;
}

function median(values) {
    const sorted = values.filter((value) => value !== undefined).sort((a, b) => a - b);
    return sorted.length ? sorted[Math.floor(sorted.length / 2)] : undefined;
}

// The saved page and the anchors as files of the folder, with the page saved from db.htm first.
function openFromDisk(folder) {
    const saving = exportPage(folder, path.join(folder, 'db-today.htm'));
    if (saving.status !== 0) {
        throw new Error(`tabloom --export-page failed: ${saving.stderr}`);
    }
    return {
        url: (name) => fileUrl(path.join(folder, name === 'db.htm' ? 'db-today.htm' : name)),
        close: async () => {},
    };
}

// Each page is measured in a browser context of its own, as a person opening it has it: after a
// page of 100,000 rows, the browser would still be collecting that page's memory during the
// next one's load.
async function inFreshViewer(browser, measure) {
    const viewer = await browser.newViewer();
    await viewer.addInitScript(MEASURING_SCRIPT);
    try {
        return await measure(viewer);
    } finally {
        await viewer.close();
    }
}

async function benchmarkSize(browser, root, size, options) {
    const records = makeRecords(size);
    const folder = publish(path.join(root, `records-${size}`), records, CAPTIONS);
    fs.writeFileSync(path.join(folder, 'static.htm'), staticTable(records));
    fs.writeFileSync(path.join(folder, 'scripted.htm'), scriptedTable(records));
    const server = options.saved ? openFromDisk(folder) : await serveWithEmulation(folder, { emulation: options.emulation });
    const times = {
        staticFirstRows: [], staticLoad: [], scriptedSort: [], firstRows: [], load: [], sortFirstScreen: [], sort: [],
        firstSearch: [], nextSearch: [], searchWhileFilling: [],
    };
    try {
        for (let run = 0; run < options.runs; run++) {
            const button = run % 4;
            const staticLoad = await inFreshViewer(browser, (viewer) => measureLoad(viewer, server.url('static.htm'), size));
            times.staticFirstRows.push(staticLoad.firstRows);
            times.staticLoad.push(staticLoad.allRows);
            times.scriptedSort.push(await inFreshViewer(browser, async (viewer) => {
                await measureLoad(viewer, server.url('scripted.htm'), size);
                return (await measureSort(viewer, button)).allRows;
            }));
            await inFreshViewer(browser, async (viewer) => {
                const load = await measureLoad(viewer, server.url('db.htm'), size);
                times.firstRows.push(load.firstRows);
                times.load.push(load.allRows);
                if (size <= options.searchUpTo) {
                    times.firstSearch.push(await measureSearchStep(viewer, 0));
                    times.nextSearch.push(await measureSearchStep(viewer, 0));
                }
                const sort = await measureSort(viewer, button);
                times.sortFirstScreen.push(sort.firstScreen);
                times.sort.push(sort.allRows);
                if (size <= options.searchUpTo) {
                    times.searchWhileFilling.push(await measureSearchWhileFilling(viewer, server.url('db.htm')));
                }
            });
        }
    } finally {
        await server.close();
        fs.rmSync(folder, { recursive: true, force: true });
    }
    return Object.fromEntries(Object.entries(times).map(([name, values]) => [name, median(values)]));
}

function seconds(milliseconds) {
    if (milliseconds === undefined) {
        return 'not run';
    }
    return milliseconds >= 1000 ? `${(milliseconds / 1000).toFixed(2)} s` : `${Math.round(milliseconds)} ms`;
}

function ratio(value, anchor) {
    return value === undefined ? '' : ` (${(value / anchor).toFixed(2)}×)`;
}

function report(browserName, size, medians) {
    const versus = (value, anchor) => `${seconds(value)} vs ${seconds(anchor)}${ratio(value, anchor)}`;
    return `| ${browserName} | ${size.toLocaleString('en')} `
        + `| ${versus(medians.firstRows, medians.staticFirstRows)} `
        + `| ${versus(medians.load, medians.staticLoad)} `
        + `| ${seconds(medians.sortFirstScreen)}${ratio(medians.sortFirstScreen, medians.scriptedSort)} `
        + `| ${versus(medians.sort, medians.scriptedSort)} `
        + `| ${seconds(medians.firstSearch)}${ratio(medians.firstSearch, medians.staticLoad)}, `
        + `then ${seconds(medians.nextSearch)}${ratio(medians.nextSearch, medians.staticLoad)} `
        + `| ${seconds(medians.searchWhileFilling)}${ratio(medians.searchWhileFilling, medians.staticLoad)} |`;
}

async function main() {
    const { values } = parseArgs({
        options: {
            sizes: { type: 'string', default: '1000,10000,100000' },
            runs: { type: 'string', default: '5' },
            browsers: { type: 'string', default: 'chromium,firefox' },
            emulation: { type: 'string' },
            'no-search-above': { type: 'string', default: String(Number.MAX_SAFE_INTEGER) },
            saved: { type: 'boolean', default: false },
        },
    });
    const options = {
        runs: Number(values.runs),
        emulation: values.emulation ? path.resolve(values.emulation) : undefined,
        searchUpTo: Number(values['no-search-above']),
        saved: values.saved,
    };
    console.log(`Medians of ${options.runs}; ratios to the static table (first rows, all rows, search) and to the sort in script (sort).`);
    console.log('| Browser | Records | First rows | All rows | Sort: first screen | Sort: all rows '
        + '| Search step: first, next (after the page idled) | Search for the last row while filling |');
    console.log('|---|---|---|---|---|---|---|---|');
    const root = makeTemporaryRoot();
    try {
        for (const browserName of values.browsers.split(',')) {
            const browser = await launchBrowser(browserName);
            try {
                for (const size of values.sizes.split(',').map(Number)) {
                    console.log(report(browserName, size, await benchmarkSize(browser, root, size, options)));
                }
            } finally {
                await browser.close();
            }
        }
    } finally {
        fs.rmSync(root, { recursive: true, force: true });
    }
}

main().catch((error) => {
    console.error(error);
    process.exitCode = 1;
});

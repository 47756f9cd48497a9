// What the browser tests share: publishing a folder with the real publish tool, serving it
// through the real `tabloom --view` (other pages through a small server that has the program's
// own code insert the emulation), and opening pages in Debian's headless Chromium (through playwright-core) and Firefox ESR (through puppeteer-core over WebDriver BiDi)
// behind one small interface, so that every test runs in both.
'use strict';

const { execFileSync, spawn, spawnSync } = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');

function requireDriver(name) {
    try {
        return require(name);
    } catch (error) {
        throw new Error(`${name} is missing: run \`npm ci --prefix tests/browser\` first`, { cause: error });
    }
}

const BROWSERS = ['chromium', 'firefox'];

const CHROMIUM_ARGUMENTS = [
    '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

const CONTENT_TYPES = {
    '.htm': 'text/html',
    '.js': 'text/javascript',
    '.css': 'text/css',
    '.xml': 'text/xml',
    '.xsl': 'text/xml',
};

function publishTool() {
    const tool = process.env.TABLOOM_PUBLISH_TOOL;
    if (!tool) {
        throw new Error('TABLOOM_PUBLISH_TOOL must name the publish_folder tool (ctest sets it)');
    }
    return tool;
}

function tabloomBinary() {
    const binary = process.env.TABLOOM_BINARY;
    if (!binary) {
        throw new Error('TABLOOM_BINARY must name the tabloom program (ctest sets it)');
    }
    return binary;
}

// Runs `tabloom --export-page file folder` and gives its exit status and standard error.
function exportPage(folder, file) {
    const run = spawnSync(tabloomBinary(), ['--export-page', file, folder], {
        encoding: 'utf8',
        env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' },
        timeout: 60000,
    });
    if (run.error) {
        throw run.error;
    }
    return { status: run.status, stderr: run.stderr };
}

// Publishes records (arrays of up to four cells) with captions into folder, as Finish does: a
// folder published before is written over. Returns the folder.
function publish(folder, records, captions) {
    fs.mkdirSync(folder, { recursive: true });
    const input = records.map((cells) => cells.join('\t') + '\n').join('');
    execFileSync(publishTool(), [folder, ...captions], { input, stdio: ['pipe', 'inherit', 'inherit'], maxBuffer: 1 << 30 });
    return folder;
}

function emulatedPageTool() {
    const tool = process.env.TABLOOM_EMULATED_PAGE_TOOL;
    if (!tool) {
        throw new Error('TABLOOM_EMULATED_PAGE_TOOL must name the emulated_page tool (ctest sets it)');
    }
    return tool;
}

// The page with the emulation's element inserted by the program's own code, as its server does.
function withEmulation(page) {
    return execFileSync(emulatedPageTool(), ['page'], { input: page, maxBuffer: 1 << 30 });
}

// The emulation as the program carries it.
function emulationScript() {
    return execFileSync(emulatedPageTool(), ['script'], { maxBuffer: 1 << 30 });
}

// The element that loads the emulation, and the name under which it is fetched.
const emulationElement = () => withEmulation(Buffer.alloc(0));
const emulationName = () => /src="([^"]+)"/.exec(emulationElement().toString('latin1'))[1];

// Serves the files of folder under a random token, every page with the emulation inserted and
// the emulation itself (the program's own unless another file is named) beside them, read at
// every request. Gives `url(name)`.
async function serveWithEmulation(folder, { emulation } = {}) {
    const token = crypto.randomBytes(16).toString('base64url');
    const scriptName = emulationName();
    const server = http.createServer((request, response) => {
        const { pathname } = new URL(request.url, 'http://localhost');
        const name = pathname.startsWith(`/${token}/`) ? decodeURIComponent(pathname.slice(token.length + 2)) : '';
        if (!/^[\w.-]+$/.test(name) || name.startsWith('.')) {
            response.writeHead(404).end();
            return;
        }
        const answer = (bytes) => {
            const type = CONTENT_TYPES[path.extname(name)] || 'application/octet-stream';
            const body = type === 'text/html' ? withEmulation(bytes) : bytes;
            response.writeHead(200, { 'Content-Type': type, 'Cache-Control': 'no-store' }).end(body);
        };
        if (name === scriptName && !emulation) {
            answer(emulationScript());
            return;
        }
        fs.readFile(name === scriptName ? emulation : path.join(folder, name), (error, bytes) => {
            if (error) {
                response.writeHead(404).end();
                return;
            }
            answer(bytes);
        });
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    const origin = `http://127.0.0.1:${server.address().port}`;
    return {
        url: (name) => `${origin}/${token}/${name}`,
        close: () => new Promise((resolve) => { server.closeAllConnections(); server.close(resolve); }),
    };
}

// Serves a published folder through the real program, `tabloom --view FOLDER --no-browser`, which
// prints the page's address as its first line; gives `url(name)`. Closing sends SIGTERM, on which
// the program ends with 0.
async function startServer(folder) {
    const child = spawn(tabloomBinary(), ['--view', folder, '--no-browser'], { stdio: ['ignore', 'pipe', 'pipe'] });
    let errors = '';
    child.stderr.on('data', (chunk) => { errors += chunk; });
    const exited = new Promise((resolve) => child.once('exit', (code, signal) => resolve({ code, signal })));
    const pageUrl = await new Promise((resolve, reject) => {
        let output = '';
        child.stdout.on('data', (chunk) => {
            output += chunk;
            const end = output.indexOf('\n');
            if (end >= 0) {
                resolve(output.slice(0, end));
            }
        });
        exited.then(({ code }) => reject(new Error(`tabloom --view ended with ${code} before serving: ${errors}`)));
    });
    const base = pageUrl.slice(0, pageUrl.lastIndexOf('/') + 1);
    return {
        url: (name) => base + name,
        close: async () => {
            child.kill('SIGTERM');
            const { code } = await exited;
            if (code !== 0) {
                throw new Error(`tabloom --view ended with ${code} on SIGTERM: ${errors}`);
            }
        },
    };
}

// A plain server of other pages, for links that lead away from the viewer; every requested path
// is kept in `requests`.
async function startPlainServer(pages) {
    const requests = [];
    const server = http.createServer((request, response) => {
        const { pathname } = new URL(request.url, 'http://localhost');
        requests.push(pathname);
        const page = pages[pathname];
        response.writeHead(page === undefined ? 404 : 200, { 'Content-Type': 'text/html' }).end(page);
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    const origin = `http://127.0.0.1:${server.address().port}`;
    return { url: (pathname) => origin + pathname, requests, close: () => new Promise((resolve) => server.close(resolve)) };
}

// A page as a person opens it from disk, with no server and no emulation.
function fileUrl(file) {
    return pathToFileURL(file).href;
}

// Error texts without the name of the error, which Chromium leaves out and Firefox puts in front.
function errorText(error) {
    return String(error.message).replace(/^[A-Za-z]*Error: /, '');
}

// Firefox reports every XML document that does not parse on the console as an error of the
// page, though no script sees an exception: those reports are kept apart.
const XML_PARSING_REPORT = /^XML Parsing Error: /;

// One browser page that opens page after page. Alerts are answered and kept in `alerts`,
// uncaught script errors in `errors`, Firefox's reports of XML that does not parse in
// `xmlReports`, the address of every request the page makes in `requests`; the lists start
// empty at every open. Elements are named by a selector and the
// position among its matches.
class Viewer {
    constructor(page) {
        this.page = page;
        this.alerts = [];
        this.errors = [];
        this.xmlReports = [];
        this.requests = [];
        page.on('request', (request) => this.requests.push(request.url()));
        page.on('dialog', (dialog) => {
            this.alerts.push(dialog.message());
            dialog.accept().catch(() => {});
        });
        page.on('pageerror', (error) => {
            const text = errorText(error);
            (XML_PARSING_REPORT.test(text) ? this.xmlReports : this.errors).push(text);
        });
    }

    // timeout: how long a load may take, in milliseconds; 0 for no limit. Unless filled is
    // false, waits until the emulation has filled every bound table too.
    async open(url, { timeout = 30000, filled = true } = {}) {
        this.alerts.length = 0;
        this.errors.length = 0;
        this.xmlReports.length = 0;
        this.requests.length = 0;
        await this.page.goto(url, { waitUntil: 'load', timeout });
        if (filled) {
            await this.untilFilled();
        }
        return this;
    }

    // Waits while a bound table of the page is still filling.
    async untilFilled() {
        const filling = () => Array.from(document.querySelectorAll('table[datasrc]')).some((table) => table.readyState === 'interactive');
        while (await this.evaluate(filling)) {
            await new Promise((resolve) => setTimeout(resolve, 10));
        }
    }

    // Waits until every error the page raised so far has arrived: Firefox reports them a moment
    // later, so a marker error is raised after them and waited for.
    async settle() {
        const marker = `settled ${Math.random()}`;
        await this.page.evaluate((text) => { setTimeout(() => { throw new Error(text); }); }, marker);
        const deadline = Date.now() + 10000;
        while (!this.errors.includes(marker)) {
            if (Date.now() > deadline) {
                throw new Error('the page\'s errors did not arrive');
            }
            await new Promise((resolve) => setTimeout(resolve, 10));
        }
        this.errors.splice(this.errors.indexOf(marker), 1);
    }

    reload() {
        return this.open(this.page.url());
    }

    evaluate(pageFunction, argument) {
        return this.page.evaluate(pageFunction, argument);
    }

    screenshot(file) {
        return this.page.screenshot({ path: file });
    }
}

class ChromiumViewer extends Viewer {
    constructor(context, page) {
        super(page);
        this.context = context;
    }

    element(selector, position = 0) {
        return this.page.locator(selector).nth(position);
    }

    click(selector, position) {
        return this.element(selector, position).click();
    }

    hover(selector, position) {
        return this.element(selector, position).hover();
    }

    fill(selector, text) {
        return this.element(selector).fill(text);
    }

    typeKeys(selector, text) {
        return this.element(selector).pressSequentially(text);
    }

    async clickAndFollow(selector, position, url) {
        await Promise.all([this.page.waitForURL(url), this.click(selector, position)]);
    }

    addInitScript(source) {
        return this.page.addInitScript(source);
    }

    close() {
        return this.context.close();
    }
}

class FirefoxViewer extends Viewer {
    constructor(context, page) {
        super(page);
        this.context = context;
    }

    async element(selector, position = 0) {
        const elements = await this.page.$$(selector);
        if (position >= elements.length) {
            throw new Error(`no element ${position} of "${selector}" (there are ${elements.length})`);
        }
        return elements[position];
    }

    async click(selector, position) {
        await (await this.element(selector, position)).click();
    }

    async hover(selector, position) {
        await (await this.element(selector, position)).hover();
    }

    // Sets the text at once, as a paste would: no key events.
    async fill(selector, text) {
        await (await this.element(selector)).evaluate((field, value) => {
            field.focus();
            field.value = value;
            field.dispatchEvent(new Event('input', { bubbles: true }));
        }, text);
    }

    async typeKeys(selector, text) {
        await (await this.element(selector)).type(text);
    }

    async clickAndFollow(selector, position, url) {
        await Promise.all([this.page.waitForNavigation(), this.click(selector, position)]);
        if (this.page.url() !== url) {
            throw new Error(`went to ${this.page.url()}, not ${url}`);
        }
    }

    addInitScript(source) {
        return this.page.evaluateOnNewDocument(source);
    }

    close() {
        return this.context.close();
    }
}

// A running browser by name ('chromium' or 'firefox') that makes viewers, each in a context of
// its own.
async function launchBrowser(name) {
    if (name === 'chromium') {
        const { chromium } = requireDriver('playwright-core');
        const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: CHROMIUM_ARGUMENTS });
        return {
            name,
            async newViewer({ viewport } = {}) {
                const context = await browser.newContext(viewport ? { viewport } : {});
                return new ChromiumViewer(context, await context.newPage());
            },
            close: () => browser.close(),
        };
    }
    if (name === 'firefox') {
        const puppeteer = requireDriver('puppeteer-core');
        const browser = await puppeteer.launch({
            browser: 'firefox',
            executablePath: '/usr/bin/firefox-esr',
            headless: true,
            extraPrefsFirefox: { 'browser.sessionstore.resume_from_crash': false },
        });
        return {
            name,
            async newViewer({ viewport } = {}) {
                const context = await browser.createBrowserContext();
                const page = await context.newPage();
                await page.setViewport(viewport || { width: 1280, height: 720 });
                return new FirefoxViewer(context, page);
            },
            close: () => browser.close(),
        };
    }
    throw new Error(`no browser named ${name}`);
}

// What the viewer page shows, read the same way for the served and the saved page: the table's
// rows of cell texts once it has filled, the sort buttons' captions, and where the selection is (its text and the
// table cell, row and column from 0, and character offset at which it starts; null when nothing
// is selected).
async function tableRows(viewer) {
    await viewer.untilFilled();
    return viewer.evaluate(() => Array.from(document.querySelectorAll('#table1 tbody tr'),
        (row) => Array.from(row.cells, (cell) => cell.textContent)));
}

function sortButtonCaptions(viewer) {
    return viewer.evaluate(() => Array.from(document.querySelectorAll('#table1 thead input'), (button) => button.value));
}

function selectionPlace(viewer) {
    return viewer.evaluate(() => {
        const selection = window.getSelection();
        if (selection.rangeCount === 0 || selection.isCollapsed) {
            return null;
        }
        const range = selection.getRangeAt(0);
        const cell = range.startContainer.parentElement.closest('td');
        const rows = Array.from(document.querySelectorAll('#table1 tbody tr'));
        return {
            text: selection.toString(),
            row: cell ? rows.indexOf(cell.parentElement) : null,
            column: cell ? cell.cellIndex : null,
            offset: range.startOffset,
        };
    });
}

function makeTemporaryRoot() {
    return fs.realpathSync(fs.mkdtempSync(path.join(os.tmpdir(), 'tabloom-browser-')));
}

module.exports = {
    BROWSERS,
    emulationElement,
    emulationScript,
    publish,
    exportPage,
    startServer,
    serveWithEmulation,
    startPlainServer,
    fileUrl,
    launchBrowser,
    makeTemporaryRoot,
    tableRows,
    sortButtonCaptions,
    selectionPlace,
};

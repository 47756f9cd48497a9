// The legacy-browser emulation on its own, in Chromium and Firefox, on a small page that uses
// each of its parts in ways the viewer page does not: the corners where it had to choose, and
// the errors it throws.
'use strict';

const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');

const { BROWSERS, serveWithEmulation, launchBrowser, makeTemporaryRoot } = require('./harness');

const XSL = 'http://www.w3.org/TR/WD-xsl';

const FILES = {
    'records.xml': '<?xml version="1.0"?>\n<db>\n  <rec id="1"><a>b</a><b>2</b></rec>\n'
        + '  <rec id="2"><a>a</a><b>3</b></rec>\n  <rec id="3"><a>b</a><b>1</b></rec>\n</db>\n',
    'broken.xml': '<db><rec></db>',
    'marked.xml': '<db>\n<a><![CDATA[x> <y]]></a>\n<!-- p> <q -->\n<b> </b></db>',
    'entities.xml': '<?xml version="1.0"?>\n<db>\n<a> &#32; </a>\n<b>x &amp; y</b> <c>\t</c></db>',
    'spaces.xml': '<db>\n<a>\u00a0</a> <b>\u3000</b>\n</db>',
    'references.xml': '<db>\n<a>&#160;</a><b>&#32;&#10;</b></db>',
    'latin1.xml': Buffer.from('<?xml version="1.0" encoding="ISO-8859-1"?>\n<db><a>Cr\u00e8me</a></db>', 'latin1'),
    'utf16.xml': Buffer.concat([Buffer.from([0xff, 0xfe]),
        Buffer.from('<?xml version="1.0" encoding="UTF-16"?>\n<db><a>\u00c5ngstr\u00f6m</a></db>', 'utf16le')]),
    'utf16-unmarked.xml': Buffer.from('<?xml version="1.0" encoding="UTF-16"?>\n<db><a>\u00c5ngstr\u00f6m</a></db>', 'utf16le'),
    'utf8-marked.xml': Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), Buffer.from('<?xml version="1.0" encoding="UTF-8"?><db><a>\u00e9t\u00e9</a></db>')]),
    'two-keys.xsl': `<db><xsl:for-each select="rec" order-by="+ a; - b" xmlns:xsl="${XSL}">`
        + '<rec><a><xsl:value-of select="a"/></a><b><xsl:value-of select="b"/></b></rec></xsl:for-each></db>',
    'apply.xsl': `<db xmlns:xsl="${XSL}"><xsl:apply-templates/></db>`,
    'words.xml': '<db><rec><a>coop</a></rec><rec><a>Co-op</a></rec><rec><a>apple</a></rec><rec><a>Zebra</a></rec>'
        + '<rec><a>\u00e9clair</a></rec></db>',
    'descending.xsl': `<db><xsl:for-each select="rec" order-by="- a" xmlns:xsl="${XSL}"><a><xsl:value-of select="a"/></a></xsl:for-each></db>`,
    'sheet.xsl': `<xsl:stylesheet xmlns:xsl="${XSL}"><xsl:template match="/"/></xsl:stylesheet>`,
    'spaced.xsl': `<db xmlns:xsl="${XSL}">\n<a><![CDATA[ \t]]></a>\n<b><![CDATA[\u00a0]]></b>\n`
        + '<xsl:for-each select="rec"><c>\u00a0<xsl:value-of select="b"/></c></xsl:for-each>\n</db>',
    'corners.htm': `<HTML><BODY>
<![if IE 4]><span class=shown>ie4</span><![endif]>
<![if lt IE 7]><span class=shown>lt7</span><![endif]>
<![if gte IE 7]><span class=shown>gte7</span><![endif]>
<![if !IE]><span class=shown>notie</span><![endif]>
<![if IE]><span class=shown>ie</span><![endif]>
<![if IE 6]><span class=shown>ie6</span><![endif]>
<XML id=records src="records.xml"></XML>
<XML id=broken src="broken.xml"></XML>
<XML id=marked src="marked.xml"></XML>
<XML id=entities src="entities.xml"></XML>
<XML id=absent src="absent.xml"></XML>
<XML id=spaces src="spaces.xml"></XML>
<XML id=references src="references.xml"></XML>
<XML id=latin1 src="latin1.xml"></XML>
<XML id=utf16 src="utf16.xml"></XML>
<XML id=unmarked src="utf16-unmarked.xml"></XML>
<XML id=utf8Marked src="utf8-marked.xml"></XML>
<XML id=twoKeys src="two-keys.xsl"></XML>
<XML id=words src="words.xml"></XML>
<XML id=descending src="descending.xsl"></XML>
<XML id=apply src="apply.xsl"></XML>
<XML id=sheet src="sheet.xsl"></XML>
<XML id=spaced src="spaced.xsl"></XML>
<XML id=scratch></XML>
<TABLE id=bound DATASRC="#scratch"><TR><TD><SPAN DATAFLD="a"></SPAN></TD><TD><INPUT DATAFLD="b"></TD></TR></TABLE>
<P>One fish, two fish. Fishing <B>fi</B>sh.</P>
<P>Cr&#xE8;me, Cre&#x300;me, &#xC5;ngstr&#xF6;m, &#xFB01;ne, &#xFF26;&#xFF35;&#xFF2C;&#xFF2C;, &#x643;&#x62A;&#x640;&#x640;&#x627;&#x628;, &#x623;&#x62D;&#x645;&#x62F;</P>
<TABLE><TR><TD>left</TD><TD>right</TD></TR></TABLE>
<INPUT NAME=single value=fish><INPUT NAME=twice><INPUT NAME=twice><INPUT NAME=alert>
<SCRIPT>
var inScript = 'fish';
function matches(word, flags) {
    var found = [], range = document.body.createTextRange();
    while (range.findText(word, 0, flags)) {
        range.select();
        found.push(String(window.getSelection()));
        range.collapse(false);
    }
    return found;
}
function boundRows() {
    return Array.from(bound.querySelectorAll('tbody tr'), function (row) {
        return [row.querySelector('span').textContent, row.querySelector('input').value];
    });
}
</SCRIPT>
</BODY></HTML>`,
    // A page that carries some of its documents, as a page saved for today's browsers does; the
    // server holds other texts under the same names, which it must not be asked for.
    'carried.htm': `<HTML><HEAD>
<script type="text/xml" data-tabloom-document="records.xml"><db><rec><a>carried</a></rec></db></script>
<script type="text/xml" data-tabloom-document="escaped.xml"><db><a><![CDATA[<\\/script><\\script>x<\\\\]]></a><\\!-- note --></db></script>
<script type="text/xml" data-tabloom-document="broken.xml"><db><rec></db></script>
</HEAD><BODY>
<XML id=carriedRecords src="records.xml"></XML>
<XML id=twoKeys src="two-keys.xsl"></XML>
<XML id=scratch></XML>
</BODY></HTML>`,
};

let root;
let server;
let browser;
let viewer;

// Runs body (an expression, or a promise of one) in a fresh copy of the page and gives its value,
// or the error it threw as "name: message".
async function evaluateInPage(body, page) {
    await viewer.open(server.url(page));
    const outcome = await viewer.evaluate(async (source) => {
        try {
            return { value: await (0, eval)(source) };
        } catch (error) {
            return { error: `${error.name}: ${error.message}` };
        }
    }, body);
    await viewer.settle();
    assert.deepEqual(viewer.errors, [], 'the page loads without errors');
    return outcome;
}

// Loads records.xml into scratch with async true; gives what load returned, the document right
// after, and the document's text once it has come.
const asyncLoadOf = (file) => `scratch.async = true;
    const returned = scratch.load('${file}');
    const atOnce = scratch.documentElement;
    new Promise((resolve) => setTimeout(resolve, 0)).then(async function wait() {
        while (!scratch.documentElement) await new Promise((resolve) => setTimeout(resolve, 10));
        return [returned, atOnce, scratch.documentElement.text];
    })`;

function runCases(cases, page = 'corners.htm') {
    for (const { name, body, value, error } of cases) {
        it(name, async () => {
            assert.deepEqual(await evaluateInPage(body, page), error === undefined ? { value } : { error });
        });
    }
}

for (const browserName of BROWSERS) {
    describe(`in ${browserName}`, () => {
    before(async () => {
        root = makeTemporaryRoot();
        for (const [name, text] of Object.entries(FILES)) {
            fs.writeFileSync(path.join(root, name), text);
        }
        server = await serveWithEmulation(root);
        browser = await launchBrowser(browserName);
        viewer = await browser.newViewer();
    });

    after(async () => {
        await browser?.close();
        await server?.close();
        fs.rmSync(root, { recursive: true, force: true });
    });

    describe('XML documents', () => runCases([
        {
            name: 'childNodes is callable and has item(); white-space-only text is dropped on load',
            body: `const list = records.documentElement.childNodes;
                [list.length, list(0) === list.item(0), list(0).text, list(3), list.item(-1)]`,
            value: [3, true, 'b2', null, null],
        },
        { name: 'text joins the text of every descendant', body: 'records.documentElement.text', value: 'b2a3b1' },
        {
            name: 'white space is dropped between tags, but not from character data or comments',
            body: `const root = marked.documentElement;
                [root.childNodes.length, root.childNodes(0).text, root.childNodes(1).native.data, root.childNodes(2).childNodes.length]`,
            value: [3, 'x> <y', ' p> <q ', 0],
        },
        {
            name: 'text that is white space only through a character reference is dropped too',
            body: `const root = entities.documentElement;
                [root.childNodes.length, root.childNodes(0).childNodes.length, root.text, root.childNodes(2).childNodes.length]`,
            value: [3, 0, 'x & y', 0],
        },
        {
            name: 'cloneNode(true) of an island gives a separate document',
            body: `const copy = records.cloneNode(true);
                const root = copy.documentElement;
                root.replaceChild(root.childNodes(1).cloneNode(true), root.childNodes(0));
                [root.text, records.documentElement.text, copy.async]`,
            value: ['a3a3b1', 'b2a3b1', true],
        },
        {
            name: 'replaceChild returns the old child and takes a node from another document',
            body: `const root = records.documentElement;
                const old = root.childNodes(0);
                const returned = root.replaceChild(records.cloneNode(true).documentElement.childNodes(2), old);
                [returned === old, root.text]`,
            value: [true, 'b1a3b1'],
        },
        {
            name: 'replaceChild without an old child throws',
            body: 'records.documentElement.replaceChild(records.documentElement.childNodes(0).cloneNode(true), null)',
            error: 'LegacyError: replaceChild: there is no old child to replace',
        },
        {
            name: 'replaceChild of a node that is not a child throws',
            body: `const root = records.documentElement;
                root.replaceChild(root.childNodes(0).cloneNode(true), root.childNodes(0).childNodes(0))`,
            error: 'LegacyError: replaceChild: the old child is not a child of this node',
        },
        {
            name: 'replaceChild with something other than a node throws',
            body: 'records.documentElement.replaceChild("<rec/>", records.documentElement.childNodes(0))',
            error: 'LegacyError: replaceChild: the new child is not an XML node',
        },
        {
            name: 'a file that is missing or not well-formed loads as an empty document and load says false',
            body: '[absent.documentElement, broken.documentElement, (broken.async = false, broken.load("broken.xml")), (scratch.async = false, scratch.load("absent.xml"))]',
            value: [null, null, false, false],
        },
        {
            name: 'a file that cannot be fetched at all loads as an empty document and load says false',
            body: `scratch.async = false;
                scratch.load('records.xml');
                [scratch.load('http://127.0.0.1:9/records.xml'), scratch.documentElement]`,
            value: [false, null],
        },
        {
            name: 'with async true, load returns at once and the document follows',
            body: asyncLoadOf('records.xml'),
            value: [true, null, 'b2a3b1'],
        },
        {
            name: 'a document is read in the encoding its byte-order mark or its declaration names, else as UTF-8',
            body: '[latin1, utf16, unmarked, utf8Marked].map((island) => island.documentElement.text)',
            value: ['Cr\u00e8me', '\u00c5ngstr\u00f6m', '\u00c5ngstr\u00f6m', '\u00e9t\u00e9'],
        },
        {
            name: 'with async true, a document in another encoding follows in that encoding',
            body: asyncLoadOf('latin1.xml'),
            value: [true, null, 'Cr\u00e8me'],
        },
        {
            name: 'only white space as XML has it is dropped: a no-break or an ideographic space stays',
            body: `[spaces, references].map((island) => Array.from({ length: 2 },
                (unused, index) => island.documentElement.childNodes(index).native.childNodes.length))
                .concat([spaces.documentElement.text, references.documentElement.text])`,
            value: [[1, 1], [1, 0], '\u00a0\u3000', '\u00a0'],
        },
    ]));

    describe('XSL patterns of selectSingleNode', () => {
        const patterns = [
            { pattern: "rec[. = 'a3']", value: 'a3' },
            { pattern: "rec[a = 'b']", value: 'b2' },
            { pattern: "rec[a = 'b'][b = '1']", value: 'b1' },
            { pattern: '*[b = "1"]', value: 'b1' },
            { pattern: 'rec/b', value: '2' },
            { pattern: "rec[a = 'z']", value: null },
            { pattern: "rec[. = 'b']", value: null },
            { pattern: "rec[@id = '1']", error: 'LegacyError: XSL pattern "rec[@id = \'1\']": expected a name at position 4' },
            { pattern: "rec[. = 'it's']", error: 'LegacyError: XSL pattern "rec[. = \'it\'s\']": expected "]" at position 12' },
            { pattern: 'rec[. = b]', error: 'LegacyError: XSL pattern "rec[. = b]": expected a quoted literal at position 8' },
            { pattern: '//rec', error: 'LegacyError: XSL pattern "//rec": expected a name at position 0' },
        ];
        runCases(patterns.map(({ pattern, value, error }) => ({
            name: `selectSingleNode("${pattern}")`,
            body: `const found = records.documentElement.selectSingleNode(${JSON.stringify(pattern)}); found && found.text`,
            value,
            error,
        })));
    });

    describe('WD-xsl and data binding', () => runCases([
        {
            name: 'a bound table starts empty and follows its island through a transform with two order-by keys',
            body: `const before = boundRows();
                records.documentElement.transformNodeToObject(twoKeys.XMLDocument.documentElement, scratch.XMLDocument);
                [before, scratch.documentElement.text, boundRows()]`,
            value: [[], 'a3b2b1', [['a', '3'], ['b', '2'], ['b', '1']]],
        },
        {
            name: 'a bound table follows replaceChild in its island',
            body: `records.documentElement.transformNodeToObject(twoKeys.XMLDocument, scratch.XMLDocument);
                const root = scratch.documentElement;
                root.replaceChild(root.childNodes(2).cloneNode(true), root.childNodes(0));
                boundRows()`,
            value: [['b', '1'], ['b', '2'], ['b', '1']],
        },
        {
            name: 'a row the page changed is drawn as the template makes it at the next change of the island',
            body: `records.documentElement.transformNodeToObject(twoKeys.XMLDocument, scratch.XMLDocument);
                bound.querySelector('tbody span').style.cursor = 'pointer';
                bound.querySelectorAll('tbody input')[1].setAttribute('title', 'changed');
                records.documentElement.transformNodeToObject(records.XMLDocument, scratch.XMLDocument);
                [boundRows(), Array.from(bound.querySelectorAll('tbody span, tbody input'), (element) => element.getAttribute('style') || element.title)]`,
            value: [[['b', '2'], ['a', '3'], ['b', '1']], ['', '', '', '', '', '']],
        },
        {
            name: 'rows the page took out of a bound table, or added, are gone at the next change of the island',
            body: `records.documentElement.transformNodeToObject(twoKeys.XMLDocument, scratch.XMLDocument);
                const body = bound.tBodies[0];
                body.rows[0].remove();
                body.insertRow().insertCell().textContent = 'mine';
                records.documentElement.transformNodeToObject(records.XMLDocument, scratch.XMLDocument);
                [boundRows(), bound.tBodies.length, bound.textContent.includes('mine')]`,
            value: [[['b', '2'], ['a', '3'], ['b', '1']], 1, false],
        },
        {
            name: 'an island with fewer records draws fewer rows, one with more draws more',
            body: `records.documentElement.transformNodeToObject(twoKeys.XMLDocument, scratch.XMLDocument);
                const root = scratch.documentElement;
                const three = boundRows().length;
                scratch.XMLDocument.documentElement.native.lastElementChild.remove();
                root.replaceChild(root.childNodes(0).cloneNode(true), root.childNodes(1));
                const two = boundRows();
                records.documentElement.transformNodeToObject(twoKeys.XMLDocument, scratch.XMLDocument);
                [three, two, boundRows().length]`,
            value: [3, [['a', '3'], ['a', '3']], 3],
        },
        {
            name: 'order-by "- key" sorts in the browser\'s collation, descending, hyphens ignored at first',
            body: `words.documentElement.transformNodeToObject(descending.documentElement, scratch.XMLDocument);
                Array.from(scratch.XMLDocument.native.documentElement.children, (element) => element.textContent)`,
            value: ['Zebra', '\u00e9clair', 'Co-op', 'coop', 'apple'],
        },
        {
            name: 'a stylesheet\'s text of white space alone writes nothing, but a no-break space is written',
            body: `records.documentElement.transformNodeToObject(spaced.documentElement, scratch.XMLDocument);
                Array.from(scratch.XMLDocument.native.documentElement.children, (element) => [element.nodeName, element.textContent])`,
            value: [['a', ''], ['b', '\u00a0'], ['c', '\u00a02'], ['c', '\u00a03'], ['c', '\u00a01']],
        },
        {
            name: 'an XSL instruction other than for-each and value-of throws',
            body: 'records.documentElement.transformNodeToObject(apply.documentElement, scratch.XMLDocument)',
            error: 'LegacyError: WD-xsl: xsl:apply-templates is not supported',
        },
        {
            name: 'a stylesheet with an xsl:stylesheet root throws',
            body: 'records.documentElement.transformNodeToObject(sheet.documentElement, scratch.XMLDocument)',
            error: 'LegacyError: WD-xsl: only a literal result element is supported as the stylesheet root, not xsl:stylesheet',
        },
        {
            name: 'a transform into something other than an XML document throws',
            body: 'records.documentElement.transformNodeToObject(twoKeys.documentElement, {})',
            error: 'LegacyError: transformNodeToObject: the output object is not an XML document',
        },
    ]));

    describe('text ranges', () => runCases([
        {
            name: 'findText ignores case, finds across inline elements, and skips fields and scripts',
            body: 'matches("fish", 0)',
            value: ['fish', 'fish', 'Fish', 'fish'],
        },
        { name: 'flag 2 matches whole words only', body: 'matches("fish", 2)', value: ['fish', 'fish', 'fish'] },
        { name: 'flag 4 matches case', body: 'matches("Fish", 4)', value: ['Fish'] },
        {
            name: 'without flag 536870912 diacritical marks are ignored, composed or not',
            body: '[matches("creme", 0), matches("creme", 2), matches("ANGSTROM", 0)]',
            value: [['Cr\u00e8me', 'Cre\u0300me'], ['Cr\u00e8me', 'Cre\u0300me'], ['\u00c5ngstr\u00f6m']],
        },
        {
            name: 'with flag 536870912 diacritical marks count, and canonical equivalents match',
            body: '[matches("creme", 536870912), matches("cre\\u0300me", 536870912), matches("CR\u00c8ME", 4 | 536870912)]',
            value: [[], ['Cr\u00e8me', 'Cre\u0300me'], []],
        },
        {
            name: 'compatibility equivalents match',
            body: '[matches("fine", 0), matches("full", 4), matches("FULL", 4)]',
            value: [['\ufb01ne'], [], ['\uff26\uff35\uff2c\uff2c']],
        },
        {
            name: 'Kashida is ignored without flag 1073741824',
            body: '[matches("\u0643\u062a\u0627\u0628", 0), matches("\u0643\u062a\u0627\u0628", 1073741824)]',
            value: [['\u0643\u062a\u0640\u0640\u0627\u0628'], []],
        },
        {
            name: 'the Hamza on an Alef is ignored without flag 2147483648, even where marks count',
            body: '[0, 536870912, 2147483648].map((flags) => matches("\u0627\u062d\u0645\u062f", flags))',
            value: [['\u0623\u062d\u0645\u062f'], ['\u0623\u062d\u0645\u062f'], []],
        },
        { name: 'no match crosses table cells', body: '[matches("left right", 0), matches("leftright", 0)]', value: [[], []] },
        { name: 'an empty word is never found', body: 'matches("", 0)', value: [] },
        {
            name: 'in a page changed a moment before, far longer than one step of modelling, every match is found once',
            body: `const added = document.createElement('p');
                added.append(...Array.from({ length: 12000 }, () => 'y fish'));
                document.body.appendChild(added);
                [matches('fish', 2).length, matches('fishy', 0).length, matches('fish', 0).length]`,
            value: [4, 11999, 12004],
        },
        {
            name: 'a negative count searches backwards from the end of the range',
            body: `const range = document.body.createTextRange();
                const found = range.findText('fish', -100000);
                range.collapse(false);
                [found, range.findText('fish')]`,
            value: [true, false],
        },
        {
            name: 'collapse() without an argument goes to the start, collapse(false) to the end',
            body: `const range = document.body.createTextRange();
                range.findText('two');
                const copy = document.body.createTextRange();
                copy.moveToBookmark(range.getBookmark());
                range.collapse();
                copy.collapse(false);
                [range.findText('two'), copy.findText('two')]`,
            value: [true, false],
        },
        {
            name: 'a bookmark brings a range back to its text, a foreign one is refused',
            body: `const range = document.body.createTextRange();
                range.findText('two');
                const other = document.body.createTextRange();
                const results = [other.moveToBookmark(range.getBookmark()), other.moveToBookmark('nonsense')];
                other.select();
                results.concat(String(window.getSelection()))`,
            value: [true, false, 'two'],
        },
        {
            name: 'document.selection.empty() clears the selection',
            body: `const range = document.body.createTextRange();
                range.findText('fish');
                range.select();
                const selected = String(window.getSelection());
                document.selection.empty();
                [selected, window.getSelection().rangeCount]`,
            value: ['fish', 0],
        },
    ]));

    describe('documents carried in the page', () => runCases([
        {
            name: 'an island and load() take a document from the page\'s data block of that name, not from the server',
            body: `scratch.async = false;
                [carriedRecords.documentElement.text, scratch.load('records.xml'), scratch.documentElement.text]`,
            value: ['carried', true, 'carried'],
        },
        {
            name: 'a backslash after "<" in a data block is dropped, once',
            body: `scratch.async = false;
                [scratch.load('escaped.xml'), scratch.documentElement.text, scratch.documentElement.childNodes.length]`,
            value: [true, '</script><script>x<\\', 2],
        },
        {
            name: 'a document the page does not carry comes from the server',
            body: '[twoKeys.documentElement.native.localName, (scratch.async = false, scratch.load("absent.xml"))]',
            value: ['db', false],
        },
        {
            name: 'a carried document that is not well-formed loads as an empty document and load says false',
            body: '[(scratch.async = false, scratch.load("broken.xml")), scratch.documentElement]',
            value: [false, null],
        },
        {
            name: 'with async true, a carried document follows after load returns',
            body: asyncLoadOf('records.xml'),
            value: [true, null, 'carried'],
        },
    ], 'carried.htm'));

    describe('names and conditional markup', () => runCases([
        {
            name: 'an element with a NAME is a global, several with one NAME a collection, existing globals stay',
            body: '[single.value, twice.length, typeof alert]',
            value: ['fish', 2, 'function'],
        },
        {
            name: 'conditional blocks are shown as Internet Explorer 6 would',
            body: 'Array.from(document.querySelectorAll(".shown"), (element) => element.textContent)',
            value: ['lt7', 'ie', 'ie6'],
        },
    ]));
    });
}

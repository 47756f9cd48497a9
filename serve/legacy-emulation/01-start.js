/*
 * Legacy browser emulation for the Tabloom viewer page.
 *
 * A folder published by Tabloom holds db.htm, findT.js, db.css, db.xml and the sort stylesheets
 * by1.xsl to by4.xsl. The page was written for Internet Explorer 5 and 6 and relies on features
 * that no current browser has. This script gives a current browser exactly those features, as
 * the page uses them:
 *
 *   1. XML text            documents read as MSXML reads them, from the server or from a data
 *                           block the page carries
 *   2. XSL patterns         selectSingleNode for simple paths with [. = 'literal'] filters
 *   3. WD-xsl               transformNodeToObject with literal result elements, xsl:for-each
 *                           (select, order-by in the browser's collation) and xsl:value-of
 *   4. XML documents        the MSXML-style object model: childNodes(i) and .item(i), .text,
 *                           cloneNode, replaceChild, load and async
 *   5. XML data islands     <XML id=... src=...> elements: XMLDocument, documentElement, async,
 *                           load, cloneNode
 *   6. Data binding         DATASRC on a TABLE repeats its TBODY per record, DATAFLD fills
 *                           elements, and the table follows its island's document, filling
 *                           the first screen at once and the rest while the page stays responsive
 *   7. Text ranges          document.body.createTextRange(), findText, collapse, select,
 *                           getBookmark, moveToBookmark, and document.selection.empty()
 *   8. Names and innerText  elements reached by their NAME as globals, innerText where missing
 *   9. Conditional markup   <![if ...]> ... <![endif]> blocks judged as Internet Explorer 6
 *  10. The hand cursor      style.cursor = 'hand'
 *
 * Each section uses only those before it. The sections live in files of their own, joined in
 * order into this one script when the program is built.
 *
 * It must run before the page's own scripts. Tabloom's loopback server inserts it into db.htm as
 * a SCRIPT element with src="legacy-emulation.js" right before the page's first script, and a
 * page saved for today's browsers carries it inline, which is why its text holds no SCRIPT tag
 * and no comment opening, not even in a comment. It works as
 * well from the very start of a page (a browser's init script or an extension's content script
 * at document_start). It is written for Chromium and Firefox, with plain ES2020 and standard
 * DOM only, and neither eval nor new Function, so that it runs under a content security policy
 * that allows inline scripts alone, as in a page saved for today's browsers. Where the old
 * engine's behaviour is not known for a corner case, the emulation throws rather than guess, so
 * that a page relying on it fails loudly.
 */
(function installLegacyEmulation(global) {
    'use strict';

    if (global.legacyEmulation) {
        return;
    }

    const document = global.document;
    const XSL_NAMESPACE = 'http://www.w3.org/TR/WD-xsl';
    const EMULATED_IE_VERSION = 6;

    class LegacyError extends Error {
        constructor(message) {
            super(message);
            this.name = 'LegacyError';
        }
    }

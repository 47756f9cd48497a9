/*
 * Legacy browser emulation for the Tabloom viewer page.
 *
 * A folder published by Tabloom holds db.htm, findT.js, db.css, db.xml and the sort stylesheets
 * by1.xsl to by4.xsl. The page was written for Internet Explorer 5 and 6 and relies on features
 * that no current browser has. This script gives a current browser exactly those features, as
 * the page uses them:
 *
 *   1. XML documents        the MSXML-style object model: childNodes(i) and .item(i), .text,
 *                           cloneNode, replaceChild, load and async
 *   2. XSL patterns         selectSingleNode for simple paths with [. = 'literal'] filters
 *   3. WD-xsl               transformNodeToObject with literal result elements, xsl:for-each
 *                           (select, order-by) and xsl:value-of
 *   4. XML data islands     <XML id=... src=...> elements: XMLDocument, documentElement, async,
 *                           load, cloneNode
 *   5. Data binding         DATASRC on a TABLE repeats its TBODY per record, DATAFLD fills
 *                           elements, and the table follows its island's document
 *   6. Text ranges          document.body.createTextRange(), findText, collapse, select,
 *                           getBookmark, moveToBookmark, and document.selection.empty()
 *   7. Names and innerText  elements reached by their NAME as globals, innerText where missing
 *   8. Conditional markup   <![if ...]> ... <![endif]> blocks judged as Internet Explorer 6
 *   9. The hand cursor      style.cursor = 'hand'
 *  10. Documents in the page  load() and island src take a document the page carries as a
 *                           data block of that name, and ask the server for the others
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

    // ---------------------------------------------------------------------------------------
    // 1. XML documents
    //
    // MSXML nodes are wrappers around the browser's own XML DOM nodes. A native node always
    // gives the same wrapper, so that comparing two wrappers compares the nodes.
    // ---------------------------------------------------------------------------------------

    const wrappers = new WeakMap();

    function wrap(native) {
        if (native === null || native === undefined) {
            return null;
        }
        const wrapper = wrappers.get(native);
        return wrapper || (native.nodeType === Node.DOCUMENT_NODE ? new LegacyDocument(native) : new LegacyNode(native));
    }

    function unwrap(value, what) {
        if (!(value instanceof LegacyNode)) {
            throw new LegacyError(what + ' is not an XML node');
        }
        return value.native;
    }

    // The text of a node and its descendants: text and CDATA joined with nothing between them,
    // which for an element is what the browser's own textContent gives.
    function textOf(native) {
        switch (native.nodeType) {
        case Node.TEXT_NODE:
        case Node.CDATA_SECTION_NODE:
            return native.data;
        case Node.ELEMENT_NODE:
            return native.textContent;
        case Node.DOCUMENT_NODE:
            return native.documentElement ? native.documentElement.textContent : '';
        default:
            return '';
        }
    }

    // MSXML drops white-space-only text when it loads a document (preserveWhiteSpace false).
    function dropWhiteSpaceText(nativeDocument) {
        const walker = nativeDocument.createTreeWalker(nativeDocument, NodeFilter.SHOW_TEXT);
        const blanks = [];
        while (walker.nextNode()) {
            if (walker.currentNode.data.trim() === '') {
                blanks.push(walker.currentNode);
            }
        }
        blanks.forEach((blank) => blank.remove());
    }

    // childNodes is both a function, childNodes(i), and a live list with length and item(i).
    function childNodeList(native) {
        const item = (index) => wrap(native.childNodes[index] || null);
        const list = function childNodes(index) {
            return item(index);
        };
        Object.defineProperty(list, 'length', { get: () => native.childNodes.length });
        list.item = item;
        return list;
    }

    class LegacyNode {
        constructor(native) {
            this.native = native;
            wrappers.set(native, this);
        }

        get childNodes() {
            return childNodeList(this.native);
        }

        get text() {
            return textOf(this.native);
        }

        cloneNode(deep) {
            return wrap(this.native.cloneNode(Boolean(deep)));
        }

        // A node of another document is taken over, as MSXML allows.
        replaceChild(newChild, oldChild) {
            const newNative = unwrap(newChild, 'replaceChild: the new child');
            if (oldChild === null || oldChild === undefined) {
                throw new LegacyError('replaceChild: there is no old child to replace');
            }
            const oldNative = unwrap(oldChild, 'replaceChild: the old child');
            if (oldNative.parentNode !== this.native) {
                throw new LegacyError('replaceChild: the old child is not a child of this node');
            }
            const formerParent = newNative.parentNode;
            this.native.replaceChild(newNative, oldNative);
            if (formerParent) {
                if (formerParent.ownerDocument !== this.native.ownerDocument) {
                    documentChanged(formerParent);
                }
                documentChanged(this.native);
            } else {
                documentChanged(this.native, { parent: this.native, added: newNative, removed: oldNative });
            }
            return oldChild;
        }

        selectSingleNode(pattern) {
            return wrap(firstSelected(this.native, parsePattern(pattern)));
        }

        transformNodeToObject(stylesheet, outputObject) {
            let stylesheetNative = unwrap(stylesheet, 'transformNodeToObject: the stylesheet');
            if (stylesheetNative.nodeType === Node.DOCUMENT_NODE) {
                stylesheetNative = stylesheetNative.documentElement;
            }
            if (!stylesheetNative) {
                throw new LegacyError('transformNodeToObject: the stylesheet document is empty');
            }
            if (!(outputObject instanceof LegacyDocument)) {
                throw new LegacyError('transformNodeToObject: the output object is not an XML document');
            }
            const sourceNative = this.native.nodeType === Node.DOCUMENT_NODE ? this.native.documentElement : this.native;
            outputObject.replaceContent(transform(sourceNative, stylesheetNative));
        }
    }

    const changeListeners = new WeakMap();

    function onDocumentChange(nativeDocument, listener) {
        if (!changeListeners.has(nativeDocument)) {
            changeListeners.set(nativeDocument, []);
        }
        changeListeners.get(nativeDocument).push(listener);
    }

    // A change is either anything at all, or one child of parent replaced by another (the step
    // by which syncChanges walks a whole document, which the text index follows).
    function documentChanged(native, replacement) {
        const nativeDocument = ownerDocumentOf(native);
        documentVersions.set(nativeDocument, (documentVersions.get(nativeDocument) || 0) + 1);
        updateTextIndexes(nativeDocument, replacement);
        for (const listener of changeListeners.get(nativeDocument) || []) {
            listener();
        }
    }

    function newNativeDocument() {
        return document.implementation.createDocument(null, null, null);
    }

    class LegacyDocument extends LegacyNode {
        constructor(native) {
            super(native || newNativeDocument());
            this.async = true;
        }

        get documentElement() {
            return wrap(this.native.documentElement);
        }

        // Makes root (a native element of any document, or null) the document's only content. A
        // root of another document is moved over, not copied: it comes from a scratch document.
        replaceContent(rootNative) {
            this.native.replaceChildren();
            if (rootNative) {
                this.native.appendChild(rootNative);
            }
            documentChanged(this.native);
        }

        // Returns true once the document is loaded when async is false; a failed load leaves the
        // document empty. With async true it returns at once and the document follows later.
        load(url) {
            const asynchronous = Boolean(this.async);
            const takeOver = (loaded) => {
                this.replaceContent(loaded ? loaded.documentElement : null);
                return loaded !== null;
            };
            const embedded = embeddedDocumentText(String(url));
            if (embedded !== null) {
                if (asynchronous) {
                    global.setTimeout(() => takeOver(readXmlText(embedded)), 0);
                    return true;
                }
                return takeOver(readXmlText(embedded));
            }
            const request = new XMLHttpRequest();
            request.open('GET', String(url), asynchronous);
            request.overrideMimeType('text/xml');
            const finish = () => takeOver(readXmlResponse(request));
            if (asynchronous) {
                request.onloadend = finish;
                request.send();
                return true;
            }
            try {
                request.send();
            } catch (networkError) {
                this.replaceContent(null);
                return false;
            }
            return finish();
        }
    }

    function readXmlResponse(request) {
        const succeeded = request.status === 200 || (request.status === 0 && request.responseText !== '');
        return succeeded ? readXmlText(request.responseText) : null;
    }

    const XML_DECLARATION = /^<\?xml[^>]*\?>/;

    // White space between two tags is dropped before the text is parsed, which spares the
    // parser building those nodes and the emulation removing them, when the text holds no
    // comment, CDATA section or processing instruction, whose content it could be part of.
    function readXmlText(text) {
        const declaration = XML_DECLARATION.exec(text);
        const otherMarkup = /<[!?]/g;
        otherMarkup.lastIndex = declaration ? declaration[0].length : 0;
        const compact = otherMarkup.test(text) ? text : text.replace(/>[ \t\r\n]+</g, '><');
        return usableXml(new DOMParser().parseFromString(compact, 'text/xml'));
    }

    // A parsed document as MSXML would load it, or null when it is empty or not well-formed.
    function usableXml(parsed) {
        if (!parsed || !parsed.documentElement || parsed.getElementsByTagName('parsererror').length) {
            return null;
        }
        dropWhiteSpaceText(parsed);
        return parsed;
    }

    // ---------------------------------------------------------------------------------------
    // 2. XSL patterns
    //
    // The subset the page builds: steps separated by "/", each a child element name or "*",
    // each with any number of filters [. = 'literal'] or [name = 'literal']. A node's value in a
    // filter is its text. Literals have no escapes, so a quote inside one ends it; anything
    // outside the subset throws.
    // ---------------------------------------------------------------------------------------

    // Patterns are parsed once; the cache is emptied when it grows large, since syncChanges
    // builds a new pattern for every record.
    const parsedPatterns = new Map();
    const PARSED_PATTERNS_KEPT = 1000;

    function parsePattern(source) {
        const text = String(source);
        let steps = parsedPatterns.get(text);
        if (!steps) {
            steps = readPattern(text);
            if (parsedPatterns.size >= PARSED_PATTERNS_KEPT) {
                parsedPatterns.clear();
            }
            parsedPatterns.set(text, steps);
        }
        return steps;
    }

    function readPattern(text) {
        let position = 0;

        const fail = (expected) => {
            throw new LegacyError('XSL pattern "' + text + '": expected ' + expected + ' at position ' + position);
        };
        const skipBlanks = () => {
            while (position < text.length && /\s/.test(text[position])) {
                position++;
            }
        };
        const take = (token) => {
            skipBlanks();
            if (text.startsWith(token, position)) {
                position += token.length;
                return true;
            }
            return false;
        };
        const name = () => {
            skipBlanks();
            const match = /^(\*|[A-Za-z_][\w.-]*(:[A-Za-z_][\w.-]*)?)/.exec(text.slice(position));
            if (!match) {
                fail('a name');
            }
            position += match[0].length;
            return match[0];
        };
        const literal = () => {
            skipBlanks();
            const quote = text[position];
            if (quote !== "'" && quote !== '"') {
                fail('a quoted literal');
            }
            const end = text.indexOf(quote, position + 1);
            if (end < 0) {
                fail('the closing quote');
            }
            const value = text.slice(position + 1, end);
            position = end + 1;
            return value;
        };

        const steps = [];
        do {
            const step = { name: name(), filters: [] };
            while (take('[')) {
                const operand = take('.') ? '.' : name();
                if (!take('=')) {
                    fail('"="');
                }
                step.filters.push({ operand, value: literal() });
                if (!take(']')) {
                    fail('"]"');
                }
            }
            steps.push(step);
        } while (take('/'));
        skipBlanks();
        if (position !== text.length) {
            fail('the end of the pattern');
        }
        return steps;
    }

    function childElements(native, name) {
        const children = [];
        for (let child = native.firstElementChild; child; child = child.nextElementSibling) {
            if (name === '*' || child.nodeName === name) {
                children.push(child);
            }
        }
        return children;
    }

    // The first node that steps select, found without listing the others where a single step
    // without filters allows it.
    function firstSelected(contextNative, steps) {
        if (steps.length === 1 && steps[0].filters.length === 0) {
            const name = steps[0].name;
            for (let child = contextNative.firstElementChild; child; child = child.nextElementSibling) {
                if (name === '*' || child.nodeName === name) {
                    return child;
                }
            }
            return null;
        }
        const found = selectNodes(contextNative, steps);
        return found.length ? found[0] : null;
    }

    function passesFilter(native, filter) {
        if (filter.operand === '.') {
            return textOf(native) === filter.value;
        }
        return childElements(native, filter.operand).some((child) => textOf(child) === filter.value);
    }

    // A step whose first filter is [. = 'literal'] looks its children up in a text index, so
    // that syncChanges, which asks once per record, takes time in proportion to the records and
    // not to their square.
    function selectNodes(contextNative, steps) {
        let nodes = [contextNative];
        for (const step of steps) {
            const [first, ...rest] = step.filters;
            const candidates = first && first.operand === '.'
                ? (node) => textIndex(node, step.name).get(first.value) || []
                : (node) => childElements(node, step.name).filter((child) => !first || passesFilter(child, first));
            nodes = nodes.flatMap(candidates).filter((node) => rest.every((filter) => passesFilter(node, filter)));
        }
        return nodes;
    }

    // Text indexes, per document: parent -> step name -> text -> the children with that text, in
    // document order. A change drops a document's indexes, but for the replacement of one child,
    // which the index of its parent follows.
    const textIndexes = new WeakMap();

    function ownerDocumentOf(native) {
        return native.nodeType === Node.DOCUMENT_NODE ? native : native.ownerDocument;
    }

    function textIndex(parent, name) {
        const nativeDocument = ownerDocumentOf(parent);
        if (!textIndexes.has(nativeDocument)) {
            textIndexes.set(nativeDocument, new Map());
        }
        const parents = textIndexes.get(nativeDocument);
        if (!parents.has(parent)) {
            parents.set(parent, new Map());
        }
        const byName = parents.get(parent);
        if (!byName.has(name)) {
            const index = new Map();
            for (const child of childElements(parent, name)) {
                addToTextIndex(index, child);
            }
            byName.set(name, index);
        }
        return byName.get(name);
    }

    function addToTextIndex(index, child) {
        const text = textOf(child);
        const children = index.get(text);
        if (!children) {
            index.set(text, [child]);
            return;
        }
        const following = children.findIndex(
            (other) => (child.compareDocumentPosition(other) & Node.DOCUMENT_POSITION_FOLLOWING) !== 0);
        children.splice(following < 0 ? children.length : following, 0, child);
    }

    function removeFromTextIndex(index, child) {
        const text = textOf(child);
        const children = index.get(text) || [];
        const at = children.indexOf(child);
        if (at >= 0) {
            children.splice(at, 1);
        }
        if (children.length === 0) {
            index.delete(text);
        }
    }

    function updateTextIndexes(nativeDocument, replacement) {
        const parents = textIndexes.get(nativeDocument);
        if (!parents) {
            return;
        }
        const byName = replacement ? parents.get(replacement.parent) : undefined;
        if (!byName) {
            textIndexes.delete(nativeDocument);
            return;
        }
        // The texts of the parent's ancestors, and with them their indexes, have changed.
        for (const parent of parents.keys()) {
            if (parent !== replacement.parent) {
                parents.delete(parent);
            }
        }
        for (const [name, index] of byName) {
            const indexed = (child) => child.nodeType === Node.ELEMENT_NODE && (name === '*' || child.nodeName === name);
            if (indexed(replacement.removed)) {
                removeFromTextIndex(index, replacement.removed);
            }
            if (indexed(replacement.added)) {
                addToTextIndex(index, replacement.added);
            }
        }
    }

    // ---------------------------------------------------------------------------------------
    // 3. WD-xsl
    //
    // A stylesheet whose root is a literal result element is a template for the node it is
    // applied to. Inside it: literal elements and text are copied (white-space-only text is
    // not), xsl:for-each repeats its content for each node that select gives, in the order of
    // its order-by keys ("+ name" ascending, "- name" descending, separated by ";"), and
    // xsl:value-of writes the text of the first node its select gives. Keys are compared as
    // strings, code unit by code unit; equal keys keep document order.
    //
    // A stylesheet is compiled once into writers: functions that append the markup their part
    // of the template makes for a context node to a list of strings. The browser's XML parser
    // reads the list back as one document, which is several times faster than building the
    // result node by node. A compiled stylesheet serves until its document changes.
    // ---------------------------------------------------------------------------------------

    const XMLNS_NAMESPACE = 'http://www.w3.org/2000/xmlns/';
    const XML_NAMESPACE = 'http://www.w3.org/XML/1998/namespace';
    const compiledStylesheets = new WeakMap();
    const documentVersions = new WeakMap();

    function transform(sourceNative, stylesheetRoot) {
        if (stylesheetRoot.namespaceURI === XSL_NAMESPACE) {
            throw new LegacyError('WD-xsl: only a literal result element is supported as the stylesheet root, not xsl:'
                + stylesheetRoot.localName);
        }
        const markup = ['<result>'];
        compiledStylesheet(stylesheetRoot)(sourceNative, markup);
        markup.push('</result>');
        const output = new DOMParser().parseFromString(markup.join(''), 'text/xml');
        const holder = output.documentElement;
        if (holder.localName !== 'result' || output.getElementsByTagNameNS('*', 'parsererror').length) {
            throw new LegacyError('WD-xsl: the stylesheet makes markup that is not well-formed');
        }
        const produced = childElements(holder, '*');
        if (produced.length !== 1 || holder.childNodes.length !== 1) {
            throw new LegacyError('WD-xsl: the stylesheet must produce exactly one root element');
        }
        return produced[0];
    }

    function compiledStylesheet(root) {
        const version = documentVersions.get(root.ownerDocument) || 0;
        const compiled = compiledStylesheets.get(root);
        if (compiled && compiled.version === version) {
            return compiled.writer;
        }
        const writer = compileNode(root, new Map()) || (() => {});
        compiledStylesheets.set(root, { version, writer });
        return writer;
    }

    const TEXT_ESCAPES = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '\r': '&#13;', '"': '&quot;', '\t': '&#9;', '\n': '&#10;' };

    function escapeText(text) {
        return text.replace(/[&<>\r]/g, (character) => TEXT_ESCAPES[character]);
    }

    function escapeAttribute(text) {
        return text.replace(/[&<>"\t\n\r]/g, (character) => TEXT_ESCAPES[character]);
    }

    function compileChildren(templateNative, namespaces) {
        return Array.from(templateNative.childNodes, (child) => compileNode(child, namespaces)).filter(Boolean);
    }

    // namespaces: the prefixes declared in the markup around the node ('' for the default).
    function compileNode(templateNative, namespaces) {
        if (templateNative.nodeType === Node.TEXT_NODE || templateNative.nodeType === Node.CDATA_SECTION_NODE) {
            if (templateNative.data.trim() === '') {
                return null;
            }
            const text = escapeText(templateNative.data);
            return (contextNative, markup) => markup.push(text);
        }
        if (templateNative.nodeType !== Node.ELEMENT_NODE) {
            return null;
        }
        if (templateNative.namespaceURI === XSL_NAMESPACE) {
            return compileInstruction(templateNative, namespaces);
        }
        const inside = new Map(namespaces);
        const declarations = [];
        const declare = (prefix, namespace) => {
            if (prefix === 'xml' || (inside.get(prefix) || '') === namespace) {
                return;
            }
            if (declarations.some((declared) => declared.prefix === prefix)) {
                throw new LegacyError('WD-xsl: the prefix "' + prefix + '" stands for two namespaces in one literal element');
            }
            inside.set(prefix, namespace);
            declarations.push({ prefix, namespace });
        };
        declare(templateNative.prefix || '', templateNative.namespaceURI || '');
        const attributes = [];
        for (const attribute of templateNative.attributes) {
            if (attribute.namespaceURI === XMLNS_NAMESPACE) {
                continue;
            }
            if (attribute.namespaceURI && attribute.namespaceURI !== XML_NAMESPACE) {
                declare(attribute.prefix, attribute.namespaceURI);
            }
            attributes.push(' ' + attribute.name + '="' + escapeAttribute(attribute.value) + '"');
        }
        const start = '<' + templateNative.nodeName
            + declarations.map(({ prefix, namespace }) => ' xmlns' + (prefix ? ':' + prefix : '') + '="' + escapeAttribute(namespace) + '"').join('')
            + attributes.join('') + '>';
        const end = '</' + templateNative.nodeName + '>';
        const children = compileChildren(templateNative, inside);
        return (contextNative, markup) => {
            markup.push(start);
            for (const child of children) {
                child(contextNative, markup);
            }
            markup.push(end);
        };
    }

    // An instruction the emulation cannot run throws when it is reached, not before.
    function compileInstruction(instruction, namespaces) {
        const select = instruction.getAttribute('select');
        try {
            switch (instruction.localName) {
            case 'for-each': {
                if (select === null) {
                    throw new LegacyError('WD-xsl: xsl:for-each needs a select attribute');
                }
                const steps = parsePattern(select);
                const keys = orderKeys(instruction.getAttribute('order-by'));
                const children = compileChildren(instruction, namespaces);
                return (contextNative, markup) => {
                    for (const node of sortByKeys(selectNodes(contextNative, steps), keys)) {
                        for (const child of children) {
                            child(node, markup);
                        }
                    }
                };
            }
            case 'value-of': {
                const steps = select === null ? null : parsePattern(select);
                return (contextNative, markup) => {
                    const found = steps ? firstSelected(contextNative, steps) : contextNative;
                    if (found) {
                        markup.push(escapeText(textOf(found)));
                    }
                };
            }
            default:
                throw new LegacyError('WD-xsl: xsl:' + instruction.localName + ' is not supported');
            }
        } catch (error) {
            if (!(error instanceof LegacyError)) {
                throw error;
            }
            return () => {
                throw error;
            };
        }
    }

    function orderKeys(orderBy) {
        if (orderBy === null || orderBy.trim() === '') {
            return [];
        }
        return orderBy.split(';').map((key) => {
            const match = /^\s*([+-]?)\s*(.+?)\s*$/.exec(key);
            if (!match) {
                throw new LegacyError('WD-xsl: order-by "' + orderBy + '" has an empty key');
            }
            return { direction: match[1] === '-' ? -1 : 1, steps: parsePattern(match[2]) };
        });
    }

    function sortByKeys(nodes, keys) {
        if (keys.length === 0) {
            return nodes;
        }
        const keyText = (node, key) => {
            const found = firstSelected(node, key.steps);
            return found ? textOf(found) : '';
        };
        const rows = nodes.map((node) => ({ node, values: keys.map((key) => keyText(node, key)) }));
        rows.sort((left, right) => {
            for (let index = 0; index < keys.length; index++) {
                const a = left.values[index];
                const b = right.values[index];
                if (a !== b) {
                    return (a < b ? -1 : 1) * keys[index].direction;
                }
            }
            return 0;
        });
        return rows.map((row) => row.node);
    }

    // ---------------------------------------------------------------------------------------
    // 4. XML data islands
    //
    // Current browsers parse <XML> as an unknown element. Each such element is given an XML
    // document, created on first use; a src attribute is loaded into it at once and
    // synchronously, so the island is ready before any script can use it. Like the old engine,
    // the element stands for its document: async, load, documentElement and cloneNode act on
    // the document, and XMLDocument returns it. Inline island content is not read.
    // ---------------------------------------------------------------------------------------

    const islandDocuments = new WeakMap();

    function isIsland(element) {
        return element instanceof HTMLElement && element.localName === 'xml';
    }

    function islandDocument(island) {
        let xmlDocument = islandDocuments.get(island);
        if (!xmlDocument) {
            xmlDocument = new LegacyDocument();
            islandDocuments.set(island, xmlDocument);
            const source = island.getAttribute('src');
            if (source !== null) {
                xmlDocument.async = false;
                xmlDocument.load(source);
                xmlDocument.async = true;
            }
        }
        return xmlDocument;
    }

    function defineIslandMember(name, descriptorFor) {
        const prototype = HTMLUnknownElement.prototype;
        const inherited = Object.getOwnPropertyDescriptor(Element.prototype, name)
            || Object.getOwnPropertyDescriptor(Node.prototype, name);
        Object.defineProperty(prototype, name, Object.assign({ configurable: true }, descriptorFor(inherited)));
    }

    // On other unknown elements the names behave as ordinary properties.
    function expandoFallback(element, name, value) {
        Object.defineProperty(element, name, { value, writable: true, configurable: true, enumerable: true });
    }

    defineIslandMember('XMLDocument', () => ({
        get() { return isIsland(this) ? islandDocument(this) : undefined; },
        set(value) { expandoFallback(this, 'XMLDocument', value); },
    }));
    defineIslandMember('documentElement', () => ({
        get() { return isIsland(this) ? islandDocument(this).documentElement : undefined; },
        set(value) { expandoFallback(this, 'documentElement', value); },
    }));
    defineIslandMember('async', () => ({
        get() { return isIsland(this) ? islandDocument(this).async : undefined; },
        set(value) {
            if (isIsland(this)) {
                islandDocument(this).async = value;
            } else {
                expandoFallback(this, 'async', value);
            }
        },
    }));
    defineIslandMember('load', () => ({
        get() {
            if (!isIsland(this)) {
                return undefined;
            }
            const island = this;
            return function load(url) { return islandDocument(island).load(url); };
        },
        set(value) { expandoFallback(this, 'load', value); },
    }));
    defineIslandMember('cloneNode', (inherited) => ({
        writable: true,
        value: function cloneNode(deep) {
            return isIsland(this) ? islandDocument(this).cloneNode(deep) : inherited.value.call(this, deep);
        },
    }));

    // ---------------------------------------------------------------------------------------
    // 5. Data binding
    //
    // A TABLE with DATASRC="#island" shows one copy of its TBODY's content for every record, a
    // record being a child element of the island's root, all in one TBODY: current browsers lay
    // out one long TBODY much faster than many short ones. In each copy an element with
    // DATAFLD="name" gets the text of the record's child element of that name (an empty text
    // when it has none): form fields as their value, other elements as their text. The table is
    // drawn when the page has been read and again whenever the island's document changes.
    // ---------------------------------------------------------------------------------------

    function bindTable(table) {
        const source = table.getAttribute('datasrc') || '';
        const island = source.startsWith('#') ? document.getElementById(source.slice(1)) : null;
        if (!island || !isIsland(island)) {
            throw new LegacyError('data binding: DATASRC "' + source + '" names no XML data island');
        }
        const templates = Array.from(table.tBodies, bindingTemplate);
        templates.forEach((template) => template.body.remove());
        const drawing = { table, templates, body: null, copies: [], changes: new MutationObserver(() => {}) };
        const draw = () => drawRecords(drawing, islandDocument(island).native.documentElement);
        onDocumentChange(islandDocument(island).native, draw);
        draw();
    }

    function isFormField(element) {
        return element instanceof HTMLInputElement || element instanceof HTMLTextAreaElement
            || element instanceof HTMLSelectElement;
    }

    // What a TBODY repeats: its content, in which every bound element that is not a form field
    // holds one text node to fill, and where the bound nodes are: the path of child positions to
    // each. An element bound inside another bound element is lost when the outer one is filled.
    // White space between rows and cells shows nowhere; leaving it out saves a third of the
    // nodes of a copy.
    function bindingTemplate(body) {
        const content = document.createDocumentFragment();
        const copy = body.cloneNode(true);
        const boundElements = Array.from(copy.querySelectorAll('[datafld]'))
            .filter((element) => !element.parentElement.closest('[datafld]'));
        for (const element of boundElements) {
            if (!isFormField(element)) {
                element.replaceChildren(document.createTextNode(''));
            }
        }
        content.append(...copy.childNodes);
        const rowsAndCells = [content, ...content.querySelectorAll('tr')];
        for (const parent of rowsAndCells) {
            for (const node of Array.from(parent.childNodes)) {
                if (node.nodeType === Node.TEXT_NODE && node.data.trim() === '') {
                    node.remove();
                }
            }
        }
        const pathTo = (node) => {
            const path = [];
            for (; node !== content; node = node.parentNode) {
                path.unshift(Array.prototype.indexOf.call(node.parentNode.childNodes, node));
            }
            return path;
        };
        const bound = boundElements.map((element) => ({
            path: pathTo(isFormField(element) ? element : element.firstChild),
            field: element.getAttribute('datafld'),
            formField: isFormField(element),
        }));
        return { body, content, bound };
    }

    // Draws one copy of each template per record into the table's TBODY. A copy drawn before is
    // filled again in place, which spares the browser building every row anew at each sort;
    // a copy whose elements the page has changed since (an attribute, a child added or removed)
    // is replaced by a fresh one, as is the whole TBODY when it left the table or the page
    // changed its rows.
    function drawRecords(drawing, root) {
        const { table, templates } = drawing;
        const touched = touchedCopies(drawing);
        const former = touched === null ? drawing.body : null;
        if (touched === null) {
            drawing.changes.disconnect();
            drawing.body = templates.length ? templates[0].body.cloneNode(false) : document.createElement('tbody');
            drawing.copies = [];
        }
        const { body, copies } = drawing;
        const added = document.createDocumentFragment();
        let index = 0;
        for (let record = root && root.firstElementChild; record; record = record.nextElementSibling) {
            const values = fieldValues(record);
            for (const template of templates) {
                let copy = copies[index];
                if (!copy || (touched && touched.has(copy))) {
                    const fresh = newCopy(template);
                    if (copy) {
                        copy.nodes[0].before(fresh.content);
                        copy.nodes.forEach((node) => node.remove());
                    } else {
                        added.appendChild(fresh.content);
                    }
                    copy = copies[index] = fresh;
                }
                fillCopy(copy, template, values);
                index++;
            }
        }
        for (const surplus of copies.splice(index)) {
            surplus.nodes.forEach((node) => node.remove());
        }
        body.appendChild(added);
        if (touched === null) {
            if (former && former.parentNode === table) {
                table.replaceChild(body, former);
            } else {
                table.appendChild(body);
            }
            drawing.changes.observe(body, { attributes: true, childList: true, subtree: true });
        }
        drawing.changes.takeRecords();
    }

    // The copies the page has changed since the last drawing, or null when they cannot all be
    // kept: nothing drawn yet, the TBODY gone from the table, or rows added to it or taken out.
    function touchedCopies(drawing) {
        const { body, changes } = drawing;
        const mutations = changes.takeRecords();
        if (!body || body.parentNode !== drawing.table) {
            return null;
        }
        const touched = new Set();
        for (const mutation of mutations) {
            if (mutation.target === body) {
                return null;
            }
            let node = mutation.target;
            while (node && node.parentNode !== body) {
                node = node.parentNode;
            }
            const copy = node && copyOfNode.get(node);
            if (copy) {
                touched.add(copy);
            }
        }
        return touched;
    }

    const copyOfNode = new WeakMap();

    function newCopy(template) {
        const content = template.content.cloneNode(true);
        const targets = template.bound.map(({ path }) => path.reduce((node, position) => node.childNodes[position], content));
        const copy = { content, nodes: Array.from(content.childNodes), targets };
        copy.nodes.forEach((node) => copyOfNode.set(node, copy));
        return copy;
    }

    function fillCopy(copy, template, values) {
        template.bound.forEach(({ field, formField }, position) => {
            const value = values.get(field) || '';
            const target = copy.targets[position];
            if (formField) {
                target.value = value;
            } else if (target.data !== value) {
                target.data = value;
            }
        });
    }

    // The text of each child element of a record by name; the first of a name counts.
    function fieldValues(record) {
        const values = new Map();
        for (let field = record.firstElementChild; field; field = field.nextElementSibling) {
            if (!values.has(field.nodeName)) {
                values.set(field.nodeName, field.textContent);
            }
        }
        return values;
    }

    // ---------------------------------------------------------------------------------------
    // 6. Text ranges
    //
    // A text range covers a stretch of the page's visible text. That text is modelled as one
    // string: white space runs count as one blank, and a line break stands between blocks,
    // table cells and at BR, so no match crosses them. Form fields, scripts and islands hold no
    // page text. Positions are offsets into that string; a bookmark records them, so it keeps
    // its place only while the page text stays the same. Searches ignore case unless flag 4 is
    // given; flag 2 asks for whole words, flag 1 searches backwards.
    // ---------------------------------------------------------------------------------------

    const SKIPPED_ELEMENTS = new Set(['SCRIPT', 'STYLE', 'XML', 'TEXTAREA', 'SELECT', 'INPUT', 'NOSCRIPT', 'TEMPLATE']);
    const BOOKMARK_PREFIX = 'legacy-text-range:';
    const DEFAULT_SEARCH_COUNT = 1073741823;
    const MATCH_BACKWARDS = 1;
    const MATCH_WHOLE_WORD = 2;
    const MATCH_CASE = 4;
    const BLANK = /\s/;

    // The model of a root's text: the text, and the pieces it is made of, one per text node that
    // gives it characters, in order. A piece knows where it starts in the text and which offset
    // of its node each of its characters comes from: base onwards, one by one, unless white
    // space was collapsed in it, when offsets lists them. Breaks belong to no piece. The model
    // is built by walking the page, which can be done a stretch at a time while the page idles.
    class TextModel {
        constructor(root) {
            this.root = root;
            this.chunks = [];
            this.length = 0;
            this.last = '';
            this.pieces = [];
            this.walk = [{ node: root, leaving: false }];
            this.joined = '';
            this.joinedChunks = 0;
            this.text = null;
            this.foldedText = '';
        }

        get done() {
            return this.text !== null;
        }

        // Walks on while goOn() says so (asked every few hundred nodes), to the end at most.
        advance(goOn) {
            const walk = this.walk;
            for (let count = 0; walk.length && (count % 256 !== 0 || goOn()); count++) {
                const { node, leaving } = walk.pop();
                if (leaving) {
                    this.addBreak();
                } else {
                    this.visit(node);
                }
            }
            if (!walk.length && this.text === null) {
                this.text = this.textSoFar();
                this.chunks = null;
            }
            return this;
        }

        complete() {
            return this.advance(() => true);
        }

        // Walks on until the text reaches offset, or to the end.
        reach(offset) {
            return this.advance(() => this.length < offset);
        }

        // The text modelled so far, all of it once the walk is done.
        textSoFar() {
            if (this.text !== null) {
                return this.text;
            }
            if (this.joinedChunks < this.chunks.length) {
                this.joined += this.chunks.slice(this.joinedChunks).join('');
                this.joinedChunks = this.chunks.length;
            }
            return this.joined;
        }

        append(text) {
            this.chunks.push(text);
            this.length += text.length;
            this.last = text[text.length - 1];
        }

        addBreak() {
            if (this.length !== 0 && this.last !== '\n') {
                this.append('\n');
            }
        }

        addTextNode(node) {
            const data = node.data;
            if (!BLANK.test(data)) {
                if (data !== '') {
                    this.pieces.push({ start: this.length, length: data.length, node, base: 0, offsets: null });
                    this.append(data);
                }
                return;
            }
            let text = '';
            const offsets = [];
            for (let offset = 0; offset < data.length; offset++) {
                const character = data[offset];
                if (BLANK.test(character)) {
                    const previous = text === '' ? this.last : text[text.length - 1];
                    if ((this.length === 0 && text === '') || BLANK.test(previous)) {
                        continue;
                    }
                    text += ' ';
                } else {
                    text += character;
                }
                offsets.push(offset);
            }
            if (text === '') {
                return;
            }
            const contiguous = offsets[offsets.length - 1] - offsets[0] === offsets.length - 1;
            this.pieces.push({ start: this.length, length: text.length, node, base: offsets[0], offsets: contiguous ? null : offsets });
            this.append(text);
        }

        visit(node) {
            if (node.nodeType === Node.TEXT_NODE) {
                this.addTextNode(node);
                return;
            }
            if (node.nodeType !== Node.ELEMENT_NODE || SKIPPED_ELEMENTS.has(node.nodeName)) {
                return;
            }
            const display = global.getComputedStyle(node).display;
            if (display === 'none') {
                return;
            }
            const block = node.nodeName === 'BR' || !display.startsWith('inline');
            if (block) {
                this.addBreak();
                this.walk.push({ node, leaving: true });
            }
            for (let child = node.lastChild; child; child = child.previousSibling) {
                this.walk.push({ node: child, leaving: false });
            }
        }

        // The text so far with case folded character by character, where that keeps its
        // length, so that offsets stay the same. A character's halves are folded together.
        folded() {
            const text = this.textSoFar();
            let end = text.length;
            if (!this.done && end > 0 && /[\uD800-\uDBFF]/.test(text[end - 1])) {
                end--;
            }
            if (this.foldedText.length < end) {
                this.foldedText += foldCase(text.slice(this.foldedText.length, end));
            }
            return this.foldedText;
        }

        // The DOM position of a text offset: just before its character, or after the last
        // character before it when the offset is at the end or at a break.
        domPoint(offset) {
            let low = 0;
            let high = this.pieces.length - 1;
            let found = -1;
            while (low <= high) {
                const middle = (low + high) >> 1;
                if (this.pieces[middle].start <= offset) {
                    found = middle;
                    low = middle + 1;
                } else {
                    high = middle - 1;
                }
            }
            if (found < 0) {
                return { node: document.body, offset: 0 };
            }
            const piece = this.pieces[found];
            const nodeOffset = (index) => (piece.offsets ? piece.offsets[index] : piece.base + index);
            const index = offset - piece.start;
            if (index < piece.length) {
                return { node: piece.node, offset: nodeOffset(index) };
            }
            return { node: piece.node, offset: nodeOffset(piece.length - 1) + 1 };
        }
    }

    // The model of the page body is built while the page idles once it has been read, and again
    // after every change of its nodes (a node added or removed, a text or an attribute changed),
    // so that a search finds it ready; a search before then completes it. The observer's records
    // are also taken at every use, so that a change made a moment before, in the same script,
    // counts too.
    // A slice of the work takes at least TEXT_MODEL_SLICE milliseconds, and a slice comes at the
    // latest TEXT_MODEL_WAIT milliseconds after the last: a browser busy with a large page may
    // report no idle time for long, and the model must still be ready when a person has typed
    // a word.
    let textModel = null;
    let textModelScheduled = false;
    const TEXT_MODEL_SLICE = 8;
    const TEXT_MODEL_WAIT = 100;
    const textModelObserver = new MutationObserver((mutations) => forgetTextModelOn(mutations));
    const whenIdle = global.requestIdleCallback
        ? (work) => global.requestIdleCallback(work, { timeout: TEXT_MODEL_WAIT })
        : (work) => global.setTimeout(() => work({ timeRemaining: () => 0 }), TEXT_MODEL_WAIT);

    function changesPage(mutation) {
        return mutation.type !== 'attributes' || mutation.target.getAttribute(mutation.attributeName) !== mutation.oldValue;
    }

    function forgetTextModelOn(mutations) {
        if (mutations.some(changesPage)) {
            textModel = null;
            prepareTextModel();
        }
    }

    function prepareTextModel() {
        if (textModelScheduled || document.readyState === 'loading' || !document.body) {
            return;
        }
        textModelScheduled = true;
        whenIdle(function buildWhileIdle(deadline) {
            forgetTextModelOn(textModelObserver.takeRecords());
            textModelScheduled = false;
            if (!textModel || textModel.root !== document.body) {
                textModel = new TextModel(document.body);
            }
            const sliceEnd = performance.now() + TEXT_MODEL_SLICE;
            const goOn = () => deadline.timeRemaining() > 1 || performance.now() < sliceEnd;
            if (textModel.advance(goOn).text === null) {
                textModelScheduled = true;
                whenIdle(buildWhileIdle);
            }
        });
    }

    function textModelOf(root) {
        forgetTextModelOn(textModelObserver.takeRecords());
        if (!textModel || textModel.root !== root) {
            textModel = new TextModel(root);
        }
        return textModel;
    }

    function normalizeNeedle(needle) {
        return String(needle).replace(/\s+/g, ' ');
    }

    // Characters whose lower case has another length stay as they are.
    function foldCase(text) {
        if (!/[^\0-\x7f]/.test(text)) {
            return text.toLowerCase();
        }
        return text.replace(/[^\0-@[-\x7f]/gu, (character) => {
            const lower = character.toLowerCase();
            return lower.length === character.length ? lower : character;
        });
    }

    function isWordCharacter(character) {
        return character !== undefined && /[\p{L}\p{N}_]/u.test(character);
    }

    // A forward search models the page only as far as it must to find the next match: first
    // this many characters past its start, then twice as far as before each time.
    const SEARCH_REACH = 65536;

    // A range's end is null while it is the end of the page's text, which is only known once
    // the whole page is modelled.
    class TextRange {
        constructor(root, start, end) {
            this.root = root;
            this.start = start;
            this.end = end;
        }

        model() {
            return textModelOf(this.root);
        }

        endOffset() {
            if (this.end === null) {
                this.end = this.model().complete().text.length;
            }
            return this.end;
        }

        findText(searchText, count, flags) {
            const needle = normalizeNeedle(searchText);
            if (needle === '') {
                return false;
            }
            const model = this.model();
            const options = Number(flags) || 0;
            const scope = this.searchScope(count === undefined ? DEFAULT_SEARCH_COUNT : Number(count));
            const backwards = scope.backwards || (options & MATCH_BACKWARDS) !== 0;
            if (backwards) {
                model.reach(scope.to);
            }
            const matchCase = (options & MATCH_CASE) !== 0;
            const wanted = matchCase ? needle : foldCase(needle);
            let from = scope.from;
            for (;;) {
                const text = model.textSoFar();
                const haystack = matchCase ? text : model.folded();
                // Short of the end of the page, a match leaves one character after it for the
                // whole-word check.
                const to = Math.min(scope.to, model.done ? text.length : haystack.length - 1);
                const at = this.matchIn(haystack, text, wanted, from, to - wanted.length, backwards, options);
                if (at >= 0) {
                    this.start = at;
                    this.end = at + wanted.length;
                    return true;
                }
                if (backwards || model.done || scope.to <= to) {
                    return false;
                }
                from = Math.max(from, to - wanted.length + 1);
                model.reach(Math.max(2 * text.length, text.length + SEARCH_REACH));
            }
        }

        // Where wanted first stands in haystack between from and last (the last place it may
        // start at), or -1.
        matchIn(haystack, text, wanted, from, last, backwards, options) {
            if (last < from) {
                return -1;
            }
            const fits = (at) => (options & MATCH_WHOLE_WORD) === 0
                || (!isWordCharacter(text[at - 1]) && !isWordCharacter(text[at + wanted.length]));
            let at = backwards ? haystack.lastIndexOf(wanted, last) : haystack.indexOf(wanted, from);
            while (at >= from && at <= last) {
                if (fits(at)) {
                    return at;
                }
                if (backwards && at === 0) {
                    break;
                }
                at = backwards ? haystack.lastIndexOf(wanted, at - 1) : haystack.indexOf(wanted, at + 1);
            }
            return -1;
        }

        // Which stretch of text a search covers: count characters on from the start (back from
        // the end when negative); 0 means the range itself, or the rest of the page for a
        // collapsed range. An end not known yet is Infinity.
        searchScope(count) {
            const end = this.end === null ? Infinity : this.end;
            if (count > 0) {
                return { from: this.start, to: this.start + count, backwards: false };
            }
            if (count < 0) {
                const to = this.endOffset();
                return { from: Math.max(0, to + count), to, backwards: true };
            }
            if (this.start === end) {
                return { from: this.start, to: Infinity, backwards: false };
            }
            return { from: this.start, to: end, backwards: false };
        }

        collapse(toStart) {
            if (toStart === undefined || toStart) {
                this.end = this.start;
            } else {
                this.start = this.endOffset();
            }
        }

        select() {
            const selection = global.getSelection();
            selection.removeAllRanges();
            const end = this.endOffset();
            selection.addRange(domRangeFor(this.model().reach(end), this.start, end));
        }

        getBookmark() {
            return BOOKMARK_PREFIX + this.start + ':' + this.endOffset();
        }

        moveToBookmark(bookmark) {
            const match = new RegExp('^' + BOOKMARK_PREFIX + '(\\d+):(\\d+)$').exec(String(bookmark));
            if (!match || Number(match[1]) > Number(match[2])) {
                return false;
            }
            const model = this.model().reach(Number(match[2]));
            if (Number(match[2]) > model.textSoFar().length) {
                return false;
            }
            this.start = Number(match[1]);
            this.end = Number(match[2]);
            return true;
        }
    }

    function domRangeFor(model, start, end) {
        const range = document.createRange();
        const from = model.domPoint(start);
        range.setStart(from.node, from.offset);
        if (end === start) {
            range.collapse(true);
        } else {
            const to = model.domPoint(end - 1);
            range.setEnd(to.node, to.offset + 1);
        }
        return range;
    }

    Object.defineProperty(HTMLBodyElement.prototype, 'createTextRange', {
        configurable: true,
        writable: true,
        value: function createTextRange() {
            return new TextRange(this, 0, null);
        },
    });

    Object.defineProperty(Document.prototype, 'selection', {
        configurable: true,
        get() {
            return {
                empty() {
                    global.getSelection().removeAllRanges();
                },
            };
        },
    });

    // ---------------------------------------------------------------------------------------
    // 7. Names and innerText
    //
    // The old engine made every element with a NAME a global of the page, as current browsers
    // still do for ids: one element as itself, several as a collection. A name that is already
    // a global, or becomes one by a script, is left alone. innerText is standard now and is
    // only supplied where a browser lacks it.
    // ---------------------------------------------------------------------------------------

    function exposeName(element) {
        const name = element.getAttribute('name');
        if (!name || name in global) {
            return;
        }
        Object.defineProperty(global, name, {
            configurable: true,
            enumerable: false,
            get() {
                const named = document.getElementsByName(name);
                return named.length === 1 ? named[0] : named;
            },
            set(value) {
                Object.defineProperty(global, name, { value, writable: true, configurable: true, enumerable: true });
            },
        });
    }

    // Exposes the names of element (when it has one) and of its descendants.
    function exposeNames(element) {
        if (element.matches('[name]')) {
            exposeName(element);
        }
        element.querySelectorAll('[name]').forEach(exposeName);
    }

    if (!('innerText' in HTMLElement.prototype)) {
        Object.defineProperty(HTMLElement.prototype, 'innerText', {
            configurable: true,
            get() { return this.textContent; },
            set(value) { this.textContent = value; },
        });
    }

    // ---------------------------------------------------------------------------------------
    // 8. Conditional markup
    //
    // Current browsers read <![if IE 4]> and <![endif]> as comments and show what stands
    // between them. The old engine showed it only when the condition held; here the condition
    // is judged for Internet Explorer 6, and what it excludes is removed from the page.
    // Conditions are "IE", "IE n", "!IE", and "lt", "lte", "gt", "gte" before "IE n".
    // ---------------------------------------------------------------------------------------

    function conditionHolds(condition) {
        const match = /^\s*(!)?\s*(?:(lt|lte|gt|gte)\s+)?IE(?:\s+(\d+(?:\.\d+)?))?\s*$/i.exec(condition);
        if (!match) {
            throw new LegacyError('conditional markup: the condition "' + condition + '" is not understood');
        }
        const version = match[3] === undefined ? null : Number(match[3]);
        let holds = true;
        if (version !== null) {
            const comparisons = {
                lt: EMULATED_IE_VERSION < version,
                lte: EMULATED_IE_VERSION <= version,
                gt: EMULATED_IE_VERSION > version,
                gte: EMULATED_IE_VERSION >= version,
            };
            holds = match[2] ? comparisons[match[2].toLowerCase()] : Math.floor(version) === EMULATED_IE_VERSION;
        }
        return match[1] ? !holds : holds;
    }

    function applyConditionalMarkup(root) {
        const walker = document.createTreeWalker(root, NodeFilter.SHOW_COMMENT);
        const openings = [];
        while (walker.nextNode()) {
            const condition = /^\[if\s+(.*)\]$/.exec(walker.currentNode.data);
            if (condition) {
                openings.push({ comment: walker.currentNode, condition: condition[1] });
            }
        }
        for (const { comment, condition } of openings) {
            if (conditionHolds(condition)) {
                continue;
            }
            let node = comment.nextSibling;
            while (node && !(node.nodeType === Node.COMMENT_NODE && node.data === '[endif]')) {
                const next = node.nextSibling;
                node.remove();
                node = next;
            }
            if (!node) {
                throw new LegacyError('conditional markup: [if ' + condition + '] has no [endif] beside it');
            }
        }
    }

    // ---------------------------------------------------------------------------------------
    // 9. The hand cursor
    //
    // The old engine's name for the pointing hand was "hand", which current browsers call
    // "pointer" (Chromium still reads "hand" in a page without a doctype, Firefox not at all).
    // Only a cursor set through an element's style is translated; style sheets are not.
    // ---------------------------------------------------------------------------------------

    for (let prototype = Object.getPrototypeOf(document.createElement('span').style); prototype;
        prototype = Object.getPrototypeOf(prototype)) {
        const cursor = Object.getOwnPropertyDescriptor(prototype, 'cursor');
        if (cursor && cursor.set) {
            Object.defineProperty(prototype, 'cursor', Object.assign({}, cursor, {
                set(value) {
                    cursor.set.call(this, String(value).trim().toLowerCase() === 'hand' ? 'pointer' : value);
                },
            }));
            break;
        }
    }

    // ---------------------------------------------------------------------------------------
    // 10. Documents in the page
    //
    // A page saved for today's browsers needs no server: it carries db.xml and the sort
    // stylesheets as inert data blocks: SCRIPT elements of type "text/xml" with an attribute
    // data-tabloom-document="NAME".
    // In a block, a "<" followed by a backslash stands for "<" alone; the backslash keeps the
    // text from ending the block or escaping its end tag. A document is looked up by the name
    // exactly as the page gives it to load() or in an island's src; a page that carries no
    // block of that name loads it from the server as before.
    // ---------------------------------------------------------------------------------------

    function embeddedDocumentText(name) {
        for (const block of document.querySelectorAll('script[type="text/xml"][data-tabloom-document]')) {
            if (block.getAttribute('data-tabloom-document') === name) {
                return block.text.replace(/<\\/g, '<');
            }
        }
        return null;
    }

    // ---------------------------------------------------------------------------------------
    // Start-up: names become globals as the page is read, so a script can use one as soon as
    // its element is there; islands, conditional markup and bound tables are dealt with once
    // the whole page has been read, before its load event.
    // ---------------------------------------------------------------------------------------

    new MutationObserver((mutations) => {
        for (const mutation of mutations) {
            mutation.addedNodes.forEach((node) => {
                if (node.nodeType === Node.ELEMENT_NODE) {
                    exposeNames(node);
                }
            });
        }
    }).observe(document, { childList: true, subtree: true });

    textModelObserver.observe(document, {
        childList: true, characterData: true, attributes: true, attributeOldValue: true, subtree: true,
    });

    document.addEventListener('DOMContentLoaded', () => {
        exposeNames(document.documentElement);
        applyConditionalMarkup(document);
        document.querySelectorAll('xml').forEach((island) => islandDocument(island));
        document.querySelectorAll('table[datasrc]').forEach(bindTable);
        prepareTextModel();
    }, { once: true });

    global.legacyEmulation = { version: EMULATED_IE_VERSION, LegacyError };
})(window);

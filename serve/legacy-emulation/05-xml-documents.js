    // ---------------------------------------------------------------------------------------
    // 4. XML documents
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
            return requestXmlText(String(url), asynchronous, (text) => takeOver(text === null ? null : readXmlText(text)));
        }
    }

    // ---------------------------------------------------------------------------------------
    // 5. XML data islands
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

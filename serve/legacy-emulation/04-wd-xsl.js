    // ---------------------------------------------------------------------------------------
    // 3. WD-xsl
    //
    // A stylesheet whose root is a literal result element is a template for the node it is
    // applied to. Inside it: literal elements and text are copied (white-space-only text is
    // not), xsl:for-each repeats its content for each node that select gives, in the order of
    // its order-by keys ("+ name" ascending, "- name" descending, separated by ";"), and
    // xsl:value-of writes the text of the first node its select gives. Keys are compared as
    // the engines of that line compared text, by the system's locale: here with the browser's
    // collation for the page's language (or the browser's own), case and accents after the
    // letters, hyphens and apostrophes ignored at first so that "co-op" sorts beside "coop",
    // never as numbers; equal keys keep document order.
    //
    // A stylesheet is compiled once into writers: functions that add what their part of the
    // template makes for a context node to the result, a new document built from shallow copies
    // of the literal elements, made once per stylesheet, and text nodes. A compiled stylesheet
    // serves until its document changes.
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
        const result = new ResultBuilder();
        compiledStylesheet(stylesheetRoot)(sourceNative, result);
        const produced = result.holder.firstChild;
        if (!produced || produced.nodeType !== Node.ELEMENT_NODE || result.holder.childNodes.length !== 1) {
            throw new LegacyError('WD-xsl: the stylesheet must produce exactly one root element');
        }
        return produced;
    }

    // The result of a transform as the writers build it: elements as copies of prototypes, and
    // text joined into one node where it follows text, as a parser would read it.
    class ResultBuilder {
        constructor() {
            this.document = document.implementation.createDocument(null, null, null);
            this.holder = this.document.createDocumentFragment();
            this.parent = this.holder;
        }

        start(prototype) {
            this.parent = this.parent.appendChild(this.document.importNode(prototype, false));
        }

        end() {
            this.parent = this.parent.parentNode;
        }

        text(text) {
            const last = this.parent.lastChild;
            if (text === '') {
                return;
            }
            if (last && last.nodeType === Node.TEXT_NODE) {
                last.appendData(text);
            } else {
                this.parent.appendChild(this.document.createTextNode(text));
            }
        }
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

    const ATTRIBUTE_ESCAPES = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', '\t': '&#9;', '\n': '&#10;', '\r': '&#13;' };

    function escapeAttribute(text) {
        return text.replace(/[&<>"\t\n\r]/g, (character) => ATTRIBUTE_ESCAPES[character]);
    }

    function compileChildren(templateNative, namespaces) {
        return Array.from(templateNative.childNodes, (child) => compileNode(child, namespaces)).filter(Boolean);
    }

    // namespaces: the prefixes declared in the markup around the node ('' for the default).
    function compileNode(templateNative, namespaces) {
        if (templateNative.nodeType === Node.TEXT_NODE || templateNative.nodeType === Node.CDATA_SECTION_NODE) {
            if (XML_WHITE_SPACE.test(templateNative.data)) {
                return null;
            }
            const text = templateNative.data;
            return (contextNative, result) => result.text(text);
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
        // The prototype is read from markup that declares every prefix in scope, as the result
        // would.
        const inScope = Array.from(inside, ([prefix, namespace]) => ({ prefix, namespace })).filter(({ namespace }) => namespace !== '');
        const markup = '<' + templateNative.nodeName
            + inScope.map(({ prefix, namespace }) => ' xmlns' + (prefix ? ':' + prefix : '') + '="' + escapeAttribute(namespace) + '"').join('')
            + attributes.join('') + '/>';
        const prototype = new DOMParser().parseFromString(markup, 'text/xml').documentElement;
        const children = compileChildren(templateNative, inside);
        return (contextNative, result) => {
            result.start(prototype);
            for (const child of children) {
                child(contextNative, result);
            }
            result.end();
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
                return (contextNative, result) => {
                    for (const node of sortByKeys(selectNodes(contextNative, steps), keys)) {
                        for (const child of children) {
                            child(node, result);
                        }
                    }
                };
            }
            case 'value-of': {
                const steps = select === null ? null : parsePattern(select);
                return (contextNative, result) => {
                    const found = steps ? firstSelected(contextNative, steps) : contextNative;
                    if (found) {
                        result.text(textOf(found));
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

    const IGNORED_AT_FIRST = /[-'\u2010\u2011\u2019]/g;

    function keyCollator() {
        const options = { usage: 'sort', numeric: false };
        try {
            return new Intl.Collator(document.documentElement.lang || [], options);
        } catch (malformedLanguage) {
            return new Intl.Collator([], options);
        }
    }

    // Each distinct key text gets a rank, equal ranks for texts the collation finds equal, so
    // that the records are sorted by numbers and the collation is asked once per pair of
    // distinct texts at most.
    function keyRanks(texts, compare) {
        const distinct = Array.from(new Set(texts), (text) => ({ text, first: text.replace(IGNORED_AT_FIRST, '') }));
        const order = (left, right) => compare(left.first, right.first) || compare(left.text, right.text);
        distinct.sort(order);
        const ranks = new Map();
        distinct.forEach((key, index) => {
            const rank = index > 0 && order(distinct[index - 1], key) === 0 ? ranks.get(distinct[index - 1].text) : index;
            ranks.set(key.text, rank);
        });
        return ranks;
    }

    function sortByKeys(nodes, keys) {
        if (keys.length === 0) {
            return nodes;
        }
        const compare = keyCollator().compare;
        const keyText = (node, key) => {
            const found = firstSelected(node, key.steps);
            return found ? textOf(found) : '';
        };
        const texts = keys.map((key) => nodes.map((node) => keyText(node, key)));
        const ranks = texts.map((column) => {
            const rankOf = keyRanks(column, compare);
            return column.map((text) => rankOf.get(text));
        });
        const order = nodes.map((node, index) => index);
        order.sort((left, right) => {
            for (let key = 0; key < keys.length; key++) {
                const difference = ranks[key][left] - ranks[key][right];
                if (difference !== 0) {
                    return difference * keys[key].direction;
                }
            }
            return 0;
        });
        return order.map((index) => nodes[index]);
    }

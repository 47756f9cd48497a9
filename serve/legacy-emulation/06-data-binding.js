    // ---------------------------------------------------------------------------------------
    // 6. Data binding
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

    const copyOfNode = new WeakMap();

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

    // ---------------------------------------------------------------------------------------
    // 6. Data binding
    //
    // A TABLE with DATASRC="#island" shows one copy of its TBODY's content for every record, a
    // record being a child element of the island's root, all in one TBODY: current browsers lay
    // out one long TBODY much faster than many short ones. In each copy an element with
    // DATAFLD="name" gets the text of the record's child element of that name (an empty text
    // when it has none): form fields as their value, other elements as their text. The table is
    // drawn when the page has been read and again whenever the island's document changes.
    //
    // As the old engine's data binding did, a table fills while the page goes on: the records
    // of the first screen at once, the rest in slices of a few milliseconds, so that a large
    // table shows its first rows as soon as a static one would and the page answers between
    // slices. The table's readyState is "interactive" while it fills and "complete" after, and a
    // readystatechange event announces each. A search that reaches records not yet drawn has
    // the rows drawn up to them first; a change of the island starts the filling again, in the
    // new order.
    // ---------------------------------------------------------------------------------------

    const FIRST_ROWS = 16;
    const FILL_SLICE = 8;
    const GROWTH = 8;
    const ROWS_BETWEEN_CLOCK_READINGS = 16;

    // The drawing of each bound TBODY, for the text ranges, which walk a table that is still
    // filling by its records.
    const drawingOfBody = new WeakMap();

    // Observers of the page that the drawing's own changes would mislead: flush() before the
    // drawing changes the page, discard() after it.
    const ownDrawingObservers = [];

    // Tasks that follow one another without the clamping of nested timers; the browser still
    // paints and answers input between them.
    const nextTask = (() => {
        const channel = new MessageChannel();
        const queue = [];
        channel.port1.onmessage = () => queue.shift()();
        return (work) => {
            queue.push(work);
            channel.port2.postMessage(null);
        };
    })();

    function bindTable(table) {
        const source = table.getAttribute('datasrc') || '';
        const island = source.startsWith('#') ? document.getElementById(source.slice(1)) : null;
        if (!island || !isIsland(island)) {
            throw new LegacyError('data binding: DATASRC "' + source + '" names no XML data island');
        }
        const templates = Array.from(table.tBodies, bindingTemplate);
        templates.forEach((template) => template.body.remove());
        const drawing = {
            table, templates, body: null, copies: [], attached: 0, records: [], built: 0, drawn: 0, pending: null,
            filling: false, generation: 0, touched: new Set(), rowsChanged: false, changes: null,
        };
        drawing.changes = new MutationObserver((mutations) => noteChanges(drawing, mutations));
        Object.defineProperty(table, 'readyState', {
            configurable: true,
            get: () => (drawing.filling ? 'interactive' : 'complete'),
        });
        const draw = () => startFilling(drawing, islandDocument(island).native.documentElement);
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

    const copyOfNode = new WeakMap();

    // Notes the copies the page has changed since they were drawn, or that it changed the rows
    // themselves, after which no copy can be trusted.
    function noteChanges(drawing, mutations) {
        for (const mutation of mutations) {
            if (mutation.target === drawing.body) {
                drawing.rowsChanged = true;
                continue;
            }
            let node = mutation.target;
            while (node && node.parentNode !== drawing.body) {
                node = node.parentNode;
            }
            const copy = node && copyOfNode.get(node);
            if (copy) {
                drawing.touched.add(copy);
            }
        }
    }

    // Starts drawing the records of root. The copies drawn before are filled again, which
    // spares the browser building every row anew at each sort, but for those the page has
    // changed since, which are replaced by fresh ones; the whole TBODY is new when it left the
    // table or the page changed its rows. The rows of the first screen are filled in place; the
    // others leave the table until they show their new record, so that no row shows an old one.
    function startFilling(drawing, root) {
        const { table, templates } = drawing;
        noteChanges(drawing, drawing.changes.takeRecords());
        const former = drawing.body;
        if (!former || former.parentNode !== table || drawing.rowsChanged) {
            drawing.changes.disconnect();
            drawing.body = templates.length ? templates[0].body.cloneNode(false) : document.createElement('tbody');
            drawing.copies = [];
            drawing.attached = 0;
            drawing.touched = new Set();
            drawing.rowsChanged = false;
            drawingOfBody.set(drawing.body, drawing);
            if (former && former.parentNode === table) {
                table.replaceChild(drawing.body, former);
            } else {
                table.appendChild(drawing.body);
            }
            drawing.changes.observe(drawing.body, { attributes: true, childList: true, subtree: true });
        }
        drawing.records = root ? Array.from(root.children) : [];
        drawing.generation++;
        const wasFilling = drawing.filling;
        drawing.filling = true;
        if (!wasFilling) {
            table.dispatchEvent(new Event('readystatechange'));
        }
        const firstScreen = recordsOnFirstScreen(drawing);
        detachCopiesFrom(drawing, firstScreen * templates.length);
        drawing.drawn = 0;
        drawing.built = 0;
        drawing.pending = document.createDocumentFragment();
        drawInPlace(drawing, firstScreen);
        while (drawing.filling && (drawing.drawn === 0 || !rowBelowWindow(drawing, drawing.drawn - 1))) {
            drawMore(drawing, Math.max(FIRST_ROWS, 2 * drawing.drawn), false);
        }
        if (drawing.filling) {
            const generation = drawing.generation;
            nextTask(() => fillSlice(drawing, generation));
        }
    }

    function rowBelowWindow(drawing, record) {
        const copy = drawing.copies[record * drawing.templates.length];
        const element = copy && copy.nodes.find((node) => node.nodeType === Node.ELEMENT_NODE);
        return !element || element.getBoundingClientRect().top >= global.innerHeight;
    }

    // How many of the rows in the table, from the first, reach the bottom of the window: rows
    // there from an earlier filling tell it without a new layout.
    function recordsOnFirstScreen(drawing) {
        const perRecord = drawing.templates.length;
        const inTable = Math.min(drawing.records.length, Math.floor(drawing.attached / Math.max(1, perRecord)));
        let low = 0;
        let high = inTable;
        while (low < high) {
            const middle = (low + high) >> 1;
            if (rowBelowWindow(drawing, middle)) {
                high = middle;
            } else {
                low = middle + 1;
            }
        }
        return Math.min(inTable, low + 1);
    }

    // Takes the copies from index on out of the table; they stay at hand to be filled again. The
    // copies before index move to a new TBODY, which takes the old one's place: far less work for
    // a browser than taking thousands of rows out one by one.
    function detachCopiesFrom(drawing, index) {
        if (index >= drawing.attached) {
            return;
        }
        const kept = drawing.body.cloneNode(false);
        for (const copy of drawing.copies.slice(0, index)) {
            kept.append(...copy.nodes);
        }
        drawing.changes.disconnect();
        drawing.table.replaceChild(kept, drawing.body);
        drawing.body = kept;
        drawingOfBody.set(kept, drawing);
        drawing.changes.observe(kept, { attributes: true, childList: true, subtree: true });
        drawing.attached = index;
    }

    // Fills the copies of the first records, which are in the table, with their records.
    function drawInPlace(drawing, records) {
        const { copies, templates } = drawing;
        noteChanges(drawing, drawing.changes.takeRecords());
        for (; drawing.built < records; drawing.built++) {
            templates.forEach((template, position) => {
                const index = drawing.built * templates.length + position;
                const old = copies[index];
                const copy = buildCopy(drawing, index, template);
                if (copy !== old) {
                    old.nodes[0].before(...copy.nodes);
                    old.nodes.forEach((node) => node.remove());
                }
            });
        }
        drawing.drawn = drawing.built;
        drawing.changes.takeRecords();
    }

    // The copy at index filled with its record: the copy there before, or a fresh one where
    // there was none or the page has changed it.
    function buildCopy(drawing, index, template) {
        let copy = drawing.copies[index];
        if (!copy || drawing.touched.has(copy)) {
            drawing.touched.delete(copy);
            copy = drawing.copies[index] = newCopy(template, index);
        }
        fillCopy(copy, template, fieldValues(drawing.records[Math.floor(index / drawing.templates.length)]));
        return copy;
    }

    // Fills copies out of the table for the records up to end.
    function build(drawing, end) {
        const { templates, pending } = drawing;
        const last = Math.min(end, drawing.records.length);
        for (; drawing.built < last; drawing.built++) {
            templates.forEach((template, position) => {
                pending.append(...buildCopy(drawing, drawing.built * templates.length + position, template).nodes);
            });
        }
    }

    // Puts the copies built into the table.
    function attach(drawing) {
        noteChanges(drawing, drawing.changes.takeRecords());
        drawing.body.appendChild(drawing.pending);
        drawing.drawn = drawing.built;
        drawing.attached = drawing.drawn * drawing.templates.length;
        drawing.changes.takeRecords();
        if (drawing.drawn === drawing.records.length) {
            finishFilling(drawing);
        }
    }

    function finishFilling(drawing) {
        const { copies, records, templates } = drawing;
        for (const surplus of copies.splice(records.length * templates.length)) {
            surplus.nodes.forEach((node) => node.remove());
        }
        drawing.changes.takeRecords();
        drawing.attached = copies.length;
        drawing.records = [];
        drawing.filling = false;
        drawing.table.dispatchEvent(new Event('readystatechange'));
    }

    // A slice of the filling. The rows built go into the table only once they are as many as
    // those in it, since every change of a table has the browser lay it out whole: so a table of
    // n rows is laid out a few times, with about 2n rows in all, however long it takes to fill.
    function fillSlice(drawing, generation) {
        if (drawing.generation !== generation || !drawing.filling) {
            return;
        }
        const sliceEnd = performance.now() + FILL_SLICE;
        while (drawing.built < drawing.records.length && performance.now() < sliceEnd) {
            build(drawing, drawing.built + ROWS_BETWEEN_CLOCK_READINGS);
        }
        if (drawing.built === drawing.records.length || drawing.built >= GROWTH * drawing.drawn) {
            drawMore(drawing, drawing.built);
        }
        if (drawing.filling) {
            nextTask(() => fillSlice(drawing, generation));
        }
    }

    // Draws the records up to end into the table, telling the observers that the changes are the
    // drawing's own unless told otherwise.
    function drawMore(drawing, end, own = true) {
        if (!drawing.filling) {
            return;
        }
        if (own) {
            ownDrawingObservers.forEach((observer) => observer.flush());
        }
        build(drawing, end);
        attach(drawing);
        if (own) {
            ownDrawingObservers.forEach((observer) => observer.discard());
        }
    }

    // A copy keeps its index among the table's copies for as long as it is drawn.
    function newCopy(template, index) {
        const content = template.content.cloneNode(true);
        const targets = template.bound.map(({ path }) => path.reduce((node, position) => node.childNodes[position], content));
        const copy = { content, nodes: Array.from(content.childNodes), targets, index };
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

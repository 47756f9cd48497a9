    // ---------------------------------------------------------------------------------------
    // 1. XML text
    //
    // Reading a document as MSXML does, from the server or from a data block that the page carries,
    // and the questions about native nodes that the later sections ask.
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

    // MSXML drops text of white space alone when it loads a document (preserveWhiteSpace false):
    // white space as XML has it, so a no-break space stays.
    const XML_WHITE_SPACE = /^[ \t\r\n]*$/;

    function dropWhiteSpaceText(nativeDocument) {
        const walker = nativeDocument.createTreeWalker(nativeDocument, NodeFilter.SHOW_TEXT);
        const blanks = [];
        while (walker.nextNode()) {
            if (XML_WHITE_SPACE.test(walker.currentNode.data)) {
                blanks.push(walker.currentNode);
            }
        }
        blanks.forEach((blank) => blank.remove());
    }

    const UTF8_LABELS = new Set(['utf-8', 'utf8', 'unicode-1-1-utf-8']);
    const UTF16_LABELS = new Set(['utf-16', 'utf-16le', 'utf-16be']);
    const DECLARED_ENCODING = /^<\?xml\s[^>]*?\bencoding\s*=\s*(["'])([A-Za-z][\w.:-]*)\1/;

    // The encoding in which a text read as UTF-8 must be read again, or null. A byte-order mark
    // has already decided; else the declaration names it, and text in UTF-16 without a mark
    // shows by the zero bytes around its first "<?".
    function encodingToReadAgainIn(text) {
        if (text.startsWith('<\0?\0')) {
            return 'utf-16le';
        }
        if (text.startsWith('\0<\0?')) {
            return 'utf-16be';
        }
        const declared = DECLARED_ENCODING.exec(text);
        const label = declared ? declared[2].toLowerCase() : 'utf-8';
        return UTF8_LABELS.has(label) || UTF16_LABELS.has(label) ? null : label;
    }

    // Fetches the text of an XML resource, decoded as an XML parser decodes it (by its byte-order
    // mark, else by the encoding its declaration names, else as UTF-8), and gives it to done, or
    // null when it cannot be had. It is asked for as plain text in UTF-8, and once more in
    // another encoding when the text names one: asked for as XML, Firefox also builds a
    // document of it that nobody uses, which takes longer than the rest of the load. Returns
    // what done returns, or true at once when asynchronous.
    function requestXmlText(url, asynchronous, done) {
        const ask = (encoding) => {
            const request = new XMLHttpRequest();
            request.open('GET', url, asynchronous);
            request.overrideMimeType('text/plain; charset=' + encoding);
            const answer = () => {
                const succeeded = request.status === 200 || (request.status === 0 && request.responseText !== '');
                const text = succeeded ? request.responseText : null;
                const again = text !== null && encoding === 'utf-8' ? encodingToReadAgainIn(text) : null;
                return again ? ask(again) : done(text);
            };
            if (asynchronous) {
                request.onloadend = answer;
                request.send();
                return true;
            }
            try {
                request.send();
            } catch (networkError) {
                return done(null);
            }
            return answer();
        };
        return ask('utf-8');
    }

    const XML_DECLARATION = /^<\?xml[^>]*\?>/;

    // White space between two tags is dropped before the text is parsed, which spares the
    // parser building those nodes and the emulation removing them, when the text holds no
    // comment, CDATA section or processing instruction, whose content it could be part of.
    // After that only a character reference can still make a text of white space alone.
    // Returns the document as MSXML would load it, or null when it is empty or not well-formed.
    function readXmlText(text) {
        const declaration = XML_DECLARATION.exec(text);
        const otherMarkup = /<[!?]/g;
        otherMarkup.lastIndex = declaration ? declaration[0].length : 0;
        const compacted = !otherMarkup.test(text);
        const compact = compacted ? text.replace(/>[ \t\r\n]+</g, '><') : text;
        const parsed = new DOMParser().parseFromString(compact, 'text/xml');
        if (!parsed || !parsed.documentElement || parsed.getElementsByTagName('parsererror').length) {
            return null;
        }
        if (!compacted || compact.includes('&#')) {
            dropWhiteSpaceText(parsed);
        }
        return parsed;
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

    function ownerDocumentOf(native) {
        return native.nodeType === Node.DOCUMENT_NODE ? native : native.ownerDocument;
    }

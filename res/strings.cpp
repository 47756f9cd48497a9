// The program's string table, keyed by the names in resource.h. Texts are UTF-8; ids 104 and
// 121 are deliberately absent.
#include "strings.h"

#include "resource.h"

#include <algorithm>

namespace {

// Pairs one id with its text. Both members are literal types, so the whole table can be built at
// compile time and needs no start-up work or allocation.
struct StringEntry
{
    // Takes its value from the IDS_ names in resource.h. The table does not follow their numeric
    // order, so lookup cannot use a binary search.
    unsigned id;
    // Views a string literal, whose storage lasts for the whole program, so a view handed out
    // never dangles. Every placeholder in these texts is written %s, even where a count, port,
    // byte, code point, line or column goes, so each argument is supplied as text.
    std::string_view text;
};

// Some entries are fragments that read correctly only when joined in order. IDS_STYLE_BODY ends
// with the selector TH, whose rule body opens IDS_STYLE_HEAD. IDS_PAGE_HEAD opens the LABEL that
// IDS_PAGE_LABEL closes. IDS_PAGE_WORKING_COPY ends with the keyword function, and IDS_PAGE_SORT
// begins with its name. IDS_SEARCH_START ends in "a = ", which IDS_SEARCH_END completes.
// IDS_SORT_BUTTON2 opens a TH that IDS_SORT_BUTTON3 fills. IDS_ROW_START opens the cell that
// IDS_ROW_END fills. IDS_CELL_HANDLERS fits the " %s" attribute slot in each SPAN of both row
// texts.
constexpr StringEntry kStringTable[] = {
    {IDS_ABOUTBOX, "&About Tabloom..."},
    {IDS_FILL_IN_DATA, "Please fill in the data."},
    {IDS_TWO_CATEGORIES, "You need at least two categories."},
    {IDS_DOCUMENT, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<db>\n%s\n</db>"},
    {IDS_PAGE_HEAD,
     "<HTML>\n<HEAD>\n<LINK REL=\"stylesheet\" TYPE=\"text/css\" HREF=\"db.css\" />\n"
     "<SCRIPT language=\"JavaScript\" src='findT.js'></SCRIPT>\n</HEAD>\n"
     "<BODY onload=\"textbox.focus();\">\n<![if IE 4]>\nYour web browser is Internet Explorer 4. Please update!\n"
     "<![endif]>\n\n\n<center>\n\n<!-- Search Box is here -->\n<DIV align=\"center\">\n"
     "<LABEL FOR=\"oCtrlID\" ACCESSKEY=\"S\" CLASS=\"NOTE\" id=en>\n"},
    {IDS_RECORD, "\n<dbparent>\n%s\n</dbparent>\n"},
    {IDS_FIELD1, "<fld1>%s</fld1>\n"},
    {IDS_FIELD2, "<fld2>%s</fld2>\n"},
    {IDS_FIELD3, "<fld3>%s</fld3>\n"},
    {IDS_FIELD4, "<fld4>%s</fld4>"},
    {IDS_SORT_STYLESHEET,
     "<db>\n<xsl:for-each order-by=\"+ fld%s\" select=\"dbparent\" xmlns:xsl=\"http://www.w3.org/TR/WD-xsl\">\n"
     "<dbparent>\n<fld1><xsl:value-of select=\"fld1\"/></fld1>\n<fld2><xsl:value-of select=\"fld2\"/></fld2>\n"
     "<fld3><xsl:value-of select=\"fld3\"/></fld3>\n<fld4><xsl:value-of select=\"fld4\"/></fld4>\n"
     "</dbparent>\n</xsl:for-each>\n</db>"},
    {IDS_STYLE_BODY,
     "BODY\n{\nborder: 0.05cm dotted lightsteelblue;\nfont: 14px MS Sans Serif;\n"
     "}\nTABLE\n{\nborder: 0.06cm dotted mistyrose;\n\tfont: 600 8px MS Sans Serif;\n"
     "margin-top:0.2cm;\n}\nTD\n {\nbackground-color:floralwhite;\n"
     "border: 0.08cm double gainsboro;\ncolor:seagreen;\n}\nTH\n"},
    {IDS_STYLE_HEAD,
     "{\nbackground-color:seagreen;\nborder: 0.2cm dashed gainsboro;\n"
     "color:snow;\n}\nINPUT\n{\nborder: 0.01cm dashed khaki;\nfont: 600 8px MS Sans Serif;\n"
     "color:dimgray;\ncursor:hand;\n}\n#td0{color:darkorange;}\n#td1{color:darkblue;border: 0.03cm dashed khaki;background-color:lightyellow;}\n"
     "#td2{color:darkred;}\n#td3{color:gray;border: 0.03cm dashed khaki;background-color:lightyellow;}\n"},
    {IDS_STYLE_IDS, "#table1{width:700;}\n#inp{color:white;background-color:seagreen;border:0;}\n#en{color:gray;}\n"},
    {IDS_PAGE_LABEL,
     "Place the word you want to search then click on Search to jump.<BR>\n"
     "(Press Alt+<SPAN style=\"font-weight:bold;text-decoration:underline;\">S</SPAN> to set focus to the text box below.)\n"
     "</LABEL>\n"},
    {IDS_PAGE_SEARCH_BOX,
     "<BR>\n<SPAN style=\"color:black;font-weight:bold;text-decoration:underline;\">S</SPAN>\n"
     "earch <INPUT TYPE=TEXT NAME=\"textbox\" TABINDEX=0 ID=\"oCtrlID\" onkeypress=\"okd();\" onfocus=\"mycnt=NULL;\"  style=\"cursor:default;\">\n"
     "<INPUT TYPE=submit ID=btnSearch VALUE=\"Search\" onclick=\"exSearch();\" TABINDEX=1>\n"
     "</DIV>\n<!-- Search Box is Over -->\n\n"},
    {IDS_PAGE_ISLANDS,
     "<XML id=xmldso></XML>\n<XML id=by1 src=\"by1.xsl\"></XML>\n<XML id=by2 src=\"by2.xsl\"></XML>\n"
     "<XML id=by3 src=\"by3.xsl\"></XML>\n<XML id=by4 src=\"by4.xsl\"></XML>\n"
     "\n<SCRIPT>\nxmldso.async = false;\nxmldso.load(\"db.xml\");\n"},
    {IDS_PAGE_WORKING_COPY, "var xmldoc = xmldso.cloneNode(true);\n\nfunction "},
    {IDS_PAGE_SORT,
     "sort(xsldoc){\n\nxmldoc.documentElement.transformNodeToObject(xsldoc.documentElement,xmldso.XMLDocument);\n"
     "syncChanges();\n}\n\n"},
    {IDS_PAGE_SYNC_START,
     "function syncChanges(){\nfor (var i=0;i<xmldso.documentElement.childNodes.length;i++)\n"
     "{\nvar currentNode = "},
    {IDS_PAGE_SYNC_MIDDLE,
     "xmldso.documentElement.childNodes(i).cloneNode(true);\nvar query = \"dbparent[. = '\" + currentNode.childNodes.item(0).text + \"']\";\n"},
    {IDS_PAGE_SYNC_END,
     "var origNode = xmldoc.documentElement.selectSingleNode(query);\n"
     "if (currentNode != origNode)\n{\nxmldoc.documentElement.replaceChild(currentNode,origNode);\n"
     "}\n}\n}\n</SCRIPT>\n"},
    {IDS_SORT_BUTTON1,
     "<P>\n<span id=en>(Click on the <U>header name</U> to sort.)</span>\n"
     "<TABLE DATASRC='#xmldso' CELLPADDING=3 id=table1>\n<THEAD>\n<TH><INPUT TYPE=BUTTON VALUE=\"%s\" onclick=\"sort(by1.XMLDocument);\" id=inp></TH>\n"},
    {IDS_SORT_BUTTON2, "<TH><INPUT TYPE=BUTTON VALUE=\"%s\" onclick=\"sort(by2.XMLDocument);\" id=inp></TH>\n<TH>"},
    {IDS_ROW_START,
     "<TR>\n<TD id=td3><SPAN DATAFLD=\"fld1\" %s></SPAN></TD>\n<TD id=td0><SPAN DATAFLD=\"fld2\" %s></SPAN></TD>\n"
     "<TD id=td1>"},
    {IDS_ROW_END,
     "<SPAN DATAFLD=\"fld3\" %s></SPAN></TD>\n<TD id=td0><SPAN DATAFLD=\"fld4\" %s></SPAN></TD>\n"
     "</TR>\n</TABLE>\n\n</center>\n<P><BR>\n\n</BODY>\n</HTML>"},
    {IDS_SEARCH_START,
     "var mycnt;\nvar mi;\nvar oRange;\nfunction exSearch()\n{\noRange = document.body.createTextRange();\n"
     "\nif (mycnt == null)\n{\na = oRange.findText(textbox.value,0,0);\n"
     "}\nelse\n{\noRange.moveToBookmark(mycnt);\noRange.collapse(false);\n"
     "a = "},
    {IDS_SEARCH_END,
     "oRange.findText(textbox.value);\n}\nif (a == false)\n{\noRange.collapse(false);\n"
     "alert(\"No (more) matches!\");\ndocument.selection.empty();\n"
     "mycnt = null;\nmi = 0;\n}\nelse\n{\noRange.select();\nmycnt = oRange.getBookmark();\n"
     "mi = mi +1;\n}\n}\n"},
    {IDS_SORT_BUTTON3, "<INPUT TYPE=BUTTON VALUE=\"%s\" onclick=\"sort(by3.XMLDocument);\" id=inp></TH>\n<TH>"},
    {IDS_SORT_BUTTON4, "<INPUT TYPE=BUTTON VALUE=\"%s\" onclick=\"sort(by4.XMLDocument);\" id=inp></TH>\n</THEAD>\n"},
    {IDS_CELL_HANDLERS, "onmouseover=\"fom(this);\" onclick=\"jumplink(this.innerText);\""},
    {IDS_LINK_START,
     "<SCRIPT>\nvar adornot;\nfunction jumplink(jAd)\n{\nif (adornot == 'Yes')\n"
     "{\ndocument.location.href=jAd;\n"},
    {IDS_LINK_MIDDLE,
     "adornot = 'No';\n}\n}\nfunction fom(om)\n{\nvar tmp, tmp2;\ntmp = om.innerText;\n"
     "tmp2 = tmp.substring(0,3);"},
    {IDS_LINK_END,
     "\nif (tmp2 == 'htt' || tmp2 == 'ftp')\n{\nom.style.cursor='hand';\n"
     "adornot = 'Yes';\n}\nelse\n{\nadornot = 'No';\n}\nreturn 0;\n"
     "}\n</SCRIPT>\n"},
    {IDS_OUT_OF_MEMORY, "Out of memory."},
    {IDS_NOT_WRITTEN, "These files were not written:"},
    {IDS_NOT_WRITTEN_FILE, "%s: %s"},
    {IDS_VIEW_IN_BROWSER, "&View in Browser"},
    {IDS_PRESS_FINISH_FIRST, "There is no page to view yet. Press Finish first, then choose View in Browser again."},
    {IDS_OPEN_BY_HAND, "The browser could not be started. Open this address in a browser:\n%s"},
    {IDS_NOT_SERVED, "The page could not be shown: %s"},
    {IDS_CLI_DESCRIPTION, "Turns a hand-typed table into a web page that can be sorted and searched. "
          "Without options it opens the window in which you type the table, and Finish writes the page into "
          "the current folder. With FOLDER, Finish writes into FOLDER, and a table published there before opens "
          "again to be changed. With --choose-folder (as the application menu starts it), a folder chooser asks "
          "for that folder first."},
    {IDS_CLI_VIEW, "Show the page published in FOLDER (the current folder if none is named) in the default browser. "
          "Tabloom serves it to this computer only, until Ctrl+C."},
    {IDS_CLI_NO_BROWSER, "With --view: print the page's address and open no browser. Needs no display."},
    {IDS_CLI_PORT, "With --view: serve on port N (1 to 65535) instead of one the system chooses."},
    {IDS_CLI_FOLDER, "The folder Finish writes to, whose published table opens again; with --view, the folder to show; "
          "with --export-page, the folder whose page is saved; with --publish, the folder the table is published into; with "
          "--export-csv, the folder whose records are saved."},
    {IDS_CLI_NO_FOLDER, "There is no folder %s."},
    {IDS_CLI_NOT_A_FOLDER, "%s is not a folder."},
    {IDS_CLI_NO_PAGE, "There is no page in %s yet (no db.htm). Start Tabloom in that folder, type your records and press Finish first."},
    {IDS_CLI_BAD_PORT, "--port needs a number from 1 to 65535, not \"%s\"."},
    {IDS_CLI_NOT_SERVED, "The page cannot be served on port %s: %s"},
    {IDS_CLI_BROWSER_FAILED, "The browser could not be started. Open the address above in a browser."},
    {IDS_CLI_NO_DISPLAY, "There is no display to open a browser on. Open the address above in a browser."},
    {IDS_CLI_VIEW_ONLY, "%s goes with --view."},
    {IDS_CLI_ONE_FOLDER, "Only one FOLDER can be named."},
    {IDS_CLI_TRY_HELP, "Try \"tabloom --help\"."},
    {IDS_CLI_HELP, "Show this help."},
    // Saving the page for today's browsers.
    {IDS_SAVE_PAGE, "&Save Page for Today's Browsers..."},
    {IDS_SAVE_PRESS_FINISH_FIRST, "There is no page to save yet. Press Finish first, then choose Save Page for Today's Browsers again."},
    {IDS_SAVE_PAGE_CAPTION, "Save Page for Today's Browsers"},
    {IDS_SAVE_PAGE_FILTER, "Web pages (*.htm *.html)"},
    {IDS_EXPORT_CANNOT_READ, "%s cannot be read: %s"},
    {IDS_EXPORT_NOT_SAVED, "The page could not be saved as %s: %s"},
    {IDS_EXPORT_NOT_TABLOOMS_PAGE, "db.htm is not the page Tabloom writes. Press Finish in Tabloom to write it again."},
    {IDS_EXPORT_END_TAG, "%s holds an end tag of the element it would go into, so it cannot be put into the page."},
    {IDS_CLI_EXPORT_PAGE, "Save the page published in FOLDER (the current folder if none is named) as FILE: one file that "
          "shows the table in today's browsers, opened from disk or from any web host."},
    {IDS_SAVE_PAGE_NAME, "db-today.htm"},
    {IDS_CLI_NOT_WITH_EXPORT, "%s does not go with --export-page."},
    {IDS_CLI_EXPORT_NEEDS_FILE, "--export-page needs the name of the file to save the page as."},
    {IDS_CLI_CHOOSE_FOLDER, "First choose the folder in a folder chooser, which opens in your Documents folder (your home folder "
          "if there is none), then go on as with FOLDER. Cancel ends Tabloom without writing anything."},
    {IDS_CLI_FOLDER_OR_CHOOSE, "Name a FOLDER or --choose-folder, not both."},
    {IDS_CLI_NOT_WITH_VIEW, "%s does not go with --view."},
    {IDS_CHOOSE_FOLDER, "Choose the Folder for Your Table"},
    // Nothing a person typed is lost: undo, the close question, the files' owner, another folder.
    {IDS_UNDO_MENU, "&Undo %s"},
    {IDS_REDO_MENU, "&Redo %s"},
    {IDS_UNDO_NOTHING, "&Undo"},
    {IDS_REDO_NOTHING, "&Redo"},
    {IDS_ACTION_ADD, "Add"},
    {IDS_ACTION_DELETE, "Delete"},
    {IDS_ACTION_CLEAR_ALL, "Clear All"},
    {IDS_ACTION_CHANGE_CATEGORY, "Change Category"},
    {IDS_UNPUBLISHED_HEAD, "Not published yet:"},
    {IDS_UNPUBLISHED_NEW_RECORD, "1 new or changed record"},
    {IDS_UNPUBLISHED_NEW_RECORDS, "%s new or changed records"},
    {IDS_UNPUBLISHED_DELETED_RECORD, "1 record deleted from the list"},
    {IDS_UNPUBLISHED_DELETED_RECORDS, "%s records deleted from the list"},
    {IDS_UNPUBLISHED_ORDER, "the new order of the records"},
    {IDS_UNPUBLISHED_CATEGORIES, "the changed category names"},
    {IDS_CLOSE_QUESTION, "Publish before closing?"},
    {IDS_CLOSE_PUBLISH, "&Publish and Close"},
    {IDS_CLOSE_DISCARD, "Close &Without Publishing"},
    {IDS_CANCEL, "Cancel"},
    {IDS_OWNER_CHANGED, "The table in %s was changed by another window or program after this window last read or wrote it. Finish would overwrite those changes with the records of this window."},
    {IDS_OWNER_NOT_READ, "%s already holds a table that this window did not open. Finish would overwrite it with the records of this window."},
    {IDS_OVERWRITE, "&Overwrite"},
    {IDS_VIEW_UNPUBLISHED, "The list has changes that are not published yet; the browser shows the page of the last Finish."},
    {IDS_FINISH_AND_VIEW, "&Finish and View"},
    {IDS_VIEW_LAST, "&View the Last Published Page"},
    {IDS_SAVE_PAGE_OWN_FILE, "%s is one of the table's own files, which Finish writes. Choose another name for the saved page."},
    {IDS_FINISH_ELSEWHERE, "Finish in Another &Folder..."},
    {IDS_FINISH_ELSEWHERE_CAPTION, "Choose the Folder to Finish In"},
    {IDS_WINDOW_TITLE, "%s \u2014 %s"},
    {IDS_FOLDER_HOLDS_OTHER_FILES, "%s holds other files. Write the table's eight files beside them?"},
    {IDS_WRITE_HERE, "&Write Here"},
    {IDS_CHOOSE_ANOTHER, "Choose &Another Folder"},
    {IDS_FOLDER_NOT_MADE, "The folder %s could not be made: %s"},
    {IDS_CLI_NO_DISPLAY_FOR_WINDOW, "The window cannot open: %s. (tabloom --view --no-browser and --export-page need no display.)"},
    {IDS_NO_DISPLAY_SET, "there is no display; neither DISPLAY (X11) nor WAYLAND_DISPLAY (Wayland) is set"},
    {IDS_NO_DISPLAY_REACHED, "the X11 display \"%s\" cannot be reached"},
    {IDS_READING_RECORDS, "Reading the records of %s..."},
    {IDS_READING_RECORDS_TITLE, "Opening the Table"},
    {IDS_READ_FAILURE, "Tabloom cannot read %s: %s."},
    {IDS_READ_FAILURE_AT, "Tabloom cannot read %s at line %s, column %s: %s."},
    {IDS_REASON_FOLDER, "it is a folder, not a file"},
    {IDS_REASON_SYMBOLIC_LINK, "it is a symbolic link, which Tabloom does not follow"},
    {IDS_REASON_NAMED_PIPE, "it is a named pipe, not a file"},
    {IDS_REASON_DEVICE, "it is a device, not a file"},
    {IDS_REASON_SOCKET, "it is a socket, not a file"},
    {IDS_REASON_NOT_A_FILE, "it is not a file"},
    {IDS_REASON_NOT_UTF8, "byte 0x%s is not UTF-8"},
    {IDS_REASON_NUL, "NUL byte"},
    {IDS_REASON_EMPTY, "the file is empty"},
    {IDS_REASON_ROOT_ELEMENT, "the root element is %s, where Tabloom writes <db>"},
    {IDS_REASON_NOT_A_RECORD, "%s is not an element Tabloom writes in <db>, which holds <dbparent> records only"},
    {IDS_REASON_MORE_AFTER_END, "there is more after </db>"},
    {IDS_REASON_RECORD_ENDS_EARLY, "the record ends before %s; Tabloom writes <fld1> to <fld4> in every record"},
    {IDS_REASON_WRONG_FIELD, "%s stands where Tabloom writes %s"},
    {IDS_REASON_AFTER_LAST_FIELD, "%s follows <fld4>, where Tabloom ends the record"},
    {IDS_REASON_ELEMENT_IN_FIELD, "%s stands inside a field, where Tabloom writes text only"},
    {IDS_REASON_TEXT_BETWEEN, "there is text between the elements, where Tabloom writes none"},
    {IDS_REASON_COMMENT, "there is a comment, which Tabloom does not write"},
    {IDS_REASON_DOCUMENT_TYPE, "there is a document type declaration, which Tabloom does not write"},
    {IDS_REASON_PROCESSING_INSTRUCTION, "there is a processing instruction, which Tabloom does not write"},
    {IDS_REASON_ENTITY, "the entity &%s; is not one Tabloom writes"},
    {IDS_REASON_CUT_SHORT, "the file ends before its records do; it may have been cut short"},
    {IDS_REASON_NOT_WELL_FORMED, "it is not well-formed XML (%s)"},
    {IDS_REASON_ATTRIBUTES, "%s has attributes, which Tabloom does not write"},
    {IDS_REASON_ENCODING, "the file declares the encoding %s, where Tabloom writes UTF-8"},
    {IDS_REASON_PAGE_CHANGED, "the page differs here from the one Tabloom writes; it was changed after publishing, "
                              "and publishing again would overwrite the change"},
    // Tables: reading CSV and tab-separated text, and the command line's --publish and --export-csv.
    {IDS_CLI_PUBLISH, "Publish the table in FILE, a CSV or tab-separated file whose first row gives the category names "
          "(names 1 and 2 are needed; at most 4 columns), as the eight files in FOLDER (the current folder if none is "
          "named). Needs no display; says nothing when it succeeds."},
    {IDS_CLI_EXPORT_CSV, "Save the records of the table published in FOLDER (the current folder if none is named) as "
          "FILE, CSV as spreadsheets read it: the category names first, UTF-8 with a byte-order mark, commas, CR LF. "
          "Needs no display."},
    {IDS_CLI_COLUMNS, "With --publish: the columns of FILE that become categories 1 to 4, in that order, for example 3,1,2."},
    {IDS_CLI_DELIMITER, "With --publish: what separates the cells of FILE: comma, semicolon or tab. Guessed from its first "
          "lines when not given."},
    {IDS_CLI_ENCODING, "With --publish: the encoding of FILE: UTF-8, Windows-1252, ISO-8859-15 or UTF-16. When not given, a "
          "byte-order mark decides; otherwise a file that is valid UTF-8 is UTF-8, and any other Windows-1252."},
    {IDS_CLI_BAD_COLUMNS, "--columns needs two to four column numbers from 1 up, separated by commas (such as 3,1,2), not \"%s\"."},
    {IDS_CLI_BAD_DELIMITER, "--delimiter needs comma, semicolon or tab, not \"%s\"."},
    {IDS_CLI_BAD_ENCODING, "--encoding needs UTF-8, Windows-1252, ISO-8859-15 or UTF-16, not \"%s\"."},
    {IDS_CLI_PUBLISH_ONLY, "%s goes with --publish."},
    {IDS_CLI_NOT_WITH, "%s does not go with %s."},
    {IDS_CLI_PUBLISH_NEEDS_FILE, "--publish needs the name of the table file to publish."},
    {IDS_CLI_EXPORT_CSV_NEEDS_FILE, "--export-csv needs the name of the file to save the records as."},
    {IDS_TABLE_CANNOT_READ, "Tabloom cannot read %s: %s."},
    {IDS_TABLE_CANNOT_READ_AT, "Tabloom cannot read %s at line %s, column %s: %s."},
    {IDS_TABLE_QUOTE_NOT_CLOSED, "the quote that opens this cell is never closed"},
    {IDS_TABLE_NUL, "a NUL byte stands here, so this is a binary file, not a table"},
    {IDS_TABLE_CONTROL, "the control character U+%s stands here, which no table text holds; this looks like a binary file"},
    {IDS_TABLE_NOT_ENCODING, "this is not %s text; choose another encoding"},
    {IDS_TABLE_COLUMN_LEFT_OUT, "column %s is not imported"},
    {IDS_TABLE_COLUMNS_LEFT_OUT, "columns %s are not imported"},
    {IDS_TABLE_COLUMN_RUN, "%s to %s"},
    {IDS_TABLE_LIST_NEXT, ", "},
    {IDS_TABLE_LIST_LAST, " and "},
    {IDS_TABLE_TOO_MANY_COLUMNS, "%s has %s columns, and a table has at most 4: choose them with --columns, for example --columns 1,2,3,4."},
    {IDS_TABLE_NO_SUCH_COLUMN, "%s has %s columns; --columns names column %s."},
    {IDS_TABLE_NO_SUCH_COLUMN_OF_ONE, "%s has 1 column; --columns names column %s."},
    {IDS_TABLE_NAME_MISSING, "Tabloom cannot read %s at line 1: the first row gives the category names, and name %s "
          "(column %s of the file) is empty; names 1 and 2 are needed."},
    {IDS_TABLE_NO_ROWS, "Tabloom cannot read %s: it holds no rows; its first row must give the category names."},
    {IDS_CLI_NO_TABLE, "There is no table in %s yet (no db.xml). Start Tabloom in that folder, type your records and press Finish first."},
    {IDS_CSV_NOT_SAVED, "The records could not be saved as %s: %s"},
    {IDS_ACTION_EDIT, "Edit"},
    {IDS_ACTION_PASTE, "Paste"},
    {IDS_ACTION_IMPORT, "Import"},
    {IDS_PASTE_QUESTION, "The clipboard holds several lines or cells separated by tabs, as a spreadsheet copies rows. "
                         "Add them to the list as records, or paste the text into the field as it is?"},
    {IDS_PASTE_AS_RECORDS, "Add as &Records"},
    {IDS_PASTE_INTO_FIELD, "Paste into the &Field"},
    {IDS_CLIPBOARD_CANNOT_READ, "Tabloom cannot read the clipboard's text as rows: %s."},
    {IDS_CLIPBOARD_CANNOT_READ_AT, "Tabloom cannot read the clipboard's text as rows at line %s, column %s: %s."},
    {IDS_IMPORT_RECORDS, "&Import Records..."},
    {IDS_IMPORT_CAPTION, "Import Records"},
    {IDS_IMPORT_FILTER, "Tables (*.csv *.tsv *.tab *.txt);;CSV files (*.csv);;Tab-separated files (*.tsv *.tab);;Text files (*.txt);;All files (*)"},
    {IDS_EXPORT_CSV, "&Export Records as CSV..."},
    {IDS_EXPORT_CSV_CAPTION, "Export Records as CSV"},
    {IDS_EXPORT_CSV_FILTER, "CSV files (*.csv)"},
    {IDS_EXPORT_CSV_NAME, "records.csv"},
    {IDS_PREVIEW_CAPTION, "Import Records from %s"},
    {IDS_PREVIEW_ENCODING, "&Encoding:"},
    {IDS_PREVIEW_DELIMITER, "&Delimiter:"},
    {IDS_PREVIEW_COMMA, "Comma"},
    {IDS_PREVIEW_SEMICOLON, "Semicolon"},
    {IDS_PREVIEW_TAB, "Tab"},
    {IDS_PREVIEW_FIRST_ROW_NAMES, "First row holds column &names"},
    {IDS_PREVIEW_NAMES_AS_CATEGORIES, "Make them the &category names"},
    {IDS_PREVIEW_FIELD, "Field &%s (%s):"},
    {IDS_PREVIEW_NO_COLUMN, "(none)"},
    {IDS_PREVIEW_COLUMN, "Column %s"},
    {IDS_PREVIEW_COLUMN_NAMED, "Column %s: %s"},
    {IDS_PREVIEW_ROWS, "%s records will be added after the list's last row. The first of them:"},
    {IDS_PREVIEW_TABLE, "The first records as they will be added"},
    {IDS_PREVIEW_IMPORT, "&Import"},
    {IDS_PREVIEW_ALL_COLUMNS, "Every column of the file is imported."},
    {IDS_IMPORT_PROGRESS, "Reading %s..."},
    {IDS_PREVIEW_PROBLEM, "%s Choose another encoding or delimiter, or Cancel."},
    {IDS_PASTE_COLUMN_LEFT_OUT, "column %s is not pasted"},
    {IDS_PASTE_COLUMNS_LEFT_OUT, "columns %s are not pasted"},
    {IDS_PASTE_TOO_MANY_COLUMNS, "The rows on the clipboard have %s columns, and a record holds four: %s. Paste the first four columns?"},
    {IDS_PASTE_FIRST_FOUR, "Paste the &First Four Columns"},
};

} // namespace

namespace res {

// IDS_FIELD1 to IDS_FIELD4 are shaped to fill the %s of IDS_RECORD, and records fill the %s of
// IDS_DOCUMENT. This gives the <db>, <dbparent>, <fld1> to <fld4> nesting that the IDS_REASON
// texts check for. The %s of IDS_SORT_STYLESHEET follows "fld", so it takes a field number;
// order-by "+ fld3" sorts on the third field.
std::string_view LoadResourceString(unsigned id)
{
    // Scans the table linearly with find_if and stops at the first match. If two entries ever
    // shared an id, the later one could never be returned.
    const auto* entry = std::find_if(std::begin(kStringTable), std::end(kStringTable),
                                     [id](const StringEntry& candidate) { return candidate.id == id; });
    // An id with no entry yields a default-constructed view, whose size is zero and whose data()
    // is null. A found text views a whole literal, so a NUL follows its last character.
    return entry == std::end(kStringTable) ? std::string_view() : entry->text;
}

} // namespace res

"""What the interoperation tests ask of Python: writing and reading CSV with its csv module, and
writing a flat OpenDocument spreadsheet for LibreOffice Calc to convert.

    interop.py write DIALECT ENCODING FILE    rows as JSON on standard input, written by csv.writer
    interop.py read DIALECT ENCODING FILE     rows read by csv.reader, as JSON on standard output
    interop.py spreadsheet FILE               rows as JSON on standard input, as text cells of a .fods
"""
import csv
import json
import sys
from xml.sax.saxutils import escape

SPREADSHEET = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:body><office:spreadsheet><table:table table:name="Records">
{rows}
</table:table></office:spreadsheet></office:body></office:document>
"""


def cell(text):
    if text == "":
        return "<table:table-cell/>"
    # A line break in a cell is a new paragraph; spaces are kept as they stand with text:s.
    paragraphs = "".join(
        "<text:p>" + escape(line).replace(" ", '<text:s text:c="1"/>') + "</text:p>"
        for line in text.split("\n"))
    return '<table:table-cell office:value-type="string">' + paragraphs + "</table:table-cell>"


def main():
    command = sys.argv[1]
    if command == "write":
        dialect, encoding, path = sys.argv[2:5]
        with open(path, "w", encoding=encoding, newline="") as file:
            csv.writer(file, dialect=dialect).writerows(json.load(sys.stdin))
    elif command == "read":
        dialect, encoding, path = sys.argv[2:5]
        with open(path, encoding=encoding, newline="") as file:
            json.dump(list(csv.reader(file, dialect=dialect)), sys.stdout)
    elif command == "spreadsheet":
        rows = "\n".join("<table:table-row>" + "".join(cell(text) for text in row) + "</table:table-row>"
                         for row in json.load(sys.stdin))
        with open(sys.argv[2], "w", encoding="utf-8") as file:
            file.write(SPREADSHEET.format(rows=rows))


main()

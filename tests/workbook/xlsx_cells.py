"""Prints what a spreadsheet program finds in a workbook, as JSON on standard output.

Usage: xlsx_cells.py [WORKBOOK]    (standard input without one)

For every sheet its name; for the first sheet the frozen cell, the column widths, the heights
of the rows given one, how it prints, and every row, each cell as [value, kind, bold, wrapped,
number format, horizontal alignment, vertical alignment], kind being openpyxl's: "n" for a
number, "s" for a text, "f" for a formula.
"""
import io
import json
import sys

import openpyxl


def cell(c):
    return [c.value, c.data_type, bool(c.font.b), bool(c.alignment.wrap_text), c.number_format,
            c.alignment.horizontal, c.alignment.vertical]


def main():
    source = sys.argv[1] if len(sys.argv) > 1 else io.BytesIO(sys.stdin.buffer.read())
    book = openpyxl.load_workbook(source)
    sheet = book.worksheets[0]
    widths = {k: d.width for k, d in sheet.column_dimensions.items() if d.customWidth}
    heights = {str(k): d.height for k, d in sheet.row_dimensions.items() if d.height}
    setup = sheet.page_setup
    printing = {
        "orientation": setup.orientation,
        "fitToPage": bool(sheet.sheet_properties.pageSetUpPr and
                          sheet.sheet_properties.pageSetUpPr.fitToPage),
        # Left out of the file when it is the default, 1.
        "fitToWidth": 1 if setup.fitToWidth is None else int(setup.fitToWidth),
        "fitToHeight": 1 if setup.fitToHeight is None else int(setup.fitToHeight),
        "titleRows": sheet.print_title_rows,
    }
    json.dump({
        "sheets": book.sheetnames,
        "frozen": sheet.freeze_panes,
        "widths": widths,
        "heights": heights,
        "printing": printing,
        "rows": [[cell(c) for c in row] for row in sheet.iter_rows()],
    }, sys.stdout)


main()

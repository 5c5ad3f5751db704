"""Writes the potions of a JSON Lines batch as a workbook the way vialwright-report lays one out,
with Python's XlsxWriter in its constant-memory mode, and prints the seconds the writing took
(the reading of the batch left out).

Usage: xlsx_peer.py BATCH.jsonl WORKBOOK.xlsx
"""
import json
import sys
import time

import xlsxwriter

FIELDS = ["type", "color", "odor", "appearance", "translucency"]
TITLES = ["#", "Type", "Color", "Odor/taste", "Appearance", "Translucency"]
WIDTHS = [8, 24, 16, 18, 20, 16]


def main():
    with open(sys.argv[1], encoding="utf-8") as batch:
        potions = [json.loads(line) for line in batch]
    start = time.perf_counter()
    book = xlsxwriter.Workbook(sys.argv[2], {"constant_memory": True})
    sheet = book.add_worksheet("Potions")
    title = book.add_format({"bold": True})
    number_title = book.add_format({"bold": True, "align": "right"})
    wrapped = book.add_format({"text_wrap": True, "valign": "top"})
    for column, (name, width) in enumerate(zip(TITLES, WIDTHS)):
        sheet.set_column(column, column, width)
        sheet.write_string(0, column, name, number_title if column == 0 else title)
    sheet.freeze_panes(1, 0)
    sheet.set_landscape()
    sheet.fit_to_pages(1, 0)
    sheet.repeat_rows(0)
    for row, potion in enumerate(potions, 1):
        sheet.write_number(row, 0, potion["number"])
        for column, field in enumerate(FIELDS, 1):
            text = potion[field]
            if "\n" in text:
                sheet.write_string(row, column, text, wrapped)
            else:
                sheet.write_string(row, column, text)
    book.close()
    print(time.perf_counter() - start)


main()

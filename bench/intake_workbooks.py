#!/usr/bin/python3
"""Writes the division workbooks of the intake benchmark: N workbooks named
1001.xls, 1002.xls, ... each with three sheets S1..S3 holding 2,000 data
cells in all (S1 and S2: rows 3-69, columns B-K; S3: rows 3-68), every value
a non-zero number with two decimals. The workbooks are written as flat
OpenDocument files and converted to .xls by one headless LibreOffice run
with a private profile.

    intake_workbooks.py DIR N
"""
import os
import random
import shutil
import subprocess
import sys
import tempfile

SHEETS = [("S1", 69), ("S2", 69), ("S3", 68)]   # last row; rows from 3, columns B..K


def table(name, last_row, rnd):
    rows = ['<table:table-row><table:table-cell/></table:table-row>'] * 2
    for _ in range(3, last_row + 1):
        cells = ['<table:table-cell/>']
        for _ in range(10):
            v = round(rnd.uniform(1, 10000), 2)
            cells.append(f'<table:table-cell office:value-type="float" office:value="{v}"/>')
        rows.append('<table:table-row>' + ''.join(cells) + '</table:table-row>')
    return f'<table:table table:name="{name}">' + ''.join(rows) + '</table:table>'


def document(rnd):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
            'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
            'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
            'office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">'
            '<office:body><office:spreadsheet>'
            + ''.join(table(n, r, rnd) for n, r in SHEETS) +
            '</office:spreadsheet></office:body></office:document>\n')


def main():
    out, count = sys.argv[1], int(sys.argv[2])
    os.makedirs(out, exist_ok=True)
    work = tempfile.mkdtemp(prefix="nolt-intake-bench-")
    try:
        rnd = random.Random(2005)
        sources = []
        for i in range(count):
            path = os.path.join(work, f"{1001 + i}.fods")
            with open(path, "w", encoding="utf-8") as f:
                f.write(document(rnd))
            sources.append(path)
        subprocess.run(["timeout", "900", "soffice", "-env:UserInstallation=file://" + work + "/profile",
                        "--headless", "--norestore", "--nologo", "--convert-to", 'xls:MS Excel 97',
                        "--outdir", out] + sources, check=True, stdout=subprocess.DEVNULL)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()

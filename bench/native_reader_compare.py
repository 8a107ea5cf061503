#!/usr/bin/python3
"""Times the native reader against python3-xlrd (.xls) and python3-openpyxl
in read-only mode (.xlsx) on the same workbooks in one run, and prints the
ratios (their time / native time); the .xlsx set also against LibreOffice
(the automation backend).

Usage: native_reader_compare.py <bench_native_reader binary> [data folder]
The data folder defaults to bench-data/native_reader beside the binary's
build; missing workbooks are made with native_reader_data.py first."""

import glob
import json
import os
import subprocess
import sys
import time

import openpyxl
import xlrd

HERE = os.path.dirname(os.path.abspath(__file__))


def xlrd_read_all(paths):
    cells = 0
    for p in paths:
        book = xlrd.open_workbook(p)
        for sheet in book.sheets():
            for r in range(sheet.nrows):
                for c in range(sheet.ncols):
                    sheet.cell_value(r, c)
                    cells += 1
        book.release_resources()
    return cells


def openpyxl_read_all(paths):
    cells = 0
    for p in paths:
        book = openpyxl.load_workbook(p, read_only=True, data_only=True)
        for sheet in book.worksheets:
            for row in sheet.iter_rows(values_only=True):
                for value in row:
                    cells += 1
        book.close()
    return cells


def best_of(fn, repeat):
    best = None
    for _ in range(repeat):
        t = time.perf_counter()
        fn()
        t = time.perf_counter() - t
        best = t if best is None else min(best, t)
    return best


def main():
    binary = os.path.abspath(sys.argv[1])
    data = sys.argv[2] if len(sys.argv) > 2 else os.path.join(
        os.path.dirname(os.path.dirname(binary)), "bench-data", "native_reader")
    many = sorted(glob.glob(os.path.join(data, "many", "*.xls")))
    xlsx = sorted(glob.glob(os.path.join(data, "xlsx", "*.xlsx")))
    big = os.path.join(data, "big.xls")
    if len(many) < 200 or len(xlsx) < 200 or not os.path.exists(big):
        subprocess.run([os.path.join(HERE, "native_reader_data.py"), data], check=True)
        many = sorted(glob.glob(os.path.join(data, "many", "*.xls")))
        xlsx = sorted(glob.glob(os.path.join(data, "xlsx", "*.xlsx")))

    env = dict(os.environ, NOLT_NATIVE_BENCH_DATA=data)
    out = subprocess.run([binary, "--benchmark_format=json"], env=env, check=True,
                         capture_output=True, text=True).stdout
    # "BM_x/text:0/min_time:2.000" -> "BM_x/text:0"
    native = {"/".join(b["name"].split("/")[:2]): b for b in json.loads(out)["benchmarks"]}

    rows = [("200 workbooks x 2,000 cells", "BM_NativeRead_200Workbooks", many, 3),
            ("1 workbook x 200,000 cells", "BM_NativeRead_BigWorkbook", [big], 3)]
    print("Open and read every cell; ratio = xlrd time / native time. 'values': the cell")
    print("values (as xlrd gives them); 'values+text': also CellVariant::toText of each.")
    print("%-30s %11s %16s %10s %9s %9s %9s" % ("set", "native ms", "native+text ms", "xlrd ms",
                                                "ratio", "ratio+text", "cells"))
    for label, name, paths, repeat in rows:
        values = native[name + "/text:0"]
        texts = native[name + "/text:1"]
        cells = xlrd_read_all(paths)
        xlrd_ms = best_of(lambda: xlrd_read_all(paths), repeat) * 1000
        print("%-30s %11.1f %16.1f %10.1f %8.1fx %8.1fx %9d" % (
            label, values["real_time"], texts["real_time"], xlrd_ms,
            xlrd_ms / values["real_time"], xlrd_ms / texts["real_time"], cells))
        if int(values["cells"]) != cells:
            print("  note: native read %d cells, xlrd %d" % (int(values["cells"]), cells))

    values = native["BM_NativeRead_200Xlsx/text:0"]
    texts = native["BM_NativeRead_200Xlsx/text:1"]
    office = native["BM_AutomationRead_200Xlsx/text:1"]
    cells = openpyxl_read_all(xlsx)
    openpyxl_ms = best_of(lambda: openpyxl_read_all(xlsx), 3) * 1000
    print()
    print(".xlsx: ratio = openpyxl (read-only) time / native time; LibreOffice = the automation")
    print("backend reading every cell (values+text) of the same files in one office.")
    print("%-30s %11s %16s %12s %9s %9s %14s %9s" % ("set", "native ms", "native+text ms", "openpyxl ms",
                                                     "ratio", "ratio+text", "LibreOffice ms", "vs LO"))
    print("%-30s %11.1f %16.1f %12.1f %8.1fx %8.1fx %14.1f %8.1fx" % (
        "200 .xlsx x 2,000 cells", values["real_time"], texts["real_time"], openpyxl_ms,
        openpyxl_ms / values["real_time"], openpyxl_ms / texts["real_time"], office["real_time"],
        office["real_time"] / texts["real_time"]))
    if int(values["cells"]) != cells:
        print("  note: native read %d cells, openpyxl %d" % (int(values["cells"]), cells))


if __name__ == "__main__":
    main()

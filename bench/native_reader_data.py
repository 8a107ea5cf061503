#!/usr/bin/python3
"""Makes the native reader benchmark's workbooks with LibreOffice (from CSV,
so the files are as an office writes them: shared strings, RK and NUMBER
records, dates in date styles):

  many/book_NNN.xls   200 workbooks of 200 rows x 10 columns (2,000 cells)
  big.xls             one workbook of 20,000 rows x 10 columns (200,000 cells)
  xlsx/book_NNN.xlsx  the same 200 workbooks as Office Open XML

Usage: native_reader_data.py <output folder>. Generated files stay out of git."""

import datetime
import os
import random
import shutil
import subprocess
import sys
import tempfile

WORDS = ["София", "Пловдив", "Варна", "Бургас", "Русе", "Стара Загора", "Плевен", "отчет", "сума", "общо"]


def rows(count, seed):
    rnd = random.Random(seed)
    base = datetime.date(2005, 1, 1)
    for i in range(count):
        yield [str(i + 1),                                   # integer (RK)
               "%.2f" % (rnd.random() * 100000),             # decimal
               str(rnd.randint(-500, 500)),
               "%.4f" % rnd.random(),
               rnd.choice(WORDS) + " " + str(rnd.randint(1, 50)),  # repeated texts
               "Поделение %d" % (i % 300),
               (base + datetime.timedelta(days=rnd.randint(0, 7000))).isoformat(),  # date
               "%.1f" % (rnd.random() * 10),
               str(rnd.randint(0, 10 ** 9)),
               rnd.choice(WORDS)]


def write_csv(path, count, seed):
    with open(path, "w", encoding="utf-8") as f:
        for r in rows(count, seed):
            f.write(",".join(r) + "\n")


def convert(csvs, outdir, target="xls:MS Excel 97"):
    profile = tempfile.mkdtemp(prefix="nolt-bench-lo-")
    try:
        # 44 = comma, 34 = quote, 76 = UTF-8; detect special numbers (dates).
        subprocess.run(["soffice", "-env:UserInstallation=file://" + profile, "--headless",
                        "--infilter=CSV:44,34,76,1,,1033,false,false,true", "--convert-to", target,
                        "--outdir", outdir] + csvs,
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=1800)
    finally:
        shutil.rmtree(profile, ignore_errors=True)


def main():
    out = os.path.abspath(sys.argv[1])
    many = os.path.join(out, "many")
    os.makedirs(many, exist_ok=True)
    work = tempfile.mkdtemp(prefix="nolt-bench-csv-")
    try:
        csvs = []
        for n in range(200):
            p = os.path.join(work, "book_%03d.csv" % n)
            write_csv(p, 200, n)
            csvs.append(p)
        convert(csvs, many)
        xlsx = os.path.join(out, "xlsx")
        os.makedirs(xlsx, exist_ok=True)
        convert(csvs, xlsx, "xlsx:Calc MS Excel 2007 XML")
        big = os.path.join(work, "big.csv")
        write_csv(big, 20000, 1000)
        convert([big], out)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()

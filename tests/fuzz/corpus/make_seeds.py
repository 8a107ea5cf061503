#!/usr/bin/env python3
"""Writes the hand-made seed inputs of the fuzz targets into the folders beside
it (the .xls reader's seeds, and inputs that fuzzing found, are kept there as
plain files). Run from anywhere."""
import io
import os
import stat
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
SEP = b"\x01"  # the targets cut their input into texts at this byte


def write(folder, name, data):
    path = os.path.join(HERE, folder)
    os.makedirs(path, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(path, name), "wb") as f:
        f.write(data)


def texts(*parts):
    return SEP.join(p.encode("utf-8") for p in parts)


DOCUMENT = """<?xml version="1.0" encoding="windows-1251"?>
<reports>
<report type="Excel" name="Баланс" description="Годишен" shif="KO">
 <vids><vid name="Общ вид" shif="G"/></vids>
 <columns><column name="Обща колона" shif="GK"/></columns>
 <sheets>
  <sheet name="Актив" xlsname="Актив" description="Актив" shif="A" DinFrom="4" DinTo="9" DinKey="Shif" DinStep="2" DinColumn="3">
   <datacell name="Пари" shif="D1" address="$C$4" vid="R1" column="K1"/>
   <column name="Начало" shif="K1"/>
   <vid name="Ред 1" shif="R1" DinAddress="$A$4">
    <vid name="Ред 1.1" shif="R11"><vid name="Ред 1.1.1" shif="R111" DinAddress="$A$6"/></vid>
   </vid>
   <datacell name="Дълбок" address="$C$6" vid="R111" column="K1"/>
   <infcell name="Бележка" address="$A$1" vid="Q1" column="K1"/>
   <checkcell name="Проверка" address="$B$2" vid="R1" column="K1" checktype="not" checkvalue="0"/>
  </sheet>
 </sheets>
</report>
</reports>
"""
write("report_xml", "windows1251.xml", DOCUMENT.encode("cp1251"))
write("report_xml", "no_declaration.xml", DOCUMENT.split("\n", 1)[1].encode("cp1251"))
write("report_xml", "utf8_declared.xml", DOCUMENT.replace("windows-1251", "UTF-8").encode("utf-8"))
write("report_xml", "utf16_bom.xml", DOCUMENT.replace("windows-1251", "UTF-16").encode("utf-16"))
write("report_xml", "koi8_declared.xml", DOCUMENT.replace("windows-1251", "KOI8-R").encode("koi8_r"))
write("report_xml", "missing_name.xml", '<reports><report name="R"><sheets><sheet xlsname="S"/></sheets></report></reports>')
write("report_xml", "entities.xml", '<!DOCTYPE r [<!ENTITY e "x">]><reports><report name="&e;&amp;"/></reports>')

write("template_markup", "descriptor_and_markup", texts(
    '<sheet name="Баланс" MaxRow="4" MaxColumn="4" DinFrom="2" DinTo="3" DinStep="1" DinColumn="1">',
    "Ред 1", '<vid name="@[-1,0]" shif="@this"/>', '<column name="@B1" shif="K@[col=A]"/>', "",
    "Ред 2", '<datacell name="@[0,-1]" address="@this" vid="@[col=A]" column="@$B$1"/>', "", "",
    '<vid name="@C3" shif="@C3"/>', "@[1,1]", "@[-1,-1]", "",
    "", "", "", ""))
write("template_markup", "cycle", texts('<sheet name="x" MaxRow="2" MaxColumn="2">', "@B1", "@A1", "@[0,1]", "@[0,-1]"))
write("template_markup", "bad_integer", texts('<sheet name="x" MaxRow="12a" MaxColumn="2">', "<a/>"))

for name, text in [("single", "$B$3"), ("columns", "$B:$D"), ("rows", "$3:$9"), ("rectangle", "$B$3:$D$9"),
                   ("relative", "b3"), ("letters", "AZ"), ("prefixed", "Лист1!$C$12"), ("large", "$XFD$1048576")]:
    write("cell_address", name, text)

# Kinds by their first character's code modulo 4: "0" text, "1" number, "2" date, "3" key.
write("filter_clause", "text_number_date", texts("0", "NAME", "Со", "1", "AMOUNT", ">= 12,5",
                                                 "2", "DAY", "01.02.2024", "3", "ID", "7"))
write("filter_clause", "quotes", texts("0", "NAME", "x' or 1=1 --", "1", "N", "<>-3", "", "", "", "", "", ""))
write("filter_clause", "bad_field", texts("0", "NAME; drop table X", "a"))

DBLIST = """<databases>
  <database default="yes">
    <name>
      Основна
    </name>
    <connection>
      Local
    </connection>
    <databasename>
      /var/lib/nolt/main.fdb
    </databasename>
    <parameters>
      <user_name>
        SYSDBA
      </user_name>
      <password>
        masterkey
      </password>
      <lc_type>
        WIN1251
      </lc_type>
    </parameters>
  </database>
  <database default="no">
    <name>Сървър</name>
    <protocol>NetBEU</protocol>
    <server>srv</server>
    <databasename>d:\\db\\a.fdb</databasename>
    <extra>kept</extra>
  </database>
</databases>
"""
write("database_list", "two_entries.xml", DBLIST.encode("cp1251"))
write("database_list", "utf8_bom.xml", b"\xef\xbb\xbf" + DBLIST.encode("utf-8"))
write("database_list", "escaped.xml", "<databases><database><name>a &amp; b &lt;c&gt; &#1046;</name>"
      "<!-- note --><server>h</server></database></databases>".encode("cp1251"))

SETTINGS = """<?xml version="1.0" encoding="UTF-8"?>
<uMain>
  <FormMain>
    <Left>10</Left>
    <cbReport>Месечен отчет</cbReport>
    <eDir>  /home/u/Входящи  </eDir>
  </FormMain>
  <Tfs><rbMode>TRUE</rbMode></Tfs>
</uMain>
"""
write("settings_file", "settings.xml", SETTINGS + "\x01FormMain\\cbPeriod\x01Декември 2024")
write("settings_file", "broken.xml", "<uMain><a>\x01x\\y\x01 z ")
write("settings_file", "mixed.xml", "<uMain><k>v<sub>w</sub></k></uMain>\x01k\x01 value ")


def zip_bytes(entries):
    """entries: (name, data, unix mode or None)."""
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data, mode in entries:
            info = zipfile.ZipInfo(name, date_time=(2024, 12, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            if mode is not None:
                info.external_attr = mode << 16
            z.writestr(info, data)
    return buffer.getvalue()


write("zip_extract", "workbook.zip", zip_bytes([("a.xls", b"\xd0\xcf\x11\xe0" + b"x" * 200, None)]))
write("zip_extract", "upper_case.zip", zip_bytes([("A.XLS", b"data", None), ("readme.txt", b"r", None)]))
write("zip_extract", "in_folder.zip", zip_bytes([("sub/", b"", stat.S_IFDIR | 0o755), ("sub/a.xls", b"deep", None)]))
write("zip_extract", "dotdot.zip", zip_bytes([("../a.xls", b"out", None)]))
write("zip_extract", "absolute.zip", zip_bytes([("/tmp/a.xls", b"abs", None)]))
write("zip_extract", "backslash.zip", zip_bytes([("..\\a.xls", b"win", None)]))
write("zip_extract", "symlink.zip", zip_bytes([("a.xls", b"/etc/passwd", stat.S_IFLNK | 0o777)]))
write("zip_extract", "large.zip", zip_bytes([("a.xls", b"\0" * 200000, None)]))
write("zip_extract", "two_same.zip", zip_bytes([("a.xls", b"first", None), ("a.xls", b"second", None)]))

write("path_macros", "in_program", texts("/opt/nolt2005/bin", "/home/u/.local/share/nolt2005",
                                         "/opt/nolt2005/bin/templates/a.xlt"))
write("path_macros", "in_data", texts("/opt/nolt", "/home/u/nolt", "/home/u/nolt/консолидация.xlt"))
write("path_macros", "data_in_program", texts("/srv/nolt", "/srv/nolt/data", "/srv/nolt/data/t.xlt"))
write("path_macros", "windows", texts("C:\\Program Files\\Nolt", "D:\\Data", "D:\\Data\\t.xlt"))

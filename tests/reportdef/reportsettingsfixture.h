// A small report definition with submitted values for the report settings
// editor's tests.
#pragma once

#include "db/connection.h"
#include "db/query.h"
#include "db/transaction.h"

namespace nolt {

// Report 1 "Баланс" with sheets 10 and 11; sheet 10 has row kinds 100 (top),
// 101 (child of 100), 102 (top), columns 200 and 201 and data cells 300 to
// 304; one file of report 1 with values for cells 300 and 301. Report 2
// "Друг" has one sheet and one file with a value.
inline void addFixture(db::Connection& connection)
{
    // Inserts the fixture described above with one query object inside one transaction, then
    // commits, so a test can afterwards open its own transactions or hand the file to another
    // process. Each row is inserted after every row whose id it names: reports before sheets,
    // sheets before row kinds and columns, row kind 100 before its child 101, files before their
    // cell values. Report 2's sheet, cell, file and value let a test see what an operation on
    // report 1 leaves untouched.
    db::Transaction tr(connection);
    db::Query q(tr);
    // Cell codes vary: 302 keeps a leading zero, 303 has four digits and 304 has none (null);
    // sheet 11 has a row kind but no columns or cells; of report 1's cells only 300 and 301 carry
    // values, both in file 1.
    for (const char* sql : {
             "insert into REPORT (REPORT_ID, REPORT_NAME) values (1, 'Баланс')",
             "insert into REPORT (REPORT_ID, REPORT_NAME) values (2, 'Друг')",
             "insert into SHEETS (SHEET_ID, REPORT_ID, SHEET_XLS_NAME) values (10, 1, 'Лист1')",
             "insert into SHEETS (SHEET_ID, REPORT_ID, SHEET_XLS_NAME) values (11, 1, 'Лист2')",
             "insert into SHEETS (SHEET_ID, REPORT_ID, SHEET_XLS_NAME) values (20, 2, 'Друг')",
             "insert into VID (VID_ID, SHEET_ID, VID_SHIF, VID_NAME) values (100, 10, 'A', 'Активи')",
             "insert into VID (VID_ID, SHEET_ID, VID_SHIF, VID_NAME, PARENT_ID) values (101, 10, 'A1', 'Пари', 100)",
             "insert into VID (VID_ID, SHEET_ID, VID_SHIF, VID_NAME) values (102, 10, 'P', 'Пасиви')",
             "insert into VID (VID_ID, SHEET_ID, VID_SHIF, VID_NAME) values (110, 11, 'X', 'Друг вид')",
             "insert into VID (VID_ID, SHEET_ID, VID_SHIF, VID_NAME) values (120, 20, 'Y', 'Вид')",
             "insert into COLUMNS (COLUMN_ID, SHEET_ID, COLUMN_SHIF, COLUMN_NAME) values (200, 10, 'K1', 'Начало')",
             "insert into COLUMNS (COLUMN_ID, SHEET_ID, COLUMN_SHIF, COLUMN_NAME) values (201, 10, 'K2', 'Край')",
             "insert into COLUMNS (COLUMN_ID, SHEET_ID, COLUMN_SHIF, COLUMN_NAME) values (220, 20, 'K', 'К')",
             "insert into DATA_CELLS (CELL_ID, SHEET_ID, VID_ID, COLUMN_ID, CELL_SHIF, CELL_ADDRESS) values (300, 10, 100, 200, '123', '$C$5')",
             "insert into DATA_CELLS (CELL_ID, SHEET_ID, VID_ID, COLUMN_ID, CELL_SHIF, CELL_ADDRESS) values (301, 10, 101, 200, '12', '$C$6')",
             "insert into DATA_CELLS (CELL_ID, SHEET_ID, VID_ID, COLUMN_ID, CELL_SHIF, CELL_ADDRESS) values (302, 10, 101, 201, '0123', '$D$6')",
             "insert into DATA_CELLS (CELL_ID, SHEET_ID, VID_ID, COLUMN_ID, CELL_SHIF, CELL_ADDRESS) values (303, 10, 102, 201, '1234', '$D$7')",
             "insert into DATA_CELLS (CELL_ID, SHEET_ID, VID_ID, COLUMN_ID, CELL_SHIF, CELL_ADDRESS) values (304, 10, 102, 200, null, '$C$7')",
             "insert into DATA_CELLS (CELL_ID, SHEET_ID, VID_ID, COLUMN_ID, CELL_SHIF, CELL_ADDRESS) values (320, 20, 120, 220, '999', '$B$2')",
             "insert into PERIODS (PERIOD_ID, PERIOD_NAME) values (1, '2024')",
             "insert into DIVISIONS (DIV_ID, DIV_SHIF) values (1, '01')",
             "insert into FILES (FILE_ID, DIV_ID, REPORT_ID, PERIOD_ID) values (1, 1, 1, 1)",
             "insert into FILES (FILE_ID, DIV_ID, REPORT_ID, PERIOD_ID) values (2, 1, 2, 1)",
             "insert into CELL_DATA (FILE_ID, DATACELL_ID, CELL_VALUE) values (1, 300, 5)",
             "insert into CELL_DATA (FILE_ID, DATACELL_ID, CELL_VALUE) values (1, 301, 6)",
             "insert into CELL_DATA (FILE_ID, DATACELL_ID, CELL_VALUE) values (2, 320, 7)",
         })
        q.execute(QString::fromUtf8(sql));
    // All 26 inserts are committed together in this single call.
    tr.commit();
}

} // namespace nolt

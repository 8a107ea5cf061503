/*
 * Builds the rows of a small report for the outputs tests with plain inserts: report, sheets, row
 * kinds (VID), columns, data cells, divisions, periods, files and stored cell values. Each add
 * method except addValue takes a key from its named generator through next, inserts with exec in
 * the one shared transaction and returns the key. Callers chain these keys: a sheet needs a
 * report, a data cell needs a sheet, a row kind and a column, and a value needs a file and a data
 * cell. Tests commit the transaction before windows or other transactions read the rows.
 */
#include "outputsfixture.h"

#include "db/generator.h"

namespace nolt {

// db is declared before transaction, so the database is built before the transaction opens on its
// connection.
OutputsFixture::OutputsFixture()
    : transaction(db.connection(), db::TransactionKind::Snapshot, db::DefaultAction::Commit)
{
}

void OutputsFixture::exec(const QString& sql, const QVariantMap& params)
{
    db::Query q(transaction);
    q.execute(sql, params);
}

qint64 OutputsFixture::next(const char* generator)
{
    return db::Generator::next(transaction, QString::fromLatin1(generator));
}

qint64 OutputsFixture::addReport(const QString& name)
{
    const qint64 id = next("GEN_REPORT_ID");
    exec("insert into REPORT (REPORT_ID, REPORT_NAME) values (:id, :name)", {{"id", id}, {"name", name}});
    return id;
}

qint64 OutputsFixture::addSheet(qint64 reportId, const QString& xlsName, const QVariant& summary,
                                const QString& dinKey)
{
    const qint64 id = next("GEN_SHEET_ID");
    // SHEET_NAME and SHEET_XLS_NAME both get xlsName.
    exec("insert into SHEETS (SHEET_ID, SHEET_NAME, SHEET_XLS_NAME, REPORT_ID, SUMMARY_REPORT, DIN_KEY) "
         "values (:id, :name, :name, :report, :summary, :din_key)",
         {{"id", id}, {"name", xlsName}, {"report", reportId}, {"summary", summary},
          {"din_key", dinKey.isEmpty() ? QVariant() : QVariant(dinKey)}});
    return id;
}

qint64 OutputsFixture::addVid(qint64 sheetId, const QString& shif, const QString& name, const QString& dinAddress)
{
    const qint64 id = next("GEN_VID_ID");
    exec("insert into VID (VID_ID, VID_SHIF, VID_NAME, SHEET_ID, DIN_ADDRESS) values (:id, :shif, :name, :sheet, :addr)",
         {{"id", id}, {"shif", shif}, {"name", name}, {"sheet", sheetId},
          {"addr", dinAddress.isEmpty() ? QVariant() : QVariant(dinAddress)}});
    return id;
}

qint64 OutputsFixture::addColumn(qint64 sheetId)
{
    const qint64 id = next("GEN_COLUMN_ID");
    // Every column gets the shif 'K'; only its key tells columns apart.
    exec("insert into COLUMNS (COLUMN_ID, COLUMN_SHIF, SHEET_ID) values (:id, 'K', :sheet)",
         {{"id", id}, {"sheet", sheetId}});
    return id;
}

qint64 OutputsFixture::addDataCell(qint64 sheetId, qint64 vidId, qint64 columnId, const QString& address)
{
    const qint64 id = next("GEN_DATA_CELLS_ID");
    exec("insert into DATA_CELLS (CELL_ID, CELL_ADDRESS, VID_ID, COLUMN_ID, SHEET_ID) "
         "values (:id, :addr, :vid, :col, :sheet)",
         {{"id", id}, {"addr", address}, {"vid", vidId}, {"col", columnId}, {"sheet", sheetId}});
    return id;
}

qint64 OutputsFixture::addDivision(const QString& shif, const QString& longName, bool fromIntake)
{
    const qint64 id = next("GEN_DIV_ID");
    // DIV_NAME and DIV_LONG_NAME both get longName; FROM_INPUT_VALUES is 1 when fromIntake is set,
    // otherwise NULL.
    exec("insert into DIVISIONS (DIV_ID, DIV_SHIF, DIV_NAME, DIV_LONG_NAME, FROM_INPUT_VALUES) "
         "values (:id, :shif, :name, :name, :intake)",
         {{"id", id}, {"shif", shif}, {"name", longName}, {"intake", fromIntake ? QVariant(1) : QVariant()}});
    return id;
}

qint64 OutputsFixture::addPeriod(const QString& name)
{
    const qint64 id = next("GEN_PERIOD_ID");
    // Every period gets the same fixed begin and end dates, which the period pickers show after
    // the name.
    exec("insert into PERIODS (PERIOD_ID, PERIOD_NAME, PERIOD_BEGIN, PERIOD_END) values (:id, :name, :b, :e)",
         {{"id", id}, {"name", name}, {"b", QDate(2026, 1, 1)}, {"e", QDate(2026, 3, 31)}});
    return id;
}

qint64 OutputsFixture::addFile(qint64 divId, qint64 reportId, qint64 periodId)
{
    const qint64 id = next("GEN_FILES_ID");
    // Every file is named 'f.xls'; tests that need another name update FILE_NAME afterwards.
    exec("insert into FILES (FILE_ID, DIV_ID, REPORT_ID, PERIOD_ID, FILE_NAME) values (:id, :div, :rep, :per, 'f.xls')",
         {{"id", id}, {"div", divId}, {"rep", reportId}, {"per", periodId}});
    return id;
}

void OutputsFixture::addValue(qint64 fileId, qint64 cellId, double value)
{
    // No generator key here: the value is tied to its file and data cell by their ids.
    exec("insert into CELL_DATA (FILE_ID, DATACELL_ID, CELL_VALUE) values (:f, :c, :v)",
         {{"f", fileId}, {"c", cellId}, {"v", value}});
}

} // namespace nolt

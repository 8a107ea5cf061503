/*
 * Builds the OLAP test data with plain inserts in one snapshot transaction, taking every key from
 * a generator through next and running each statement through exec on that same transaction. Two
 * reports, two periods, three divisions and two sheets are made, each sheet with three columns and
 * four row kinds, so twelve cells per sheet. Values are stored for both reports, and only in the
 * first period, so the second period has no files. sheetTotal and sheetValues count only the first
 * report's first sheet, the figures the pivot tests compare against. The constructor ends with a
 * retaining commit, so the transaction can still be used afterwards.
 */
#include "analysisfixture.h"

#include "db/generator.h"
#include "db/query.h"

namespace nolt {

AnalysisFixture::AnalysisFixture()
    : transaction(db.connection(), db::TransactionKind::Snapshot, db::DefaultAction::Commit)
{
    reportId = next("GEN_REPORT_ID");
    exec("insert into REPORT (REPORT_ID, REPORT_NAME) values (:id, 'Отчет')", {{"id", reportId}});
    otherReportId = next("GEN_REPORT_ID");
    exec("insert into REPORT (REPORT_ID, REPORT_NAME) values (:id, 'Друг')", {{"id", otherReportId}});
    periodId = next("GEN_PERIOD_ID");
    exec("insert into PERIODS (PERIOD_ID, PERIOD_NAME) values (:id, 'Март')", {{"id", periodId}});
    emptyPeriodId = next("GEN_PERIOD_ID");
    exec("insert into PERIODS (PERIOD_ID, PERIOD_NAME) values (:id, 'Април')", {{"id", emptyPeriodId}});
    // The third division's name holds a comma and quotes, so the CSV output has to quote it and
    // double its quotes.
    const char* divisions[3][2] = {{"01", "София"}, {"02", "Варна"}, {"03", "Бургас, \"Юг\""}};
    for (int d = 0; d < 3; ++d) {
        divisionIds[d] = next("GEN_DIV_ID");
        exec("insert into DIVISIONS (DIV_ID, DIV_SHIF, DIV_NAME, DIV_LONG_NAME) values (:id, :shif, :name, :name)",
             {{"id", divisionIds[d]}, {"shif", divisions[d][0]}, {"name", divisions[d][1]}});
    }

    QVector<qint64> cells[2];
    for (int s = 0; s < 2; ++s) {
        const qint64 sheet = next("GEN_SHEET_ID");
        (s == 0 ? sheetId : otherSheetId) = sheet;
        exec("insert into SHEETS (SHEET_ID, SHEET_NAME, SHEET_XLS_NAME, REPORT_ID) values (:id, :n, :n, :r)",
             {{"id", sheet}, {"n", s == 0 ? "Лист1" : "Лист2"}, {"r", reportId}});
        QVector<qint64> columns;
        for (int c = 0; c < 3; ++c) {
            const qint64 column = next("GEN_COLUMN_ID");
            exec("insert into COLUMNS (COLUMN_ID, COLUMN_SHIF, COLUMN_NAME, SHEET_ID) values (:id, :shif, :name, :s)",
                 {{"id", column}, {"shif", QString::number(c + 1)}, {"name", QString("Колона %1").arg(c + 1)},
                  {"s", sheet}});
            columns.append(column);
        }
        for (int v = 0; v < 4; ++v) {
            const qint64 vid = next("GEN_VID_ID");
            // The last row kind has no code: its composite caption is empty.
            exec("insert into VID (VID_ID, VID_SHIF, VID_NAME, SHEET_ID) values (:id, :shif, :name, :s)",
                 {{"id", vid}, {"shif", v == 3 ? QVariant() : QVariant(QString::number(10 * (v + 1)))},
                  {"name", QString("Ред %1").arg(v + 1)}, {"s", sheet}});
            for (int c = 0; c < 3; ++c) {
                const qint64 cell = next("GEN_DATA_CELLS_ID");
                // A cell's code comes from its row kind and column, so v=1, c=2 gives K12. Its
                // address comes from the column letter and the row, so c=0, v=0 gives $B$3.
                exec("insert into DATA_CELLS (CELL_ID, CELL_SHIF, CELL_NAME, CELL_ADDRESS, VID_ID, COLUMN_ID, SHEET_ID) "
                     "values (:id, :shif, :name, :a, :v, :c, :s)",
                     {{"id", cell}, {"shif", QString("K%1%2").arg(v).arg(c)}, {"name", "Клетка"},
                      {"a", QString("$%1$%2").arg(QChar('B' + c)).arg(v + 3)}, {"v", vid}, {"c", columns[c]},
                      {"s", sheet}});
                cells[s].append(cell);
            }
        }
    }

    // Values: every division for the first period (some cells left out),
    // the other report and the other sheet as well, so that the pivot must
    // leave them out.
    int seed = 7;
    // A fixed linear congruential sequence, so the values repeat from run to run but depend on the
    // order of the calls. seed stays below 100003, so the modulo by 200000 leaves it unchanged and
    // values run from -500.00 to 500.02. From 7: 7*1103+12345 = 20066, giving -299.34.
    const auto value = [&seed] {
        seed = (seed * 1103 + 12345) % 100003;
        return (seed % 200000 - 50000) / 100.0;
    };
    for (int d = 0; d < 3; ++d) {
        for (const auto& [report, period] : {std::pair{reportId, periodId}, std::pair{otherReportId, periodId}}) {
            const qint64 file = next("GEN_FILES_ID");
            exec("insert into FILES (FILE_ID, DIV_ID, REPORT_ID, PERIOD_ID, FILE_NAME) values (:id, :d, :r, :p, :n)",
                 {{"id", file}, {"d", divisionIds[d]}, {"r", report}, {"p", period},
                  {"n", QString("отчет_%1.xls").arg(d + 1)}});
            // fileIds gets only the first report's files, one per division, in division order.
            if (report == reportId)
                fileIds.append(file);
            for (int s = 0; s < 2; ++s) {
                for (int i = 0; i < cells[s].size(); ++i) {
                    // Leaves out indexes 4 and 9 for d=0, 3 and 8 for d=1, and 2 and 7 for d=2.
                    // Each division therefore stores 10 of a sheet's 12 cells, and sheetValues
                    // ends at 30.
                    if ((i + d) % 5 == 4)
                        continue;
                    const double v = value();
                    exec("insert into CELL_DATA (FILE_ID, DATACELL_ID, CELL_VALUE) values (:f, :c, :v)",
                         {{"f", file}, {"c", cells[s][i]}, {"v", v}});
                    if (report == reportId && s == 0) {
                        sheetTotal += v;
                        ++sheetValues;
                    }
                }
            }
        }
    }
    transaction.commitRetaining();
}

void AnalysisFixture::exec(const QString& sql, const QVariantMap& params)
{
    db::Query q(transaction);
    q.execute(sql, params);
}

qint64 AnalysisFixture::next(const char* generator)
{
    return db::Generator::next(transaction, QString::fromLatin1(generator));
}

} // namespace nolt

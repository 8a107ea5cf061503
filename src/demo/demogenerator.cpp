/*
 * Writes the complete demo into a folder. WriteDemo rejects a non-empty folder, creates it and the
 * intake/Ready subfolder, and fixes every output path. It then creates the database and a database
 * list pointing at it, and writes the definition XML, the expected-sums CSV and the user-table
 * JSON. Finally it drives one WorkbookWriter for both templates and for each submitting division's
 * workbook, zipping the workbooks of divisions that ask for it. Failures surface as
 * std::runtime_error naming the path.
 */
#include "demo/demogenerator.h"

#include "connection/databaselist.h"
#include "demo/demodatabase.h"
#include "demo/demousertable.h"
#include "demo/demovalues.h"
#include "demo/demoworkbooks.h"
#include "demo/demoxml.h"
#include "demo/workbookwriter.h"
#include "demo/ziparchive.h"
#include "spreadsheet/celladdress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace nolt::demo {

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failed open and a short write both throw; in the second case the file may be left partly
    // written.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error(("Не може да се запише файл: " + path).toStdString());
}

// One line per number the consolidated workbook must show: every data cell
// and every formula cell of every sheet.
QByteArray expectedSums(const DemoReport& report)
{
    // The consolidated values are computed once; the CSV gets a header and then one row per line
    // and column of each sheet. For example, 3 lines and 2 columns give 6 rows. Item lines are
    // written as datacell with their cell code; every other kind is written as formula with the
    // line's name.
    const DemoValues sums = DemoValues::Consolidated(report);
    QString out = QStringLiteral("sheet;address;kind;code;expected\n");
    for (int i = 0; i < report.sheets.size(); ++i) {
        const DemoSheet& sheet = report.sheets[i];
        for (const DemoLine& line : sheet.lines) {
            for (const DemoColumn& c : sheet.columns) {
                const bool item = line.kind == LineKind::Item;
                out += QStringLiteral("%1;%2;%3;%4;%5\n")
                           .arg(sheet.name, AbsoluteAddress(line.row, c.column),
                                item ? QStringLiteral("datacell") : QStringLiteral("formula"),
                                item ? DataCellCode(line, c) : line.name,
                                CentsText(sums.lineCents(report, i, line, c)));
            }
        }
    }
    return out.toUtf8();
}

void writeDatabaseList(const QString& folder, const QString& database)
{
    TDatabaseList list;
    list.SetFileName(DatabaseListFileName(folder + QLatin1Char('/')));
    TDatabaseItem* item = list.AddItem();
    item->SetName(kDemoEntryName);
    item->SetConnectionType(TConnectionType::Local);
    item->SetProtocol(TProtocolType::TCP);
    item->SetDatabaseName(database);
    item->SetUserName(kDemoUser);
    item->SetPassword(kDemoPassword);
    item->SetCodePage(QStringLiteral("WIN1251"));
    // The single entry becomes the list's default, so it is the one selected on opening.
    list.SetDefaultItem(item);
    list.SaveList();
}

} // namespace

DemoFiles WriteDemo(const QString& folderArg, const DemoReport& report,
                    const std::function<void(const QString&)>& progress)
{
    const auto say = [&](const QString& line) {
        if (progress)
            progress(line);
    };
    QDir dir(folderArg);
    // An existing folder that holds any entry, hidden or system ones included, is rejected. A
    // missing folder passes, and mkpath also succeeds for an existing empty one.
    if (dir.exists() && !dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        throw std::runtime_error(("Папката не е празна: " + folderArg).toStdString());
    if (!QDir().mkpath(folderArg))
        throw std::runtime_error(("Не може да се създаде папка: " + folderArg).toStdString());

    DemoFiles files;
    // Making the path absolute means every path in DemoFiles, and the database name written to the
    // list, is independent of the working directory.
    files.folder = QFileInfo(folderArg).absoluteFilePath();
    const QDir out(files.folder);
    files.database = out.filePath(QStringLiteral("demo.fdb"));
    files.markedUpTemplate = out.filePath(QStringLiteral("template.xls"));
    files.definition = out.filePath(QStringLiteral("report.xml"));
    files.consolidationTemplate = out.filePath(QStringLiteral("consolidation.xlt"));
    files.intakeFolder = out.filePath(QStringLiteral("intake"));
    files.expected = out.filePath(QStringLiteral("expected.csv"));
    files.userTables = out.filePath(QStringLiteral("usertables.json"));
    // The intake moves every processed file into "Ready"; it never makes
    // that folder itself.
    if (!QDir().mkpath(files.intakeFolder + QStringLiteral("/Ready")))
        throw std::runtime_error(("Не може да се създаде папка: " + files.intakeFolder).toStdString());

    say(QStringLiteral("База данни: ") + files.database);
    // The column inquiry stores the consolidation template's path, although that template is
    // written only later, by the workbook writer.
    CreateDemoDatabase(files.database, report, files.consolidationTemplate);
    writeDatabaseList(files.folder, files.database);
    files.databaseList = DatabaseListFileName(files.folder + QLatin1Char('/'));

    // The marked-up document is built once; it feeds both the definition lines and the written
    // .xls.
    const FodsDocument markedUp = MarkedUpTemplate(report);
    writeFile(files.definition, ReportDefinitionDocument(ReportDefinitionLines(report, markedUp)));
    writeFile(files.expected, expectedSums(report));
    writeFile(files.userTables, WriteTableDrafts({DemoVehicleTable::Standard(report).Draft()}));

    say(QStringLiteral("Стартиране на LibreOffice ..."));
    // The progress line is sent before the writer is constructed.
    WorkbookWriter writer;
    say(QStringLiteral("Шаблон с маркировка: ") + files.markedUpTemplate);
    writer.Write(markedUp, files.markedUpTemplate);
    say(QStringLiteral("Шаблон за обединение: ") + files.consolidationTemplate);
    writer.Write(ConsolidationTemplate(report), files.consolidationTemplate);

    const QDir intake(files.intakeFolder);
    // Divisions that do not submit are skipped, but the index i still selects the division's
    // values and vehicles by position in report.divisions.
    for (int i = 0; i < report.divisions.size(); ++i) {
        const DemoDivision& d = report.divisions[i];
        if (!d.submits)
            continue;
        const QString workbook = intake.filePath(d.fileStem + d.extension);
        writer.Write(DivisionWorkbook(report, d, DemoValues::ForDivision(report, i)), workbook);
        // vehicles is totalled only over the workbooks actually written.
        files.vehicles += int(DivisionVehicles(i).size());
        ++files.workbooks;
        if (d.zipped) {
            // The archive holds the workbook under the archive's own name
            // (with its format's extension).
            WriteZip(intake.filePath(d.fileStem + QStringLiteral(".zip")), d.fileStem + d.extension, workbook);
            // Only the archive remains in intake; the result of remove is not checked.
            QFile::remove(workbook);
            ++files.archives;
        }
    }
    // The final line reports the totals, for example "5 (от тях 2 в .zip)" when five workbooks
    // were written and two of them were zipped.
    say(QStringLiteral("Отчети на поделения: %1 (от тях %2 в .zip) в %3")
            .arg(files.workbooks)
            .arg(files.archives)
            .arg(files.intakeFolder));
    return files;
}

} // namespace nolt::demo

// intake: takes a folder of division workbooks (.xls, .xlsx, .ods, .zip) into the
// database for a report and a period, as "Добавяне на данни" does, with the
// questions answered by flags and the information lines printed.
#include "appcore/lookups.h"
#include "cli/cliargs.h"
#include "cli/clierror.h"
#include "cli/clilookup.h"
#include "cli/clioutput.h"
#include "cli/consolefeedback.h"
#include "db/connection.h"
#include "db/transaction.h"
#include "intake/filelistbuilder.h"
#include "intake/intakelookups.h"
#include "intake/intakemessages.h"
#include "intake/intakerun.h"
#include "intake/intakesettings.h"
#include "intake/reportlists.h"
#include "spreadsheet/spreadsheet.h"

#include <QElapsedTimer>
#include <QFileInfo>

namespace nolt {

namespace {

// Maps the --mode text to a recognition mode by exact, case-sensitive match. "position" is the
// default the caller passes. Any other text, including an empty --mode value, ends the command
// with a usage error before the database is opened.
RecognitionMode ModeFromText(const QString& text)
{
    if (text == QLatin1String("position"))
        return RecognitionMode::Position;
    if (text == QLatin1String("regex"))
        return RecognitionMode::RegEx;
    if (text == QLatin1String("content"))
        return RecognitionMode::FileContent;
    if (text == QLatin1String("name"))
        return RecognitionMode::FileName;
    throw CliUsageError("--mode takes position, regex, content or name");
}

} // namespace

// Every option is read before args.finish(), and the reader and folder checks run before the
// connection is opened. Returns 1 when ProcessFolder reports failure, and 0 after printing the
// number of files read and the elapsed seconds.
int runIntake(CliArgs& args)
{
    const db::ConnectionParams params = cliConnectionParams(args);
    const QString reportName = args.required(QStringLiteral("report"));
    const QString periodName = args.required(QStringLiteral("period"));
    // The folder is made absolute once, so the existence check, the file list and ProcessFolder
    // all get the same path.
    const QString folder = QFileInfo(args.required(QStringLiteral("dir"))).absoluteFilePath();
    const QString readerText = args.value(QStringLiteral("reader"), QStringLiteral("native"));
    const bool overwrite = args.flag(QStringLiteral("overwrite"));
    const bool overwritePeriod = args.flag(QStringLiteral("overwrite-period"));

    TIntakeSettings settings;
    settings.SetRecognition(ModeFromText(args.value(QStringLiteral("mode"), QStringLiteral("position"))));
    // toInt yields 0 for text that is not a number, and that value goes into the settings as it
    // is.
    settings.SetPosition(args.value(QStringLiteral("position"), QStringLiteral("1")).toInt());
    settings.SetRegEx(args.value(QStringLiteral("regex")));
    settings.SetMask(args.value(QStringLiteral("mask")));
    args.finish();
    if (readerText == QLatin1String("native"))
        settings.SetReader(ReaderKind::Native);
    else if (readerText == QLatin1String("automation"))
        settings.SetReader(ReaderKind::Automation);
    else
        throw CliUsageError("--reader takes native or automation");
    if (!QFileInfo(folder).isDir())
        throw std::runtime_error(QStringLiteral("Папката не съществува: %1").arg(folder).toStdString());

    QElapsedTimer timer;
    timer.start();
    db::Connection connection;
    connection.open(params);
    // As in the window: read committed, and whatever no file committed is
    // rolled back at the end.
    db::Transaction transaction(connection, db::TransactionKind::ReadCommitted, db::DefaultAction::Rollback);
    const qint64 reportId = ReportByName(transaction, reportName).id;
    const qint64 periodId = AddTypedPeriod(transaction, periodName);

    // The question about earlier data is answered by --overwrite.
    TConsoleFeedback feedback(overwrite);
    // The report's sheets and tables are loaded before the file list is built, and the same lists
    // object is then given to TIntakeRun.
    TIntakeLists lists;
    lists.sheets = LoadIntakeSheets(transaction, reportId);
    lists.tables = LoadIntakeTables(transaction, reportId);
    TFileListBuilder(transaction, settings).BuildFileList(folder, lists.files, feedback);
    // Inactive files are only reported on standard error here; the loop leaves them in
    // lists.files.
    for (const TFileRow& row : lists.files) {
        if (!row.active)
            cliErr(QStringLiteral("Без поделение, пропуска се: %1").arg(row.fileName));
    }

    // The reader is created after SetReader, so --reader decides its kind; run gets *reader, which
    // the unique_ptr keeps alive until runIntake returns.
    std::unique_ptr<TSpreadsheet> reader = CreateSpreadsheet(settings.Reader());
    TIntakeRun run(transaction, *reader, feedback, settings, lists);
    // overwritePeriod goes to ProcessFolder, while --overwrite only decides the feedback's
    // answers.
    if (!run.ProcessFolder(reportId, periodId, folder, overwritePeriod))
        return 1;
    feedback.Information(IntakeMessages::Finished());
    // Seconds are printed with one decimal: 12345 ms elapsed prints "12.3 s".
    cliOut(QStringLiteral("Обработени файлове: %1 (%2 s)")
               .arg(run.FilesRead())
               .arg(timer.elapsed() / 1000.0, 0, 'f', 1));
    return 0;
}

} // namespace nolt

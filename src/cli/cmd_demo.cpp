// demo: writes a realistic sample into a folder (templates, report
// definition, division workbooks, database, database list) and prints the
// commands that run the main job on it.
#include "cli/cliargs.h"
#include "cli/clierror.h"
#include "cli/clioutput.h"
#include "demo/demodatabase.h"
#include "demo/demogenerator.h"
#include "demo/demousertable.h"

#include <QElapsedTimer>

namespace nolt {

int runDemo(CliArgs& args)
{
    // positional leaves "--" arguments unmarked, so finish rejects any option here before the
    // count of folders is checked.
    const QStringList positional = args.positional();
    args.finish();
    // No folder, or more than one, is a usage error with exit code 2.
    if (positional.size() != 1)
        throw CliUsageError("give the folder to write the demo into");

    QElapsedTimer timer;
    timer.start();
    const demo::DemoReport report = demo::DemoReport::Standard();
    // Progress lines from the generator go to standard output as they are produced.
    const demo::DemoFiles files = demo::WriteDemo(positional.first(), report, [](const QString& line) { cliOut(line); });

    // Paths are quoted so the printed commands still work when they hold spaces; this option text
    // is reused in every command below.
    const QString db = QStringLiteral("--db \"%1\"").arg(files.database);
    const QString names = QStringLiteral("--report \"%1\" --period \"%2\"").arg(report.name, report.periodName);
    cliOut(QStringLiteral("Демото е готово в %1 (%2 s).").arg(files.folder).arg(timer.elapsed() / 1000.0, 0, 'f', 1));
    cliOut(QStringLiteral("  шаблон с маркировка:   %1").arg(files.markedUpTemplate));
    cliOut(QStringLiteral("  дефиниция на отчета:   %1").arg(files.definition));
    cliOut(QStringLiteral("  шаблон за обединение:  %1").arg(files.consolidationTemplate));
    cliOut(QStringLiteral("  отчети на поделения:   %1").arg(files.intakeFolder));
    // Shows the database list followed by the demo user and password as "(user / password)".
    cliOut(QStringLiteral("  списък с бази данни:   %1 (%2 / %3)")
               .arg(files.databaseList, demo::kDemoUser, demo::kDemoPassword));
    cliOut(QStringLiteral("  очаквани суми:         %1").arg(files.expected));
    cliOut(QStringLiteral("  потребителска таблица: %1 (редове в отчетите: %2)").arg(files.userTables).arg(files.vehicles));
    // The commands are printed in the order they must run: import the definition, create the user
    // tables, take the workbooks in, then consolidate, status, table rows, backup and pivot.
    cliOut(QStringLiteral("Главната работа:"));
    cliOut(QStringLiteral("  nolt2005-cli import %1 --xml \"%2\"").arg(db, files.definition));
    cliOut(QStringLiteral("  nolt2005-cli table-create %1 --report \"%2\" --definition \"%3\"")
               .arg(db, report.name, files.userTables));
    cliOut(QStringLiteral("  nolt2005-cli intake %1 %2 --dir \"%3\"").arg(db, names, files.intakeFolder));
    cliOut(QStringLiteral("  nolt2005-cli consolidate %1 %2 --template \"%3\" --out \"%4/consolidated.xls\"")
               .arg(db, names, files.consolidationTemplate, files.folder));
    cliOut(QStringLiteral("  nolt2005-cli status %1 %2").arg(db, names));
    // The table name comes from the same standard vehicle table definition for this report, so it
    // matches the tables written into the user tables file.
    cliOut(QStringLiteral("  nolt2005-cli table-rows %1 %2 --table \"%3\"")
               .arg(db, names, demo::DemoVehicleTable::Standard(report).name));
    cliOut(QStringLiteral("  nolt2005-cli backup %1 --file \"%2/demo.fbk\"").arg(db, files.folder));
    // Rows are grouped by division and columns by sheet column, and --save-as stores this layout
    // under the given name.
    cliOut(QStringLiteral("  nolt2005-cli pivot %1 %2 --rows DIV_SHIF_NAME --columns COL_SHIF_NAME "
                          "--save-as \"Суми по поделения и колони\" --out \"%3/pivot.pdf\"")
               .arg(db, names, files.folder));
    return 0;
}

} // namespace nolt

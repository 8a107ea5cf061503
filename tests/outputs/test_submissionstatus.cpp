// Submission status: who has a stored file of a report for a period.
#include "outputs/submissionstatus.h"
#include "outputsfixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace nolt;

TEST(SubmissionStatus, ListsKeptDivisionsWithTheirMarks)
{
    OutputsFixture f;
    const qint64 report = f.addReport("Отчет");
    const qint64 period = f.addPeriod("Q1");
    const qint64 twice = f.addDivision("100", "Два файла");
    f.addDivision("200", "Без файл");
    const qint64 intake = f.addDivision("999", "От въвеждането", true);
    f.addFile(twice, report, period);
    f.addFile(twice, report, period);
    f.addFile(intake, report, period);

    TSubmissionStatus status(f.transaction);
    QStringList lines;
    for (const SubmissionRow& r : status.Query(report, period))
        lines << r.divShif + " " + r.haveReport();
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (QStringList{"100 Да", "100 Да", "200 Не"}));

    // Before a report and a period are chosen every division shows "Не".
    lines.clear();
    for (const SubmissionRow& r : status.Query(0, 0))
        lines << r.divShif + " " + r.haveReport();
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (QStringList{"100 Не", "200 Не"}));
}

/*
 * Checks an intake selection and collects every unmet precondition into one text. The feedback
 * reports that text as a single error only when at least one check fails.
 */
#include "intake/validateselections.h"

#include "appcore/runfeedback.h"
#include "intake/intakemessages.h"

#include <QFileInfo>

namespace nolt {

QString SelectionErrors(const TIntakeSelection& selection)
{
    const QString lineEnd = QStringLiteral("\n\r");
    QString errors;
    if (selection.reportId == 0)
        errors += IntakeMessages::NoReport() + lineEnd;
    if (selection.periodId == 0)
        errors += IntakeMessages::NoPeriod() + lineEnd;
    // On the single-file page, the path must name an existing regular file and a division must be
    // chosen; the file count is not consulted.
    if (selection.singleFilePage) {
        const QFileInfo file(selection.singleFilePath);
        if (selection.singleFilePath.isEmpty() || !file.exists() || !file.isFile())
            errors += IntakeMessages::NoValidFile() + lineEnd;
        if (selection.singleFileDivision == 0)
            errors += IntakeMessages::NoDivision() + lineEnd;
    } else if (selection.fileCount == 0) {
        errors += IntakeMessages::NoFiles() + lineEnd;
    } else {
        // Each file without a division adds its own line, so all of them are reported at once.
        for (const QString& file : selection.filesWithoutDivision)
            errors += IntakeMessages::FileWithoutDivision(file) + lineEnd;
    }
    return errors;
}

bool ValidateSelections(const TIntakeSelection& selection, TRunFeedback& feedback)
{
    const QString errors = SelectionErrors(selection);
    if (errors.isEmpty())
        return true;
    feedback.Error(errors);
    return false;
}

} // namespace nolt

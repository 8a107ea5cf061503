// ValidateSelections: what must be chosen before "Обработка" may run — a
// report, a period, and either the listed files or one existing workbook
// with its division. Failures are collected and shown together.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace nolt {

class TRunFeedback;

struct TIntakeSelection {
    qint64 reportId = 0;           // 0: no report chosen
    qint64 periodId = 0;           // 0: no period chosen
    bool singleFilePage = false;   // "Файл с данни на поделение" is shown
    QString singleFilePath;        // eFileName
    qint64 singleFileDivision = 0; // the division chosen on that page
    int fileCount = 0;             // rows of the file list
    // Ticked rows of the file list without a division: refused before the
    // run, so no valid file is left unread behind a failing one.
    QStringList filesWithoutDivision;
};

// The failing lines, each followed by "\n\r", in the order report, period,
// file, division, file list; empty when everything is chosen.
QString SelectionErrors(const TIntakeSelection& selection);

// Shows the collected lines in one error dialog and answers false when any
// check fails.
bool ValidateSelections(const TIntakeSelection& selection, TRunFeedback& feedback);

} // namespace nolt

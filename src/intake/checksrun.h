// RunChecksOverFiles: "Проверка" — the report's active checks applied to
// every ticked workbook of the file list. An archive's workbook is checked
// from a temporary copy, so checking writes nothing into the folder.
#pragma once

#include "intake/intakelists.h"
#include "reportdef/checks/reportcheck.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace nolt {

class TArchiveExtractor;
class TSpreadsheet;

struct TFileFindings {
    QString header;        // "Файл: " + DIV_NAME + " (" + FileName + ")"
    QStringList lines;     // tab, check name, ": ", value read, line break
};

struct TChecksResult {
    bool hadChecks = false;          // false: nothing to show
    QVector<TFileFindings> files;    // only files with findings
};

// Starts the reader, checks every ticked file and always stops the reader.
// A workbook that cannot be opened or lacks a checked sheet ends the run with
// the reader's error.
TChecksResult RunChecksOverFiles(TSpreadsheet& reader, const QVector<TReportCheck>& checks,
                                 const QVector<TFileRow>& files, const QString& folder,
                                 const TArchiveExtractor& extractor);

} // namespace nolt

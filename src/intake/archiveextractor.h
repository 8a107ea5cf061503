// TArchiveExtractor: takes the submitted workbook out of a division's .zip
// archive and puts it beside the archive, in place of the external 7za.exe.
// Only the one expected workbook is ever written, and only into the given
// folder: an archive with an absolute path, a ".." step, a link or an entry
// beyond the size bound is refused as a whole. Entry names are UTF-8 when the
// entry says so, otherwise CP866 (see zipentrynames.h).
#pragma once

#include "intake/intakeerror.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace nolt {

// Why an archive was not read: unreadable, damaged, or unsafe.
class TArchiveError : public TIntakeError {
public:
    using TIntakeError::TIntakeError;
};

// The workbook an archive must hold: the archive's name with every "zip"
// replaced by "xls", letter case respected (a.zip -> a.xls,
// zipdata.zip -> xlsdata.xls, A.ZIP -> A.ZIP).
QString ExpectedWorkbookName(const QString& archiveName);

// The workbooks an archive may hold, in the order they are looked for: the
// expected name, then the same name as .xlsx and as .ods (a.zip -> a.xls,
// a.xlsx, a.ods). A name that does not end in ".xls" has no alternatives.
QStringList ExpectedWorkbookNames(const QString& archiveName);

class TArchiveExtractor {
public:
    static constexpr qint64 kDefaultEntryLimit = qint64(256) << 20;   // 256 MiB

    explicit TArchiveExtractor(qint64 entryLimit = kDefaultEntryLimit) : m_entryLimit(entryLimit) {}

    // Extracts the entry whose name (without folders) equals workbookName,
    // letter case ignored, to folder/workbookName, replacing a file of that
    // name. Returns false when the archive holds no such entry. Throws
    // TArchiveError when the archive cannot be read or is unsafe; nothing is
    // then left in the folder.
    bool ExtractWorkbook(const QString& archivePath, const QString& folder, const QString& workbookName) const;

    // The same for the first of several names that the archive holds (by the
    // order of names). Returns the name extracted, or the empty text.
    QString ExtractWorkbook(const QString& archivePath, const QString& folder, const QStringList& names) const;

private:
    qint64 m_entryLimit;
};

} // namespace nolt

// TFileListBuilder: lists a folder's workbooks (.xls, .xlsx, .ods) and .zip
// archives and matches each
// to a division by the recognition mode of the intake settings — a code
// from the file name looked up among the divisions, or a new division the
// intake creates for the file (named after it, or later from a cell).
#pragma once

#include "intake/intakelists.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace nolt {

namespace db { class Transaction; }
class TRunFeedback;
class TIntakeSettings;

// The extensions of the workbooks the intake lists: ".xls", ".xlsx", ".ods".
const QStringList& WorkbookExtensions();

class TFileListBuilder {
public:
    // Divisions created by the listing are inserted in transaction; they last
    // only if a run commits it.
    TFileListBuilder(db::Transaction& transaction, const TIntakeSettings& settings);

    // Empties files, then lists folder/mask.xls, mask.xlsx and mask.ods
    // together, then folder/mask.zip (mask "*" when the setting is empty;
    // letter case ignored, names sorted) through AddFileRow. Warns once through feedback when some file found no division.
    void BuildFileList(const QString& folder, QVector<TFileRow>& files, TRunFeedback& feedback);

    // Appends the row of one file.
    void AddFileRow(const QString& fileName, TFileType type, QVector<TFileRow>& files);

    bool MissingDivision() const { return m_missingDivision; }
    // Reads the division list again on the next lookup.
    void ReloadDivisions() { m_divisionsLoaded = false; }

private:
    struct Division {
        qint64 id = 0;
        QString shif;
        QString longName;
    };
    const Division* FindDivision(const QString& code);
    qint64 InsertDivision(const QString* longName);

    db::Transaction& m_transaction;
    const TIntakeSettings& m_settings;
    QVector<Division> m_divisions;
    bool m_divisionsLoaded = false;
    bool m_missingDivision = false;
};

} // namespace nolt

/*
 * Builds the intake's file list from a folder: first the workbooks, then the archives, each group
 * sorted by name, with each file turned into a row by the recognition mode. The code-based modes
 * look the code up in a division list that is cached on first use. The name-based modes insert a
 * new division for each file into the shared transaction. A flag records whether any file found no
 * division, so one warning covers the whole listing.
 */
#include "intake/filelistbuilder.h"

#include "appcore/runfeedback.h"
#include "db/query.h"
#include "intake/divisioncode.h"
#include "intake/intakemessages.h"
#include "intake/intakesettings.h"
#include "db/generator.h"

#include <QDir>

namespace nolt {

namespace {

// DIVISIONS.DIV_LONG_NAME holds 85 characters; a longer file name would make
// the insert fail, so the division is named with its first 85.
constexpr int kDivisionNameLength = 85;

} // namespace

const QStringList& WorkbookExtensions()
{
    static const QStringList extensions = {QStringLiteral(".xls"), QStringLiteral(".xlsx"), QStringLiteral(".ods")};
    return extensions;
}

TFileListBuilder::TFileListBuilder(db::Transaction& transaction, const TIntakeSettings& settings)
    : m_transaction(transaction), m_settings(settings)
{
}

void TFileListBuilder::BuildFileList(const QString& folder, QVector<TFileRow>& files,
                                     TRunFeedback& feedback)
{
    // An empty mask lists every name. The mask is joined to each extension, so "r*" becomes
    // "r*.xls", "r*.xlsx" and "r*.ods".
    const QString mask = m_settings.Mask().isEmpty() ? QStringLiteral("*") : m_settings.Mask();
    files.clear();
    // Reset for each listing, so the warning reflects only this folder.
    m_missingDivision = false;

    const QDir dir(folder);
    const QDir::Filters filters = QDir::Files | QDir::Hidden | QDir::System;
    if (!folder.isEmpty() && dir.exists()) {
        // The workbooks of every format together, in name order; then the archives.
        QStringList workbookMasks;
        for (const QString& extension : WorkbookExtensions())
            workbookMasks << mask + extension;
        // One call with all three workbook masks sorts the formats together instead of one format
        // after another.
        for (const QString& name : dir.entryList(workbookMasks, filters, QDir::Name))
            AddFileRow(name, TFileType::Xls, files);
        for (const QString& name : dir.entryList({mask + QStringLiteral(".zip")}, filters, QDir::Name))
            AddFileRow(name, TFileType::Zip, files);
    }
    // Set by AddFileRow; a single warning is given however many files lacked a division.
    if (m_missingDivision)
        feedback.Warning(IntakeMessages::MissingDivisions());
}

void TFileListBuilder::AddFileRow(const QString& fileName, TFileType type, QVector<TFileRow>& files)
{
    TFileRow row;
    row.fileName = fileName;   // kept whole, however long
    row.fileType = type;

    switch (m_settings.Recognition()) {
    case RecognitionMode::RegEx:
    case RecognitionMode::Position: {
        const Division* division = FindDivision(DivisionCodeFromFileName(fileName, m_settings));
        if (division) {
            row.active = true;
            row.divId = division->id;
            row.divName = division->longName;
        } else {
            // The file stays in the list but unticked.
            m_missingDivision = true;
            row.active = false;
        }
        break;
    }
    case RecognitionMode::FileName: {
        // Only the division name is cut to 85 characters; fileName keeps the whole name.
        const QString name = fileName.left(kDivisionNameLength);
        row.divId = InsertDivision(&name);
        row.divName = name;
        break;
    }
    case RecognitionMode::FileContent:
        // The division is created without a name. ProcessFile fills it in from a cell later, so
        // until then the row shows a placeholder.
        row.divId = InsertDivision(nullptr);
        row.divName = IntakeMessages::ValueAfterProcessing();
        break;
    }
    files.append(row);
}

const TFileListBuilder::Division* TFileListBuilder::FindDivision(const QString& code)
{
    // The list is read once and reused until ReloadDivisions clears the flag.
    if (!m_divisionsLoaded) {
        m_divisions.clear();
        db::Query query(m_transaction);
        // Divisions the intake created itself have FROM_INPUT_VALUES set, so they are never
        // matched by code.
        query.execute(QStringLiteral("select DIV_ID, DIV_SHIF, DIV_LONG_NAME from DIVISIONS "
                                     "where FROM_INPUT_VALUES is null order by DIV_ID"));
        while (query.next())
            m_divisions.append({query.value(0).toLongLong(), query.value(1).toString(),
                                query.value(2).toString()});
        m_divisionsLoaded = true;
    }
    // An empty code names no division, not even one whose code is empty.
    if (code.isEmpty())
        return nullptr;
    // Codes are compared without letter case. When codes are duplicated, the lowest DIV_ID wins
    // because of the query's order.
    for (const Division& division : m_divisions) {
        if (division.shif.compare(code, Qt::CaseInsensitive) == 0)
            return &division;
    }
    return nullptr;
}

qint64 TFileListBuilder::InsertDivision(const QString* longName)
{
    const qint64 id = db::Generator::next(m_transaction, QStringLiteral("GEN_DIV_ID"));
    db::Query query(m_transaction);
    // With no name, only the id and the intake flag are stored.
    if (longName) {
        query.execute(QStringLiteral("insert into DIVISIONS(DIV_ID,DIV_LONG_NAME,FROM_INPUT_VALUES) "
                                     "values(:ID,:NAME,1)"),
                      {{QStringLiteral("ID"), id}, {QStringLiteral("NAME"), *longName}});
    } else {
        query.execute(QStringLiteral("insert into DIVISIONS(DIV_ID,FROM_INPUT_VALUES) values(:ID,1)"),
                      {{QStringLiteral("ID"), id}});
    }
    return id;
}

} // namespace nolt

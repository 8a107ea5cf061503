/*
 * For one sheet, builds a map from each row kind to a row offset by reading the row kind's key
 * cell and finding the row kind that the key names. Addresses of that row kind are then shifted by
 * the offset, so they land in the named row kind's template row.
 */
#include "intake/dynamicarea.h"

#include "appcore/runfeedback.h"
#include "intake/intakemessages.h"
#include "intake/regexmatch.h"
#include "intake/sheetdefinition.h"
#include "spreadsheet/spreadsheet.h"

#include <QVector>

#include <exception>

namespace nolt {

namespace {

int RowOf(const QString& address)
{
    // Takes the first run of digits in an address, so "$D$12" gives 12.
    return FirstMatch(address, QStringLiteral("\\d+")).toInt();
}

} // namespace

void TDynamicArea::Prepare(const TSheetDefinition& sheet, TSpreadsheet& reader, const QString& dinKey,
                           const QString& fileName, TRunFeedback& feedback)
{
    const bool byName = dinKey == QLatin1String("Name");
    m_change.clear();

    for (const TSheetDefinition::RowKind& v : sheet.RowKinds()) {
        QString key;
        try {
            key = reader.RangeValue(v.dinAddress).toText();
        } catch (const std::exception&) {
            continue;   // an unreadable key cell is treated as an empty one
        }
        // Empty and "0" keys add no entry.
        if (key.isEmpty() || key == QLatin1String("0"))
            continue;
        const TSheetDefinition::RowKind* found = nullptr;
        for (const TSheetDefinition::RowKind& w : sheet.RowKinds()) {
            if ((byName ? w.name : w.shif).compare(key, Qt::CaseInsensitive) == 0) {
                found = &w;
                break;
            }
        }
        if (found) {
            // Change is the row kind's own row minus the named kind's row. A key at row 12 naming
            // a kind keyed at row 15 gives -3, and TranslateAddress then turns D12 into $D$15.
            m_change.insert(v.vidId, RowOf(v.dinAddress) - RowOf(found->dinAddress));
        } else {
            feedback.InfoLine(IntakeMessages::UnknownKeyLine(fileName, key));
            feedback.InfoLine(IntakeMessages::UnknownKeySecondLine());
        }
    }
}

QString TDynamicArea::TranslateAddress(const QString& address, qint64 vidId) const
{
    const auto it = m_change.constFind(vidId);
    if (it == m_change.constEnd())
        return address;
    return QLatin1Char('$') + FirstMatch(address, QStringLiteral("([A-Z]|[a-z])+")) + QLatin1Char('$')
           + QString::number(RowOf(address) - it.value());
}

} // namespace nolt

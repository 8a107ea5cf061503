#include "intake/dynamicarea.h"

#include "db/query.h"
#include "intake/intakefeedback.h"
#include "intake/intakemessages.h"
#include "intake/regexmatch.h"
#include "spreadsheet/spreadsheet.h"

#include <QVector>

#include <exception>

namespace nolt {

namespace {

int RowOf(const QString& address)
{
    return FirstMatch(address, QStringLiteral("\\d+")).toInt();
}

} // namespace

void TDynamicArea::Prepare(db::Transaction& transaction, TSpreadsheet& reader, qint64 sheetId,
                           const QString& dinKey, const QString& fileName, TIntakeFeedback& feedback)
{
    const bool byName = dinKey == QLatin1String("Name");
    const QVariantMap params{{QStringLiteral("Sheet_id"), sheetId}};

    struct KeyCell {
        qint64 vidId = 0;
        QString address;
    };
    QVector<KeyCell> listA;
    {
        db::Query query(transaction);
        query.execute(QStringLiteral("select vid_id, din_address from vid "
                                     "where sheet_id=:Sheet_id and din_address is not null"),
                      params);
        while (query.next())
            listA.append({query.value(0).toLongLong(), query.value(1).toString()});
    }
    struct RowKind {
        QString key;
        QString address;
    };
    QVector<RowKind> listB;
    {
        db::Query query(transaction);
        query.execute(QStringLiteral("select vid_shif,vid_name, din_address from vid "
                                     "where sheet_id=:Sheet_id and din_address is not null"),
                      params);
        while (query.next())
            listB.append({query.value(byName ? 1 : 0).toString(), query.value(2).toString()});
    }
    m_change.clear();

    for (const KeyCell& v : listA) {
        QString key;
        try {
            key = reader.RangeValue(v.address).toText();
        } catch (const std::exception&) {
            continue;   // an unreadable key cell is treated as an empty one
        }
        if (key.isEmpty() || key == QLatin1String("0"))
            continue;
        const RowKind* found = nullptr;
        for (const RowKind& w : listB) {
            if (w.key.compare(key, Qt::CaseInsensitive) == 0) {
                found = &w;
                break;
            }
        }
        if (found) {
            m_change.insert(v.vidId, RowOf(v.address) - RowOf(found->address));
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

/*
 * Converts between a JSON document and table drafts, and turns one draft into a stored table.
 * Reading throws TUserTableError on a parse failure, on a missing or empty tables array, or on a
 * number field that holds another JSON type. Other fields are read leniently, and non-string
 * values become empty text. Writing emits the keys the reader accepts, so written drafts read back
 * the same. The exceptions are the fields it does not write (ids, orientation, flags) and an empty
 * begin or end, which comes back as 1 or 65536.
 */
#include "usertables/tabledraft.h"

#include "usertables/usertableerror.h"
#include "usertables/usertables.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace nolt {

namespace {

int IntOf(const QJsonObject& o, const char* key, int fallback = 0)
{
    // Missing and null both take the fallback, so a begin given as null reads as 1, just like an
    // absent one.
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return fallback;
    // A string such as "6" is refused rather than converted, and the message names the key.
    if (!v.isDouble())
        throw TUserTableError(QStringLiteral("\"%1\" трябва да е число").arg(QLatin1String(key)));
    return v.toInt();
}

} // namespace

QVector<TTableDraft> ReadTableDrafts(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    // The parser's own message is appended to say why the text could not be read.
    if (error.error != QJsonParseError::NoError)
        throw TUserTableError(QStringLiteral("Невалиден документ: ") + error.errorString());
    // A document whose top level is an array gives an empty object here, so it ends at the "no
    // tables" error below.
    const QJsonArray tables = doc.object().value(QLatin1String("tables")).toArray();
    if (tables.isEmpty())
        throw TUserTableError(QStringLiteral("Документът не описва таблици (\"tables\")."));
    QVector<TTableDraft> drafts;
    for (const QJsonValue& tv : tables) {
        // An entry that is not an object becomes an empty object: a draft with empty name and
        // sheet and all defaults, not an error.
        const QJsonObject t = tv.toObject();
        TTableDraft d;
        // New(0) supplies the editor's defaults; the real report id is set only by
        // CreateFromDraft.
        d.table = TTableDefinition::New(0);
        d.table.name = t.value(QLatin1String("name")).toString();
        d.table.sheetName = t.value(QLatin1String("sheet")).toString();
        d.table.begin = IntOf(t, "begin", 1);
        d.table.end = IntOf(t, "end", 65536);
        d.table.critCell = IntOf(t, "criterionColumn");
        // toString's argument is used for a missing or non-string value, so no criterion means all
        // rows.
        d.table.critExp = t.value(QLatin1String("criterion")).toString(CriterionAllRows());
        d.table.sprSheet = t.value(QLatin1String("listingSheet")).toString();
        d.table.sprBegin = IntOf(t, "listingBegin");
        d.table.divInfoCol = IntOf(t, "divisionColumn");
        // A missing columns array yields a table without columns.
        for (const QJsonValue& cv : t.value(QLatin1String("columns")).toArray()) {
            const QJsonObject c = cv.toObject();
            TTableColumn column;
            column.cell = IntOf(c, "cell");
            column.type = c.value(QLatin1String("type")).toString();
            column.size = IntOf(c, "size");
            column.scale = IntOf(c, "scale");
            column.name = c.value(QLatin1String("name")).toString();
            d.columns.append(column);
        }
        drafts.append(d);
    }
    return drafts;
}

QByteArray WriteTableDrafts(const QVector<TTableDraft>& drafts)
{
    QJsonArray tables;
    for (const TTableDraft& d : drafts) {
        // An empty begin or end is written as 1 or 65536, so the document always carries both.
        QJsonObject t{{QStringLiteral("name"), d.table.name},
                      {QStringLiteral("sheet"), d.table.sheetName},
                      {QStringLiteral("begin"), double(d.table.begin.value_or(1))},
                      {QStringLiteral("end"), double(d.table.end.value_or(65536))},
                      {QStringLiteral("criterionColumn"), d.table.critCell},
                      {QStringLiteral("criterion"), d.table.critExp},
                      {QStringLiteral("listingSheet"), d.table.sprSheet},
                      {QStringLiteral("listingBegin"), double(d.table.sprBegin)},
                      {QStringLiteral("divisionColumn"), d.table.divInfoCol}};
        QJsonArray columns;
        for (const TTableColumn& c : d.columns) {
            QJsonObject column{{QStringLiteral("cell"), c.cell}, {QStringLiteral("type"), c.type},
                               {QStringLiteral("name"), c.name}};
            // A zero size or scale stands for empty and is left out; the reader's fallback of 0
            // brings it back.
            if (c.size)
                column.insert(QStringLiteral("size"), c.size);
            if (c.scale)
                column.insert(QStringLiteral("scale"), c.scale);
            columns.append(column);
        }
        t.insert(QStringLiteral("columns"), columns);
        tables.append(t);
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("tables"), tables}}).toJson();
}

qint64 CreateFromDraft(db::Transaction& transaction, qint64 reportId, TTableDraft draft)
{
    TUserTables tables(transaction);
    // The name check runs before anything is saved, so a duplicate name saves nothing.
    if (tables.TableByName(reportId, draft.table.name))
        throw TUserTableError(UserTableMessages::TableExists());
    draft.table.reportId = reportId;
    // Ids are cleared so none from the document's source carries over. The tblId held after
    // SaveTable is what the columns and Create use and what is returned.
    draft.table.tblId = 0;
    tables.SaveTable(draft.table);
    for (TTableColumn& column : draft.columns) {
        column.tsId = 0;
        tables.SaveColumn(draft.table, column);
    }
    // TBL_<n> is created only after the definition and all its columns are saved.
    tables.Create(draft.table.tblId);
    return draft.table.tblId;
}

} // namespace nolt

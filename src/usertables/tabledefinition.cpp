/*
 * Builds a default table row and checks table and column rows before saving. Each check returns
 * the refusal text rather than throwing, and an empty text means the row may be saved.
 */
#include "usertables/tabledefinition.h"

#include "usertables/columntype.h"

namespace nolt {

TTableDefinition TTableDefinition::New(qint64 reportId)
{
    TTableDefinition table;
    table.reportId = reportId;
    table.active = false;
    table.orient = 0;
    table.begin = 1;
    table.end = 65536;
    return table;
}

QString TableRowErrors(const QString& sheetName, bool beginEmpty, bool endEmpty)
{
    QString text;
    // All three checks run and their messages are joined with CR LF, so a row missing sheet and
    // end gives two lines. The last message has no line break after it.
    if (sheetName.isEmpty())
        text += QStringLiteral("Въведете Sheet !!!\r\n");
    if (beginEmpty)
        text += QStringLiteral("Въведете начало\r\n");
    if (endEmpty)
        text += QStringLiteral("Въведете Край");
    return text;
}

QString ColumnRowError(int cell, const QString& type, int size, int scale)
{
    // This check comes first, so a row with neither cell nor type gets only this message.
    if (cell == 0 || type.isEmpty())
        return QStringLiteral("Полетата \"Колона\" и \"Тип\" трябва да имат стойности !!!");
    // The type goes into generated statements: only the four keys pass.
    if (!ColumnTypeByKey(type))
        return QStringLiteral("Невалиден тип на колона: ") + type;
    const QString length = QStringLiteral("Невалидна стойност за поле \"Дължина\" !!!");
    // NUMERIC needs both a length and a scale above zero: size 15 with scale 0 is refused on
    // "Точност". INTEGER and DATE pass whatever their size and scale.
    if (type == QLatin1String("VARCHAR") && size <= 0)
        return length;
    if (type == QLatin1String("NUMERIC")) {
        if (size <= 0)
            return length;
        if (scale <= 0)
            return QStringLiteral("Невалидна стойност за поле \"Точност\" !!!");
    }
    return QString();
}

} // namespace nolt

/*
 * Builds the SQL text that creates and removes a user table TBL_<n> with its foreign key to FILES,
 * its generator and its before-insert trigger. It also builds the statements that mark the table
 * as created and that add or drop single columns. The functions return text only; running it is
 * left to the caller. Column type keys are pasted into the text only after ColumnTypeByKey
 * recognises them.
 */
#include "usertables/usertableddl.h"

#include "usertables/columntype.h"
#include "usertables/usertablenames.h"

#include <stdexcept>

namespace nolt::UserTableDdl {

namespace {

// The type key is pasted into the statement: only the four known words pass.
QString CheckedType(const TTableColumn& column)
{
    // An unknown key throws before any text is returned, so no partial statement comes back.
    if (!ColumnTypeByKey(column.type))
        throw std::invalid_argument("unknown user-table column type");
    return column.type;
}

QString Number(qint64 value) { return QString::number(value); }

} // namespace

QString CreateTable(qint64 tblId, const QVector<TTableColumn>& columns)
{
    QStringList lines;
    // Example: tblId 3 with cell 1 VARCHAR size 40 and cell 2 NUMERIC 12,2 gives the lines ",
    // TBL_1 VARCHAR", " (40)", ", TBL_2 NUMERIC", " (12 , 2)" between the header lines and " )",
    // all joined by newlines; other types take no size.
    lines << QStringLiteral("CREATE TABLE TBL_") + Number(tblId) + QStringLiteral(" (")
          << QStringLiteral("TBL_ID BIGINT NOT NULL PRIMARY KEY, ")
          << QStringLiteral("FILE_ID BIGINT ");
    for (const TTableColumn& column : columns) {
        const QString type = CheckedType(column);
        lines << QStringLiteral(", TBL_") + Number(column.cell) + QLatin1Char(' ') + type;
        if (type == QLatin1String("VARCHAR"))
            lines << QStringLiteral(" (") + Number(column.size) + QLatin1Char(')');
        else if (type == QLatin1String("NUMERIC"))
            lines << QStringLiteral(" (") + Number(column.size) + QStringLiteral(" , ") + Number(column.scale)
                         + QLatin1Char(')');
    }
    lines << QStringLiteral(" )");
    return lines.join(QLatin1Char('\n'));
}

QString AddForeignKey(qint64 tblId)
{
    // With cascading deletes, removing a FILES row also removes that file's rows in TBL_<n>.
    return QStringLiteral("alter table TBL_") + Number(tblId) + QStringLiteral(" add constraint FK_TBL_")
        + Number(tblId)
        + QStringLiteral("_FILES foreign key (FILE_ID) references FILES(FILE_ID) on delete CASCADE on update CASCADE");
}

QString CreateGenerator(qint64 tblId)
{
    // The generator is named through UserTableNames, while the trigger text and DropTable spell
    // GEN_TBL_<n>_ID directly, so these names must stay the same.
    return QStringLiteral("CREATE GENERATOR ") + UserTableNames::Generator(tblId);
}

QString CreateTrigger(qint64 tblId)
{
    // The trigger draws from the generator only when tbl_id is null, so an insert that already
    // carries an id keeps it.
    return QStringList{QStringLiteral("CREATE TRIGGER TBL_") + Number(tblId) + QStringLiteral("_ID_BIO FOR TBL_")
                           + Number(tblId),
                       QStringLiteral("ACTIVE BEFORE INSERT POSITION 0"),
                       QStringLiteral("AS"),
                       QStringLiteral("begin"),
                       QStringLiteral("if (NEW.tbl_id IS NULL) tHEN NEW.tbl_id = GEN_ID(GEN_TBL_") + Number(tblId)
                           + QStringLiteral("_ID,1);"),
                       QStringLiteral("end")}
        .join(QLatin1Char('\n'));
}

QString MarkGenerated(qint64 tblId)
{
    // Creating a table also makes it active.
    return QStringLiteral("update tables set generated=1,tbl_active=1 where tbl_id=") + Number(tblId);
}

QString AddColumn(qint64 tblId, const TTableColumn& column)
{
    const QString type = CheckedType(column);
    QString sql = QStringLiteral("ALTER TABLE TBL_") + Number(tblId) + QStringLiteral(" ADD TBL_")
        + Number(column.cell) + QLatin1Char(' ') + type;
    // NUMERIC becomes "(size,scale)" and VARCHAR "(size)"; the size goes on a new line after the
    // type.
    if (type == QLatin1String("NUMERIC"))
        sql += QStringLiteral("\n(") + Number(column.size) + QLatin1Char(',') + Number(column.scale) + QLatin1Char(')');
    else if (type == QLatin1String("VARCHAR"))
        sql += QStringLiteral("\n(") + Number(column.size) + QLatin1Char(')');
    return sql;
}

QString DropColumn(qint64 tblId, int cell)
{
    return QStringLiteral("ALTER TABLE TBL_") + Number(tblId) + QStringLiteral(" DROP TBL_") + Number(cell);
}

QString DropForeignKey(qint64 tblId)
{
    return QStringLiteral("alter table TBL_") + Number(tblId) + QStringLiteral(" drop constraint FK_TBL_")
        + Number(tblId) + QStringLiteral("_FILES");
}

QStringList DropTable(qint64 tblId)
{
    // The statements are returned in running order, and the last one clears generated and sets
    // tbl_active to 0, reversing MarkGenerated.
    return {QStringLiteral("drop trigger TBL_") + Number(tblId) + QStringLiteral("_ID_BIO"),
            QStringLiteral("drop generator GEN_TBL_") + Number(tblId) + QStringLiteral("_ID"),
            QStringLiteral("delete from TBL_STRUCT where TBL_ID=") + Number(tblId),
            QStringLiteral("drop table TBL_") + Number(tblId),
            QStringLiteral("update tables set generated=null,tbl_active=0 where tbl_id=") + Number(tblId)};
}

} // namespace nolt::UserTableDdl

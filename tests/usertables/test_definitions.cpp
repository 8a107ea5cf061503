// User-table definitions and their generated database objects on a real
// database: the statements "Създаване" runs, the checks of the editor,
// columns added to and dropped from a created table, deleting a table with
// its objects, and a deleted report leaving no TBL_<n> behind.
#include "usertablesfixture.h"

#include "db/dberror.h"
#include "usertables/columntype.h"
#include "usertables/usertableddl.h"
#include "usertables/usertableerror.h"

#include <QDate>

namespace nolt {
namespace {

// Whether a table, generator, trigger or column exists in the catalogue.
bool Relation(db::Transaction& tr, const QString& name)
{
    // "select 1" finds no row for a missing name, and the value is then invalid.
    return db::Scalar::value(tr, QStringLiteral("select 1 from RDB$RELATIONS where RDB$RELATION_NAME = :n"),
                             {{QStringLiteral("n"), name}}).isValid();
}
bool Generator(db::Transaction& tr, const QString& name)
{
    return db::Scalar::value(tr, QStringLiteral("select 1 from RDB$GENERATORS where RDB$GENERATOR_NAME = :n"),
                             {{QStringLiteral("n"), name}}).isValid();
}
bool Trigger(db::Transaction& tr, const QString& name)
{
    return db::Scalar::value(tr, QStringLiteral("select 1 from RDB$TRIGGERS where RDB$TRIGGER_NAME = :n"),
                             {{QStringLiteral("n"), name}}).isValid();
}
QStringList Fields(db::Transaction& tr, const QString& table)
{
    db::Query q(tr);
    // RDB$FIELD_NAME is a padded CHAR in Firebird, so trim is needed to compare names.
    q.execute(QStringLiteral("select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = :n "
                             "order by RDB$FIELD_POSITION"),
              {{QStringLiteral("n"), table}});
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

TEST(UserTableDdl, StatementsAreBuiltFromIdsAndCheckedTypes)
{
    // The table id 7 and the column numbers 3 and 5 form the names TBL_7, TBL_3 and TBL_5; the
    // captions appear in no statement.
    const QVector<TTableColumn> columns{{0, 7, 3, "VARCHAR", 100, 0, "Име"}, {0, 7, 5, "NUMERIC", 15, 2, "Сума"}};
    // TBL_ID is the primary key and FILE_ID follows it. After them the columns come in the given
    // order, VARCHAR with its length and NUMERIC with precision and scale.
    EXPECT_EQ(UserTableDdl::CreateTable(7, columns),
              "CREATE TABLE TBL_7 (\nTBL_ID BIGINT NOT NULL PRIMARY KEY, \nFILE_ID BIGINT \n, TBL_3 VARCHAR\n (100)\n"
              ", TBL_5 NUMERIC\n (15 , 2)\n )");
    EXPECT_EQ(UserTableDdl::AddColumn(7, columns[1]), "ALTER TABLE TBL_7 ADD TBL_5 NUMERIC\n(15,2)");
    // DATE takes no size, so the statement has no brackets.
    EXPECT_EQ(UserTableDdl::AddColumn(7, {0, 7, 4, "DATE", 0, 0, ""}), "ALTER TABLE TBL_7 ADD TBL_4 DATE");
    EXPECT_EQ(UserTableDdl::DropColumn(7, 3), "ALTER TABLE TBL_7 DROP TBL_3");
    // A type that is none of the four never reaches a statement.
    EXPECT_THROW(UserTableDdl::AddColumn(7, {0, 7, 4, "DATE); drop table FILES; --", 0, 0, ""}),
                 std::invalid_argument);
}

TEST(UserTableColumns, TypeDefaultsAndChecks)
{
    // Worked defaults: NUMERIC with 0 becomes 15,2; NUMERIC 18,0 keeps 18 and raises the scale to
    // 2; VARCHAR with 0 becomes 100 and loses its scale; DATE and INTEGER have both values
    // cleared.
    struct Defaults {
        const char* type;
        int size, scale, expectedSize, expectedScale;
    } defaults[] = {{"NUMERIC", 0, 0, 15, 2}, {"DATE", 15, 2, 0, 0},   {"VARCHAR", 0, 4, 100, 0},
                    {"VARCHAR", 30, 0, 30, 0}, {"INTEGER", 8, 1, 0, 0}, {"NUMERIC", 18, 0, 18, 2}};
    for (const Defaults& d : defaults) {
        int size = d.size, scale = d.scale;
        ApplyTypeDefaults(QString::fromLatin1(d.type), size, scale);
        EXPECT_EQ(size, d.expectedSize) << d.type;
        EXPECT_EQ(scale, d.expectedScale) << d.type;
    }
    const QString both = "Полетата \"Колона\" и \"Тип\" трябва да имат стойности !!!";
    const QString length = "Невалидна стойност за поле \"Дължина\" !!!";
    const QString scale = "Невалидна стойност за поле \"Точност\" !!!";
    // Column 0 or an empty type gives the "both fields" message. A length of 0 or -1 gives the
    // length message, and NUMERIC with scale 0 gives the scale message. A valid row gives an empty
    // text.
    EXPECT_EQ(ColumnRowError(0, "VARCHAR", 10, 0), both);
    EXPECT_EQ(ColumnRowError(3, "", 10, 0), both);
    EXPECT_EQ(ColumnRowError(3, "VARCHAR", 0, 0), length);
    EXPECT_EQ(ColumnRowError(3, "NUMERIC", -1, 2), length);
    EXPECT_EQ(ColumnRowError(3, "NUMERIC", 15, 0), scale);
    EXPECT_EQ(ColumnRowError(3, "NUMERIC", 15, 2), "");
    EXPECT_EQ(ColumnRowError(3, "DATE", 0, 0), "");
    // Each missing part adds its own message, and the messages are joined with CR LF.
    EXPECT_EQ(TableRowErrors("", true, true), "Въведете Sheet !!!\r\nВъведете начало\r\nВъведете Край");
    EXPECT_EQ(TableRowErrors("Лист", false, true), "Въведете Край");
}

TEST_F(UserTablesTest, CreateMakesTheTableWithKeyForeignKeyGeneratorAndTrigger)
{
    // A definition saved without Create is neither generated nor active; Create sets both.
    TTableDefinition t = Define({Column(5, "NUMERIC", 15, 2), Column(3, "VARCHAR", 100)}, false);
    EXPECT_FALSE(t.generated);
    EXPECT_FALSE(t.active);
    TUserTables tables(*tr);
    ASSERT_EQ(tables.Create(t.tblId), TUserTables::CreateResult::Created);

    const QString name = "TBL_" + QString::number(t.tblId);
    // The columns were given as 5 then 3, but the table orders them by number: TBL_3 before TBL_5.
    EXPECT_EQ(Fields(*tr, name), (QStringList{"TBL_ID", "FILE_ID", "TBL_3", "TBL_5"}));
    EXPECT_TRUE(Generator(*tr, "GEN_" + name + "_ID"));
    EXPECT_TRUE(Trigger(*tr, name + "_ID_BIO"));
    t = *tables.Table(t.tblId);
    EXPECT_TRUE(t.generated);
    EXPECT_TRUE(t.active);

    // The trigger numbers a row inserted without a key; the column types
    // hold what their definitions say.
    const qint64 file = AddFile(divA, period1);
    db::Query q(*tr);
    // 100 characters fit VARCHAR(100), and 13 integer digits with 2 decimals fit NUMERIC(15,2).
    // 101 characters are refused by the database.
    q.execute("insert into " + name + " (FILE_ID, TBL_3, TBL_5) values (:f, :t, :n)",
              {{"f", file}, {"t", QString(100, QChar(u'я'))}, {"n", "1234567890123.45"}});
    EXPECT_EQ(Scalar("select count(*) from " + name + " where TBL_ID > 0 and TBL_5 = 1234567890123.45"), 1);
    EXPECT_THROW(q.execute("insert into " + name + " (FILE_ID, TBL_3) values (:f, :t)",
                           {{"f", file}, {"t", QString(101, QChar(u'я'))}}),
                 db::DbError);

    // Pressing it again changes nothing.
    EXPECT_EQ(tables.Create(t.tblId), TUserTables::CreateResult::AlreadyExists);
    EXPECT_EQ(Fields(*tr, name).size(), 4);

    // Deleting a file removes its rows through the foreign key.
    q.execute("delete from FILES where FILE_ID = :f", {{"f", file}});
    EXPECT_EQ(Scalar("select count(*) from " + name), 0);
}

TEST_F(UserTablesTest, ColumnsAreCheckedWhenSaved)
{
    TTableDefinition t = Define({Column(3, "VARCHAR", 100)}, false);
    TUserTables tables(*tr);
    // Column 3 already exists, so saving it again fails with this message.
    TTableColumn twice = Column(3, "INTEGER");
    try {
        tables.SaveColumn(t, twice);
        FAIL() << "column 3 saved twice";
    } catch (const TUserTableError& e) {
        EXPECT_EQ(e.text(), "Колоната вече съществува !!!");
    }
    TTableColumn noScale = Column(4, "NUMERIC", 15, 0);
    // NUMERIC with scale 0 is refused at save time, so only the first column is stored.
    EXPECT_THROW(tables.SaveColumn(t, noScale), TUserTableError);
    EXPECT_EQ(tables.Columns(t.tblId).size(), 1);

    // New does not leave the end empty, so after begin is cleared only the sheet and the begin are
    // reported.
    TTableDefinition incomplete = TTableDefinition::New(reportId);
    incomplete.begin.reset();
    try {
        tables.SaveTable(incomplete);
        FAIL() << "a table without sheet saved";
    } catch (const TUserTableError& e) {
        EXPECT_EQ(e.text(), "Въведете Sheet !!!\r\nВъведете начало\r\n");
    }
}

TEST_F(UserTablesTest, ColumnsOfACreatedTableAreAddedAndDroppedInTheDatabase)
{
    TTableDefinition t = Define({Column(3, "VARCHAR", 20)}, true);
    const QString name = "TBL_" + QString::number(t.tblId);
    TUserTables tables(*tr);

    TTableColumn date = Column(4, "DATE");
    tables.SaveColumn(t, date);
    TTableColumn amount = Column(6, "NUMERIC", 12, 3);
    tables.SaveColumn(t, amount);
    // Firebird applies DDL at commit, so the catalogue is read after commitRetaining.
    tr->commitRetaining();
    EXPECT_EQ(Fields(*tr, name), (QStringList{"TBL_ID", "FILE_ID", "TBL_3", "TBL_4", "TBL_6"}));

    db::Query q(*tr);
    // The row puts a value in TBL_6, so the drop below removes a column that holds data.
    q.execute("insert into " + name + " (FILE_ID, TBL_4, TBL_6) values (:f, :d, 1.125)",
              {{"f", AddFile(divA, period1)}, {"d", QDate(2024, 5, 1)}});
    // DeleteColumn drops the database column and its definition, which leaves two definitions.
    tables.DeleteColumn(t, amount);
    tr->commitRetaining();
    EXPECT_EQ(Fields(*tr, name), (QStringList{"TBL_ID", "FILE_ID", "TBL_3", "TBL_4"}));
    EXPECT_EQ(tables.Columns(t.tblId).size(), 2);

    // Of an existing column of a created table only the caption changes.
    date.type = "INTEGER";
    date.name = "Дата на покупка";
    tables.SaveColumn(t, date);
    const QVector<TTableColumn> columns = tables.Columns(t.tblId);
    EXPECT_EQ(columns[1].type, "DATE");
    EXPECT_EQ(columns[1].name, "Дата на покупка");
}

// The foreign key is looked up by its constraint name, FK_<table>_FILES.
bool ForeignKey(db::Transaction& tr, const QString& name)
{
    return db::Scalar::value(tr, QStringLiteral("select 1 from RDB$RELATION_CONSTRAINTS where RDB$CONSTRAINT_NAME = :n"),
                             {{QStringLiteral("n"), name}}).isValid();
}

TEST_F(UserTablesTest, DeletingATableDropsItsObjectsOrKeepsEverythingWithTheMessage)
{
    TTableDefinition created = Define({Column(3, "VARCHAR", 20)}, true);
    TTableDefinition draft = Define({Column(3, "VARCHAR", 20)}, false);
    const QString name = "TBL_" + QString::number(created.tblId);
    TUserTables tables(*tr);
    // Rows that went with their file through the foreign key's cascade.
    db::Query q(*tr);
    // The cascade removes the inserted row, so the table is empty and only the view below blocks
    // the drop.
    q.execute("insert into " + name + " (FILE_ID, TBL_3) values (:f, 'ред')", {{"f", AddFile(divA, period1)}});
    q.execute("delete from FILES");
    tr->commitRetaining();

    // A view over the table makes the database refuse the drop.
    q.execute("create view V_USES_TABLE as select TBL_3 from " + name);
    tr->commitRetaining();
    try {
        // On refusal DeleteTable keeps the generated flag, the table, its trigger, generator,
        // foreign key and column definitions, and reports the message.
        tables.DeleteTable(created.tblId);
        FAIL() << "a table in use was deleted";
    } catch (const TUserTableError& e) {
        EXPECT_EQ(e.text(), "Не можете да изтриете записа проверете дали таблицата се използва !!! ");
    }
    tr->commitRetaining();
    EXPECT_TRUE(tables.Table(created.tblId)->generated);
    EXPECT_TRUE(Relation(*tr, name));
    EXPECT_TRUE(Trigger(*tr, name + "_ID_BIO"));
    EXPECT_TRUE(Generator(*tr, "GEN_" + name + "_ID"));
    EXPECT_TRUE(ForeignKey(*tr, "FK_" + name + "_FILES"));
    EXPECT_EQ(tables.Columns(created.tblId).size(), 1);

    q.execute("drop view V_USES_TABLE");
    tr->commitRetaining();
    tables.DeleteTable(created.tblId);
    tables.DeleteTable(draft.tblId);
    // The rollback undoes only the draft's deletion, which removed just its definition row. The
    // created table's drop and definition removal are already committed.
    tr->rollbackRetaining();   // "Отказ" cannot bring back a dropped table's definition
    EXPECT_FALSE(Relation(*tr, name));
    EXPECT_FALSE(Generator(*tr, "GEN_" + name + "_ID"));
    EXPECT_FALSE(Trigger(*tr, name + "_ID_BIO"));
    EXPECT_FALSE(tables.Table(created.tblId).has_value());
    EXPECT_TRUE(tables.Table(draft.tblId).has_value());   // a draft is a row like any other
}

TEST_F(UserTablesTest, DeletingAReportLeavesNoGeneratedTableBehind)
{
    TTableDefinition mine = Define({Column(3, "VARCHAR", 20)}, true);
    TTableDefinition other = Define({Column(3, "VARCHAR", 20)}, true, otherReportId);
    const QString name = "TBL_" + QString::number(mine.tblId);
    {
        // (A statement still prepared on the table would keep it in use.)
        db::Query q(*tr);
        // The inner scope ends this query before the drop, so no prepared statement still holds
        // the table.
        q.execute("insert into " + name + " (FILE_ID, TBL_3) values (:f, 'ред')", {{"f", AddFile(divA, period1)}});
    }
    tr->commitRetaining();

    // The report's generated tables are dropped before DELETE_REPORT removes the report's rows.
    DropReportUserTables(*tr, reportId);
    db::Query q(*tr);
    q.execute("execute procedure DELETE_REPORT(:r)", {{"r", reportId}});
    tr->commitRetaining();
    EXPECT_FALSE(Relation(*tr, name));
    EXPECT_FALSE(Generator(*tr, "GEN_" + name + "_ID"));
    EXPECT_FALSE(Trigger(*tr, name + "_ID_BIO"));
    // The other report's table stays in the database.
    EXPECT_TRUE(Relation(*tr, "TBL_" + QString::number(other.tblId)));
    EXPECT_EQ(Scalar("select count(*) from REPORT where REPORT_ID = :r", {{"r", reportId}}), 0);
    // TABLES keeps one row, the other report's definition.
    EXPECT_EQ(Scalar("select count(*) from TABLES"), 1);
}

} // namespace
} // namespace nolt

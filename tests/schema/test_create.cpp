// CreateDatabase: a new file with every object of the schema; an existing
// file is refused and left as it was.
#include "db/connection.h"
#include "db/dberror.h"
#include "db/scalar.h"
#include "db/transaction.h"
#include "schema/createdatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace nolt;

// The file name contains a space. The test checks that every named object of each kind exists
// exactly once.
TEST(SchemaCreate, NewDatabaseHoldsEveryObject)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("new database.fdb");
    CreateDatabase(path);
    ASSERT_TRUE(QFile::exists(path));

    db::ConnectionParams params;
    params.database = path;
    db::Connection connection;
    connection.open(params);
    db::Transaction tr(connection);
    // One kind of object: a query that counts user objects of that kind, the catalogue column that
    // holds the name, and the expected names separated by spaces.
    struct Kind
    {
        const char *catalogue;  // counts user objects of one kind
        const char *nameColumn;
        const char *names;
    };
    const Kind kinds[] = {
        {"select count(*) from RDB$RELATIONS where RDB$VIEW_BLR is null and RDB$SYSTEM_FLAG = 0",
         "RDB$RELATION_NAME",
         "REPORT SHEETS VID COLUMNS DATA_CELLS INF_CELLS CHECK_CELLS CHECK_REPORT REGION TOWN "
         "DIVISIONS PERIODS FILES CELL_DATA TABLES TBL_STRUCT TBL_SPR CUBE_SPR_DATA FR_SPR "
         "PARALLELCOL B3_SPR B3_SHEETS B3_SUMMARY EX PARAMETERS"},
        {"select count(*) from RDB$RELATIONS where RDB$VIEW_BLR is not null and RDB$SYSTEM_FLAG = 0",
         "RDB$RELATION_NAME", "DATA_VIEW"},
        {"select count(*) from RDB$PROCEDURES where RDB$SYSTEM_FLAG = 0", "RDB$PROCEDURE_NAME",
         "PROC_ADD_PERIOD PROC_SHEET PROC_VID PROC_REPORT PROC_COLUMNS PROC_DATA_CELLS_CHECK "
         "PROC_FILES DELETE_VALUES DELETE_REPORT DELETE_REPORT_DATA PROC_GET_DIV_FROM_FILE "
         "PROC_GET_PERIOD_FROM_FILE"},
        {"select count(*) from RDB$FIELDS where RDB$FIELD_NAME starting with 'DOM_'", "RDB$FIELD_NAME",
         "DOM_ID DOM_SHIF DOM_CELL_ADDRESS DOM_V50 DOM_V256 DOM_INT DOM_XLS_NAME"},
        {"select count(*) from RDB$RELATION_CONSTRAINTS where RDB$CONSTRAINT_TYPE = 'FOREIGN KEY'",
         "RDB$CONSTRAINT_NAME",
         "FK_CELL_DATA_DATACELL FK_TBL_SPR_TABLE FK_CUBE_SPR_DATA_SHEET"},
        {"select count(*) from RDB$TRIGGERS where RDB$SYSTEM_FLAG = 0", "RDB$TRIGGER_NAME",
         "DIVISIONS_BI0"},
    };
    for (const Kind &k : kinds) {
        // Nested traces, so a failure reports both the kind's name list and the one missing name.
        SCOPED_TRACE(k.names);
        for (const QString &name : QString(k.names).split(' ')) {
            SCOPED_TRACE(name.toStdString());
            // Narrows the count to one name, trimmed because catalogue names are padded. For a
            // table name the text becomes "... RDB$SYSTEM_FLAG = 0 and trim(RDB$RELATION_NAME) =
            // :name".
            const QString named =
                QString("%1 and trim(%2) = :name").arg(k.catalogue, k.nameColumn);
            EXPECT_EQ(db::Scalar::integer(tr, named, {{"name", name}}), 1);
        }
    }
    // The trigger that the schema upgrade reinstalls sits where it expects it.
    EXPECT_EQ(db::Scalar::integer(tr, "select RDB$TRIGGER_SEQUENCE from RDB$TRIGGERS "
                                      "where RDB$TRIGGER_NAME = 'DIVISIONS_BI0' "
                                      "and RDB$TRIGGER_TYPE = 1 and RDB$TRIGGER_INACTIVE = 0",
                                  {}, -1),
              0);
}

TEST(SchemaCreate, ExistingFileIsRefusedAndKept)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("data.fdb");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("someone's data");
    }
    // The file is not a database. It must still be refused with DbError rather than replaced.
    EXPECT_THROW(CreateDatabase(path), db::DbError);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("someone's data"));
}

#pragma once
// TempDatabase: a fresh embedded database file in a temporary folder, created
// through the layer and opened for the test; removed with the folder.
#include "db/connection.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace nolt::db::test {

class TempDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        params.database = dir.filePath(QStringLiteral("test.fdb"));
        params.user = QStringLiteral("SYSDBA");
        params.forcedWrites = false;   // a throw-away file needs no flush per commit
        conn.create(params);
    }

    QTemporaryDir dir;
    ConnectionParams params;
    Connection conn;
};

} // namespace nolt::db::test

// A fresh database per test fixture, copied from one made by create.sql.
#include "support/testdatabase.h"

#include "schema/createdatabase.h"

#include <QDir>
#include <QFile>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace nolt {

namespace {

// The database created from the script once per process; removed at exit.
class TemplateDatabase
{
public:
    TemplateDatabase()
    {
        if (!mDir.isValid())
            throw std::runtime_error("cannot create a temporary folder for the test database");
        mPath = QDir(mDir.path()).filePath(QStringLiteral("template.fdb"));
        CreateDatabase(mPath, QStringLiteral("SYSDBA"), QString());
    }
    const QString &path() const { return mPath; }

private:
    QTemporaryDir mDir;
    QString mPath;
};

const QString &templatePath()
{
    static std::once_flag once;
    static std::unique_ptr<TemplateDatabase> instance;
    std::call_once(once, [] { instance = std::make_unique<TemplateDatabase>(); });
    return instance->path();
}

} // namespace

TestDatabase::TestDatabase()
{
    if (!mDir.isValid())
        throw std::runtime_error("cannot create a temporary folder for the test database");
    mPath = QDir(mDir.path()).filePath(QStringLiteral("test.fdb"));
    if (!QFile::copy(templatePath(), mPath))
        throw std::runtime_error("cannot copy the template database to " + mPath.toStdString());
    QFile::setPermissions(mPath, QFile::ReadOwner | QFile::WriteOwner);
    mConnection.open(params());
}

TestDatabase::~TestDatabase()
{
    close();
}

db::ConnectionParams TestDatabase::params() const
{
    db::ConnectionParams p;
    p.database = mPath;
    p.user = QStringLiteral("SYSDBA");
    return p;
}

void TestDatabase::reopen()
{
    close();
    mConnection.open(params());
}

void TestDatabase::close()
{
    if (mConnection.isOpen())
        mConnection.close();
}

} // namespace nolt

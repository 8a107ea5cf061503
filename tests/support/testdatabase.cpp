// A fresh database per test fixture, copied from one made by create.sql.
#include "support/testdatabase.h"

#include "schema/createdatabase.h"
#include "schema/creationscript.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <firebird/Interface.h>
#include <stdexcept>
#include <unistd.h>

namespace nolt {

namespace {

// Test databases need no protection against power loss: switching forced
// writes off makes each commit an ordinary write, which on a busy disk is
// the difference between seconds and milliseconds per test.
void switchOffForcedWrites(const QString &path)
{
    using namespace Firebird;
    IMaster *master = fb_get_master_interface();
    ThrowStatusWrapper status(master->getStatus());
    IXpbBuilder *dpb = nullptr;
    try {
        dpb = master->getUtilInterface()->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&status, isc_dpb_user_name, "SYSDBA");
        dpb->insertInt(&status, isc_dpb_force_write, 0);
        const QByteArray name = QFile::encodeName(path);
        IAttachment *attachment = master->getDispatcher()->attachDatabase(
            &status, name.constData(), dpb->getBufferLength(&status), dpb->getBuffer(&status));
        attachment->detach(&status);
        dpb->dispose();
    } catch (const FbException &e) {
        if (dpb)
            dpb->dispose();
        char text[512];
        master->getUtilInterface()->formatStatus(text, sizeof text, e.getStatus());
        status.dispose();
        throw std::runtime_error(std::string("cannot switch off forced writes: ") + text);
    }
    status.dispose();
}

// The database made from the creation script, shared by every test process
// of this user: it lives in the temporary folder under a name that carries
// a hash of the script, so a changed script makes a new one. It is created
// under a private name and renamed into place, so a concurrent process sees
// either no file or a complete one.
QString makeTemplate()
{
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray(creationScriptText()), QCryptographicHash::Sha1).toHex();
    const QString path = QDir(QDir::tempPath())
                             .filePath(QStringLiteral("nolt-testdb-%1-%2.fdb")
                                           .arg(getuid())
                                           .arg(QString::fromLatin1(hash.left(16))));
    if (QFile::exists(path))
        return path;
    QTemporaryDir work(QDir(QDir::tempPath()).filePath(QStringLiteral("nolt-testdb-XXXXXX")));
    if (!work.isValid())
        throw std::runtime_error("cannot create a temporary folder for the test database");
    const QString fresh = QDir(work.path()).filePath(QStringLiteral("template.fdb"));
    CreateDatabase(fresh, QStringLiteral("SYSDBA"), QString());
    switchOffForcedWrites(fresh);
    if (!QFile::rename(fresh, path) && !QFile::exists(path))
        throw std::runtime_error("cannot store the template database as " + path.toStdString());
    return path;
}

const QString &templatePath()
{
    static const QString path = makeTemplate();
    return path;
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

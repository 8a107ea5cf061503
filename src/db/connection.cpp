#include "db/connection.h"

#include "db/dberror.h"
#include "db/fbapi.h"
#include "db/transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <vector>

namespace nolt::db {

using namespace Firebird;

Connection::Connection() = default;

Connection::~Connection()
{
    try {
        close();
    } catch (const std::exception &e) {
        // A destructor must not throw; the engine frees what is left when
        // the process ends.
        qWarning("Closing the database connection failed: %s", e.what());
    }
    // Transactions that outlive the connection must not reach back into it.
    for (Transaction *t : std::vector<Transaction *>(m_transactions.begin(), m_transactions.end()))
        t->connectionDestroyed();
}

void Connection::prepareEnvironment()
{
    if (!qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
        return;
    // The engine's default lock folder /tmp/firebird may belong to another
    // user; a folder of our own avoids that and keeps other programs out.
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty() || !QFileInfo(base).isWritable())
        base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    const QString dir = base + QStringLiteral("/nolt2005/firebird-lock");
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("FIREBIRD_LOCK", QFile::encodeName(dir));
}

bool Connection::isRemoteConnectionString(const QString &database)
{
    // "host:path" or "host/port:path"; a path starting with '/' is local
    // even if it holds a ':' later on.
    const qsizetype colon = database.indexOf(QLatin1Char(':'));
    if (colon <= 0)
        return false;
    const qsizetype slash = database.indexOf(QLatin1Char('/'));
    return slash != 0;
}

bool Connection::isRemote() const
{
    return isRemoteConnectionString(m_params.database);
}

Firebird::IAttachment *Connection::attachment() const
{
    if (!m_attachment)
        throw DbError(QStringLiteral("Няма връзка с базата данни."));
    return m_attachment;
}

namespace {

// The embedded engine locks a database file for its process: another
// process's engine (the program and the command-line tool at once, or two
// copies of the program) gets an I/O error of the "lock" operation.
bool isHeldByAnotherEngine(const DbError &error)
{
    return error.code() == DbError::FileInUse
           && (error.text().contains(QLatin1String("\"lock\" operation"))
               || error.text().contains(QLatin1String("already opened")));
}

} // namespace

void Connection::open(const ConnectionParams &params)
{
    attach(params, false);
}

void Connection::create(const ConnectionParams &params)
{
    attach(params, true);
}

void Connection::attach(const ConnectionParams &params, bool createFile)
{
    close();
    fb::Status status;
    IXpbBuilder *dpb = nullptr;
    try {
        dpb = fb::util()->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&status, isc_dpb_user_name, params.user.toUtf8().constData());
        if (!params.password.isEmpty())
            dpb->insertString(&status, isc_dpb_password, params.password.toUtf8().constData());
        if (!params.role.isEmpty())
            dpb->insertString(&status, isc_dpb_sql_role_name, params.role.toUtf8().constData());
        dpb->insertString(&status, isc_dpb_lc_ctype, "WIN1251");
        if (params.forcedWrites)
            dpb->insertInt(&status, isc_dpb_force_write, *params.forcedWrites ? 1 : 0);
        if (createFile) {
            dpb->insertInt(&status, isc_dpb_page_size, 8192);
            dpb->insertInt(&status, isc_dpb_sql_dialect, 3);
            dpb->insertString(&status, isc_dpb_set_db_charset, "WIN1251");
        }
        const QByteArray name = QFile::encodeName(params.database);
        if (createFile)
            m_attachment = fb::provider()->createDatabase(&status, name.constData(), dpb->getBufferLength(&status),
                                                          dpb->getBuffer(&status));
        else
            m_attachment = fb::provider()->attachDatabase(&status, name.constData(), dpb->getBufferLength(&status),
                                                          dpb->getBuffer(&status));
        dpb->dispose();
    } catch (const FbException &e) {
        if (dpb)
            dpb->dispose();
        try {
            fb::raise(e);
        } catch (const DbError &error) {
            if (!isRemoteConnectionString(params.database) && isHeldByAnotherEngine(error))
                throw DbError(QStringLiteral("Базата данни е отворена от друга програма: %1\n"
                                             "Затворете другата програма или работете през сървър на Firebird.\n\n%2")
                                  .arg(QDir::toNativeSeparators(params.database), error.text()),
                              error.code());
            throw;
        }
    }
    m_params = params;
}

void Connection::close()
{
    if (!m_attachment)
        return;
    // Copy: ending a transaction does not unregister it, but be safe.
    const std::vector<Transaction *> open(m_transactions.begin(), m_transactions.end());
    for (Transaction *t : open)
        t->connectionClosing();
    IAttachment *att = m_attachment;
    m_attachment = nullptr;
    fb::Status status;
    try {
        att->detach(&status);   // releases the interface on success
    } catch (const FbException &e) {
        att->release();
        fb::raise(e);
    }
}

} // namespace nolt::db

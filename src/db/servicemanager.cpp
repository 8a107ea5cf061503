/*
 * Drives the Firebird service manager: it attaches, starts a backup or restore, and reads the
 * service's log until the service ends. Service parameter blocks are built through Spb, and each
 * FbException is passed to fb::raise. The calls run in this order: attach(), then startBackup() or
 * startRestore(), then waitForEnd(), which reads the output and then calls settle(). Every
 * operation reaches the service through handle(). attach() records the user and whether the
 * service manager is local, and the start calls record the database; settle() uses them.
 */
#include "db/servicemanager.h"

#include "db/dberror.h"
#include "db/fbapi.h"

#include <QFile>

#include <vector>

namespace nolt::db {

using namespace Firebird;

namespace {

// Builds a service parameter block of the given kind and hands its bytes over.
class Spb {
public:
    // The builder starts empty. Callers build the block inside their FbException handlers, so
    // builder errors reach those handlers.
    explicit Spb(unsigned kind)
    {
        fb::Status status;
        m_builder = fb::util()->getXpbBuilder(&status, kind, nullptr, 0);
    }
    ~Spb() { m_builder->dispose(); }
    Spb(const Spb &) = delete;
    Spb &operator=(const Spb &) = delete;

    void tag(unsigned char tag)
    {
        fb::Status status;
        m_builder->insertTag(&status, tag);
    }
    void text(unsigned char tag, const QByteArray &value)
    {
        fb::Status status;
        m_builder->insertString(&status, tag, value.constData());
    }
    void number(unsigned char tag, unsigned value)
    {
        fb::Status status;
        m_builder->insertInt(&status, tag, static_cast<int>(value));
    }
    unsigned length()
    {
        fb::Status status;
        return m_builder->getBufferLength(&status);
    }
    const unsigned char *buffer()
    {
        fb::Status status;
        return m_builder->getBuffer(&status);
    }

private:
    IXpbBuilder *m_builder = nullptr;
};

QByteArray fileName(const QString &path)
{
    // Uses Qt's local file name encoding rather than UTF-8, for both database and backup paths.
    return QFile::encodeName(path);
}

int readLength(const unsigned char *p)
{
    // Two bytes, low byte first: bytes 0x10 0x01 give 16 + 256 = 272.
    return p[0] | (p[1] << 8);
}

} // namespace

ServiceManager::ServiceManager() = default;

ServiceManager::~ServiceManager()
{
    // detach() can throw; exceptions derived from std::exception are logged instead of leaving the
    // destructor.
    try {
        detach();
    } catch (const std::exception &e) {
        qWarning("Detaching from the service manager failed: %s", e.what());
    }
}

IService *ServiceManager::handle() const
{
    if (!m_service)
        throw DbError(QStringLiteral("Няма връзка с услугите на сървъра."));
    return m_service;
}

void ServiceManager::attach(const QString &serviceName, const QString &user, const QString &password)
{
    // Any earlier attachment is dropped first, so one object holds at most one service attachment.
    detach();
    fb::Status status;
    try {
        Spb spb(IXpbBuilder::SPB_ATTACH);
        spb.text(isc_spb_user_name, user.toUtf8());
        if (!password.isEmpty())
            spb.text(isc_spb_password, password.toUtf8());
        // Only the bare name "service_mgr", with no server part, counts as local; settle() does
        // its work only then.
        m_local = serviceName == QLatin1String("service_mgr");
        m_user = user;
        m_service = fb::provider()->attachServiceManager(&status, serviceName.toUtf8().constData(),
                                                         spb.length(), spb.buffer());
    } catch (const FbException &e) {
        fb::raise(e);
    }
}

void ServiceManager::detach()
{
    if (!m_service)
        return;
    IService *service = m_service;
    // Cleared before detaching, so after a failure the object is already detached and another
    // detach() returns at once.
    m_service = nullptr;
    fb::Status status;
    try {
        service->detach(&status); // releases the interface on success
    } catch (const FbException &e) {
        // A failed detach leaves the interface held, so it is released here before the error is
        // raised again.
        service->release();
        fb::raise(e);
    }
}

void ServiceManager::startBackup(const QString &database, const QString &backupFile,
                                 const BackupOptions &options)
{
    // Each true option adds its own bit to the value sent with isc_spb_options.
    unsigned flags = 0;
    if (options.nonTransportable)
        flags |= isc_spb_bkp_non_transportable;
    if (options.metadataOnly)
        flags |= isc_spb_bkp_metadata_only;
    if (options.noGarbageCollection)
        flags |= isc_spb_bkp_no_garbage_collect;
    if (options.ignoreLimbo)
        flags |= isc_spb_bkp_ignore_limbo;
    if (options.ignoreChecksums)
        flags |= isc_spb_bkp_ignore_checksums;
    if (options.convertExtTables)
        flags |= isc_spb_bkp_convert;
    fb::Status status;
    try {
        Spb spb(IXpbBuilder::SPB_START);
        // Recorded for settle(), which attaches to this database after the output ends.
        m_database = database;
        spb.tag(isc_action_svc_backup);
        spb.text(isc_spb_dbname, fileName(database));
        spb.text(isc_spb_bkp_file, fileName(backupFile));
        spb.number(isc_spb_options, flags);
        // The log is always asked for: the service then reports as it goes,
        // so reading its output never waits long and a window stays live.
        spb.tag(isc_spb_verbose);
        handle()->start(&status, spb.length(), spb.buffer());
    } catch (const FbException &e) {
        fb::raise(e);
    }
}

void ServiceManager::startRestore(const QString &backupFile, const QString &database,
                                  const RestoreOptions &options)
{
    // One of replace or create is always set. With replace false and deactivateIndexes true, the
    // value is isc_spb_res_create | isc_spb_res_deactivate_idx.
    unsigned flags = options.replace ? isc_spb_res_replace : isc_spb_res_create;
    if (options.oneRelationAtATime)
        flags |= isc_spb_res_one_at_a_time;
    if (options.noShadow)
        flags |= isc_spb_res_no_shadow;
    if (options.deactivateIndexes)
        flags |= isc_spb_res_deactivate_idx;
    if (options.noValidityCheck)
        flags |= isc_spb_res_no_validity;
    fb::Status status;
    try {
        Spb spb(IXpbBuilder::SPB_START);
        m_database = database;
        spb.tag(isc_action_svc_restore);
        spb.text(isc_spb_bkp_file, fileName(backupFile));
        spb.text(isc_spb_dbname, fileName(database));
        spb.number(isc_spb_options, flags);
        spb.tag(isc_spb_verbose);
        handle()->start(&status, spb.length(), spb.buffer());
    } catch (const FbException &e) {
        fb::raise(e);
    }
}

void ServiceManager::readOutput(const std::function<void(const QString &line)> &onLine,
                                const std::function<void()> &idle)
{
    IService *service = handle();
    // Wait at most a second for a line, so idle runs at least that often.
    const unsigned char send[] = {isc_info_svc_timeout, 4, 0, 1, 0, 0, 0};
    const unsigned char receive[] = {isc_info_svc_line};
    // A reply that fills this buffer is marked truncated, and the loop goes round again instead of
    // ending.
    std::vector<unsigned char> buffer(16384);
    for (;;) {
        fb::Status status;
        try {
            service->query(&status, sizeof(send), send, sizeof(receive), receive,
                           static_cast<unsigned>(buffer.size()), buffer.data());
        } catch (const FbException &e) {
            fb::raise(e);
        }
        bool gotLine = false;
        bool waiting = false;
        const unsigned char *p = buffer.data();
        const unsigned char *end = p + buffer.size();
        // Walks the reply item by item: a line item is followed by a two-byte length and that many
        // bytes of text.
        while (p < end && *p != isc_info_end) {
            const unsigned char item = *p++;
            if (item == isc_info_svc_line) {
                // Missing length bytes, or a length that runs past the buffer, end parsing of this
                // reply without reading outside it.
                if (end - p < 2)
                    break;
                const int length = readLength(p);
                p += 2;
                if (length > end - p)
                    break;
                // An empty line brings no output; unless the reply also marks waiting, the loop
                // then ends.
                if (length > 0) {
                    gotLine = true;
                    if (onLine)
                        onLine(fb::textFromServer(QByteArray(reinterpret_cast<const char *>(p), length)));
                }
                p += length;
            } else if (item == isc_info_svc_timeout || item == isc_info_data_not_ready) {
                waiting = true;
            } else if (item == isc_info_truncated) {
                gotLine = true; // more follows
            } else {
                break;
            }
        }
        // Ends only when a reply brings neither text nor a waiting marker; otherwise idle runs
        // after each round.
        if (!gotLine && !waiting)
            return; // no more output: the service has finished
        if (idle)
            idle();
    }
}

void ServiceManager::waitForEnd(const std::function<void(const QString &line)> &onLine,
                                const std::function<void()> &idle)
{
    try {
        readOutput(onLine, idle);
    } catch (...) {
        // settle() also runs on failure before the exception is passed on, so the release of the
        // database is awaited either way.
        settle();
        throw;
    }
    settle();
}

void ServiceManager::settle()
{
    // The embedded engine ends the service's own attachment in the service's
    // thread, which may still be stopping the database's background threads
    // when the output has ended; a process ending in that moment crashes in
    // the engine. An attachment of our own waits until the database is
    // released, and detaching it completes the release in this thread.
    if (!m_local || m_database.isEmpty())
        return;
    fb::Status status;
    IXpbBuilder *dpb = nullptr;
    try {
        dpb = fb::util()->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&status, isc_dpb_user_name, m_user.toUtf8().constData());
        const QByteArray name = fileName(m_database);
        IAttachment *attachment = fb::provider()->attachDatabase(&status, name.constData(),
                                                                 dpb->getBufferLength(&status),
                                                                 dpb->getBuffer(&status));
        attachment->detach(&status);
    } catch (const FbException &) {
        // No database to wait for (a failed restore, a missing file).
    }
    // Disposed on both paths; dpb stays null if creating the builder itself failed.
    if (dpb)
        dpb->dispose();
}

} // namespace nolt::db

#include "spreadsheet/automation/officeprocess.h"

#include "spreadsheet/automation/unoconvert.h"
#include "spreadsheet/spreadsheet.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QUrl>

#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <rtl/bootstrap.hxx>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace css;
using css::uno::Reference;

namespace nolt {

namespace {

// A fresh profile makes the first office process set it up and exit with
// this code; the second start then runs normally.
constexpr int kRestartExitCode = 81;

std::atomic<int> g_instanceCounter{0};

// The UNO runtime of this process, bootstrapped once from the office's own
// type and service registries.
Reference<uno::XComponentContext> localContext(const QString& programDir)
{
    static Reference<uno::XComponentContext> context = [&] {
        // unorc names the base types only; the office's API types (the
        // desktop, documents, sheets) live in the rdb files of types/.
        const QString types = QUrl::fromLocalFile(QDir(programDir).filePath(QStringLiteral("types")))
                                  .toString(QUrl::FullyEncoded);
        ::rtl::Bootstrap::set("URE_MORE_TYPES", unoconv::toOUString(QLatin1Char('<') + types + QStringLiteral(">*")));
        const QString ini = QDir(programDir).filePath(QStringLiteral("unorc"));
        return cppu::defaultBootstrap_InitialComponentContext(
            unoconv::toOUString(QUrl::fromLocalFile(ini).toString(QUrl::FullyEncoded)));
    }();
    return context;
}

} // namespace

TOfficeProcess::TOfficeProcess(const QString& programDir, bool headless, int startTimeoutMs)
    : m_programDir(programDir), m_headless(headless), m_startTimeoutMs(startTimeoutMs)
{
}

TOfficeProcess::~TOfficeProcess()
{
    if (!m_released)
        stop();
}

QString TOfficeProcess::executable(const QString& programDir)
{
    const QFileInfo fi(QDir(programDir).filePath(QStringLiteral("soffice.bin")));
    return fi.isFile() && fi.isExecutable() ? fi.absoluteFilePath() : QString();
}

void TOfficeProcess::start()
{
    const QString exe = executable(m_programDir);
    if (exe.isEmpty())
        throw SpreadsheetError(QStringLiteral("LibreOffice не е инсталиран: липсва ")
                               + QDir(m_programDir).filePath(QStringLiteral("soffice.bin")));
    m_profile = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/nolt-office-XXXXXX"));
    if (!m_profile->isValid())
        throw SpreadsheetError(QStringLiteral("Не може да се създаде временна папка за LibreOffice."));
    m_pipeName = QStringLiteral("nolt_office_%1_%2_%3")
                     .arg(::getpid())
                     .arg(g_instanceCounter.fetch_add(1))
                     .arg(QDateTime::currentMSecsSinceEpoch());
    // The first start with a new profile may end with the restart code.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!spawn())
            break;
        if (connect())
            return;
        if (m_pid > 0 && !waitForExit(0)) {
            stop();
            break;
        }
        if (m_exitStatus != kRestartExitCode)
            break;
    }
    const int status = m_exitStatus;
    stop();
    throw SpreadsheetError(QStringLiteral("LibreOffice не може да бъде стартиран (код %1).").arg(status));
}

bool TOfficeProcess::spawn()
{
    const QByteArray exe = executable(m_programDir).toLocal8Bit();
    QList<QByteArray> args{exe,
                           "--invisible",
                           "--nologo",
                           "--norestore",
                           "--nodefault",
                           "--nolockcheck",
                           "--nofirststartwizard",
                           "--accept=pipe,name=" + m_pipeName.toLatin1() + ";urp;StarOffice.ComponentContext",
                           "-env:UserInstallation="
                               + QUrl::fromLocalFile(m_profile->path()).toString(QUrl::FullyEncoded).toLocal8Bit()};
    if (m_headless)
        args.insert(1, "--headless");
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t parent = ::getpid();
    const bool headless = m_headless;
    // NOLT_OFFICE_STDERR keeps the office's error output (diagnosing starts).
    const bool keepStderr = qEnvironmentVariableIsSet("NOLT_OFFICE_STDERR");
    // Highest descriptor number the child may have inherited; worked out
    // here because sysconf is not safe between fork and exec.
    const long openMax = ::sysconf(_SC_OPEN_MAX);
    const int maxFd = openMax > 0 && openMax < 65536 ? static_cast<int>(openMax) : 65536;
    const pid_t pid = ::fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        // Child: only async-signal-safe calls until exec.
        if (headless) {
            // A headless office is ours alone: it dies with us.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent)
                ::_exit(127);
        } else {
            // A visible office may outlive us; keep it out of our process
            // group so a terminal's Ctrl+C aimed at us does not close it.
            ::setsid();
        }
        const int devnull = ::open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            ::dup2(devnull, 0);
            ::dup2(devnull, 1);
            if (!keepStderr)
                ::dup2(devnull, 2);
        }
        // Nothing of ours reaches the office: a descriptor it inherited (the
        // embedded database file and its lock among them) would stay open
        // as long as a shown workbook does, and keep the database locked
        // for the next start of the program.
        if (::syscall(SYS_close_range, 3u, ~0u, 0u) != 0) {
            for (int fd = 3; fd < maxFd; ++fd)
                ::close(fd);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    m_pid = pid;
    return true;
}

bool TOfficeProcess::connect()
{
    Reference<uno::XComponentContext> local = localContext(m_programDir);
    Reference<bridge::XUnoUrlResolver> resolver = bridge::UnoUrlResolver::create(local);
    const ::rtl::OUString url = unoconv::toOUString(QStringLiteral("uno:pipe,name=%1;urp;StarOffice.ComponentContext")
                                                     .arg(m_pipeName));
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < m_startTimeoutMs) {
        if (waitForExit(0))
            return false;
        try {
            Reference<uno::XInterface> remote = resolver->resolve(url);
            m_context.set(remote, uno::UNO_QUERY_THROW);
            m_desktop.set(frame::Desktop::create(m_context), uno::UNO_QUERY_THROW);
            m_loader.set(m_desktop, uno::UNO_QUERY_THROW);
            return true;
        } catch (const connection::NoConnectException&) {
            QThread::msleep(100);
        } catch (const uno::Exception&) {
            // The office accepted the connection but is not ready yet.
            dropConnection();
            QThread::msleep(100);
        }
    }
    return false;
}

bool TOfficeProcess::isRunning() const
{
    return m_pid > 0 && ::kill(m_pid, 0) == 0;
}

bool TOfficeProcess::waitForExit(int timeoutMs) noexcept
{
    if (m_pid <= 0)
        return true;
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        int status = 0;
        const pid_t r = ::waitpid(m_pid, &status, WNOHANG);
        if (r == m_pid || (r < 0 && errno == ECHILD)) {
            m_exitStatus = r == m_pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            m_pid = -1;
            return true;
        }
        if (timer.elapsed() >= timeoutMs)
            return false;
        QThread::msleep(20);
    }
}

void TOfficeProcess::dropConnection() noexcept
{
    m_loader.clear();
    m_desktop.clear();
    m_context.clear();
}

void TOfficeProcess::stop() noexcept
{
    if (m_released)
        return;
    if (m_desktop.is() && m_pid > 0) {
        try {
            m_desktop->terminate();
        } catch (...) {
            // The office often drops the connection while it terminates.
        }
    }
    dropConnection();
    if (m_pid > 0 && !waitForExit(10000)) {
        ::kill(m_pid, SIGTERM);
        if (!waitForExit(5000)) {
            ::kill(m_pid, SIGKILL);
            waitForExit(5000);
        }
    }
    m_profile.reset();
}

void TOfficeProcess::kill() noexcept
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        waitForExit(5000);
    }
    dropConnection();
}

void TOfficeProcess::release() noexcept
{
    if (m_released)
        return;
    m_released = true;
    dropConnection();
    QString profile;
    if (m_profile) {
        m_profile->setAutoRemove(false);
        profile = m_profile->path();
    }
    // Reap the office when the user closes it, so it leaves no zombie while
    // this program runs on, and remove its profile then.
    if (m_pid > 0) {
        const pid_t pid = m_pid;
        std::thread([pid, profile] {
            int status = 0;
            ::waitpid(pid, &status, 0);
            if (!profile.isEmpty())
                QDir(profile).removeRecursively();
        }).detach();
    }
}

} // namespace nolt

// TOfficeProcess: one LibreOffice instance of our own — its process, its
// private user profile and the UNO connection to it. The destructor stops the
// office (terminate, wait, then SIGTERM and SIGKILL), so no instance outlives
// its owner unless it was released to the user with release().
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XDesktop.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

#include <sys/types.h>

#include <memory>

namespace nolt {

class TOfficeProcess {
public:
    // headless: no windows at all, and the office dies with this process;
    // otherwise the office can show documents.
    TOfficeProcess(const QString& programDir, bool headless, int startTimeoutMs);
    ~TOfficeProcess();
    TOfficeProcess(const TOfficeProcess&) = delete;
    TOfficeProcess& operator=(const TOfficeProcess&) = delete;

    // Starts the process and connects to it; raises SpreadsheetError.
    void start();
    // Asks the office to terminate and makes sure the process has ended.
    void stop() noexcept;
    // Ends the process at once (a hung load); the connection dies with it.
    void kill() noexcept;
    // Leaves the office running for the user: it is neither terminated nor
    // killed from now on, and its profile stays.
    void release() noexcept;

    bool isRunning() const;
    bool isHeadless() const { return m_headless; }
    pid_t pid() const { return m_pid; }

    css::uno::Reference<css::uno::XComponentContext> context() const { return m_context; }
    css::uno::Reference<css::frame::XDesktop> desktop() const { return m_desktop; }
    css::uno::Reference<css::frame::XComponentLoader> loader() const { return m_loader; }

    // The office's soffice.bin, or an empty text when it is missing.
    static QString executable(const QString& programDir);

private:
    bool spawn();
    bool connect();
    // Waits for the process to end; true when it has (and is reaped).
    bool waitForExit(int timeoutMs) noexcept;
    void dropConnection() noexcept;

    QString m_programDir;
    bool m_headless;
    int m_startTimeoutMs;
    std::unique_ptr<QTemporaryDir> m_profile;
    QString m_pipeName;
    pid_t m_pid = -1;
    int m_exitStatus = 0;
    bool m_released = false;
    css::uno::Reference<css::uno::XComponentContext> m_context;
    css::uno::Reference<css::frame::XDesktop> m_desktop;
    css::uno::Reference<css::frame::XComponentLoader> m_loader;
};

} // namespace nolt

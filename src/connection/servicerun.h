// Running a backup or restore from a window: the server's login prompt
// (proposing the entry's user name and password), the hourglass, the log
// window that shows the service's lines as they arrive, and the standard
// error box for the server's errors.
#pragma once

#include "connection/databaseservices.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace nolt {

class TDatabaseItem;

// Asks for the server's user name and password; nullopt when cancelled.
using ServiceLoginPrompt =
    std::function<std::optional<TServiceLogin>(QWidget* parent, const TServiceLogin& proposed)>;
// The login dialog.
std::optional<TServiceLogin> AskServiceLogin(QWidget* parent, const TServiceLogin& proposed);

// The text shown when the login prompt is cancelled.
QString ServiceLoginCancelledText();

using ServiceRun = std::function<void(const TServiceTarget&, const TServiceLogin&, TRunFeedback&)>;

// Runs the service for the entry. With showLog the log window (a child of
// logParent, kept open for reading when the run ends) shows every line.
// Returns true when the service finished; errors, a cancelled login
// included, are shown in the error box and give false.
bool RunServiceFromWindow(QWidget* parent, QWidget* logParent, TDatabaseItem& entry, const QString& title,
                          bool showLog, const ServiceLoginPrompt& prompt, const ServiceRun& run);

} // namespace nolt

#pragma once
// Internal to the database layer: access to the Firebird client's master
// interface, a status wrapper that cleans up after itself, and the
// translation of Firebird exceptions into DbError. Not for use outside src/db.
#include <firebird/Interface.h>

#include <QString>

namespace nolt::db::fb {

Firebird::IMaster *master();
Firebird::IUtil *util();
Firebird::IProvider *provider();

// A ThrowStatusWrapper over a fresh status object, disposed with the wrapper.
class Status : public Firebird::ThrowStatusWrapper {
public:
    Status() : Firebird::ThrowStatusWrapper(master()->getStatus()) {}
    ~Status() { dispose(); }
    Status(const Status &) = delete;
    Status &operator=(const Status &) = delete;
};

// Throws DbError with the first error code of the status vector and the
// text IUtil::formatStatus makes of it. `context` (optional) goes first.
[[noreturn]] void raise(const Firebird::FbException &e, const QString &context = {});

// Messages of the server (status texts, service output): UTF-8 when valid,
// else Windows-1251.
QString textFromServer(const QByteArray &bytes);

// Text as the database sends it (connection character set WIN1251) to Unicode.
QString textFromDatabase(const char *data, qsizetype size, unsigned charSet);

// Character-set ids of the engine that the layer treats specially.
constexpr unsigned CsNone = 0;
constexpr unsigned CsOctets = 1;
constexpr unsigned CsUnicodeFss = 3;
constexpr unsigned CsUtf8 = 4;

} // namespace nolt::db::fb

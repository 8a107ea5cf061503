#pragma once
// DbError: the exception every call of the database layer throws. It carries
// the database's own error text and, for errors raised by Firebird, the first
// error code of the status vector (e.g. 335544472 when the server refuses the
// user name or password), so callers can tell database errors from others.
#include <QString>
#include <stdexcept>

namespace nolt::db {

class DbError : public std::runtime_error {
public:
    // Error codes of the database that callers react to.
    static constexpr long LoginRefused = 335544472;   // wrong user name or password
    static constexpr long UpdateConflict = 335544336; // deadlock / update conflicts with a concurrent update
    static constexpr long UniqueKey = 335544665;      // violation of a primary or unique key
    static constexpr long ForeignKey = 335544466;     // violation of a foreign key
    static constexpr long ObjectInUse = 335544453;    // object in use / unsuccessful metadata update
    static constexpr long FileInUse = 335544344;      // I/O error, e.g. the file is held by another process
    static constexpr long LockConflict = 335544345;   // lock conflict on a no-wait transaction

    // code == 0: an error detected by the layer itself (bad parameter name,
    // text that Windows-1251 cannot hold, ...), not reported by the database.
    explicit DbError(const QString &text, long code = 0);

    long code() const { return m_code; }
    bool hasCode() const { return m_code != 0; }
    QString text() const { return m_text; }

private:
    long m_code;
    QString m_text;
};

} // namespace nolt::db

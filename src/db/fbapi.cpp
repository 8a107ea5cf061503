#include "db/fbapi.h"

#include "db/connection.h"
#include "db/dberror.h"
#include "db/win1251.h"

#include <QStringDecoder>

namespace nolt::db::fb {

Firebird::IMaster *master()
{
    static Firebird::IMaster *const m = [] {
        // The engine reads FIREBIRD_LOCK once, when it first starts.
        Connection::prepareEnvironment();
        return Firebird::fb_get_master_interface();
    }();
    return m;
}

Firebird::IUtil *util()
{
    static Firebird::IUtil *const u = master()->getUtilInterface();
    return u;
}

Firebird::IProvider *provider()
{
    // The dispatcher lives as long as the process; it is never released so
    // that static destruction order cannot pull the client away from us.
    static Firebird::IProvider *const p = master()->getDispatcher();
    return p;
}

namespace {

// Status texts carry message arguments (object names, exception texts) in the
// connection character set; some come as UTF-8. Valid UTF-8 is taken as such,
// anything else as Windows-1251.
QString decodeText(const QByteArray &bytes)
{
    bool ascii = true;
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return QString::fromLatin1(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return Win1251::decode(bytes);
}

} // namespace

void raise(const Firebird::FbException &e, const QString &context)
{
    Firebird::IStatus *st = e.getStatus();
    long code = 0;
    const intptr_t *v = st->getErrors();
    if (v && v[0] == isc_arg_gds)
        code = static_cast<long>(v[1]);
    char buffer[4096];
    const unsigned len = util()->formatStatus(buffer, sizeof(buffer) - 1, st);
    QString text = decodeText(QByteArray(buffer, static_cast<qsizetype>(qMin<unsigned>(len, sizeof(buffer) - 1))))
                       .trimmed();
    if (!context.isEmpty())
        text = context + QLatin1Char('\n') + text;
    throw DbError(text, code);
}

QString textFromServer(const QByteArray &bytes)
{
    return decodeText(bytes);
}

QString textFromDatabase(const char *data, qsizetype size, unsigned charSet)
{
    if (charSet == CsUtf8 || charSet == CsUnicodeFss)
        return QString::fromUtf8(data, size);
    return Win1251::decode(data, size);
}

} // namespace nolt::db::fb

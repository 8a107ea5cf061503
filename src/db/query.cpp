/*
 * Runs one SQL statement inside a Transaction through the Firebird object interface. prepare
 * translates :name parameters, sends the text as Windows-1251 and describes the input and output
 * messages as Field lists holding each value's type, scale and byte offsets. fillInput and
 * writeParam pack the bound QVariants into an 8-byte aligned input buffer; execute then either
 * opens a cursor or runs the statement once. next decodes the output buffer into the cached row
 * that value() and row() read, while numeric() reads exact units straight from the buffer. Calls
 * go prepare, setParam, execute, next, value; releaseHandles frees the statement and can mark the
 * transaction gone.
 */
#include "db/query.h"

#include "db/connection.h"
#include "db/dberror.h"
#include "db/fbapi.h"
#include "db/namedparams.h"
#include "db/transaction.h"
#include "db/win1251.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cstring>
#include <limits>
#include <vector>

namespace nolt::db {

using namespace Firebird;

namespace {

// Days between the engine's date origin (17 Nov 1858) and the Julian day 0.
constexpr qint64 kJulianOfOrigin = 2400001;
// Size of the buffer blobs are read into and of each segment written; 70000 bytes are written as
// 32768, 32768 and 4464.
constexpr unsigned kSegment = 32768;

// Description of one field of an input or output message.
struct Field {
    QString name;        // alias for columns, upper-case name for parameters
    QString field;       // underlying column name (columns only)
    unsigned type = 0;   // SQL_* without the nullable bit
    // describe negates the engine's negative scale, so NUMERIC(18,2) gives 2.
    int scale = 0;       // digits after the point (positive)
    int subType = 0;
    // Engine character-set id, compared with the fb::Cs constants to choose between UTF-8, raw
    // bytes and Windows-1251.
    unsigned charSet = 0;
    // Byte length of the value as the metadata reports it; CHAR values fill it padded with blanks,
    // and fillInput compares encoded text against it.
    unsigned length = 0;
    // Byte offsets of the value and of its 2-byte null indicator inside the message buffer.
    unsigned offset = 0;
    unsigned nullOffset = 0;
};

// Copies per-position metadata into Fields; a null metadata pointer gives an empty list.
std::vector<Field> describe(IMessageMetadata *meta, bool columns)
{
    std::vector<Field> out;
    if (!meta)
        return out;
    fb::Status st;
    const unsigned n = meta->getCount(&st);
    out.reserve(n);
    for (unsigned i = 0; i < n; ++i) {
        Field f;
        if (columns) {
            // Names arrive in the connection's character set (WIN1251).
            const char* alias = meta->getAlias(&st, i);
            const char* field = meta->getField(&st, i);
            f.name = fb::textFromDatabase(alias, qstrlen(alias), fb::CsNone);
            f.field = fb::textFromDatabase(field, qstrlen(field), fb::CsNone);
            // Without an alias the underlying column name is used, so lookups by name still match.
            if (f.name.isEmpty())
                f.name = f.field;
        }
        // The low bit of the type only marks nullability; clearing it lets the switches compare
        // against plain SQL_* values.
        f.type = meta->getType(&st, i) & ~1u;
        f.scale = -meta->getScale(&st, i);
        f.subType = meta->getSubType(&st, i);
        f.charSet = meta->getCharSet(&st, i);
        f.length = meta->getLength(&st, i);
        f.offset = meta->getOffset(&st, i);
        f.nullOffset = meta->getNullOffset(&st, i);
        out.push_back(f);
    }
    return out;
}

// CHAR and VARCHAR, the types whose text fillInput encodes in advance and may widen.
bool isText(const Field &f)
{
    return f.type == SQL_TEXT || f.type == SQL_VARYING;
}

// Integer storage, possibly scaled: the only types numeric() and columnScale treat as exact
// numbers.
bool isInteger(const Field &f)
{
    return f.type == SQL_SHORT || f.type == SQL_LONG || f.type == SQL_INT64;
}

// Throws a DbError without a database code, naming the value and the target type.
[[noreturn]] void conversionError(const QVariant &v, const char *target)
{
    throw DbError(QStringLiteral("Стойността „%1“ не може да се превърне в %2.")
                      .arg(v.toString(), QLatin1String(target)));
}

// bool counts as integral, so true binds to a number as 1.
bool isIntegral(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// Brings any bound value to exact units at a parameter's scale. Example for NUMERIC(18,2): int 5
// becomes Numeric(5,0).rescaled(2), 500 units; double 1.005 goes through its text to 101 units;
// the string "2.5" parses to 250 units.
Numeric toNumeric(const QVariant &v, int scale)
{
    if (v.metaType() == QMetaType::fromType<Numeric>())
        return v.value<Numeric>().rescaled(scale);
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return Numeric::fromDouble(v.toDouble(), scale);
    if (isIntegral(v)) {
        // ULongLong values above the qint64 maximum would wrap in toLongLong, so they are refused.
        if (v.typeId() == QMetaType::ULongLong && v.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            conversionError(v, "число");
        return Numeric(v.toLongLong(), 0).rescaled(scale);
    }
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray)
        return Numeric::fromString(v.toString(), scale);
    conversionError(v, "число");
}

// Numeric goes through its own division; strings are trimmed before parsing; anything QVariant
// cannot read as a number throws.
double toDouble(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<Numeric>())
        return v.value<Numeric>().toDouble();
    bool ok = false;
    const double d = v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
    if (!ok)
        conversionError(v, "число");
    return d;
}

// Text form used for CHAR, VARCHAR and text blob parameters before encoding: Numeric keeps all its
// scale digits, bytes are read as UTF-8, doubles use the shortest round-trip form, dates and
// datetimes use fixed ISO-like patterns, and other types go through QVariant's own conversion when
// it has one.
QString toText(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<Numeric>())
        return v.value<Numeric>().toString();
    switch (v.typeId()) {
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    default:
        if (!v.canConvert<QString>())
            conversionError(v, "текст");
        return v.toString();
    }
}

// A QDate becomes that day at midnight; a string is tried as an ISO date-time with milliseconds,
// then as an ISO date at midnight; other types use QVariant's conversion. Anything still invalid
// throws.
QDateTime toDateTime(const QVariant &v)
{
    QDateTime dt;
    if (v.typeId() == QMetaType::QDate)
        dt = QDateTime(v.toDate(), QTime(0, 0));
    else if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        dt = QDateTime::fromString(s, Qt::ISODateWithMs);
        if (!dt.isValid())
            dt = QDateTime(QDate::fromString(s, Qt::ISODate), QTime(0, 0));
    } else
        dt = v.toDateTime();
    if (!dt.isValid())
        conversionError(v, "дата");
    return dt;
}

// Days since the engine's origin: 2000-01-01 has Julian day 2451545 and is stored as 51544.
ISC_DATE encodeDate(const QDate &d)
{
    return static_cast<ISC_DATE>(d.toJulianDay() - kJulianOfOrigin);
}

QDate decodeDate(ISC_DATE d)
{
    return QDate::fromJulianDay(qint64(d) + kJulianOfOrigin);
}

// The engine counts time in tenths of a millisecond: 12:00:00.250 is 43200250 ms, stored as
// 432002500.
ISC_TIME encodeTime(const QTime &t)
{
    return static_cast<ISC_TIME>(t.msecsSinceStartOfDay()) * 10;
}

// Dividing by 10 drops any fraction below a millisecond, which QTime cannot hold.
QTime decodeTime(ISC_TIME t)
{
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(t / 10));
}

// Reads through memcpy so that a field offset need not be aligned for T and no pointer is
// reinterpreted as T.
template <typename T>
T load(const unsigned char *p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename T>
void store(unsigned char *p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

// Mirrors the QVariant types that columnValue returns, so columnType matches value(): scaled
// integers report double, OCTETS text reports QByteArray, subtype 1 blobs report QString, and an
// unknown type gives an invalid QMetaType.
QMetaType metaTypeOf(const Field &f)
{
    switch (f.type) {
    case SQL_SHORT:
    case SQL_LONG:
        return f.scale > 0 ? QMetaType::fromType<double>() : QMetaType::fromType<int>();
    case SQL_INT64:
        return f.scale > 0 ? QMetaType::fromType<double>() : QMetaType::fromType<qlonglong>();
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return QMetaType::fromType<double>();
    case SQL_TEXT:
    case SQL_VARYING:
        return f.charSet == fb::CsOctets ? QMetaType::fromType<QByteArray>() : QMetaType::fromType<QString>();
    case SQL_TYPE_DATE:
        return QMetaType::fromType<QDate>();
    case SQL_TYPE_TIME:
        return QMetaType::fromType<QTime>();
    case SQL_TIMESTAMP:
        return QMetaType::fromType<QDateTime>();
    case SQL_BLOB:
        return f.subType == 1 ? QMetaType::fromType<QString>() : QMetaType::fromType<QByteArray>();
    case SQL_BOOLEAN:
        return QMetaType::fromType<bool>();
    default:
        return QMetaType();
    }
}

} // namespace

// Private state of a Query; names, values and params are parallel, indexed by parameter position.
struct Query::Impl {
    Transaction *tr = nullptr;
    // Set by releaseHandles when the transaction is destroyed; from then on every call through
    // transaction() throws instead of using tr.
    bool transactionGone = false;
    // When off, prepare sends the text unchanged and no position gets a name.
    bool paramCheck = true;
    QString sql;
    QStringList names;            // per position
    IStatement *stmt = nullptr;
    // Statement kind reported by the engine; the select kinds open a cursor in execute, and all
    // others run once.
    unsigned stmtType = 0;
    IMessageMetadata *inMeta = nullptr;
    IMessageMetadata *outMeta = nullptr;
    std::vector<Field> params;
    std::vector<Field> cols;
    std::vector<QVariant> values;  // per position
    // Held as quint64 words so that the message start is 8-byte aligned for every field type.
    std::vector<quint64> inBuf;    // 8-byte aligned message buffers
    std::vector<quint64> outBuf;
    IResultSet *rs = nullptr;
    // A non-select statement with output columns fills outBuf during execute; this flag lets
    // next() hand out that single row once.
    bool procRowPending = false;
    bool hasRow = false;
    QVariantList row;
    // Stays -1 for cursors and until a non-select execute reports its count.
    qint64 affected = -1;

    // Public entry points go through here first, so a query that outlives its transaction throws
    // DbError instead of touching tr.
    Transaction &transaction() const
    {
        if (transactionGone)
            throw DbError(QStringLiteral("The query's transaction no longer exists."));
        return *tr;
    }
    void requirePrepared() const
    {
        transaction();
        if (!stmt)
            throw DbError(QStringLiteral("The query is not prepared."));
    }
    // The output message as bytes; offsets from cols index into it.
    unsigned char *out() { return reinterpret_cast<unsigned char *>(outBuf.data()); }
    const unsigned char *out() const { return reinterpret_cast<const unsigned char *>(outBuf.data()); }

    void closeCursor();
    void freeStatement();
    int column(const QString &name) const;
    int checkedColumn(int index) const;
    QByteArray readBlob(const ISC_QUAD &id);
    ISC_QUAD writeBlob(const QByteArray &data);
    QVariant columnValue(int i);
    IMessageMetadata *fillInput(IMessageMetadata *&owned);
    void writeParam(const Field &f, const QVariant &v, const QByteArray &text, unsigned char *buf);
};

// Also drops a pending row and the current row, so value() throws until next() succeeds again. rs
// is cleared before the close, so it is null whatever the close does.
void Query::Impl::closeCursor()
{
    procRowPending = false;
    hasRow = false;
    if (!rs)
        return;
    IResultSet *r = rs;
    rs = nullptr;
    fb::Status st;
    try {
        r->close(&st);   // releases on success
    } catch (const FbException &) {
        // The cursor died with its transaction or connection; just drop it.
        r->release();
    }
}

// The cursor is closed before its statement is freed, then both metadata objects are released.
// params and cols are emptied; values and names are left for prepare to reset.
void Query::Impl::freeStatement()
{
    closeCursor();
    if (inMeta) {
        inMeta->release();
        inMeta = nullptr;
    }
    if (outMeta) {
        outMeta->release();
        outMeta = nullptr;
    }
    if (stmt) {
        IStatement *s = stmt;
        stmt = nullptr;
        fb::Status st;
        try {
            s->free(&st);   // releases on success
        } catch (const FbException &) {
            s->release();
        }
    }
    params.clear();
    cols.clear();
}

// Two passes, both case-insensitive: the aliases of all columns first, then the underlying column
// names. With select a as b, b as c, the name B finds column 0 by its alias before column 1 by its
// field. Returns -1 when nothing matches.
int Query::Impl::column(const QString &name) const
{
    for (size_t i = 0; i < cols.size(); ++i) {
        if (cols[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    for (size_t i = 0; i < cols.size(); ++i) {
        if (cols[i].field.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

// Range first, then the current row, so a bad index is reported even before next().
int Query::Impl::checkedColumn(int index) const
{
    if (index < 0 || index >= static_cast<int>(cols.size()))
        throw DbError(QStringLiteral("Column index %1 out of range.").arg(index));
    if (!hasRow)
        throw DbError(QStringLiteral("The query has no current row."));
    return index;
}

// Reads a whole blob, found by its id, into memory in pieces of kSegment bytes.
QByteArray Query::Impl::readBlob(const ISC_QUAD &id)
{
    fb::Status st;
    IBlob *blob = nullptr;
    QByteArray data;
    try {
        // openBlob takes a non-const id pointer, hence the local copy.
        ISC_QUAD copy = id;
        blob = tr->connection().attachment()->openBlob(&st, tr->handle(), &copy, 0, nullptr);
        char buffer[kSegment];
        for (;;) {
            unsigned len = 0;
            const int r = blob->getSegment(&st, sizeof buffer, buffer, &len);
            // RESULT_SEGMENT means the buffer held only part of a longer segment and more follows;
            // any other result, such as the end of data, stops the loop.
            if (r != IStatus::RESULT_OK && r != IStatus::RESULT_SEGMENT)
                break;
            data.append(buffer, len);
        }
        blob->close(&st);
        blob = nullptr;
    } catch (const FbException &e) {
        // A blob still open when an error is thrown is released without closing, and the error is
        // re-thrown as DbError.
        if (blob)
            blob->release();
        fb::raise(e);
    }
    return data;
}

// Creates a blob in the query's transaction, writes data in kSegment chunks and returns the id the
// engine assigned, which writeParam stores in the parameter. Empty data gives a blob with no
// segments.
ISC_QUAD Query::Impl::writeBlob(const QByteArray &data)
{
    fb::Status st;
    IBlob *blob = nullptr;
    ISC_QUAD id{};
    try {
        blob = tr->connection().attachment()->createBlob(&st, tr->handle(), &id, 0, nullptr);
        for (qsizetype pos = 0; pos < data.size(); pos += kSegment) {
            const auto len = static_cast<unsigned>(qMin<qsizetype>(kSegment, data.size() - pos));
            blob->putSegment(&st, len, data.constData() + pos);
        }
        blob->close(&st);
        blob = nullptr;
    } catch (const FbException &e) {
        if (blob)
            blob->release();
        fb::raise(e);
    }
    return id;
}

// Decodes column i from outBuf; a nonzero null indicator gives a null QVariant before the type is
// looked at.
QVariant Query::Impl::columnValue(int i)
{
    const Field &f = cols[i];
    const unsigned char *p = out() + f.offset;
    if (load<short>(out() + f.nullOffset) != 0)
        return QVariant();
    switch (f.type) {
    case SQL_SHORT:
        // Scaled integers come back as double through Numeric, so 123450 at scale 2 gives 1234.5;
        // numeric() keeps them exact.
        if (f.scale > 0)
            return Numeric(load<short>(p), f.scale).toDouble();
        return int(load<short>(p));
    case SQL_LONG:
        if (f.scale > 0)
            return Numeric(load<ISC_LONG>(p), f.scale).toDouble();
        return int(load<ISC_LONG>(p));
    case SQL_INT64:
        if (f.scale > 0)
            return Numeric(load<ISC_INT64>(p), f.scale).toDouble();
        return qlonglong(load<ISC_INT64>(p));
    case SQL_FLOAT:
        return double(load<float>(p));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return load<double>(p);
    case SQL_TEXT: {
        const char *data = reinterpret_cast<const char *>(p);
        if (f.charSet == fb::CsOctets)
            return QByteArray(data, f.length);
        // CHAR values come padded with blanks to their length; the padding
        // is not part of the value.
        qsizetype len = f.length;
        while (len > 0 && data[len - 1] == ' ')
            --len;
        return fb::textFromDatabase(data, len, f.charSet);
    }
    case SQL_VARYING: {
        // VARCHAR data starts with a 2-byte length, and the bytes follow it.
        const auto len = load<unsigned short>(p);
        const char *data = reinterpret_cast<const char *>(p + 2);
        if (f.charSet == fb::CsOctets)
            return QByteArray(data, len);
        return fb::textFromDatabase(data, len, f.charSet);
    }
    case SQL_TYPE_DATE:
        return decodeDate(load<ISC_DATE>(p));
    case SQL_TYPE_TIME:
        return decodeTime(load<ISC_TIME>(p));
    case SQL_TIMESTAMP: {
        const auto ts = load<ISC_TIMESTAMP>(p);
        return QDateTime(decodeDate(ts.timestamp_date), decodeTime(ts.timestamp_time));
    }
    case SQL_BLOB: {
        // The whole blob is read into memory while the row is decoded, not when value() is called.
        const QByteArray data = readBlob(load<ISC_QUAD>(p));
        // Text blobs arrive in the connection character set.
        if (f.subType == 1)
            return f.charSet == fb::CsUtf8 || f.charSet == fb::CsUnicodeFss ? QString::fromUtf8(data)
                                                                            : Win1251::decode(data);
        return data;
    }
    case SQL_BOOLEAN:
        return load<unsigned char>(p) != 0;
    default:
        throw DbError(QStringLiteral("Column %1 has a type the program does not read (%2).").arg(f.name).arg(f.type));
    }
}

// Writes one non-null value into the input message at f.offset; text holds the bytes fillInput
// already encoded for CHAR and VARCHAR and is ignored for other types.
void Query::Impl::writeParam(const Field &f, const QVariant &v, const QByteArray &text, unsigned char *buf)
{
    unsigned char *p = buf + f.offset;
    switch (f.type) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        // Every integer width goes through Numeric at the field's scale: 12.345 for a NUMERIC(9,2)
        // stored as SQL_LONG becomes 1235 units, rounded half away from zero, and is then
        // range-checked for the width.
        const qint64 units = toNumeric(v, f.scale).units();
        if (f.type == SQL_SHORT) {
            // SMALLINT takes -32768 to 32767 units, so 400.00 at scale 2 (40000 units) is refused.
            if (units < std::numeric_limits<short>::min() || units > std::numeric_limits<short>::max())
                conversionError(v, "SMALLINT");
            store<short>(p, static_cast<short>(units));
        } else if (f.type == SQL_LONG) {
            if (units < std::numeric_limits<ISC_LONG>::min() || units > std::numeric_limits<ISC_LONG>::max())
                conversionError(v, "INTEGER");
            store<ISC_LONG>(p, static_cast<ISC_LONG>(units));
        } else {
            store<ISC_INT64>(p, units);
        }
        break;
    }
    case SQL_FLOAT:
        store<float>(p, static_cast<float>(toDouble(v)));
        break;
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        store<double>(p, toDouble(v));
        break;
    case SQL_TEXT:
        // CHAR is blank-padded to its full length; fillInput has already widened any text longer
        // than the field into a VARYING field, so the copy fits.
        std::memset(p, ' ', f.length);
        std::memcpy(p, text.constData(), text.size());
        break;
    case SQL_VARYING:
        store<unsigned short>(p, static_cast<unsigned short>(text.size()));
        std::memcpy(p + 2, text.constData(), text.size());
        break;
    case SQL_TYPE_DATE: {
        const QDate d = v.typeId() == QMetaType::QDate ? v.toDate() : toDateTime(v).date();
        store<ISC_DATE>(p, encodeDate(d));
        break;
    }
    case SQL_TYPE_TIME: {
        // A QTime is used as it is; otherwise the value is read as an ISO time, and failing that
        // as a date-time whose time part is taken.
        QTime t = v.typeId() == QMetaType::QTime ? v.toTime() : QTime::fromString(v.toString(), Qt::ISODateWithMs);
        if (!t.isValid())
            t = toDateTime(v).time();
        store<ISC_TIME>(p, encodeTime(t));
        break;
    }
    case SQL_TIMESTAMP: {
        const QDateTime dt = toDateTime(v);
        ISC_TIMESTAMP ts;
        ts.timestamp_date = encodeDate(dt.date());
        ts.timestamp_time = encodeTime(dt.time());
        store<ISC_TIMESTAMP>(p, ts);
        break;
    }
    case SQL_BLOB: {
        QByteArray data;
        // Text blobs get text in the blob's character set unless bytes were bound; other blobs
        // take bytes unchanged or the UTF-8 of the value's text.
        if (f.subType == 1 && v.typeId() != QMetaType::QByteArray)
            data = f.charSet == fb::CsUtf8 || f.charSet == fb::CsUnicodeFss ? toText(v).toUtf8()
                                                                            : Win1251::encode(toText(v));
        else if (v.typeId() == QMetaType::QByteArray)
            data = v.toByteArray();
        else
            data = toText(v).toUtf8();
        store<ISC_QUAD>(p, writeBlob(data));
        break;
    }
    case SQL_BOOLEAN:
        store<unsigned char>(p, v.toBool() ? 1 : 0);
        break;
    // SQL_NULL has no data part; only the null indicator set by fillInput counts.
    case SQL_NULL:
        break;
    default:
        throw DbError(QStringLiteral("A parameter has a type the program does not write (%1).").arg(f.type));
    }
}

// Builds the input message for execute and returns the metadata to send with it, or null when the
// statement has no parameters. When any text is widened, the returned metadata is a new object
// also placed in owned, which the caller must release after execute.
IMessageMetadata *Query::Impl::fillInput(IMessageMetadata *&owned)
{
    owned = nullptr;
    if (params.empty())
        return nullptr;
    // Text parameters are encoded first: one longer than the declared field
    // is sent whole in a wider field, so that the database refuses it with
    // its own "string right truncation" error instead of the text being cut.
    std::vector<QByteArray> texts(params.size());
    std::vector<size_t> widen;
    for (size_t i = 0; i < params.size(); ++i) {
        const QVariant &v = values[i];
        // Only non-null CHAR and VARCHAR values are encoded here; texts stays empty for the
        // others.
        if (!isText(params[i]) || v.isNull())
            continue;
        // OCTETS fields take bound bytes as they are, UTF-8 and UNICODE_FSS fields take UTF-8, and
        // all others take Windows-1251.
        if (params[i].charSet == fb::CsOctets && v.typeId() == QMetaType::QByteArray)
            texts[i] = v.toByteArray();
        else if (params[i].charSet == fb::CsUtf8 || params[i].charSet == fb::CsUnicodeFss)
            texts[i] = toText(v).toUtf8();
        else
            texts[i] = Win1251::encode(toText(v));
        if (texts[i].size() > qsizetype(params[i].length)) {
            // Text over 32765 bytes throws before any metadata is built.
            if (texts[i].size() > 32765)
                throw DbError(QStringLiteral("Текстът е по-дълъг от 32765 знака."));
            widen.push_back(i);
        }
    }
    IMessageMetadata *meta = inMeta;
    std::vector<Field> layout;
    const std::vector<Field> *fields = &params;
    if (!widen.empty()) {
        fb::Status st;
        IMetadataBuilder *builder = inMeta->getBuilder(&st);
        try {
            for (size_t i : widen) {
                // Example: a VARCHAR(10) parameter bound to 12 bytes becomes a VARYING of length
                // 12; the +1 sets the nullable bit.
                builder->setType(&st, static_cast<unsigned>(i), SQL_VARYING + 1);
                builder->setLength(&st, static_cast<unsigned>(i), static_cast<unsigned>(texts[i].size()));
            }
            owned = builder->getMetadata(&st);
            builder->release();
        } catch (const FbException &e) {
            builder->release();
            fb::raise(e);
        }
        meta = owned;
        // New lengths move the offsets of later fields, so the new layout is described again;
        // field count and order stay the same, so values and texts still line up by index.
        layout = describe(meta, false);
        fields = &layout;
    }
    fb::Status st;
    const unsigned size = meta->getMessageLength(&st);
    // Rounded up to whole 8-byte words: a 21-byte message takes 3 words, zero-filled.
    inBuf.assign((size + 7) / 8, 0);
    auto *buf = reinterpret_cast<unsigned char *>(inBuf.data());
    for (size_t i = 0; i < fields->size(); ++i) {
        const Field &f = (*fields)[i];
        const QVariant &v = values[i];
        const bool null = v.isNull();
        // The indicator is -1 for null and 0 for a value; the data bytes of a null value stay
        // zero.
        store<short>(buf + f.nullOffset, null ? -1 : 0);
        if (!null)
            writeParam(f, v, texts[i], buf);
    }
    return meta;
}

// Registers this query with the transaction; the destructor unregisters it unless releaseHandles
// reported the transaction destroyed.
Query::Query(Transaction &transaction) : d(std::make_unique<Impl>())
{
    d->tr = &transaction;
    transaction.registerQuery(this);
}

// When prepare throws, the delegated constructor has already finished, so the destructor still
// runs and unregisters the query.
Query::Query(Transaction &transaction, const QString &sql) : Query(transaction)
{
    prepare(sql);
}

Query::~Query()
{
    d->freeStatement();
    if (!d->transactionGone)
        d->tr->unregisterQuery(this);
}

// Frees the statement and cursor while the query object lives on; with transactionDestroyed, the
// query also stops using tr, the destructor included.
void Query::releaseHandles(bool transactionDestroyed)
{
    d->freeStatement();
    if (transactionDestroyed)
        d->transactionGone = true;
}

Transaction &Query::transaction() const
{
    return d->transaction();
}

// Takes effect at the next prepare; a statement already prepared keeps its names.
void Query::setParamCheck(bool on)
{
    d->paramCheck = on;
}

bool Query::paramCheck() const
{
    return d->paramCheck;
}

// Replaces any earlier statement: the old handles are freed first, so after a failed prepare the
// query is left unprepared.
void Query::prepare(const QString &sql)
{
    Transaction &tr = d->transaction();
    d->freeStatement();
    d->sql = sql;
    QString text = sql;
    d->names.clear();
    // With paramCheck off, the text is sent as written and every position keeps an empty name, so
    // parameters are set by position.
    if (d->paramCheck) {
        NamedParams np = NamedParams::translate(sql);
        text = np.sql;
        d->names = np.names;
    }
    // The statement text goes to the engine in Windows-1251, the connection character set.
    const QByteArray bytes = Win1251::encode(text);
    fb::Status st;
    try {
        // The statement is prepared in dialect 3, with its metadata fetched at prepare time.
        d->stmt = tr.connection().attachment()->prepare(&st, tr.handle(), 0, bytes.constData(), SQL_DIALECT_V6,
                                                        IStatement::PREPARE_PREFETCH_METADATA);
        d->stmtType = d->stmt->getType(&st);
        d->inMeta = d->stmt->getInputMetadata(&st);
        d->outMeta = d->stmt->getOutputMetadata(&st);
        d->params = describe(d->inMeta, false);
        d->cols = describe(d->outMeta, true);
        // Without columns the output metadata is dropped, so execute passes null output and leaves
        // no pending row.
        if (d->cols.empty()) {
            d->outMeta->release();
            d->outMeta = nullptr;
        } else {
            // The output buffer is sized in whole 8-byte words, like the input one.
            d->outBuf.assign((d->outMeta->getMessageLength(&st) + 7) / 8, 0);
        }
    } catch (const FbException &e) {
        d->freeStatement();
        fb::raise(e);
    }
    // Positions the translation did not see (never expected) stay unnamed.
    while (d->names.size() < qsizetype(d->params.size()))
        d->names.append(QString());
    // Every parameter starts out null after a prepare.
    d->values.assign(d->params.size(), QVariant());
    d->affected = -1;
}

bool Query::isPrepared() const
{
    return d->stmt != nullptr;
}

// The text as given to prepare, before translation.
QString Query::sql() const
{
    return d->sql;
}

int Query::paramCount() const
{
    return static_cast<int>(d->params.size());
}

// Distinct names in order of first use, skipping bare ? positions: :a ... :b ... :a gives A, B.
QStringList Query::paramNames() const
{
    QStringList out;
    for (const QString &n : d->names) {
        if (!n.isEmpty() && !out.contains(n))
            out.append(n);
    }
    return out;
}

// Names are stored in upper case, so the lookup ignores case.
bool Query::hasParam(const QString &name) const
{
    return d->names.contains(name.toUpper());
}

// Sets every position carrying that name, so a name used twice in the text needs one call; throws
// when no position matches.
void Query::setParam(const QString &name, const QVariant &value)
{
    const QString key = name.toUpper();
    bool found = false;
    for (qsizetype i = 0; i < d->names.size() && i < qsizetype(d->values.size()); ++i) {
        if (d->names[i] == key) {
            d->values[i] = value;
            found = true;
        }
    }
    if (!found)
        throw DbError(QStringLiteral("The statement has no parameter :%1.").arg(name));
}

// Positions count every ?, named or bare, from 0 in text order.
void Query::setParam(int position, const QVariant &value)
{
    if (position < 0 || position >= paramCount())
        throw DbError(QStringLiteral("Parameter position %1 out of range.").arg(position));
    d->values[position] = value;
}

// Keys are applied in map order; an unknown key throws after the earlier keys were already set.
void Query::setParams(const QVariantMap &values)
{
    for (auto it = values.begin(); it != values.end(); ++it)
        setParam(it.key(), it.value());
}

void Query::clearParams()
{
    d->values.assign(d->params.size(), QVariant());
}

// Runs the prepared statement with the current values, closing any open cursor first. A select
// opens a cursor that next() reads; any other statement runs at once, records its affected-row
// count and, when it has output columns, leaves one row pending.
void Query::execute()
{
    d->requirePrepared();
    d->closeCursor();
    ITransaction *tra = d->tr->handle();
    IMessageMetadata *owned = nullptr;
    fb::Status st;
    try {
        IMessageMetadata *meta = d->fillInput(owned);
        void *inBuf = meta ? d->inBuf.data() : nullptr;
        if (d->stmtType == isc_info_sql_stmt_select || d->stmtType == isc_info_sql_stmt_select_for_upd) {
            d->rs = d->stmt->openCursor(&st, tra, meta, inBuf, d->outMeta, 0);
            d->affected = -1;
        } else {
            d->stmt->execute(&st, tra, meta, inBuf, d->outMeta, d->outMeta ? d->outBuf.data() : nullptr);
            d->procRowPending = d->outMeta != nullptr;
            d->affected = static_cast<qint64>(d->stmt->getAffectedRecords(&st));
        }
    } catch (const FbException &e) {
        if (owned)
            owned->release();
        fb::raise(e);
    } catch (...) {
        if (owned)
            owned->release();
        throw;
    }
    if (owned)
        owned->release();
}

void Query::execute(const QString &sql, const QVariantMap &params)
{
    prepare(sql);
    setParams(params);
    execute();
}

// Advances to the next row and decodes all its columns into row. A cursor fetch that returns
// anything but RESULT_OK closes the cursor and ends the rows; a pending row is handed out once;
// with neither, the result is false. A failed fetch closes the cursor before throwing.
bool Query::next()
{
    d->transaction();
    d->hasRow = false;
    if (d->rs) {
        fb::Status st;
        int r = 0;
        try {
            r = d->rs->fetchNext(&st, d->outBuf.data());
        } catch (const FbException &e) {
            d->closeCursor();
            fb::raise(e);
        }
        if (r != IStatus::RESULT_OK) {
            d->closeCursor();
            return false;
        }
    } else if (d->procRowPending) {
        d->procRowPending = false;
    } else {
        return false;
    }
    d->hasRow = true;
    d->row.clear();
    d->row.reserve(static_cast<qsizetype>(d->cols.size()));
    for (size_t i = 0; i < d->cols.size(); ++i)
        d->row.append(d->columnValue(static_cast<int>(i)));
    return true;
}

// True while rows may still come: an open cursor or a pending row not yet taken.
bool Query::isOpen() const
{
    return d->rs != nullptr || d->procRowPending;
}

void Query::close()
{
    d->closeCursor();
}

// Collects the rows not yet read; afterwards the cursor is closed, and a statement without output
// gives an empty list.
QList<QVariantList> Query::fetchAll()
{
    QList<QVariantList> rows;
    while (next())
        rows.append(d->row);
    return rows;
}

qint64 Query::rowsAffected() const
{
    return d->affected;
}

bool Query::isSelect() const
{
    return d->stmt
        && (d->stmtType == isc_info_sql_stmt_select || d->stmtType == isc_info_sql_stmt_select_for_upd);
}

int Query::columnCount() const
{
    return static_cast<int>(d->cols.size());
}

QString Query::columnName(int index) const
{
    if (index < 0 || index >= columnCount())
        throw DbError(QStringLiteral("Column index %1 out of range.").arg(index));
    return d->cols[index].name;
}

// -1 when no column matches.
int Query::columnIndex(const QString &name) const
{
    return d->column(name);
}

QMetaType Query::columnType(int index) const
{
    if (index < 0 || index >= columnCount())
        throw DbError(QStringLiteral("Column index %1 out of range.").arg(index));
    return metaTypeOf(d->cols[index]);
}

// Only integer-stored columns report their scale here; floating and other columns report 0.
int Query::columnScale(int index) const
{
    if (index < 0 || index >= columnCount())
        throw DbError(QStringLiteral("Column index %1 out of range.").arg(index));
    return isInteger(d->cols[index]) ? d->cols[index].scale : 0;
}

// Returns the value decoded by next(); throws for a bad index or when no row is current.
QVariant Query::value(int index) const
{
    return d->row.at(d->checkedColumn(index));
}

// Names are looked up as in column(): aliases first, then underlying names.
QVariant Query::value(const QString &name) const
{
    const int i = d->column(name);
    if (i < 0)
        throw DbError(QStringLiteral("The result has no column %1.").arg(name));
    return value(i);
}

bool Query::isNull(int index) const
{
    return value(index).isNull();
}

bool Query::isNull(const QString &name) const
{
    return value(name).isNull();
}

// Reads the exact units from the output buffer rather than the double in row: a NUMERIC(18,2)
// value of 1234.50 comes back as Numeric(123450, 2). A null column gives zero at the column's
// scale, so only isNull tells the two apart; floating, text and other types throw.
Numeric Query::numeric(int index) const
{
    const Field &f = d->cols[d->checkedColumn(index)];
    const unsigned char *p = d->out() + f.offset;
    if (load<short>(d->out() + f.nullOffset) != 0)
        return Numeric(0, isInteger(f) ? f.scale : 0);
    switch (f.type) {
    case SQL_SHORT:
        return Numeric(load<short>(p), f.scale);
    case SQL_LONG:
        return Numeric(load<ISC_LONG>(p), f.scale);
    case SQL_INT64:
        return Numeric(load<ISC_INT64>(p), f.scale);
    default:
        throw DbError(QStringLiteral("Column %1 does not hold an exact number.").arg(f.name));
    }
}

Numeric Query::numeric(const QString &name) const
{
    const int i = d->column(name);
    if (i < 0)
        throw DbError(QStringLiteral("The result has no column %1.").arg(name));
    return numeric(i);
}

// Keyed by column name: columns sharing a name keep only the last one's value, and the map is
// empty when no row is current.
QVariantMap Query::row() const
{
    QVariantMap out;
    if (!d->hasRow)
        return out;
    for (size_t i = 0; i < d->cols.size(); ++i)
        out.insert(d->cols[i].name, d->row.at(static_cast<qsizetype>(i)));
    return out;
}

} // namespace nolt::db

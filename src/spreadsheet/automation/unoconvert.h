// Conversions between Qt and UNO strings, file paths and URLs, and the text
// of a UNO exception, shared by the automation backend's files.
#pragma once

#include <QString>

#include <com/sun/star/uno/Exception.hpp>
#include <rtl/ustring.hxx>

namespace nolt::unoconv {

inline ::rtl::OUString toOUString(const QString& s)
{
    return ::rtl::OUString(reinterpret_cast<const sal_Unicode*>(s.utf16()), s.size());
}

inline QString toQString(const ::rtl::OUString& s)
{
    return QString(reinterpret_cast<const QChar*>(s.getStr()), s.getLength());
}

// file:// URL of a local path (made absolute).
::rtl::OUString fileUrl(const QString& path);

// The exception's message, or its type name when it has none.
QString message(const css::uno::Exception& e);

} // namespace nolt::unoconv

#pragma once
// Win1251: conversion between Unicode text and Windows-1251 bytes, the
// character set of the database connection. Used only inside the layer.
#include <QByteArray>
#include <QString>

namespace nolt::db {

class Win1251 {
public:
    // Throws DbError naming the first character Windows-1251 cannot hold.
    static QByteArray encode(const QString &text);
    static QString decode(const char *data, qsizetype size);
    static QString decode(const QByteArray &bytes) { return decode(bytes.constData(), bytes.size()); }
};

} // namespace nolt::db

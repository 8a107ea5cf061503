#pragma once
// ScriptRunner: executes an SQL creation script (as isql would) statement by
// statement: "SET TERM" changes the terminator so procedure and trigger bodies
// with ";" stay whole, comments are skipped, "SET SQL DIALECT", "SET NAMES",
// "SET AUTODDL" and "COMMIT" lines are accepted; every statement runs with
// parameter checking off in a transaction of its own that is committed at
// once, so DDL is in place for the statements after it. A failing statement
// raises DbError with the database's error code and a text naming the
// statement's number, first line number and text.
#include <QString>
#include <QStringList>

namespace nolt::db {

class Connection;

class ScriptRunner {
public:
    // The statements of a script without terminators and comment-only parts,
    // each with the line number where it starts.
    struct Statement {
        QString sql;
        int line = 0;
    };
    static QList<Statement> split(const QString &script);

    static void run(Connection &connection, const QString &script);
    static void runFile(Connection &connection, const QString &path);   // UTF-8 file
};

} // namespace nolt::db

#include "db/connection.h"
#include "db/dberror.h"
namespace nolt::db {
Connection::Connection() {}
Connection::~Connection() {}
void Connection::open(const ConnectionParams &) { throw DbError("not yet"); }
void Connection::create(const ConnectionParams &) { throw DbError("not yet"); }
void Connection::close() {}
bool Connection::isRemote() const { return isRemoteConnectionString(m_params.database); }
bool Connection::isRemoteConnectionString(const QString &) { return false; }
void Connection::prepareEnvironment() {}
Firebird::IAttachment *Connection::attachment() const { return m_attachment; }
}

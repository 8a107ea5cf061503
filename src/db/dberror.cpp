/*
 * what() gets the UTF-8 form of the text; code and text are kept.
 */
#include "db/dberror.h"

namespace nolt::db {

DbError::DbError(const QString &text, long code)
    : std::runtime_error(text.toStdString()), m_code(code), m_text(text)
{
}

} // namespace nolt::db

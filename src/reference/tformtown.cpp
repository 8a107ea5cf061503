/*
 * Sets up the name-list editor over TOWN, with key TOWN_ID, name TOWN_NAME and generator
 * GEN_TOWN_ID. It then names the window, titles it and attaches form storage.
 */
#include "reference/tformtown.h"

#include "ui/appcontext.h"
#include "ui/formstorage.h"

namespace nolt {

TFormTown::TFormTown(TAppContext& context, QWidget* parent)
    : TuFormNameList(context, QStringLiteral("TOWN"), QStringLiteral("TOWN_ID"),
                     QStringLiteral("TOWN_NAME"), QStringLiteral("GEN_TOWN_ID"),
                     QStringLiteral("Град"), parent)
{
    setObjectName(QStringLiteral("FormTown"));
    setWindowTitle(QStringLiteral("Градове"));
    TFormStorage::Attach(this, context.storage, TFormStorage::FormPath(this));
}

} // namespace nolt

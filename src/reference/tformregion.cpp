/*
 * Sets up the name-list editor over REGION, with key REGION_ID, name REGION_NAME and generator
 * GEN_REGION_ID. It then names the window, titles it and attaches form storage.
 */
#include "reference/tformregion.h"

#include "ui/appcontext.h"
#include "ui/formstorage.h"

namespace nolt {

TFormRegion::TFormRegion(TAppContext& context, QWidget* parent)
    : TuFormNameList(context, QStringLiteral("REGION"), QStringLiteral("REGION_ID"),
                     QStringLiteral("REGION_NAME"), QStringLiteral("GEN_REGION_ID"),
                     QStringLiteral("Регион"), parent)
{
    setObjectName(QStringLiteral("FormRegion"));
    setWindowTitle(QStringLiteral("Региони"));
    TFormStorage::Attach(this, context.storage, TFormStorage::FormPath(this));
}

} // namespace nolt

/*
 * Asks for confirmation, then runs DELETE_VALUES and commits in the main transaction.
 */
#include "app/deletealldata.h"

#include "db/storedproc.h"
#include "db/transaction.h"

namespace nolt {

bool DeleteAllData(db::Transaction& mainTransaction, IDeleteAllDataUi& ui)
{
    if (!ui.Confirm(QStringLiteral("Искате ли да изтриете всички данни")))
        return false;
    // When the transaction is already active, any work still open in it is committed together with
    // the deletion.
    if (!mainTransaction.isActive())
        mainTransaction.start();
    db::StoredProc proc(mainTransaction, QStringLiteral("DELETE_VALUES"));
    proc.execute();
    mainTransaction.commit();
    ui.Inform(QStringLiteral("Данните са изтрити"));
    return true;
}

} // namespace nolt

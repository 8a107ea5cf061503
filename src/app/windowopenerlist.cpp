// The windows the main window's actions open. A subsystem that builds a window
// adds one line here (and links its library through NOLT_WINDOW_LIBRARIES):
//     openers.Register(QStringLiteral("acPeriod"), [](TAppContext& c) {
//         TuFormPeriodi window(c); window.exec(); });
// An action with no line here stays disabled ("Не е налично в тази версия.").
#include "analysis/ui/tformcube.h"
#include "analysis/ui/tformdatacube.h"
#include "app/windowopeners.h"
#include "connection/drudbproperties.h"
#include "intake/ui/tuforminputvalue.h"
#include "outputs/tformparallelcolspr.h"
#include "outputs/tuformautotrans.h"
#include "outputs/uformobedinenie.h"
#include "outputs/uformpredali.h"
#include "reference/uformdivisions.h"
#include "reference/uformperiodi.h"
#include "reportdef/checks/formcheckreport.h"
#include "reportdef/fcreatereport.h"
#include "reportdef/uformrepsheetvidcoldata.h"
#include "ui/appcontext.h"
#include "usertables/ui/tfutable.h"

#include <QApplication>

namespace nolt {

void RegisterWindowOpeners(TWindowOpeners& openers)
{
    openers.Register(QStringLiteral("acDivisions"), [](TAppContext& c) { TuFormDivisions window(c); window.exec(); });
    openers.Register(QStringLiteral("acPeriod"), [](TAppContext& c) { TuFormPeriodi window(c); window.exec(); });
    openers.Register(QStringLiteral("acCheckReport"), [](TAppContext& c) { TFormCheckReport window(c); window.exec(); });
    openers.Register(QStringLiteral("acCreateReport"), [](TAppContext& c) { TfCreateReport window(c); window.exec(); });
    openers.Register(QStringLiteral("acRep_Sheet_vid_col_data"), [](TAppContext& c) { TuForm_Rep_sheet_vid_col_data window(c); window.exec(); });
    openers.Register(QStringLiteral("acInputValues"), [](TAppContext& c) { TuFormInputValue window(c, c.mainWindow); window.exec(); });
    openers.Register(QStringLiteral("acPredali"), [](TAppContext& c) { TuFormPredali window(c); window.exec(); });
    // From the main window or from the logon dialog's button, whichever is open.
    openers.Register(QStringLiteral("acAdminDBProperties"), [](TAppContext& c) { TDruDBProperties window(*c.databaseList, QApplication::activeModalWidget() ? QApplication::activeModalWidget() : c.mainWindow); window.exec(); });
    openers.Register(QStringLiteral("acObedinenie"), [](TAppContext& c) { TuFormObedinenie window(c); window.exec(); });
    openers.Register(QStringLiteral("acOLAPDAta"), [](TAppContext& c) { TFormDataCube window(c); window.exec(); });
    openers.Register(QStringLiteral("acOLAPTables"), [](TAppContext& c) { TFormCube window(c); window.exec(); });
    openers.Register(QStringLiteral("acTable"), [](TAppContext& c) { TFuTable window(c); window.exec(); });
    openers.Register(QStringLiteral("acParallelCol"), [](TAppContext& c) { TFormParallelColSPR window(c); window.exec(); });
    openers.Register(QStringLiteral("acAutoTrans"), [](TAppContext& c) { TuFormAutoTrans window(c); window.exec(); });
}

} // namespace nolt

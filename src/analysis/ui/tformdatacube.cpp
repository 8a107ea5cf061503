/*
 * Fills the shared OLAP inquiry window with a report-data session and offers a report's sheets,
 * sorted by worksheet name, as the owner list.
 */
#include "analysis/ui/tformdatacube.h"

#include <algorithm>

namespace nolt {

TFormDataCube::TFormDataCube(TAppContext& context, QWidget* parent)
    : TCubeWindow(context,
                  {QStringLiteral("FormDataCube"), QStringLiteral("OLAP Справки по Данни"), QStringLiteral("Sheet"),
                   QStringLiteral("cbSheet"), false},
                  parent)
{
    Start(std::make_unique<TReportCubeSession>(Transaction()));
}

QVector<TPickItem> TFormDataCube::LoadOwners(qint64 reportId)
{
    // The report's sheets by worksheet name.
    QVector<TSheetInfo> sheets = LoadSheets(Transaction(), reportId);
    // A stable sort keeps sheets with the same worksheet name in the order LoadSheets returned
    // them.
    std::stable_sort(sheets.begin(), sheets.end(),
                     [](const TSheetInfo& a, const TSheetInfo& b) { return a.xlsName < b.xlsName; });
    return PickItems(sheets);
}

} // namespace nolt

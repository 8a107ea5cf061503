/*
 * Describes the demo's company-car table. Standard places it on the report's first sheet below the
 * last line, and Draft gives its definition. WriteFrame writes the title and headers and WriteRows
 * writes the cars. The header row takes its column numbers and names from Draft, so the definition
 * and the written frame stay in step. DivisionVehicles derives each division's cars from its index
 * alone, so the same index always gives the same list.
 */
#include "demo/demousertable.h"

namespace nolt::demo {

namespace {

const char* const kModels[] = {"Шкода Октавия", "Дачия Дъстър", "Фолксваген Кади", "Тойота Корола",
                               "Форд Транзит", "Рено Кангу", "Опел Астра"};

} // namespace

DemoVehicleTable DemoVehicleTable::Standard(const DemoReport& report)
{
    DemoVehicleTable t;
    t.name = QStringLiteral("Служебни автомобили");
    t.sheet = report.sheets.first().name;
    // Two rows are left empty under the last line. On personnel, whose last line is row 15, the
    // title goes on 18, the headers on 19 and the first car on 20.
    t.titleRow = report.sheets.first().maxRow() + 3;
    t.headerRow = t.titleRow + 1;
    t.firstRow = t.titleRow + 2;
    // Column 7 sits right of the running number in column 1 and the five data columns 2 to 6.
    t.divisionColumn = 7;
    return t;
}

TTableDraft DemoVehicleTable::Draft() const
{
    TTableDraft d;
    d.table = TTableDefinition::New(0);
    d.table.name = name;
    d.table.sheetName = sheet;
    d.table.begin = firstRow;
    // Column 1 holds the running number that WriteRows writes, so the criterion holds on every car
    // row.
    d.table.critCell = 1;
    d.table.critExp = CriterionHasValue();
    d.table.sprBegin = firstRow;
    d.table.divInfoCol = divisionColumn;
    d.columns = {{0, 0, 2, QStringLiteral("VARCHAR"), 40, 0, QStringLiteral("Модел")},
                 {0, 0, 3, QStringLiteral("VARCHAR"), 12, 0, QStringLiteral("Рег. номер")},
                 {0, 0, 4, QStringLiteral("INTEGER"), 0, 0, QStringLiteral("Година")},
                 {0, 0, 5, QStringLiteral("NUMERIC"), 15, 2, QStringLiteral("Пробег, км")},
                 {0, 0, 6, QStringLiteral("DATE"), 0, 0, QStringLiteral("Последен преглед")}};
    return d;
}

void DemoVehicleTable::WriteFrame(FodsSheet& out, bool consolidation) const
{
    out.setText(titleRow, 1, name, CellStyle::Bold);
    out.setText(headerRow, 1, QStringLiteral("№"), CellStyle::Bold);
    for (const TTableColumn& c : Draft().columns)
        out.setText(headerRow, c.cell, c.name, CellStyle::Bold);
    if (consolidation)
        out.setText(headerRow, divisionColumn, QStringLiteral("Клон"), CellStyle::Bold);
}

void DemoVehicleTable::WriteRows(FodsSheet& out, const QList<DemoVehicle>& vehicles) const
{
    int row = firstRow;
    // Car i goes on row firstRow + i with the number i + 1. When the loop ends, row is one past
    // the last car.
    for (int i = 0; i < vehicles.size(); ++i, ++row) {
        const DemoVehicle& v = vehicles[i];
        out.setNumber(row, 1, QString::number(i + 1));
        out.setText(row, 2, v.model);
        out.setText(row, 3, v.plate);
        out.setNumber(row, 4, QString::number(v.year));
        if (v.mileageAsText)
            out.setText(row, 5, v.mileage);
        else
            out.setNumber(row, 5, v.mileage);
        if (v.inspection.isValid())
            out.setDate(row, 6, v.inspection);
    }
    // Skips one row: with two cars on 20 and 21, row 22 stays empty and the note goes on 23.
    out.setText(row + 1, 1, QStringLiteral("Списъкът завършва с празен ред."));
}

QList<DemoVehicle> DivisionVehicles(int divisionIndex)
{
    QList<DemoVehicle> vehicles;
    // Gives one to three cars: index 0 gets 1, index 1 gets 2, index 2 gets 3, and the pattern
    // repeats.
    const int count = 1 + divisionIndex % 3;
    for (int k = 0; k < count; ++k) {
        // Since k is below 3, n differs between divisions and between the cars of one division.
        const int n = divisionIndex * 3 + k;
        DemoVehicle v;
        v.model = QString::fromUtf8(kModels[n % int(std::size(kModels))]);
        // (n * 37) % 9000 is taken before adding 1000, giving a number from 1000 to 9999 that is
        // always four digits; n = 4 gives 1148.
        v.plate = QStringLiteral("СВ %1 АК").arg(1000 + n * 37 % 9000, 4, 10, QLatin1Char('0'));
        v.year = 2015 + n % 9;
        // Every fourth car's mileage was typed as text with a decimal comma.
        v.mileageAsText = n % 4 == 3;
        // Index 1 has n = 3 and 4. For n = 3 the mileage is typed as text, km = 12000 + 23757 =
        // 35757, and it is stored as "35757,5".
        const int km = 12000 + n * 7919 % 180000;
        v.mileage = v.mileageAsText ? QStringLiteral("%1,5").arg(km) : QString::number(km);
        // When n % 5 is 2 the date stays invalid, and WriteRows leaves the cell empty.
        if (n % 5 != 2)
            v.inspection = QDate(2024, 1 + n % 12, 1 + n % 28);
        vehicles.append(v);
    }
    return vehicles;
}

} // namespace nolt::demo

/*
 * Builds the demo report model in code: three sheets whose rows are laid out by addGroup and the
 * per-sheet builders, plus a list of divisions taken from the kTowns table. Each builder numbers
 * rows from 5, just below DemoSheet::kNumberRow. Total lines point at other lines by row number,
 * so the rows a total lists must match where its lines were placed. The DemoSheet queries walk
 * lines in stored order and return pointers into that list, which stay usable only while the list
 * is unchanged. Standard fixes the sheet order personnel, finance, sales, which DemoValues
 * addresses by index 0, 1 and 2.
 */
#include "demo/demoreport.h"

#include <algorithm>
#include <iterator>

namespace nolt::demo {

namespace {

// Appends a group with its items on consecutive rows from row; returns the
// next free row.
int addGroup(DemoSheet& sheet, int row, const QString& code, const QString& name,
             const QList<std::pair<QString, QString>>& items)
{
    // The group takes the first row and its items follow it. Each item's parent is set to the
    // group code so children() can find it. Starting at 5 with two items gives rows 5, 6 and 7,
    // and the function returns 8.
    DemoLine group;
    group.kind = LineKind::Group;
    group.row = row++;
    group.code = code;
    group.name = name;
    sheet.lines.append(group);
    for (const auto& [itemCode, itemName] : items) {
        DemoLine item;
        item.kind = LineKind::Item;
        item.row = row++;
        item.code = itemCode;
        item.name = itemName;
        item.parent = code;
        sheet.lines.append(item);
    }
    return row;
}

DemoSheet personnel()
{
    DemoSheet s;
    s.name = QStringLiteral("Персонал");
    s.title = QStringLiteral("Численост и фонд работна заплата на персонала");
    s.lineHeader = QStringLiteral("Категория персонал");
    s.columns = {{QStringLiteral("K1"), QStringLiteral("Щатни бройки"), 3, false},
                 {QStringLiteral("K2"), QStringLiteral("Заети бройки"), 4, false},
                 {QStringLiteral("K3"), QStringLiteral("Фонд работна заплата, лв."), 5, true}};
    // Layout: G1 on 5 (G11 on 6, G12 on 7), G2 on 8 (G21 to G23 on 9 to 11), G3 on 12 (G31 on 13,
    // G32 on 14), and the total on 15.
    int row = 5;
    row = addGroup(s, row, QStringLiteral("G1"), QStringLiteral("Ръководители"),
                   {{QStringLiteral("G11"), QStringLiteral("Висш ръководен персонал")},
                    {QStringLiteral("G12"), QStringLiteral("Ръководители на звена")}});
    row = addGroup(s, row, QStringLiteral("G2"), QStringLiteral("Специалисти"),
                   {{QStringLiteral("G21"), QStringLiteral("Инженерно-технически специалисти")},
                    {QStringLiteral("G22"), QStringLiteral("Икономисти и счетоводители")},
                    {QStringLiteral("G23"), QStringLiteral("Специалисти по информационни технологии")}});
    row = addGroup(s, row, QStringLiteral("G3"), QStringLiteral("Работници"),
                   {{QStringLiteral("G31"), QStringLiteral("Квалифицирани работници")},
                    {QStringLiteral("G32"), QStringLiteral("Помощен персонал")}});
    DemoLine total;
    total.kind = LineKind::Total;
    total.row = row;
    total.name = QStringLiteral("Общо персонал");
    // Rows 5, 8 and 12 are the three group rows, so the total adds the groups, and each group sums
    // its own items.
    total.plusRows = {5, 8, 12};
    s.lines.append(total);
    return s;
}

DemoSheet finance()
{
    DemoSheet s;
    s.name = QStringLiteral("Финанси");
    s.title = QStringLiteral("Приходи, разходи и финансов резултат");
    s.lineHeader = QStringLiteral("Показател");
    s.columns = {{QStringLiteral("M"), QStringLiteral("Текущ месец, лв."), 3, true},
                 {QStringLiteral("Y"), QStringLiteral("От началото на годината, лв."), 4, true}};
    // F1 and its items take rows 5 to 8 and F2 and its items rows 9 to 12, so the result lands on
    // row 13.
    int row = 5;
    row = addGroup(s, row, QStringLiteral("F1"), QStringLiteral("Приходи"),
                   {{QStringLiteral("F11"), QStringLiteral("Приходи от продажби")},
                    {QStringLiteral("F12"), QStringLiteral("Финансови приходи")},
                    {QStringLiteral("F13"), QStringLiteral("Други приходи")}});
    row = addGroup(s, row, QStringLiteral("F2"), QStringLiteral("Разходи"),
                   {{QStringLiteral("F21"), QStringLiteral("Разходи за материали")},
                    {QStringLiteral("F22"), QStringLiteral("Разходи за външни услуги")},
                    {QStringLiteral("F23"), QStringLiteral("Разходи за персонал")}});
    DemoLine result;
    result.kind = LineKind::Total;
    result.row = row;
    result.name = QStringLiteral("Финансов резултат");
    // Row 5 is the income group and row 9 the cost group, so the result is income minus costs.
    result.plusRows = {5};
    result.minusRows = {9};
    s.lines.append(result);
    return s;
}

DemoSheet sales()
{
    DemoSheet s;
    s.name = QStringLiteral("Продажби");
    s.title = QStringLiteral("Продажби по стокови групи");
    s.lineHeader = QStringLiteral("Стокова група");
    s.dynamic = true;
    s.columns = {{QStringLiteral("Q"), QStringLiteral("Количество, бр."), 3, false},
                 {QStringLiteral("V"), QStringLiteral("Стойност, лв."), 4, true}};
    const QList<std::pair<QString, QString>> items = {
        {QStringLiteral("P01"), QStringLiteral("Хляб и хлебни изделия")},
        {QStringLiteral("P02"), QStringLiteral("Мляко и млечни продукти")},
        {QStringLiteral("P03"), QStringLiteral("Месо и месни продукти")},
        {QStringLiteral("P04"), QStringLiteral("Плодове и зеленчуци")},
        {QStringLiteral("P05"), QStringLiteral("Безалкохолни напитки")},
        {QStringLiteral("P06"), QStringLiteral("Захарни изделия")},
        {QStringLiteral("P07"), QStringLiteral("Битова химия")},
        {QStringLiteral("P08"), QStringLiteral("Други стоки")},
    };
    // No group is used here, so every line keeps the default Item kind and an empty parent; the
    // items fill rows 5 to 12, the dynamic area.
    int row = 5;
    for (const auto& [code, name] : items) {
        DemoLine item;
        item.row = row++;
        item.code = code;
        item.name = name;
        s.lines.append(item);
    }
    DemoLine total;
    total.kind = LineKind::Total;
    total.row = row;
    total.name = QStringLiteral("Общо продажби");
    // Lists every item row from 5 to 12; because the rows are consecutive, lineFormula turns them
    // into one range sum.
    for (int r = 5; r < row; ++r)
        total.plusRows.append(r);
    s.lines.append(total);
    return s;
}

// Code, town in Bulgarian, town in Latin letters (for the file name).
struct Town {
    const char* code;
    const char* name;
    const char* latin;
};

// Standard uses each entry's position as the division index, so the order of the 32 entries
// decides which divisions submit, zip, change format or reorder.
const Town kTowns[] = {
    {"1001", "София", "sofia"},           {"1002", "Пловдив", "plovdiv"},
    {"1003", "Варна", "varna"},           {"1004", "Бургас", "burgas"},
    {"1005", "Русе", "ruse"},             {"1006", "Стара Загора", "stara_zagora"},
    {"1007", "Плевен", "pleven"},         {"1008", "Сливен", "sliven"},
    {"1009", "Добрич", "dobrich"},        {"1010", "Шумен", "shumen"},
    {"1011", "Перник", "pernik"},         {"1012", "Хасково", "haskovo"},
    {"1013", "Ямбол", "yambol"},          {"1014", "Пазарджик", "pazardzhik"},
    {"1015", "Благоевград", "blagoevgrad"}, {"1016", "Велико Търново", "veliko_tarnovo"},
    {"1017", "Враца", "vratsa"},          {"1018", "Габрово", "gabrovo"},
    {"1019", "Асеновград", "asenovgrad"}, {"1020", "Видин", "vidin"},
    {"1021", "Казанлък", "kazanlak"},     {"1022", "Кюстендил", "kyustendil"},
    {"1023", "Кърджали", "kardzhali"},    {"1024", "Монтана", "montana"},
    {"1025", "Димитровград", "dimitrovgrad"}, {"1026", "Търговище", "targovishte"},
    {"1027", "Ловеч", "lovech"},          {"1028", "Силистра", "silistra"},
    {"1029", "Разград", "razgrad"},       {"1030", "Горна Оряховица", "gorna_oryahovitsa"},
    {"1031", "Смолян", "smolyan"},        {"1032", "Петрич", "petrich"},
};

} // namespace

int DemoSheet::maxRow() const
{
    // Starts at the number row, so a sheet without lines reports 4; personnel gives 15, finance
    // and sales 13.
    int row = kNumberRow;
    for (const DemoLine& l : lines)
        row = std::max(row, l.row);
    return row;
}

int DemoSheet::maxColumn() const
{
    // Starts at the label column, 2; personnel gives 5, finance and sales 4.
    int column = kLabelColumn;
    for (const DemoColumn& c : columns)
        column = std::max(column, c.column);
    return column;
}

int DemoSheet::dinFrom() const
{
    const QList<const DemoLine*> all = items();
    // Both ends are 0 on a sheet that is not dynamic or has no items; for sales they are 5 and 12.
    // Items nested in groups count too, and the first and last are taken in line order.
    return dynamic && !all.isEmpty() ? all.first()->row : 0;
}

int DemoSheet::dinTo() const
{
    const QList<const DemoLine*> all = items();
    return dynamic && !all.isEmpty() ? all.last()->row : 0;
}

QList<const DemoLine*> DemoSheet::items() const
{
    QList<const DemoLine*> result;
    for (const DemoLine& l : lines)
        if (l.kind == LineKind::Item)
            result.append(&l);
    return result;
}

// Totals are skipped, so only groups and items can match. The first match in line order wins, and
// nullptr means no line has that code.
const DemoLine* DemoSheet::line(const QString& code) const
{
    for (const DemoLine& l : lines)
        if (l.kind != LineKind::Total && l.code == code)
            return &l;
    return nullptr;
}

QList<const DemoLine*> DemoSheet::children(const QString& groupCode) const
{
    QList<const DemoLine*> result;
    for (const DemoLine& l : lines)
        if (l.kind == LineKind::Item && l.parent == groupCode)
            result.append(&l);
    return result;
}

DemoReport DemoReport::Standard()
{
    DemoReport r;
    r.name = QStringLiteral("Месечен отчет на клоновете");
    r.description = QStringLiteral("Персонал, финанси и продажби");
    r.periodName = QStringLiteral("Декември 2024");
    r.periodDescription = QStringLiteral("Месечен отчет за декември 2024 г.");
    r.periodBegin = QDate(2024, 12, 1);
    r.periodEnd = QDate(2024, 12, 31);
    // This order is the sheet index DemoValues uses: 0 is personnel, 1 finance, 2 sales.
    r.sheets = {personnel(), finance(), sales()};

    const int townCount = int(std::size(kTowns));
    for (int i = 0; i < townCount; ++i) {
        DemoDivision d;
        d.code = QString::fromUtf8(kTowns[i].code);
        const QString town = QString::fromUtf8(kTowns[i].name);
        d.name = QStringLiteral("Клон ") + town;
        d.longName = QStringLiteral("Търговски клон ") + town;
        // The entry at index 2, for example, gives the stem "1003_varna".
        d.fileStem = d.code + QLatin1Char('_') + QString::fromLatin1(kTowns[i].latin);
        // The last two divisions have not sent their report yet.
        d.submits = i < townCount - 2;
        // Only submitting divisions are zipped, which gives indexes 4, 9, 14, 19, 24 and 29.
        d.zipped = d.submits && i % 5 == 4;
        // A few divisions send Office Open XML or OpenDocument workbooks,
        // one of them inside an archive.
        if (i % 10 == 1)
            d.extension = QStringLiteral(".xlsx");
        else if (i % 10 == 2 || i == 14)
            d.extension = QStringLiteral(".ods");
        // Only the division at index 10 lists the dynamic area's items in another order.
        d.reordered = i == 10;
        r.divisions.append(d);
    }
    return r;
}

QList<const DemoDivision*> DemoReport::submitting() const
{
    // Returns pointers into divisions, in list order.
    QList<const DemoDivision*> result;
    for (const DemoDivision& d : divisions)
        if (d.submits)
            result.append(&d);
    return result;
}

QString DataCellCode(const DemoLine& item, const DemoColumn& column)
{
    // Plain concatenation: item G11 with column K1 gives "G11K1".
    return item.code + column.code;
}

QString DataCellName(const DemoLine& item, const DemoColumn& column)
{
    // Joins the item label and the column header with a comma and a space.
    return item.name + QStringLiteral(", ") + column.name;
}

} // namespace nolt::demo

/*
 * Generates each division's figures from a random engine seeded by the division's index. The
 * figures are kept as cents in a hash keyed by sheet, item and column, and group and total values
 * are derived from the report's line structure. Values are drawn in a fixed order, so moving or
 * adding a draw changes every figure after it. Counts are stored multiplied by 100 like money, so
 * CentsText prints them as whole numbers. Consolidated regenerates each submitting division and
 * adds them up, so it matches the workbooks built from ForDivision.
 */
#include "demo/demovalues.h"

#include <algorithm>
#include <random>

namespace nolt::demo {

namespace {

class Dice {
public:
    // The seed fixes the whole sequence of draws, so equal seeds give equal figures.
    explicit Dice(unsigned seed) : m_engine(seed) {}
    // A whole number from low to high inclusive.
    qint64 between(qint64 low, qint64 high)
    {
        return std::uniform_int_distribution<qint64>(low, high)(m_engine);
    }
    bool chance(int percent) { return between(1, 100) <= percent; }

private:
    std::mt19937 m_engine;
};

// A staff count and monthly pay per person (in cents) by category.
struct Staffing {
    const char* code;
    int base;
    qint64 pay;
};
// base is multiplied by the branch size, which runs from 1 to 4; pay is per person per month, in
// cents.
const Staffing kStaffing[] = {
    {"G11", 1, 620000}, {"G12", 2, 380000}, {"G21", 3, 290000}, {"G22", 2, 260000},
    {"G23", 1, 340000}, {"G31", 6, 185000}, {"G32", 3, 125000},
};

// Price of one unit of each goods group, in cents.
const std::pair<const char*, qint64> kPrices[] = {
    {"P01", 189}, {"P02", 345}, {"P03", 1290}, {"P04", 265},
    {"P05", 199}, {"P06", 429}, {"P07", 715}, {"P08", 950},
};

qint64 percentOf(qint64 cents, qint64 permille)
{
    // Takes thousandths, not hundredths: percentOf(10000000, 450) is 4500000. The integer division
    // truncates toward zero.
    return cents * permille / 1000;
}

} // namespace

QString DemoValues::key(int sheet, const QString& item, const QString& column)
{
    // For example, sheet 0, item G11 and column K1 give "0|G11|K1".
    return QString::number(sheet) + QLatin1Char('|') + item + QLatin1Char('|') + column;
}

bool DemoValues::has(int sheet, const QString& item, const QString& column) const
{
    return m_cents.contains(key(sheet, item, column));
}

qint64 DemoValues::cents(int sheet, const QString& item, const QString& column) const
{
    // An absent cell reads as 0.
    return m_cents.value(key(sheet, item, column), 0);
}

void DemoValues::set(int sheet, const QString& item, const QString& column, qint64 cents)
{
    // Zero is left empty, as a division would leave it.
    if (cents == 0)
        m_cents.remove(key(sheet, item, column));
    else
        m_cents.insert(key(sheet, item, column), cents);
}

void DemoValues::add(const DemoValues& other)
{
    // operator[] starts a missing key at 0. Unlike set, a sum that comes to zero stays as an
    // entry.
    for (auto it = other.m_cents.constBegin(); it != other.m_cents.constEnd(); ++it)
        m_cents[it.key()] += it.value();
}

qint64 DemoValues::lineCents(const DemoReport& report, int sheet, const DemoLine& line,
                             const DemoColumn& column) const
{
    const DemoSheet& s = report.sheets.at(sheet);
    switch (line.kind) {
    case LineKind::Item:
        return cents(sheet, line.code, column.code);
    // Adds the items' data cells directly, without recursion; absent cells count as 0.
    case LineKind::Group: {
        qint64 sum = 0;
        for (const DemoLine* item : s.children(line.code))
            sum += cents(sheet, item->code, column.code);
        return sum;
    }
    case LineKind::Total: {
        qint64 sum = 0;
        // Matches the listed rows against the sheet's lines and recurses, so a total over group
        // rows sums the groups. Personnel's total is G1 + G2 + G3, and finance's result is F1 -
        // F2.
        for (const DemoLine& other : s.lines) {
            if (line.plusRows.contains(other.row))
                sum += lineCents(report, sheet, other, column);
            if (line.minusRows.contains(other.row))
                sum -= lineCents(report, sheet, other, column);
        }
        return sum;
    }
    }
    return 0;
}

DemoValues DemoValues::ForDivision(const DemoReport& report, int divisionIndex)
{
    Q_UNUSED(report);
    DemoValues v;
    // Seeds differ by 7919 per division. The same index gives the same figures on every call,
    // which Consolidated depends on.
    Dice dice(2005u + 7919u * unsigned(divisionIndex));
    const qint64 size = dice.between(1, 4);

    // Personnel: posts, people in post (a vacancy now and then), pay fund.
    qint64 payFund = 0;
    for (const Staffing& s : kStaffing) {
        const QString code = QString::fromLatin1(s.code);
        // For G21 with size 2, 3 * 2 + 0..3 gives 6 to 9 posts.
        qint64 posts = s.base * size + dice.between(0, 3);
        if (code == QLatin1String("G23") && size == 1)
            posts = 0;   // small branches have no IT staff of their own
        // With a 30% chance one post is vacant; the count never goes below zero.
        const qint64 filled = std::max<qint64>(0, posts - (dice.chance(30) ? 1 : 0));
        const qint64 pay = filled * (s.pay + dice.between(-20000, 40000));
        // Counts are stored times 100, so 6 posts become 600 and print as "6".
        v.set(0, code, QStringLiteral("K1"), posts * 100);
        v.set(0, code, QStringLiteral("K2"), filled * 100);
        v.set(0, code, QStringLiteral("K3"), pay);
        payFund += pay;
    }

    // Finance: the month and the year so far.
    const qint64 sales = size * dice.between(8000000, 90000000);
    // Elements of a braced list are evaluated in order, so the draws keep this sequence. F12 is
    // zero 40% of the time and then stays empty. F21 is 35 to 55% of sales, F22 5 to 12%, and F23
    // 118.9% of the pay fund.
    const qint64 month[] = {
        sales,
        dice.chance(40) ? 0 : dice.between(1000, 300000),
        dice.between(0, 1500000),
        percentOf(sales, dice.between(350, 550)),
        percentOf(sales, dice.between(50, 120)),
        percentOf(payFund, 1189),
    };
    const char* financeCodes[] = {"F11", "F12", "F13", "F21", "F22", "F23"};
    for (int i = 0; i < 6; ++i) {
        const QString code = QString::fromLatin1(financeCodes[i]);
        v.set(1, code, QStringLiteral("M"), month[i]);
        // The year-to-date figure is 11.0 to 12.6 times the month.
        v.set(1, code, QStringLiteral("Y"), percentOf(month[i], dice.between(11000, 12600)));
    }

    // Sales by goods group; a branch may not sell some groups at all.
    for (const auto& [code, price] : kPrices) {
        // About one group in ten is skipped, which leaves both of its cells empty.
        if (dice.chance(10))
            continue;
        const qint64 quantity = size * dice.between(50, 4000);
        v.set(2, QString::fromLatin1(code), QStringLiteral("Q"), quantity * 100);
        // The unit price varies by -20 to +40 cents.
        v.set(2, QString::fromLatin1(code), QStringLiteral("V"), quantity * (price + dice.between(-20, 40)));
    }
    return v;
}

DemoValues DemoValues::Consolidated(const DemoReport& report)
{
    DemoValues sum;
    // Divisions that do not submit are skipped. The index still follows the report's order, so
    // each division is regenerated with the same seed as its workbook.
    for (int i = 0; i < report.divisions.size(); ++i)
        if (report.divisions[i].submits)
            sum.add(ForDivision(report, i));
    return sum;
}

QString CentsText(qint64 cents)
{
    const bool negative = cents < 0;
    const qint64 a = negative ? -cents : cents;
    QString text = QString::number(a / 100);
    const qint64 fraction = a % 100;
    // A zero fraction adds nothing, so 300 gives "3". Otherwise two digits are added and one
    // trailing zero dropped: 123450 gives "1234.50", then "1234.5", and 7 gives "0.07".
    if (fraction != 0) {
        text += QLatin1Char('.') + QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0'));
        if (text.endsWith(QLatin1Char('0')))
            text.chop(1);
    }
    // The sign is added after formatting the magnitude, so -300 gives "-3".
    return negative ? QLatin1Char('-') + text : text;
}

} // namespace nolt::demo

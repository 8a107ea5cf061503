// libFuzzer entry for the grid's filter conditions: filter texts (and field
// names) from the input become a condition that is either refused with a
// FilterError or is pure statement skeleton: known field names, fixed
// operators and ":filter_<n>" parameters. The user's text is found only among
// the parameters, and the filtered statement is the select with its marker
// replaced by that condition and nothing else changed.
#include "fuzzcheck.h"

#include "ui/filterclause.h"

#include <QRegularExpression>

using namespace nolt;
using nolt::fuzz::Check;

namespace {

const QString kSelect = QStringLiteral("select A.ID, A.NAME\nfrom DIVISIONS A\nwhere /*Filter*/ 1=1\norder by A.NAME");

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Four filters of three parts each: kind, field, text.
    const QStringList parts = nolt::fuzz::SplitInput(data, size, 12);
    QVector<TColumnFilter> filters;
    for (int i = 0; i < 4; ++i) {
        TColumnFilter f;
        const QString kind = parts[3 * i];
        const int k = kind.isEmpty() ? 0 : kind.at(0).unicode() % 4;
        f.kind = static_cast<FilterKind>(k);
        f.field = parts[3 * i + 1];
        f.text = parts[3 * i + 2];
        if (f.kind == FilterKind::Key && !f.text.isEmpty())
            f.value = f.text;
        filters << f;
    }

    TFilterClause clause;
    try {
        clause = BuildFilterClause(filters);
    } catch (const FilterError&) {
        return 0;
    }

    // The skeleton: "(FIELD op :filter_n)" joined by " and ", every field
    // one of the given ones, parameters numbered in order.
    static const QRegularExpression condition(QStringLiteral(
        "\\A([A-Za-z][A-Za-z0-9_$]*) (containing|=|<>|<=|>=|<|>) :filter_([0-9]+)\\z"));
    QString sql = clause.sql;
    if (!sql.isEmpty()) {
        Check(sql.startsWith(QLatin1Char('(')) && sql.endsWith(QLatin1Char(')')),
              QStringLiteral("condition not in brackets: ") + sql);
        sql = sql.mid(1, sql.size() - 2);
    }
    int number = 0;
    const QStringList conditions = sql.isEmpty() ? QStringList() : sql.split(QStringLiteral(") and ("));
    for (const QString& c : conditions) {
        const QRegularExpressionMatch m = condition.match(c);
        Check(m.hasMatch(), QStringLiteral("condition outside the skeleton: ") + c);
        bool known = false;
        for (const TColumnFilter& f : filters)
            known = known || f.field == m.captured(1);
        Check(known, QStringLiteral("unknown field in condition: ") + c);
        Check(m.captured(3) == QString::number(number++), QStringLiteral("parameter out of order: ") + c);
        Check(clause.params.contains(QStringLiteral("filter_") + m.captured(3)),
              QStringLiteral("parameter without value: ") + c);
    }
    Check(clause.params.size() == number, QStringLiteral("parameters without condition"));

    // Texts filtered as text reach the statement unchanged as parameters.
    int param = 0;
    for (const TColumnFilter& f : filters) {
        const bool empty = f.kind == FilterKind::Key ? !f.value.isValid() || f.value.isNull()
                                                     : f.text.trimmed().isEmpty();
        if (empty)
            continue;
        const QVariant value = clause.params.value(QStringLiteral("filter_%1").arg(param++));
        if (f.kind == FilterKind::Text)
            Check(value.toString() == f.text, QStringLiteral("text parameter changed"));
    }

    const QString filtered = ApplyFilterClause(kSelect, clause);
    const QString expected = clause.isEmpty() ? kSelect
                                              : QString(kSelect).replace(QStringLiteral("/*Filter*/ 1=1"),
                                                                         QStringLiteral("/*Filter*/ ") + clause.sql);
    Check(filtered == expected, QStringLiteral("filtered statement: ") + filtered);
    return 0;
}

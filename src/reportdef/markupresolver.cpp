#include "reportdef/markupresolver.h"

#include "appcore/runfeedback.h"
#include "spreadsheet/celladdress.h"
#include "spreadsheet/spreadsheet.h"

#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

namespace nolt {

namespace {

constexpr auto kOptions = QRegularExpression::CaseInsensitiveOption
    | QRegularExpression::DotMatchesEverythingOption | QRegularExpression::MultilineOption;

const QRegularExpression& thisRe()
{
    static const QRegularExpression re(QStringLiteral("@this"), kOptions);
    return re;
}
const QRegularExpression& absoluteRe()
{
    static const QRegularExpression re(QStringLiteral("@\\${0,1}(\\${0,1}[A-Za-z]{1,2}\\d+)"), kOptions);
    return re;
}
const QRegularExpression& relativeRe()
{
    static const QRegularExpression re(QStringLiteral("@\\[(\\-{0,1}\\d+),(\\-{0,1}\\d+)\\]"), kOptions);
    return re;
}
const QRegularExpression& columnRe()
{
    static const QRegularExpression re(
        QStringLiteral("@\\[[ ]{0,}col[ ]{0,}=[ ]{0,}([A-Za-z]{1,3})[ ]{0,}\\]"), kOptions);
    return re;
}

// Replaces the first match of re again and again until none is left. Each
// replacement remembers how deep in a chain it stands: a match touching text
// that an earlier replacement inserted is one step deeper than it. Returns
// false, leaving the text half done, when a chain reaches maxSteps.
bool substituteChained(QString& text, const QRegularExpression& re, int maxSteps,
                       const std::function<QString(const QRegularExpressionMatch&)>& value)
{
    struct Span {
        qsizetype start;
        qsizetype end;
        int depth;
    };
    std::vector<Span> spans;
    for (;;) {
        const QRegularExpressionMatch m = re.match(text);
        if (!m.hasMatch())
            return true;
        const qsizetype start = m.capturedStart();
        const qsizetype end = m.capturedEnd();
        int depth = 1;
        for (const Span& s : spans)
            if (s.start < end && start < s.end)
                depth = std::max(depth, s.depth + 1);
        if (depth >= maxSteps)
            return false;

        const QString replacement = value(m);
        text.replace(start, end - start, replacement);
        const qsizetype delta = replacement.size() - (end - start);
        std::vector<Span> next;
        for (const Span& s : spans) {
            if (s.end <= start) {
                next.push_back(s);
            } else if (s.start >= end) {
                next.push_back({s.start + delta, s.end + delta, s.depth});
            } else {
                if (s.start < start)
                    next.push_back({s.start, start, s.depth});
                if (s.end > end)
                    next.push_back({end + delta, s.end + delta, s.depth});
            }
        }
        next.push_back({start, start + replacement.size(), depth});
        spans = std::move(next);
    }
}

// A row or column number moved by an offset written in the markup; 0 (no
// cell) when the offset does not fit or leads beyond the numbers a cell has.
int OffsetBy(int from, const QString& offset)
{
    constexpr qint64 kMax = std::numeric_limits<int>::max();
    bool ok = false;
    const qint64 delta = offset.toLongLong(&ok);
    if (!ok || delta < -kMax || delta > kMax)
        return 0;
    const qint64 to = from + delta;
    return to >= 1 && to <= kMax ? int(to) : 0;
}

} // namespace

QString TMarkupResolver::cellText(int row, int column)
{
    if (row < 1 || column < 1)
        return {};
    try {
        return m_sheet.CellValue(row, column).toText();
    } catch (const SpreadsheetError&) {
        return {};  // a cell that cannot be read counts as empty
    }
}

QString TMarkupResolver::rangeText(const QString& address)
{
    try {
        return m_sheet.RangeValue(address).toText();
    } catch (const SpreadsheetError&) {
        return {};
    }
}

bool TMarkupResolver::substituteAll(QString& text, int row, int column)
{
    text.replace(thisRe(), AbsoluteAddress(row, column));

    if (!substituteChained(text, absoluteRe(), MaxSteps, [&](const QRegularExpressionMatch& m) {
            return m.captured(1) + QLatin1Char('.') + rangeText(m.captured(1));
        }))
        return false;

    // Relative references: at most MaxSteps - 1 in one cell, whatever their
    // origin, since a referenced cell may lead back to this one.
    for (int steps = 1;; ++steps) {
        const QRegularExpressionMatch m = relativeRe().match(text);
        if (!m.hasMatch())
            break;
        if (steps >= MaxSteps)
            return false;
        QString value = cellText(OffsetBy(row, m.captured(2)), OffsetBy(column, m.captured(1))).trimmed();
        value.replace(QLatin1Char('"'), QLatin1Char('\''));
        value.replace(QLatin1Char('&'), QLatin1Char('$'));
        text.replace(m.capturedStart(), m.capturedLength(), value);
        m_feedback.ProcessEvents();
    }

    return substituteChained(text, columnRe(), MaxSteps, [&](const QRegularExpressionMatch& m) {
        QString value;
        try {
            value = cellText(row, ColumnNumber(m.captured(1).toUpper()));
        } catch (const SpreadsheetError&) {
            // letters beyond the columns a worksheet has: an empty cell
        }
        m_feedback.ProcessEvents();
        return value;
    });
}

std::optional<QString> TMarkupResolver::Resolve(const QString& cell, int row, int column)
{
    QString text = cell;
    if (substituteAll(text, row, column))
        return text;
    m_feedback.Warning(QStringLiteral("Цикличност в колона :%1,  ред:%2").arg(column).arg(row));
    return std::nullopt;
}

} // namespace nolt

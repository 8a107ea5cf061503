// TNumberFormatTable: the workbook's number formats (FORMAT records) and
// cell styles (XF records), answering whether a cell's style shows its
// number as a date: the built-in date formats, and any format whose code
// has a day, month or year outside quoted text and brackets. A format that
// shows a time of day alone (h:mm, [h]:mm:ss) is no date.
#pragma once

#include <QHash>
#include <QString>

#include <cstdint>
#include <vector>

namespace nolt {

class TNumberFormatTable {
public:
    void addFormat(int id, const QString& code) { m_codes.insert(id, code); }
    void addXf(int formatId) { m_xfFormats.push_back(formatId); }
    // Works out the answer for every style once; call after the last add.
    void finish();

    bool isDateXf(unsigned xf) const { return xf < m_xfIsDate.size() && m_xfIsDate[xf]; }

    static bool isBuiltinDateFormat(int id);
    static bool isDateFormatCode(const QString& code);

private:
    bool isDateFormat(int id) const;

    QHash<int, QString> m_codes;
    std::vector<int> m_xfFormats;
    std::vector<bool> m_xfIsDate;
};

} // namespace nolt

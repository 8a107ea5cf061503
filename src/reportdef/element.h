// TElement and its kinds: the in-memory tree of a report definition as read
// from its XML document (report, sheets, row kinds, columns and addressed
// cells), before and while it is written into the database.
#pragma once

#include <QString>

#include <cstdint>

namespace nolt {

class TReport;
class TSheet;
class TVid;
class TColumn;

class TElement {
public:
    virtual ~TElement() = default;

    std::int64_t id = 0;  // set by the import from the procedure's output
    QString name;         // cut to NameLength
    QString code;         // the "shif" attribute, cut to CodeLength
    QString description;  // cut to DescriptionLength

    static constexpr int NameLength = 60;
    static constexpr int CodeLength = 10;
    static constexpr int DescriptionLength = 50;
    static constexpr int AddressLength = 30;

    // Sets name, code and description, cutting each to its column's length.
    void setTexts(const QString& aName, const QString& aCode, const QString& aDescription);
};

// The report; its texts are kept whole.
class TReport : public TElement {
public:
    int kind = 1;
};

class TSheet : public TElement {
public:
    QString xlsName;  // the worksheet's name in the workbooks
    QString dinFrom;
    QString dinTo;
    QString dinKey;
    QString dinStep;
    QString dinColumn;
    TReport* report = nullptr;
};

// A row kind; nested row kinds point to their parent.
class TVid : public TElement {
public:
    TVid* parent = nullptr;
    TReport* report = nullptr;
    TSheet* sheet = nullptr;  // none for a report-level row kind
    QString dinShif;
    QString dinPos;
    QString dinAddress;
    QString keyText;  // never filled by the import
};

class TColumn : public TElement {
public:
    TReport* report = nullptr;
    TSheet* sheet = nullptr;  // none for a report-level column
};

// An addressed cell: the crossing of a row kind and a column on a sheet.
class TCell : public TElement {
public:
    QString address;          // cut to AddressLength
    TSheet* sheet = nullptr;
    TVid* vid = nullptr;      // none when the "vid" code was not found
    TColumn* column = nullptr; // none when the "column" code was not found
};

class TDataCell : public TCell {};
class TInfoCell : public TCell {};

class TCheckCell : public TCell {
public:
    bool negation = false;  // checktype "not"
    QString checkValue;
};

} // namespace nolt

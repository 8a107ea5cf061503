// TGridColumn: how a grid shows one field of a dataset — title (two levels
// as "top|bottom"), width, check box or pick list, an ellipsis button, and
// the footer under it.
#pragma once

#include <QString>
#include <QStringList>

namespace nolt {

struct TGridColumn {
    enum class Kind {
        Plain,      // text; look-up fields show a list of the look-up's texts
        CheckBox,   // ticked = 1, unticked = 0
        PickList,   // choose among pickItems; the field stores pickValues
    };
    enum class Footer { None, Count, Sum, Text };

    QString field;
    QString title;                 // "a|b": "a" spans neighbours with the same top
    int width = 100;
    bool visible = true;
    bool readOnly = false;
    Kind kind = Kind::Plain;
    QStringList pickItems;         // texts shown
    QStringList pickValues;        // values stored (empty: the texts themselves)
    bool editButton = false;       // an ellipsis button in the current cell
    Footer footer = Footer::None;
    QString footerText;            // for Footer::Text
    bool footerRightAligned = false;

    // Builder-style helpers for window code.
    static TGridColumn make(const QString& field, const QString& title, int width = 100)
    {
        TGridColumn c;
        c.field = field;
        c.title = title;
        c.width = width;
        return c;
    }
};

} // namespace nolt

// TMarkupResolver: substitutes the markup references in the text of one
// element cell of a template sheet, reading the referenced cells of the
// selected sheet:
//   @this            the cell's own absolute address ($D$14)
//   @B5, @$B$5       "B5." followed by the value of that cell
//   @[dc,dr]         the value of the cell dc columns, dr rows away
//   @[col=F]         the value of column F in the same row
// A chain of substitutions (a substituted value holding markup that leads on
// to more) is cut at its fifth step, and so is the fifth relative reference
// of one cell: the cell is then reported as cyclic and gives no element.
#pragma once

#include <QString>

#include <optional>

namespace nolt {

class TSpreadsheet;
class TRunFeedback;

class TMarkupResolver {
public:
    // The bound on relative references per cell and on any chain.
    static constexpr int MaxSteps = 5;

    TMarkupResolver(TSpreadsheet& sheet, TRunFeedback& feedback)
        : m_sheet(sheet), m_feedback(feedback) {}

    // The substituted text of the cell at (row, column), or nothing when the
    // bound was reached; the cycle warning has then been shown.
    std::optional<QString> Resolve(const QString& text, int row, int column);

private:
    bool substituteAll(QString& text, int row, int column);
    QString cellText(int row, int column);
    QString rangeText(const QString& address);

    TSpreadsheet& m_sheet;
    TRunFeedback& m_feedback;
};

} // namespace nolt

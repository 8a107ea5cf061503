// TXmlToDBStruct: reads a report-definition XML document into the tree of
// TElement objects (report, sheets, row kinds, columns, data, info and check
// cells) and writes that tree into the database, adding to what exists.
// One object serves one document: LoadXml, ParseXml, ImportStructure.
#pragma once

#include "reportdef/elementlist.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace pugi {
class xml_document;
class xml_node;
}

namespace nolt {

namespace db {
class Transaction;
}
class TRunFeedback;

class TXmlToDBStruct {
public:
    TXmlToDBStruct();
    ~TXmlToDBStruct();
    TXmlToDBStruct(const TXmlToDBStruct&) = delete;
    TXmlToDBStruct& operator=(const TXmlToDBStruct&) = delete;

    // Parses the joined lines into the element tree of the document. A
    // document that is not well-formed raises TReportDefError with the
    // parser's description and the place of the fault.
    void LoadXml(const QStringList& lines);
    void LoadXml(const QString& text);

    // Empties the seven lists and fills them from the loaded document. A
    // missing required attribute raises TReportDefError naming the element's
    // path ("No given name: reports/report/sheets/sheet/datacell").
    void ParseXml();

    // Writes the tree into the database on transaction (started first when
    // not active): reports, sheets, row kinds, columns, data cells, info and
    // check cells, then marks the first report's sheets and commits — all in
    // that one transaction, so a failure leaves nothing behind. newReport (1
    // or 0) asks for new sheets or lets the existing ones be found; a
    // non-empty reportName replaces the document's report name. Returns
    // false, having written nothing, when a data cell lacks its row kind,
    // column or sheet, or a text is longer than its column (the warning has
    // been shown). Errors are raised; the caller rolls back.
    bool ImportStructure(db::Transaction& transaction, int newReport, const QString& reportName,
                         TRunFeedback& feedback);

    // The window repaints every DataCellBatch data cells.
    static constexpr int DataCellBatch = 5000;

    // One line ("- ...") for each text longer than the column it goes to
    // (at most 20); empty when everything fits.
    QStringList OversizedValues(db::Transaction& transaction, const QString& reportName) const;

    // The warning for a data cell without its row kind, column or sheet;
    // empty when the cell has all three.
    static QString MissingAssociation(const TDataCell& cell);

    const TReportList& Reports() const { return m_reports; }
    const TSheetList& Sheets() const { return m_sheets; }
    const TVidList& Vids() const { return m_vids; }
    const TColumnList& Columns() const { return m_columns; }
    const TDataCellList& DataCells() const { return m_dataCells; }
    const TCheckCellList& CheckCells() const { return m_checkCells; }
    const TInfoCellList& InfoCells() const { return m_infoCells; }

private:
    void readReport(const pugi::xml_node& node);
    void readSheet(const pugi::xml_node& node, TReport* report);
    void readVid(const pugi::xml_node& node, TVid* parent, TReport* report, TSheet* sheet);
    void readColumn(const pugi::xml_node& node, TReport* report, TSheet* sheet);
    void readCell(const pugi::xml_node& node, TCell* cell, TSheet* sheet);

    std::unique_ptr<pugi::xml_document> m_document;
    TReportList m_reports;
    TSheetList m_sheets;
    TVidList m_vids;
    TColumnList m_columns;
    TDataCellList m_dataCells;
    TCheckCellList m_checkCells;
    TInfoCellList m_infoCells;
};

} // namespace nolt

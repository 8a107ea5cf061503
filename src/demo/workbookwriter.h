// WorkbookWriter: saves generated documents as .xls (or .xlt) workbooks
// through one headless LibreOffice instance, started once for all files and
// always stopped with the writer.
#pragma once

#include "demo/fodsdocument.h"

#include <QTemporaryDir>

#include <memory>

namespace nolt {
class TSpreadsheet;
}

namespace nolt::demo {

class WorkbookWriter {
public:
    WorkbookWriter();
    ~WorkbookWriter();
    WorkbookWriter(const WorkbookWriter&) = delete;
    WorkbookWriter& operator=(const WorkbookWriter&) = delete;

    // Writes the document as path; the format follows the extension. The
    // formulas are recalculated first, so the saved values are current.
    void Write(const FodsDocument& document, const QString& path);

private:
    QTemporaryDir m_work;
    std::unique_ptr<TSpreadsheet> m_office;
    int m_count = 0;
};

} // namespace nolt::demo

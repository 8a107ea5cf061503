/*
 * Turns FodsDocument text into saved workbooks through a spreadsheet backend that the constructor
 * starts and the destructor stops. Each Write puts a numbered .fods file into the temporary
 * folder, then opens, recalculates, saves and closes it, and deletes it.
 */
#include "demo/workbookwriter.h"

#include "spreadsheet/spreadsheet.h"

#include <QFile>
#include <stdexcept>

namespace nolt::demo {

WorkbookWriter::WorkbookWriter()
{
    // Checked before the backend starts, so a missing temporary folder fails without starting a
    // process.
    if (!m_work.isValid())
        throw std::runtime_error("Не може да се създаде временна папка.");
    m_office = CreateWriter(WriterDisplay::Headless);
    m_office->StartReader();
}

WorkbookWriter::~WorkbookWriter()
{
    try {
        m_office->StopReader();
    } catch (...) {
        // The backend's own destructor still stops the process.
    }
}

void WorkbookWriter::Write(const FodsDocument& document, const QString& path)
{
    const QString source = m_work.filePath(QStringLiteral("workbook%1.fods").arg(++m_count));
    QFile file(source);
    if (!file.open(QIODevice::WriteOnly) || file.write(document.toXml()) < 0)
        throw std::runtime_error(("Не може да се запише файл: " + source).toStdString());
    file.close();
    m_office->OpenWorkbook(source);
    m_office->Recalculate();
    m_office->SaveWorkbookAs(path);
    m_office->CloseWorkbook();
    QFile::remove(source);
}

} // namespace nolt::demo

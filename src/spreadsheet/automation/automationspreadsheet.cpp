/*
 * Drives a LibreOffice process through UNO to read and write one workbook at a time for the
 * program. Impl holds the office process, the open document with its sheet names and date system,
 * the selected sheet, a cache of cell contents per sheet and a buffer of pending writes. Writes go
 * into the buffer and into the cache, and flush sends them before anything that needs the office's
 * own view of the cells: selecting another sheet, reloading a cache, copying columns, changing
 * calculation, showing or saving. The calls must run in order: StartReader, then OpenWorkbook,
 * then optionally SelectSheet (otherwise the active sheet is used), then cell operations.
 * StopReader or the destructor ends the office, unless the workbook was handed to the user.
 */
#include "spreadsheet/automation/automationspreadsheet.h"

#include "spreadsheet/automation/officeprocess.h"
#include "spreadsheet/automation/sheetcache.h"
#include "spreadsheet/automation/unoconvert.h"
#include "spreadsheet/automation/writebuffer.h"
#include "spreadsheet/celladdress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/document/MacroExecMode.hpp>
#include <com/sun/star/document/UpdateDocMode.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/sheet/XCalculatable.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XCellRangeMovement.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/table/CellContentType.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/table/XTableRows.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/util/Date.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>

#include <future>
#include <map>
#include <thread>

using namespace css;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace nolt {

namespace {

// Waits for the load to finish, up to timeoutMs. Loading a large workbook
// takes seconds; meanwhile the program's windows keep repainting (pending
// events other than user input are processed), as every long operation of
// the program does.
template <typename Future>
bool waitKeepingWindowsPainted(Future& future, int timeoutMs)
{
    // Events are processed only on the GUI thread; other threads simply block for the remaining
    // time.
    const bool onGuiThread = QCoreApplication::instance() && QThread::currentThread() == qApp->thread();
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        const qint64 left = timeoutMs - timer.elapsed();
        if (left <= 0)
            return future.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready;
        // On the GUI thread it waits in slices of at most 30 ms. With a 100 ms timeout that is 30,
        // 30, 30 and then 10 ms, followed by a final zero-length check once no time is left.
        if (future.wait_for(std::chrono::milliseconds(onGuiThread ? std::min<qint64>(left, 30) : left))
            == std::future_status::ready)
            return true;
        if (onGuiThread)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

} // namespace

namespace {

// The program directory fixed at build time; it is used when Options gives none and by
// IsInstalled.
const char* const kDefaultProgramDir = NOLT_OFFICE_PROGRAM_DIR;

beans::PropertyValue property(const char* name, const uno::Any& value)
{
    beans::PropertyValue p;
    p.Name = ::rtl::OUString::createFromAscii(name);
    p.Value = value;
    return p;
}

uno::Sequence<beans::PropertyValue> properties(std::initializer_list<beans::PropertyValue> list)
{
    return uno::Sequence<beans::PropertyValue>(list.begin(), static_cast<sal_Int32>(list.size()));
}

QString openError(const QString& path)
{
    return QStringLiteral("Възникна грешка при отваряне на файл: ") + path;
}

QString officeError(const QString& what)
{
    return QStringLiteral("Грешка при работа с LibreOffice: ") + what;
}

// Numbers and dates both become the document's serial number, so dates follow the workbook's own
// date system. An empty value becomes an empty string.
uno::Any toAny(const CellVariant& v, const TDocumentDates& dates)
{
    switch (v.kind()) {
    case CellVariant::Kind::Number:
    case CellVariant::Kind::Date:
        return uno::Any(dates.documentNumber(v));
    case CellVariant::Kind::Text:
        return uno::Any(unoconv::toOUString(v.textValue()));
    case CellVariant::Kind::Empty:
        break;
    }
    return uno::Any(::rtl::OUString());
}

// The export filter for a file name's extension.
QString filterFor(const QString& path)
{
    // The suffix is lower-cased, so "Book.XLSX" selects the xlsx filter. An unknown suffix gives
    // an empty string, which SaveWorkbookAs refuses.
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("xls"))
        return QStringLiteral("MS Excel 97");
    if (ext == QLatin1String("xlt"))
        return QStringLiteral("MS Excel 97 Vorlage/Template");
    if (ext == QLatin1String("xlsx"))
        return QStringLiteral("Calc MS Excel 2007 XML");
    if (ext == QLatin1String("ods"))
        return QStringLiteral("calc8");
    return QString();
}

bool hasDisplay()
{
    // Either an X11 or a Wayland display is enough for Auto mode to show windows.
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

class TAutomationSpreadsheet::Impl {
public:
    explicit Impl(Options o) : options(std::move(o))
    {
        if (options.programDir.isEmpty())
            options.programDir = QString::fromUtf8(kDefaultProgramDir);
    }

    Options options;
    // Null until started, and null again after a load timed out; ensureOffice replaces it in
    // either case.
    std::unique_ptr<TOfficeProcess> office;
    bool started = false;

    Reference<lang::XComponent> document;
    Reference<sheet::XSpreadsheetDocument> spreadsheetDocument;
    QString documentPath;
    QStringList sheetNames;
    // -1 while no sheet is selected.
    int sheetIndex = -1;
    Reference<sheet::XSpreadsheet> sheet;
    bool calculationManual = false;
    // Set once the workbook is shown in a window. From then on it belongs to the user:
    // closeDocument leaves it open, and stop releases the office instead of stopping it.
    bool handedToUser = false;

    // Cleared by every operation that can change cells without going through write: writeDirect,
    // CopyColumns, closing the document.
    std::map<int, TSheetCache> caches;   // by sheet index
    TDocumentDates dates;                // of the open document
    TWriteBuffer pending;                // writes to the selected sheet
    // 0 means not yet fetched; rowCount fills it on first use.
    sal_Int32 sheetRowCount = 0;

    bool headless() const
    {
        switch (options.display) {
        case Options::Display::Headless:
            return true;
        case Options::Display::Visible:
            return false;
        case Options::Display::Auto:
            break;
        }
        // Auto chooses headless mode only when no display is present.
        return !hasDisplay();
    }

    void requireStarted() const
    {
        if (!started)
            throw SpreadsheetError(QStringLiteral("Четецът на работни книги не е стартиран."));
    }

    void requireOpen() const
    {
        requireStarted();
        if (!document.is())
            throw SpreadsheetError(QStringLiteral("Няма отворена работна книга."));
    }

    void requireSheet()
    {
        requireOpen();
        if (!sheet.is())
            throw SpreadsheetError(QStringLiteral("Няма избран лист."));
    }

    // An office that died (a load given up) is started again on demand.
    void ensureOffice()
    {
        // Reused only while it is running and still has a desktop; otherwise a new process is
        // started with the current options.
        if (office && office->desktop().is() && office->isRunning())
            return;
        office.reset();
        auto o = std::make_unique<TOfficeProcess>(options.programDir, headless(), options.startTimeoutMs);
        o->start();
        office = std::move(o);
    }

    // Drops only the references and state held here; no office call is made, so it cannot throw.
    void forgetDocument() noexcept
    {
        pending.clear();
        caches.clear();
        sheet.clear();
        sheetIndex = -1;
        sheetNames.clear();
        dates.clear();
        spreadsheetDocument.clear();
        document.clear();
        documentPath.clear();
        sheetRowCount = 0;
    }

    void closeDocument() noexcept
    {
        if (document.is() && !handedToUser) {
            try {
                Reference<util::XCloseable> closeable(document, UNO_QUERY);
                if (closeable.is())
                    closeable->close(true);
                else
                    document->dispose();
            } catch (...) {
                // A document that cannot be closed goes with its office.
            }
        }
        forgetDocument();
    }

    void open(const QString& path)
    {
        // Checked before the office is started, so a wrong path fails without launching a process.
        if (!QFileInfo(path).isFile())
            throw SpreadsheetError(openError(path));
        ensureOffice();
        const ::rtl::OUString url = unoconv::fileUrl(path);
        // AsTemplate: the file is read into a new, untitled document, so it
        // is never locked, and saving the shown workbook asks for a new name
        // instead of overwriting the file that was opened.
        const uno::Sequence<beans::PropertyValue> args = properties({
            property("Hidden", uno::Any(true)),
            property("AsTemplate", uno::Any(true)),
            property("UpdateDocMode", uno::Any(sal_Int16(document::UpdateDocMode::NO_UPDATE))),
            property("MacroExecutionMode", uno::Any(sal_Int16(document::MacroExecMode::NEVER_EXECUTE))),
        });
        Reference<frame::XComponentLoader> loader = office->loader();
        // The load runs on a helper thread so that a file which makes the
        // office hang cannot hang us: past the timeout the office is killed,
        // which ends the pending call.
        auto result = std::make_shared<std::promise<Reference<lang::XComponent>>>();
        std::future<Reference<lang::XComponent>> future = result->get_future();
        // The lambda holds its own copies and the shared promise, so nothing it uses belongs to
        // this stack frame.
        std::thread loading([loader, url, args, result] {
            try {
                result->set_value(loader->loadComponentFromURL(url, "_blank", 0, args));
            } catch (...) {
                result->set_exception(std::current_exception());
            }
        });
        if (!waitKeepingWindowsPainted(future, options.loadTimeoutMs)) {
            office->kill();
            // The join follows the kill, which ends the pending call, and the dead office is
            // dropped so that the next open starts a new one.
            loading.join();
            office.reset();
            throw SpreadsheetError(openError(path));
        }
        loading.join();
        Reference<lang::XComponent> component;
        try {
            // get() rethrows whatever the load threw; every such failure is reported as an open
            // error for the path.
            component = future.get();
        } catch (...) {
            throw SpreadsheetError(openError(path));
        }
        try {
            Reference<sheet::XSpreadsheetDocument> doc(component, UNO_QUERY);
            if (!doc.is() || !isWorkbookFilter(component)) {
                // Not a workbook (LibreOffice falls back to reading unknown
                // bytes as text): refuse it.
                if (component.is()) {
                    Reference<util::XCloseable> c(component, UNO_QUERY);
                    if (c.is())
                        c->close(true);
                }
                throw SpreadsheetError(openError(path));
            }
            document = component;
            spreadsheetDocument = doc;
            documentPath = path;
            Reference<util::XNumberFormatsSupplier> formats(doc, UNO_QUERY_THROW);
            dates.reset(formats->getNumberFormats(), nullDateOffset(formats));
            const uno::Sequence<::rtl::OUString> names = doc->getSheets()->getElementNames();
            for (const ::rtl::OUString& n : names)
                sheetNames << unoconv::toQString(n);
            calculationManual =
                !Reference<sheet::XCalculatable>(doc, UNO_QUERY_THROW)->isAutomaticCalculationEnabled();
            // Until a sheet is selected, cell operations go to the active one.
            int active = 0;
            Reference<frame::XModel> model(doc, UNO_QUERY);
            Reference<sheet::XSpreadsheetView> view(model.is() ? model->getCurrentController() : nullptr, UNO_QUERY);
            if (view.is()) {
                Reference<container::XNamed> named(view->getActiveSheet(), UNO_QUERY);
                // A sheet name that is not found gives -1 and falls back to the first sheet.
                active = named.is() ? sheetNames.indexOf(unoconv::toQString(named->getName())) : 0;
                if (active < 0)
                    active = 0;
            }
            if (!sheetNames.isEmpty())
                selectIndex(active, false);
        } catch (const uno::Exception&) {
            closeDocument();
            throw SpreadsheetError(openError(path));
        } catch (const SpreadsheetError&) {
            closeDocument();
            throw;
        }
    }

    // The document's serial day 0 as days from the common base 1899-12-30:
    // 1462 for a workbook in the 1904 date system.
    static double nullDateOffset(const Reference<util::XNumberFormatsSupplier>& formats)
    {
        Reference<beans::XPropertySet> settings = formats->getNumberFormatSettings();
        util::Date nullDate;
        if (!settings.is() || !(settings->getPropertyValue("NullDate") >>= nullDate))
            return 0;
        const QDate day(nullDate.Year, nullDate.Month, nullDate.Day);
        // With the usual null date of 1899-12-30 the offset is 0. If the property is missing or
        // the date is invalid, 0 is used as well.
        return day.isValid() ? CellVariant::date(day).numberValue() : 0;
    }

    static bool isWorkbookFilter(const Reference<lang::XComponent>& component)
    {
        Reference<frame::XModel> model(component, UNO_QUERY);
        if (!model.is())
            return false;
        const uno::Sequence<beans::PropertyValue> args = model->getArgs();
        for (const beans::PropertyValue& p : args) {
            if (p.Name == "FilterName") {
                ::rtl::OUString filter;
                p.Value >>= filter;
                // Only the text/CSV import filter is refused. A model without a FilterName
                // argument counts as a workbook.
                return !filter.startsWith("Text - txt - csv");
            }
        }
        return true;
    }

    void selectIndex(int index, bool activate)
    {
        // The buffer holds no sheet of its own, so pending writes must reach the old sheet before
        // the switch.
        flush();
        Reference<container::XIndexAccess> sheets(spreadsheetDocument->getSheets(), UNO_QUERY_THROW);
        Reference<sheet::XSpreadsheet> s(sheets->getByIndex(index), UNO_QUERY_THROW);
        sheet = s;
        sheetIndex = index;
        if (activate) {
            Reference<frame::XModel> model(document, UNO_QUERY);
            Reference<sheet::XSpreadsheetView> view(model.is() ? model->getCurrentController() : nullptr, UNO_QUERY);
            if (view.is())
                view->setActiveSheet(sheet);
        }
    }

    TSheetCache& cache(bool needValues)
    {
        auto it = caches.find(sheetIndex);
        // Formula reads pass needValues false and so accept a cache whose values are stale: writes
        // and recalculation change computed values, not the formulas.
        const bool reload = it == caches.end() || (needValues && it->second.valuesStale());
        if (reload) {
            // Flushed before loading, so the freshly read cache includes the buffered writes.
            flush();
            TSheetCache& c = caches[sheetIndex];
            c.load(sheet, dates);
            return c;
        }
        return it->second;
    }

    void write(int row, int column, const CellVariant& value)
    {
        // Addresses are 1-based; the office uses 0-based positions.
        if (row < 1 || column < 1)
            throw SpreadsheetError(QStringLiteral("Невалиден адрес на клетка."));
        if (options.directCellAccess) {
            writeDirect(row, column, value);
            return;
        }
        pending.set(row, column, value);
        const auto it = caches.find(sheetIndex);
        if (it != caches.end()) {
            // Reads of the selected sheet see the new value at once, with no flush.
            it->second.applyWrite(row, column, value);
            // Under automatic calculation, formula results on this sheet may change, so values are
            // reloaded on the next read. Under manual calculation nothing recomputes until
            // Recalculate.
            if (!calculationManual)
                it->second.markValuesStale();
        }
        // Other sheets' formulas may refer to this one.
        if (!calculationManual)
            for (auto& [index, c] : caches)
                if (index != sheetIndex)
                    c.markValuesStale();
    }

    void writeDirect(int row, int column, const CellVariant& value)
    {
        Reference<table::XCell> cell = sheet->getCellByPosition(column - 1, row - 1);
        switch (value.kind()) {
        case CellVariant::Kind::Number:
        case CellVariant::Kind::Date:
            cell->setValue(dates.documentNumber(value));
            break;
        case CellVariant::Kind::Text:
            Reference<text::XText>(cell, UNO_QUERY_THROW)->setString(unoconv::toOUString(value.textValue()));
            break;
        case CellVariant::Kind::Empty:
            // An empty formula clears the cell.
            cell->setFormula(::rtl::OUString());
            break;
        }
        // The cached sheets no longer match the office, so all of them are read again when needed.
        caches.clear();
    }

    // Sends the buffered writes of the selected sheet: one setDataArray per
    // rectangle of adjacent cells.
    void flush()
    {
        if (pending.isEmpty())
            return;
        // The buffer is emptied before sending; what is being sent is the copy.
        const TWriteBuffer writes = pending;
        pending.clear();
        for (const TWriteBuffer::Block& b : writes.blocks()) {
            const int rows = b.values.size();
            const int columns = b.values.first().size();
            uno::Sequence<uno::Sequence<uno::Any>> data(rows);
            auto* dataRows = data.getArray();
            for (int r = 0; r < rows; ++r) {
                uno::Sequence<uno::Any> line(columns);
                auto* cells = line.getArray();
                for (int c = 0; c < columns; ++c)
                    cells[c] = toAny(b.values[r][c], dates);
                dataRows[r] = line;
            }
            Reference<table::XCellRange> range =
                sheet->getCellRangeByPosition(b.column - 1, b.row - 1, b.column + columns - 2, b.row + rows - 2);
            Reference<sheet::XCellRangeData>(range, UNO_QUERY_THROW)->setDataArray(data);
        }
        // Cleared cells are sent after the blocks, one call per cell.
        for (const auto& [row, column] : writes.clears())
            sheet->getCellByPosition(column - 1, row - 1)->setFormula(::rtl::OUString());
    }

    // One cell through individual calls, for the benchmark baseline.
    CellVariant readDirect(int row, int column)
    {
        Reference<table::XCell> cell = sheet->getCellByPosition(column - 1, row - 1);
        const table::CellContentType type = cell->getType();
        if (type == table::CellContentType_EMPTY)
            return CellVariant();
        if (type == table::CellContentType_TEXT
            || (type == table::CellContentType_FORMULA && cell->getError() != 0)) {
            const QString s = unoconv::toQString(Reference<text::XText>(cell, UNO_QUERY_THROW)->getString());
            return s.isEmpty() ? CellVariant() : CellVariant::text(s);
        }
        Reference<beans::XPropertySet> props(cell, UNO_QUERY_THROW);
        if (type == table::CellContentType_FORMULA) {
            sal_Int32 resultType = 0;
            props->getPropertyValue("FormulaResultType2") >>= resultType;
            if (resultType == 2) {  // text result
                const QString s = unoconv::toQString(Reference<text::XText>(cell, UNO_QUERY_THROW)->getString());
                return s.isEmpty() ? CellVariant() : CellVariant::text(s);
            }
        }
        const double v = cell->getValue();
        sal_Int32 key = 0;
        props->getPropertyValue("NumberFormat") >>= key;
        // The cell's number format decides whether the value comes back as a date or a number.
        return dates.value(v, dates.isDateFormat(key));
    }

    sal_Int32 rowCount()
    {
        if (sheetRowCount == 0) {
            Reference<table::XColumnRowRange> crr(sheet, UNO_QUERY_THROW);
            sheetRowCount = crr->getRows()->getCount();
        }
        return sheetRowCount;
    }

    void showInWindow()
    {
        Reference<frame::XModel> model(document, UNO_QUERY_THROW);
        Reference<frame::XFrame> hiddenFrame;
        if (Reference<frame::XController> c = model->getCurrentController(); c.is())
            hiddenFrame = c->getFrame();
        // A second, normal frame on the same model, then the hidden one goes:
        // the user gets an ordinary window with the unsaved workbook.
        const uno::Sequence<beans::PropertyValue> args = properties({property("Model", uno::Any(model))});
        // The new frame shows the same model, so it holds the unsaved writes made so far.
        office->loader()->loadComponentFromURL("private:object", "_blank", 0, args);
        if (hiddenFrame.is()) {
            Reference<util::XCloseable> closeable(hiddenFrame, UNO_QUERY);
            if (closeable.is())
                closeable->close(true);
        }
        handedToUser = true;
    }

    void stop() noexcept
    {
        closeDocument();
        if (office) {
            if (handedToUser)
                office->release();
            else
                office->stop();
            office.reset();
        }
        handedToUser = false;
        started = false;
    }
};

TAutomationSpreadsheet::TAutomationSpreadsheet() : TAutomationSpreadsheet(Options()) {}

TAutomationSpreadsheet::TAutomationSpreadsheet(Options options) : d(std::make_unique<Impl>(std::move(options))) {}

TAutomationSpreadsheet::~TAutomationSpreadsheet()
{
    d->stop();
}

bool TAutomationSpreadsheet::IsInstalled()
{
    // Checks only the default program directory, not any directory given in Options.
    return !TOfficeProcess::executable(QString::fromUtf8(kDefaultProgramDir)).isEmpty();
}

long TAutomationSpreadsheet::officePid() const
{
    // -1 when no office process exists.
    return d->office ? static_cast<long>(d->office->pid()) : -1;
}

bool TAutomationSpreadsheet::isHeadless() const
{
    return d->headless();
}

void TAutomationSpreadsheet::StartReader()
{
    // A second StartReader starts from scratch: it closes the document and ends the office first.
    if (d->started)
        d->stop();
    try {
        d->ensureOffice();
    } catch (const uno::Exception& e) {
        d->office.reset();
        throw SpreadsheetError(officeError(unoconv::message(e)));
    }
    d->started = true;
}

void TAutomationSpreadsheet::OpenWorkbook(const QString& path)
{
    d->requireStarted();
    // Any previous workbook is closed first, and the flag is cleared so that the new document is
    // closed normally later.
    d->closeDocument();
    d->handedToUser = false;
    try {
        d->open(path);
    } catch (const uno::Exception&) {
        d->closeDocument();
        throw SpreadsheetError(openError(path));
    }
}

void TAutomationSpreadsheet::SelectSheet(const QString& name)
{
    const QString missing = QStringLiteral("sheet:") + name + QStringLiteral(" не съществува!");
    try {
        d->requireOpen();
        // An exact match is tried first; the case-insensitive match is the fallback.
        int index = d->sheetNames.indexOf(name);
        if (index < 0) {
            // Sheet names are matched without regard to case, as the
            // spreadsheet applications do.
            for (int i = 0; i < d->sheetNames.size() && index < 0; ++i)
                if (d->sheetNames[i].compare(name, Qt::CaseInsensitive) == 0)
                    index = i;
        }
        if (index < 0)
            throw SpreadsheetError(missing);
        d->selectIndex(index, true);
    } catch (const uno::Exception&) {
        throw SpreadsheetError(missing);
    } catch (const SpreadsheetError&) {
        // Every failure, including no open workbook, is reported as the sheet not existing.
        throw SpreadsheetError(missing);
    }
}

CellVariant TAutomationSpreadsheet::CellValue(int row, int column)
{
    d->requireSheet();
    // Out-of-range addresses read as empty instead of throwing, unlike writes.
    if (row < 1 || column < 1)
        return CellVariant();
    try {
        if (d->options.directCellAccess)
            return d->readDirect(row, column);
        return d->cache(true).value(row, column);
    } catch (const uno::Exception& e) {
        throw SpreadsheetError(officeError(unoconv::message(e)));
    }
}

CellVariant TAutomationSpreadsheet::RangeValue(const QString& address)
{
    int row = 0, column = 0;
    if (!ParseCellAddress(address, &row, &column))
        throw SpreadsheetError(QStringLiteral("Невалиден адрес на клетка: ") + address);
    return CellValue(row, column);
}

CellArea TAutomationSpreadsheet::UsedArea()
{
    d->requireSheet();
    try {
        return d->cache(true).usedArea();
    } catch (const uno::Exception& e) {
        throw SpreadsheetError(officeError(unoconv::message(e)));
    }
}

CellArea TAutomationSpreadsheet::ContentArea()
{
    d->requireSheet();
    try {
        return d->cache(true).contentArea();
    } catch (const uno::Exception& e) {
        throw SpreadsheetError(officeError(unoconv::message(e)));
    }
}

void TAutomationSpreadsheet::CloseWorkbook()
{
    d->requireStarted();
    d->closeDocument();
    d->handedToUser = false;
}

void TAutomationSpreadsheet::StopReader()
{
    d->stop();
}

QStringList TAutomationSpreadsheet::SheetNames()
{
    d->requireOpen();
    return d->sheetNames;
}

QString TAutomationSpreadsheet::Formula(const QString& address)
{
    int row = 0, column = 0;
    if (!ParseCellAddress(address, &row, &column))
        throw SpreadsheetError(QStringLiteral("Невалиден адрес на клетка: ") + address);
    d->requireSheet();
    try {
        if (d->options.directCellAccess) {
            Reference<table::XCell> cell = d->sheet->getCellByPosition(column - 1, row - 1);
            const QString f = unoconv::toQString(cell->getFormula());
            // In direct mode a cell without a formula gives its value as text.
            return f.startsWith(QLatin1Char('=')) ? f : d->readDirect(row, column).toText();
        }
        return d->cache(false).formula(row, column);
    } catch (const uno::Exception& e) {
        throw SpreadsheetError(officeError(unoconv::message(e)));
    }
}

void TAutomationSpreadsheet::SetValue(const QString& address, const CellVariant& value)
{
    int row = 0, column = 0;
    if (!ParseCellAddress(address, &row, &column))
        throw SpreadsheetError(QStringLiteral("Невалиден адрес на клетка: ") + address);
    SetCellValue(row, column, value);
}

void TAutomationSpreadsheet::SetCellValue(int row, int column, const CellVariant& value)
{
    d->requireSheet();
    try {
        d->write(row, column, value);
    } catch (const uno::Exception& e) {
        throw SpreadsheetError(officeError(unoconv::message(e)));
    }
}

void TAutomationSpreadsheet::SetBlock(int row, int column, const QVector<QVector<CellVariant>>& values)
{
    d->requireSheet();
    try {
        for (int r = 0; r < values.size(); ++r)
            for (int c = 0; c < values[r].size(); ++c)
                if (!values[r][c].isEmpty())
                    d->write(row + r, column + c, values[r][c]);
    } catch (const uno::Exception& e) {
        throw SpreadsheetError(officeError(unoconv::message(e)));
    }
}

void TAutomationSpreadsheet::CopyColumns(int sourceFirst, int sourceLast, int destFirst, int destLast)
{
    d->requireSheet();
    const int width = sourceLast - sourceFirst + 1;
    const int destWidth = destLast - destFirst + 1;
    if (sourceFirst < 1 || destFirst < 1 || width < 1 || destWidth < 1)
        throw SpreadsheetError(QStringLiteral("Невалиден обхват на колони за копиране."));
    try {
        d->flush();
        // The source covers every row of the columns.
        const sal_Int32 lastRow = d->rowCount() - 1;
        table::CellRangeAddress source;
        source.Sheet = static_cast<sal_Int16>(d->sheetIndex);
        source.StartColumn = sourceFirst - 1;
        source.EndColumn = sourceLast - 1;
        source.StartRow = 0;
        source.EndRow = lastRow;
        Reference<sheet::XCellRangeMovement> movement(d->sheet, UNO_QUERY_THROW);
        // A destination that is a multiple of the source's width is filled by
        // repeating the source; otherwise one copy lands at its first column.
        const int copies = destWidth % width == 0 ? destWidth / width : 1;
        for (int n = 0; n < copies; ++n) {
            table::CellAddress target;
            target.Sheet = source.Sheet;
            target.Column = destFirst - 1 + n * width;
            target.Row = 0;
            // A copy onto the source's own position is skipped.
            if (target.Column == source.StartColumn)
                continue;
            movement->copyRange(target, source);
        }
        d->caches.clear();
    } catch (const uno::Exception& e) {
        // Some copies may already have landed, so the caches are dropped on failure too.
        d->caches.clear();
        throw SpreadsheetError(officeError(unoconv::message(e)));
    }
}

void TAutomationSpreadsheet::SetCalculationManual(bool manual)
{
    d->requireOpen();
    try {
        // Pending writes go out under the old setting before the switch.
        d->flush();
        Reference<sheet::XCalculatable>(d->document, UNO_QUERY_THROW)->enableAutomaticCalculation(!manual);
        d->calculationManual = manual;
        for (auto& [index, c] : d->caches)
            c.markValuesStale();
    } catch (const uno::Exception& e) {
        throw SpreadsheetError(officeError(unoconv::message(e)));
    }
}

void TAutomationSpreadsheet::Recalculate()
{
    d->requireOpen();
    try {
        d->flush();
        Reference<sheet::XCalculatable>(d->document, UNO_QUERY_THROW)->calculateAll();
        for (auto& [index, c] : d->caches)
            c.markValuesStale();
    } catch (const uno::Exception& e) {
        throw SpreadsheetError(officeError(unoconv::message(e)));
    }
}

void TAutomationSpreadsheet::ShowWorkbook()
{
    d->requireOpen();
    try {
        d->flush();
        // Nothing is shown by a headless office or a second time; the flush above still sends
        // pending writes.
        if (d->office->isHeadless() || d->handedToUser)
            return;
        d->showInWindow();
    } catch (const uno::Exception& e) {
        throw SpreadsheetError(officeError(unoconv::message(e)));
    }
}

void TAutomationSpreadsheet::SaveWorkbookAs(const QString& path)
{
    d->requireOpen();
    const QString filter = filterFor(path);
    if (filter.isEmpty())
        throw SpreadsheetError(QStringLiteral("Непознат формат на файл: ") + path);
    try {
        d->flush();
        const uno::Sequence<beans::PropertyValue> args = properties({
            property("FilterName", uno::Any(unoconv::toOUString(filter))),
            property("Overwrite", uno::Any(true)),
        });
        // storeToURL writes a copy, so the open document stays untitled and unchanged; Overwrite
        // replaces an existing file at the path.
        Reference<frame::XStorable>(d->document, UNO_QUERY_THROW)->storeToURL(unoconv::fileUrl(path), args);
    } catch (const uno::Exception& e) {
        throw SpreadsheetError(QStringLiteral("Грешка при записване на файл: ") + path + QStringLiteral(" (")
                               + unoconv::message(e) + QLatin1Char(')'));
    }
}

} // namespace nolt

// IntakeMessages: the texts the intake shows — captions, questions,
// warnings and the lines of the information window — in one place, so the
// window, the command-line tool and the tests use the very same words.
#pragma once

#include <QString>

namespace nolt::IntakeMessages {

// Captions of the intake window during a run.
inline QString CaptionIdle() { return QStringLiteral("Добавяне на нов отчет на поделение"); }
inline QString CaptionStarting() { return QStringLiteral("Старира MS Excel"); }
inline QString CaptionProcessing() { return QStringLiteral("Обработка"); }
inline QString CaptionUnpacking() { return QStringLiteral("Разархивира"); }
inline QString CaptionFile(const QString& fileName) { return QStringLiteral("Обработва : ") + fileName; }
inline QString CaptionDeleting() { return QStringLiteral("Изтрива временния файл"); }
inline QString CaptionMoving() { return QStringLiteral("Премества отчета"); }
inline QString CaptionStopping() { return QStringLiteral("Спира MS Excel"); }

// The run's progress bars (the intake window's status bar binds them).
inline QString BarFiles() { return QStringLiteral("Файлове"); }
inline QString BarSheets() { return QStringLiteral("Листове"); }
inline QString BarTables() { return QStringLiteral("Таблици"); }

// Listing.
inline QString MissingDivisions() { return QStringLiteral("ВНИМАНИЕ, има липсващи шифри и имена на поделения !"); }
inline QString ValueAfterProcessing() { return QStringLiteral("<Стойност след обработка>"); }

// Questions and dialogs of a run.
// The second line names the file and division asked about (the division is
// left out while the file list does not know it).
inline QString UpdateQuestion(const QString& fileName, const QString& division)
{
    QString about = QStringLiteral("Файл: ") + fileName;
    if (!division.isEmpty())
        about += QStringLiteral(", поделение: ") + division;
    return QStringLiteral("Вече има информация за избраното от вас поделение !\n") + about
           + QStringLiteral("\n\rДа се актуализират ли данните ?");
}
inline QString Finished() { return QStringLiteral("Обработката приключи !"); }
inline QString ArchiveFailed() { return QStringLiteral("Възникна грешка при стартиране на програмата !"); }
inline QString UnexpectedAddress(const QString& oldAddress, const QString& newAddress)
{
    return QStringLiteral("Unexpected error: old:") + oldAddress + QStringLiteral(" new:") + newAddress;
}

// Lines of the information window.
inline QString FileLine(const QString& fileName, const QString& division)
{
    return QStringLiteral("Обработва Файл: ") + fileName + QStringLiteral(" - ") + division;
}
inline QString MissingSheetLine(const QString& sheet)
{
    return QStringLiteral("      Sheet ") + sheet + QStringLiteral(" не съществува.");
}
inline QString UnknownKeyLine(const QString& fileName, const QString& key)
{
    return QStringLiteral("    Грешка: В Отчет: ") + fileName
           + QStringLiteral(" е открита не настроена динамичена област: ") + key;
}
inline QString UnknownKeySecondLine()
{
    return QStringLiteral("    Стойността ще бъде попълнена в произволна дейност!");
}
// A run stopped by the user between files or sheets.
inline QString CancelledLine() { return QStringLiteral("Обработката е прекъсната от потребителя."); }
// Why an archive was not read (after the ArchiveFailed dialog).
inline QString ArchiveReasonLine(const QString& archive, const QString& reason)
{
    return QStringLiteral("    Архив ") + archive + QStringLiteral(": ") + reason;
}

// Validation of the selections, each line followed by "\n\r".
inline QString NoReport() { return QStringLiteral("- Не е избран отчет !"); }
inline QString NoPeriod() { return QStringLiteral("- Не е избран период !"); }
inline QString NoValidFile() { return QStringLiteral("- Не е избран валиден файл !"); }
inline QString NoDivision() { return QStringLiteral("- Не е избрано поделение !"); }
inline QString NoFiles() { return QStringLiteral("- Липсват файлове с данни !"); }
inline QString FileWithoutDivision(const QString& file)
{
    return QStringLiteral("- Не е избрано поделение за файл %1 !").arg(file);
}

// Results of the checks ("Проверка").
inline QString NoChecks() { return QStringLiteral("Отчетът няма зададени проверки."); }
inline QString ChecksTitle() { return QStringLiteral("ОТКРИТИ ГРЕШКИ"); }
inline QString ChecksFileHeader(const QString& division, const QString& fileName)
{
    return QStringLiteral("Файл: ") + division + QStringLiteral(" (") + fileName + QStringLiteral(")");
}

} // namespace nolt::IntakeMessages

/*
 * Stores the intake settings as text, one key per check box and radio button plus the expression,
 * under a caller-given path. Load and Save visit the keys in the same order, and SetPosition
 * clamps the position.
 */
#include "intake/intakesettings.h"

#include "appcore/settingsstorage.h"

#include <QtGlobal>

namespace nolt {

namespace {

// Any other stored text, including empty or a missing key, reads as off.
const QString kChecked = QStringLiteral("Checked");

} // namespace

void TIntakeSettings::SetPosition(int position)
{
    // For example, 0 becomes 1 and 25 becomes 20.
    m_position = qBound(kMinPosition, position, kMaxPosition);
}

void TIntakeSettings::Load(const TSettingsStorage& storage, const QString& path)
{
    const auto checked = [&](const char* key) {
        return storage.ReadString(StoragePath(path, QString::fromLatin1(key))) == kChecked;
    };
    m_listAuto = checked("cbListAuto");
    // A mode changes only when its key reads "Checked". With none checked, the current value stays
    // (Position, Automation by default); with several, the later key wins.
    if (checked("rbRegEx"))
        m_recognition = RecognitionMode::RegEx;
    if (checked("rbPos"))
        m_recognition = RecognitionMode::Position;
    if (checked("rbFileContent"))
        m_recognition = RecognitionMode::FileContent;
    if (checked("rbFileName"))
        m_recognition = RecognitionMode::FileName;
    m_showInfo = checked("cbInfo");
    if (checked("rbNative"))
        m_reader = ReaderKind::Native;
    if (checked("rbOLE"))
        m_reader = ReaderKind::Automation;
    m_regEx = storage.ReadString(StoragePath(path, QStringLiteral("eRegEx")));
}

void TIntakeSettings::Save(TSettingsStorage& storage, const QString& path) const
{
    const auto write = [&](const char* key, bool on) {
        // Off is written as empty text, which Load reads back as false.
        storage.WriteString(StoragePath(path, QString::fromLatin1(key)), on ? kChecked : QString());
    };
    write("cbListAuto", m_listAuto);
    write("rbRegEx", m_recognition == RecognitionMode::RegEx);
    write("rbPos", m_recognition == RecognitionMode::Position);
    write("rbFileContent", m_recognition == RecognitionMode::FileContent);
    write("rbFileName", m_recognition == RecognitionMode::FileName);
    write("cbInfo", m_showInfo);
    write("rbNative", m_reader == ReaderKind::Native);
    write("rbOLE", m_reader == ReaderKind::Automation);
    storage.WriteString(StoragePath(path, QStringLiteral("eRegEx")), m_regEx);
}

} // namespace nolt

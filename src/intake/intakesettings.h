// TIntakeSettings: how the intake reads workbooks: the reader, the file mask,
// how a file finds its division, whether the file list fills itself, and
// whether the information window follows a run. The settings window Tfs edits
// one object of this class; the intake reads it whenever it needs a value.
#pragma once

#include "spreadsheet/spreadsheet.h"

#include <QString>

namespace nolt {

class TSettingsStorage;

enum class RecognitionMode {
    RegEx,       // division code from the file name by a regular expression
    Position,    // division code from the file name, starting at a position
    FileContent, // division name from the value of a cell in the file
    FileName     // the file name only (no division recognised)
};

class TIntakeSettings {
public:
    static constexpr int kMinPosition = 1;
    static constexpr int kMaxPosition = 20;

    ReaderKind Reader() const { return m_reader; }
    void SetReader(ReaderKind reader) { m_reader = reader; }
    // Empty means all files; the intake lists mask + ".xls", ".xlsx", ".ods" and ".zip".
    QString Mask() const { return m_mask; }
    void SetMask(const QString& mask) { m_mask = mask; }
    RecognitionMode Recognition() const { return m_recognition; }
    void SetRecognition(RecognitionMode mode) { m_recognition = mode; }
    QString RegEx() const { return m_regEx; }
    void SetRegEx(const QString& expression) { m_regEx = expression; }
    // 1-based character position of the division code; kept within 1..20.
    int Position() const { return m_position; }
    void SetPosition(int position);
    bool ListAuto() const { return m_listAuto; }
    void SetListAuto(bool on) { m_listAuto = on; }
    bool ShowInfo() const { return m_showInfo; }
    void SetShowInfo(bool on) { m_showInfo = on; }

    // Reads the stored values under path ("fs\"). A check box is on only for
    // the stored text "Checked"; a radio button stored "Checked" is chosen,
    // read in the order cbListAuto, rbRegEx, rbPos, rbFileContent, rbFileName,
    // cbInfo, rbNative, rbOLE, eRegEx, so of several the last one wins. The
    // mask and the position are not stored and keep their values.
    void Load(const TSettingsStorage& storage, const QString& path);
    // Writes the same values in the same order ("Checked" or empty text).
    void Save(TSettingsStorage& storage, const QString& path) const;

private:
    ReaderKind m_reader = ReaderKind::Automation;
    QString m_mask;
    RecognitionMode m_recognition = RecognitionMode::Position;
    QString m_regEx;
    int m_position = kMinPosition;
    bool m_listAuto = false;
    bool m_showInfo = false;
};

} // namespace nolt

// TFormMemo: the error list window "Открити грешки": rich text filling the
// window, "Печат" prints it through the printer dialog, "Изход" closes it.
#pragma once

#include <QDialog>

class QTextEdit;

namespace nolt {

class TFormMemo : public QDialog {
    Q_OBJECT
public:
    explicit TFormMemo(QWidget* parent = nullptr);

    QTextEdit* Memo() const { return m_memo; }
    void Clear();
    // Appends one paragraph (rich text allowed).
    void AddLine(const QString& html);

private:
    void Print();

    QTextEdit* m_memo;
};

} // namespace nolt

// TFileNameEdit: a file name typed or chosen with a file dialog behind the
// button beside the edit, which opens at the typed path.
#pragma once

#include <QFileDialog>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace nolt {

class TFileNameEdit : public QWidget {
    Q_OBJECT
public:
    enum class Mode { Open, Save };

    // filters: "Firebird Backup (*.fbk);;All files (*)"; the default suffix is
    // added to a chosen name without one.
    TFileNameEdit(Mode mode, const QString& dialogTitle, const QString& filters,
                  const QString& defaultSuffix, QWidget* parent = nullptr);

    QString FileName() const;
    void SetFileName(const QString& path);
    QLineEdit* Edit() const { return m_edit; }
    QToolButton* Button() const { return m_button; }

private:
    void Browse();

    Mode m_mode;
    QString m_title;
    QString m_filters;
    QString m_suffix;
    QLineEdit* m_edit;
    QToolButton* m_button;
};

} // namespace nolt

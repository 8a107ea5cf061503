// TFormStorage: keeps a window's placement in the settings storage under the
// window's storage path. It restores the state, size and position when the
// window is first shown and saves them whenever it is hidden or closed.
// Attach one to every window that keeps state:
//     TFormStorage::Attach(this, context.storage, QStringLiteral("uFormPredali\\"));
#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace nolt {

class TSettingsStorage;

class TFormStorage : public QObject {
    Q_OBJECT
public:
    // Owned by the window. A null storage makes it do nothing.
    static TFormStorage* Attach(QWidget* window, TSettingsStorage* storage, const QString& path);

    // "%FORM_NAME%\": the window's object name followed by "\".
    static QString FormPath(const QWidget* window);

    void RestorePlacement();
    void SavePlacement();
    QString Path() const { return m_path; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TFormStorage(QWidget* window, TSettingsStorage* storage, const QString& path);

    QWidget* m_window;
    TSettingsStorage* m_storage;
    QString m_path;
    bool m_restored = false;
};

} // namespace nolt

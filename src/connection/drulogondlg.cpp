/*
 * Builds a frameless logon window over a TDatabaseList. It has a combo box filled from the list's
 * names, a user name field that is kept upper case, a password field that shows stars, and the
 * "Вход" and "Отказ" buttons. The constructor proposes the entry given by InitialLogonIndex and
 * copies that entry's stored user name and password into the fields. UpdateHint keeps the combo's
 * tooltip in step with the selection. accept asks CheckLogon whether the window may close and, on
 * Accept, makes the chosen entry the list's default. OpenEditor runs the caller's editor, refills
 * the box and saves the list, and the mouse handlers let a left-button press drag the window,
 * since it has no title bar.
 */
#include "connection/drulogondlg.h"

#include "connection/databaselist.h"
#include "connection/logonchoice.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace nolt {

namespace {

// Tooltip of the editor button when no editor callback was given.
const char* const kNotAvailable = "Не е налично в тази версия.";

// Shows typed password characters as "*" whatever the theme's own character.
class StarPasswordStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    // Qt asks for this hint to learn which character a Password-mode edit draws for each typed
    // character; every other hint goes to the base style.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

TDruLogonDlg::TDruLogonDlg(TDatabaseList& list, std::function<void()> openEditor,
                           QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_list(list)
    , m_openEditor(std::move(openEditor))
{
    setObjectName(QStringLiteral("DruLogonDlg"));
    setWindowTitle(QStringLiteral("Вход"));

    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 12);
    frame->setSpacing(10);

    auto* header = new QLabel(QStringLiteral("База данни:"), this);
    header->setStyleSheet(QStringLiteral(
        "QLabel { background-color: #808080; color: white; font-weight: bold; padding: 6px 10px; }"));
    frame->addWidget(header);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(12, 0, 12, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);

    cbDatabase = new QComboBox(this);
    cbDatabase->setObjectName(QStringLiteral("cbDatabase"));
    cbDatabase->setMinimumWidth(260);
    btnDatabases = new QToolButton(this);
    btnDatabases->setObjectName(QStringLiteral("btnDatabases"));
    btnDatabases->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    btnDatabases->setAutoRaise(true);
    if (m_openEditor) {
        btnDatabases->setToolTip(QStringLiteral("Бази данни"));
    } else {
        btnDatabases->setEnabled(false);
        btnDatabases->setToolTip(QString::fromUtf8(kNotAvailable));
    }
    grid->addWidget(cbDatabase, 0, 0, 1, 2);
    grid->addWidget(btnDatabases, 0, 2);

    eUserName = new QLineEdit(this);
    eUserName->setObjectName(QStringLiteral("eUserName"));
    ePassword = new QLineEdit(this);
    ePassword->setObjectName(QStringLiteral("ePassword"));
    ePassword->setEchoMode(QLineEdit::Password);
    auto* passwordStyle = new StarPasswordStyle;
    // The style is parented to the edit so that it is deleted with it, because QWidget::setStyle
    // does not take ownership.
    passwordStyle->setParent(ePassword);
    ePassword->setStyle(passwordStyle);

    auto* userLabel = new QLabel(QStringLiteral("Име:"), this);
    userLabel->setBuddy(eUserName);
    auto* passwordLabel = new QLabel(QStringLiteral("Парола:"), this);
    passwordLabel->setBuddy(ePassword);
    grid->addWidget(userLabel, 1, 0);
    grid->addWidget(eUserName, 1, 1, 1, 2);
    grid->addWidget(passwordLabel, 2, 0);
    grid->addWidget(ePassword, 2, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    frame->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 4, 12, 0);
    buttons->addStretch();
    btnLogon = new QPushButton(QStringLiteral("Вход"), this);
    btnLogon->setObjectName(QStringLiteral("btnLogon"));
    btnLogon->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Отказ"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnLogon);
    buttons->addWidget(btnCancel);
    frame->addLayout(buttons);

    // A visible edge, since the dialog has no window frame of its own.
    setStyleSheet(QStringLiteral("nolt--TDruLogonDlg { border: 1px solid #606060; }"));
    setAttribute(Qt::WA_StyledBackground);

    connect(btnLogon, &QPushButton::clicked, this, &TDruLogonDlg::accept);
    connect(btnCancel, &QPushButton::clicked, this, &TDruLogonDlg::reject);
    connect(btnDatabases, &QToolButton::clicked, this, &TDruLogonDlg::OpenEditor);
    // Any change of the selection rewrites the tooltip, including the change caused by the refill
    // in OpenEditor.
    connect(cbDatabase, &QComboBox::currentIndexChanged, this, &TDruLogonDlg::UpdateHint);
    // textEdited fires only for user typing, not for setText, so the setText inside
    // UpperCaseUserName does not call this slot again.
    connect(eUserName, &QLineEdit::textEdited, this, &TDruLogonDlg::UpperCaseUserName);

    // The box is filled before the index is chosen. For an empty list InitialLogonIndex gives -1,
    // so setCurrentIndex(-1) leaves nothing selected and the name and password fields stay blank.
    FillDatabases();
    const int index = InitialLogonIndex(m_list);
    cbDatabase->setCurrentIndex(index);
    if (index >= 0) {
        TDatabaseItem* item = m_list.Item(index);
        // The stored user name is shown upper-cased, the same as typed text ends up.
        eUserName->setText(item->UserName().toUpper());
        ePassword->setText(item->Password());
    }
    // Called directly because setCurrentIndex emits nothing when the index equals the one addItems
    // already set.
    UpdateHint();
    eUserName->setFocus();
}

QString TDruLogonDlg::UserName() const { return eUserName->text(); }
QString TDruLogonDlg::Password() const { return ePassword->text(); }

void TDruLogonDlg::FillDatabases()
{
    cbDatabase->clear();
    cbDatabase->addItems(m_list.FillNames());
}

void TDruLogonDlg::UpdateHint()
{
    const int index = cbDatabase->currentIndex();
    // Any index outside the list gives DatabaseHint a null item, so the tooltip shows the labels
    // with empty values.
    TDatabaseItem* item = index >= 0 && index < m_list.Count() ? m_list.Item(index) : nullptr;
    // The hint's line breaks are CR LF; a tooltip wants plain LF.
    cbDatabase->setToolTip(DatabaseHint(item).remove(QLatin1Char('\r')));
}

void TDruLogonDlg::UpperCaseUserName(const QString& text)
{
    // Only a text that changes under toUpper is written back. For example, typing "sysdba" is
    // rewritten as "SYSDBA", while "SYSDBA" returns here.
    const QString upper = text.toUpper();
    if (upper == text)
        return;
    // setText moves the cursor to the end, so the old position is put back and typing in the
    // middle of the name goes on in place.
    const int cursor = eUserName->cursorPosition();
    eUserName->setText(upper);
    eUserName->setCursorPosition(cursor);
}

void TDruLogonDlg::accept()
{
    const int index = cbDatabase->currentIndex();
    // The database counts as selected only for an index inside the list. An empty user name is
    // checked first, so its message wins even when no database is chosen.
    switch (CheckLogon(eUserName->text(), index >= 0 && index < m_list.Count())) {
    case LogonCheck::MissingUserName: {
        QMessageBox box(QMessageBox::Information, QString(), MissingUserNameText(),
                        QMessageBox::Ok, this);
        box.exec();
        eUserName->setFocus();
        return;
    }
    // No message is shown; the dialog simply stays open.
    case LogonCheck::NoDatabase:
        return;
    case LogonCheck::Accept:
        // The default is set before the dialog closes, so a caller reading the list's DefaultItem
        // gets this entry.
        m_list.SetDefaultItem(m_list.Item(index));
        QDialog::accept();
        return;
    }
}

void TDruLogonDlg::OpenEditor()
{
    if (!m_openEditor)
        return;
    // The box is emptied before the editor runs, and FillDatabases rebuilds it afterwards from the
    // list as the editor left it.
    cbDatabase->clear();
    m_openEditor();
    FillDatabases();
    // The default entry is selected again by its name. With no default the first row is chosen;
    // when findText misses, it returns -1 and no row is chosen.
    if (m_list.Count() > 0) {
        int index = 0;
        if (TDatabaseItem* item = m_list.DefaultItem())
            index = cbDatabase->findText(item->Name(), Qt::MatchExactly);
        cbDatabase->setCurrentIndex(index);
    }
    // Called directly because the refill may leave the same index, and then currentIndexChanged
    // stays silent.
    UpdateHint();
    try {
        // A failed save is reported in a message box; the changes made in the editor stay in
        // memory and the logon dialog stays open.
        m_list.SaveList();
    } catch (const std::exception& e) {
        QMessageBox::critical(this, QString(), QString::fromUtf8(e.what()));
    }
}

void TDruLogonDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        // The offset between the pointer and the window's top-left corner. For example, a press at
        // global (500,300) with the frame at (400,250) keeps (100,50), and moving the pointer to
        // (520,310) puts the window at (420,260).
        m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    }
    QDialog::mousePressEvent(event);
}

void TDruLogonDlg::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing any button ends the drag.
    m_dragging = false;
    QDialog::mouseReleaseEvent(event);
}

void TDruLogonDlg::mouseMoveEvent(QMouseEvent* event)
{
    // The window moves only during a drag that a left press started, and only while the left
    // button is still held.
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - m_dragOffset);
    QDialog::mouseMoveEvent(event);
}

} // namespace nolt

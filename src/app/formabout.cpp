/*
 * Builds the "За програмата" dialog. It has two tabs: the logo, title, version and contact links,
 * and the licence notes of the libraries used. Its single default button accepts the dialog. The
 * dialog deletes itself once closed.
 */
#include "app/formabout.h"

#include "app/artwork.h"
#include "app/formsplash.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace nolt {

namespace {

const char* const kLicences =
    "<p><b>Qt 6</b> — The Qt Company Ltd. and other contributors; "
    "GNU Lesser General Public License version 3.</p>"
    "<p><b>Firebird 3</b> — the Firebird Project; InterBase Public License 1.0 and "
    "Initial Developer's Public License 1.0.</p>"
    "<p><b>LibreOffice</b> (UNO) — The Document Foundation; Mozilla Public License 2.0.</p>"
    "<p><b>pugixml</b> — Arseny Kapoulkine; MIT License.</p>"
    "<p><b>libarchive</b> — the libarchive authors; BSD 2-Clause License.</p>";

} // namespace

TFormAbout::TFormAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FormAbout"));
    setWindowTitle(QStringLiteral("За програмата"));
    // The dialog frees itself on close, so a caller must not use its pointer after showing it.
    setAttribute(Qt::WA_DeleteOnClose);

    // This page has no parent until addTab takes it over.
    auto* about = new QWidget;
    auto* logo = new QLabel(about);
    logo->setPixmap(LogoPixmap(96));
    auto* title = new QLabel(QStringLiteral("Nolt 2005"), about);
    title->setStyleSheet(QStringLiteral("font-size: 26px; font-weight: bold;"));
    auto* subtitle = new QLabel(QStringLiteral("Консолидиране на MS Excel форми"), about);
    // The version text comes from ProgramVersion, so the dialog and the splash screen show the
    // same value.
    auto* version = new QLabel(QStringLiteral("версия: %1").arg(ProgramVersion()), about);
    version->setObjectName(QStringLiteral("lbVersion"));
    auto* web = new QLabel(
        QStringLiteral("<a href=\"https://www.kavrinex.com\">www.kavrinex.com</a>"), about);
    auto* mail = new QLabel(
        QStringLiteral("<a href=\"mailto:office@kavrinex.com\">office@kavrinex.com</a>"), about);
    // Both flags are needed: the interaction flags make the links clickable, and openExternalLinks
    // hands them to the system instead of emitting a signal.
    for (QLabel* link : {web, mail}) {
        link->setOpenExternalLinks(true);
        link->setTextInteractionFlags(Qt::TextBrowserInteraction);
    }
    auto* words = new QVBoxLayout;
    words->addWidget(title);
    words->addWidget(subtitle);
    words->addSpacing(8);
    words->addWidget(version);
    words->addSpacing(8);
    words->addWidget(web);
    words->addWidget(mail);
    words->addStretch();
    auto* aboutLayout = new QHBoxLayout(about);
    aboutLayout->addWidget(logo, 0, Qt::AlignTop);
    aboutLayout->addSpacing(12);
    aboutLayout->addLayout(words, 1);

    auto* licences = new QTextBrowser;
    licences->setHtml(QString::fromUtf8(kLicences));

    auto* tabs = new QTabWidget(this);
    // The tabs sit below the pages, above the button bar.
    tabs->setTabPosition(QTabWidget::South);
    tabs->addTab(about, QStringLiteral("За програмата"));
    tabs->addTab(licences, QStringLiteral("Лицензи"));

    auto* close = new QPushButton(QStringLiteral("Затваряне"), this);
    // As the default button, it also answers Enter.
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs, 1);
    layout->addLayout(bar);
    resize(460, 300);
}

} // namespace nolt

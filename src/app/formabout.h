// TFormAbout: "За програмата": logo, title, version, the maker's links, and a
// second page with the notices of the libraries the program uses.
#pragma once

#include <QDialog>

namespace nolt {

class TFormAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFormAbout(QWidget* parent = nullptr);
};

} // namespace nolt

// Qt's own texts (standard buttons, file and folder dialogs, edit menus) in
// Bulgarian, whatever the desktop's language: the program speaks Bulgarian.
#pragma once

namespace nolt {

// Loads Qt's Bulgarian translation ("qtbase_bg" from Qt's translations
// folder) and installs it on the running application. False when the
// translation is not installed (Qt's English texts then stay).
bool InstallQtTranslation();

} // namespace nolt

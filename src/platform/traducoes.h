#pragma once
// Qt's own texts (file dialogs, standard buttons, context menus) in
// Brazilian Portuguese, as the rest of the program speaks.
class QCoreApplication;

namespace traducoes {
// Sets the default locale and installs Qt's translation when the system has
// it; without it Qt's texts stay as they are. Returns whether it was found.
bool InstalaPortugues(QCoreApplication& app);
}

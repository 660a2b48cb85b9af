/*
 * Installs Qt's Chinese texts for its standard dialogs, trying the qtbase file first and the qt
 * file only when that one fails; returns whether either was installed.
 */
#include "platform/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace platform {

bool installChineseQtTexts(QCoreApplication& application) {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    bool any = false;
    for (const char* name : {"qtbase_zh_CN", "qt_zh_CN"}) {
        auto* translator = new QTranslator(&application);
        // An installed translator stays alive as a child of the application; one that fails to
        // load or install is deleted at once.
        if (translator->load(name, folder) && QCoreApplication::installTranslator(translator)) {
            any = true;
            if (QString(name) == "qtbase_zh_CN") break; // qt_zh_CN only gathers qtbase and friends
        } else {
            delete translator;
        }
    }
    return any;
}

} // namespace platform

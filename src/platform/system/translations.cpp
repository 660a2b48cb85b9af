#include "platform/system/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace platform {

bool installChineseQtTexts(QCoreApplication& application) {
    // qtbase holds the standard buttons and dialogs; qt_zh_CN only gathers it with other modules.
    auto* translator = new QTranslator(&application);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if ((translator->load("qtbase_zh_CN", folder) || translator->load("qt_zh_CN", folder)) &&
        QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}

} // namespace platform

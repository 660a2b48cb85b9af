#pragma once
// Qt's own texts (standard buttons, file, font, colour and print dialogs) in Chinese, like
// every text of the program, whatever the user's locale.
class QCoreApplication;

namespace platform {

// Loads Qt's zh_CN translations when they are installed; returns false when they are not,
// and the program then runs with Qt's English texts.
bool installChineseQtTexts(QCoreApplication& application);

} // namespace platform

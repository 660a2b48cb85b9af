#pragma once
// AboutWindow: a borderless window cut to the shape of its picture, with the welcome text,
// two links and its own close button. Loaded hidden at start and only ever shown and hidden.
#include "app/program.h"
#include "platform/widgets/picture_button.h"

#include <QLabel>
#include <QUrl>
#include <QWidget>

namespace about {

class AboutWindow : public QWidget {
    Q_OBJECT
  public:
    AboutWindow(app::Program& program, QWidget* owner);

    platform::PictureButton* 图形按钮1;
    platform::PictureButton* 图形按钮_关闭;
    QLabel* 标签1;
    QLabel* 超级链接框1;
    QLabel* 超级链接框2;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPixmap skin_;
};

// The About text: paragraphs that begin with two blanks and end with a line break.
QString aboutText();

void loadAboutWindow(app::Program& p);
AboutWindow* aboutWindow(app::Program& p);
// The menu items: shown where it is.
void showAboutWindow(app::Program& p);
// The toolbar button: centred over MainWindow, then shown.
void showAboutWindowCentred(app::Program& p);

} // namespace about

#pragma once
// HelpWindow: MainWindow's eighteen toolbar pictures, each beside a line that says what the
// button does, and a note on encodings and on how many files to open at once. Created each
// time it is opened and destroyed when closed.
#include "app/program.h"
#include "platform/widgets/picture_button.h"

#include <QLabel>
#include <QWidget>
#include <array>

namespace about {

class HelpWindow : public QWidget {
    Q_OBJECT
  public:
    HelpWindow(app::Program& program, QWidget* owner);

    static constexpr int kOuterWidth = 441;
    static constexpr int kOuterHeight = 374;
    static constexpr int kRows = 18;

    std::array<platform::PictureButton*, kRows> buttons{};
    std::array<QLabel*, kRows> labels{};
    QLabel* 标签19 = nullptr;

    // The pictures of MainWindow's toolbar buttons, normal and hot, in the order of the rows.
    void copyToolbarPictures();
    void fitOuterSize();

  protected:
  private:
    app::Program& p_;
};

// The toolbar button each help row repeats, and the row's text.
struct HelpRow {
    const char* toolbarButton;
    const char* text;
};
extern const std::array<HelpRow, HelpWindow::kRows> kHelpRows;
extern const char* const kHelpNote;

// Creates and shows the window, or brings up the one that is open.
void openHelpWindow(app::Program& p);

} // namespace about

#pragma once
// A swatch button that shows a colour and opens the colour dialog when clicked. Only a colour
// the user chose in the dialog is reported; setting the colour from the program is silent.
#include "app/program.h"

#include <QColor>
#include <QPushButton>
#include <functional>

namespace settings {

// Colours are packed red + green * 256 + blue * 65536, as the edit box and the page store hold them.
QColor toQColor(long colour);
long fromQColor(const QColor& colour);

class ColourPicker : public QPushButton {
  public:
    ColourPicker(app::Program& program, const QString& name, QWidget* parent);

    long colour() const { return colour_; }
    void setColour(long colour);

    std::function<void()> onUserChange;

  private:
    void choose();

    app::Program& p_;
    long colour_ = 0;
};

} // namespace settings

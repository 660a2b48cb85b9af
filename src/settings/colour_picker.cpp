/*
 * Converts between packed colours and QColor and implements the swatch button. setColour only
 * restyles the swatch and rewrites its tooltip, telling nobody. A click runs choose, which opens
 * the program's colour dialog and calls onUserChange only when the user picked a colour different
 * from the one shown.
 */
#include "settings/colour_picker.h"

namespace settings {

// The low byte is red, the next green and the third blue; for example 255 (0x0000FF) gives pure
// red and 65536 gives pure blue.
QColor toQColor(long colour) {
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

long fromQColor(const QColor& colour) {
    return colour.red() + colour.green() * 256L + colour.blue() * 65536L;
}

ColourPicker::ColourPicker(app::Program& program, const QString& name, QWidget* parent)
    : QPushButton(parent), p_(program) {
    setObjectName(name);
    // Black (0) at first, so the stylesheet and tooltip exist before any caller sets a real
    // colour.
    setColour(0);
    connect(this, &QPushButton::clicked, this, [this] { choose(); });
}

void ColourPicker::setColour(long colour) {
    colour_ = colour;
    const QColor c = toQColor(colour);
    // With the keyboard focus the border thickens and takes a colour that stands out on the swatch.
    const QString ring = c.lightness() > 128 ? "#000000" : "#ffffff";
    setStyleSheet(QString("QPushButton { background: %1; border: 1px solid #808080; }"
                          "QPushButton:focus { border: 2px dotted %2; }")
                      .arg(c.name(), ring));
    setToolTip(QString("红 %1  绿 %2  蓝 %3").arg(c.red()).arg(c.green()).arg(c.blue()));
}

void ColourPicker::choose() {
    const std::optional<QColor> chosen = p_.ui->colourDialog(window(), toQColor(colour_), "选择颜色");
    // A cancelled dialog (no value) or the same colour picked again ends here, so onUserChange
    // never fires without a change.
    if (!chosen || fromQColor(*chosen) == colour_) return;
    setColour(fromQColor(*chosen));
    if (onUserChange) onUserChange();
}

} // namespace settings

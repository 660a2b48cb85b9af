/*
 * Implements QtInteraction with Qt's message box and dialogs, turning the request structures into
 * their settings and their results back into Answer values, optionals or path lists; a box asked
 * for before its owner is on the screen is centred on the screen. The filter helpers turn the
 * pipe-separated filter strings into Qt name filters and pick the extension a save dialog adds.
 */
#include "platform/widgets/interaction.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QVBoxLayout>

namespace platform {

// Walks the parts as description and pattern pairs, dropping an unpaired last part. For
// "文本文件(*.txt)|*.txt;*.TXT" the pair is "文本文件(*.txt)" and "*.txt;*.TXT"; the description ends in
// parentheses, so their contents are replaced, giving "文本文件(*.txt *.TXT)". "All|*.*" gives "All
// (*)".
QStringList qtNameFilters(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
        // "*.*" means every file, also one without a dot in its name.
        for (QString& pattern : patterns)
            if (pattern == "*.*") pattern = "*";
        // Qt reads the patterns from the description's last parentheses: they list them all.
        const qsizetype open = description.lastIndexOf('(');
        if (description.endsWith(')') && open >= 0)
            filters << description.left(open) + "(" + patterns.join(' ') + ")";
        else
            filters << description + " (" + patterns.join(' ') + ")";
    }
    return filters;
}

QString filterSuffix(const QString& qtNameFilter) {
    // Matches "(*." followed by word characters and then a space or ")": "文本文件(*.txt *.TXT)"
    // yields "txt", while "(*)" does not match and gives an empty suffix, so no extension is
    // added.
    static const QRegularExpression firstPattern(R"(\(\*\.(\w+)[ )])");
    const QRegularExpressionMatch m = firstPattern.match(qtNameFilter);
    return m.hasMatch() ? m.captured(1) : QString();
}

namespace {

// A box asked for while its owner is not yet on the screen (during start, say) would go to the
// screen's top-left corner; it goes to the middle of the screen instead, where the owner will
// appear. Over a shown owner the dialog centres itself.
void placeOverOwner(QDialog& dialog, QWidget* owner) {
    if (!owner || owner->window()->isVisible()) return;
    // An owner not yet on any screen falls back to the primary screen; with no screen at all, the
    // box stays where Qt puts it.
    QScreen* screen = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    // The size is settled first so that the centring uses the final width and height: a 400 x 200
    // box on an available area of 1920 x 1040 at the origin, whose centre is (959, 519), goes to
    // (759, 419).
    dialog.adjustSize();
    const QRect area = screen->availableGeometry();
    dialog.move(area.center() - QPoint(dialog.width() / 2, dialog.height() / 2));
}

} // namespace

Answer QtInteraction::showMessage(QWidget* parent, const MessageRequest& request) {
    QMessageBox box(parent);
    box.setWindowTitle(request.title);
    box.setText(request.text);
    switch (request.icon) {
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Icon::Warning:
    case Icon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::None:
        break;
    }
    switch (request.buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // The order matters: captions go to Yes, No and Cancel in that order, and a caption whose
    // button the box lacks is skipped because button() then gives null.
    const std::pair<Answer, QMessageBox::StandardButton> buttons[] = {{Answer::Yes, QMessageBox::Yes},
                                                                      {Answer::No, QMessageBox::No},
                                                                      {Answer::Cancel, QMessageBox::Cancel},
                                                                      {Answer::Ok, QMessageBox::Ok}};
    for (int i = 0; i < request.captions.size() && i < 3; ++i)
        if (QAbstractButton* b = box.button(buttons[i].second)) b->setText(request.captions[i]);
    // The default is set only when the requested answer's button is on the box; otherwise Qt's own
    // choice of default stays.
    for (const auto& [answer, button] : buttons)
        if (request.defaultAnswer == answer && box.button(button)) box.setDefaultButton(button);
    // Without a button of its own for Escape, a Yes/No box would take Escape as No.
    QAbstractButton* dismiss = nullptr;
    if (request.dismissible) {
        // The hidden reject button becomes the Escape button, so Escape clicks it rather than No.
        dismiss = box.addButton("取消", QMessageBox::RejectRole);
        dismiss->hide();
        box.setEscapeButton(dismiss);
    }
    placeOverOwner(box, parent);
    const int answer = box.exec();
    // The added button's exec result is no standard button code, so that button is recognised by
    // identity before the switch.
    if (dismiss && box.clickedButton() == dismiss) return Answer::Cancel;
    switch (answer) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Ok:
        return Answer::Ok;
    default:
        // Any other result, such as closing a box that has no dismiss button, counts as No in a
        // Yes/No box and as Cancel otherwise.
        return request.buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
}

QStringList QtInteraction::showFileDialog(QWidget* parent, const FileDialogRequest& request) {
    QFileDialog dialog(parent, request.title, request.directory);
    const QStringList filters = qtNameFilters(request.filter);
    dialog.setNameFilters(filters);
    // filterIndex is 1-based; an index outside the list leaves the dialog's own filter selection.
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.filterIndex - 1]);
    switch (request.kind) {
    case FileDialogKind::OpenMany:
        dialog.setFileMode(QFileDialog::ExistingFiles);
        break;
    case FileDialogKind::Open:
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case FileDialogKind::Save:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // A name typed without an extension gets the chosen filter's, before the dialog
        // checks whether that file is there already.
        dialog.setDefaultSuffix(filterSuffix(dialog.selectedNameFilter()));
        // Switching filters updates the suffix; the dialog is the connection's context, so the
        // lambda's reference to it is not used once the dialog is gone.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog](const QString& chosen) { dialog.setDefaultSuffix(filterSuffix(chosen)); });
        break;
    }
    if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles();
}

std::optional<QFont> QtInteraction::showFontDialog(QWidget* parent, const QFont& initial,
                                                   const QString& title) {
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, parent, title);
    // ok stays false when the user cancels.
    if (!ok) return std::nullopt;
    return font;
}

std::optional<FontChoice> QtInteraction::showFontAndColourDialog(QWidget* parent, const FontChoice& initial,
                                                                 const QString& title) {
    // Qt's font dialog has no colour; it sits in a dialog of ours beside a colour swatch.
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    // The font dialog becomes a plain child widget without buttons of its own, so the outer
    // dialog's OK and Cancel answer for both.
    auto* fonts = new QFontDialog(initial.font, &dialog);
    fonts->setWindowFlags(Qt::Widget);
    fonts->setOptions(QFontDialog::NoButtons);
    // Enter and Escape inside the embedded dialog answer for the whole dialog, or it would
    // close itself and leave an empty frame behind.
    QObject::connect(fonts, &QDialog::accepted, &dialog, &QDialog::accept);
    QObject::connect(fonts, &QDialog::rejected, &dialog, &QDialog::reject);
    // The colour lives in this function, and the swatch lambdas capture it by reference; that
    // holds because exec runs before the function returns.
    QColor colour = initial.colour;
    auto* swatch = new QPushButton(&dialog);
    swatch->setFixedSize(70, 24);
    const auto paint = [&] { swatch->setStyleSheet(QString("background: %1;").arg(colour.name())); };
    paint();
    QObject::connect(swatch, &QPushButton::clicked, &dialog, [&] {
        const QColor chosen = QColorDialog::getColor(colour, &dialog, "选择颜色");
        // A cancelled colour dialog gives an invalid colour, which keeps the previous one.
        if (chosen.isValid()) colour = chosen;
        paint();
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* colourRow = new QHBoxLayout;
    colourRow->addWidget(new QLabel("颜色：", &dialog));
    colourRow->addWidget(swatch);
    colourRow->addStretch();
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(fonts);
    layout->addLayout(colourRow);
    layout->addWidget(buttons);
    placeOverOwner(dialog, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // The embedded font dialog is still alive here as a child of the stack dialog, so its current
    // font can be read after exec.
    return FontChoice{fonts->currentFont(), colour};
}

std::optional<QString> QtInteraction::showFolderDialog(QWidget* parent, const QString& title,
                                                       const QString& start) {
    const QString folder = QFileDialog::getExistingDirectory(parent, title, start);
    // An empty path is how the folder dialog reports cancelling.
    if (folder.isEmpty()) return std::nullopt;
    return folder;
}

bool QtInteraction::showPrintDialog(QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

std::optional<QColor> QtInteraction::showColourDialog(QWidget* parent, const QColor& initial,
                                                      const QString& title) {
    const QColor colour = QColorDialog::getColor(initial, parent, title);
    // An invalid colour is how getColor reports cancelling.
    if (!colour.isValid()) return std::nullopt;
    return colour;
}

} // namespace platform

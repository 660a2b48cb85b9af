/*
 * TabStrip wraps QTabBar so that the program's own calls decide when tabChanged fires. Each
 * programmatic change runs under a QSignalBlocker and then emits tabChanged itself where the
 * header's rules require. User selections reach tabChanged through currentChanged. Each label is
 * kept twice: the raw code-page bytes as tab data, and a converted, mnemonic-escaped display
 * string.
 */
#include "platform/widgets/tab_strip.h"

#include "platform/text/codepage.h"

#include <QMouseEvent>
#include <QSignalBlocker>
#include <QWheelEvent>

namespace platform {

namespace {
// '&' would mark a mnemonic on a tab; labels show it as it is.
QString shown(const std::string& label) {
    // Example: "A&B" becomes "A&&B", which the tab draws as "A&B".
    return codepage::toQString(label).replace('&', "&&");
}
} // namespace

TabStrip::TabStrip(QWidget* parent) : QTabBar(parent) {
    setExpanding(false);
    setUsesScrollButtons(true);
    setDrawBase(false);
    setElideMode(Qt::ElideNone);
    setSelectionBehaviorOnRemove(QTabBar::SelectRightTab);
    // Clicks and keys select tabs through Qt; the program's own writes are silent there and
    // raise the event themselves.
    connect(this, &QTabBar::currentChanged, this, [this](int) { emit tabChanged(); });
}

int TabStrip::appendTab(const std::string& label) {
    QSignalBlocker quiet(this);
    const int index = addTab(shown(label));
    setTabData(index, QByteArray::fromStdString(label));
    return index;
}

void TabStrip::selectSilently(int index) {
    QSignalBlocker quiet(this);
    setCurrentIndex(index);
}

void TabStrip::deleteTab(int index) {
    if (index < 0 || index >= count()) return;
    // Taken before removal so the deleted position can be compared with the old current one.
    const int was = current();
    {
        QSignalBlocker quiet(this);
        removeTab(index);
    }
    // Example with current 2: deleting 3 changes nothing; deleting 1 selects 1 (the same tab) and
    // emits.
    if (index > was) return;
    if (index < was) {
        selectSilently(was - 1);
        emit tabChanged();
        return;
    }
    // Deleting the current tab: the tab that followed now sits at the same index and is selected
    // silently; if the current tab was last, tab 0 is selected with the event.
    if (index < count()) {
        selectSilently(index);
        return;
    }
    selectSilently(0);
    emit tabChanged();
}

std::string TabStrip::label(int index) const {
    // An index without a tab yields an empty variant and so an empty string.
    return tabData(index).toByteArray().toStdString();
}

void TabStrip::setLabel(int index, const std::string& label) {
    if (index < 0 || index >= count()) return;
    setTabText(index, shown(label));
    setTabData(index, QByteArray::fromStdString(label));
}

QString TabStrip::tip(int index) const {
    return tabToolTip(index);
}

void TabStrip::setTip(int index, const QString& tip) {
    setTabToolTip(index, tip);
}

void TabStrip::setCurrent(int index) {
    // Selecting the already current tab, or an index with no tab, returns without an event.
    if (index < 0 || index >= count() || index == current()) return;
    selectSilently(index);
    emit tabChanged();
}

void TabStrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const int index = tabAt(event->position().toPoint());
        // Emitted before QTabBar handles the press, so listeners see it before the selection
        // changes.
        if (index >= 0) emit leftPressed(index);
    }
    if (event->button() == Qt::RightButton) {
        event->accept(); // a right press selects nothing
        return;
    }
    QTabBar::mousePressEvent(event);
}

void TabStrip::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        const int index = tabAt(event->position().toPoint());
        if (index >= 0) emit rightReleased(index);
        event->accept();
        return;
    }
    QTabBar::mouseReleaseEvent(event);
}

void TabStrip::wheelEvent(QWheelEvent* event) {
    // Ignored, so the wheel event goes on to the parent widget.
    event->ignore();
}

} // namespace platform

/*
 * ParallelLists keeps a name list and a hidden path list in step by appending to and removing from
 * the same row of both; the name list's selection alone picks the entry.
 */
#include "player/parallel_lists.h"

namespace player {

void appendCheckItem(QListWidget* list, const QString& text) {
    auto* item = new QListWidgetItem(text, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
}

void ParallelLists::append(const QString& name, const QString& path) {
    appendCheckItem(names_, name);
    appendCheckItem(paths_, path);
}

int ParallelLists::selected() const {
    const QList<QListWidgetItem*> chosen = names_->selectedItems();
    // The row of the first selected name item.
    return chosen.isEmpty() ? -1 : names_->row(chosen.front());
}

void ParallelLists::removeSelected() {
    const int i = selected();
    if (i < 0) return;
    // takeItem detaches the item from the list, and delete frees it.
    delete names_->takeItem(i);
    delete paths_->takeItem(i);
}

void ParallelLists::clear() {
    names_->clear();
    paths_->clear();
}

QString ParallelLists::selectedName() const {
    const int i = selected();
    return i < 0 ? QString() : names_->item(i)->text();
}

QString ParallelLists::selectedPath() const {
    const int i = selected();
    // A path list without row i yields an empty path rather than a null dereference.
    QListWidgetItem* item = i < 0 ? nullptr : paths_->item(i);
    return item ? item->text() : QString();
}

void ParallelLists::selectFirstIfNone() {
    if (selected() < 0 && names_->count() > 0) names_->setCurrentRow(0);
}

} // namespace player

#pragma once
// Two list boxes that hold one list together: the names shown and, at the same index in a
// list the user never sees, the full paths.
#include <QListWidget>

namespace player {

class ParallelLists {
  public:
    ParallelLists(QListWidget* names, QListWidget* paths) : names_(names), paths_(paths) {}

    void append(const QString& name, const QString& path);
    // Removes the selected entry from both lists; nothing when none is selected.
    void removeSelected();
    void clear();

    // The selected entry of the name list, -1 when none.
    int selected() const;
    // The selected entry's name and path; empty when none is selected.
    QString selectedName() const;
    QString selectedPath() const;
    // Selects the first entry when none is selected and there is one.
    void selectFirstIfNone();

  private:
    QListWidget* names_;
    QListWidget* paths_;
};

// Adds an item with an (unused) check mark, as the check-list boxes show them.
void appendCheckItem(QListWidget* list, const QString& text);

} // namespace player

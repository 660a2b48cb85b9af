/*
 * Holds the shared state of finding, with a cached compiled pattern and the texts of the outcome
 * messages. finder finds the one Finder among MainWindow's direct children by its name. report
 * sends a line to the find window when it is shown, and otherwise to the status bar.
 */
#include "find/finder.h"

#include "app/main_window.h"
#include "find/find_window.h"

namespace find {

using platform::text_search::Pattern;

Finder::Finder(app::Program& p) : QObject(p.window), program(p) {
    setObjectName("finder");
}

const Pattern* Finder::pattern() {
    if (search.needle.isEmpty()) return nullptr;
    // Example: the same needle with match case switched on differs in its options, so it is
    // compiled again; an unchanged search reuses pattern_.
    if (!pattern_ || search.needle != compiledNeedle_ || !(search.options() == compiledOptions_)) {
        pattern_ = std::make_unique<Pattern>(search.needle.toStdString(), search.options());
        compiledNeedle_ = search.needle;
        compiledOptions_ = search.options();
    }
    // An unusable pattern stays cached, so each later call with the same search reports its
    // problem again without compiling it again.
    if (!pattern_->usable()) {
        if (pattern_->problem()) report(program, problemText(*pattern_->problem()), true);
        return nullptr;
    }
    return pattern_.get();
}

Finder& finder(app::Program& p) {
    return *p.window->findChild<Finder*>("finder", Qt::FindDirectChildrenOnly);
}

void report(app::Program& p, const QString& text, bool problem) {
    Finder& f = finder(p);
    // closeEvent nulls the pointer; the visibility check also sends messages to the status bar
    // while a window exists but is hidden.
    if (f.window && f.window->isVisible())
        f.window->report(text, problem);
    else
        p.window->状态条->showMessage(text, 5000);
}

QString notFoundText(const QString& needle) {
    return QString("找不到“%1”").arg(needle);
}

QString problemText(const platform::text_search::Problem& problem) {
    // Adding one to problem.at makes the character position count from one for the user.
    return QString("正则表达式有误（第 %1 个字符处）：%2")
        .arg(problem.at + 1)
        .arg(QString::fromStdString(problem.message));
}

QString missingGroupText(const platform::text_search::Problem& problem) {
    return QString("替换为中的 %1 没有对应的分组").arg(QString::fromStdString(problem.message));
}

QString tooComplexText() {
    return "正则表达式太复杂，查找已停止（超出匹配次数的限制）";
}

} // namespace find

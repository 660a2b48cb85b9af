/*
 * Keeps the three page arrays in step. Append, remove and clear each change all three and then
 * call noteChange. A page's colours are stored as one text holding background and text colour.
 */
#include "app/page_store.h"

#include "platform/text/codepage.h"
#include "platform/text/numbers.h"

namespace app {

namespace {
const std::string kPairSeparator = "\xA3\xBB"; // "；" in the code page
}

std::string colourPairText(long background, long text) {
    return std::to_string(background) + kPairSeparator + std::to_string(text);
}

ColourPair readColourPair(const std::string& pair) {
    const auto parts = platform::codepage::split(pair, kPairSeparator);
    ColourPair c;
    c.background = static_cast<long>(platform::numbers::toInteger(parts[0]));
    // A text without the separator yields only the background, and the text colour stays 0.
    if (parts.size() > 1) c.text = static_cast<long>(platform::numbers::toInteger(parts[1]));
    return c;
}

void PageStore::append(const PageText& text, const QString& path, const std::string& colours) {
    pagePaths.push_back(path);
    pageTexts.push_back(text);
    pageColors.push_back(colours);
    noteChange();
}

void PageStore::remove(int k) {
    // k counts from 1, so page k sits at index k - 1. Page 0 is not in these arrays.
    pageTexts.erase(pageTexts.begin() + (k - 1));
    pagePaths.erase(pagePaths.begin() + (k - 1));
    pageColors.erase(pageColors.begin() + (k - 1));
    noteChange();
}

void PageStore::clear() {
    pageTexts.clear();
    pagePaths.clear();
    pageColors.clear();
    noteChange();
}

} // namespace app

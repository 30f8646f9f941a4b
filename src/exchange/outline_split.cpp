/*
 * Rebuilds each sibling list of an outline so that overlong titles are cut and overlong bodies
 * become several sibling notes. Lists wait on a stack of pointers rather than in recursive calls.
 * For each node the title is cut first, then SplitImportText divides the body.
 */
#include "exchange/outline_split.h"

#include <utility>

namespace brenmoor {

SplitCounts SplitLongNotes(Outline& outline)
{
    SplitCounts counts;
    std::vector<std::vector<OutlineNode>*> pending{&outline.notes};
    while (!pending.empty()) {
        std::vector<OutlineNode>& siblings = *pending.back();
        pending.pop_back();
        std::vector<OutlineNode> fitted;
        fitted.reserve(siblings.size());
        for (OutlineNode& node : siblings) {
            if (node.title.size() > kImportMaxTitle) {
                const QByteArray rest = node.title.mid(kImportMaxTitle);
                node.title.truncate(kImportMaxTitle);
                // Done before the split, so that the moved text is measured with the body.
                node.body = node.body.isEmpty() ? rest : rest + "\r\n" + node.body;
                ++counts.cutTitles;
            }
            std::vector<ImportPart> parts;
            if (!node.isPicture)
                parts = SplitImportText(node.body, node.title);
            if (parts.size() < 2) {
                fitted.push_back(std::move(node));
                continue;
            }
            ++counts.splitNotes;
            for (size_t k = 0; k < parts.size(); ++k) {
                OutlineNode part;
                // The moved node brings its children along; later parts have none.
                if (k == 0)
                    part = std::move(node);
                part.title = parts[k].title;
                part.body = BodyFromNoteText(parts[k].text);
                fitted.push_back(std::move(part));
            }
        }
        siblings = std::move(fitted);
        // Pointers to child lists are taken only now, because the nodes have just moved to their
        // final place.
        for (OutlineNode& node : siblings)
            if (!node.children.empty())
                pending.push_back(&node.children);
    }
    return counts;
}

} // namespace brenmoor

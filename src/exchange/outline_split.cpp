#include "exchange/outline_split.h"

#include <utility>

namespace brenmoor {

namespace {

QByteArray PartLabel(qsizetype k, qsizetype n)
{
    return " - Part " + QByteArray::number(k) + " of " + QByteArray::number(n);
}

// Part lengths when every part's title is title plus a label for n parts.
std::vector<qsizetype> PartsFor(const QByteArray& title, const QByteArray& body, qsizetype n)
{
    std::vector<qsizetype> parts;
    qsizetype pos = 0;
    while (pos < body.size()) {
        const qsizetype titleLength =
            title.size() + (n > 1 ? PartLabel(qsizetype(parts.size()) + 1, n).size() : 0);
        const qsizetype room = std::max<qsizetype>(1, kImportPartSize - titleLength);
        const qsizetype rest = body.size() - pos;
        qsizetype length = room;
        if (rest <= room) {
            length = rest;
        } else {
            for (qsizetype i = pos + room - 1; i >= pos + room - kImportLineFeedWindow && i >= pos; --i) {
                if (body[i] == '\n') {
                    length = i + 1 - pos;
                    break;
                }
            }
        }
        parts.push_back(length);
        pos += length;
    }
    return parts;
}

} // namespace

std::vector<qsizetype> SplitPartLengths(const QByteArray& title, const QByteArray& body)
{
    if (title.size() + body.size() <= kImportPartSize)
        return {body.size()};
    // The labels' length depends on the number of parts, which depends on the labels:
    // recount until the two agree (they do after a step or two).
    std::vector<qsizetype> parts = PartsFor(title, body, 2);
    for (int round = 0; round < 8; ++round) {
        std::vector<qsizetype> again = PartsFor(title, body, qsizetype(parts.size()));
        if (again.size() == parts.size())
            return again;
        parts = std::move(again);
    }
    return parts;
}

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
                node.body = node.body.isEmpty() ? rest : rest + "\r\n" + node.body;
                ++counts.cutTitles;
            }
            if (node.isPicture) {
                fitted.push_back(std::move(node));
                continue;
            }
            const std::vector<qsizetype> parts = SplitPartLengths(node.title, node.body);
            if (parts.size() < 2) {
                fitted.push_back(std::move(node));
                continue;
            }
            ++counts.splitNotes;
            const QByteArray title = node.title;
            const QByteArray body = node.body;
            const qsizetype n = qsizetype(parts.size());
            qsizetype pos = 0;
            for (qsizetype k = 0; k < n; ++k) {
                OutlineNode part;
                if (k == 0)
                    part = std::move(node);
                part.title = title + PartLabel(k + 1, n);
                part.body = body.mid(pos, parts[size_t(k)]);
                pos += parts[size_t(k)];
                fitted.push_back(std::move(part));
            }
        }
        siblings = std::move(fitted);
        for (OutlineNode& node : siblings)
            if (!node.children.empty())
                pending.push_back(&node.children);
    }
    return counts;
}

} // namespace brenmoor
